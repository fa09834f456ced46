/*
 * Shows the result of a resource scan as a two-level tree and copies the listed resources into the
 * project. Load fills the tree and nodes_ and must run before DoUpdate, which works from nodes_
 * alone and so needs no visible window. IncludeAllKinds is read during Load and has to be set
 * before it.
 */
#include "editor/shell/frm_update.h"

#include "editor/shell/icon_lists.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace tk {

namespace {

// The first string of a pair is compared with an entry's kindKey and must keep that exact
// spelling; the second is the caption. The order here is the order in the tree.
constexpr std::array<std::pair<const char*, const char*>, 9> RootNodes = {{
    {"items", "Items and Magic"},
    {"doors", "Doors"},
    {"objects", "Effects"},
    {"vehicles", "Vehicles"},
    {"characters", "Sprites"},
    {"tilesets", "Tile-Sets"},
    {"turrets", "Turrets/Cameras"},
    {"sounds", "Sounds and Music"},
    {"fonts", "Fonts"},
}};

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton* NamedButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Override cursors form a stack, so each one set needs exactly one restore. The destructor gives
// it even when an exception leaves the scope, and a copy would restore twice.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

// The image list may be null and is not owned; it has to live as long as Load can be called.
frmUpdate::frmUpdate(QWidget* owner, const ImageList* images) : QDialog(owner), images_(images) {
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Project Common Package Updater"));
    lblResources = NamedLabel("lblResources", QStringLiteral("The following &resources have newer versions:"), this);
    treeResources = new QTreeWidget(this);
    treeResources->setObjectName(QStringLiteral("treeResources"));
    treeResources->setHeaderHidden(true);
    // The ampersand in the label's text makes Alt+R move the focus to its buddy, the tree.
    lblResources->setBuddy(treeResources);
    lblNote = NamedLabel("lblNote", QStringLiteral("NOTE: We strongly encourage you to update."), this);
    buttonUpdate = NamedButton("buttonUpdate", QStringLiteral("Update"), this);
    buttonClose = NamedButton("buttonClose", QStringLiteral("Close"), this);
    buttonUpdate->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblNote, 1);
    buttons->addWidget(buttonUpdate);
    buttons->addWidget(buttonClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblResources);
    layout->addWidget(treeResources, 1);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(buttonUpdate, &QPushButton::clicked, this, &frmUpdate::buttonUpdate_Click);
    connect(buttonClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmUpdate::AddRootNodes() {
    const QIcon folder = images_ && images_->Contains(QStringLiteral("folder"))
                             ? QIcon(QPixmap::fromImage(images_->Picture(QStringLiteral("folder"))))
                             : style()->standardIcon(QStyle::SP_DirIcon);
    for (const auto& [key, text] : RootNodes) {
        auto* node = new QTreeWidgetItem(treeResources, QStringList(QString::fromLatin1(text)));
        // Roots get a key but no TagRole data, which is how DoUpdate tells them from entries.
        node->setData(0, TreeNodeKeyRole, QString::fromLatin1(key));
        node->setIcon(0, folder);
        nodes_.push_back(node);
    }
}

void frmUpdate::AddEntry(const ResourceUpdateEntry& entry) {
    QTreeWidgetItem* root = nullptr;
    for (int index = 0; index < treeResources->topLevelItemCount(); ++index) {
        QTreeWidgetItem* node = treeResources->topLevelItem(index);
        if (node->data(0, TreeNodeKeyRole).toString() == entry.kindKey) root = node;
    }
    // An entry of a kind without a root node is not added to nodes_ either, so DoUpdate does not
    // copy it.
    if (root == nullptr) return;
    auto* node = new QTreeWidgetItem(root, QStringList(entry.text));
    node->setData(0, TagRole, entry.tag);
    node->setIcon(0, images_ && images_->Contains(entry.kindKey)
                         ? QIcon(QPixmap::fromImage(images_->Picture(entry.kindKey)))
                         : style()->standardIcon(QStyle::SP_FileIcon));
    root->setExpanded(true);
    nodes_.push_back(node);
}

bool frmUpdate::Load() {
    // Clearing the tree deletes its items, and nodes_ holds plain pointers to them, so both are
    // emptied together.
    treeResources->clear();
    nodes_.clear();
    AddRootNodes();
    // Runs when the root captions are in place but before the scan, so resource names are not in
    // the tree yet.
    TranslateForm(this);
    std::vector<ResourceUpdateEntry> entries;
    {
        // The inner scope ends before the message box opens, so the user does not answer it under
        // a wait cursor.
        BusyPointer busy;
        entries = ScanResourceUpdates(IncludeAllKinds);
        for (const ResourceUpdateEntry& entry : entries) AddEntry(entry);
    }
    if (!entries.empty()) return true;
    // The owner is the box's parent because this window may not be on screen.
    ShowMessageBox(parentWidget(), QMessageBox::Information, QStringLiteral("Update Resources"),
                   QStringLiteral("There are no new or updated resources."));
    reject();
    return false;
}

void frmUpdate::DoUpdate() {
    std::vector<ResourceUpdateEntry> entries;
    for (const QTreeWidgetItem* node : nodes_) {
        const QString tag = node->data(0, TagRole).toString();
        // Roots have an empty tag and drop out here. The kind is left empty; text and tag are what
        // the nodes give back, in the order they were added.
        if (!tag.isEmpty()) entries.push_back({QString(), node->text(0), tag});
    }
    DoResourceUpdate(entries, [this](const QString& source, const QString& target) {
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Upgrade Error"),
                       QStringLiteral("Could not copy: ") + source + QStringLiteral("\nTo this: ") + target);
    });
}

void frmUpdate::buttonUpdate_Click() {
    DoUpdate();
    // An empty std::function throws when called, hence the test. Reloading belongs to the button
    // alone: a caller that uses DoUpdate directly has to reload by itself.
    if (reloadResources) reloadResources();
    accept();
}

}  // namespace tk
