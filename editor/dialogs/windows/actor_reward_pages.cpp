/*
 * Shows and edits an actor's rewards with their items, its base statistics and its equipment. The
 * item lists work on two vectors, rows_ and available_: an action changes the vectors, ShowRows
 * and ShowAvailable redraw the widgets from them, and Store writes rows_ to the actor's inventory.
 * Statistic and equipment rows are instead built anew as widgets on each fill, inside areas that
 * UpdateScrollBars sizes and scrolls. Double clicks on the reward rows and resizes of the
 * scrolling areas arrive through eventFilter.
 */
#include "editor/dialogs/windows/actor_reward_pages.h"

#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "engine/base/shared.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tk {

namespace {

// The numbers must follow the order of listSelected's header labels and of the strings ShowRows
// puts in an item, as EditAt uses them to find the Count and % sections.
enum RewardColumn { ColumnItem = 0, ColumnCount = 1, ColumnChance = 2, ColumnId = 3 };

// Pixel sizes for rows placed by hand rather than by a layout. A statistic's label spans 0 to 110,
// its box 110 to 174 and the template's box 178 to 242, which fits the holder's minimum width of
// 110 + 2 * 64 + 12 = 250.
constexpr int LabelWidth = 110;
constexpr int BoxWidth = 64;
constexpr int RowHeight = 18;

// Read-only rather than disabled, so its text can still be selected and copied; the button-face
// background sets it apart from the boxes that take input.
QLineEdit* TemplateBox(QWidget* parent, const char* name, int index = -1) {
    auto* box = Named(new QLineEdit(parent), name, index);
    box->setReadOnly(true);
    ShowBack(box, SystemButtonFace);
    return box;
}

// An empty optional means the question was cancelled, which a caller can tell from an accepted
// empty text. exec does not return until the box is closed.
std::optional<QString> AskWithInputBox(const RewardQuestion& question, QWidget* owner) {
    QInputDialog box(owner);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(question.title);
    box.setLabelText(question.prompt);
    box.setTextValue(question.proposed);
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue();
}

// The template's amount beside the actor's own, only when it gives one.
void ShowInherited(QLineEdit* box, bool gives, const QString& text) {
    box->setText(gives ? text : QString());
    box->setVisible(gives);
}

// Deleting a widget takes it out of its parent and drops its connections, so a refill leaves no
// old rows behind. Null entries are fine, as delete ignores them; txtboxTemplateStat has them
// where nothing is inherited. Clearing the vector keeps the deleted pointers from being used
// again.
template <typename Widget>
void DeleteAll(std::vector<Widget*>& widgets) {
    for (Widget* widget : widgets) delete widget;
    widgets.clear();
}

}  // namespace

// Rewards go on the behaviour page, which also owns this object, while statistics and equipment go
// on the general page. BuildRewards has to run first, because eventFilter reads listSelected for
// events of the holders built after it.
ActorRewardPages::ActorRewardPages(ActorDialogState& state, QWidget* generalPage, QWidget* behaviourPage)
    : QObject(behaviourPage), state_(state) {
    BuildRewards(behaviourPage);
    frameStatistics = Named(new QGroupBox(QStringLiteral("Base &Statistics"), generalPage), "frameStatistics");
    picHoldStats = BuildScrollingArea(frameStatistics, "picHoldStats", "picStats", "scrollStats", picStats, scrollStats);
    frameEquipment = Named(new QGroupBox(QStringLiteral("E&quipment"), generalPage), "frameEquipment");
    picHoldEquipment = BuildScrollingArea(frameEquipment, "picHoldEquipment", "picEquipment", "scrollEquipment",
                                          picEquipment, scrollEquipment);
    // Questions go through a replaceable function, so EditRewardRow gets its answers without
    // knowing the input box. Owner() is evaluated when a question is asked, so an owner set after
    // construction is still used.
    askText = [this](const RewardQuestion& question) { return AskWithInputBox(question, Owner()); };
}

