/*
 * Collects files into list_ and mirrors it in a tree whose item i stands for list_.Rows[i], so
 * both are addressed by one index. Dropped and picked paths meet in AddFile, which extends the
 * list and rebuilds the tree. A mouse release on the tree's viewport passes through eventFilter to
 * lvwResources_Click, which opens the action menu and hands the result to ApplyChoice. The
 * selection lives in the tree alone, while decisions read the row codes and not the cell texts.
 * cmdOK_Click gives list_ to run_ together with callbacks that repaint the panel as rows finish.
 */
#include "editor/resources/frm_mini_resources.h"

#include "editor/resources/import_run_services.h"
#include "editor/shell/edit_menu_subscription.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/popup_menus.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/warning_dialog.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace tk {

namespace {

constexpr int Margin = 4;
constexpr int ButtonWidth = 69;
constexpr int ButtonHeight = 21;
constexpr int LabelHeight = 29;
// The label ends at 4 + 29 = 33, so the list starts 3 pixels below it.
constexpr int ListTop = 36;

const QString AnywayText = QStringLiteral(
    "Are you sure you want to import anyway?  This will cause the resource to act as a different resource it may be "
    "intended for, which means maps and other resources that you expect to link to this, might have to be changed "
    "appropriately. In most cases, this should not be a problem.");

// ApplyChoice indexes this by the choice code, so the order has to follow the codes from
// ImportAsNew to ImportSkip.
const QString ActionTexts[] = {QStringLiteral("Import"), QStringLiteral("Overwrite"), QStringLiteral("Don't Import")};

// A file list among the dragged data.
bool OffersFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return false;
    // One local file is enough. A drag with a web link and a local file is taken, and dropEvent
    // then skips the link.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return true;
    return false;
}

// Takes a drag that carries files, as a link; refuses any other.
bool AcceptFiles(QDropEvent* event) {
    // Enter and move events derive from QDropEvent, so this one check serves all three drag
    // handlers.
    if (!OffersFiles(event->mimeData())) {
        event->ignore();
        return false;
    }
    // accept() keeps the link action just set; acceptProposedAction() would put the source's
    // proposal back, which may be a move.
    event->setDropAction(Qt::LinkAction);
    event->accept();
    return true;
}

// Overwrite needs a record in the project to overwrite.
bool CanOverwrite(const ImportListRow& row) {
    // Both parts are needed: the conflict must be one by ID, and a negative resource ID names no
    // record.
    return row.ConflictId == ImportConflictById && row.ConflictResourceId >= 0;
}

}  // namespace

frmMiniResources::frmMiniResources(ImportRunServices services, ImportRunner run, QWidget* parent)
    : Panel(parent), services_(std::move(services)), run_(std::move(run)) {
    setObjectName(QStringLiteral("frmMiniResources"));
    setWindowTitle(QStringLiteral("Resources"));
    setAcceptDrops(true);

    lblInfo = new QLabel(QStringLiteral("Drag music/sound files or Qel resource files (NOT raw graphics) into this "
                                        "area to import them."),
                         this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    // Width 0 is provisional, as Form_Resize sets the real width with the first resize event.
    lblInfo->setGeometry(Margin, Margin, 0, LabelHeight);

    lvwResources = new QTreeWidget(this);
    lvwResources->setObjectName(QStringLiteral("lvwResources"));
    lvwResources->setRootIsDecorated(false);
    lvwResources->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwResources->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwResources->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Type"), QStringLiteral("Conflict"),
                                   QStringLiteral("Action"), QStringLiteral("Action ID"),
                                   QStringLiteral("Conflict ID"), QStringLiteral("Full File"),
                                   QStringLiteral("Conflict Resource ID")});
    // Indexed by Column. A width of 0 marks a code column, which is hidden below, leaving the
    // first four visible.
    const int widths[ColumnCount] = {254, 88, 247, 141, 0, 0, 0, 0};
    for (int column = 0; column < ColumnCount; ++column) {
        lvwResources->setColumnWidth(column, widths[column]);
        if (widths[column] == 0) lvwResources->setColumnHidden(column, true);
    }
    lvwResources->move(Margin, ListTop);
    // An item view receives its mouse events on the viewport, so a filter on the tree widget
    // itself would not see the clicks.
    lvwResources->viewport()->installEventFilter(this);

    cmdPick = new QPushButton(QStringLiteral("Browse"), this);
    cmdPick->setObjectName(QStringLiteral("cmdPick"));
    cmdPick->resize(ButtonWidth, ButtonHeight);
    connect(cmdPick, &QPushButton::clicked, this, [this] { cmdPick_Click(); });
    cmdOK = new QPushButton(QStringLiteral("Go"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->resize(ButtonWidth, ButtonHeight);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    dialog_.setFilters(QStringLiteral(
        "Qel Resource Files|*.qrs;*.qt0;*.qt1;*.qt2;*.qro;*.qc0;*.qc1;*.qc2;*.qc3;*.qc4;*.qc5;*.qc6;*.qc7;*.qc8;"
        "*.qc11;*.qc12;*.qtu;*.qdy;*.qit;*.qve;*.qso;*.qdo;*.qfo;*.qce;*.qat|Sound or Music|*.mid;*.mp3;*.wav;*.ogg;"
        "*.wma;*.aiff;*.midi;*.mp2;*.mp1;*.xm;*.it;*.s3m;*.mod;*.mtm;*.umx;*.mo3"));
    // exec() returns only when the menu has closed. lvwResources_Click relies on that, since it
    // reads ImportChoice straight after the call, and a replacement set by SetActionMenuRun has to
    // block in the same way.
    actionMenuRun_ = [](QMenu* menu) { menu->exec(QCursor::pos()); };
    Form_Load();
}

frmMiniResources::~frmMiniResources() { ClearImportTemporaryFiles(list_); }

Panel* frmMiniResources::Make(mdiMain& main, QWidget* parent) {
    return new frmMiniResources(ImportRunServicesFor(main), RunImport, parent);
}

void frmMiniResources::Form_Load() {
    TranslateForm(this);
    // Taken after TranslateForm, so ShowInfo later restores the translated caption.
    if (instructionText_.isEmpty()) instructionText_ = lblInfo->text();
}

void frmMiniResources::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    Form_Resize();
}

