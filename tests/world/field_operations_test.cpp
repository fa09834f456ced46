// Spawning, emptying and moving fields, and the state their selectable and
// disabled flags give: every stored field index follows its field.

#include "engine/model/game_map.h"
#include "engine/model/script_state.h"
#include "engine/world/field_operations.h"
#include "world/world_test.h"

namespace tk::testing {
namespace {

// Spawns, empties and moves the fields of small maps and checks that each stored index still means
// the same field afterwards. Fields refer to one another by position, Associated naming the parent
// and Spawner the field a copy came from, with -1 for none. The map's selected, selector and
// cancel fields and a waiting callback hold positions too, so an insertion has to shift them all
// together. The fixture builds a tree that touches each of these, and several tests replace it
// with a smaller one. The last test checks the state that the selectable and disabled flags give a
// field.
InterfaceField Field(const char* name, int32_t parent = -1, float x = 0, float y = 0) {
    InterfaceField field;
    field.Name = QString::fromLatin1(name);
    field.LookupName = field.Name.toLower();
    field.Associated = parent;
    field.X = x;
    field.Y = y;
    return field;
}

class FieldOperationsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Maps.Append();
        Maps.Append();
        GameMap& hud = Maps[0];
        hud.IsInterface = true;
        // Label hangs under List at an offset of (5, 5), and Tail under Label, so a spawn of List
        // must renumber links both to and from the fields it shifts.
        hud.Fields = {Field("Top"), Field("List", -1, 10, 20), Field("Label", 1, 15, 25), Field("Tail", 2)};
        hud.Fields[1].Selectable = 1;
        // This flag and the compiled spawn script are set so that a copy can be seen to start
        // without them.
        hud.Fields[1].NonExistent = 1;
        hud.Fields[1].Scripts[FieldSpawnCollection].IsCompiled = true;
        hud.SelectedField = 3;
        hud.SelectorField = 3;
        // This index lies between the two insertions of a spawn with children and shifts by one,
        // while the indexes of 3 shift by two.
        hud.CancelField = 2;
        CallBack wait;
        wait.WaitMap = 0;
        wait.WaitDisplayField = 3;
        CallBacks = {wait};
    }

    std::vector<QString> Names(int32_t map) {
        std::vector<QString> names;
        for (const InterfaceField& field : Maps[map].Fields) names.push_back(field.Name);
        return names;
    }
};

TEST_F(FieldOperationsTest, SpawnFieldPlacesCopiesAfterTheSpawnerAndShiftsEveryLaterIndex) {
    // List's copy goes in at 2 and Label's copy right after Label, so Label moves from 2 to 3 and
    // Tail from 3 to 5. The result is the spawner's index after the insertions, still 1 here.
    EXPECT_EQ(SpawnField(0, 0, 1, true, QStringLiteral(" A "), 100, 200), 1);
    const GameMap& hud = Maps[0];
    EXPECT_EQ(Names(0), (std::vector<QString>{"Top", "List", " A ", "Label", "Label  A ", "Tail"}));
    const InterfaceField& copy = hud.Fields[2];
    // The lookup name is trimmed and lowercased, while Name keeps its spaces.
    EXPECT_EQ(copy.LookupName, "a");
    EXPECT_EQ(copy.Spawner, 1);
    EXPECT_EQ(copy.NonExistent, 0);
    EXPECT_FALSE(copy.Scripts[FieldSpawnCollection].IsCompiled);
    EXPECT_EQ(copy.X, 100);
    const InterfaceField& childCopy = hud.Fields[4];
    // The child's copy hangs under the new copy, not under List, but names List as its spawner, so
    // removing by spawner reaches it too.
    EXPECT_EQ(childCopy.Associated, 2);
    EXPECT_EQ(childCopy.Spawner, 1);
    // The offset to the parent is kept: 15 - 10 = 5, added to 100.
    EXPECT_EQ(childCopy.X, 105);
    EXPECT_EQ(childCopy.Y, 205);
    EXPECT_EQ(childCopy.CurrentSelectable, 1);
    EXPECT_EQ(hud.Fields[3].Associated, 1);
    EXPECT_EQ(hud.Fields[5].Associated, 3);
    EXPECT_EQ(hud.SelectedField, 5);
    EXPECT_EQ(hud.SelectorField, 5);
    EXPECT_EQ(hud.CancelField, 3);
    EXPECT_EQ(CallBacks[0].WaitDisplayField, 5);

    // Further copies go right after the spawner again; its index stays.
    EXPECT_EQ(SpawnField(0, 0, 1, false, QStringLiteral("b"), 0, 0), 1);
    EXPECT_EQ(Names(0)[2], "b");
    // Without children only one field is inserted, so Label moves from 3 to 4 and Tail from 5 to
    // 6.
    EXPECT_EQ(hud.Fields[6].Associated, 4);
    EXPECT_EQ(hud.SelectorField, 6);
}

