// The node dialog's enumerated rows driven as a user would: the list, the
// tree of maps over a project folder written by our map writer, "Only In
// Selected Map" with its warning, and the lists that follow a map row.

#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/script_editor/windows/node_editing.h"

#include "editor_test_support.h"
#include "editor_script_editor/node_enum_maps.h"
#include "node_dialog_fixture.h"

#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "editor/script/object_model.h"
#include "editor/shell/icon_lists.h"
#include "editor/shell/warning_dialog.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tk {
namespace {

using test::Find;
using test::MapVariable;
using test::NodeOf;

// Drives list rows and map trees against two maps: Town, which lives in a project file, and Home,
// which is already loaded. The fixture installs the command table, writes Town.qmp, and registers
// both maps before a dialog opens. Each test passes a node to Edit, works the widgets in a lambda
// that also presses OK or Cancel, and then reads the result from CurrentNode. The maps hold
// different variables, so a list's content tells which map it was read from.
std::unique_ptr<colObjectModel> EnumModel() {
    auto model = std::make_unique<colObjectModel>();
    model->Add(QStringLiteral("SYSTEM._Talk"), QStringLiteral("_Talk"), ObjectModelStyle::Method,
               QStringLiteral("Who ENUM:CHAR"), 1);
    model->Add(QStringLiteral("SYSTEM._MapVar"), QStringLiteral("_MapVar"), ObjectModelStyle::Method,
               QStringLiteral("Map ENUM:MAP Variable ENUM:MAPVARIABLE"), 2);
    return model;
}

class NodeEnumDialogTest : public test::NodeDialogFixture {
protected:
    void SetUp() override {
        NodeDialogFixture::SetUp(EnumModel());
        ASSERT_TRUE(folder.isValid());
        GameFolder = folder.path();
        CurrentHost = HostProgram::Editor;

        GameMap town;
        town.DisplayName = QStringLiteral("Town");
        Actor bob;
        bob.Name = QStringLiteral("character Bob");
        bob.Title = QStringLiteral("Bobby");
        town.Actors = {bob};
        town.Variables = {MapVariable("market")};
        // The file name must be the entry's FileName plus ".qmp", since the MapEntries record
        // below is what names this map to the editor.
        Write(QStringLiteral("Town.qmp"), town);
        MapEntries.assign(1, MapEntry{});
        MapEntries[0].FileName = QStringLiteral("Town");
        MapEntries[0].DisplayName = QStringLiteral("Town");

        GameMap home;
        home.Name = QStringLiteral("Home");
        // "visits" exists on Home and "market" on Town, so neither can show up in a list by way of
        // the wrong map.
        home.Variables = {MapVariable("visits")};
        Maps.Append(home);
        PanelKind = 2;
    }
    void Write(const QString& name, GameMap map) { test::WriteMapFile(folder.filePath(name), std::move(map)); }
    // Returns the texts in row order, whatever order they were selected in; an empty result means
    // that nothing is selected.
    static QStringList SelectedTexts(QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) texts << list->item(i)->text();
        return texts;
    }
    // Gives null when no entry has this whole text, so assert on the result before using it. With
    // duplicates the first one wins.
    static QListWidgetItem* ItemOf(QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    QTemporaryDir folder;
};

TEST_F(NodeEnumDialogTest, AnObjectPickedOnAnotherMapIsStoredWithItsMap) {
    const bool accepted = Edit(NodeOf("SYSTEM._Talk", {}), [](frmScriptNode* dialog) {
        auto* list = Find<QListWidget>(dialog, "lvwENUM_1");
        auto* tree = Find<QTreeWidget>(dialog, "tvwMaps_1");
        auto* box = Find<QCheckBox>(dialog, "chkMap_1");
        EXPECT_TRUE(list->isVisible());
        // A node without arguments opens on the default entry, with the box ticked and the tree on
        // "this".
        EXPECT_EQ(SelectedTexts(list), QStringList{QStringLiteral("(Main)")});
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(box->text(), QStringLiteral("Only In Selected Map"));
        ASSERT_NE(tree->currentItem(), nullptr);
        EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("this"));
        ASSERT_EQ(tree->topLevelItemCount(), 2);

        QTreeWidgetItem* town = tree->topLevelItem(1);
        EXPECT_EQ(town->text(0), QStringLiteral("Town"));
        tree->setCurrentItem(town);
        // setCurrentItem moves the current item but does not emit itemClicked, so the signal that
        // a real click would send is raised by hand.
        emit tree->itemClicked(town, 0);
        // Changing the map drops the selection, so "(Main)" cannot be stored together with Town.
        EXPECT_TRUE(SelectedTexts(list).isEmpty());
        QListWidgetItem* bob = nullptr;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(QStringLiteral("Bob"))) bob = list->item(i);
        ASSERT_NE(bob, nullptr);
        bob->setSelected(true);
        Find<QPushButton>(dialog, "cmdOK")->click();
    });
    ASSERT_TRUE(accepted);
    // The text joins map and object as two quoted names with a colon between. The bar before Town
    // records the ticked box; with the box unticked the same choice is stored without it. The
    // actor's "character " prefix is not stored.
    EXPECT_EQ(CurrentNode.Arguments, std::vector<QString>{QStringLiteral("\"|Town\":\"Bob\"")});

    // Reopened: the map's node, the box and the entry again.
    Edit(NodeOf("SYSTEM._Talk", {QStringLiteral("\"|Town\":\"Bob\"")}), [](frmScriptNode* dialog) {
        auto* list = Find<QListWidget>(dialog, "lvwENUM_1");
        auto* tree = Find<QTreeWidget>(dialog, "tvwMaps_1");
        // Map, box and entry are all recovered from the one stored text, bar included.
        EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Town"));
        EXPECT_TRUE(Find<QCheckBox>(dialog, "chkMap_1")->isChecked());
        ASSERT_EQ(SelectedTexts(list).size(), 1);
        EXPECT_TRUE(SelectedTexts(list)[0].contains(QStringLiteral("Bob")));
        Find<QPushButton>(dialog, "cmdCancel")->click();
    });
}

