/*
 * Shows the arguments of one script node as rows of widgets and passes the user's input to a
 * NodeEditorModel, which holds the state and makes the decisions. A handler calls the model and
 * then ShowState, which copies the model back into the widgets with their signals blocked. When
 * the model's generation number changes, the row widgets are built anew. A node with a location
 * row also runs a live preview in a nested loop. That loop has to end before the dialog closes, so
 * closing goes through Finish.
 */
#include "editor/script_editor/windows/frm_script_node.h"

#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_loop.h"
#include "editor/map/windows/frm_location.h"
#include "editor/map/windows/presented_view.h"
#include "editor/script_editor/windows/frm_script_object.h"
#include "editor/script_editor/windows/node_row_widgets.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/edit_menu_subscription.h"
#include "editor/shell/icon_lists.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/load/resource_release.h"
#include "engine/load/session_port.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace tk {

namespace {

// These three are borrowed and stay null until their Use functions are called. Without images the
// icons are empty; without media no preview loop is started.
const ImageList* nodeImages = nullptr;
const ImageList* memberImages = nullptr;
EditorMedia* nodeMedia = nullptr;

void Place(QWidget* widget, const NodeWidget& state) { PlaceRowWidget(widget, state); }

// The box's colours of its mode: the window background for a constant, the
// button face for a reference, red with white text for one that does not
// parse.
void ShowTextMode(QLineEdit* box, TextBoxMode mode) {
    QPalette palette = box->palette();
    // The colours start from the application's palette and not from the box's own, so a box that
    // goes back to a constant loses the grey or red of its earlier mode.
    const QPalette standard = QGuiApplication::palette();
    QColor back = standard.color(QPalette::Base), fore = standard.color(QPalette::Text);
    if (mode == TextBoxMode::Reference) back = DisplayColor(SystemButtonFace, standard);
    if (mode == TextBoxMode::ReferenceError) back = Qt::red, fore = Qt::white;
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Text, fore);
    box->setPalette(palette);
}

// Refills the list only when its captions differ, so an unchanged list keeps its entries. An index
// outside the list means no selection: with three items, 3 and -1 both leave the box empty.
void ShowCombo(QComboBox* list, const QStringList& items, int32_t selected) {
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
    if (shown != items) {
        list->clear();
        list->addItems(items);
    }
    list->setCurrentIndex(selected >= 0 && selected < list->count() ? selected : -1);
}

QStringList Captions(const std::vector<ListChoice>& choices) {
    QStringList captions;
    for (const ListChoice& choice : choices) captions << choice.caption;
    return captions;
}

// The picture with its magenta made transparent, as the window's big icon
// and a 16 x 16 one; none without a picture.
QIcon NodeIcon(const QString& key) {
    if (nodeImages == nullptr || key.isEmpty()) return {};
    QImage picture = nodeImages->Picture(key);
    if (picture.isNull()) return {};
    // In this format a pixel is one 0xAARRGGBB value, which is what makes the QRgb cast and the
    // comparison with opaque magenta below valid. Only exact matches become transparent.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (line[x] == 0xFFFF00FFu) line[x] = 0;
    }
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture));
    // Scaled after the magenta is gone. Smooth scaling first would mix it into the neighbouring
    // pixels, which would then no longer match the exact value.
    icon.addPixmap(QPixmap::fromImage(picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

// picMap: the live preview of the location rows; a click picks a location.
class MapView final : public PresentedView {
public:
    MapView(EditorMedia* media, QWidget* parent, std::function<void()> clicked)
        : PresentedView(media, parent), clicked_(std::move(clicked)) {}

protected:
    // Reports a press of the left button and drops the others. The callback must not be empty,
    // since calling an empty std::function throws.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) clicked_();
    }

private:
    std::function<void()> clicked_;
};

}  // namespace

void UseNodeImages(const ImageList* images) { nodeImages = images; }
const ImageList* NodeImages() { return nodeImages; }
void UseMemberImages(const ImageList* images) { memberImages = images; }
// Gives an empty icon without a list, a key or a picture. The picture is used as it is, without
// the magenta step of NodeIcon.
QIcon MemberIcon(const QString& key) {
    if (memberImages == nullptr || key.isEmpty()) return {};
    const QImage picture = memberImages->Picture(key);
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}
void UseNodeEditorMedia(EditorMedia* media) { nodeMedia = media; }
EditorMedia* NodeEditorMedia() { return nodeMedia; }

