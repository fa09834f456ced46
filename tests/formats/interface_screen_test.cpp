// An interface designed for another screen than the game's: a read for play
// moves its fields onto the game's screen, while the editor's read keeps the
// stored sizes, so that opening and saving it writes the same bytes.

#include "engine/formats/map_file.h"
#include "engine/model/game_map.h"
#include "map_test_support.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::SameBytes;

class InterfaceScreenTest : public testing::MapTest {};

Bytes MenuDesignedAt800x600() {
    GameMap menu;
    menu.IsInterface = true;
    menu.DesignWidth = 800;
    menu.DesignHeight = 600;
    menu.Fields.resize(3);
    // Centred, without edge flags.
    menu.Fields[0].X = 101;
    menu.Fields[0].Y = 77;
    // Held by the left and right edges.
    menu.Fields[1].EdgeFlags = 1 | 4;
    menu.Fields[1].X = 13;
    menu.Fields[1].Width = 100;
    // Held by the right and bottom edges.
    menu.Fields[2].EdgeFlags = 4 | 8;
    menu.Fields[2].X = 700;
    menu.Fields[2].Y = 550;
    return BuildMapFile(menu);
}

TEST_F(InterfaceScreenTest, TheEditorSavesWhatItReadWhilePlayAdaptsToTheGamesScreen) {
    const Bytes file = MenuDesignedAt800x600();
    const ReadContext editor{.Host = HostProgram::Editor, .ScreenWidth = 1024, .ScreenHeight = 768};
    const GameMap opened = ReadMapFile(file, QStringLiteral("Menu.qui"), editor);
    EXPECT_FLOAT_EQ(opened.Fields[0].X, 101.0f);
    EXPECT_EQ(opened.Fields[1].Width, 100);
    EXPECT_TRUE(SameBytes(BuildMapFile(opened), file));

    for (const HostProgram host : {HostProgram::TestPlay, HostProgram::Player}) {
        ReadContext play = editor;
        play.Host = host;
        play.Playing = true;
        const GameMap played = ReadMapFile(file, QStringLiteral("Menu.qui"), play);
        // 101 + 112 and 77 + 84, snapped down to multiples of 8.
        EXPECT_FLOAT_EQ(played.Fields[0].X, 208.0f);
        EXPECT_FLOAT_EQ(played.Fields[0].Y, 160.0f);
        EXPECT_EQ(played.Fields[1].Width, 128);
        EXPECT_FLOAT_EQ(played.Fields[2].X, 920.0f);
        EXPECT_FLOAT_EQ(played.Fields[2].Y, 712.0f);
    }
}

}  // namespace
}  // namespace tk