void ActorRewardPages::BuildRewards(QWidget* page) {
    frameRewards = Named(new QGroupBox(QStringLiteral("Rewards"), page), "frameRewards");
    txtboxPoints = Named(new QLineEdit(frameRewards), "txtboxPoints");
    txtboxCash = Named(new QLineEdit(frameRewards), "txtboxCash");
    txtboxEXP = Named(new QLineEdit(frameRewards), "txtboxEXP");
    // Box 0 is for the template's experience, 1 for its money and 2 for its points, as FillRewards
    // writes them. They stay hidden until the template gives an amount.
    for (int k = 0; k < 3; ++k) {
        txtboxTemplateReward[size_t(k)] = TemplateBox(frameRewards, "txtboxTemplateReward", k);
        txtboxTemplateReward[size_t(k)]->hide();
    }
    listAll = Named(new QListWidget(frameRewards), "listAll");
    buttonRight = Named(new QPushButton(QStringLiteral("Add"), frameRewards), "buttonRight");
    buttonLeft = Named(new QPushButton(QStringLiteral("Remove"), frameRewards), "buttonLeft");
    buttonLeftAll = Named(new QPushButton(QStringLiteral("Clear"), frameRewards), "buttonLeftAll");
    listSelected = Named(new QTreeWidget(frameRewards), "listSelected");
    listSelected->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Count"), QStringLiteral("%"),
                                   QStringLiteral("ID")});
    listSelected->setRootIsDecorated(false);
    listSelected->setSelectionBehavior(QAbstractItemView::SelectRows);
    listSelected->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing in place is off; counts and chances change through the questions EditAt asks, so the
    // tree never holds text that rows_ does not.
    listSelected->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // An item view's mouse events arrive at its viewport, so a filter on listSelected itself would
    // not see the double clicks.
    listSelected->viewport()->installEventFilter(this);

    auto* grid = new QGridLayout(frameRewards);
    const std::pair<const char*, QLineEdit*> amounts[] = {
        {"Points:", txtboxPoints}, {"Mone&y:", txtboxCash}, {"E&xperience:", txtboxEXP}};
    // The rows run points, money, experience, the reverse of the template boxes: row 0 takes box
    // 2, row 1 box 1 and row 2 box 0.
    const int inherited[] = {2, 1, 0};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(QString::fromLatin1(amounts[r].first), frameRewards), r, 0);
        grid->addWidget(amounts[r].second, r, 1);
        grid->addWidget(txtboxTemplateReward[size_t(inherited[r])], r, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("&Items:"), frameRewards), 3, 0);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {buttonRight, buttonLeft, buttonLeftAll}) buttons->addWidget(button);
    buttons->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(listAll);
    lists->addLayout(buttons);
    lists->addWidget(listSelected, 2);
    grid->addLayout(lists, 4, 0, 1, 3);

    connect(txtboxPoints, &QLineEdit::editingFinished, this,
            [this] { ValidateLongBox(true, txtboxPoints, EditedActor().Points, 0, RewardAmountMax); });
    connect(txtboxEXP, &QLineEdit::editingFinished, this,
            [this] { ValidateLongBox(true, txtboxEXP, EditedActor().Experience, 0, RewardAmountMax); });
    connect(txtboxCash, &QLineEdit::editingFinished, this,
            [this] { ValidateCurrencyBox(true, txtboxCash, EditedActor().Money, 0, RewardMoneyMax); });
    connect(buttonRight, &QPushButton::clicked, this, &ActorRewardPages::Add);
    // The first press of a double click has already selected the row, so Add finds it just as it
    // does for the button.
    connect(listAll, &QListWidget::itemDoubleClicked, this, &ActorRewardPages::Add);
    connect(buttonLeft, &QPushButton::clicked, this, &ActorRewardPages::Remove);
    connect(buttonLeftAll, &QPushButton::clicked, this, &ActorRewardPages::Clear);
}

// Makes a holder that acts as a window and, inside it, an area that is moved to scroll. The holder
// is returned; the area and its bar come back through the reference parameters. The area has no
// layout, so whoever puts rows in it must also place them and set its size.
QWidget* ActorRewardPages::BuildScrollingArea(QGroupBox* frame, const char* holder, const char* inner, const char* bar,
                                              QWidget*& innerArea, QScrollBar*& scroll) {
    auto* hold = Named(new QWidget(frame), holder);
    hold->setMinimumSize(LabelWidth + 2 * BoxWidth + 12, 4 * StatisticRowStep);
    innerArea = Named(new QWidget(hold), inner);
    scroll = Named(new QScrollBar(Qt::Vertical, frame), bar);
    scroll->setEnabled(false);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(hold, 1);
    row->addWidget(scroll);
    // A new holder height changes how far the rows can scroll, so its resize events are sent to
    // eventFilter.
    hold->installEventFilter(this);
    QWidget* moved = innerArea;
    // The rows move up as the bar goes down.
    connect(scroll, &QScrollBar::valueChanged, this, [moved](int value) { moved->move(0, -value); });
    return hold;
}

