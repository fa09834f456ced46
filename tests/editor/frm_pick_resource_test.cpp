// The "Pick" dialog: the actor templates as the tree of their inheritance.

#include "editor/resources/frm_pick_resource.h"

#include "editor/shell/icon_lists.h"
#include "editor/shell/translate_form.h"
#include "editor_test_support.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// A row's position in the table becomes the template's index, and parent names such an index. The
// tests use -1 for a template without a parent.
struct TemplateRow {
    const char* name;
    int32_t parent;
    bool placeable;
};

// Replaces the global ActorTemplates instead of adding to it, so row n is template n and gets the
// node key "_n" in the tree. Parents are stored unchecked, which lets a test give an index out of
// range, the row itself or a cycle.
void MakeTemplates(const std::vector<TemplateRow>& rows) {
    ActorTemplates.clear();
    for (const TemplateRow& row : rows) {
        ActorTemplate actorTemplate;
        actorTemplate.DisplayName = QString::fromLatin1(row.name);
        actorTemplate.BaseActor.TemplateIndex = row.parent;
        actorTemplate.Placeable = row.placeable ? 1 : 0;
        ActorTemplates.push_back(actorTemplate);
    }
}

QString KeyOf(const QTreeWidgetItem* node) { return node ? node->data(0, TreeNodeKeyRole).toString() : QString(); }

// Searches the whole tree at any depth and returns null when no node has the key. ChildKeys
// dereferences its node, so a key passed on to it has to exist.
QTreeWidgetItem* NodeOf(QTreeWidget* tree, const QString& key) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (KeyOf(*it) == key) return *it;
    return nullptr;
}

// The keys of the node's children, in order.
QStringList ChildKeys(const QTreeWidgetItem* node) {
    QStringList keys;
    for (int i = 0; i < node->childCount(); ++i) keys << KeyOf(node->child(i));
    return keys;
}

// Positions are relative to the viewport, so the events go there and not to the tree itself. The
// node needs a place on screen, which is why the tests that click show the dialog first. With
// twice set, a full click comes before the double-click event and its release, the order in which
// Qt delivers them.
void Click(QTreeWidget* tree, QTreeWidgetItem* node, bool twice = false) {
    QWidget* view = tree->viewport();
    const QPointF at = tree->visualItemRect(node).center();
    test::SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    test::SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    if (!twice) return;
    test::SendMouse(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    test::SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// The templates live in globals that outlast a test, so they are reset on both sides of each one.
// The reset runs inside the temporary home: after it is set up and before it is torn down.
class PickResource : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        GameDataGlobals::Reset();
    }
    void TearDown() override {
        GameDataGlobals::Reset();
        test::TemporaryHome::TearDown();
    }
};

