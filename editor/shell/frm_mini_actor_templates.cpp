/*
 * Shows the global ActorTemplates as a tree beside a property frame and writes edits straight into
 * that list. Choices by mouse or keys and the panel's own selections both end in
 * listItems_NodeClick, which sets current_ and fills the frame while loading_ keeps the edit
 * handlers from writing back. Adding, removing or changing an icon remakes the icons and then the
 * whole tree through Form_Load, which ends on the root node, so a caller that wants a template
 * shown selects it again. Edits are marked through SetDirty, and Save writes the planned files
 * before it deletes surplus ones.
 */
#include "editor/shell/frm_mini_actor_templates.h"

#include "editor/dialogs/windows/frm_char.h"
#include "editor/map/map_object_engine.h"
#include "editor/project/actor_templates_page.h"
#include "editor/project/name_utilities.h"
#include "editor/resources/graphic_box.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/resources/module/resource_engine.h"
#include "editor/resources/module/resource_kinds.h"
#include "editor/resources/module/template_tree.h"
#include "editor/shell/common_dialog.h"
#include "editor/shell/icon_lists.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/scripting_id.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/actor_template_file.h"
#include "engine/load/linking.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace tk {

namespace {

constexpr int32_t ButtonColumn = 33;
constexpr int KeyRole = Qt::UserRole;
const QString RootKey = QStringLiteral("root");

// Negative sizes become zero. A side bar only 20 wide would give the list 20 - 33 = -13, and the
// list gets 0 instead.
void Place(QWidget* widget, int32_t left, int32_t top, int32_t width, int32_t height) {
    widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

int32_t TemplateCount() { return int32_t(ActorTemplates.size()); }

QToolButton* SideButton(QWidget* bar, const char* name, const QString& caption) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(caption);
    return button;
}

QLabel* Caption(QWidget* parent, const char* text, int32_t left, int32_t top, int32_t width) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QStringLiteral("txtInfo"));
    Place(label, left, top, width, 18);
    return label;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* text, int32_t top) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    Place(box, 8, top, 300, 20);
    return box;
}

// The upper bound set through the resource engine, which keeps the
// per-template lists of the bodies and the default records sized.
void SetTemplateUpperBound(int32_t upperBound) {
    TransferResource(0, UpperBoundIndex, AreaNone, Variant(upperBound), ValuePlace, UpperBoundIndex, AreaNone,
                     ResourceActorTemplates);
}

}  // namespace

frmMiniActorTemplates::frmMiniActorTemplates(Services services, QWidget* parent)
    : Panel(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("frmMiniActorTemplates"));
    setWindowTitle(QStringLiteral("Actor Templates"));
    BuildSideBar();
    BuildFrame();
    Form_Load();
}

frmMiniActorTemplates::~frmMiniActorTemplates() = default;

// The callbacks hold a reference to main, and the services keep the plain icons and media
// pointers, so all three must outlive the returned panel. The windows object is owned by the
// panel's services.
Panel* frmMiniActorTemplates::Make(mdiMain& main, EditorMedia* media, const ImageList* icons, QWidget* parent) {
    Services services;
    services.windows = std::make_unique<MainResourceWindows>(main);
    services.clearObjectClipboard = [&main] { main.ClearObjectClipboard(); };
    services.rebuildTemplateIcons = [&main] {
        // The hook is looked up at the time of the call, so it may be set or replaced after the
        // panel is made.
        if (main.Hooks().rebuildActorTemplateIcons) main.Hooks().rebuildActorTemplateIcons();
    };
    services.icons = icons;
    services.media = media;
    return new frmMiniActorTemplates(std::move(services), parent);
}

QWidget* frmMiniActorTemplates::ListItems() { return listItems; }

