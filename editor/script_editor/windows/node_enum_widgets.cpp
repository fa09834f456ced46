// The node dialog's widgets of the enumerated rows' lists and tree of maps.

#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/script_editor/windows/node_row_widgets.h"
#include "editor/shell/warning_dialog.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>

namespace tk {

namespace {

constexpr int NodeIndexRole = Qt::UserRole;

void BuildTree(QTreeWidget* tree, const EnumRowState& state) {
    tree->setHeaderHidden(true);
    std::vector<QTreeWidgetItem*> items;
    for (size_t n = 0; n < state.nodes.size(); ++n) {
        auto* item = new QTreeWidgetItem(QStringList{state.nodes[n].text});
        item->setData(0, NodeIndexRole, int(n));
        items.push_back(item);
    }
    for (size_t n = 0; n < state.nodes.size(); ++n) {
        const int32_t parent = state.nodes[n].parent;
        if (parent >= 0 && size_t(parent) < items.size()) items[size_t(parent)]->addChild(items[n]);
        else tree->addTopLevelItem(items[n]);
    }
    tree->expandAll();
}

QTreeWidgetItem* TreeItem(QTreeWidget* tree, int32_t node) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, NodeIndexRole).toInt() == node) return *it;
    return nullptr;
}

void ShowList(QListWidget* list, const NodeRow& state) {
    const EnumRowState& enums = state.enums;
    bool same = list->count() == int(enums.entries.size());
    for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->text() == enums.entries[size_t(i)].text;
    if (!same) {
        list->clear();
        for (const ValueListEntry& entry : enums.entries) list->addItem(entry.text);
    }
    list->setSelectionMode(state.enumMultiSelect ? QAbstractItemView::MultiSelection
                                                 : QAbstractItemView::SingleSelection);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(size_t(i) < enums.selected.size() && enums.selected[size_t(i)]);
    if (enums.current >= 0 && enums.current < list->count()) list->setCurrentRow(enums.current, QItemSelectionModel::NoUpdate);
}

}  // namespace

void BuildEnumWidgets(const RowWidgetPlace& place, const NodeRow& state, EnumWidgets& widgets) {
    frmScriptNode* dialog = &place.dialog;
    const int32_t row = place.row;
    if (state.enumList.exists) {
        auto* list = RowControl(new QListWidget(place.content), "lvwENUM", size_t(row));
        widgets.list = list;
        QObject::connect(list, &QListWidget::itemSelectionChanged, dialog, [dialog, row, list] {
            std::vector<int32_t> selected;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->isSelected()) selected.push_back(i);
            dialog->Model().EnumSelectionChanged(row, selected);
            dialog->ShowState();
        });
    }
    if (state.enums.tree.exists) {
        auto* tree = RowControl(new QTreeWidget(place.content), "tvwMaps", size_t(row));
        widgets.tree = tree;
        BuildTree(tree, state.enums);
        QObject::connect(tree, &QTreeWidget::itemClicked, dialog,
                         [dialog, row](QTreeWidgetItem* item, int) {
                             dialog->Model().EnumNodeClicked(row, item->data(0, NodeIndexRole).toInt());
                             dialog->ShowState();
                         });
    }
    if (state.enums.mapBox.exists) {
        auto* box =
            RowControl(new QCheckBox(QStringLiteral("Only In Selected Map"), place.content), "chkMap", size_t(row));
        widgets.mapBox = box;
        QObject::connect(box, &QCheckBox::clicked, dialog, [dialog, row](bool ticked) {
            NodeEditorModel& model = dialog->Model();
            const bool confirmed = !model.EnumMapBoxAsks(row, ticked) ||
                                   frmWarning::Display(NodeEditorModel::EnumMapBoxWarning, QString(), dialog);
            model.EnumMapBoxClicked(row, ticked, confirmed);
            dialog->ShowState();
        });
    }
}

void ShowEnumWidgets(NodeRow& state, EnumWidgets& widgets) {
    if (auto* list = static_cast<QListWidget*>(widgets.list)) {
        ShowList(list, state);
        PlaceRowWidget(widgets.list, state.enumList);
    }
    if (auto* tree = static_cast<QTreeWidget*>(widgets.tree)) {
        if (QTreeWidgetItem* item = TreeItem(tree, state.enums.selectedNode)) tree->setCurrentItem(item);
        PlaceRowWidget(widgets.tree, state.enums.tree);
    }
    if (auto* box = static_cast<QCheckBox*>(widgets.mapBox)) {
        box->setChecked(state.enums.mapTicked);
        PlaceRowWidget(widgets.mapBox, state.enums.mapBox);
    }
}

}  // namespace tk