// Only forgets the pointers; the lists and the media belong to others.
void NodeEditorWindowGlobals::Reset() {
    nodeImages = nullptr;
    memberImages = nullptr;
    nodeMedia = nullptr;
}

// One row's widgets; null where the row has no such widget.
struct frmScriptNode::RowWidgets {
    QLabel* label = nullptr;
    QCheckBox* parameter = nullptr;
    QLineEdit* text = nullptr;
    QPushButton* useValue = nullptr;
    QPushButton* edit = nullptr;
    QComboBox* list = nullptr;
    QComboBox* operators = nullptr;
    QComboBox* comparison = nullptr;
    QWidget* switchValue = nullptr;
    // Not a widget, so All leaves it out and ShowRow blocks its signals separately. It is a child
    // of switchValue and is deleted with it.
    QButtonGroup* switchGroup = nullptr;
    ucTime* time = nullptr;
    QCheckBox* delay = nullptr;
    QWidget* map = nullptr;
    EnumWidgets enums;
    TileWidgets tile;
    ColourWidgets colour;
    RangeWidgets range;
    AngleWidgets angle;
    ChoicesWidgets choices;
    MultiTextWidgets multiText;

    // Collects the widgets that exist in this row, for blocking their signals and for dropping
    // them. A new kind of widget has to be added here; if it is left out, it stays on the dialog
    // after a rebuild and its signals reach the model while ShowRow writes to it.
    std::vector<QWidget*> All() const {
        std::vector<QWidget*> all;
        for (QWidget* w : std::initializer_list<QWidget*>{label, parameter, text, useValue, edit, list, operators,
                                                          comparison, switchValue, time, delay, map})
            if (w != nullptr) all.push_back(w);
        for (const std::vector<QWidget*>& family : {enums.All(), tile.All(), colour.All(), range.All(), angle.All(),
                                                    choices.All(), multiText.All()})
            all.insert(all.end(), family.begin(), family.end());
        return all;
    }
};

// Builds the fixed parts: the scroll area, the comment, OK and Cancel. The rows come with the
// first ShowState, once the model is loaded. content_ starts without a parent and passes to the
// scroll area in setWidget.
frmScriptNode::frmScriptNode(QWidget* parent)
    : QDialog(parent),
      scroll_(new QScrollArea(this)),
      content_(new QWidget),
      txtComment(Named(new QLineEdit(content_), "txtComment")),
      cmdOK(Named(new QPushButton(QStringLiteral("OK"), content_), "cmdOK")),
      cmdCancel(Named(new QPushButton(QStringLiteral("Cancel"), content_), "cmdCancel")) {
    setObjectName(QStringLiteral("frmScriptNode"));
    setWindowTitle(QStringLiteral("Node"));
    content_->setObjectName(QStringLiteral("content"));
    scroll_->setObjectName(QStringLiteral("scrollRows"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(content_);
    // ShowSize sets the size of the content itself, from the model's measures and the viewport.
    scroll_->setWidgetResizable(false);
    // Without this, QDialog could let Enter in one of the boxes press OK or Cancel.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    txtComment->installEventFilter(this);
    // The model lays the rows out but has no font of its own, so it measures texts through this
    // callback. It is set here because Load needs it in place.
    model_.textWidth = [this](const QString& text) { return int32_t(QFontMetrics(font()).horizontalAdvance(text)); };

    connect(cmdOK, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Finish(model_.Cancel()); });
    connect(txtComment, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.CommentChanged(text);
        ShowState();
    });
}

frmScriptNode::~frmScriptNode() = default;

// The first show loads the model before the base class handles the event. Later shows skip the
// load, and Activate returns early once a preview box exists.
void frmScriptNode::showEvent(QShowEvent* event) {
    if (!loaded_) Load();
    QDialog::showEvent(event);
    Activate();
}