void frmMiniActorTemplates::BuildSideBar() {
    picSideBar = new QWidget(this);
    picSideBar->setObjectName(QStringLiteral("picSideBar"));
    // The list and the buttons get no geometry here; PlaceSideBar runs from the resize events this
    // filter sees.
    picSideBar->installEventFilter(this);
    listItems = new QTreeWidget(picSideBar);
    listItems->setObjectName(QStringLiteral("listItems"));
    listItems->setHeaderHidden(true);
    listItems->setIconSize(QSize(16, 16));
    // A node chosen with the mouse or the keys is shown; the panel's own
    // selections show their node themselves.
    connect(listItems, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node) listItems_NodeClick(node);
    });
    buttonAdd = SideButton(picSideBar, "buttonAdd", QStringLiteral("Add"));
    buttonRemove = SideButton(picSideBar, "buttonRemove", QStringLiteral("Remove"));
    buttonExport = SideButton(picSideBar, "buttonExport", QStringLiteral("Export"));
    connect(buttonAdd, &QToolButton::clicked, this, [this] { buttonAdd_Click(); });
    connect(buttonRemove, &QToolButton::clicked, this, [this] { buttonRemove_Click(); });
    connect(buttonExport, &QToolButton::clicked, this, [this] { buttonExport_Click(); });
}

