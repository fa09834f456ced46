// tk-dump on a saved game our writer makes, and on a damaged one.

#include "engine/base/settings.h"
#include "engine/formats/saved_game_file.h"
#include "engine/io/compressed_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "tools/dump_run.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Fills the global game state with a map, a waiting callback and a lerp, saves it through the
// compressed writer, and looks for the same values in the dump. The globals are set back between
// saving and dumping, so the values checked come from the file. The same file is then cut short on
// disk and dumped again, which must fail naming it.
TEST(SavedGameDumpTest, PrintsEveryPartOfASaveAndRefusesADamagedOne) {
    InitializeSymbols();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("SAVE2.qSV"));
    // A play session writes saves.
    PlayingFlag = true;
    Maps = MapList();
    GameMap town;
    town.Name = QStringLiteral("Town");
    town.MapTime = 4321;
    Maps.Append(town);
    CallBack waiting;
    waiting.WaitTime = 77;
    CallBacks = {waiting};
    Lerp change;
    change.LerpSymbol = InternSymbol(QStringLiteral("Alpha"));
    Lerps = {change};
    {
        // The block ends the writer's life before the globals are set back and the file is read.
        CompressedFileWriter writer;
        writer.Begin(path);
        // WriteSavedGame gathers the state from the globals and hands its bytes to the callback,
        // which must run between Begin and End.
        WriteSavedGame([&](const Bytes& bytes) { writer.Write(bytes); });
        writer.End();
    }
    PlayingFlag = false;
    Maps = MapList();
    ResetScriptState();

    // Without bytes as a second argument, Dump works on the file already at the path.
    const DumpResult good = Dump(path);
    ASSERT_EQ(good.exitCode, 0) << good.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(good.out).object();
    EXPECT_EQ(json.value(QStringLiteral("Version")).toInt(), 100711);
    EXPECT_TRUE(json.value(QStringLiteral("GameState")).isObject());
    const QJsonArray maps = json.value(QStringLiteral("Maps")).toArray();
    // Only Town was appended, yet two maps print: another entry comes ahead of it, so Town is at
    // index 1.
    ASSERT_EQ(maps.size(), 2);
    EXPECT_EQ(maps[1].toObject().value(QStringLiteral("Name")).toString(), QStringLiteral("Town"));
    EXPECT_EQ(maps[1].toObject().value(QStringLiteral("Settings")).toObject().value(QStringLiteral("MapTime")).toInt(),
              4321);
    EXPECT_EQ(json.value(QStringLiteral("CallBacks")).toArray()[0].toObject().value(QStringLiteral("WaitTime")).toInt(),
              77);
    EXPECT_EQ(json.value(QStringLiteral("Lerps")).toArray()[0].toObject().value(QStringLiteral("LerpSymbol")).toString(),
              QStringLiteral("Alpha"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes.chop(6);
    // Reading left the position at the end; shrinking the file to nothing also moves it back to 0,
    // where the shortened bytes must start.
    file.resize(0);
    file.write(bytes);
    // Closing flushes the buffered bytes, so the dump sees the shortened file.
    file.close();
    const DumpResult damaged = Dump(path);
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.contains("SAVE2.qSV")) << damaged.err.toStdString();
}

}  // namespace
}  // namespace tk