// Loads the model and shows what it holds, also when the load failed. loaded_ is raised first,
// because ShowState may resize the window and resizeEvent passes widths to the model only once it
// is set.
void frmScriptNode::Load() {
    loaded_ = true;
    const bool read = model_.Load();
    ShowState();
    // The rows built so far show behind the message.
    if (read) return;
    // Posted to the event loop because the show event is still being handled; the window can
    // appear before the message blocks. With this dialog as the context, the call is dropped if
    // the dialog is gone by then.
    QTimer::singleShot(0, this, [this] {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), model_.LoadError);
    });
}

// Starts the live preview for a node that has a location row. Rows are counted from 1, so 0 means
// there is none. The box is created here and never replaced, which keeps a second show event from
// starting another loop.
void frmScriptNode::Activate() {
    if (model_.LocationRow == 0 || model_.PreviewStarted || box_ != nullptr) return;
    if (size_t(model_.LocationRow) >= rows_.size() || rows_[size_t(model_.LocationRow)]->map == nullptr) return;
    // Both timers fire only after control is back in the event loop, so previewView_ and box_ are
    // set by the time their handlers run.
    QTimer::singleShot(1, this, [this] {
        model_.PreviewTimerFired();
        ShowState();
    });
    // Remembered so that a rebuild hands the same widget to the new row while the preview is
    // drawing into it.
    previewView_ = rows_[size_t(model_.LocationRow)]->map;
    box_ = std::make_unique<PresentedPreviewBox>(nodeMedia, previewView_);
    // Without media there is nothing to draw into: no loop.
    if (nodeMedia == nullptr) return;
    // RunPreview does not return until the preview ends. Called directly, it would hold up the
    // show event for that long.
    QTimer::singleShot(0, this, [this] { RunPreview(); });
}

// Runs the preview and returns when it has ended. The dialog may have been closed between the
// posting and this call, in which case nothing is started.
void frmScriptNode::RunPreview() {
    if (finishing_) return;
    if (LoadedResourceKinds != AllResourceKinds) Session().InitResources(AllResourceKinds);
    PreviewRequest request;
    request.map = NodePreviewMapSlot;
    request.zoom = 0.25f;
    request.setDesignSize = true;
    // Called for a close that had to wait for the loop. It reads DialogAccepted at that moment, so
    // it returns the answer given by OK or Cancel.
    request.closeDialog = [this] { done(DialogAccepted ? Accepted : Rejected); };
    // True exactly while the loop below runs; Finish reads it to tell a live preview from one that
    // has ended or never began.
    previewing_ = true;
    const PreviewOutcome outcome = RunPreviewLoop(*box_, request);
    previewing_ = false;
    // An outcome of TooDeep closes the dialog as Cancel would, unless it is closing already.
    if (outcome == PreviewOutcome::TooDeep && !finishing_) Finish(model_.Cancel());
}

// The common way out for OK, Cancel, Esc and the title bar. Stay does nothing. For StopPreview
// with a running loop the stop is requested and the dialog stays until the loop calls closeDialog;
// with no loop, or when the request is not taken, it closes at once.
void frmScriptNode::Finish(NodeCloseAction action) {
    if (action == NodeCloseAction::Stay) return;
    // A live preview closes the dialog once its loop has ended.
    if (action == NodeCloseAction::StopPreview && previewing_ && box_ && StopPreview(*box_)) return;
    done(DialogAccepted ? Accepted : Rejected);
}

// The model checks and stores the arguments. A refusal is shown and the dialog stays open;
// ShowState then brings up whatever the model changed while it was checking.
void frmScriptNode::Accept() {
    const NodeAcceptance answer = model_.Accept();
    if (!answer.refusal.isEmpty()) {
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Error"), answer.refusal);
        ShowState();
        return;
    }
    Finish(answer.close);
}

// finishing_ is raised before the base call, so that a reject or a close event arriving from now
// on goes straight to QDialog and a posted RunPreview starts nothing.
void frmScriptNode::done(int result) {
    finishing_ = true;
    QDialog::done(result);
}

// Esc arrives here and is treated as Cancel, so the model hears of it and a live preview is
// stopped first. Once the dialog is finishing, the base class takes over; without that branch the
// call would go round through Finish again.
void frmScriptNode::reject() {
    if (finishing_) QDialog::reject();
    else Finish(model_.Cancel());
}

void frmScriptNode::closeEvent(QCloseEvent* event) {
    if (finishing_) {
        QDialog::closeEvent(event);
        return;
    }
    // The close box: a live preview ends first and closes the dialog.
    event->ignore();
    Finish(model_.CloseFromTitleBar());
}

