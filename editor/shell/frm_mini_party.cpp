/*
 * Builds and runs the editor page for the local party, where the row chosen in the member list is
 * at once the index of the party record and of its actor on the global map. Choosing a row copies
 * that member into the boxes, lists and graphs. The handlers of those controls write straight back
 * into the game state and redraw what depends on it. While the page fills its own controls,
 * loading_ keeps change signals from being taken for user edits; dirty_ records real ones until
 * Save succeeds. Actors pass to and from the template picker and the actor dialog through the
 * shared CurrentObject.actor.
 */
#include "editor/shell/frm_mini_party.h"

#include "editor/dialogs/windows/frm_char.h"
#include "editor/map/map_panel_state.h"
#include "editor/project/party_members.h"
#include "editor/project/resource_list_fillers.h"
#include "editor/resources/frm_pick_resource.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/frm_party_statistic.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/settings_page_saving.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/conversions.h"
#include "engine/base/shared.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace tk {

namespace {

// Distance in pixels from one statistic row to the next; BuildStatisticRows multiplies it by the
// row's place.
constexpr int32_t RowHeight = 38;
constexpr int32_t StatLabelWidth = 120;
// A graph has one pixel column per level, so this width holds a member who runs from the first
// level to the highest.
constexpr int32_t StatPreviewWidth = MemberMaximumLevel + 1;
// Strip to the right of the member list: a gap of 4, a button of 26 and 3 pixels left over.
constexpr int32_t ButtonColumn = 33;
// 270 twips at 96 dots per inch.
constexpr int32_t MagicColumnSlack = 18;

// Column order of listSelected. The headings in BuildFrames and the text lists in
// listMembers_Click and buttonRight_Click must keep it, because the level and id are read back out
// of the row's cells.
enum MagicColumn { MagicLevel = 0, MagicName = 1, MagicId = 2 };

// Sizes below zero become zero, since callers subtract margins from widths that may be smaller. A
// side bar 20 pixels wide, for instance, would give the member list 20 - 33 = -13.
void Place(QWidget* widget, int32_t left, int32_t top, int32_t width, int32_t height) {
    widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

QTreeWidget* ReportView(QWidget* parent, const char* name, const QStringList& columns) {
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setColumnCount(int(columns.size()));
    view->setHeaderLabels(columns);
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without this the last column would grow to fill the view and ignore the width given to it by
    // resizeSection.
    view->header()->setStretchLastSection(false);
    return view;
}

// The pictures of the add and remove buttons: a plus and a minus.
QIcon SignPicture(bool plus) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plus ? QColor(40, 150, 60) : QColor(190, 50, 40));
    // A bar 12 by 4, centred in the 16 by 16 picture; the plus adds the same bar upright across
    // it.
    painter.drawRect(2, 6, 12, 4);
    if (plus) painter.drawRect(6, 2, 4, 12);
    return QIcon(picture);
}

// An index outside Items gives an empty name instead of reading past the end, so a magic row whose
// item no longer exists can still be listed by its number.
QString ItemName(int32_t item) {
    return item >= 0 && item < int32_t(Items.size()) ? Items[size_t(item)].DisplayName : QString();
}

}  // namespace

// Form_Load comes last because it fills and hides widgets that the two build steps create.
frmMiniParty::frmMiniParty(ActorTemplatePicker pickTemplate, EditorMedia* media, QWidget* parent)
    : Panel(parent), pickTemplate_(std::move(pickTemplate)), media_(media) {
    setObjectName(QStringLiteral("frmMiniParty"));
    setWindowTitle(QStringLiteral("Players and Party"));
    BuildSideBar();
    BuildFrames();
    Form_Load();
}

frmMiniParty::~frmMiniParty() {
    // Closing takes the focus from a box, whose validation would draw on
    // the rows being destroyed.
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->disconnect(this);
}

// The picker runs later, when a member is added, and holds the main window by reference and the
// icon list by pointer, so both must outlive the panel.
Panel* frmMiniParty::Make(mdiMain& main, EditorMedia* media, const ImageList* templateIcons, QWidget* parent) {
    return new frmMiniParty([&main, templateIcons] { return PickActorTemplateWithDialog(&main, templateIcons); },
                            media, parent);
}