// The scroll bars come last, since they are worked out from the heights the two fills have just
// given the areas.
void ActorRewardPages::FillStatisticsAndEquipment() {
    FillStatistics();
    FillEquipment();
    UpdateScrollBars();
}

// The three vectors are as long as Statistics and are indexed by statistic, not by row. A
// statistic that StatisticRows leaves out keeps null pointers, so a lookup by statistic has to
// allow for null.
void ActorRewardPages::FillStatistics() {
    DeleteAll(txtStat);
    DeleteAll(txtboxStat);
    DeleteAll(txtboxTemplateStat);
    const size_t count = Statistics.size();
    txtStat.assign(count, nullptr);
    txtboxStat.assign(count, nullptr);
    txtboxTemplateStat.assign(count, nullptr);
    const std::vector<StatisticRow> rows = StatisticRows(Statistics, EditedActor(), state_.templateView);
    for (const StatisticRow& row : rows) {
        const auto s = size_t(row.statistic);
        const int index = row.statistic;
        auto* label = Named(new QLabel(row.label, picStats), "txtStat", index);
        label->setGeometry(0, row.top + 4, LabelWidth, RowHeight - 4);
        auto* box = Named(new QLineEdit(QString::number(row.value), picStats), "txtboxStat", index);
        box->setGeometry(LabelWidth, row.top, BoxWidth, RowHeight);
        connect(box, &QLineEdit::editingFinished, this, [box, s] {
            std::vector<StatisticValue>& values = EditedActor().StatisticValues;
            // The actor may hold fewer values than there are statistics: editing statistic 4 of an
            // actor with 2 values grows the vector to 5. This must precede the use of values[s],
            // as growing can move the elements.
            if (values.size() <= s) values.resize(s + 1);
            ValidateLongBox(true, box, values[s].Maximum, 0, RewardAmountMax);
            // The current value follows the maximum, so an accepted 80 sets both to 80.
            values[s].Current = values[s].Maximum;
        });
        txtStat[s] = label;
        txtboxStat[s] = box;
        if (row.inherited) {
            QLineEdit* inherited = TemplateBox(picStats, "txtboxTemplateStat", index);
            inherited->setText(QString::number(*row.inherited));
            inherited->setGeometry(LabelWidth + BoxWidth + 4, row.top + 2, BoxWidth, RowHeight - 2);
            txtboxTemplateStat[s] = inherited;
        }
    }
    // A child created under a parent that is already visible stays hidden until shown, which
    // matters when the rows are rebuilt while the dialog is open.
    for (QWidget* w : picStats->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
    // With no layout the area does not grow by itself; this height is what UpdateScrollBars
    // compares with the holder's.
    picStats->resize(picHoldStats->width(), int(rows.size()) * StatisticRowStep);
}

// Row and slot are the same number here: area a sits at a * EquipmentRowStep and its list writes
// Equipment[a]. The vectors therefore have one entry per area and no nulls, unlike those of the
// statistics.
void ActorRewardPages::FillEquipment() {
    DeleteAll(txtEquipment);
    DeleteAll(listEquipment);
    const Actor& actor = EditedActor();
    for (size_t a = 0; a < EquipmentAreas.size(); ++a) {
        const int top = int(a) * EquipmentRowStep;
        auto* label = Named(new QLabel(EquipmentAreas[a].Title + QLatin1Char(':'), picEquipment), "txtEquipment",
                            int(a));
        label->setGeometry(0, top + 5, LabelWidth, RowHeight - 4);
        auto* list = Named(new QComboBox(picEquipment), "listEquipment", int(a));
        list->setGeometry(LabelWidth, top, 2 * BoxWidth, EquipmentRowStep - 2);
        const EquipmentChoices choices = EquipmentAreaChoices(int32_t(a), actor, state_.templateView, Items);
        for (const ListEntry& entry : choices.entries) list->addItem(entry.text, entry.data);
        list->setCurrentIndex(choices.selected);
        list->setEnabled(choices.enabled);
        connect(list, &QComboBox::activated, this, [this, list, a] {
            if (state_.loading) return;
            std::vector<EquipmentSlot>& equipment = EditedActor().Equipment;
            // Grown on demand: a choice for area 3 in an empty vector makes 4 slots.
            if (equipment.size() <= a) equipment.resize(a + 1);
            const int32_t item = list->currentData().toInt();
            equipment[a].ItemIndex = item;
            // Entries may carry a value that is no index into Items, so the Id is copied only
            // after the range test.
            if (item >= 0 && size_t(item) < Items.size()) equipment[a].ItemId = Items[size_t(item)].Id;
        });
        label->show();
        list->show();
        txtEquipment.push_back(label);
        listEquipment.push_back(list);
    }
    picEquipment->resize(picHoldEquipment->width(), int(EquipmentAreas.size()) * EquipmentRowStep);
}

void ActorRewardPages::UpdateScrollBars() {
    // The resize filter is installed before both holder pointers are set, so a call may come while
    // one is still null.
    if (!picHoldStats || !picHoldEquipment) return;
    const std::pair<QWidget*, std::pair<QWidget*, QScrollBar*>> areas[] = {
        {picHoldStats, {picStats, scrollStats}}, {picHoldEquipment, {picEquipment, scrollEquipment}}};
    for (const auto& [holder, inner] : areas) {
        inner.first->resize(holder->width(), inner.first->height());
        const RowScroll scroll = RowScrollFor(inner.first->height(), holder->height());
        if (!scroll.enabled) {
            inner.second->setValue(0);
            // setValue(0) emits nothing when the bar already stands at 0, so the area is also
            // moved back directly.
            inner.first->move(0, 0);
            inner.second->setRange(0, 0);
        } else {
            // A smaller maximum clips the bar's value, and the valueChanged this causes moves the
            // area along with it.
            inner.second->setRange(0, scroll.maximum);
            inner.second->setPageStep(scroll.page);
        }
        inner.second->setEnabled(scroll.enabled);
    }
}

// Nothing is stored here: setText does not emit editingFinished, and the lists are only rebuilt
// and drawn. A template amount of 0 counts as none given, so its box is hidden.
void ActorRewardPages::FillRewards() {
    RewardLists lists = BuildRewardLists(EditedActor(), state_.templateView, Items);
    rows_ = std::move(lists.rows);
    available_ = std::move(lists.available);
    ShowRows();
    ShowAvailable();
    const Actor& actor = EditedActor();
    const Actor& inherited = state_.templateView;
    txtboxEXP->setText(QString::number(actor.Experience));
    ShowInherited(txtboxTemplateReward[0], inherited.Experience != 0, QString::number(inherited.Experience));
    txtboxCash->setText(FormatMoney(actor.Money));
    ShowInherited(txtboxTemplateReward[1], inherited.Money != 0, FormatMoney(inherited.Money));
    txtboxPoints->setText(QString::number(actor.Points));
    ShowInherited(txtboxTemplateReward[2], inherited.Points != 0, QString::number(inherited.Points));
}

// Rebuilding the tree keeps its top-level item n equal to rows_[n], the match SelectedRow relies
// on; letting the widget sort itself would break it. Clearing also drops the selection, so a
// caller that wants to keep it must select again.
void ActorRewardPages::ShowRows() {
    listSelected->clear();
    const QBrush greyed = listSelected->palette().brush(QPalette::Disabled, QPalette::Text);
    for (const RewardRow& row : rows_) {
        auto* item = new QTreeWidgetItem(
            listSelected, QStringList{row.item, row.count, row.chance, QString::number(row.id)});
        // Only the colour marks a template's row. It can still be selected, and Remove then
        // answers with a message.
        if (row.Template())
            for (int c = 0; c < 4; ++c) item->setForeground(c, greyed);
    }
}

// Keeps list row n equal to available_[n], which Add uses to go from the chosen row to its entry.
void ActorRewardPages::ShowAvailable() {
    listAll->clear();
    for (const ListEntry& entry : available_) {
        auto* item = new QListWidgetItem(entry.text, listAll);
        item->setData(Qt::UserRole, entry.data);
    }
}

// Has to follow a change to rows_, as the actor's inventory does not follow the vector by itself.
void ActorRewardPages::Store() { StoreRewardItems(EditedActor().Inventory, rows_, Items); }

void ActorRewardPages::Add() {
    const int chosen = listAll->currentRow();
    // currentRow is -1 on an empty list, and a row can be current without being selected, so both
    // are tested before an item is taken.
    if (chosen < 0 || size_t(chosen) >= available_.size() || !listAll->item(chosen)->isSelected()) return;
    // The entry is read before it is erased. With A, B and C available and row 1 chosen, B becomes
    // a reward row while A and C remain.
    rows_.push_back(NewRewardRow(available_[size_t(chosen)]));
    available_.erase(available_.begin() + chosen);
    ShowRows();
    ShowAvailable();
    Store();
}

int ActorRewardPages::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = listSelected->selectedItems();
    if (selected.isEmpty()) return -1;
    const int row = listSelected->indexOfTopLevelItem(selected.front());
    // The index is checked against rows_ so that callers may use any result other than -1
    // directly.
    return row >= 0 && size_t(row) < rows_.size() ? row : -1;
}