// Gives the model the width left beside the scroll bar and shows the new layout. ShowState can
// resize the window in turn, but ShowSize does so only when the model's inner size has changed,
// which ends the round.
void frmScriptNode::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    scroll_->setGeometry(rect());
    if (!loaded_) return;
    model_.Resize(width() - BarWidth());
    ShowState();
}

// Only watches the comment box: the model is told about the focus, and the event still goes on to
// the box. ShowState then swaps between the placeholder and the text.
bool frmScriptNode::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtComment && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn) model_.CommentFocusIn();
        else model_.CommentFocusOut();
        ShowState();
    }
    return QDialog::eventFilter(watched, event);
}

// The one way from the model to the widgets. A changed generation is handled first, since the rows
// below must match the model's rows. Sizes come last, when everything has been placed.
void frmScriptNode::ShowState() {
    if (model_.generation != builtGeneration_) BuildRowWidgets();
    // Row 0 has no widgets. Both lengths are checked, because the loop indexes both vectors.
    for (size_t r = 1; r < rows_.size() && r < model_.rows.size(); ++r) ShowRow(r);

    {
        const QSignalBlocker block(txtComment);
        Place(txtComment, model_.comment);
        const QString text = model_.commentPlaceholder ? CommentPlaceholder : model_.commentText;
        // setText moves the caret to the end and clears the undo history, so it is left out while
        // the user's own typing already matches.
        if (txtComment->text() != text) txtComment->setText(text);
        QPalette palette = txtComment->palette();
        const QPalette standard = QGuiApplication::palette();
        palette.setColor(QPalette::Text, DisplayColor(model_.commentPlaceholder ? SystemGrayText : SystemWindowText,
                                                      standard));
        txtComment->setPalette(palette);
    }
    Place(cmdOK, model_.ok);
    Place(cmdCancel, model_.cancel);
    // An empty caption keeps the title the window already has.
    if (!model_.Caption.isEmpty()) setWindowTitle(model_.Caption);
    ShowSize();
}

// Hides the old widgets at once and deletes them later. Their object names are cleared, because
// the new widgets take the same names and a search by name must not find one that is waiting to be
// deleted.
void frmScriptNode::DropRowWidgets() {
    // A handler of one of them may be running: they go once it has returned.
    for (auto& row : rows_) {
        if (!row) continue;
        for (QWidget* w : row->All()) {
            // The preview draws into this view, so it is only hidden and unnamed. BuildRowWidgets
            // names it again and puts it into the new location row.
            if (w == previewView_) {
                w->setObjectName(QString());
                w->hide();
                continue;
            }
            w->blockSignals(true);
            w->setObjectName(QString());
            for (QWidget* inside : w->findChildren<QWidget*>()) inside->setObjectName(QString());
            w->hide();
            w->deleteLater();
        }
    }
    rows_.clear();
}

