#include "editor/resources/frm_pick_resource.h"

#include "editor/resources/module/resource_kinds.h"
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

QString TemplateKey(int32_t index) { return QLatin1Char('_') + QString::number(index); }

// True when node is ancestor or the same node: a move under it would put
// the ancestor inside its own subtree.
bool IsWithin(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor) {
    for (const QTreeWidgetItem* at = node; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

void MoveUnder(QTreeWidgetItem* node, QTreeWidgetItem* parent) {
    if (node->parent() == parent || IsWithin(parent, node)) return;
    const bool expanded = node->isExpanded();
    node->parent()->removeChild(node);
    // Parents are placed from the last template down: inserting each first
    // keeps children in index order.
    parent->insertChild(0, node);
    node->setExpanded(expanded);
}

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
    connect(treeObjects, &QTreeWidget::currentItemChanged, this, [this] { treeObjects_Click(); });
    connect(treeObjects, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { treeObjects_DblClick(node); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmPickResource::showEvent(QShowEvent* event) {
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

void frmPickResource::AddTemplateNodes(QTreeWidgetItem* root) {
    const int32_t upper = UpperBoundOf(ActorTemplates);
    std::vector<QTreeWidgetItem*> nodes;
    for (int32_t i = 0; i <= upper; ++i) {
        const ActorTemplate& actorTemplate = ActorTemplates[static_cast<size_t>(i)];
        auto* node = new QTreeWidgetItem(root, QStringList(actorTemplate.DisplayName));
        node->setData(0, TreeNodeKeyRole, TemplateKey(i));
        const QString icon = QStringLiteral("actortemplate_") + QString::number(i);
        if (images_ && images_->Contains(icon)) node->setIcon(0, QIcon(QPixmap::fromImage(images_->Picture(icon))));
        nodes.push_back(node);
    }
    // A parent out of range leaves the node under the root; a move that
    // would put a node under itself or its own descendant is not made.
    for (int32_t i = upper; i >= 0; --i) {
        const int32_t parent = ActorTemplates[static_cast<size_t>(i)].Parent();
        QTreeWidgetItem* node = nodes[static_cast<size_t>(i)];
        if (parent < 0)
            MoveUnder(node, root);
        else if (parent <= upper)
            MoveUnder(node, nodes[static_cast<size_t>(parent)]);
    }
}

void frmPickResource::treeObjects_Click() {
    const QTreeWidgetItem* node = treeObjects->currentItem();
    if (!node) return;
    cmdOK->setEnabled(false);
    const QString key = node->data(0, TreeNodeKeyRole).toString();
    if (!key.startsWith(QLatin1Char('_'))) return;
    bool number = false;
    const int32_t index = key.mid(1).toInt(&number);
    if (!number) return;
    PickedIndex = index;
    if (index >= 0 && index < static_cast<int32_t>(ActorTemplates.size()) &&
        ActorTemplates[static_cast<size_t>(index)].Placeable != 0)
        cmdOK->setEnabled(true);
}

void frmPickResource::treeObjects_DblClick(QTreeWidgetItem* node) {
    if (node && cmdOK->isEnabled()) cmdOK->click();
}

std::optional<int32_t> PickActorTemplateWithDialog(QWidget* owner, const ImageList* images) {
    frmPickResource dialog(owner, images);
    dialog.PickKind = ResourceActorTemplates;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.PickedIndex;
}

}  // namespace tk