void frmMiniActorTemplates::BuildFrame() {
    Frame3 = new QGroupBox(QStringLiteral("General"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Place(Frame3, 8, 8, 420, 300);
    picHold = new QWidget(Frame3);
    picHold->setObjectName(QStringLiteral("picHold"));
    Place(picHold, 4, 18, 412, 278);

    Caption(picHold, "Scripting ID:", 8, 11, 110)->setObjectName(QStringLiteral("txtInfoName"));
    txtboxName = new QLineEdit(picHold);
    txtboxName->setObjectName(QStringLiteral("txtboxName"));
    Place(txtboxName, 120, 8, 200, 22);
    Caption(picHold, "Display Name:", 8, 37, 110)->setObjectName(QStringLiteral("txtInfoTitle"));
    txtboxTitle = new QLineEdit(picHold);
    txtboxTitle->setObjectName(QStringLiteral("txtboxTitle"));
    Place(txtboxTitle, 120, 34, 200, 22);
    Caption(picHold, "&Icon (16x16):", 8, 65, 110)->setObjectName(QStringLiteral("txtInfoIcon"));
    picImage = new QLabel(picHold);
    picImage->setObjectName(QStringLiteral("picImage"));
    picImage->setFrameShape(QFrame::Panel);
    picImage->setFrameShadow(QFrame::Sunken);
    Place(picImage, 120, 60, 20, 20);
    // A QLabel has no click signal, so presses on the icon reach picImage_MouseDown through the
    // event filter.
    picImage->installEventFilter(this);
    Caption(picHold, "Parent Template:", 8, 91, 110)->setObjectName(QStringLiteral("txtInfoParent"));
    listParents = new QComboBox(picHold);
    listParents->setObjectName(QStringLiteral("listParents"));
    Place(listParents, 120, 88, 200, 22);
    checkPlaceable = CheckBox(picHold, "checkPlaceable", "Can be placed on a map.", 118);
    checkChangeable = CheckBox(picHold, "checkChangeable", "Allow changes in placed actors.", 142);
    checkVariant = CheckBox(picHold, "checkVariant", "Place as parent's actor template.", 166);
    buttonBaseChar = new QPushButton(QStringLiteral("Edit Base Actor"), picHold);
    buttonBaseChar->setObjectName(QStringLiteral("buttonBaseChar"));
    Place(buttonBaseChar, 8, 196, 150, 26);
    buttonActorChar = new QPushButton(QStringLiteral("Edit Default Actor"), picHold);
    buttonActorChar->setObjectName(QStringLiteral("buttonActorChar"));
    Place(buttonActorChar, 166, 196, 150, 26);

    // textChanged also fires on setText, so the two text handlers need the loading_ guard.
    // activated and clicked fire on user action alone, which is why code that sets a check box
    // calls its handler itself.
    connect(txtboxName, &QLineEdit::textChanged, this, [this] { txtboxName_Change(); });
    connect(txtboxTitle, &QLineEdit::textChanged, this, [this] { txtboxTitle_Change(); });
    connect(listParents, &QComboBox::activated, this, [this](int position) { listParents_Click(position); });
    connect(checkPlaceable, &QCheckBox::clicked, this, [this] { checkPlaceable_Click(); });
    connect(checkChangeable, &QCheckBox::clicked, this, [this] { checkChangeable_Click(); });
    connect(checkVariant, &QCheckBox::clicked, this, [this] { checkVariant_Click(); });
    connect(buttonBaseChar, &QPushButton::clicked, this, [this] { buttonBaseChar_Click(); });
    connect(buttonActorChar, &QPushButton::clicked, this, [this] { buttonActorChar_Click(); });
}

// At a bar width of 233 the list takes 233 - 33 = 200, and the buttons run from 204 to 230,
// stacked 30 pixels apart.
void frmMiniActorTemplates::PlaceSideBar() {
    const int32_t w = picSideBar->width();
    Place(listItems, 0, 0, w - ButtonColumn, picSideBar->height() - 4);
    for (int32_t k = 0; k < 3; ++k)
        Place(std::array<QToolButton*, 3>{buttonAdd, buttonRemove, buttonExport}[size_t(k)], w - ButtonColumn + 4,
              30 * k, 26, 26);
}

// A press on the icon is consumed here. A resize of the side bar is acted on and still passed to
// the base class.
bool frmMiniActorTemplates::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picSideBar && event->type() == QEvent::Resize) PlaceSideBar();
    if (watched == picImage && event->type() == QEvent::MouseButtonPress) {
        picImage_MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    return Panel::eventFilter(watched, event);
}

// Builds the tree anew from ActorTemplates, first flat under the root, then nested by
// ArrangeTemplateTree. Node pointers held from before are dangling afterwards and the selection
// has moved to the root, so a caller must take what it needs from current_ beforehand.
void frmMiniActorTemplates::Form_Load() {
    TranslateForm(this);
    const auto icon = [this](const QString& key) {
        return services_.icons ? QIcon(QPixmap::fromImage(services_.icons->Picture(key))) : QIcon();
    };
    // Keeps clear() from reporting a new current item while the old nodes go away. The blockers
    // inside ArrangeTemplateTree and ShowNode restore the state they found, so they do not lift
    // this one early.
    const QSignalBlocker quiet(listItems);
    listItems->clear();
    auto* root = new QTreeWidgetItem(listItems, QStringList{QStringLiteral("Actor Templates")});
    root->setData(0, KeyRole, RootKey);
    root->setIcon(0, icon(QStringLiteral("folder")));
    for (int32_t n = 0; n < TemplateCount(); ++n) {
        auto* node = new QTreeWidgetItem(root, QStringList{ActorTemplates[size_t(n)].DisplayName});
        // The key, not the place in the tree, ties a node to its template, because nesting moves
        // nodes around.
        node->setData(0, KeyRole, TemplateNodeKey(n));
        node->setIcon(0, icon(QStringLiteral("actortemplate_%1").arg(n)));
    }
    ArrangeTemplateTree();
    ShowNode(root);
}

// Moves the existing nodes instead of making new ones, so node pointers stay valid when a parent
// changes. With signals blocked throughout, restoring the current item does not reload the frame.
void frmMiniActorTemplates::ArrangeTemplateTree() {
    QTreeWidgetItem* root = Node(RootKey);
    if (!root) return;
    // Moving the shown node would otherwise make another one current.
    QTreeWidgetItem* shown = listItems->currentItem();
    const QSignalBlocker quiet(listItems);
    std::vector<QTreeWidgetItem*> nodes;
    // nodes[n] belongs to template n and is null when the tree has no such node; the loops below
    // skip those.
    for (int32_t n = 0; n < TemplateCount(); ++n) nodes.push_back(Node(TemplateNodeKey(n)));
    // Every node back under the root first: the placing below then never
    // puts a node under its own subtree, whatever was shown before.
    for (QTreeWidgetItem* node : nodes) {
        if (!node || node->parent() == root) continue;
        node->parent()->removeChild(node);
        root->addChild(node);
    }
    // The placing ends at a loop of parents (a crafted file): such a
    // template stays under the root.
    const std::vector<int32_t> parents = TemplateTreeParents();
    // A moved node takes its subtree along, so the nesting does not depend on the order of the
    // moves: if 2 belongs under 1 and 1 under 0, 2 goes under 1 first and both then go under 0.
    // addChild appends, so going down from the end lists siblings 1 and 2 of parent 0 as 2, 1.
    for (int32_t n = TemplateCount() - 1; n >= 0; --n) {
        const int32_t parent = parents[size_t(n)];
        if (parent == TemplateTreeRoot || !nodes[size_t(n)] || !nodes[size_t(parent)]) continue;
        root->removeChild(nodes[size_t(n)]);
        nodes[size_t(parent)]->addChild(nodes[size_t(n)]);
    }
    listItems->expandAll();
    listItems->setCurrentItem(shown);
}

QTreeWidgetItem* frmMiniActorTemplates::Node(const QString& key) const {
    for (QTreeWidgetItemIterator it(listItems); *it; ++it)
        if ((*it)->data(0, KeyRole).toString() == key) return *it;
    return nullptr;
}

void frmMiniActorTemplates::SelectAndShow(const QString& key) {
    if (QTreeWidgetItem* node = Node(key)) ShowNode(node);
}

// The signal is blocked and the handler called directly, so the frame is loaded exactly once, even
// when the node was already current and no change would be reported.
void frmMiniActorTemplates::ShowNode(QTreeWidgetItem* node) {
    if (!node) return;
    {
        const QSignalBlocker quiet(listItems);
        listItems->setCurrentItem(node);
    }
    listItems->scrollToItem(node);
    listItems_NodeClick(node);
}

// The one place that assigns current_. A negative index or one past the end counts as no
// selection: the frame is hidden, Remove and Export are disabled, and the fields keep their old
// contents.
void frmMiniActorTemplates::listItems_NodeClick(QTreeWidgetItem* node) {
    const int32_t index = TemplateOfNodeKey(node->data(0, KeyRole).toString());
    current_ = index < TemplateCount() ? index : -1;
    const bool shown = current_ >= 0;
    Frame3->setVisible(shown);
    buttonRemove->setEnabled(shown);
    buttonExport->setEnabled(shown);
    if (!shown) return;
    LinkActorTemplate(current_);
    const ActorTemplate& t = ActorTemplates[size_t(current_)];
    // Without this the setText calls would run the edit handlers, which could ask about a
    // scripting ID edit and would mark a template changed just for being selected.
    loading_ = true;
    txtboxName->setText(t.Name);
    ShowNameEditable();
    txtboxTitle->setText(t.DisplayName);
    checkPlaceable->setChecked(t.Placeable != 0);
    checkChangeable->setChecked(t.Changeable != 0);
    checkVariant->setChecked(t.Variant != 0);
    ShowGraphic(picImage, t.Icon);
    FillParents();
    // While loading_ is set these handlers only adjust visibility. The variant handler comes last
    // because it settles checkChangeable: for a placeable variant the first call shows that box
    // and the last one hides it again.
    checkPlaceable_Click();
    checkChangeable_Click();
    checkVariant_Click();
    loading_ = false;
}

// The colour is a hint that the scripting ID is locked. The box still takes typing, and
// txtboxName_Change decides whether the edit stands.
void frmMiniActorTemplates::ShowNameEditable() {
    if (current_ < 0) return;
    QPalette palette = txtboxName->palette();
    palette.setColor(QPalette::Base, DisplayColor(ActorTemplates[size_t(current_)].IdEditable ? SystemWindowBackground
                                                                                                : SystemButtonFace));
    txtboxName->setPalette(palette);
}

void frmMiniActorTemplates::FillParents() {
    const ParentChoices choices = TemplateParentChoices(current_);
    listParents->clear();
    // The item data is what listParents_Click stores as the parent, so a line's position need not
    // match a template index.
    for (const ParentChoice& choice : choices.entries) listParents->addItem(choice.text, choice.data);
    listParents->setCurrentIndex(choices.selected);
}

void frmMiniActorTemplates::listParents_Click(int32_t position) {
    if (loading_ || current_ < 0 || position < 0) return;
    // A template's parent is kept in its base actor, as the parent's index and, when that index
    // names a template, the parent's Id too.
    Actor& base = ActorTemplates[size_t(current_)].BaseActor;
    base.TemplateIndex = listParents->itemData(position).toInt();
    if (base.TemplateIndex >= 0 && base.TemplateIndex < TemplateCount())
        base.TemplateId = ActorTemplates[size_t(base.TemplateIndex)].Id;
    ArrangeTemplateTree();
    SetDirty(true);
}

void frmMiniActorTemplates::checkPlaceable_Click() {
    const bool placeable = checkPlaceable->isChecked();
    checkChangeable->setVisible(placeable);
    checkVariant->setVisible(placeable);
    if (loading_ || current_ < 0) return;
    // setChecked does not emit clicked, so both handlers are called by hand to store the cleared
    // flags. Unticking a placeable, changeable template thus leaves all three flags at 0 and the
    // default actor button hidden.
    if (!placeable) {
        checkChangeable->setChecked(false);
        checkChangeable_Click();
        checkVariant->setChecked(false);
        checkVariant_Click();
    }
    ActorTemplates[size_t(current_)].Placeable = placeable ? 1 : 0;
    SetDirty(true);
}

void frmMiniActorTemplates::checkChangeable_Click() {
    buttonActorChar->setVisible(checkChangeable->isChecked());
    if (loading_ || current_ < 0) return;
    ActorTemplates[size_t(current_)].Changeable = checkChangeable->isChecked() ? 1 : 0;
    SetDirty(true);
}

// A variant is not also changeable: ticking it clears Changeable through that box's handler and
// hides the box. Unticking shows the box again on a placeable template but does not bring the old
// Changeable value back.
void frmMiniActorTemplates::checkVariant_Click() {
    const bool variant = checkVariant->isChecked();
    checkChangeable->setVisible(!variant && checkPlaceable->isChecked());
    if (loading_ || current_ < 0) return;
    if (variant) {
        checkChangeable->setChecked(false);
        checkChangeable_Click();
    }
    ActorTemplates[size_t(current_)].Variant = variant ? 1 : 0;
    SetDirty(true);
}

void frmMiniActorTemplates::buttonBaseChar_Click() {
    if (current_ < 0) return;
    const bool changeable = checkChangeable->isChecked();
    // CurrentObject.actor carries the record into the dialog and back out. The template itself is
    // written after EditActor returns true, so otherwise it keeps its old actors.
    CurrentObject.actor = ActorTemplates[size_t(current_)].BaseActor;
    const ActorDialogMode mode = changeable ? ActorDialogMode::ChangeableBase : ActorDialogMode::TemplateRecord;
    if (!EditActor(mode, this, services_.media)) return;
    ActorTemplate& t = ActorTemplates[size_t(current_)];
    t.BaseActor = CurrentObject.actor;
    // Placed actors of such a template are its base actor.
    if (!changeable) t.DefaultActor = CurrentObject.actor;
    SetDirty(true);
}

void frmMiniActorTemplates::buttonActorChar_Click() {
    if (current_ < 0) return;
    CurrentObject.actor = ActorTemplates[size_t(current_)].DefaultActor;
    // The dialog shows what the template's chain gives the actor.
    CurrentObject.actor.TemplateIndex = current_;
    if (!EditActor(ActorDialogMode::TemplateRecord, this, services_.media)) return;
    // The index was lent for the dialog. The stored default actor holds -1 rather than a link to
    // its own template.
    CurrentObject.actor.TemplateIndex = -1;
    ActorTemplates[size_t(current_)].DefaultActor = CurrentObject.actor;
    SetDirty(true);
}

void frmMiniActorTemplates::RebuildIcons() {
    if (services_.rebuildTemplateIcons) services_.rebuildTemplateIcons();
}

// The selected template becomes the parent, so it is read before Form_Load moves the selection to
// the root. The old count serves as both new index and new upper bound: with templates 0 to 2, the
// bound becomes 3 and template 3 is initialised.
void frmMiniActorTemplates::buttonAdd_Click() {
    const int32_t parent = current_;
    const int32_t index = TemplateCount();
    SetTemplateUpperBound(index);
    InitNewActorTemplate(index, parent);
    // The icons come first because Form_Load asks for one picture per template index.
    RebuildIcons();
    Form_Load();
    SelectAndShow(TemplateNodeKey(index));
    // SetDirty marks the template in current_, which is the new one only once SelectAndShow has
    // run.
    SetDirty(true);
}

void frmMiniActorTemplates::buttonRemove_Click() {
    if (current_ < 0) return;
    if (!ConfirmDeleteResource(this)) return;
    // The later templates must move down before the list is cut, because the cut drops the last
    // slot. With five templates the last index is 4 and the new bound is 5 - 2 = 3, which leaves
    // four; removing the only template gives a bound of -1.
    MoveTemplatesDown(current_);
    SetTemplateUpperBound(TemplateCount() - 2);
    RelinkActorTemplates();
    RebuildIcons();
    Form_Load();
    // The selection is on the root by now, so there is no selected template to mark and the
    // panel's flag is set alone.
    dirty_ = true;
}

// Writes the selected template to a chosen path. Its Changed mark, its editable scripting ID and
// the panel's dirty state stay as they are, so an export does not count as a save.
void frmMiniActorTemplates::buttonExport_Click() {
    if (current_ < 0) return;
    clsCommonDialog dialog;
    dialog.setFilters(QStringLiteral("Qel actor template (*.qat)|*.qat"));
    dialog.setFilename(CleanFileName(ActorTemplates[size_t(current_)].Name));
    QString path = dialog.ShowSimpleSave(this, QStringLiteral("Export ") + txtboxName->text());
    if (path.isEmpty()) return;
    // A name typed without the extension gets it: "hero" becomes "hero.qat", while "hero.QAT" is
    // kept as typed.
    if (!path.endsWith(QStringLiteral(".qat"), Qt::CaseInsensitive)) path += QStringLiteral(".qat");
    LinkActorTemplate(current_);
    try {
        WriteActorTemplateFile(path, current_);
    } catch (const Error& error) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), error.text);
    }
}

