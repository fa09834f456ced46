#pragma once

// A small world for the resolver tests, built directly in the globals: maps
// and interfaces with named actors and fields, a call frame, a player's
// party, and a record of the maps made ready to show. Every test starts and
// ends with an empty world.

#include "engine/load/world_port.h"
#include "support/script_test.h"

#include "engine/script/globals.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk::testing {

// Keeps every PrepareMap call.
class PrepareRecorder : public NullWorldPort {
public:
    struct Call {
        int32_t map;
        bool showProgress;
    };
    void PrepareMap(int32_t map, bool showProgress) override { calls.push_back({map, showProgress}); }
    std::vector<Call> calls;
};

class ResolverWorld : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ScriptRunGlobals::ResetAll();
        InstallPort(&EnginePorts::world, &prepared);
    }
    void TearDown() override {
        InstallPort(&EnginePorts::world, nullptr);
        ScriptRunGlobals::ResetAll();
        ScriptTest::TearDown();
    }

    static void ClearWorld() {
        Maps = MapList();
        ResetScriptState();
        Players.clear();
        Teams.clear();
        Items.clear();
        GameSettings = GameSettingsRecord{};
        LocalPlayer = 0;
        AttachedInterfaceActorMap = -1;
        AttachedInterfaceActor = -1;
        IsLoadingFrame = false;
        FocusedInterface = -1;
        PlayingFlag = false;
    }

    // Appends a map (or an interface) and returns its index.
    static int32_t AddMap(const QString& name, bool isInterface = false) {
        GameMap map;
        map.Name = name;
        map.IsInterface = isInterface;
        return Maps.Append(std::move(map));
    }

    // Appends an actor with the scripting ID to the map; returns its index.
    static int32_t AddActor(int32_t map, const QString& name, int32_t team = 1) {
        Actor actor;
        actor.Name = name;
        actor.TeamIndex = team;
        Maps[map].Actors.push_back(std::move(actor));
        return static_cast<int32_t>(Maps[map].Actors.size()) - 1;
    }

    static Actor& ActorOf(int32_t map, int32_t index) { return Maps[map].Actors[static_cast<size_t>(index)]; }

    // Appends a field with the scripting ID (and its lookup name) to the entry.
    static int32_t AddField(int32_t map, const QString& name) {
        InterfaceField field;
        field.Name = name;
        field.LookupName = name.trimmed().toLower();
        Maps[map].Fields.push_back(std::move(field));
        return static_cast<int32_t>(Maps[map].Fields.size()) - 1;
    }

    // Pushes a frame whose script belongs to the map; returns it by index.
    static int32_t PushFrame(int32_t map) {
        CallFrame frame;
        frame.MapIndex = map;
        CallStack.push_back(std::move(frame));
        return CallStackTop();
    }
    static CallFrame& Frame() { return TopFrame(); }

    // Gives the player a party of those actors of the map, with the member
    // at that position controlled (-1 none). Players grow to hold it.
    static void SetParty(int32_t player, int32_t map, const std::vector<int32_t>& actors, int32_t controlled) {
        if (Players.size() <= static_cast<size_t>(player)) Players.resize(static_cast<size_t>(player) + 1);
        Player& record = Players[static_cast<size_t>(player)];
        record.MapIndex = map;
        record.ControlledMember = controlled;
        record.Party.clear();
        for (const int32_t actor : actors) {
            PartyMemberRecord member;
            member.ActorIndex = actor;
            record.Party.push_back(member);
            if (actor >= 0 && static_cast<size_t>(actor) < Maps[map].Actors.size()) {
                ActorOf(map, actor).PlayerIndex = player;
            }
        }
    }

    PrepareRecorder prepared;
};

}  // namespace tk::testing