void frmMiniResources::Form_Resize() {
    const int w = width();
    const int h = height();
    lblInfo->resize(std::max(w - 2 * Margin, 0), LabelHeight);
    // The maximum with 0 covers a panel smaller than its parts. At 300 by 200 the list is 292 wide
    // and 200 - 36 - 4 - 21 - 4 = 135 high; it ends at 171, and the buttons start at 175.
    lvwResources->resize(std::max(w - 2 * Margin, 0),
                         std::max(h - lvwResources->y() - Margin - cmdOK->height() - Margin, 0));
    cmdOK->move(w - cmdOK->width() - Margin, h - cmdOK->height() - Margin);
    cmdPick->move(Margin, h - cmdPick->height() - Margin);
}

void frmMiniResources::dragEnterEvent(QDragEnterEvent* event) { AcceptFiles(event); }

void frmMiniResources::dragMoveEvent(QDragMoveEvent* event) { AcceptFiles(event); }

void frmMiniResources::dropEvent(QDropEvent* event) {
    if (!AcceptFiles(event)) return;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) AddFile(url.toLocalFile());
}

bool frmMiniResources::eventFilter(QObject* watched, QEvent* event) {
    // The event still goes on to the base filter afterwards, so the tree handles the release as
    // usual.
    if (watched == lvwResources->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The click has selected its row by the time the button is released.
        lvwResources_Click(static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    return Panel::eventFilter(watched, event);
}

void frmMiniResources::AddFile(const QString& path) {
    tk::AddFile(list_, path);
    // Every item is made anew, so adding a file also clears the selection.
    ShowRows();
}

void frmMiniResources::ShowRows() {
    lvwResources->clear();
    for (size_t i = 0; i < list_.Rows.size(); ++i) {
        // The blank item has to exist first, because ShowRow looks it up by index and returns when
        // there is none.
        lvwResources->addTopLevelItem(new QTreeWidgetItem);
        ShowRow(i);
    }
}

void frmMiniResources::ShowRow(size_t index) {
    QTreeWidgetItem* item = lvwResources->topLevelItem(int(index));
    if (item == nullptr || index >= list_.Rows.size()) return;
    const ImportListRow& row = list_.Rows[index];
    const QString texts[ColumnCount] = {row.File,
                                        row.Type,
                                        row.Conflict,
                                        row.Action,
                                        QString::number(row.ActionId),
                                        QString::number(row.ConflictId),
                                        row.FullFile,
                                        QString::number(row.ConflictResourceId)};
    // The texts above must keep the order of the Column enum, as the position in the array is the
    // column number.
    for (int column = 0; column < ColumnCount; ++column) item->setText(column, texts[column]);
}

void frmMiniResources::ShowInfo(const QString& text) {
    lblInfo->setText(text.isEmpty() ? instructionText_ : text);
    Form_Resize();
    // Painted at once, because cmdOK_Click calls the run directly and a queued update would wait
    // for the event loop.
    lblInfo->repaint();
}

QMenu* frmMiniResources::ImportMenu() {
    // The main window's menu is preferred. Without one the panel makes its own on first use and
    // keeps it.
    if (mdiMain* main = FindMainWindow(nullptr); main && main->mnuImport) return main->mnuImport;
    if (ownImportMenu_ == nullptr) ownImportMenu_ = CreateImportMenu(this);
    return ownImportMenu_;
}

void frmMiniResources::lvwResources_Click(const QPoint& at) {
    QTreeWidgetItem* current = lvwResources->currentItem();
    // A Ctrl-click can deselect the row that stays current; no menu opens then.
    if (current == nullptr || !current->isSelected()) return;
    const int currentIndex = lvwResources->indexOfTopLevelItem(current);
    if (currentIndex < 0 || size_t(currentIndex) >= list_.Rows.size() ||
        list_.Rows[size_t(currentIndex)].ConflictId == ImportNotImportable)
        return;
    // The menu opens from the left edge of the Action column onwards. With the initial widths and
    // no scrolling that edge is 254 + 88 + 247 = 589, so x = 588 does nothing and 589 opens it.
    // The header's position follows horizontal scrolling.
    if (at.x() < lvwResources->header()->sectionViewportPosition(ColumnAction)) return;

    QMenu* menu = ImportMenu();
    QAction* overwrite = nullptr;
    // The menu is reused between clicks, so ticks and the Overwrite state from the last use are
    // reset first.
    for (QAction* item : menu->actions()) {
        item->setCheckable(true);
        item->setChecked(false);
        if (item->property(ControlIndexProperty).toInt() == ImportOverwrite) {
            overwrite = item;
            item->setEnabled(true);
        }
    }
    // A mixed selection ticks one entry per action found in it. A single row that cannot be
    // overwritten disables Overwrite for the whole selection.
    for (size_t i = 0; i < list_.Rows.size(); ++i) {
        if (!lvwResources->topLevelItem(int(i))->isSelected()) continue;
        for (QAction* item : menu->actions())
            if (item->property(ControlIndexProperty).toInt() == list_.Rows[i].ActionId) item->setChecked(true);
        if (overwrite && !CanOverwrite(list_.Rows[i])) overwrite->setEnabled(false);
    }
    // Reset before the menu runs, so that closing it without a choice leaves -1, which the range
    // check below rejects. Otherwise the previous choice would be applied again.
    ImportChoice = -1;
    actionMenuRun_(menu);
    const int32_t choice = ImportChoice;
    if (choice >= ImportAsNew && choice <= ImportSkip) ApplyChoice(choice);
}

void frmMiniResources::ApplyChoice(int32_t choice) {
    bool asked = false;
    for (size_t i = 0; i < list_.Rows.size(); ++i) {
        if (!lvwResources->topLevelItem(int(i))->isSelected()) continue;
        ImportListRow& row = list_.Rows[i];
        // The question comes up once per call, so three conflicting rows raise a single warning.
        if (choice == ImportAsNew && row.ConflictId == ImportConflictById && !asked) {
            asked = true;
            if (!frmWarning::Display(AnywayText, QString(), this)) return;
        }
        row.Action = ActionTexts[choice];
        row.ActionId = choice;
        ShowRow(i);
    }
}

void frmMiniResources::cmdPick_Click() {
    for (const QString& path : dialog_.ShowMultipleOpen(this, QStringLiteral("Open"))) AddFile(path);
}

void frmMiniResources::cmdOK_Click() {
    // The callbacks go into a copy made for this run, so services_ stays as it was given.
    ImportRunServices services = services_;
    services.showInfo = [this](const QString& text) { ShowInfo(text); };
    services.rowDone = [this](size_t row) {
        ShowRow(row);
        if (QTreeWidgetItem* item = lvwResources->topLevelItem(int(row))) item->setSelected(true);
        lvwResources->viewport()->repaint();
    };
    // An empty std::function would throw when called, hence the test.
    if (run_) run_(list_, services);
    // The run keeps the rows and their selection; it rewrote their texts and codes.
    for (size_t i = 0; i < list_.Rows.size(); ++i) ShowRow(i);
    ShowInfo(QString());
}

}  // namespace tk