TEST_F(NodeEnumDialogTest, EntriesAndMapsShowTheMembersIcons) {
    // Two solid pictures in different colours let a single middle pixel tell which one an item
    // shows. They are made at 16 by 16, the size at which the icons are read back.
    ImageList members;
    QImage map(16, 16, QImage::Format_ARGB32);
    map.fill(Qt::red);
    QImage character(16, 16, QImage::Format_ARGB32);
    character.fill(Qt::blue);
    // The keys matter: the dialog looks up "map" for the maps in the tree and "char" for the
    // characters in the list.
    ASSERT_TRUE(members.Add(QStringLiteral("map"), map));
    ASSERT_TRUE(members.Add(QStringLiteral("char"), character));
    UseMemberImages(&members);
    Edit(NodeOf("SYSTEM._Talk", {QStringLiteral("\"|Town\":\"Bob\"")}), [](frmScriptNode* dialog) {
        auto* list = Find<QListWidget>(dialog, "lvwENUM_1");
        auto* tree = Find<QTreeWidget>(dialog, "tvwMaps_1");
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_TRUE(tree->topLevelItem(0)->icon(0).isNull()) << "\"this\" has no picture";
        const QImage shownMap = tree->topLevelItem(1)->icon(0).pixmap(16, 16).toImage();
        ASSERT_FALSE(shownMap.isNull());
        EXPECT_EQ(shownMap.pixelColor(8, 8), QColor(Qt::red));
        QListWidgetItem* bob = nullptr;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(QStringLiteral("Bob"))) bob = list->item(i);
        ASSERT_NE(bob, nullptr);
        const QImage shownActor = bob->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(shownActor.isNull());
        EXPECT_EQ(shownActor.pixelColor(8, 8), QColor(Qt::blue));
        Find<QPushButton>(dialog, "cmdCancel")->click();
    });
}