TEST_F(PickResource, WithoutTemplatesOnlyTheRootIsShown) {
    frmPickResource dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pick"));
    EXPECT_EQ(dialog.cmdOK->text(), QStringLiteral("Select"));
    EXPECT_TRUE(dialog.cmdOK->isDefault());
    EXPECT_EQ(dialog.cmdCancel->text(), QStringLiteral("Cancel"));
    // The kind has to be set before the dialog is shown or loaded, because it decides what the
    // tree is filled with: 4096 gives the actor templates, while 2 leaves the tree empty.
    dialog.PickKind = 4096;
    dialog.show();
    ASSERT_EQ(dialog.treeObjects->topLevelItemCount(), 1);
    QTreeWidgetItem* root = dialog.treeObjects->topLevelItem(0);
    EXPECT_EQ(KeyOf(root), QStringLiteral("root"));
    EXPECT_EQ(root->text(0), QStringLiteral("Actor Templates"));
    EXPECT_EQ(root->childCount(), 0);
    // A double-click confirms a choice on a placeable template. On the root it must neither close
    // the dialog nor set an index.
    Click(dialog.treeObjects, root, true);
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_EQ(dialog.PickedIndex, -1);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PickResource, OnlyPlaceableTemplatesCanBeSelected) {
    MakeTemplates({{"Hero", -1, true}, {"Marker", -1, false}});
    frmPickResource dialog;
    dialog.PickKind = 4096;
    dialog.show();
    QTreeWidgetItem* marker = NodeOf(dialog.treeObjects, QStringLiteral("_1"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->text(0), QStringLiteral("Marker"));

    // A single click on a template that cannot be placed still records its index. PickedIndex
    // alone therefore does not mean a valid choice; the state of OK tells that.
    Click(dialog.treeObjects, marker);
    EXPECT_TRUE(marker->isSelected());
    EXPECT_EQ(dialog.PickedIndex, 1);
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    Click(dialog.treeObjects, marker, true);
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is also the result of a dialog that has not finished, so it is the visibility check
    // above that shows the double-click did not close it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    Click(dialog.treeObjects, NodeOf(dialog.treeObjects, QStringLiteral("_0")));
    EXPECT_EQ(dialog.PickedIndex, 0);
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    // The root takes the choice away but keeps the index.
    Click(dialog.treeObjects, dialog.treeObjects->topLevelItem(0));
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_EQ(dialog.PickedIndex, 0);
}

TEST_F(PickResource, TemplatesSitUnderTheirParents) {
    // Eight rows with indices 0 to 7. Parent 9 of "Lost" is out of range, "Self" (3) names itself,
    // and 4 and 5 name each other. "Squire" hangs under 1, which hangs under 0, for a second
    // level.
    MakeTemplates({{"Base", -1, true},
                   {"Knight", 0, true},
                   {"Lost", 9, true},
                   {"Self", 3, true},
                   {"Loop A", 5, true},
                   {"Loop B", 4, true},
                   {"Squire", 1, true},
                   {"Archer", 0, true}});
    frmPickResource dialog;
    dialog.PickKind = 4096;
    // Load fills the tree without showing the dialog, which is enough where nothing is clicked.
    dialog.Load();
    QTreeWidget* tree = dialog.treeObjects;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // Out of range, its own parent and the cycle's last placed member stay
    // under the root; every template is in the tree once.
    EXPECT_EQ(ChildKeys(root), (QStringList{"_0", "_2", "_3", "_4"}));
    // Siblings keep the order of the template list: 1 comes before 7, although other templates lie
    // between them.
    EXPECT_EQ(ChildKeys(NodeOf(tree, "_0")), (QStringList{"_1", "_7"}));
    EXPECT_EQ(ChildKeys(NodeOf(tree, "_1")), (QStringList{"_6"}));
    // The cycle is cut at "Loop A", which stays under the root, and "Loop B" hangs below it.
    // Without the cut neither of them could be reached from the root.
    EXPECT_EQ(ChildKeys(NodeOf(tree, "_4")), (QStringList{"_5"}));
    EXPECT_TRUE(ChildKeys(NodeOf(tree, "_3")).isEmpty());
    int nodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        ++nodes;
        EXPECT_TRUE((*it)->isExpanded() || (*it)->childCount() == 0) << KeyOf(*it).toStdString();
    }
    // The root and eight templates. A template placed twice or lost would change the count.
    EXPECT_EQ(nodes, 9);
}

TEST_F(PickResource, OtherKindsLeaveTheTreeEmpty) {
    MakeTemplates({{"Hero", -1, true}});
    frmPickResource dialog;
    dialog.PickKind = 2;
    dialog.show();
    EXPECT_EQ(dialog.treeObjects->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
}

TEST_F(PickResource, IconsComeFromTheImagesUnderTheNodesKeys) {
    MakeTemplates({{"Hero", -1, true}, {"Ghost", -1, true}});
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ImageList images;
    // The image key is "actortemplate" followed by the node's key, here "_0". The second template
    // gets no image, so its icon has to stay null.
    images.Add(QStringLiteral("actortemplate_0"), red);
    frmPickResource dialog(nullptr, &images);
    dialog.PickKind = 4096;
    dialog.Load();
    const QImage shown = NodeOf(dialog.treeObjects, "_0")->icon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_TRUE(NodeOf(dialog.treeObjects, "_1")->icon(0).isNull());
}

TEST_F(PickResource, TheDialogPickerAnswersTheChosenTemplate) {
    MakeTemplates({{"Base", -1, false}, {"Knight", 0, true}});
    // The handler is set before the picker is called, because that call does not return until the
    // dialog is closed.
    test::OnModal<frmPickResource>([](frmPickResource* dialog) {
        // The double-click both chooses and confirms. "Knight" can be chosen although its parent
        // "Base" is not placeable, so the flag is not inherited.
        Click(dialog->treeObjects, NodeOf(dialog->treeObjects, "_1"), true);
    });
    EXPECT_EQ(PickActorTemplateWithDialog(nullptr, nullptr), std::optional<int32_t>(1));

    test::OnModal<frmPickResource>([](frmPickResource* dialog) {
        // The template is selected before Cancel, so the empty answer shows that a picked index
        // does not leak out of a cancelled dialog.
        Click(dialog->treeObjects, NodeOf(dialog->treeObjects, "_1"));
        dialog->cmdCancel->click();
    });
    EXPECT_EQ(PickActorTemplateWithDialog(nullptr, nullptr), std::nullopt);

    test::OnModal<frmPickResource>([](frmPickResource* dialog) {
        Click(dialog->treeObjects, NodeOf(dialog->treeObjects, "_1"));
        dialog->cmdOK->click();
    });
    EXPECT_EQ(PickActorTemplateWithDialog(nullptr, nullptr), std::optional<int32_t>(1));
}

}  // namespace
}  // namespace tk