TEST_F(FieldOperationsTest, ACopyOfAChildBeforeItsSpawnerMovesTheSpawner) {
    Maps[0].Fields = {Field("Label", 1), Field("List")};
    // Label's copy is inserted before List and pushes it from 1 to 2, so a caller must go on with
    // the returned index.
    EXPECT_EQ(SpawnField(0, 0, 1, true, QStringLiteral("x"), 0, 0), 2);
    EXPECT_EQ(Names(0), (std::vector<QString>{"Label", "Label x", "List", "x"}));
    EXPECT_EQ(Maps[0].Fields[0].Associated, 2);
    EXPECT_EQ(Maps[0].Fields[1].Associated, 3);
    EXPECT_EQ(Maps[0].Fields[3].Spawner, 2);
}

TEST_F(FieldOperationsTest, ACopyOnAnotherMapGoesToTheEnd) {
    Maps[1].Fields = {Field("Other")};
    EXPECT_EQ(SpawnField(1, 0, 1, true, QStringLiteral("x"), 0, 0), 1);
    EXPECT_EQ(Names(1), (std::vector<QString>{"Other", "x", "Label x"}));
    EXPECT_EQ(Maps[1].Fields[2].Associated, 1);
    EXPECT_EQ(Names(0).size(), 4u);
}

TEST_F(FieldOperationsTest, RemoveSpawnedFieldsEmptiesTheCopiesInTheirSlots) {
    SpawnField(0, 0, 1, true, QStringLiteral("a"), 0, 0);
    GameMap& hud = Maps[0];
    hud.SelectedField = 2;
    hud.SelectorField = 0;
    RemoveSpawnedFields(0, 1);
    // The slots stay, so no other index has to change.
    ASSERT_EQ(hud.Fields.size(), 6u);
    for (int32_t f : {2, 4}) {
        const InterfaceField& field = hud.Fields[size_t(f)];
        EXPECT_TRUE(field.Name.isEmpty() && field.LookupName.isEmpty()) << f;
        EXPECT_EQ(field.Spawner, -1) << f;
        EXPECT_EQ(field.Associated, -1) << f;
        EXPECT_EQ(field.NoDraw, 1) << f;
        EXPECT_EQ(field.NonExistent, 1) << f;
    }
    EXPECT_EQ(hud.Fields[3].Name, "Label");
    EXPECT_EQ(hud.SelectedField, -1);
    // Dropping the selection also takes away the selector, which is field 0 here.
    EXPECT_EQ(hud.Fields[0].NonExistent, 1);
}

TEST_F(FieldOperationsTest, MoveFieldByCarriesChildrenThatAreNotFixed) {
    GameMap& hud = Maps[0];
    hud.Fields = {Field("Parent"), Field("Child", 0), Field("Grandchild", 1), Field("Fixed", 0), Field("Loop", 5),
                  Field("Back", 4)};
    hud.Fields[3].CurrentSelectable = 1;
    // Loop now hangs under Grandchild, which gives one chain from Parent down to Back. Fixed alone
    // stays, because its CurrentSelectable is set.
    hud.Fields[4].Associated = 2;
    MoveFieldBy(0, 0, 5, -3);
    const float expected[] = {5, 5, 5, 0, 5, 5};
    for (size_t f = 0; f < hud.Fields.size(); ++f) {
        EXPECT_EQ(hud.Fields[f].X, expected[f]) << f;
        EXPECT_EQ(hud.Fields[f].Y, expected[f] == 0 ? 0 : -3) << f;
    }
}

TEST_F(FieldOperationsTest, SelectableAndDisabledGiveTheFieldsState) {
    // Disabled wins with state 3, then comes selected with 2, selectable with 1 and neither with
    // 0. The flag passed in replaces the matching column before the state is chosen.
    const struct {
        bool selectableFirst;
        bool flag;
        uint8_t selectable, disabled;
        int32_t selected;
        uint8_t before, state;
    } cases[] = {
        {true, true, 0, 0, -1, 0, 1},  {true, true, 0, 0, 0, 0, 2},  {true, false, 1, 0, -1, 1, 0},
        {true, true, 0, 1, -1, 3, 3},  {false, true, 1, 0, -1, 1, 3}, {false, false, 1, 1, 0, 3, 2},
        {false, false, 0, 1, -1, 3, 0}, {false, false, 0, 0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        GameMap& hud = Maps[0];
        hud.Fields = {Field("f")};
        InterfaceField& field = hud.Fields[0];
        field.Selectable = c.selectable;
        field.Disabled = c.disabled;
        field.State = c.before;
        hud.SelectedField = c.selected;
        // Slot 0 holds the colour in use and the slots after it one per state, so state 2 copies
        // slot 3, which is 13, into slot 0.
        field.Color1 = {0, 11, 12, 13, 14};
        if (c.selectableFirst) {
            SetFieldSelectable(0, 0, c.flag);
            EXPECT_EQ(field.Selectable, c.flag ? 1 : 0);
        } else {
            SetFieldDisabled(0, 0, c.flag);
            EXPECT_EQ(field.Disabled, c.flag ? 1 : 0);
        }
        EXPECT_EQ(field.State, c.state) << c.selectableFirst << c.flag << int(c.before);
        EXPECT_EQ(field.Color1[0], 11 + c.state) << "the state's colours are applied";
    }
}

}  // namespace
}  // namespace tk::testing