TEST_F(NodeEnumDialogTest, UntickingTheBoxWarnsAndCancelKeepsTheRow) {
    const bool accepted = Edit(NodeOf("SYSTEM._Talk", {QStringLiteral("\"|Town\":\"Bob\"")}), [](frmScriptNode* dialog) {
        auto* list = Find<QListWidget>(dialog, "lvwENUM_1");
        auto* box = Find<QCheckBox>(dialog, "chkMap_1");
        QString warned;
        // The handler is set before the click, because click() returns only after the warning has
        // been closed. That is also why warned can be captured by reference and read straight
        // afterwards.
        test::OnModal<frmWarning>([&warned](frmWarning* warning) {
            warned = warning->lblText->text();
            warning->cmdCancel->click();
        });
        box->click();
        EXPECT_EQ(warned, NodeEditorModel::EnumMapBoxWarning);
        // The click has already unticked the box when the warning appears, so Cancel must tick it
        // again and leave both the selection and the stored text alone.
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(SelectedTexts(list).size(), 1);
        EXPECT_EQ(dialog->Model().ArgumentValues[0], QStringLiteral("\"|Town\":\"Bob\""));

        // The second click raises the warning again, so it needs a handler of its own, this time
        // pressing OK.
        test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdOK->click(); });
        box->click();
        EXPECT_FALSE(box->isChecked());
        // Accepting the warning clears the row, so an entry has to be picked again before OK.
        EXPECT_TRUE(SelectedTexts(list).isEmpty());
        // Without the box the list shows the Scripting IDs.
        ASSERT_NE(ItemOf(list, QStringLiteral("\"Bob\"")), nullptr);
        ItemOf(list, QStringLiteral("\"Bob\""))->setSelected(true);
        Find<QPushButton>(dialog, "cmdOK")->click();
    });
    ASSERT_TRUE(accepted);
    // Same map and same object as before, but no bar before Town, because the box is now unticked.
    EXPECT_EQ(CurrentNode.Arguments, std::vector<QString>{QStringLiteral("\"Town\":\"Bob\"")});
}

TEST_F(NodeEnumDialogTest, AnotherMapListsItsVariables) {
    // A marker value that the dialog has to give back: ShownMap moves to the preview slot while
    // another map is listed, and the last check expects 7 again.
    ShownMap = 7;
    const bool accepted = Edit(NodeOf("SYSTEM._MapVar", {QStringLiteral("\"this\""), QStringLiteral("\"visits\"")}),
                               [](frmScriptNode* dialog) {
                                   auto* maps = Find<QListWidget>(dialog, "lvwENUM_1");
                                   auto* variables = Find<QListWidget>(dialog, "lvwENUM_2");
                                   // "this" stands for the loaded map, so the second list starts
                                   // with Home's variable.
                                   EXPECT_EQ(SelectedTexts(variables), QStringList{QStringLiteral("\"visits\"")});
                                   QListWidgetItem* town = nullptr;
                                   for (int i = 0; i < maps->count(); ++i)
                                       if (maps->item(i)->text().contains(QStringLiteral("Town"))) town = maps->item(i);
                                   ASSERT_NE(town, nullptr);
                                   // Selecting the map refills the second list at once. "market"
                                   // is found in Town's file and not on Home, so the map must have
                                   // been read into the preview slot by then.
                                   town->setSelected(true);
                                   EXPECT_EQ(ShownMap, NodePreviewMapSlot);
                                   // A count of one proves that "visits" was removed and not
                                   // merely joined by "market".
                                   ASSERT_EQ(variables->count(), 1);
                                   EXPECT_EQ(variables->item(0)->text(), QStringLiteral("\"market\""));
                                   variables->item(0)->setSelected(true);
                                   Find<QPushButton>(dialog, "cmdOK")->click();
                               });
    ASSERT_TRUE(accepted);
    EXPECT_EQ(CurrentNode.Arguments, (std::vector<QString>{QStringLiteral("\"Town\""), QStringLiteral("\"market\"")}));
    // OK puts the root field back as well.
    EXPECT_EQ(ShownMap, 7);
}

}  // namespace
}  // namespace tk
