/*
 * Shows the actor templates as a tree and hands back the index of the one chosen. The first
 * showing runs Load, which reads PickKind and builds the nodes, each carrying its template index
 * as a text key. Any change of the current node goes through treeObjects_Click, which decodes the
 * key into PickedIndex and enables cmdOK only for a pickable template. cmdOK is the one way to
 * Accepted, so its enabled state is what guards the result.
 */
#include "editor/resources/frm_pick_resource.h"

#include "editor/resources/module/resource_kinds.h"
#include "editor/resources/module/template_tree.h"
#include "editor/shell/icon_lists.h"
#include "editor/shell/translate_form.h"
#include "engine/model/resources.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace tk {

namespace {

QPushButton* NamedButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Template 12 gets the key "_12"; the underscore tells templates from the root, whose key is
// "root".
QString TemplateKey(int32_t index) { return QLatin1Char('_') + QString::number(index); }

}  // namespace

frmPickResource::frmPickResource(QWidget* owner, const ImageList* images) : QDialog(owner), images_(images) {
    setObjectName(QStringLiteral("frmPickResource"));
    setWindowTitle(QStringLiteral("Pick"));
    treeObjects = new QTreeWidget(this);
    treeObjects->setObjectName(QStringLiteral("treeObjects"));
    treeObjects->setHeaderHidden(true);
    treeObjects->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdOK = NamedButton("cmdOK", QStringLiteral("Select"), this);
    cmdCancel = NamedButton("cmdCancel", QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);
    cmdOK->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(treeObjects, 1);
    layout->addLayout(buttons);
    resize(254, 413);

    connect(treeObjects, &QTreeWidget::itemClicked, this, [this] { treeObjects_Click(); });
    // Moving with the arrow keys changes the current node without a click, so this signal is
    // needed beside itemClicked.
    connect(treeObjects, &QTreeWidget::currentItemChanged, this, [this] { treeObjects_Click(); });
    connect(treeObjects, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { treeObjects_DblClick(node); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmPickResource::showEvent(QShowEvent* event) {
    // Filled before the base class handles the event; a second showing keeps the tree and the
    // choice, since loaded_ stays set.
    if (!loaded_) Load();
    QDialog::showEvent(event);
}

void frmPickResource::Load() {
    loaded_ = true;
    TranslateForm(this);
    treeObjects->clear();
    cmdOK->setEnabled(false);
    if (PickKind != ResourceActorTemplates) return;
    const QString folder = QStringLiteral("folder");
    auto* root = new QTreeWidgetItem(treeObjects, QStringList(QStringLiteral("Actor Templates")));
    root->setData(0, TreeNodeKeyRole, QStringLiteral("root"));
    root->setIcon(0, images_ && images_->Contains(folder) ? QIcon(QPixmap::fromImage(images_->Picture(folder)))
                                                         : style()->standardIcon(QStyle::SP_DirIcon));
    AddTemplateNodes(root);
    treeObjects->expandAll();
}

// Works in two passes because a parent may have a higher index than its child: if template 1
// stands under template 2, nodes[2] must exist before addChild runs. Until that second pass the
// nodes belong to no tree. Each entry of parents must be TemplateTreeRoot or a valid index into
// nodes.
void frmPickResource::AddTemplateNodes(QTreeWidgetItem* root) {
    const std::vector<int32_t> parents = TemplateTreeParents();
    std::vector<QTreeWidgetItem*> nodes;
    for (size_t i = 0; i < parents.size(); ++i) {
        auto* node = new QTreeWidgetItem(QStringList(ActorTemplates[i].DisplayName));
        node->setData(0, TreeNodeKeyRole, TemplateKey(int32_t(i)));
        const QString icon = QStringLiteral("actortemplate_") + QString::number(i);
        if (images_ && images_->Contains(icon)) node->setIcon(0, QIcon(QPixmap::fromImage(images_->Picture(icon))));
        nodes.push_back(node);
    }
    // Children in index order under the node each stands under.
    for (size_t i = 0; i < parents.size(); ++i)
        (parents[i] == TemplateTreeRoot ? root : nodes[size_t(parents[i])])->addChild(nodes[i]);
}

void frmPickResource::treeObjects_Click() {
    const QTreeWidgetItem* node = treeObjects->currentItem();
    if (!node) return;
    // Disabled first, so that the root, an unreadable key or a template that may not be placed
    // leaves nothing to select. PickedIndex keeps its earlier value for the first two.
    cmdOK->setEnabled(false);
    const QString key = node->data(0, TreeNodeKeyRole).toString();
    if (!key.startsWith(QLatin1Char('_'))) return;
    bool number = false;
    const int32_t index = key.mid(1).toInt(&number);
    if (!number) return;
    PickedIndex = index;
    if (IsPickableTemplate(index)) cmdOK->setEnabled(true);
}

void frmPickResource::treeObjects_DblClick(QTreeWidgetItem* node) {
    // The first press of a double click has already made the node current, so cmdOK tells whether
    // it may be chosen.
    if (node && cmdOK->isEnabled()) cmdOK->click();
}

std::optional<int32_t> PickActorTemplateWithDialog(QWidget* owner, const ImageList* images) {
    frmPickResource dialog(owner, images);
    // Must be set before exec, because showing the dialog runs Load, which leaves the tree empty
    // for any other kind.
    dialog.PickKind = ResourceActorTemplates;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.PickedIndex;
}

}  // namespace tk
