#pragma once

// The inventory and damage tests' fixture: one map whose actors 0 to 2 are
// the party of player 0 (0 controlled, 1 and 2 following) and actor 3 a
// character of no party; items with scripts that log, two statistics and two
// equipment areas; a session whose voice records what it is asked to say.

#include "world/world_test.h"

#include "engine/hooks/ports.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <QString>

#include <utility>
#include <vector>

namespace tk::testing {

class SpeakingSession : public NullSessionPort {
public:
    bool SpeechEnabled() override { return speech; }
    void Speak(const QString& text, int32_t flags) override { spoken.emplace_back(text, flags); }

    bool speech = true;
    std::vector<std::pair<QString, int32_t>> spoken;
};

inline EventTrigger Logs(int32_t event, const QString& text) {
    EventTrigger trigger;
    trigger.Event = event;
    trigger.Script = Script(("Log(\"" + text + "\")").toUtf8().constData());
    return trigger;
}

inline InventoryEntry Entry(int32_t item, int32_t count, int32_t loaded) {
    InventoryEntry entry;
    entry.ItemIndex = item;
    entry.Count = count;
    entry.LoadedAmmo = loaded;
    return entry;
}

class InventoryTest : public WorldTest {
protected:
    // The items: a pistol loading bullets (clip 6), a sword, a helmet, two
    // magic spells and stones thrown as their own ammunition.
    enum : int32_t { Pistol, Bullets, Sword, Helmet, Fire, Ice, Stone };

    void SetUp() override {
        WorldTest::SetUp();
        InstallWith(library);
        Statistics.resize(2);
        EquipmentAreas.resize(2);
        const char* names[] = {"Pistol", "Bullets", "Sword", "Helmet", "Fire", "Ice", "Stone"};
        const int32_t areas[] = {0, -1, 0, 1, 0, 0, 1};
        Items.resize(7);
        for (int32_t k = 0; k < 7; ++k) {
            Item& item = Items[size_t(k)];
            item.Name = names[k];
            item.DisplayName = item.Name;
            item.EquipmentArea.Index = areas[k];
            item.EventScripts[0] = Script(("Log(\"" + item.Name + " on\")").toUtf8().constData());
            item.EventScripts[3] = Script(("Log(\"" + item.Name + " off\")").toUtf8().constData());
        }
        Items[Pistol].AmmunitionItem.Index = Bullets;
        Items[Pistol].AmmunitionPerUse = 1;
        Items[Pistol].ClipSize = 6;
        Items[Pistol].EquipStatistics = {5, 2};
        Items[Sword].DisplayName = "Short Sword";
        Items[Sword].EquipStatistics = {3};
        Items[Fire].Type = Items[Ice].Type = 1;
        Items[Stone].AmmunitionPerUse = 1;

        Maps = MapList();
        GameMap map;
        map.Actors.resize(4);
        const char* actors[] = {"Character Hero", "Character Second", "Character Third", "Character Loner"};
        for (size_t k = 0; k < 4; ++k) {
            Actor& a = map.Actors[k];
            a.Name = actors[k];
            a.StatisticValues = {{100, 50}, {10, 10}};
            a.Equipment.resize(2);
            a.PlayerIndex = k < 3 ? 0 : -1;
            a.PartySlot = k < 3 ? int32_t(k) : -1;
        }
        map.Actors[1].FollowActor = 0;
        map.Actors[2].FollowActor = 1;
        Maps.Append(map);

        Players.resize(1);
        Player& p = Players[0];
        p.MapIndex = 0;
        p.ControlledMember = 0;
        p.Party.resize(3);
        for (size_t k = 0; k < 3; ++k) p.Party[k].ActorIndex = int32_t(k);
        // Level 1 needs 1 x 5 + 10 experience, level 2 needs 20; 3 is the last.
        PartyMemberRecord& m = p.Party[0];
        m.Level = m.StartLevel = 1;
        m.LastLevel = 3;
        m.FirstLevelExperience = 10;
        m.ExperienceProgression = 5;
        m.StatisticProgression = {{0, 10, 20}, {0, 1, 3}};
        m.LevelMagic = {{}, {Entry(Fire, 1, 0)}, {Entry(Ice, 1, 0)}};
        GlobalScripts[5] = Script("Log(\"level\")");
    }

    // The ports with the recording session and the given script library.
    void InstallWith(ScriptLibrary& scripts) {
        EnginePorts ports;
        ports.library = &scripts;
        ports.session = &session;
        InstallPorts(ports);
    }
    std::vector<Actor>& Actors() { return Maps[0].Actors; }
    std::vector<InventoryEntry>& Inventory() { return Players[0].Inventory; }
    PartyMemberRecord& Member(size_t k) { return Players[0].Party[k]; }

    SpeakingSession session;
};

}  // namespace tk::testing
