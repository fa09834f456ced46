// The named controls' editing rules: a new control, deleting one with the
// renumbering of every input set's named-control steps (and the sets whose
// steps changed marked for writing), and the default-binding lists.

#include "editor/project/controls_page.h"

#include "engine/base/conversions.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// Sets up three named controls and input sets whose steps point at them, then edits the controls
// and checks what happens to both. A step refers to a control twice, by its index in Code and by
// its id in ControlId, so deleting a control has to shift the indexes behind it while the ids stay
// put. Steps built here with id 0 carry UniqueIdNone. The fixture fills the global control list
// before each test, and the tests that need input sets fill those themselves.
InputBinding Step(int32_t kind, int32_t code, uint8_t id = 0) {
    InputBinding step;
    step.Kind = kind;
    step.Code = code;
    step.ControlId = id ? FilledUniqueId(id) : UniqueIdNone;
    return step;
}

class ControlsPage : public ::testing::Test {
protected:
    void SetUp() override {
        // The lists under test are globals, so they are reset before and after each test;
        // otherwise one test's input sets would be renumbered by the next.
        GameDataGlobals::ResetAll();
        InputControls.assign(3, InputControl{});
        for (uint8_t k = 0; k < 3; ++k) {
            InputControls[k].Id = FilledUniqueId(uint8_t(0x30 + k));
            InputControls[k].Name = QStringLiteral("Control%1").arg(k);
            // The code 10 * k + p differs for each control and player, so a binding in the wrong
            // list shows: control 1, player 2 starts with code 12.
            for (int32_t p = 0; p < PlayerCount; ++p)
                InputControls[k].Bindings[size_t(p)] = {ControlBinding{2, 10 * k + p}};
        }
    }
    void TearDown() override { GameDataGlobals::ResetAll(); }
};

TEST_F(ControlsPage, NewControlIsEmptyEditableAndIdentified) {
    // Drops the fixture's controls so that the indexes returned start at 0.
    InputControls.clear();
    ASSERT_EQ(AddInputControl(), 0);
    ASSERT_EQ(AddInputControl(), 1);
    for (const InputControl& control : InputControls) {
        EXPECT_TRUE(control.IdEditable);
        EXPECT_NE(control.Id, UniqueIdNone);
        EXPECT_TRUE(control.Name.isEmpty());
        EXPECT_TRUE(control.Title.isEmpty());
        EXPECT_EQ(control.Icon.tgKind, calvix::GraphicNone);
        for (const auto& list : control.Bindings) EXPECT_TRUE(list.empty());
    }
    EXPECT_NE(InputControls[0].Id, InputControls[1].Id);
}

TEST_F(ControlsPage, DeletingAControlRenumbersTheStepsOfEverySetAndMarksTheChangedSets) {
    // Set 0 names controls 0, 1 and 2 (on press, on release, both); set 1
    // only control 0, keys and unresolved steps; set 2 control 2 only.
    InputSets.assign(3, InputSet{});
    // A Kind of 1, with or without the 256 and 512 flags, marks a step whose Code is a control
    // index. The steps of kind 2 and 16 carry codes that mean something else, so the 1 in Step(2 |
    // 512, 1) must survive the deletion of control 1.
    InputSets[0].Triggers = {
        InputTrigger{{}, {Step(1 | 512, 0, 0x30), Step(1 | 256, 1, 0x31)}},
        InputTrigger{{}, {Step(1 | 768, 2, 0x32), Step(2 | 512, 1), Step(16, 250)}},
    };
    // Negative codes name no control and have to stay as they are. Step(8, 2) holds a code that
    // would become 1 if the kind were not looked at.
    InputSets[1].Triggers = {InputTrigger{{}, {Step(1, 0, 0x30), Step(1, -2, 0x77), Step(1, -1), Step(8, 2)}}};
    InputSets[2].Triggers = {InputTrigger{{}, {Step(1 | 512, 2, 0x32)}}};

    // With control 1 gone, index 2 becomes 1, index 0 stays, and steps that named control 1 get
    // -2.
    ASSERT_TRUE(RemoveInputControl(1));

    ASSERT_EQ(InputControls.size(), 2u);
    EXPECT_EQ(InputControls[0].Id, FilledUniqueId(0x30));
    EXPECT_EQ(InputControls[1].Id, FilledUniqueId(0x32));
    struct Expected {
        size_t set, trigger, step;
        int32_t kind, code;
        uint8_t id;
    };
    // The step of the deleted control keeps its id 0x31 and its press flag beside the new code -2;
    // only Code is rewritten.
    const Expected cases[] = {
        {0, 0, 0, 1 | 512, 0, 0x30}, {0, 0, 1, 1 | 256, -2, 0x31}, {0, 1, 0, 1 | 768, 1, 0x32},
        {0, 1, 1, 2 | 512, 1, 0},    {0, 1, 2, 16, 250, 0},        {1, 0, 0, 1, 0, 0x30},
        {1, 0, 1, 1, -2, 0x77},      {1, 0, 2, 1, -1, 0},          {1, 0, 3, 8, 2, 0},
        {2, 0, 0, 1 | 512, 1, 0x32},
    };
    for (const Expected& e : cases) {
        const InputBinding& step = InputSets[e.set].Triggers[e.trigger].Bindings[e.step];
        EXPECT_EQ(step.Kind, e.kind) << e.set << "/" << e.trigger << "/" << e.step;
        EXPECT_EQ(step.Code, e.code) << e.set << "/" << e.trigger << "/" << e.step;
        EXPECT_EQ(step.ControlId, e.id ? FilledUniqueId(e.id) : UniqueIdNone) << e.set << "/" << e.step;
    }
    EXPECT_TRUE(InputSets[0].Changed);
    // Set 1 has a named-control step, but its index 0 lies before the deleted one, so nothing in
    // it changed and it needs no writing.
    EXPECT_FALSE(InputSets[1].Changed);
    EXPECT_TRUE(InputSets[2].Changed);
}