// Creates the widgets each row of the model says it has; ShowRow fills and places them afterwards.
// rows_ gets the model's length, so one index serves both, and entry 0 stays null.
void frmScriptNode::BuildRowWidgets() {
    DropRowWidgets();
    // Noted before any widget is created, so a ShowState that runs during the build does not start
    // a second one.
    builtGeneration_ = model_.generation;
    SetIcons();
    rows_.resize(model_.rows.size());
    for (size_t r = 1; r < model_.rows.size(); ++r) {
        const NodeRow& state = model_.rows[r];
        auto widgets = std::make_unique<RowWidgets>();
        RowWidgets& w = *widgets;
        // The handlers capture this number and not the row's state, because the reference would
        // dangle once the model replaces its rows.
        const int32_t row = int32_t(r);
        if (state.label.exists) w.label = RowControl(new QLabel(content_), "lblParameter", r);
        if (state.parameter.exists) {
            w.parameter = RowControl(new QCheckBox(content_), "chkParameter", r);
            connect(w.parameter, &QCheckBox::clicked, this, Forward(&NodeEditorModel::ParameterClicked, row));
        }
        if (state.text.exists) {
            w.text = RowControl(new QLineEdit(content_), "txtTEXT", r);
            QLineEdit* box = w.text;
            // The focus and the caret go to the model with the text. If the model rewrites the
            // text, it can ask for a caret position, which ShowRow then applies.
            connect(box, &QLineEdit::textChanged, this, [this, row, box](const QString& text) {
                model_.TextChanged(row, text, box->hasFocus(), box->cursorPosition());
                ShowState();
            });
        }
        auto button = [&](const char* caption, const char* name) {
            auto* made = RowControl(new QPushButton(QLatin1String(caption), content_), name, r);
            made->setAutoDefault(false);
            return made;
        };
        if (state.useValue.exists) {
            w.useValue = button("...", "buttonOBJECT");
            w.useValue->setToolTip(QStringLiteral("Use Value"));
            connect(w.useValue, &QPushButton::clicked, this, [this, row] { UseValue(row); });
        }
        if (state.edit.exists) {
            w.edit = button("Edit", "cmdEdit");
            connect(w.edit, &QPushButton::clicked, this, [this, row] { EditClicked(row); });
        }
        // The drop-down lists: pick only, each choice to its handler.
        using ChoiceHandler = void (NodeEditorModel::*)(int32_t, int32_t);
        // Returns null for a list the row does not have; the cast gives both returns of the lambda
        // the same type. activated fires on the user's choice only, so filling the list does not
        // reach the handler.
        auto list = [&](const NodeWidget& shape, const char* name, ChoiceHandler handler) {
            if (!shape.exists) return static_cast<QComboBox*>(nullptr);
            auto* made = RowControl(new QComboBox(content_), name, r);
            connect(made, &QComboBox::activated, this, Forward(handler, row));
            return made;
        };
        w.list = list(state.list, "lstLIST", &NodeEditorModel::ListClicked);
        w.operators = list(state.operators, "lstOPERATOR", &NodeEditorModel::OperatorClicked);
        w.comparison = list(state.comparison, "lstCOMPARISON", &NodeEditorModel::ComparisonClicked);
        if (state.switchValue.exists) {
            w.switchValue = RowControl(new QWidget(content_), "picSWITCHVALUE", r);
            w.switchGroup = new QButtonGroup(w.switchValue);
            const struct {
                const char* name;
                const char* caption;
                int32_t left, width;
            } options[] = {
                {"optSWITCHVALUE_on", "Turn ON", node_layout::SwitchOnLeft, node_layout::SwitchOnWidth},
                {"optSWITCHVALUE_off", "Turn OFF", node_layout::SwitchOffLeft, node_layout::SwitchOffWidth},
                {"optSWITCHVALUE_toggle", "Toggle", node_layout::SwitchToggleLeft, node_layout::SwitchToggleWidth},
            };
            // The button ids 0, 1 and 2 stand for on, off and toggle. ShowRow compares them with
            // switchChoice, and idClicked sends them to the model, so the order of the options
            // must not change.
            for (int choice = 0; choice < 3; ++choice) {
                auto* option = RowControl(new QRadioButton(QLatin1String(options[choice].caption), w.switchValue),
                                          options[choice].name, r);
                option->setGeometry(options[choice].left, 0, options[choice].width, node_layout::ListHeight);
                w.switchGroup->addButton(option, choice);
            }
            connect(w.switchGroup, &QButtonGroup::idClicked, this, Forward(&NodeEditorModel::SwitchValueClicked, row));
        }
        if (state.time.exists) {
            w.time = RowControl(new ucTime(content_), "uctTIME", r);
            w.time->setMin(0);
            w.time->setMax(86400000);
            ucTime* time = w.time;
            connect(time, &ucTime::Change, this, [this, row, time] {
                model_.TimeChanged(row, time->value());
                ShowState();
            });
        }
        if (state.delay.exists) {
            w.delay = RowControl(new QCheckBox(QStringLiteral("Delay"), content_), "chkTIME", r);
            connect(w.delay, &QCheckBox::clicked, this, Forward(&NodeEditorModel::DelayClicked, row));
        }
        if (state.map.exists) {
            // The live preview keeps drawing into its view across rebuilds.
            QWidget* kept = int32_t(r) == model_.LocationRow ? previewView_ : nullptr;
            if (kept == nullptr) kept = new MapView(nodeMedia, content_, [this] { PickMapLocation(); });
            w.map = RowControl(kept, "picMap", r);
        }
        const RowWidgetPlace place{*this, content_, row};
        BuildEnumWidgets(place, state, w.enums);
        BuildTileWidgets(place, state, w.tile);
        BuildColourWidgets(place, state, w.colour);
        BuildRangeWidgets(place, state, w.range);
        BuildAngleWidgets(place, state, w.angle);
        BuildChoicesWidgets(place, state, w.choices);
        BuildMultiTextWidgets(place, state, w.multiText);
        // Stored when the row is complete. ShowRow skips null entries, so a row still being built
        // is passed over.
        rows_[r] = std::move(widgets);
    }
}

