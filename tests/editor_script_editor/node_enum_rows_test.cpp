// The enumerated rows: the stored value selected again, the value composed
// from the selection with its map prefix, the tree of maps and its box, and
// the rows whose lists follow an earlier row's choice.

#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "editor/script_editor/value_lists.h"
#include "engine/model/game_map.h"
#include "engine/render/drawing_state.h"
#include "node_enum_fixture.h"

namespace tk::test {
namespace {

class NodeEnumRowsTest : public NodeEnumFixture {};

// No value is passed, so the row falls back to its default at load. The list shows "(Main)" while
// the stored value is the entry's tag, "main" in quotes.
TEST_F(NodeEnumRowsTest, TheDefaultMainSelectsMainOnThisWithTheBoxTicked) {
    ASSERT_TRUE(Open("SYSTEM._Talk", {}));
    const NodeRow& row = Row(1);
    EXPECT_TRUE(row.enumList.visible);
    EXPECT_TRUE(row.enums.tree.visible);
    EXPECT_TRUE(row.enums.mapBox.visible);
    EXPECT_TRUE(row.enums.mapTicked);
    EXPECT_EQ(row.enums.selectedNode, 0);
    EXPECT_EQ(row.enums.nodes[0].key, QStringLiteral("this"));
    EXPECT_EQ(Selected(1), Texts{QStringLiteral("(Main)")});
    EXPECT_EQ(Value(1), QStringLiteral("\"main\""));
    EXPECT_EQ(row.enumSelectedCount, 1);
    // List and text box exclude each other: a value found in the list hides the box, and a value
    // not found there hides the list.
    EXPECT_FALSE(row.text.visible);
    // Beside the tree the list is 151 pixels narrower than the window.
    EXPECT_EQ(row.enumList.left, 147);
    // Starting at 147 with a width of the window less 151, the list ends 4 pixels before the inner
    // right edge (147 - 151 = -4).
    EXPECT_EQ(row.enumList.width, editor.innerWidth - 151);
}

TEST_F(NodeEnumRowsTest, TheTreeNestsMapsAndAViewFieldListsOnlyCameraInterfaces) {
    ASSERT_TRUE(Open("SYSTEM._Talk", {}));
    const auto& nodes = Row(1).enums.nodes;
    // Three nodes: "this" at index 0, then Town and Cave. Menu and Hud have no place in a tree for
    // characters.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1].key, QStringLiteral("Town.qmp"));
    EXPECT_EQ(nodes[1].icon, QStringLiteral("map"));
    EXPECT_EQ(nodes[2].key, QStringLiteral("Cave.qmp"));
    // The parent is an index into the same node list, so 1 means Town.
    EXPECT_EQ(nodes[2].parent, 1);

    ASSERT_TRUE(Open("SYSTEM._Show", {}));
    // Fetched again after the second Open, since the first reference belongs to the rows of the
    // earlier command.
    const auto& views = Row(1).enums.nodes;
    // The first node and Hud; Menu is filtered out by its flags.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1].key, QStringLiteral("Hud.qui"));
    EXPECT_EQ(views[1].icon, QStringLiteral("interface"));
}

TEST_F(NodeEnumRowsTest, AnObjectPickedOnAnotherMapStoresItsPrefixAndReopensOnIt) {
    ASSERT_TRUE(Open("SYSTEM._Talk", {}));
    const int32_t town = NodeIndex(1, "Town.qmp");
    editor.EnumNodeClicked(1, town);
    // The click refills the list from the other map, so nothing is selected in it, yet the stored
    // value stays until the user picks an entry.
    EXPECT_TRUE(Selected(1).empty());
    EXPECT_EQ(Value(1), QStringLiteral("\"main\""));  // unchanged until a pick
    Pick(1, {"\"Bob\""});
    // The value is composed as map part, colon, object: the ticked box puts "|" before the map's
    // name inside the quotes, then comes the tag of the entry.
    EXPECT_EQ(Value(1), QStringLiteral("\"|Town\":\"Bob\""));
    // The click has loaded Town into slot 3, so the open map in slot 0 is not replaced.
    ASSERT_TRUE(Maps.Contains(3));
    EXPECT_EQ(Maps[3].DisplayName, QStringLiteral("Town"));

    // The way back: the stored prefix has to choose the node and the box, and the part after the
    // colon the entry.
    ASSERT_TRUE(Open("SYSTEM._Talk", {QStringLiteral("\"|Town\":\"Bob\"")}));
    const NodeRow& row = Row(1);
    EXPECT_EQ(row.enums.selectedNode, town);
    EXPECT_TRUE(row.enums.mapTicked);
    // Ann exists only in Town, so finding her proves that the list was filled from that map and
    // not from the open one.
    EXPECT_EQ(EntryIndex(1, QStringLiteral("\"Ann\"")) >= 0, true);
    ASSERT_EQ(row.enumSelectedCount, 1);
    EXPECT_EQ(row.enums.SelectedEntry()->tag, QStringLiteral("\"Bob\""));
    EXPECT_TRUE(row.enumList.visible);
    EXPECT_FALSE(row.text.visible);

    // Without the box the "|" is missing; on "this" with the box, the map is "this".
    ASSERT_TRUE(Open("SYSTEM._Knock", {QStringLiteral("\"Town\":\"gate\"")}));
    EXPECT_FALSE(Row(1).enums.mapTicked);
    EXPECT_EQ(Row(1).enums.selectedNode, town);
    EXPECT_EQ(Row(1).enumSelectedCount, 1);
    ASSERT_TRUE(Open("SYSTEM._Talk", {QStringLiteral("\"|this\":\"Homer\"")}));
    EXPECT_EQ(Row(1).enums.selectedNode, 0);
    EXPECT_EQ(Row(1).enums.SelectedEntry()->tag, QStringLiteral("\"Homer\""));
    Pick(1, {"\"Homer\""});
    // An actor picked on "this" carries the map prefix, although the default "main" on the same
    // node is stored without one.
    EXPECT_EQ(Value(1), QStringLiteral("\"|this\":\"Homer\""));
}

// Unticking takes two calls: EnumMapBoxAsks tells whether a question is due, then
// EnumMapBoxClicked receives the new state and the answer. Ticking needs no question.
TEST_F(NodeEnumRowsTest, UntickingTheBoxAsksAndOnlyAConfirmationClearsTheRow) {
    ASSERT_TRUE(Open("SYSTEM._Talk", {QStringLiteral("\"|Town\":\"Bob\"")}));
    EXPECT_FALSE(editor.EnumMapBoxAsks(1, true));
    ASSERT_TRUE(editor.EnumMapBoxAsks(1, false));

    editor.EnumMapBoxClicked(1, false, false);  // Cancel
    // A refused question leaves box, selection and value as they were, so the box shows ticked
    // again although the click had cleared it.
    EXPECT_TRUE(Row(1).enums.mapTicked);
    EXPECT_EQ(Row(1).enumSelectedCount, 1);
    EXPECT_EQ(Value(1), QStringLiteral("\"|Town\":\"Bob\""));

    editor.EnumMapBoxClicked(1, false, true);
    EXPECT_FALSE(Row(1).enums.mapTicked);
    EXPECT_EQ(Row(1).enumSelectedCount, 0);
    EXPECT_TRUE(Selected(1).empty());
    // Confirming empties the value as well as the selection. It does not fall back to the default
    // that an empty value gets at load.
    EXPECT_EQ(Value(1), QString());
    // The list now shows the Scripting IDs.
    EXPECT_GE(EntryIndex(1, QStringLiteral("\"Bob\"")), 0);
    EXPECT_EQ(Row(1).enums.entries[size_t(EntryIndex(1, QStringLiteral("\"Bob\"")))].text, QStringLiteral("\"Bob\""));
    Pick(1, {"\"Bob\""});
    // The tree stays on Town, so the new pick still names the map, now without the "|" that the
    // box adds.
    EXPECT_EQ(Value(1), QStringLiteral("\"Town\":\"Bob\""));
}

TEST_F(NodeEnumRowsTest, SeveralSelectedEntriesJoinAndAnUnknownSegmentIsAReference) {
    // The stored text is taken apart at its commas and each segment looked up by itself. Picks are
    // joined again with a comma and a space, as checked below.
    ASSERT_TRUE(Open("SYSTEM.Crowd.Wave", {QStringLiteral("\"main\", \"relate\"")}));
    EXPECT_TRUE(Row(1).enumMultiSelect);
    EXPECT_EQ(Row(1).caption, QStringLiteral("Who: (you may select multiple)"));
    EXPECT_EQ(Selected(1), (Texts{QStringLiteral("(Main)"), QStringLiteral("(Relate)")}));
    Pick(1, {"\"main\"", "\"party\""});
    EXPECT_EQ(Value(1), QStringLiteral("\"main\", \"party\""));

    ASSERT_TRUE(Open("SYSTEM.Crowd.Wave", {QStringLiteral("\"main\", \"nobody\"")}));
    // One unknown segment is enough: "main" is in the list, but selecting it alone would lose
    // "nobody", so the whole value goes into the text box unchanged.
    EXPECT_FALSE(Row(1).enumList.visible);
    EXPECT_FALSE(Row(1).enums.tree.visible);
    EXPECT_TRUE(Row(1).text.visible);
    EXPECT_EQ(Row(1).textValue, QStringLiteral("\"main\", \"nobody\""));
    EXPECT_EQ(Row(1).textMode, TextBoxMode::Reference);

    // A built-in node type takes one.
    ASSERT_TRUE(Open("SYSTEM._Talk", {}));
    EXPECT_FALSE(Row(1).enumMultiSelect);
}

// Each case opens a command with one stored value and checks two things apart: which entry is
// selected, and what the row's value is after loading. They differ when the stored value is empty,
// since loading then fills it in.
TEST_F(NodeEnumRowsTest, StoredValuesSelectTheirEntries) {
    struct Case {
        const char* command;
        QString stored;
        QString selected;
        QString value;  // the row's value after the load
    };
    // Two cases are easy to misread. For the sound, the expected value is a pair of quote
    // characters and not an empty string. For "SWORD", the entry is found without regard to case,
    // but the stored spelling is kept.
    const Case cases[] = {
        {"SYSTEM._Join", QStringLiteral("0"), QStringLiteral("0 (OR)"), QStringLiteral("0")},
        {"SYSTEM._Join", QStringLiteral("1"), QStringLiteral("1 (AND)"), QStringLiteral("1")},
        // An empty single choice takes its first entry's value, never its shown text.
        {"SYSTEM._Play", QString(), QStringLiteral("(None)"), QStringLiteral("\"\"")},
        {"SYSTEM._Give", QString(), QStringLiteral("(Relate)"), QStringLiteral("\"relate\"")},
        {"SYSTEM._Join", QString(), QStringLiteral("0 (OR)"), QStringLiteral("0")},
        {"SYSTEM._Give", QStringLiteral("\"SWORD\""), QStringLiteral("sword"), QStringLiteral("\"SWORD\"")},
    };
    for (const Case& c : cases) {
        // Names the command and stored value in the message of a failure, since all cases share
        // the same lines. A failed ASSERT ends the test, so later cases don't run.
        SCOPED_TRACE(std::string(c.command) + " " + c.stored.toStdString());
        ASSERT_TRUE(Open(c.command, {c.stored}));
        // Checked before the index below, which needs an entry to exist.
        ASSERT_EQ(Selected(1).size(), 1u);
        // Compares only the start, so an entry's text may go on after the part given in the table.
        EXPECT_TRUE(Selected(1)[0].startsWith(c.selected));
        EXPECT_EQ(Value(1), c.value);
        EXPECT_TRUE(Row(1).enumList.visible);
    }
}

// A value that names no entry, such as Item.Best without quotes, is shown in the text box. This
// holds both for a stored value and for one set later with SetArgumentReference.
TEST_F(NodeEnumRowsTest, AReferenceShowsInTheBoxAndAPickedReferenceClearsTheSelection) {
    ASSERT_TRUE(Open("SYSTEM._Give", {QStringLiteral("Item.Best")}));
    EXPECT_TRUE(Row(1).text.visible);
    EXPECT_FALSE(Row(1).enumList.visible);
    EXPECT_EQ(Row(1).enumSelectedCount, 0);

    ASSERT_TRUE(Open("SYSTEM._Give", {QStringLiteral("\"hat\"")}));
    editor.SetArgumentReference(1, QStringLiteral("Item.Best"));
    EXPECT_FALSE(Row(1).enumList.visible);
    // Setting the reference drops the selection of "hat", so the old entry can't come back when
    // the reference is removed.
    EXPECT_EQ(Row(1).enumSelectedCount, 0);
    EXPECT_EQ(Value(1), QStringLiteral("Item.Best"));
    // Back to the list: its (empty) selection gives the value.
    editor.SetArgumentReference(1, QString());
    EXPECT_TRUE(Row(1).enumList.visible);
    // Only loading replaces an empty value by the first entry. Here the row stays empty, which is
    // why Accept refuses it, naming the row after its "Item" parameter.
    EXPECT_EQ(Value(1), QString());
    EXPECT_EQ(editor.Accept().refusal, QStringLiteral("You must specify something for the Item option."));
}

TEST_F(NodeEnumRowsTest, ATileSetLayerRefillsItsTileSetsAndResetsTheTile) {
    ASSERT_TRUE(Open("SYSTEM._Tiles", {QStringLiteral("\"Floor\""), QStringLiteral("\"grass\""),
                                       QStringLiteral("7")}));
    // The editor notes the row numbers while it builds the rows. The later refills find their
    // targets through these, so the layer in row 1 knows that row 2 depends on it.
    EXPECT_EQ(editor.TileSetTypeRow, 1);
    EXPECT_EQ(editor.TileSetRows, std::vector<int32_t>{2});
    EXPECT_EQ(ListTexts(2).size(), 1u);
    // The tile row records itself as it is built.
    if (editor.TileRows.empty()) editor.TileRows = {3};
    Pick(1, {"\"Upper\""});
    // From 1 set to 2: the list now comes from the group that holds "roof" and "tower". The old
    // choice "grass" isn't among them, so nothing is selected.
    EXPECT_EQ(ListTexts(2).size(), 2u);
    EXPECT_GE(EntryIndex(2, QStringLiteral("\"tower\"")), 0);
    EXPECT_TRUE(Selected(2).empty());
    // The tile number 7 belonged to the old set and means nothing in another, so it goes back to
    // 0.
    EXPECT_EQ(Value(3), QStringLiteral("0"));

    // Row 3 again. The 9 is planted because the value is already 0 from the step before, so the
    // second reset could not be seen otherwise.
    editor.ArgumentValues[2] = QStringLiteral("9");
    Pick(2, {"\"tower\""});
    EXPECT_EQ(Value(2), QStringLiteral("\"tower\""));
    EXPECT_EQ(Value(3), QStringLiteral("0"));
}

// The area in row 1 filters row 2. The sword has area index 1, "hand", so it is listed at first
// and gone once "head" is picked.
TEST_F(NodeEnumRowsTest, AnEquipmentAreaFiltersItsItems) {
    ASSERT_TRUE(Open("SYSTEM._Equip", {QStringLiteral("\"hand\""), QStringLiteral("\"sword\"")}));
    EXPECT_EQ(editor.EquipmentRow, 2);
    EXPECT_GE(EntryIndex(2, QStringLiteral("\"sword\"")), 0);
    EXPECT_LT(EntryIndex(2, QStringLiteral("\"hat\"")), 0);
    EXPECT_FALSE(Row(1).enumMultiSelect);
    Pick(1, {"\"head\""});
    EXPECT_LT(EntryIndex(2, QStringLiteral("\"sword\"")), 0);
}

TEST_F(NodeEnumRowsTest, AMapVariableRowFollowsTheMapRowOnlyAfterIt) {
    // 5 differs from slot 0 of the open map, so the test can follow how the editor saves this
    // value and puts it back.
    ShownMap = 5;
    ASSERT_TRUE(Open("SYSTEM._VarMap", {QStringLiteral("\"visits\""), QStringLiteral("\"this\"")}));
    // 0 means that no row follows the map row, since rows count from 1. The variable row was built
    // before the map row here, so it stays empty even after a map is picked.
    EXPECT_EQ(editor.MapVariableRow, 0);
    EXPECT_TRUE(Row(1).enums.entries.empty());
    Pick(2, {"\"Cave\""});
    EXPECT_TRUE(Row(1).enums.entries.empty());

    ASSERT_TRUE(Open("SYSTEM._MapVar", {QStringLiteral("\"this\""), QStringLiteral("\"visits\"")}));
    EXPECT_EQ(editor.MapVariableRow, 2);
    EXPECT_EQ(editor.SavedViewMap, 5);
    // "this" stands for the open map, so slot 0 is shown directly and nothing is loaded for it.
    EXPECT_EQ(ShownMap, 0);
    EXPECT_EQ(ListTexts(2), Texts{QStringLiteral("\"visits\"")});
    EXPECT_EQ(Selected(2), Texts{QStringLiteral("\"visits\"")});

    // Another map goes into the node editor's slot and lists its variables.
    Pick(1, {"\"Cave\""});
    // Cave is not open, so it goes into the preview slot and the shown map moves there, while slot
    // 0 keeps the open map.
    EXPECT_EQ(ShownMap, NodePreviewMapSlot);
    ASSERT_TRUE(Maps.Contains(NodePreviewMapSlot));
    EXPECT_EQ(Maps[NodePreviewMapSlot].DisplayName, QStringLiteral("Cave"));
    EXPECT_EQ(ListTexts(2), (Texts{QStringLiteral("\"depth\""), QStringLiteral("\"air\"")}));
    // The old name isn't among Cave's variables, yet changing the map row alone doesn't touch the
    // value of the variable row.
    EXPECT_EQ(Value(2), QStringLiteral("\"visits\""));  // kept until a pick

    // Cancel puts the root field back.
    editor.Cancel();
    // Restored from SavedViewMap. Without this, the view would go on pointing at the preview slot
    // after the editor has closed.
    EXPECT_EQ(ShownMap, 5);
}

TEST_F(NodeEnumRowsTest, AMapRowThatBecomesAReferenceLoadsNothing) {
    ASSERT_TRUE(Open("SYSTEM._MapVar", {QStringLiteral("\"Town\""), QStringLiteral("\"market\"")}));
    ASSERT_EQ(ShownMap, NodePreviewMapSlot);
    // A marker: loading any map into the slot would overwrite it, so its survival proves that
    // nothing was read.
    Maps[NodePreviewMapSlot].DisplayName = QStringLiteral("kept");
    editor.SetArgumentReference(1, QStringLiteral("Map.Next"));
    EXPECT_EQ(Maps[NodePreviewMapSlot].DisplayName, QStringLiteral("kept"));
    // -1 means that no map is shown. The slot still holds Town, but a reference names no fixed
    // map, so the variable list must be empty too.
    EXPECT_EQ(ShownMap, -1);
    EXPECT_TRUE(ListTexts(2).empty());
}

TEST_F(NodeEnumRowsTest, OnlyTheProjectsOwnMapsAreRead) {
    // A crafted stored map name never reaches the file system.
    ASSERT_TRUE(Open("SYSTEM._MapVar", {QStringLiteral("\"../Town\""), QString()}));
    // The name matches no entry of MapEntries, so the slot stays empty and the row shows the value
    // as text. Town.qmp does exist in the folder, so only the name can be the reason.
    EXPECT_FALSE(Maps.Contains(NodePreviewMapSlot));
    EXPECT_TRUE(Row(1).text.visible);
    ASSERT_TRUE(Open("SYSTEM._Talk", {QStringLiteral("\"|../Town\":\"Bob\"")}));
    // The same rule for a map prefix, where an accepted name would load into slot 3 and not into
    // the preview slot.
    EXPECT_FALSE(Maps.Contains(3));
    EXPECT_TRUE(Row(1).text.visible);
}

TEST_F(NodeEnumRowsTest, TheOpenMapAsThisInAnItemScriptTurnsThePositionIntoText) {
    editor.EditorKind = ScriptKindItem;
    ShownMap = 0;
    ASSERT_TRUE(Open("SYSTEM._Teleport", {QStringLiteral("\"this\""), QStringLiteral("64"), QStringLiteral("32"),
                                          QStringLiteral("0")}));
    // Row 1 is the map, so the position starts at row 2. While a map is shown, this row stands for
    // the coordinates together under one caption.
    ASSERT_EQ(editor.LocationRow, 2);
    EXPECT_EQ(Row(2).caption, QStringLiteral("Position:"));
    EXPECT_TRUE(Row(2).map.visible);
    // Opening only prepares the preview; the map is chosen when the timer fires. The checks above
    // therefore still see the position field, and those below see it turned into separate text
    // rows.
    editor.PreviewTimerFired();
    EXPECT_EQ(ShownMap, -1);
    EXPECT_FALSE(Row(2).map.visible);
    EXPECT_EQ(Row(2).caption, QStringLiteral("X:"));
    EXPECT_TRUE(Row(3).text.visible);
    // Set even though no map could be shown: the flag tells that the timer has done its work, not
    // that a preview is visible.
    EXPECT_TRUE(editor.PreviewStarted);

    // In a map's own script the open map shows, at a quarter of its size.
    editor.EditorKind = ScriptKindZone;
    // Needed because the first half has left -1 here, and the open map must be the shown one again
    // before the command opens.
    ShownMap = 0;
    ASSERT_TRUE(Open("SYSTEM._Teleport", {QStringLiteral("\"this\""), QStringLiteral("64"), QStringLiteral("32"),
                                          QStringLiteral("0")}));
    editor.PreviewTimerFired();
    EXPECT_EQ(ShownMap, 0);
    EXPECT_TRUE(Row(2).map.visible);
    EXPECT_FLOAT_EQ(ViewZoom, 0.25f);
    EXPECT_EQ(MapScrollX, 12);  // (64 - 16) x 0.25
    // The same sum for Y: (32 - 16) x 0.25 = 4.
    EXPECT_EQ(MapScrollY, 4);
}

}  // namespace
}  // namespace tk::test