TEST_F(ControlsPage, DeletingNoControlChangesNothing) {
    InputSets.assign(1, InputSet{});
    InputSets[0].Triggers = {InputTrigger{{}, {Step(1, 2, 0x32)}}};
    // The indexes just outside the list of three, one on either side.
    for (int32_t index : {-1, 3}) {
        EXPECT_FALSE(RemoveInputControl(index)) << index;
        EXPECT_EQ(InputControls.size(), 3u);
        EXPECT_EQ(InputSets[0].Triggers[0].Bindings[0].Code, 2);
        EXPECT_FALSE(InputSets[0].Changed);
    }
    // The last control: nothing after it moves.
    ASSERT_TRUE(RemoveInputControl(2));
    EXPECT_EQ(InputSets[0].Triggers[0].Bindings[0].Code, -2);
    EXPECT_TRUE(InputSets[0].Changed);
}

TEST_F(ControlsPage, DefaultBindingsAppendAndRemoveOnlyInTheirPlayersList) {
    ASSERT_TRUE(AppendDefaultBinding(1, 0, ControlBinding{2, 30}));
    ASSERT_TRUE(AppendDefaultBinding(1, 0, ControlBinding{4, 1}));
    EXPECT_EQ(InputControls[1].Bindings[0],
              (std::vector<ControlBinding>{{2, 10}, {2, 30}, {4, 1}}));
    ASSERT_TRUE(RemoveDefaultBinding(1, 0, 0));
    EXPECT_EQ(InputControls[1].Bindings[0], (std::vector<ControlBinding>{{2, 30}, {4, 1}}));
    // Player 0's edits must not reach the other players' lists of the same control, which still
    // hold their one starting binding.
    for (int32_t p = 1; p < PlayerCount; ++p)
        EXPECT_EQ(InputControls[1].Bindings[size_t(p)], (std::vector<ControlBinding>{{2, 10 + p}}));
    // The only binding removed leaves an empty list.
    ASSERT_TRUE(RemoveDefaultBinding(2, 3, 0));
    EXPECT_TRUE(InputControls[2].Bindings[3].empty());

    // noList marks rows where the control or player itself is out of range, so appending has to
    // fail as well. In the other rows only the position is bad, and an append there would succeed
    // and alter the list.
    struct Bad {
        int32_t control, player, position;
        bool noList;
    };
    // Bad{2, 3, 0} fails because that list was emptied above, so even position 0 is past its end.
    for (const Bad& bad : {Bad{3, 0, 0, true}, Bad{-1, 0, 0, true}, Bad{0, 4, 0, true}, Bad{0, -1, 0, true},
                           Bad{0, 0, 1, false}, Bad{0, 0, -1, false}, Bad{2, 3, 0, false}}) {
        EXPECT_FALSE(RemoveDefaultBinding(bad.control, bad.player, bad.position))
            << bad.control << " " << bad.player << " " << bad.position;
        if (bad.noList) {
            EXPECT_FALSE(AppendDefaultBinding(bad.control, bad.player, ControlBinding{2, 1}))
                << bad.control << " " << bad.player;
        }
    }
    EXPECT_EQ(InputControls[0].Bindings[0], (std::vector<ControlBinding>{{2, 0}}));
}

}  // namespace
}  // namespace tk
