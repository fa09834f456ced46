/*
 * Shows a modal tree of values an argument can refer to, narrows it by typed words and hands back
 * the reference text of the chosen node. PickValue sets the required type and runs the dialog, and
 * the first show builds the tree. Key presses are caught ahead of the focused control, change
 * search_ and restart a timer whose timeout builds the tree again. Select turns the current node's
 * key into PickedValue, and the outcome travels through the shared DialogAccepted flag, which
 * PickValue reads once the dialog has closed.
 */
#include "editor/script_editor/windows/frm_script_object.h"

#include "editor/map/map_panel_state.h"
#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/shell/icon_lists.h"
#include "editor/shell/translate_form.h"

#include <QCheckBox>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace tk {

namespace {

// The design places, in twips (15 to the pixel).
QRect Twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

template <typename Widget>
Widget* Named(Widget* widget, const char* name, const QRect& place) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(place);
    return widget;
}

// Handed to BuildPickerTree as its picture test; it answers false for every key while no node
// images are installed.
bool ImageListed(const QString& key) {
    const ImageList* images = NodeImages();
    return images && images->Contains(key);
}

}  // namespace

frmScriptObject::frmScriptObject(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmScriptObject"));
    setWindowTitle(QStringLiteral("Use Value"));
    // 253 by 501 pixels; the bottom row starts at 7140 / 15 = 476 and is 21 high, so it ends at
    // 497.
    setFixedSize(3795 / 15, 7515 / 15);
    txtboxSearch = Named(new QLineEdit(this), "txtboxSearch", Twips(60, 60, 3675, 285));
    // The window takes every key; the box only shows what was typed.
    txtboxSearch->setFocusPolicy(Qt::NoFocus);
    txtboxSearch->setReadOnly(true);
    treeObjects = Named(new QTreeWidget(this), "treeObjects", Twips(60, 360, 3675, 6675));
    treeObjects->setHeaderHidden(true);
    treeObjects->setSelectionMode(QAbstractItemView::SingleSelection);
    chkAll = Named(new QCheckBox(QStringLiteral("Include All"), this), "chkAll", Twips(60, 7140, 1455, 315));
    cmdOK = Named(new QPushButton(QStringLiteral("Select"), this), "cmdOK", Twips(1620, 7140, 1035, 315));
    cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", Twips(2700, 7140, 1035, 315));
    cmdOK->setDefault(true);
    timerSearch = new QTimer(this);
    timerSearch->setObjectName(QStringLiteral("timerSearch"));
    timerSearch->setSingleShot(true);
    timerSearch->setInterval(300);
    ShowSearchBox();

    // A key press goes to the focused control first, so the filter has to sit on each control as
    // well as on the dialog.
    for (QObject* watched : std::initializer_list<QObject*>{this, txtboxSearch, treeObjects, chkAll, cmdOK, cmdCancel}) {
        watched->installEventFilter(this);
    }
    connect(chkAll, &QCheckBox::clicked, this, [this] { BuildTree(); });
    connect(timerSearch, &QTimer::timeout, this, [this] { BuildTree(); });
    connect(treeObjects, &QTreeWidget::currentItemChanged, this, [this] { UpdateSelectEnabled(); });
    // A double click obeys the same condition as the button, so a node that can't be selected does
    // nothing here.
    connect(treeObjects, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        if (node && cmdOK->isEnabled()) Select();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Select(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void frmScriptObject::showEvent(QShowEvent* event) {
    // The tree can't be built in the constructor, because RequiredType is set only afterwards. The
    // flag keeps a later show from building it again.
    if (!loaded_) {
        loaded_ = true;
        BuildTree();
        treeObjects->setFocus();
    }
    QDialog::showEvent(event);
}

void frmScriptObject::BuildTree() {
    PickerRequest request;
    request.requiredType = RequiredType;
    request.includeAll = chkAll->isChecked();
    request.searching = !search_.placeholder;
    request.words = search_.text;
    const PickerTree tree = BuildPickerTree(request, ImageListed);

    const ImageList* images = NodeImages();
    treeObjects->clear();
    QHash<QString, QTreeWidgetItem*> items;
    for (const PickerNode& node : tree.nodes) {
        // A parent must come before its children in tree.nodes: a parent key not yet in items
        // gives null, and the node would land at the top level. Keys must be unique too, since a
        // repeated one replaces the earlier entry.
        QTreeWidgetItem* parent = node.parent.isEmpty() ? nullptr : items.value(node.parent);
        auto* item = parent ? new QTreeWidgetItem(parent, QStringList(node.text))
                            : new QTreeWidgetItem(treeObjects, QStringList(node.text));
        // UpdateSelectEnabled and Select know a node only by this key, not by its text.
        item->setData(0, TreeNodeKeyRole, node.key);
        if (images && !node.image.isEmpty() && images->Contains(node.image)) {
            item->setIcon(0, QIcon(QPixmap::fromImage(images->Picture(node.image))));
        }
        items.insert(node.key, item);
    }
    // Expanding waits for a second pass, when every node already has its children.
    for (const PickerNode& node : tree.nodes) {
        if (node.expanded) items.value(node.key)->setExpanded(true);
    }
    // tree.selected is an index into nodes, so an empty tree must skip this. Making the item
    // current also updates the Select button through currentItemChanged.
    if (!tree.nodes.empty()) treeObjects->setCurrentItem(items.value(tree.nodes[size_t(tree.selected)].key));
}

void frmScriptObject::UpdateSelectEnabled() {
    const QTreeWidgetItem* node = treeObjects->currentItem();
    if (node) cmdOK->setEnabled(SelectEnabled(node->data(0, TreeNodeKeyRole).toString()));
}

void frmScriptObject::Select() {
    const QTreeWidgetItem* node = treeObjects->currentItem();
    const QString key = node ? node->data(0, TreeNodeKeyRole).toString() : NoneKey;
    const std::optional<QString> picked =
        BuildPickedValue(key, [this] { return ShowNodeEditor(NodeEditorOpening::MemberArguments, this); });
    // No value at all differs from an empty one: "" is a valid pick and closes the dialog, while
    // nullopt leaves it open for another choice. The flag is set here because the argument dialog
    // reports through it as well.
    if (!picked) {
        DialogAccepted = false;
        return;
    }
    PickedValue = *picked;
    DialogAccepted = true;
    accept();
}

// Cancel, Escape and the window's close button all end here, so each of them clears the flag.
void frmScriptObject::reject() {
    DialogAccepted = false;
    QDialog::reject();
}

void frmScriptObject::ShowSearchBox() {
    QPalette palette = txtboxSearch->palette();
    const QPalette::ColorRole grey = QPalette::PlaceholderText;
    // The normal colour is read from WindowText because Text is the role overwritten here and may
    // still hold the grey.
    palette.setColor(QPalette::Text, search_.placeholder ? palette.color(grey) : palette.color(QPalette::WindowText));
    txtboxSearch->setPalette(palette);
    txtboxSearch->setText(search_.text);
}

// Typed characters and Backspace edit the search words whichever control
// has the focus; Enter, Escape and the arrows keep their usual work.
bool frmScriptObject::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool backspace = key->key() == Qt::Key_Backspace;
    const QString text = key->text();
    // "a" counts as typed; Ctrl+A is refused for its modifier, Enter for its unprintable text and
    // an arrow for its empty text. The size test also guards text[0].
    const bool typed = !backspace && text.size() == 1 && text[0].isPrint() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!backspace && !typed) return QDialog::eventFilter(watched, event);
    // nullopt stands for Backspace.
    SearchBoxKeyPress(search_, typed ? std::optional<QChar>(text[0]) : std::nullopt);
    ShowSearchBox();
    // Starting a running timer begins its 300 ms again: keys at 0, 200 and 400 ms cause one
    // rebuild, at about 700 ms.
    timerSearch->start();
    // Consuming the key keeps the focused control from acting on it too; a space, for one, goes
    // into the search words instead of toggling the check box.
    return true;
}

bool PickValue(const QString& requiredType, QString& picked, QWidget* owner) {
    frmScriptObject picker(owner);
    picker.RequiredType = requiredType;
    DialogAccepted = false;
    picker.exec();
    if (DialogAccepted) picked = picker.PickedValue;
    return DialogAccepted;
}

}  // namespace tk
