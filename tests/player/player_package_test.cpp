// The test game the player's tests play: its package opens as the player
// opens it, holds what a game ships, and its game state reads; the broken
// and missing game states fail as the session expects them to.

#include "support/player_package.h"

#include "engine/base/error.h"
#include "engine/formats/game_state_file.h"
#include "engine/io/byte_stream.h"
#include "engine/io/data_package.h"
#include "engine/io/ini.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/session/globals.h"
#include "platform/gfx/texture_loader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace tk {
namespace {

using testing::BuildPlayerPackage;
using testing::PlayerGameState;
using testing::PlayerPackageOptions;

// Builds the test game's package with various options and reads it back through the engine's own
// loaders, comparing the result with the bytes and options that went in. BuildPlayerPackage
// returns an object that knows the package's path and the contents of its entries. LoadDataPackage
// fills the global PackageEntries from that path, while ReadState parses an entry's bytes directly
// and needs no loaded package. Both leave their results in globals, so the fixture resets these
// before and after each test.
class PlayerPackageTest : public ::testing::Test {
protected:
    void SetUp() override { SessionGlobals::ResetAll(); }
    void TearDown() override { SessionGlobals::ResetAll(); }

    // Prepares the symbols before the read. The result lands in globals such as GameSettings and
    // GlobalScripts, and a state that cannot be read comes out as a thrown Error.
    static void ReadState(const Bytes& bytes) {
        InitializeSymbols();
        ByteStream stream(bytes);
        ReadGameState(stream, false, GameStateFile);
    }
};

// A file that cannot be opened gives empty bytes, which the caller's size check then reports.
Bytes FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

TEST_F(PlayerPackageTest, PackageOpensWithEveryEntryAGameShipsAndTheIconBesideIt) {
    const auto game = BuildPlayerPackage();
    EXPECT_EQ(QFileInfo(game->folder).fileName(), QStringLiteral("TestGame"));
    ASSERT_EQ(LoadDataPackage(game->package), 0);
    // The order counts, since the loop compares entry i with name i. The size check before it
    // keeps the index in range.
    const QStringList names = {"DATA.INI", "INTRO.qst", "0.qfo", "Start.qmp", "s0.bmp"};
    ASSERT_EQ(PackageEntries.size(), size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(PackageEntries[size_t(i)].name, names[i]);
        ASSERT_NE(game->Entry(names[i]), nullptr) << names[i].toStdString();
        EXPECT_EQ(PackageEntries[size_t(i)].bytes, *game->Entry(names[i])) << names[i].toStdString();
    }
    // Only the package and the icon lie in the game's folder.
    EXPECT_EQ(QDir(game->folder).entryList(QDir::Files | QDir::Hidden), QStringList({"DATA.qRC", "icon.ico"}));

    // The pictures are real ones: the window skin and the icon's header.
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // Asks for S0.BMP where the entry is named s0.bmp, so the lookup must ignore case.
    ASSERT_TRUE(gfx::DecodePicture(GetPackageEntry(QStringLiteral("S0.BMP")), 0, width, height, pixels));
    EXPECT_EQ(width, 32u);
    EXPECT_EQ(height, 32u);
    EXPECT_EQ(pixels[0], 0xFFC0C0C0u);
    // The pixel at column 16 of row 16 in a picture 32 wide, index 528, lies inside the border
    // colour seen at index 0.
    EXPECT_EQ(pixels[16 * 32 + 16], 0xFF203060u);
    const Bytes icon = FileBytes(game->icon);
    // File header, one directory entry, bitmap header, 16 x 16 pixels of four bytes, and a mask of
    // 16 rows padded to four bytes: 6 + 16 + 40 + 1024 + 64 = 1150.
    ASSERT_EQ(icon.size(), 6u + 16u + 40u + 16u * 16u * 4u + 16u * 4u);
    EXPECT_EQ(Bytes(icon.begin(), icon.begin() + 8), (Bytes{0, 0, 1, 0, 1, 0, 16, 16}));
}

TEST_F(PlayerPackageTest, MenuCaptionsAreTheDefaultsWithTheChangesAsked) {
    PlayerPackageOptions options;
    // The name voice options replaces the entry Voice Options despite its case, and a null caption
    // removes its key altogether.
    options.Menu(QStringLiteral("Quit"), QStringLiteral("#"))
        .Menu(QStringLiteral("voice options"), QStringLiteral("&Voices"))
        .Menu(QStringLiteral("Footer"), QString())
        .Menu(QStringLiteral("Start Multiplayer Game"), QStringLiteral("Together"));
    const auto game = BuildPlayerPackage(options);
    const IniDocument ini = IniDocument::FromBytes(*game->Entry(QStringLiteral("DATA.INI")));
    // Returned for a key that is not there, which tells a removed key from an empty caption.
    const QString absent = QStringLiteral("(absent)");
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"Start New Game", "&Start New Game"},
        {"Detail Options", "#"},
        {"Website", "#"},
        {"Quit", "#"},
        {"Voice Options", "&Voices"},
        {"Footer", "(absent)"},
        {"Start Multiplayer Game", "Together"},
        {"Video Width", "640"},
        {"Fullscreen", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadString(testing::MenuSettingsSection, QString::fromUtf8(c.key), absent),
                  QString::fromUtf8(c.value))
            << c.key;
    }
}

TEST_F(PlayerPackageTest, GameStateStartsOnTheOneMapAndItsSystemScriptQuits) {
    PlayerPackageOptions options;
    options.quitAfterMilliseconds = 120;
    const auto game = BuildPlayerPackage(options);
    ReadState(*game->Entry(GameStateFile));
    EXPECT_EQ(GameSettings.StartMap.Name, testing::PlayerStartMapName);
    EXPECT_EQ(GameSettings.StartX, 128);
    EXPECT_TRUE(GlobalScripts[0].IsCompiled);
    EXPECT_FALSE(GlobalScripts[0].Statements.empty());
    // The 120 from the options appears in the script text, whose lines end in CR LF.
    EXPECT_EQ(GlobalScripts[0].Text, QStringLiteral("Pause(120)\r\nQuit"));
    for (size_t s = 1; s < GlobalScripts.size(); ++s) EXPECT_TRUE(GlobalScripts[s].Statements.empty()) << s;
}

TEST_F(PlayerPackageTest, BrokenStateFailsToReadMissingStateIsNoEntryAndExtraEntriesFollow) {
    PlayerPackageOptions options;
    options.gameState = PlayerGameState::Broken;
    const auto broken = BuildPlayerPackage(options);
    ASSERT_NE(broken->Entry(GameStateFile), nullptr);
    EXPECT_THROW(ReadState(*broken->Entry(GameStateFile)), Error);

    options.gameState = PlayerGameState::Missing;
    // The options are reused, with the state left out and one entry of three bytes added.
    options.extraEntries = {{QStringLiteral("0.qit"), Bytes{1, 2, 3}}};
    const auto missing = BuildPlayerPackage(options);
    ASSERT_EQ(LoadDataPackage(missing->package), 0);
    // -1 means not found. The start map is still found, so only the state is left out and not the
    // whole package.
    EXPECT_EQ(FindPackageEntry(GameStateFile), -1);
    EXPECT_NE(FindPackageEntry(QStringLiteral("Start.qmp")), -1);
    // Extra entries follow the game's own.
    ASSERT_FALSE(PackageEntries.empty());
    EXPECT_EQ(PackageEntries.back().name, QStringLiteral("0.qit"));
    EXPECT_EQ(PackageEntries.back().bytes, (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace tk
