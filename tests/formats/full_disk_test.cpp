// Every project-file writer on a disk that fills up: the save is refused with
// the system's reason and the old file is left whole.

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/game_state_upgrades.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "resource_set_test_support.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace tk {
namespace {

class FullDiskTest : public testing::ResourceSetTest {
protected:
    void TearDown() override {
        // Resize takes the highest index, so -1 empties the list and the map appended by a test
        // does not reach the next one.
        Maps.Resize(-1);
        testing::ResourceSetTest::TearDown();
    }
};

// A file that cannot be opened gives an empty array, so a lost file fails the comparison with the
// old contents just as a changed one does.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(FullDiskTest, EveryProjectFileWriterLeavesTheOldFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Apart from the game state writer, the writers below are called for element 0, so each list
    // needs one; otherwise a write could fail for want of an element and not for want of space.
    Maps.Append(GameMap{});
    TileSets[0] = {TileSet{}};
    SpriteSets[0] = {SpriteSet{}};
    DoorSets = {DoorSet{}};
    Effects = {Effect{}};
    Effects[0].Graphics.resize(1);  // an effect draws something
    Items = {Item{}};
    Sounds = {Sound{}};
    InputSets = {InputSet{}};
    CustomEvents = {CustomEvent{}};
    ActorTemplates = {ActorTemplate{}};
    // The lambdas give the writers one signature, since tile and sprite sets take two indexes and
    // the game state none. The order of rows counts: each row leaves its file in the folder, and
    // the file count checked below follows from the row number.
    const struct {
        const char* name;
        std::function<void(const QString&)> write;
    } writers[] = {
        {"Village.qmp", [](const QString& path) { WriteMapFile(path, 0); }},
        {"0.qt0", [](const QString& path) { WriteTileSetFile(path, 0, 0); }},
        {"0.qc0", [](const QString& path) { WriteSpriteSetFile(path, 0, 0); }},
        {"0.qdo", [](const QString& path) { WriteDoorSetFile(path, 0); }},
        {"0.qdy", [](const QString& path) { WriteEffectSetFile(path, 0); }},
        {"0.qit", [](const QString& path) { WriteItemSetFile(path, 0); }},
        {"0.qso", [](const QString& path) { WriteSoundSetFile(path, 0); }},
        {"0.qin", [](const QString& path) { WriteInputSetFile(path, 0); }},
        {"0.qce", [](const QString& path) { WriteCustomEventFile(path, 0); }},
        {"0.qat", [](const QString& path) { WriteActorTemplateFile(path, 0); }},
        {"Intro.qst", [](const QString& path) { WriteGameStateFile(path); }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        const QString path = QDir(folder.path()).filePath(w.name);
        w.write(path);  // the writer works on a disk with room
        {
            QFile old(path);
            // Opening for writing truncates what the writer just saved, so finding this text again
            // later shows that the refused save left the file alone.
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }
        // With no room nothing can be written; with 7 bytes the disk can fill up in the middle of
        // the data.
        for (const size_t room : {size_t(0), size_t(7)}) {
            try {
                // The full disk lives inside the try block, so it is gone before the handler and
                // the checks below run, even when the write throws.
                const testing::FullDisk disk(room);
                w.write(path);
                ADD_FAILURE() << "saved with room for " << room << " bytes";
            } catch (const Error& e) {
                EXPECT_EQ(e.text, "Could not save \"" + path + "\": No space left on device.");
            }
            EXPECT_EQ(ReadAll(path), "old contents");
            // The pointer difference is the index of the row: for the third writer three files are
            // expected, and a fourth would be a leftover of the refused save.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), qsizetype(&w - writers + 1));
        }
    }
}

// A template copied into the project answers nothing, but keeps the old file.
TEST_F(FullDiskTest, ACopiedTemplateLeavesTheOldFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString editor = folder.filePath("editor");
    const QString game = folder.filePath("game");
    ASSERT_TRUE(QDir().mkpath(editor + "/Template/Base/Copy"));
    ASSERT_TRUE(QDir().mkpath(game));
    for (const auto& [path, text] : {std::pair{editor + "/Template/Base/Copy/0.qfo", "template"},
                                     std::pair{game + "/0.qfo", "old contents"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Both folders are globals, so their values are kept and put back at the end. The checks from
    // here on are EXPECT ones, which do not leave the test early and skip that.
    const QString oldEditor = EditorProgramFolder, oldGame = GameFolder;
    EditorProgramFolder = editor;
    GameFolder = game;
    {
        // Three bytes of room are fewer than the eight of the template's text, so the copy cannot
        // be completed.
        const testing::FullDisk disk(3);
        CopyEditorTemplate(QStringLiteral("Template/Base/Copy/0.qfo"), QStringLiteral("0.qfo"));
    }
    EXPECT_EQ(ReadAll(game + "/0.qfo"), "old contents");
    EXPECT_EQ(QDir(game).entryList(QDir::Files), QStringList{"0.qfo"});
    // The same call with room again replaces the file, which shows that the paths were right and
    // the copy above failed for lack of space.
    CopyEditorTemplate(QStringLiteral("Template/Base/Copy/0.qfo"), QStringLiteral("0.qfo"));
    EXPECT_EQ(ReadAll(game + "/0.qfo"), "template");
    EditorProgramFolder = oldEditor;
    GameFolder = oldGame;
}

}  // namespace
}  // namespace tk
