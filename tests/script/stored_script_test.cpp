// A script as the editor saves it and a play session reads it: written as
// text (no node graph), prepared and stored in a map file, the file read by
// name while playing, the script run.

#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/io/game_files.h"
#include "engine/load/map_file_loading.h"
#include "engine/load/map_linker.h"
#include "engine/hooks/ports.h"
#include "support/recording_host.h"
#include "engine/model/game_map.h"
#include "engine/script/trigger_runner.h"
#include "script/script_world.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

class StoredScriptTest : public ScriptWorldTest {
protected:
    void TearDown() override {
        InstallPorts({});
        ScriptWorldTest::TearDown();
    }

    // The map file the editor writes for a map whose entering script is the text.
    static Bytes SavedByEditor(const char* text, bool withGraph) {
        const bool playing = PlayingFlag;
        PlayingFlag = false;
        GameMap map;
        map.Name = QStringLiteral("Cave");
        EventScript& script = map.Scripts[MapPlayerEnters];
        script.Text = ScriptText(text);
        script.NeedsCompile = true;
        if (withGraph) {
            script.NodeClusters.resize(1);
            script.NodeClusters[0].Nodes.resize(2);
            script.HasClusterList = true;
        }
        PrepareMapForSave(map);
        const Bytes bytes = BuildMapFile(map);
        PlayingFlag = playing;
        return bytes;
    }

    // Reads the file by name as the play session does; returns the map's index.
    int32_t ReadWhilePlaying(const Bytes& bytes) {
        EXPECT_TRUE(folder.isValid());
        QFile file(QDir(folder.path()).filePath(QStringLiteral("Cave.qmp")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        file.close();
        source = std::make_unique<FolderFileSource>(folder.path());
        InstallPort(&EnginePorts::gameFiles, source.get());
        InstallPort(&EnginePorts::mapLinker, &linker);
        const int32_t index = Maps.UpperBound() + 1;
        LoadMapFile(QStringLiteral("Cave"), false, -1, false);
        EXPECT_EQ(Maps.UpperBound(), index);
        return index;
    }

    QTemporaryDir folder;
    std::unique_ptr<FolderFileSource> source;
    LoadMapLinker linker;
};

TEST_F(StoredScriptTest, AScriptWrittenAsTextRunsInThePlaySession) {
    for (const bool withGraph : {false, true}) {
        SCOPED_TRACE(withGraph ? "with a graph" : "text alone");
        library.log.clear();
        const int32_t map = ReadWhilePlaying(SavedByEditor("Log(7)|Log(8)", withGraph));
        const EventScript& script = Maps[map].Scripts[MapPlayerEnters];
        EXPECT_TRUE(script.IsCompiled);
        EXPECT_EQ(script.Statements.size(), 2u);
        RunEventScript(ScriptOwnerKind::Map, MapPlayerEnters, 0, -1, map, NoRelated, true, true);
        EXPECT_EQ(library.log, (std::vector<QString>{QStringLiteral("7"), QStringLiteral("8")}));
    }
}

// Text that compiles to nothing, or not at all, is still stored as no script.
TEST_F(StoredScriptTest, TextWithoutStatementsIsStoredAsNoScript) {
    for (const char* text : {"", "GOTO nowhere"}) {
        SCOPED_TRACE(text);
        const int32_t map = ReadWhilePlaying(SavedByEditor(text, false));
        const EventScript& script = Maps[map].Scripts[MapPlayerEnters];
        EXPECT_FALSE(script.IsCompiled);
        EXPECT_TRUE(script.Statements.empty());
        EXPECT_EQ(script.Text, ScriptText(text));
    }
    hooks.errors.clear();  // the compile failure's report
}

}  // namespace
}  // namespace tk::testing