void frmMiniParty::BuildSideBar() {
    picSideBar = new QWidget(this);
    picSideBar->setObjectName(QStringLiteral("picSideBar"));
    // The side bar is a plain widget without a resize handler of its own, so eventFilter watches
    // its size and places the children again.
    picSideBar->installEventFilter(this);
    listMembers = new QListWidget(picSideBar);
    listMembers->setObjectName(QStringLiteral("listMembers"));
    // Follows the current row rather than clicks, so moving with the keyboard loads the member
    // too. Code that changes the rows blocks the list's signals to avoid loading a half-updated
    // state.
    connect(listMembers, &QListWidget::currentRowChanged, this, [this] { listMembers_Click(); });
    buttonAdd = new QToolButton(picSideBar);
    buttonAdd->setObjectName(QStringLiteral("buttonAdd"));
    buttonAdd->setToolTip(QStringLiteral("Add"));
    buttonAdd->setIcon(SignPicture(true));
    connect(buttonAdd, &QToolButton::clicked, this, [this] { buttonAdd_Click(); });
    buttonRemove = new QToolButton(picSideBar);
    buttonRemove->setObjectName(QStringLiteral("buttonRemove"));
    buttonRemove->setToolTip(QStringLiteral("Remove"));
    buttonRemove->setIcon(SignPicture(false));
    connect(buttonRemove, &QToolButton::clicked, this, [this] { buttonRemove_Click(); });
}

// Puts the caption at 8 and the box directly after it: with a label width of 150 the box starts at
// 158. The caption sits 3 pixels lower to line up with the text in the box. The caller names the
// box.
QLineEdit* frmMiniParty::AddBox(QGroupBox* frame, const QString& label, int32_t top, int32_t labelWidth) {
    auto* caption = new QLabel(label, frame);
    caption->setObjectName(QStringLiteral("txtInfo"));
    Place(caption, 8, top + 3, labelWidth, 18);
    auto* box = new QLineEdit(frame);
    Place(box, 8 + labelWidth, top, 120, 22);
    // The buddy makes the caption's & shortcut focus the box, and is also how Form_Load finds the
    // caption of a box it hides.
    caption->setBuddy(box);
    return box;
}