void frmMiniActorTemplates::picImage_MouseDown(Qt::MouseButton button) {
    if (!services_.windows || current_ < 0) return;
    if (!GraphicBoxPressed(*services_.windows, button, ActorTemplates[size_t(current_)].Icon, 16, 16, 0)) return;
    // Taken now because Form_Load resets current_; the same template is then selected again in the
    // rebuilt tree.
    const QString key = TemplateNodeKey(current_);
    RebuildIcons();
    Form_Load();
    SelectAndShow(key);
    SetDirty(true);
}

void frmMiniActorTemplates::txtboxName_Change() {
    if (loading_ || current_ < 0) return;
    ActorTemplate& t = ActorTemplates[size_t(current_)];
    if (ConfirmScriptingIdEdit(t.IdEditable, this)) {
        // Template scripting IDs may hold any characters.
        t.Name = txtboxName->text();
        ShowNameEditable();
        SetDirty(true);
        return;
    }
    // The edit was refused. The stored name goes back into the box under loading_, since setText
    // would otherwise re-enter this handler and ask again.
    loading_ = true;
    txtboxName->setText(t.Name);
    txtboxName->setCursorPosition(int(txtboxName->text().size()));
    loading_ = false;
}

void frmMiniActorTemplates::txtboxTitle_Change() {
    if (loading_ || current_ < 0) return;
    ActorTemplate& t = ActorTemplates[size_t(current_)];
    t.DisplayName = txtboxTitle->text();
    if (QTreeWidgetItem* node = Node(TemplateNodeKey(current_))) node->setText(0, t.DisplayName);
    // While the scripting ID is editable it follows the display name. setText runs
    // txtboxName_Change, which stores the new name, so loading_ must be false here.
    if (t.IdEditable) txtboxName->setText(t.DisplayName);
    SetDirty(true);
}

