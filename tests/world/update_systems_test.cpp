// The system table: each slot runs under its phase text, an empty slot runs
// nothing, and UpdateMapSystems runs the interface slots on behalf of an
// actor's attached interface.

#include "engine/base/settings.h"
#include "engine/model/script_state.h"
#include "engine/world/globals.h"
#include "engine/world/update_systems.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// The table, the phase text and the owner variables are globals, so they are reset around each
// test.
class SystemTable : public ::testing::Test {
protected:
    void SetUp() override { WorldGlobals::ResetAll(); }
    void TearDown() override { WorldGlobals::ResetAll(); }
};

TEST_F(SystemTable, ASlotRunsUnderItsPhaseAndAnEmptyOneLeavesThePhase) {
    QString seen;
    int32_t map = -5;
    // The phase is read inside the call, since that is where a system, or an error report during
    // it, would see it.
    InstallSystem(SystemSlot::Character, [&](int32_t m) {
        seen = LoopPhase;
        map = m;
    });
    LoopPhase = QStringLiteral("before");
    // Nothing is installed for Light, so the phase text must stay as it was.
    RunSystem(SystemSlot::Light, 3);
    EXPECT_EQ(LoopPhase, QStringLiteral("before"));
    RunSystem(SystemSlot::Character, 3);
    EXPECT_EQ(seen, QStringLiteral("Character System"));
    EXPECT_EQ(map, 3);
    EXPECT_TRUE(IsSystemInstalled(SystemSlot::Character));
    // The reset also empties the table, which matters here because the installed function refers
    // to locals of this test.
    WorldGlobals::Reset();
    EXPECT_FALSE(IsSystemInstalled(SystemSlot::Character));
}

TEST_F(SystemTable, MapSystemsRunForTheOwnerAndLeaveNoOwnerBehind) {
    struct Call {
        QString phase;
        int32_t ownerMap, ownerActor;
    };
    std::vector<Call> calls;
    // The owner is copied while the slot runs, because it is back at -1 once UpdateMapSystems
    // returns.
    auto record = [&](int32_t) { calls.push_back({LoopPhase, AttachedInterfaceActorMap, AttachedInterfaceActor}); };
    for (SystemSlot slot : {SystemSlot::Spawn, SystemSlot::Field, SystemSlot::Navigation}) InstallSystem(slot, record);

    UpdateMapSystems(2, 4, 7, false);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].phase, QStringLiteral("Spawn System"));
    EXPECT_EQ(calls[1].phase, QStringLiteral("Field System"));
    EXPECT_EQ(calls[2].phase, QStringLiteral("Navigation System"));
    EXPECT_EQ(calls[2].ownerMap, 4);
    EXPECT_EQ(calls[2].ownerActor, 7);
    EXPECT_EQ(AttachedInterfaceActorMap, -1);
    EXPECT_EQ(AttachedInterfaceActor, -1);

    calls.clear();
    // With the last argument true the spawn slot is left out: two calls remain, and Field comes
    // first.
    UpdateMapSystems(2, -1, -1, true);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].phase, QStringLiteral("Field System"));
}

}  // namespace
}  // namespace tk