void frmMiniParty::BuildFrames() {
    Frame1 = new QGroupBox(QStringLiteral("Party"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Place(Frame1, 8, 8, 360, 56);
    txtboxCash = AddBox(Frame1, QStringLiteral("&Money:"), 22, 150);
    txtboxCash->setObjectName(QStringLiteral("txtboxCash"));
    // Typing marks the page dirty at once, but the amount reaches the party only when
    // txtboxCash_Validate runs. Form_Load sets loading_ so that showing the stored amount does not
    // count as an edit.
    connect(txtboxCash, &QLineEdit::textChanged, this, [this] {
        if (!loading_) dirty_ = true;
    });
    connect(txtboxCash, &QLineEdit::editingFinished, this, [this] { txtboxCash_Validate(); });

    Frame2 = new QGroupBox(QStringLiteral("Party Member"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Place(Frame2, 8, 72, 360, 132);
    txtboxName = AddBox(Frame2, QStringLiteral("&Name:"), 22, 150);
    txtboxName->setObjectName(QStringLiteral("txtboxName"));
    // The name is stored on each change, not when the box is left, which is why Validate has no
    // case for it.
    connect(txtboxName, &QLineEdit::textChanged, this, [this] { txtboxName_Change(); });
    auto* templateLabel = new QLabel(QStringLiteral("Actor Template:"), Frame2);
    templateLabel->setObjectName(QStringLiteral("txtInfo"));
    Place(templateLabel, 8, 53, 150, 18);
    listTemplate = new QComboBox(Frame2);
    listTemplate->setObjectName(QStringLiteral("listTemplate"));
    Place(listTemplate, 158, 50, 190, 22);
    templateLabel->setBuddy(listTemplate);
    // The activated signal comes only from a choice made by the user, so filling the list or
    // selecting the stored template in code does not reach the handler.
    connect(listTemplate, &QComboBox::activated, this, [this](int position) { listTemplate_Click(position); });
    buttonChar = new QPushButton(QStringLiteral("Edit Actor"), Frame2);
    buttonChar->setObjectName(QStringLiteral("buttonChar"));
    Place(buttonChar, 158, 78, 120, 24);
    connect(buttonChar, &QPushButton::clicked, this, [this] { buttonChar_Click(); });
    txtboxPlayer = AddBox(Frame2, QStringLiteral("Player:"), 104, 150);
    txtboxPlayer->setObjectName(QStringLiteral("txtboxPlayer"));

    Frame3 = new QGroupBox(QStringLiteral("Experience Growth"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Place(Frame3, 8, 212, 360, 300);
    txtboxLevelInit = AddBox(Frame3, QStringLiteral("Starting &Level:"), 22, 150);
    txtboxLevelInit->setObjectName(QStringLiteral("txtboxLevelInit"));
    txtboxLevelLast = AddBox(Frame3, QStringLiteral("L&ast Level:"), 48, 150);
    txtboxLevelLast->setObjectName(QStringLiteral("txtboxLevelLast"));
    txtboxEXPStart = AddBox(Frame3, QStringLiteral("First Level &Experience:"), 74, 150);
    txtboxEXPStart->setObjectName(QStringLiteral("txtboxEXPStart"));
    txtboxEXPProgression = AddBox(Frame3, QStringLiteral("Experience &Progression:"), 100, 150);
    txtboxEXPProgression->setObjectName(QStringLiteral("txtboxEXPProgression"));
    // editingFinished comes when Enter is pressed or the focus leaves the box, so half-typed
    // numbers are not checked. Validate covers the case where neither has happened yet.
    connect(txtboxLevelInit, &QLineEdit::editingFinished, this, [this] { txtboxLevelInit_Validate(); });
    connect(txtboxLevelLast, &QLineEdit::editingFinished, this, [this] { txtboxLevelLast_Validate(); });
    connect(txtboxEXPStart, &QLineEdit::editingFinished, this, [this] { txtboxEXPStart_Validate(); });
    connect(txtboxEXPProgression, &QLineEdit::editingFinished, this, [this] { txtboxEXPProgression_Validate(); });
    listExperience = ReportView(Frame3, "listExperience",
                                {QStringLiteral("Lv"), QStringLiteral("EXP"), QStringLiteral("Lv"), QStringLiteral("EXP")});
    Place(listExperience, 8, 130, 344, 162);
    // Even columns hold levels and get 40 pixels, odd ones hold experience and get 110, together
    // 300 of the view's 344.
    for (int column = 0; column < 4; ++column) listExperience->header()->resizeSection(column, column % 2 ? 110 : 40);

    Frame5 = new QGroupBox(QStringLiteral("Magic Progression"), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Place(Frame5, 376, 8, 420, 204);
    listAll = new QListWidget(Frame5);
    listAll->setObjectName(QStringLiteral("listAll"));
    Place(listAll, 8, 22, 150, 174);
    connect(listAll, &QListWidget::itemDoubleClicked, this, [this] { buttonRight_Click(); });
    // Makes one button of the column between the two magic lists. The handler is passed as a
    // member pointer and connected to this panel.
    const auto button = [this](const char* caption, const char* name, int32_t top, void (frmMiniParty::*click)()) {
        auto* made = new QPushButton(QString::fromLatin1(caption), Frame5);
        made->setObjectName(QString::fromLatin1(name));
        Place(made, 164, top, 70, 24);
        connect(made, &QPushButton::clicked, this, click);
        return made;
    };
    buttonRight = button("Add", "buttonRight", 40, &frmMiniParty::buttonRight_Click);
    buttonLeft = button("Remove", "buttonLeft", 70, &frmMiniParty::buttonLeft_Click);
    buttonLeftAll = button("Clear", "buttonLeftAll", 100, &frmMiniParty::buttonLeftAll_Click);
    listSelected = ReportView(Frame5, "listSelected", {QStringLiteral("Lv"), QStringLiteral("Magic"), QStringLiteral("ID")});
    Place(listSelected, 240, 22, 172, 174);
    listSelected->header()->resizeSection(MagicLevel, 36);
    listSelected->header()->resizeSection(MagicName, 90);
    listSelected->header()->resizeSection(MagicId, 36);
    // Mouse events of an item view arrive at its viewport, so the filter goes there. It is needed
    // because the double click's x position decides between asking for a level and removing the
    // row.
    listSelected->viewport()->installEventFilter(this);

    Frame4 = new QGroupBox(QStringLiteral("&Statistic Progression"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    picHoldStats = new QWidget(Frame4);
    picHoldStats->setObjectName(QStringLiteral("picHoldStats"));
    picStats = new QWidget(picHoldStats);
    picStats->setObjectName(QStringLiteral("picStats"));
    scrollStats = new QScrollBar(Qt::Vertical, Frame4);
    scrollStats->setObjectName(QStringLiteral("scrollStats"));
    // valueChanged covers both the Change and the Scroll (thumb dragged) events.
    connect(scrollStats, &QScrollBar::valueChanged, this, [this](int value) { picStats->move(0, -value); });
}

QWidget* frmMiniParty::ListItems() { return listMembers; }

// A label that exists but is hidden counts as no row. Visibility is asked relative to picStats, so
// the answer is right even while the panel itself is not shown.
QLabel* frmMiniParty::txtStat(int32_t s) const {
    return s >= 0 && size_t(s) < txtStat_.size() && txtStat_[size_t(s)]->isVisibleTo(picStats) ? txtStat_[size_t(s)]
                                                                                                : nullptr;
}

QLabel* frmMiniParty::picStat(int32_t s) const {
    return s >= 0 && size_t(s) < picStat_.size() && picStat_[size_t(s)]->isVisibleTo(picStats) ? picStat_[size_t(s)]
                                                                                                : nullptr;
}

// Runs at construction and again whenever the party goes from empty to one member or back, because
// the frames are shown only while there is a member to edit.
void frmMiniParty::Form_Load() {
    TranslateForm(this);
    const bool members = !LocalParty().Party.empty();
    for (QWidget* frame : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                           static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Frame4), static_cast<QWidget*>(Frame5)})
        frame->setVisible(members);
    // The member's player is not edited on this page.
    txtboxPlayer->hide();
    // AddBox does not keep its captions, so the one belonging to the hidden box is found through
    // its buddy.
    for (QLabel* label : Frame2->findChildren<QLabel*>())
        if (label->buddy() == txtboxPlayer) label->hide();
    loading_ = true;
    txtboxCash->setText(FormatMoney(LocalParty().Money));
    BuildStatisticRows();
    loading_ = false;
    // Signals stay blocked while the rows are replaced; otherwise clearing the list could load
    // members from a list that is only partly built.
    listMembers->blockSignals(true);
    listMembers->clear();
    const std::vector<Actor>& actors = Maps[-1].Actors;
    // The list gets one row per party member even if the map has fewer actors; such a row has an
    // empty name, which keeps row numbers equal to member indexes.
    for (size_t k = 0; k < LocalParty().Party.size(); ++k)
        listMembers->addItem(k < actors.size() ? actors[k].Title : QString());
    listMembers->blockSignals(false);
    buttonRemove->setEnabled(members);
    if (members) {
        listMembers->setCurrentRow(0);
        listMembers_Click();
    }
    // Needed after BuildStatisticRows, since the scroll range depends on the new height of
    // picStats.
    Form_Resize();
}

// Labels and graphs are stored by statistic number, while their place on screen counts only the
// statistics that have a row. With rows for statistics 0 and 2, entries 0 to 2 are created, entry
// 1 stays hidden, and statistic 2 sits in the second row at 38. Existing widgets are hidden first
// and reused, so a repeated load adds no duplicates.
void frmMiniParty::BuildStatisticRows() {
    for (QLabel* label : txtStat_) label->hide();
    for (QLabel* preview : picStat_) preview->hide();
    int32_t k = 0;
    for (int32_t s : StatisticRows()) {
        while (txtStat_.size() <= size_t(s)) {
            auto* label = new QLabel(picStats);
            label->setObjectName(QStringLiteral("txtStat"));
            // Read before push_back, so the size is the index this label is about to get.
            label->setProperty(ControlIndexProperty, int(txtStat_.size()));
            label->hide();
            txtStat_.push_back(label);
            auto* preview = new QLabel(picStats);
            preview->setObjectName(QStringLiteral("picStat"));
            preview->setProperty(ControlIndexProperty, int(picStat_.size()));
            // A label has no double-click signal; eventFilter finds the graph in picStat_ and
            // takes its position as the statistic number.
            preview->installEventFilter(this);
            preview->hide();
            picStat_.push_back(preview);
        }
        QLabel* label = txtStat_[size_t(s)];
        QLabel* preview = picStat_[size_t(s)];
        Place(preview, StatLabelWidth, RowHeight * k, StatPreviewWidth, PreviewHeight + 1);
        Place(label, 0, RowHeight * k + 12, StatLabelWidth - 4, 16);
        label->setText(Statistics[size_t(s)].Title + QLatin1Char(':'));
        label->show();
        preview->show();
        ++k;
    }
    // picStats is sized by hand to its content; Form_Resize compares this height with the visible
    // area to set up scrolling.
    picStats->resize(StatLabelWidth + StatPreviewWidth, RowHeight * k);
}

// Gives -1 when no row is current or the row has no party record. Callers that also need the actor
// check the size of the global map's actors separately.
int32_t frmMiniParty::MemberIndex() const {
    const int32_t m = listMembers->currentRow();
    return m >= 0 && m < int32_t(LocalParty().Party.size()) ? m : -1;
}

PartyMemberRecord* frmMiniParty::Member() {
    const int32_t m = MemberIndex();
    return m < 0 ? nullptr : &LocalParty().Party[size_t(m)];
}

// Loads the current member into the page. It leaves everything as it is when the member has no
// record or no actor.
void frmMiniParty::listMembers_Click() {
    PartyMemberRecord* member = Member();
    if (!member || size_t(MemberIndex()) >= Maps[-1].Actors.size()) return;
    const Actor& actor = Maps[-1].Actors[size_t(MemberIndex())];
    // From here to the reset below, the name box's change handler ignores the text set by code; it
    // would otherwise mark the page dirty merely because a member was chosen.
    loading_ = true;
    txtboxName->setText(actor.Title);
    txtboxLevelInit->setText(QString::number(member->StartLevel));
    txtboxLevelLast->setText(QString::number(member->LastLevel));
    txtboxEXPStart->setText(QString::number(member->FirstLevelExperience));
    txtboxEXPProgression->setText(QString::number(member->ExperienceProgression));
    listAll->clear();
    listSelected->clear();
    const MemberMagic magic = MemberMagicLists(*member);
    for (const MagicRow& row : magic.learnt)
        listSelected->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QString::number(row.level), ItemName(row.item), QString::number(row.item)}));
    for (int32_t item : magic.available) {
        auto* entry = new QListWidgetItem(ItemName(item), listAll);
        // The item number travels with the entry as user data, because the visible text is only a
        // name, which need not be unique.
        entry->setData(Qt::UserRole, item);
    }
    ComboListSink templates(listTemplate);
    FillActorTemplateList(templates, actor.TemplateIndex);
    loading_ = false;
    FillExperienceTable();
    DrawStatisticPreviews();
}

// Starts from a fresh default actor, lets the picker fill in the template, and adds the member
// only if a template was picked. Otherwise the party and the list stay unchanged.
void frmMiniParty::buttonAdd_Click() {
    CurrentObject.actor = ActorDefaults;
    if (!PickActorTemplate(CurrentObject.actor, false, pickTemplate_)) return;
    const int32_t n = AddPartyMember(CurrentObject.actor);
    listMembers->blockSignals(true);
    listMembers->addItem(QStringLiteral("Member"));
    listMembers->blockSignals(false);
    // The first member makes the hidden frames appear and the remove button usable, so the whole
    // page is loaded again, which also rebuilds the row just added.
    if (n == 0) Form_Load();
    listMembers->setCurrentRow(listMembers->count() - 1);
    // Called directly because setCurrentRow sends no signal when the row is already current, as it
    // is after Form_Load has selected the only member.
    listMembers_Click();
    dirty_ = true;
}

void frmMiniParty::buttonRemove_Click() {
    if (!CanRemovePartyMember(MemberIndex())) {
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Unfortunate Error"),
                       QStringLiteral("Due to a limitation in scripting, some connections to characters will be "
                                      "broken. You may only remove the very last party member at this time."));
        return;
    }
    QMessageBox question(QMessageBox::Question, QStringLiteral("Delete Party Member"),
                         QStringLiteral("Are you sure you want to delete the selected party member?"),
                         QMessageBox::Ok | QMessageBox::Cancel, this);
    // Plain text keeps the question from being interpreted as markup.
    question.setTextFormat(Qt::PlainText);
    if (question.exec() != QMessageBox::Ok) return;
    RemoveLastPartyMember();
    if (LocalParty().Party.empty()) {
        Form_Load();
    } else {
        // Taking the last row moves the current one, so signals wait until the new last row is
        // selected; the member is then loaded once, by the direct call.
        listMembers->blockSignals(true);
        delete listMembers->takeItem(listMembers->count() - 1);
        listMembers->setCurrentRow(listMembers->count() - 1);
        listMembers->blockSignals(false);
        listMembers_Click();
    }
    dirty_ = true;
}

// The dialog works on a copy in CurrentObject.actor, which is written back to the map only when
// the dialog is accepted; cancelling leaves the member's actor untouched.
void frmMiniParty::buttonChar_Click() {
    const int32_t m = MemberIndex();
    if (m < 0 || size_t(m) >= Maps[-1].Actors.size()) return;
    CurrentObject.actor = Maps[-1].Actors[size_t(m)];
    if (!EditActor(ActorDialogMode::PartyMember, this, media_)) return;
    Maps[-1].Actors[size_t(m)] = CurrentObject.actor;
    dirty_ = true;
    // The dialog may have renamed the actor.
    listMembers->item(m)->setText(CurrentObject.actor.Title);
    listMembers_Click();
}

// Keeps three places in step: the box, the row in the member list and the actor's title on the
// global map.
void frmMiniParty::txtboxName_Change() {
    const int32_t m = MemberIndex();
    if (loading_ || m < 0 || size_t(m) >= Maps[-1].Actors.size()) return;
    listMembers->item(m)->setText(txtboxName->text());
    Maps[-1].Actors[size_t(m)].Title = txtboxName->text();
    dirty_ = true;
}

void frmMiniParty::listTemplate_Click(int32_t position) {
    const int32_t m = MemberIndex();
    if (loading_ || m < 0 || size_t(m) >= Maps[-1].Actors.size() || position < 0) return;
    Actor& actor = Maps[-1].Actors[size_t(m)];
    // The entry's data holds the template's index, which need not equal its position in the list.
    const int32_t chosen = listTemplate->itemData(position).toInt();
    actor.TemplateIndex = chosen;
    // Index and id are always set together. An index that names no existing template gets the
    // empty id, so no id of the earlier template stays behind.
    if (chosen >= 0 && chosen < int32_t(ActorTemplates.size()))
        CopyUniqueId(actor.TemplateId, ActorTemplates[size_t(chosen)].Id);
    else
        actor.TemplateId = UniqueIdNone;
    dirty_ = true;
}

void frmMiniParty::txtboxCash_Validate() {
    ValidateCurrencyBox(true, txtboxCash, LocalParty().Money, 0, MaximumPartyMoney);
}

// The new start is checked between 1 and the last level, into a local copy, so the record still
// holds its old range when SetMemberLevelRange is given the new one. The table and graphs both
// begin at this level and are drawn again.
void frmMiniParty::txtboxLevelInit_Validate() {
    PartyMemberRecord* member = Member();
    if (!member) return;
    int32_t start = member->StartLevel;
    ValidateLongBox(true, txtboxLevelInit, start, 1, std::max(member->LastLevel, 1));
    SetMemberLevelRange(*member, start, member->LastLevel);
    // The member's current level follows the starting level.
    member->Level = member->StartLevel;
    FillExperienceTable();
    DrawStatisticPreviews();
    dirty_ = true;
}

// Counterpart of the starting level: the lower bound is the start, so the range always keeps at
// least one level. With a start of 5, the lowest last level is 5.
void frmMiniParty::txtboxLevelLast_Validate() {
    PartyMemberRecord* member = Member();
    if (!member) return;
    int32_t last = member->LastLevel;
    ValidateLongBox(true, txtboxLevelLast, last, member->StartLevel, MemberMaximumLevel);
    SetMemberLevelRange(*member, member->StartLevel, last);
    FillExperienceTable();
    DrawStatisticPreviews();
    dirty_ = true;
}

// Shared by both experience boxes; the member pointer says which field is checked and written.
// Unlike the levels, the field is handed over directly, since no range has to be adjusted with it.
void frmMiniParty::ValidateExperienceBox(QLineEdit* box, int32_t PartyMemberRecord::*field, int32_t minimum,
                                         int32_t maximum) {
    PartyMemberRecord* member = Member();
    if (!member) return;
    ValidateLongBox(true, box, member->*field, minimum, maximum);
    FillExperienceTable();
    dirty_ = true;
}

void frmMiniParty::txtboxEXPStart_Validate() {
    ValidateExperienceBox(txtboxEXPStart, &PartyMemberRecord::FirstLevelExperience, 1, MaximumFirstLevelExperience);
}

void frmMiniParty::txtboxEXPProgression_Validate() {
    ValidateExperienceBox(txtboxEXPProgression, &PartyMemberRecord::ExperienceProgression, 0,
                          MaximumExperienceProgression);
}

// Stores a box that still has the focus, for example when saving by a shortcut, where the box is
// not left and editingFinished has not come.
void frmMiniParty::Validate() {
    QWidget* focused = focusWidget();
    if (focused == txtboxCash) txtboxCash_Validate();
    if (focused == txtboxLevelInit) txtboxLevelInit_Validate();
    if (focused == txtboxLevelLast) txtboxLevelLast_Validate();
    if (focused == txtboxEXPStart) txtboxEXPStart_Validate();
    if (focused == txtboxEXPProgression) txtboxEXPProgression_Validate();
}

void frmMiniParty::FillExperienceTable() {
    listExperience->clear();
    const PartyMemberRecord* member = Member();
    if (!member) return;
    for (const ExperienceRow& row : ExperienceRows(*member)) {
        QStringList texts{QString::number(row.level), QString::number(row.experience)};
        // A table row shows two levels side by side; the right half stays blank when the row has
        // no second level.
        if (row.nextLevel) texts << QString::number(*row.nextLevel) << QString::number(row.nextExperience);
        listExperience->addTopLevelItem(new QTreeWidgetItem(texts));
    }
}

// Moves the current magic from the available list to the learnt rows, then stores all the rows.
// The entry's text and item number are read before the entry is deleted.
void frmMiniParty::buttonRight_Click() {
    const PartyMemberRecord* member = Member();
    QListWidgetItem* entry = listAll->currentItem();
    if (!member || !entry) return;
    // The member's first level, so that the magic is stored at once.
    listSelected->addTopLevelItem(new QTreeWidgetItem(QStringList{
        QString::number(member->StartLevel), entry->text(), QString::number(entry->data(Qt::UserRole).toInt())}));
    delete listAll->takeItem(listAll->row(entry));
    RebuildMagicProgression();
}

// Deleting a tree item also takes it out of its view, so the texts are copied first. The level is
// dropped: a magic added again starts at the member's first level. Callers must store the rows
// afterwards.
void frmMiniParty::MoveRowToAll(QTreeWidgetItem* row) {
    auto* entry = new QListWidgetItem(row->text(MagicName), listAll);
    entry->setData(Qt::UserRole, row->text(MagicId).toInt());
    delete row;
}

void frmMiniParty::buttonLeft_Click() {
    QTreeWidgetItem* row = listSelected->currentItem();
    if (!row) return;
    MoveRowToAll(row);
    RebuildMagicProgression();
}

void frmMiniParty::buttonLeftAll_Click() {
    while (listSelected->topLevelItemCount() > 0) MoveRowToAll(listSelected->topLevelItem(0));
    RebuildMagicProgression();
}

// With the initial widths and no scrolling, the name column spans 36 to 126. A double click at 20
// asks for the level, one from 36 to 144 removes the row, and one further right does nothing.
void frmMiniParty::listSelected_DblClick(int32_t x) {
    const int32_t magicLeft = listSelected->header()->sectionViewportPosition(MagicName);
    const int32_t magicRight = magicLeft + listSelected->header()->sectionSize(MagicName);
    if (x < magicLeft)
        AskMagicLevel();
    else if (x <= magicRight + MagicColumnSlack)
        buttonLeft_Click();
}

void frmMiniParty::AskMagicLevel() {
    const PartyMemberRecord* member = Member();
    QTreeWidgetItem* row = listSelected->currentItem();
    if (!member || !row) return;
    const QString name = ItemName(row->text(MagicId).toInt());
    QString answer = row->text(MagicLevel);
    // Asks until the answer is a level in the member's range or the user cancels. After a message
    // the box opens again with the text last typed, so it can be corrected.
    for (;;) {
        QInputDialog box(this);
        box.setObjectName(QStringLiteral("InputBox"));
        box.setWindowTitle(QStringLiteral("Level ") + name + QStringLiteral(" is learnt"));
        box.setLabelText(QStringLiteral("At what level is ") + name + QStringLiteral(" learnt?"));
        box.setTextValue(answer);
        if (box.exec() != QDialog::Accepted) return;
        answer = box.textValue();
        const LevelAnswer read = ReadLevelAnswer(answer, member->StartLevel, member->LastLevel);
        if (read.kind == LevelAnswer::Cancelled) return;
        if (read.kind == LevelAnswer::Accepted) {
            row->setText(MagicLevel, QString::number(read.level));
            RebuildMagicProgression();
            return;
        }
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Error"),
                       read.kind == LevelAnswer::NotUnderstood
                           ? QStringLiteral("Not understood.")
                           : LevelRangeMessage(member->StartLevel, member->LastLevel));
    }
}

// The learnt rows on screen are the source: the member's whole magic progression is made anew from
// their level and id cells. Each change to listSelected made by the user must therefore end here.
void frmMiniParty::RebuildMagicProgression() {
    PartyMemberRecord* member = Member();
    if (!member) return;
    std::vector<MagicRow> rows;
    for (int i = 0; i < listSelected->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = listSelected->topLevelItem(i);
        rows.push_back({row->text(MagicLevel).toInt(), row->text(MagicId).toInt()});
    }
    // The qualifier is needed because the method of the same name hides the free function.
    tk::RebuildMagicProgression(*member, rows);
    dirty_ = true;
}

// Draws one upright line per level, the starting level at x = 0. For levels 5 to 20 the lines
// stand at 0 to 15.
void frmMiniParty::DrawStatisticPreviews() {
    const PartyMemberRecord* member = Member();
    if (!member) return;
    for (int32_t s : StatisticRows()) {
        if (size_t(s) >= picStat_.size()) continue;
        QPixmap graph(StatPreviewWidth, PreviewHeight + 1);
        graph.fill(Qt::white);
        QPainter painter(&graph);
        // A 64-bit counter cannot overflow when stepping past the last level, whatever 32-bit
        // value that is.
        for (int64_t level = member->StartLevel; level <= member->LastLevel; ++level) {
            const PreviewBar bar = StatisticPreviewBar(MemberStatistic(*member, s, int32_t(level)));
            const int32_t x = int32_t(level - member->StartLevel);
            // Such a bar has no height above the base line, so nothing is drawn for this level.
            if (bar.top >= PreviewHeight) continue;
            painter.setPen(QColor(bar.red, bar.green, bar.blue));
            painter.drawLine(x, PreviewHeight, x, bar.top);
        }
        // Painting must be finished before the picture is handed to the label.
        painter.end();
        picStat_[size_t(s)]->setPixmap(graph);
    }
}

void frmMiniParty::picStat_DblClick(int32_t s) {
    const int32_t m = MemberIndex();
    if (m < 0) return;
    frmPartyStatistic dialog(this);
    dialog.MemberIndex = m;
    dialog.StatisticIndex = s;
    // The result comes back through this shared flag; a value left from an earlier dialog would
    // make a cancelled edit look accepted.
    DialogAccepted = false;
    // The dialog edits the table in place.
    const std::vector<std::vector<int32_t>> kept = LocalParty().Party[size_t(m)].StatisticProgression;
    dialog.exec();
    if (DialogAccepted) {
        dirty_ = true;
        DrawStatisticPreviews();
    } else if (size_t(m) < LocalParty().Party.size()) {
        // Cancelling puts the copied table back, after checking that the member still exists.
        LocalParty().Party[size_t(m)].StatisticProgression = kept;
    }
}

// Double clicks handled here are consumed, so the view does not process them as well.
bool frmMiniParty::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picSideBar && event->type() == QEvent::Resize) PlaceSideBar();
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == listSelected->viewport()) {
            // The handlers work on the current row, so the row under the mouse is made current
            // first.
            if (QTreeWidgetItem* row = listSelected->itemAt(mouse->position().toPoint()))
                listSelected->setCurrentItem(row);
            listSelected_DblClick(int32_t(mouse->position().x()));
            return true;
        }
        const auto found = std::find(picStat_.begin(), picStat_.end(), watched);
        if (found != picStat_.end()) {
            picStat_DblClick(int32_t(found - picStat_.begin()));
            return true;
        }
    }
    return Panel::eventFilter(watched, event);
}