namespace tk::test {
namespace {

class NodeDependentListsTest : public NodeEnumFixture {};

TEST_F(NodeDependentListsTest, TheMapBeingEditedIsCopiedWithItsUnsavedState) {
    // The name makes the open map count as Town, while the changed display name tells its unsaved
    // state from the file, which still says "Town".
    Maps[0].Name = QStringLiteral("Town");
    Maps[0].DisplayName = QStringLiteral("edited");
    ASSERT_TRUE(Open("SYSTEM._Talk", {}));
    editor.EnumNodeClicked(1, NodeIndex(1, "Town.qmp"));
    ASSERT_TRUE(Maps.Contains(3));
    EXPECT_EQ(Maps[3].DisplayName, QStringLiteral("edited"));
    // Homer is an actor of the open map only, so the list came from the copy in slot 3 and not
    // from Town.qmp, where Bob and Ann are.
    EXPECT_GE(EntryIndex(1, QStringLiteral("\"Homer\"")), 0);

    // In another panel the file is read.
    PanelKind = 4;
    // A second click on the same node loads again, so slot 3 does not keep the earlier copy once
    // the panel has changed.
    editor.EnumNodeClicked(1, NodeIndex(1, "Town.qmp"));
    EXPECT_EQ(Maps[3].DisplayName, QStringLiteral("Town"));
    EXPECT_GE(EntryIndex(1, QStringLiteral("\"Bob\"")), 0);
    EXPECT_LT(EntryIndex(1, QStringLiteral("\"Homer\"")), 0);

    // A map row naming the map being edited shows the open map itself.
    PanelKind = 2;
    // Opened on Cave so that picking Town afterwards is a real change of the row.
    ASSERT_TRUE(Open("SYSTEM._MapVar", {QStringLiteral("\"Cave\""), QString()}));
    Pick(1, {"\"Town\""});
    // Unlike the actor list, which works on a copy in slot 3, the map row points straight at slot
    // 0. "visits" below is the open map's variable; the file would give "market".
    EXPECT_EQ(ShownMap, 0);
    EXPECT_EQ(ListTexts(2), Texts{QStringLiteral("\"visits\"")});
}

TEST_F(NodeDependentListsTest, AnActorVariableRowListsTheChosenActorsVariables) {
    Command("SYSTEM._ActorVar", "Who ENUM:ACTOR Variable ENUM:ACTORVARIABLE", 2);
    // The actors must be complete before Open, which fills the variable list from the one named in
    // row 1.
    Maps[0].Actors[0].Variables = {MapVariable("mood")};
    Actor guard;
    guard.Name = QStringLiteral("guard");
    guard.Variables = {MapVariable("alert"), MapVariable("rank")};
    Maps[0].Actors.push_back(guard);
    // This list stores the actor's full name, "character Homer", while the character list in the
    // other tests stores only "Homer".
    ASSERT_TRUE(Open("SYSTEM._ActorVar", {QStringLiteral("\"character Homer\""), QStringLiteral("\"mood\"")}));
    EXPECT_EQ(editor.ActorVariableRow, 2);
    EXPECT_EQ(ListTexts(2), Texts{QStringLiteral("\"mood\"")});
    EXPECT_EQ(Selected(2), Texts{QStringLiteral("\"mood\"")});
    Pick(1, {"\"guard\""});
    EXPECT_EQ(ListTexts(2), (Texts{QStringLiteral("\"alert\""), QStringLiteral("\"rank\"")}));
    // As with maps, another actor refills the list but leaves the stored variable alone until a
    // pick, even though the guard has no "mood".
    EXPECT_EQ(Value(2), QStringLiteral("\"mood\""));
}

}  // namespace
}  // namespace tk::test