// Copies one row of the model into its widgets. The state is not const, because the one-time
// requests for caret, selection and focus are cleared here.
void frmScriptNode::ShowRow(size_t r) {
    if (!rows_[r]) return;
    RowWidgets& w = *rows_[r];
    NodeRow& state = model_.rows[r];
    // The blockers live until the end of the method, so nothing written below comes back to the
    // model as user input.
    std::vector<QSignalBlocker> blocks;
    for (QWidget* widget : w.All()) blocks.emplace_back(widget);
    if (w.switchGroup) blocks.emplace_back(w.switchGroup);

    if (w.label) {
        w.label->setText(state.caption);
        Place(w.label, state.label);
    }
    if (w.parameter) {
        w.parameter->setText(state.caption);
        w.parameter->setChecked(state.parameterTicked);
        Place(w.parameter, state.parameter);
    }
    if (w.text) {
        // Written only when it differs, for the reason given at the comment box: setting the text
        // would throw the caret to the end while the user types.
        if (w.text->text() != state.textValue) w.text->setText(state.textValue);
        ShowTextMode(w.text, state.textMode);
        Place(w.text, state.text);
        // Applied after the text, since setText would move the caret. These are one-time requests:
        // a textCaret of 3 puts the caret behind the third character, then turns into -1, so the
        // next ShowState leaves the caret where the user has it.
        if (state.textCaret >= 0) w.text->setCursorPosition(state.textCaret);
        if (state.textSelectAll) w.text->selectAll();
        if (state.textFocus) w.text->setFocus();
        state.textCaret = -1;
        state.textSelectAll = state.textFocus = false;
    }
    if (w.useValue) Place(w.useValue, state.useValue);
    if (w.edit) Place(w.edit, state.edit);
    if (w.list) {
        ShowCombo(w.list, state.listItems, state.listSelected);
        Place(w.list, state.list);
    }
    if (w.operators) {
        ShowCombo(w.operators, Captions(OperatorChoices()), state.operatorSelected);
        Place(w.operators, state.operators);
    }
    if (w.comparison) {
        ShowCombo(w.comparison, Captions(ComparisonChoices()), state.comparisonSelected);
        Place(w.comparison, state.comparison);
    }
    if (w.switchValue) {
        // No choice shows no option ticked.
        w.switchGroup->setExclusive(false);
        for (int choice = 0; choice < 3; ++choice)
            w.switchGroup->button(choice)->setChecked(choice == state.switchChoice);
        w.switchGroup->setExclusive(true);
        Place(w.switchValue, state.switchValue);
    }
    if (w.time) {
        if (w.time->value() != state.timeValue) w.time->setValue(state.timeValue);
        Place(w.time, state.time);
    }
    if (w.delay) {
        w.delay->setChecked(state.delayTicked);
        Place(w.delay, state.delay);
    }
    if (w.map) Place(w.map, state.map);
    ShowEnumWidgets(state, w.enums);
    ShowTileWidgets(state, w.tile);
    ShowColourWidgets(state, w.colour);
    ShowRangeWidgets(state, w.range);
    ShowAngleWidgets(state, w.angle);
    ShowChoicesWidgets(state, w.choices);
    ShowMultiTextWidgets(state, w.multiText);
}

// The space without task bars and the like; 800 by 600 when the dialog has no screen.
QRect frmScriptNode::Screen() const {
    return screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600);
}

int32_t frmScriptNode::BarWidth() const {
    // Rows taller than the screen scroll: the bar takes its room beside them.
    return model_.innerHeight > Screen().height() ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
}