void frmMiniParty::PlaceSideBar() {
    const int32_t w = picSideBar->width();
    Place(listMembers, 0, 0, w - ButtonColumn, picSideBar->height() - 4);
    Place(buttonAdd, w - ButtonColumn + 4, 0, 26, 26);
    Place(buttonRemove, w - ButtonColumn + 4, 30, 26, 26);
}

void frmMiniParty::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    Form_Resize();
}

// Frame4 takes the space left to the right and below, but never less than a full graph row with
// its scroll bar, nor less than 120 in height.
void frmMiniParty::Form_Resize() {
    const int32_t bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    Place(Frame4, 376, 220, std::max(width() - 384, StatLabelWidth + StatPreviewWidth + bar + 20),
          std::max(height() - 228, 120));
    Place(picHoldStats, 8, 22, Frame4->width() - bar - 20, Frame4->height() - 30);
    Place(scrollStats, Frame4->width() - bar - 8, 22, bar, Frame4->height() - 30);
    const int32_t d = picStats->height() - picHoldStats->height();
    if (d < 1) {
        // Everything fits, so the content returns to the top. The move is explicit because
        // setValue sends no signal when the value is already 0.
        scrollStats->setValue(0);
        picStats->move(0, 0);
        scrollStats->setEnabled(false);
        return;
    }
    scrollStats->setEnabled(true);
    // The range is exactly the hidden height: ten rows make 380, and with 200 visible the bar runs
    // to 180, where the last row meets the lower edge. If the range shrinks below the current
    // value, the bar lowers it and the content follows.
    scrollStats->setMaximum(d);
    scrollStats->setPageStep(std::max(picHoldStats->height(), 1));
}

void frmMiniParty::Save() {
    // Must come before the write, so that the box being edited is included, and before dirty_ is
    // cleared, because validating can set it again.
    Validate();
    if (SaveProjectStateReporting(this)) dirty_ = false;
}

}  // namespace tk
