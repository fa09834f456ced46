// The map reader reads bytes into a record and asks nothing of the layers
// above: no linking, no weather, no door boxes, no start of play, nothing
// appended to Maps; the design screen size comes from its context.

#include "engine/formats/map_file.h"
#include "engine/formats/map_reader.h"
#include "engine/hooks/ports.h"
#include "engine/load/map_linking.h"
#include "engine/load/script_port.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "formats/map_test_support.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

class CountingLinker : public NullMapLinker {
public:
    void LinkActor(int32_t, int32_t, bool) override { ++calls; }
    void LinkMapReferences(int32_t) override { ++calls; }
    void ResolveMapReference(MapReference&, bool, bool) override { ++calls; }
    int calls = 0;
};

// Every port the loader calls, each call counted.
class CountingPorts : public NullWorldPort, public NullScriptPort, public NullSessionPort {
public:
    void PrepareMap(int32_t, bool) override { ++calls; }
    void RefreshActiveMaps(int32_t) override { ++calls; }
    void CreateWeather(int32_t) override { ++calls; }
    void GetDoorBox(int32_t, int32_t, float, std::array<int32_t, 6>&) override { ++calls; }
    void FireEntityEvent(const EntityEvent&) override { ++calls; }
    void WriteLog(const QString&) override { ++calls; }
    std::pair<int32_t, int32_t> DesignScreenSize() override {
        ++calls;
        return {1280, 720};
    }
    int calls = 0;
};

class MapRecordReaderTest : public testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        InstallPorts({.mapLinker = &linker, .script = &services, .world = &services, .session = &services});
    }
    void TearDown() override {
        InstallPorts({});
        MapTest::TearDown();
    }
    CountingLinker linker;
    CountingPorts services;
};

TEST_F(MapRecordReaderTest, AReadAsksNothingAboveAndTakesTheScreenFromItsContext) {
    GameMap menu;
    menu.IsInterface = true;
    menu.ParentMap = {-2, QStringLiteral("Overworld"), {}};
    menu.Actors.resize(2);
    menu.Doors.resize(1);
    menu.Fields.resize(1);
    const Bytes file = BuildMapFile(menu);

    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing);
        const ReadContext context{.Playing = playing, .ScreenWidth = 1024, .ScreenHeight = 768};
        GameMap read;
        ReadMapRecord(file, QStringLiteral("Menu"), read, context);
        const GameMap whole = ReadMapFile(file, QStringLiteral("Menu.qui"), context);
        for (const GameMap* map : {static_cast<const GameMap*>(&read), &whole}) {
            EXPECT_EQ(map->Name, QStringLiteral("Menu"));
            // Stored without a design size: the context's, not the services'.
            EXPECT_EQ(map->DesignWidth, 1024);
            EXPECT_EQ(map->DesignHeight, 768);
            // The references wait for the loader.
            EXPECT_EQ(map->ParentMap.Kind, -2);
            EXPECT_EQ(map->ParentMap.Name, QStringLiteral("Overworld"));
            EXPECT_EQ(map->Doors.size(), 1u);
            EXPECT_EQ(map->Actors.size(), 2u);
        }
    }
    EXPECT_EQ(linker.calls, 0);
    EXPECT_EQ(services.calls, 0);
    EXPECT_EQ(Maps.UpperBound(), -1);
}

}  // namespace
}  // namespace tk
