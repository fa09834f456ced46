// The demo game's generator: two builds give the same bytes; tk-dump reads
// every project file it knows and the engine's readers the others; the
// package loads and links through the player's load order with no error and
// no reference left unresolved.

#include "examples/demo/demo_art.h"
#include "examples/demo/demo_layout.h"
#include "examples/demo/demo_project.h"
#include "examples/demo/demo_scripts.h"

#include "player/player_host.h"
#include "player/player_start.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/formats/event_script_block.h"
#include "engine/io/byte_stream.h"
#include "engine/io/data_package.h"
#include "engine/io/icon_file.h"
#include "engine/io/ini.h"
#include "engine/load/linking.h"
#include "engine/load/load_order.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/session/game_information.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "platform/gfx/texture_loader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace tk::demo {
namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives empty bytes. The comparison of two builds catches that,
    // because it expects content in each file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under the folder by its path below it, with its bytes.
std::map<QString, QByteArray> FolderBytes(const QString& folder) {
    std::map<QString, QByteArray> files;
    // Paths are taken relative to this folder, so that builds in two temporary folders get the
    // same keys.
    const QDir root(folder);
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        // Without NoDotAndDotDot the folder would queue itself and its parent, and the walk would
        // not end.
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.isDir()) pending << entry.filePath();
            else files[root.relativeFilePath(entry.filePath())] = FileBytes(entry.filePath());
        }
    }
    return files;
}

TEST(DemoProjectTest, TwoBuildsWriteTheSameBytes) {
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    const DemoProject a = BuildDemoProject(first.path());
    BuildDemoProject(second.path());
    const std::map<QString, QByteArray> one = FolderBytes(first.path()), two = FolderBytes(second.path());
    // The build reports the project's files itself; the count ties that report to what is on disk.
    ASSERT_EQ(one.size(), a.files.size() + 2) << "the project's files, the package and its icon";
    EXPECT_TRUE(one.count(QDir(first.path()).relativeFilePath(a.paths.package)));
    EXPECT_TRUE(one.count(QDir(first.path()).relativeFilePath(a.paths.icon)));
    for (const auto& [name, bytes] : one) {
        ASSERT_TRUE(two.count(name)) << name.toStdString();
        EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
        EXPECT_TRUE(bytes == two.at(name)) << name.toStdString() << " differs";
    }
}

TEST(DemoProjectTest, ABuildOverAnOlderOneLeavesNoStaleFile) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // Gives the paths without building, so the leftover file can be put where the build will
    // write.
    const DemoPaths paths = DemoPathsUnder(out.path());
    ASSERT_TRUE(QDir().mkpath(paths.projectFolder));
    const QString stale = QDir(paths.projectFolder).filePath(QStringLiteral("Old.qmp"));
    QFile file(stale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Closed before the build, since Windows can refuse to delete a file that is still open.
    file.close();
    BuildDemoProject(out.path());
    EXPECT_FALSE(QFileInfo::exists(stale)) << "it would be packed with the game";
}

TEST(DemoProjectTest, AnOutputFolderThatCannotBeMadeFailsTheBuild) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // A plain file stands where the output folder should be. No folder can be made there whatever
    // rights the user has, which makes this failure more dependable than a write-protected folder.
    const QString blocker = QDir(out.path()).filePath(QStringLiteral("file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_THROW(BuildDemoProject(blocker), Error);
}

TEST(DemoProjectTest, EveryFileReadsWithoutAnError) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const DemoProject project = BuildDemoProject(out.path());
    // Collects what tk-dump has to read: the package first, then the project files that no branch
    // below takes.
    QStringList dumped{project.paths.package};
    for (const DemoFile& file : project.files) {
        const QString path = QDir(project.paths.projectFolder).filePath(file.name);
        const QString suffix = QFileInfo(path).suffix().toLower();
        // The start-menu file, the icon and the system pictures are no
        // project records: the engine's own readers take them.
        if (suffix == QLatin1String("ini")) {
            // These branches read the bytes that the build reported, while tk-dump below opens the
            // files on disk.
            const IniDocument ini = IniDocument::FromBytes(file.bytes);
            EXPECT_EQ(ini.ReadString(QStringLiteral("Main Menu"), QStringLiteral("Caption Title"), QString()),
                      DemoGameName);
        } else if (suffix == QLatin1String("ico")) {
            EXPECT_GT(DecodeIcon(file.bytes).width, 0) << file.name.toStdString();
        } else if (suffix == QLatin1String("bmp")) {
            EXPECT_TRUE(gfx::DecodePicture(file.bytes, 0).decoded) << file.name.toStdString();
        } else if (suffix == QLatin1String("qsc")) {
            // A script block as the editor saves it: its text and statements.
            ByteStream stream(file.bytes);
            EventScript script;
            ReadEventScript(stream, script, false, ReadContext{});
            // The stored text ends with a line break that the script source does not have.
            EXPECT_EQ(script.Text, ScriptTestScript() + QStringLiteral("\r\n")) << file.name.toStdString();
            EXPECT_TRUE(script.IsCompiled) << file.name.toStdString();
            // Nothing may be left over: a reader that stops early would still have given the right
            // text.
            EXPECT_EQ(stream.remaining(), 0) << file.name.toStdString();
        } else {
            dumped << path;
        }
    }
    for (const QString& path : dumped) {
        QProcess dump;
        dump.start(QStringLiteral(TK_DUMP_PATH), {path});
        // Gives false when the program cannot be started as well as after 30 seconds, so a missing
        // tk-dump fails here and not at the exit code.
        ASSERT_TRUE(dump.waitForFinished(30000)) << path.toStdString();
        EXPECT_EQ(dump.exitCode(), 0) << path.toStdString() << ": " << dump.readAllStandardError().toStdString();
        EXPECT_TRUE(dump.readAllStandardOutput().startsWith('{')) << path.toStdString();
    }
}

