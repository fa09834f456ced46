// A map read again forgets the session's message box face when it shows an
// actor of that map, and the script message box's reference into it; a face
// or a reference on another map stays.

#include "world/world_test.h"

#include "engine/formats/map_file.h"
#include "engine/hooks/ports.h"
#include "engine/io/game_files.h"
#include "engine/model/game_map.h"
#include "engine/model/message_boxes.h"
#include "engine/session/globals.h"
#include "engine/session/session_provider.h"
#include "engine/world/actor_indices.h"
#include "engine/world/map_reset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace tk::testing {
namespace {

// The fixture writes the map Town to a temporary folder, serves that folder as the game's files
// and fills Maps with one other map and Town. The test points the message box face and the message
// box reference at either map, resets Town with ResetMap and checks which of them fell to -1. The
// ports hold plain pointers to the fixture's members, which therefore have to live as long as the
// ports are used.
class WorldMapResetTest : public WorldTest {
protected:
    void SetUp() override {
        SessionGlobals::ResetAll();
        WorldTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        GameMap stored;
        stored.Name = "Town";
        stored.Actors.resize(3);
        const Bytes bytes = BuildMapFile(stored);
        QFile file(QDir(folder.path()).filePath("Town.qmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        file.close();
        source = std::make_unique<FolderFileSource>(folder.path());
        EnginePorts ports;
        ports.library = &library;
        ports.gameFiles = source.get();
        ports.session = &provider;
        InstallPorts(ports);
        Maps = MapList();
        GameMap other;
        other.Name = "Other";
        other.Actors.resize(3);
        Maps.Append(other);
        Maps.Append(stored);
    }
    void TearDown() override {
        WorldTest::TearDown();
        SessionGlobals::ResetAll();
    }

    // These are positions in Maps and have to match the order of the two Append calls in SetUp.
    static constexpr int32_t Town = 1, Other = 0;
    QTemporaryDir folder;
    std::unique_ptr<FolderFileSource> source;
    SessionProvider provider;
};

TEST_F(WorldMapResetTest, TheFaceAndTheReferenceOnTheMapAreForgottenThoseElsewhereStay) {
    struct Case {
        const char* what;
        int32_t faceMap, referenceMap;
        int32_t faceMapAfter, faceActorAfter, referenceMapAfter, referenceIndexAfter;
    };
    // Face and reference are judged apart. In the second case the face keeps map 0 and actor 2,
    // while the reference to map 1 loses both its map and its index.
    const Case cases[] = {
        {"both on the map", Town, Town, -1, -1, -1, -1},
        {"the face elsewhere", Other, Town, Other, 2, -1, -1},
        {"the reference elsewhere", Town, Other, -1, -1, Other, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset of the case before may have set these to -1, so every case sets them all
        // again.
        MessageBoxFaceMap = c.faceMap;
        MessageBoxFaceActor = 2;
        MessageBoxReference = {c.referenceMap, MessageBoxActorKind, 1};
        ResetMap(Town, true, false, false);
        EXPECT_EQ(MessageBoxFaceMap, c.faceMapAfter);
        EXPECT_EQ(MessageBoxFaceActor, c.faceActorAfter);
        EXPECT_EQ(MessageBoxReference.MapIndex, c.referenceMapAfter);
        EXPECT_EQ(MessageBoxReference.Index, c.referenceIndexAfter);
    }
}

}  // namespace
}  // namespace tk::testing
