// The map panel's object tools with the dialogs registered as the program
// registers them: a press on empty ground with each tool opens that kind's
// dialog, and what is typed into its position box before OK is what the new
// object stores (a pick-up's box only shows where it was placed), one undo
// record for it.

#include "editor/dialogs/windows/frm_char.h"
#include "editor/dialogs/windows/frm_door.h"
#include "editor/dialogs/windows/frm_light.h"
#include "editor/dialogs/windows/frm_pickup.h"
#include "editor/dialogs/windows/frm_spawn.h"
#include "editor/dialogs/windows/frm_speaker.h"
#include "editor/dialogs/windows/frm_zone.h"
#include "editor/dialogs/trigger_globals.h"
#include "editor/map/box_tools.h"
#include "editor/map/map_mouse_tools.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_view_state.h"
#include "editor/map/undo_ring.h"
#include "editor/project/panel_kinds.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "object_dialog_test_support.h"

#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace tk {
namespace {

namespace kinds = object_kind;

class ObjectToolsDialogs : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        test::ResetObjectDialogGroups();
        SpeakerPreviewGlobals::Reset();
        Maps.Resize(EditedMapSlot);
        GameMap& map = Maps[EditedMapSlot];
        map.UpperX = map.UpperY = 19, map.UpperZ = 3;
        map.SunColor = int32_t(0xFF404040u);  // no hint about a pure white sun
        PanelKind = MapPanelKind;
        MapExtent = {640, 640, 128};
        RegisterDoorDialog();
        RegisterPickUpDialog();
        RegisterSpawnDialog();
        RegisterLightDialog();
        RegisterSpeakerDialog();
        RegisterZoneDialog();
        RegisterActorDialog();
        // The project has no templates: the new actor starts from the defaults.
        MapPanel.pickActorTemplate = [] { return true; };
        MapPanel.showObjectDialog = [](int32_t kind) { return ShowObjectDialog(kind, nullptr); };
        MapPanel.warn = [](const QString&, const QString&) { return true; };
    }
    void TearDown() override {
        test::ResetObjectDialogGroups();
        SpeakerPreviewGlobals::Reset();
        TemporaryHome::TearDown();
    }
};

struct Case {
    int32_t tool;
    const char* typed;
    float x, y;  // stored after the dialog's own rule
    std::function<size_t()> count;
    std::function<std::pair<float, float>()> last;
    std::function<void(QDialog*)> more = {};  // what else OK needs
};

template <class List>
std::pair<float, float> LastXY(const List& list) {
    return list.empty() ? std::pair{-1.0f, -1.0f} : std::pair{list.back().X, list.back().Y};
}

TEST_F(ObjectToolsDialogs, EachToolPlacesWhatItsDialogStores) {
    GameMap& map = Maps[EditedMapSlot];
    const Case cases[] = {
        {kinds::Actor, "100, 200, 0", 96, 192, [&] { return map.Actors.size(); },
         [&] { return LastXY(map.Actors); }},
        {kinds::Door, "100, 200, 0", 96, 192, [&] { return map.Doors.size(); }, [&] { return LastXY(map.Doors); }},
        {kinds::SpawnPoint, "100, 50, 0", 80, 48, [&] { return map.SpawnPoints.size(); },
         [&] { return LastXY(map.SpawnPoints); }},
        {kinds::Light, "100, 200, 0", 80, 176, [&] { return map.Lights.size(); }, [&] { return LastXY(map.Lights); }},
        {kinds::Speaker, "100, 200, 0", 80, 176, [&] { return map.Speakers.size(); },
         [&] { return LastXY(map.Speakers); }},
        // A pick-up's position box only shows it: it stays where it was
        // placed (snapped to 16). One without anything in it is refused, so
        // it carries money.
        {kinds::PickUp, nullptr, 304, 304, [&] { return map.PickUps.size(); },
         [&] { return LastXY(map.PickUps); },
         [](QDialog* d) { test::Type(test::Find<QLineEdit>(d, "txtboxCash"), QStringLiteral("5")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        MapTool = c.tool;
        const size_t before = c.count();
        const int32_t records = UndoPosition;
        bool shown = false;
        test::OnModal<QDialog>([&](QDialog* dialog) {
            shown = true;
            if (c.more) c.more(dialog);
            if (c.typed) test::Type(test::Find<QLineEdit>(dialog, "txtboxPos"), QString::fromLatin1(c.typed));
            test::Click(dialog, "buttonOK");
        });
        // Empty ground in the middle of the map.
        MouseMapPos = {300, 300, 0};
        MapMouseMove(0, 0, 0, 0);
        MapMouseDown(LeftMouseButton, 0, 0, 0);
        MapMouseUp(LeftMouseButton, 0, 0, 0);
        EXPECT_TRUE(shown) << "the tool opened no dialog";
        ASSERT_EQ(c.count(), before + 1);
        const auto [x, y] = c.last();
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(UndoPosition, records + 1);
    }
}

// A zone is dragged out: its dialog opens on the new zone with the default
// triggers in its list, and what it stores is the zone placed.
TEST_F(ObjectToolsDialogs, TheZoneToolPlacesTheZoneItsDialogStores) {
    InitializeSymbols();  // the default triggers name a built-in event
    InstallBoxTools();
    MapTool = kinds::Zone;
    const int32_t records = UndoPosition;
    size_t listed = 0;
    test::OnModal<QDialog>([&listed](QDialog* dialog) {
        listed = CurrentTriggers.size();
        test::Find<QLineEdit>(dialog, "txtboxTitle")->setText(QStringLiteral("Harbour"));
        test::Click(dialog, "buttonOK");
    });
    MouseMapPos = {64, 64, 0};
    MapMouseMove(0, 0, 0, 0);
    MapMouseDown(LeftMouseButton, 0, 0, 0);
    MouseMapPos = {160, 128, 0};
    MapMouseMove(LeftMouseButton, 0, 0, 0);
    MapMouseUp(LeftMouseButton, 0, 0, 0);
    const GameMap& map = Maps[EditedMapSlot];
    ASSERT_EQ(map.Zones.size(), 1u);
    const Zone& zone = map.Zones[0];
    EXPECT_EQ(zone.Title, QStringLiteral("Harbour"));
    EXPECT_EQ(zone.Name, QStringLiteral("Harbour")) << "a new zone's Scripting ID follows its display name";
    EXPECT_EQ(listed, 2u) << "touched entering and leaving, by any actor";
    EXPECT_EQ(zone.Triggers.size(), 2u);
    EXPECT_EQ(zone.Left, 64);
    EXPECT_EQ(zone.Top, 64);
    EXPECT_GT(zone.Right, zone.Left);
    EXPECT_EQ(UndoPosition, records + 1);
}

}  // namespace
}  // namespace tk