// Everything the game shows in its font: the layout's texts, and every text
// constant of the scripts that show or build them.
TEST(DemoProjectTest, TheFontCoversEveryTextOfTheGame) {
    // The status line ends in a number that changes during play, so its prefix is tested with all
    // ten digits.
    QStringList texts{QuestionText, ChoiceYes,  ChoiceNo,  ReplyYes,  ReplyNo,    MenuText,
                      MenuSave,     MenuBack,   MenuQuit,  SavedText, PickUpLogLine, TitleText,
                      TitlePrompt,  ItemName,   StatusPrefix + QStringLiteral("0123456789"), ScriptTestLine};
    // Captures what stands between two quotation marks, without the marks. A script line that
    // holds "Yes" adds the text Yes.
    const QRegularExpression constant(QStringLiteral("\"([^\"]*)\""));
    for (const QString& script :
         {QuestionScript(), MenuScript(), PickUpScript(), StatusValueScript(), ScriptTestScript()})
        for (const QRegularExpressionMatch& match : constant.globalMatch(script)) texts << match.captured(1);
    const Font font = DrawDemoArt().font;
    // \Q parts a box's text from its choices.
    for (const QString& text : texts)
        EXPECT_TRUE(FontCovers(font, QString(text).remove(QStringLiteral("\\Q")))) << text.toStdString();
}

// The references the linkers leave unresolved (index -2, or a map named by
// name or identifier and never found), each described.
QStringList UnresolvedReferences() {
    QStringList found;
    // The Kind of a map reference is an index into Maps once it is resolved. Of the negative
    // values, -2 and -4 are reported here; others pass as references that name no map to find.
    const auto map = [&](const MapReference& reference, const QString& what) {
        if (reference.Kind == -2 || reference.Kind == -4) found << what + QStringLiteral(" \"") + reference.Name + '"';
    };
    // Only -2 counts as unresolved, so a field holding -1 is not reported.
    const auto index = [&](int32_t value, const QString& what) {
        if (value == -2) found << what;
    };
    map(GameSettings.StartMap, QStringLiteral("the start map"));
    map(GameSettings.DefaultInterface, QStringLiteral("the default interface"));
    index(GameSettings.GameInput.Index, QStringLiteral("the default input set"));
    for (const InputSet& set : InputSets)
        for (const InputTrigger& trigger : set.Triggers)
            for (const InputBinding& binding : trigger.Bindings) index(binding.Code, set.Name + " control");
    // Maps is also valid at index -1, so the walk starts there and not at 0.
    for (int32_t m = -1; m <= Maps.UpperBound(); ++m) {
        const GameMap& g = Maps[m];
        // Starts each description with the map's name, so that a failure tells where to look.
        const QString at = g.Name + QStringLiteral(": ");
        for (int type = 0; type < TileSetTypeCount; ++type)
            for (size_t slot = 0; slot < g.TileLayers[type].Slots.size(); ++slot)
                index(g.TileLayers[type].Slots[slot], at + QStringLiteral("tile slot"));
        for (const Door& door : g.Doors) {
            index(door.DoorSetIndex, at + door.Name + " door set");
            map(door.Destination, at + door.Name + " destination");
        }
        for (const Actor& actor : g.Actors)
            for (int part = 0; part < SpritePartCount; ++part)
                index(actor.SpritePartIndex[size_t(part)], at + actor.Name + " sprite part");
        for (const PickUp& pickUp : g.PickUps) {
            index(pickUp.Rewards[0].ItemIndex, at + "pick-up item");
            index(pickUp.EffectIndex, at + "pick-up effect");
        }
        for (const InterfaceField& field : g.Fields) {
            index(field.FontIndex, at + field.Name + " font");
            index(field.EffectIndex, at + field.Name + " effect");
        }
    }
    for (const Player& player : Players)
        for (const InventoryEntry& entry : player.Inventory) index(entry.ItemIndex, QStringLiteral("party item"));
    return found;
}

class DemoPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        // SDL starts before the engine. An assertion that fails in SetUp keeps the test body from
        // running, while TearDown still runs.
        ASSERT_TRUE(StartSdl(error)) << error.toStdString();
        SessionGlobals::ResetAll();
        ASSERT_TRUE(StartPlayerEngine().empty());
        // Messages are collected instead of shown: a real box would wait for a click and hang the
        // test, and the collected texts can be checked at the end.
        ThePlayerHost().display = [this](const PlayerMessageBox& box) { boxes.push_back(box.text); };
    }
    void TearDown() override {
        // The recording function holds a pointer to this fixture, so it must be replaced before
        // the fixture is destroyed.
        ThePlayerHost().display = ShowPlayerMessageBox;
        SessionGlobals::ResetAll();
        InstallPorts({});
    }

    // The folder is deleted with the fixture, after TearDown has reset the globals that hold paths
    // into it.
    QTemporaryDir out;
    QStringList boxes;
};

TEST_F(DemoPackageTest, LoadsAndLinksThroughTheLoadOrderWithNothingUnresolved) {
    ASSERT_TRUE(out.isValid());
    const DemoProject project = BuildDemoProject(out.path());
    // Zero means the package was opened; without it the load steps below would have nothing to
    // read.
    ASSERT_EQ(LoadDataPackage(project.paths.package), 0);
    GameFolder = project.paths.gameFolder;
    GameName = DemoGameName;
    // The user folder lies in the temporary one, so an error log written while loading lands where
    // the check below looks for it and stays out of the real user's files.
    GameUserFolder = QDir(out.path()).filePath(QStringLiteral("user"));
    ASSERT_TRUE(QDir().mkpath(GameUserFolder));
    PlayingFlag = true;

    // The order matters: the game information names the start map and the default interface, and
    // the sets have to be in their tables before linking can turn names into indexes.
    ASSERT_TRUE(LoadGameInformation(true));
    ASSERT_TRUE(LoadSets(false));
    LoadInterfaces();
    LinkAllMaps();
    LinkDefaultInputSets();
    // Maps are read on first use: both, as the walk through the game reads them.
    ResolveMapReference(GameSettings.StartMap, false, true);
    // Kind -2 with a name is a reference still to be looked up by that name, the same state that
    // counts as unresolved above. Resolving it replaces -2 with the map's index.
    MapReference house{-2, HouseMapName, {}};
    ResolveMapReference(house, false, true);
    EXPECT_GE(house.Kind, 0);
    // Linked a second time because the two maps were resolved after the first pass, and their
    // doors, actors and pick-ups need their indexes too.
    LinkAllMaps();

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    // A problem may be logged without a message box, so the log must not exist either; its content
    // is printed if it does.
    EXPECT_FALSE(QFileInfo::exists(QDir(GameUserFolder).filePath(ErrorLogName)))
        << FileBytes(QDir(GameUserFolder).filePath(ErrorLogName)).toStdString();
    const QStringList unresolved = UnresolvedReferences();
    EXPECT_TRUE(unresolved.isEmpty()) << unresolved.join(QStringLiteral("\n")).toStdString();
    EXPECT_GE(GameSettings.StartMap.Kind, 0);
    EXPECT_EQ(GameSettings.GameInput.Index, 0);
    // An assertion, because the Kind is used as an index into Maps on the next line.
    ASSERT_GE(GameSettings.DefaultInterface.Kind, 0);
    EXPECT_EQ(Maps[GameSettings.DefaultInterface.Kind].Shown, 1) << "the screen is turned on";
    ASSERT_EQ(Players.size(), 1u);
    EXPECT_EQ(Players[0].Party.size(), 1u);
}

}  // namespace
}  // namespace tk::demo