void ActorRewardPages::Remove() {
    const int row = SelectedRow();
    if (row < 0) return;
    // Inherited items belong to the template, so they are refused here before either vector is
    // touched.
    if (rows_[size_t(row)].Template()) {
        Tell(QString::fromLatin1(TemplateRemoveMessage), QStringLiteral("Template Error"));
        return;
    }
    // The item goes to the end of available_, whatever place it had before it was added.
    available_.push_back(AvailableFromRow(rows_[size_t(row)]));
    rows_.erase(rows_.begin() + row);
    ShowRows();
    ShowAvailable();
    Store();
}

void ActorRewardPages::Clear() {
    // Counting down keeps the indices still to visit valid after an erase. For own, template, own:
    // k = 2 is removed, k = 1 is skipped, k = 0 is removed, and the template's row remains. The
    // test comes before the decrement, so an empty vector ends the loop at once.
    for (size_t k = rows_.size(); k-- > 0;) {
        if (rows_[k].Template()) continue;
        available_.push_back(AvailableFromRow(rows_[k]));
        rows_.erase(rows_.begin() + std::ptrdiff_t(k));
    }
    ShowRows();
    ShowAvailable();
    Store();
}

bool ActorRewardPages::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == picHoldStats || watched == picHoldEquipment))
        UpdateScrollBars();
    if (watched == listSelected->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The position is relative to the viewport, the same origin that sectionViewportPosition
        // uses in EditAt.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (QTreeWidgetItem* item = listSelected->itemAt(at)) listSelected->setCurrentItem(item);
        EditAt(at.x());
        // Reporting the event as handled keeps the tree from also acting on the double click.
        // Resizes fall through to the base class, so the holder still gets them.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Turns the horizontal position of a click into the field to change on the selected row. The edges
// are read from the header at each click, so resized or scrolled columns still match: a Count
// section at 200 that is 50 wide gives edges 200 and 250.
void ActorRewardPages::EditAt(int x) {
    const int row = SelectedRow();
    if (row < 0) return;
    const QHeaderView* header = listSelected->header();
    RewardColumnEdges edges;
    edges.countLeft = header->sectionViewportPosition(ColumnCount);
    edges.countRight = edges.countLeft + header->sectionSize(ColumnCount);
    edges.chanceLeft = header->sectionViewportPosition(ColumnChance);
    edges.chanceRight = edges.chanceLeft + header->sectionSize(ColumnChance);
    const RewardClick click = RewardClickAt(x, edges);
    if (click == RewardClick::Nothing) return;
    if (click == RewardClick::Remove) {
        Remove();
        return;
    }
    RewardQuestions questions;
    // The row logic talks to the user through these two functions alone, so its messages appear
    // over the same owner as the rest.
    questions.ask = askText;
    questions.tell = [this](const QString& message, const QString& title) { Tell(message, title); };
    const RewardField field = click == RewardClick::Count ? RewardField::Count : RewardField::Chance;
    // On false, neither the tree nor the inventory is touched.
    if (!EditRewardRow(rows_[size_t(row)], field, Items, questions)) return;
    ShowRows();
    // ShowRows has dropped the selection. Editing leaves the number and order of rows alone, so
    // the same index still names the edited row.
    listSelected->setCurrentItem(listSelected->topLevelItem(row));
    Store();
}

void ActorRewardPages::Tell(const QString& message, const QString& title) {
    QMessageBox box(QMessageBox::Information, title, message, QMessageBox::Ok, Owner());
    // Without this, text with angle brackets could be taken for rich text and shown differently.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Before the dialog has set an owner, the window that holds the rewards frame stands in, so
// message and input boxes still have a parent.
QWidget* ActorRewardPages::Owner() const { return state_.owner ? state_.owner : frameRewards->window(); }

}  // namespace tk