// Fits the window to the model's inner size, limited by the screen, and the content to both. It
// runs at the end of each ShowState, so it must do nothing when nothing has changed.
void frmScriptNode::ShowSize() {
    const QRect screen = Screen();
    // Compared with the size applied last and not with the window's own. A window the user has
    // resized therefore keeps its size until the model asks for another; sizes of zero or less are
    // ignored.
    if ((model_.innerWidth != shownWidth_ || model_.innerHeight != shownHeight_) && model_.innerWidth > 0 &&
        model_.innerHeight > 0) {
        shownWidth_ = model_.innerWidth;
        shownHeight_ = model_.innerHeight;
        // With rows of 500 by 900, a bar of 17 and a screen of 1280 by 800, the window becomes 517
        // by 800. resizeEvent then gives the model 517 - 17 = 500, the width it asked for.
        resize(std::min(shownWidth_ + BarWidth(), screen.width()), std::min(shownHeight_, screen.height()));
    }
    // A one-time request, cleared before it is carried out. Only the horizontal position changes:
    // on a screen 1280 wide starting at 0, a frame of 520 goes to 380, while y stays.
    if (model_.centreRequested) {
        model_.centreRequested = false;
        move(screen.left() + (screen.width() - frameGeometry().width()) / 2, y());
    }
    const QSize viewport = scroll_->viewport()->size();
    // At least the viewport, so the content fills a larger window, and at least the inner size, so
    // taller rows can be scrolled and not cut off.
    content_->resize(std::max(viewport.width(), model_.innerWidth), std::max(viewport.height(), model_.innerHeight));
}

void frmScriptNode::SetIcons() { setWindowIcon(NodeIcon(model_.IconKey)); }

// The model gets the picked reference only when the picker was accepted; a cancel leaves the
// argument as it was.
void frmScriptNode::UseValue(int32_t row) {
    QString picked;
    if (PickValue(model_.rows[size_t(row)].type, picked, this)) model_.SetArgumentReference(row, picked);
    ShowState();
}

// Opens the variables of a row's scope. Where the model has nothing to ask, scope 2, the global
// one, is used directly; otherwise a menu below the button asks.
void frmScriptNode::EditClicked(int32_t row) {
    if (!model_.EditAsksScope(row)) {
        model_.EditVariables(row, 2);
        ShowState();
        return;
    }
    QPushButton* button = rows_[size_t(row)]->edit;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuEditVariables"));
    QAction* local = menu.addAction(QStringLiteral("Local"));
    QAction* global = menu.addAction(QStringLiteral("Global"));
    const QAction* chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height())));
    // The scope is 1 for local, 2 for global and 0 when the menu was dismissed, as exec then
    // returns null. The model is called in each of the three cases.
    model_.EditVariables(row, chosen == local ? 1 : chosen == global ? 2 : 0);
    ShowState();
}

// Starts the picker at the location the model gives and hands the coordinates back only when one
// was picked. The main window is the preferred owner; this dialog stands in when none is found.
void frmScriptNode::PickMapLocation() {
    const NodeLocationStart start = model_.LocationStart();
    LocationPick pick;
    pick.x = start.x;
    pick.y = start.y;
    pick.z = start.z;
    pick.map = start.map;
    QWidget* owner = FindMainWindow(nullptr);
    if (PickLocation(pick, nodeMedia, owner ? owner : this)) model_.LocationPicked(pick.x, pick.y, pick.z);
    ShowState();
}

// The model must be set up before exec, because the first show event loads it. DialogAccepted is
// cleared first and is also the result, so a dialog that ends without accepting returns false.
bool ShowNodeEditor(NodeEditorOpening mode, QWidget* owner, int32_t editorKind, int32_t eventIndex) {
    frmScriptNode dialog(owner);
    NodeEditorModel& model = dialog.Model();
    model.EditorKind = editorKind;
    model.EditorEventIndex = eventIndex;
    // Opening for member arguments switches on two modes of the model at once; trigger arguments
    // have a mode of their own, and for other openings all three are off.
    model.PickerMode = model.MemberArgumentsMode = mode == NodeEditorOpening::MemberArguments;
    model.TriggerArgumentMode = mode == NodeEditorOpening::TriggerArguments;
    DialogAccepted = false;
    dialog.exec();
    return DialogAccepted;
}

}  // namespace tk