void frmMiniActorTemplates::SetDirty(bool dirty) {
    dirty_ = dirty;
    if (dirty) {
        if (current_ >= 0 && current_ < TemplateCount()) ActorTemplates[size_t(current_)].Changed = true;
        return;
    }
    for (ActorTemplate& t : ActorTemplates) t.Changed = false;
}

// Stops at the first failed write with dirty_ untouched. Templates written before it have already
// lost their Changed mark and had their scripting IDs locked.
void frmMiniActorTemplates::Save() {
    Validate();
    if (services_.clearObjectClipboard) services_.clearObjectClipboard();
    const TemplateSavePlan plan = PlanTemplateSave(GameFolder);
    for (int32_t index : plan.writes) {
        ActorTemplate& t = ActorTemplates[size_t(index)];
        try {
            LinkActorTemplate(index);
            WriteActorTemplateFile(TemplateFilePath(GameFolder, index), index);
        } catch (const Error& error) {
            // The templates not written keep their mark; no file is deleted
            // while the written ones do not stand for the whole list.
            ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), error.text);
            // The selected template may be among those already written, so its name box may have
            // to change to the locked colour.
            ShowNameEditable();
            return;
        }
        t.IdEditable = false;
        t.Changed = false;
    }
    // Every numbered file past the end, so that a gap cannot bring one back.
    for (const QString& surplus : plan.deletes) QFile::remove(surplus);
    SetDirty(false);
    ShowNameEditable();
}

}  // namespace tk
