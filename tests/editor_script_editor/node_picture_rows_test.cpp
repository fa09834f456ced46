// The tile rows (picture button or number, the tile picker's request, the
// swap to and from a reference, the reset when the tile set changes) and
// the colour and movement rows (colour and opacity as one ARGB number, the
// reference form, the movement dialogs' values).

#include "node_picture_fixture.h"

#include "editor/project/colors.h"

#include <functional>

namespace tk::test {
namespace {

const QString Q = QStringLiteral("\"");
// Arguments are kept as script text, so a string literal carries its own quotes. Without them a
// word such as Score is taken as a reference. The tags of list entries have the same quoted form.
QString Quote(const char* text) { return Q + QLatin1String(text) + Q; }

// ---- Tile rows ----

struct TileLoadCase {
    const char* name;
    const char* command;
    // An empty list opens the command with its default values.
    Texts stored;
    bool picture;       // the button shows, else the text box
    QRgb pixel;         // the picture's middle, 0 none
    TextBoxMode mode;   // the box's mode in the text form
    QString text;       // what the box shows in the text form
};

// Row n shows argument n, whose value is ArgumentValues[n - 1]: the tile of _Tile is row 3 and
// value 2. The button needs a literal number and a set found in the chosen layer. Floor reads
// TileSets[0] and Upper TileSets[2], so Grass under Upper is not found and the row falls back to
// its number. Tile 300 lies past the sheet but keeps the button, with no picture on it.
TEST_F(NodePictureFixture, ATileRowShowsItsPictureWhenItsTileSetIsFoundElseItsText) {
    const std::vector<TileLoadCase> cases = {
        {"a new row", "_Tile", {}, true, TileColour(0, 0), TextBoxMode::Literal, {}},
        {"tile 7 of Sand", "_Tile", {Quote("Floor"), Quote("Sand"), "7"}, true, TileColour(1, 7),
         TextBoxMode::Literal, {}},
        {"a half rounds to even", "_Tile", {Quote("Floor"), Quote("Grass"), "6.5"}, true, TileColour(0, 6),
         TextBoxMode::Literal, {}},
        {"an upper set", "_Tile", {Quote("Upper"), Quote("Roofs"), "63"}, true, TileColour(2, 63),
         TextBoxMode::Literal, {}},
        {"a tile beyond the sheet", "_Tile", {Quote("Floor"), Quote("Grass"), "300"}, true, 0,
         TextBoxMode::Literal, {}},
        {"an expression", "_Tile", {Quote("Floor"), Quote("Grass"), "Score + 1"}, false, 0, TextBoxMode::Reference,
         "Score + 1"},
        {"a set missing from the layer", "_Tile", {Quote("Upper"), Quote("Grass"), "12"}, false, 0,
         TextBoxMode::Literal, "12"},
        {"the (None) set", "_TileX", {Quote("Floor"), Q + Q, "12"}, false, 0, TextBoxMode::Literal, "12"},
        {"no tile-set type row", "_BareTile", {"3"}, false, 0, TextBoxMode::Literal, "3"},
    };
    for (const TileLoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open(c.command, c.stored));
        // Compared as std::string, since two char pointers would compare addresses. _BareTile has
        // its tile as first argument, the other commands here as third.
        const int32_t row = c.command == std::string("_BareTile") ? 1 : 3;
        const NodeRow& r = Row(row);
        EXPECT_EQ(r.tile.button.visible, c.picture);
        EXPECT_EQ(r.tile.usable, c.picture);
        EXPECT_EQ(r.text.visible, !c.picture);
        EXPECT_TRUE(r.useValue.visible);
        EXPECT_EQ(r.textTag, QStringLiteral("TILE"));
        EXPECT_EQ(r.tile.button.left, 168);
        EXPECT_EQ(r.tile.button.width, 37);
        EXPECT_EQ(r.tile.button.top, r.label.top - 2);
        // TilePixel gives 0 only when there is no picture, as it sets the alpha bits of a real
        // pixel. Tile 7 of Sand is red 28, green 40, blue 200, so a wrong set or tile shows up as
        // another colour.
        EXPECT_EQ(TilePixel(row), c.pixel);
        if (!c.picture) {
            EXPECT_EQ(r.textMode, c.mode);
            EXPECT_EQ(r.textValue, c.text);
        }
        // RowHeight measures down to the next row, so it cannot be used on the last one.
        if (row + 1 < int32_t(editor.rows.size())) {
            // The picture makes the row 40 - 22 = 18 taller than the text box. Later tests expect
            // the rows below to move by this 18.
            EXPECT_EQ(RowHeight(row), c.picture ? 40 : 22);
        }
        // A tile row is listed even while it shows the text box.
        EXPECT_EQ(editor.TileRows, std::vector<int32_t>{row});
    }
}

// Both tiles share the layer of row 1, but each takes its set from the row just above it: row 3
// from row 2, row 5 from row 4.
TEST_F(NodePictureFixture, TwoTileRowsAreListedInRowOrderEachWithItsOwnSet) {
    ASSERT_TRUE(Open("_TwoTiles", {Quote("Floor"), Quote("Grass"), "1", Quote("Sand"), "2"}));
    EXPECT_EQ(editor.TileRows, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(TilePixel(3), TileColour(0, 1));
    EXPECT_EQ(TilePixel(5), TileColour(1, 2));
}

TEST_F(NodePictureFixture, TheTileButtonOpensThePickerAndTakesItsTile) {
    ASSERT_TRUE(Open("_Tile", {Quote("Floor"), Quote("Sand"), "4.5", "1"}));
    // The click only returns what the picker needs; the tile changes when TilePicked brings the
    // answer. Layer 0 and set 1 are indices, Sand being TileSets[0][1], and 4.5 rounds to the even
    // 4.
    const NodeEditorModel::TilePick pick = editor.TileClicked(3);
    EXPECT_TRUE(pick.refusal.isEmpty());
    ASSERT_TRUE(pick.pick);
    EXPECT_EQ(pick.layer, 0);
    EXPECT_EQ(pick.tileSet, 1);
    EXPECT_EQ(pick.tile, 4) << "the value as a byte";
    const int32_t below = Row(4).label.top;

    editor.TilePicked(3, 7);
    EXPECT_EQ(editor.ArgumentValues[2], QStringLiteral("7"));
    EXPECT_EQ(TilePixel(3), TileColour(1, 7));
    EXPECT_TRUE(Row(3).tile.button.visible);
    EXPECT_EQ(Row(4).label.top, below) << "nothing moves";
    ASSERT_TRUE(editor.Accept().refusal.isEmpty());
    EXPECT_EQ(CurrentNode.Arguments, (Texts{Quote("Floor"), Quote("Sand"), "7", "1"}));
}

struct TileRefusalCase {
    const char* name;
    const char* command;
    Texts stored;
    // Applied to the opened editor before the click; left empty when the stored values alone cause
    // the refusal.
    std::function<void(NodeEditorModel&)> change;
    QString refusal;
};

TEST_F(NodePictureFixture, TheTileButtonRefusesWithoutAUsableTileSet) {
    const QString first = QStringLiteral("You must select a tile-set first.");
    // Gives the selected entry a tag that its list does not offer, to reach refusals that a normal
    // choice cannot cause. The row and tag are captured by value because the returned lambda
    // outlives this call.
    const auto renameEntry = [](int32_t row, const char* tag) {
        return [row, tag](NodeEditorModel& e) {
            NodeRow& r = e.rows[size_t(row)];
            for (size_t i = 0; i < r.enums.entries.size(); ++i)
                if (r.enums.selected[i]) r.enums.entries[i].tag = Quote(tag);
        };
    };
    // The cases change the rows' flags and tags directly. EnumSelectionChanged would reset the
    // tile and could swap the button for the text box before the click.
    const std::vector<TileRefusalCase> cases = {
        {"the (None) set", "_TileX", {Quote("Floor"), Q + Q, "0"}, {},
         QStringLiteral("You must pick a tile-set if you want to select a specific tile.")},
        {"no set chosen", "_Tile", {Quote("Floor"), Quote("Grass"), "0"},
         [](NodeEditorModel& e) { e.rows[2].enums.selected.assign(e.rows[2].enums.entries.size(), false); }, first},
        {"no layer chosen", "_Tile", {Quote("Floor"), Quote("Grass"), "0"},
         [](NodeEditorModel& e) { e.rows[1].enums.selected.assign(e.rows[1].enums.entries.size(), false); }, first},
        {"an unknown layer", "_Tile", {Quote("Floor"), Quote("Grass"), "0"}, renameEntry(1, "Middle"),
         QStringLiteral("Tile-set layer \"Middle\" is invalid.")},
        {"a set of another layer", "_Tile", {Quote("Floor"), Quote("Grass"), "0"}, renameEntry(2, "Roofs"),
         QStringLiteral("Tile-set \"Roofs\" does not exist. Ensure you picked the correct tile-set layer.")},
    };
    for (const TileRefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open(c.command, c.stored));
        // Calling an empty std::function would throw.
        if (c.change) c.change(editor);
        const NodeEditorModel::TilePick pick = editor.TileClicked(3);
        EXPECT_FALSE(pick.pick);
        EXPECT_EQ(pick.refusal, c.refusal);
        EXPECT_EQ(editor.ArgumentValues[2], c.stored[2]) << "the value is unchanged";
    }
}

TEST_F(NodePictureFixture, WithoutATileSetTheButtonGivesWayToTheNumber) {
    ASSERT_TRUE(Open("_Tile", {Quote("Floor"), Quote("Grass"), "5", "1"}));
    const int32_t below = Row(4).label.top;
    const int32_t height = editor.innerHeight;
    // Clearing the flags directly leaves the button as it is. TilePicked then finds no set and
    // swaps the picture for the box, so the row and the window both lose 18.
    editor.rows[2].enums.selected.assign(editor.rows[2].enums.entries.size(), false);
    editor.TilePicked(3, 2);
    EXPECT_FALSE(Row(3).tile.button.visible);
    EXPECT_FALSE(Row(3).tile.usable);
    EXPECT_TRUE(Row(3).tile.picture.isNull());
    ASSERT_TRUE(Row(3).text.visible);
    EXPECT_EQ(Row(3).textValue, QStringLiteral("2")) << "the box shows the row's tile";
    EXPECT_EQ(Row(3).textMode, TextBoxMode::Literal);
    EXPECT_EQ(Row(4).label.top, below - 18);
    EXPECT_EQ(editor.innerHeight, height - 18);
}

TEST_F(NodePictureFixture, ATileRowTurnsIntoAReferenceAndBackToItsButton) {
    ASSERT_TRUE(Open("_Tile", {Quote("Floor"), Quote("Grass"), "5", "1"}));
    const int32_t below = Row(4).label.top;
    // The reference form uses the text box, so the row shrinks by 18. The old number is not
    // remembered: clearing the reference later gives tile 0, not 5.
    editor.SetArgumentReference(3, QStringLiteral("Score"));
    EXPECT_FALSE(Row(3).tile.button.visible);
    EXPECT_TRUE(Row(3).text.visible);
    EXPECT_EQ(Row(3).textMode, TextBoxMode::Reference);
    EXPECT_EQ(editor.ArgumentValues[2], QStringLiteral("Score"));
    EXPECT_EQ(Row(4).label.top, below - 18);

    // "(None)" in the picker: the row goes back to its button on tile 0.
    editor.SetArgumentReference(3, QString());
    EXPECT_TRUE(Row(3).tile.button.visible);
    EXPECT_FALSE(Row(3).text.visible);
    EXPECT_EQ(TilePixel(3), TileColour(0, 0));
    EXPECT_EQ(editor.ArgumentValues[2], QStringLiteral("0"));
    EXPECT_EQ(Row(4).label.top, below);
}

// With no tile set to draw from, the row cannot return to a button. Reference and number share the
// same box, so the rows below stay where they are.
TEST_F(NodePictureFixture, ATileRowWithoutATileSetReturnsFromAReferenceToANumber) {
    ASSERT_TRUE(Open("_BareTile", {"Score", "1"}));
    const int32_t below = Row(2).label.top;
    editor.SetArgumentReference(1, QString());
    EXPECT_FALSE(Row(1).tile.button.visible);
    EXPECT_TRUE(Row(1).text.visible);
    EXPECT_EQ(Row(1).textValue, QStringLiteral("0"));
    EXPECT_EQ(Row(1).textMode, TextBoxMode::Literal);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("0"));
    EXPECT_EQ(Row(2).label.top, below);
    // Typing keeps to the number box's rules.
    editor.TextChanged(1, QStringLiteral("9"));
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("9"));
}

TEST_F(NodePictureFixture, AnotherTileSetOrLayerResetsTheTileToZero) {
    ASSERT_TRUE(Open("_Tile", {Quote("Floor"), Quote("Grass"), "5", "1"}));
    // Tile 5 of Grass is not carried over to Sand. The entry is looked up by its quoted tag, so
    // the test does not depend on the list's order.
    editor.EnumSelectionChanged(2, {EntryIndex(2, Quote("Sand"))});
    EXPECT_EQ(editor.ArgumentValues[2], QStringLiteral("0"));
    EXPECT_EQ(TilePixel(3), TileColour(1, 0));
    EXPECT_TRUE(Row(3).tile.button.visible);

    const int32_t below = Row(4).label.top;
    editor.EnumSelectionChanged(1, {EntryIndex(1, Quote("Upper"))});
    EXPECT_EQ(editor.ArgumentValues[2], QStringLiteral("0"));
    // The refilled set list has no choice yet: the number shows.
    EXPECT_TRUE(Row(3).text.visible);
    EXPECT_EQ(Row(3).textValue, QStringLiteral("0"));
    EXPECT_EQ(Row(4).label.top, below - 18);
    // EntryIndex has to run after the layer change: Roofs is in the list only once it holds the
    // sets of Upper.
    editor.EnumSelectionChanged(2, {EntryIndex(2, Quote("Roofs"))});
    EXPECT_TRUE(Row(3).tile.button.visible);
    EXPECT_EQ(TilePixel(3), TileColour(2, 0));
    EXPECT_EQ(Row(4).label.top, below);
}

TEST_F(NodePictureFixture, ATileRowShowingAReferenceKeepsItsBoxWhenTheTileSetChanges) {
    ASSERT_TRUE(Open("_Tile", {Quote("Floor"), Quote("Grass"), "Level", "1"}));
    const int32_t below = Row(4).label.top;
    // Sand is a usable set, yet the button does not come back. The change replaces the reference
    // Level by 0 and turns the box to number mode, and since the box stays, nothing below moves.
    editor.EnumSelectionChanged(2, {EntryIndex(2, Quote("Sand"))});
    EXPECT_EQ(editor.ArgumentValues[2], QStringLiteral("0"));
    EXPECT_TRUE(Row(3).text.visible);
    EXPECT_FALSE(Row(3).tile.button.visible);
    EXPECT_EQ(Row(3).textValue, QStringLiteral("0"));
    EXPECT_EQ(Row(3).textMode, TextBoxMode::Literal);
    EXPECT_EQ(Row(4).label.top, below);
}

TEST_F(NodePictureFixture, AnUntickedTriggerArgumentDisablesItsButtonsAndSlider) {
    // Set before Open, which builds the rows, and still on for the second Open below.
    editor.TriggerArgumentMode = true;
    ASSERT_TRUE(Open("_Tint", {"", "1"}));
    EXPECT_FALSE(Row(1).colour.button.enabled);
    EXPECT_FALSE(Row(1).colour.opacity.enabled);
    // Ticking the argument enables its controls and gives it a default: opaque black, 0xFF000000
    // or -16777216, for this colour, and 0 for the tile further down.
    editor.ParameterClicked(1, true);
    EXPECT_TRUE(Row(1).colour.button.enabled);
    EXPECT_TRUE(Row(1).colour.opacity.enabled);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("-16777216"));

    ASSERT_TRUE(Open("_Tile", {Quote("Floor"), Quote("Grass"), "", "1"}));
    EXPECT_FALSE(Row(3).tile.button.enabled);
    editor.ParameterClicked(3, true);
    EXPECT_TRUE(Row(3).tile.button.enabled);
    EXPECT_TRUE(Row(3).tile.button.visible);
    EXPECT_EQ(editor.ArgumentValues[2], QStringLiteral("0"));
}

// ---- Colour rows ----

struct ColourLoadCase {
    const char* command;
    Texts stored;
    // Red is in the low byte here, while the stored ARGB number has blue there: stored 0xFF0000
    // becomes 0x0000FF.
    int32_t colour;   // the button's editor colour
    bool slider;      // the opacity slider shows
    int32_t opacity;  // its value
};

// The stored number is read as 0xAARRGGBB. -2130771968 is 0x80FF0000, so opacity 128 and red.
// 1193046.4 rounds to 0x123456, shown as 0x563412 with opacity 0. A new _Tint, or one holding text
// that is no number, starts at opaque black, and a new _Glow at opaque white.
TEST_F(NodePictureFixture, AColourRowShowsTheStoredColourAndOpacity) {
    const std::vector<ColourLoadCase> cases = {
        {"_Tint", {"-16777216"}, 0x000000, true, 255},
        {"_Tint", {"16711680"}, 0x0000FF, true, 0},
        {"_Tint", {"-2130771968"}, 0x0000FF, true, 128},
        {"_Tint", {"1193046.4"}, 0x563412, true, 0},
        {"_Tint", {}, 0x000000, true, 255},
        {"_Tint", {Quote("red")}, 0x000000, true, 255},
        {"_Glow", {}, 0xFFFFFF, true, 255},
        {"_Paint", {"-65536"}, 0x0000FF, false, 255},
        {"_Shade", {}, 0x000000, false, 255},
    };
    for (const ColourLoadCase& c : cases) {
        // These cases have no name, so command and value identify them. stored[0] may be read only
        // when the list is not empty.
        SCOPED_TRACE(std::string(c.command) + " " + (c.stored.empty() ? "default" : c.stored[0].toStdString()));
        ASSERT_TRUE(Open(c.command, c.stored));
        const ColourRowState& state = Row(1).colour;
        EXPECT_EQ(state.colour, c.colour);
        EXPECT_TRUE(state.button.visible);
        EXPECT_EQ(state.button.left, 168);
        EXPECT_EQ(state.button.width, 101);
        EXPECT_EQ(state.opacity.visible, c.slider);
        // COLOR:RGB and plain COLOR have no opacity to set: the slider is hidden and its tag holds
        // FAKE.
        EXPECT_EQ(state.opacityTag, c.slider ? QString() : QStringLiteral("FAKE"));
        if (c.slider) {
            EXPECT_EQ(state.opacityValue, c.opacity);
            // The button ends at 168 + 101 = 269, and the slider starts 3 further on.
            EXPECT_EQ(state.opacity.left, 272);
        }
        EXPECT_FALSE(Row(1).text.visible);
        EXPECT_TRUE(Row(1).useValue.visible);
        // _Glow and _Shade have a single argument, so there is no next row to measure to.
        if (editor.rows.size() > 2) {
            EXPECT_EQ(RowHeight(1), 24);
        }
    }
}

struct ColourEditCase {
    const char* name;
    const char* command;
    Texts stored;
    std::function<void(NodeEditorModel&)> edit;
    QString expected;
};

TEST_F(NodePictureFixture, TheColourAndItsOpacityAreStoredAsOneArgbNumber) {
    // Plays a whole use of the chooser on row 1: the click, then its answer, with -1 for a
    // cancelled chooser. ASSERT_TRUE needs a function returning void and leaves only the inner
    // lambda, not the test.
    const auto choose = [](int32_t colour) {
        return [colour](NodeEditorModel& e) {
            const NodeEditorModel::ColourChoice choice = e.ColourClicked(1);
            ASSERT_TRUE(choice.choose);
            e.ColourChosen(1, colour);
        };
    };
    // The result is opacity * 2^24 plus RRGGBB, written as a signed 32-bit number. Black with 128
    // is 0x80000000, or -2147483648. Red without a slider counts as opaque: 0xFFFF0000, or -65536.
    // Of 0x7F00FF00 only the green part is used, giving 0xFF00FF00, or -16711936.
    const std::vector<ColourEditCase> cases = {
        {"opacity 128 on black", "_Tint", {"-16777216"}, [](NodeEditorModel& e) { e.OpacityChanged(1, 128); },
         "-2147483648"},
        {"red with 128", "_Tint", {"-16777216"},
         [&](NodeEditorModel& e) {
             // The slider moves first, so the new colour has to keep its 128 and not go back to
             // 255: 0x80FF0000.
             e.OpacityChanged(1, 128);
             choose(0x0000FF)(e);
         },
         "-2130771968"},
        {"red without opacity", "_Paint", {"-16777216"}, choose(0x0000FF), "-65536"},
        {"a colour whose top byte is ignored", "_Paint", {"0"}, choose(0x7F00FF00), "-16711936"},
        {"a cancelled chooser writes the shown colour", "_Tint", {Quote("red")}, choose(-1), "-16777216"},
        {"a plain colour is opaque", "_Shade", {"0"}, choose(-1), "-16777216"},
        {"white", "_Glow", {}, choose(-1), "-1"},
    };
    for (const ColourEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open(c.command, c.stored));
        c.edit(editor);
        EXPECT_EQ(editor.ArgumentValues[0], c.expected);
    }
}

TEST_F(NodePictureFixture, TheChooserStartsOnTheButtonsColour) {
    ASSERT_TRUE(Open("_Tint", {"16711680"}));
    // The chooser gets the colour in the button's byte order, so the stored red 0xFF0000 arrives
    // as 0x0000FF.
    const NodeEditorModel::ColourChoice choice = editor.ColourClicked(1);
    EXPECT_TRUE(choice.choose);
    EXPECT_EQ(choice.colour, 0x0000FF);
}

TEST_F(NodePictureFixture, WhileLoadingTheColourRowsRecomputeButOpenNothing) {
    ASSERT_TRUE(Open("_Tint", {"16711680"}));
    // Set by hand to act as if the rows were still being filled. OpacityChanged then keeps 10 on
    // the slider but stores nothing. ColourClicked asks for no chooser, yet it stores the colour
    // with that 10: 0x0AFF0000, or 184483840.
    editor.Loading = true;
    editor.OpacityChanged(1, 10);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("16711680"));
    EXPECT_FALSE(editor.ColourClicked(1).choose);
    EXPECT_EQ(editor.ArgumentValues[0], QString::number(ColorToArgb(0x0000FF, 10)));
}

TEST_F(NodePictureFixture, AColourReferenceShowsInTheBoxAndTheColourComesBack) {
    ASSERT_TRUE(Open("_Tint", {"Score", "1"}));
    EXPECT_FALSE(Row(1).colour.button.visible);
    EXPECT_FALSE(Row(1).colour.opacity.visible);
    EXPECT_TRUE(Row(1).text.visible);
    EXPECT_EQ(Row(1).textValue, QStringLiteral("Score"));
    EXPECT_EQ(Row(1).textMode, TextBoxMode::Reference);
    EXPECT_EQ(RowHeight(1), 22);
    // Measured in the reference form, where the row is 22 high. The colour button's row is 24
    // high, which gives the + 2 further down.
    const int32_t below = Row(2).label.top;

    editor.SetArgumentReference(1, QString());
    EXPECT_TRUE(Row(1).colour.button.visible);
    EXPECT_TRUE(Row(1).colour.opacity.visible);
    EXPECT_FALSE(Row(1).text.visible);
    EXPECT_EQ(Row(2).label.top, below + 2);
    // Loading has to be off again, since a slider change made while it is on is not stored.
    EXPECT_FALSE(editor.Loading);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("-16777216")) << "the button's colour, recomputed";

    editor.SetArgumentReference(1, QStringLiteral("Level"));
    EXPECT_FALSE(Row(1).colour.button.visible);
    EXPECT_EQ(Row(2).label.top, below);
    ASSERT_TRUE(editor.Accept().refusal.isEmpty());
    EXPECT_EQ(CurrentNode.Arguments[0], QStringLiteral("Level"));
}

TEST_F(NodePictureFixture, AColourWithoutOpacityKeepsItsSliderHiddenBackFromAReference) {
    ASSERT_TRUE(Open("_Paint", {"Score", "1"}));
    // The way back must show the button alone. Opacity still counts as 255, so black is stored as
    // 0xFF000000.
    editor.SetArgumentReference(1, QString());
    EXPECT_TRUE(Row(1).colour.button.visible);
    EXPECT_FALSE(Row(1).colour.opacity.visible);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("-16777216"));
}

TEST_F(NodePictureFixture, AColourRowMakesTheTimedChangeTwoRowsBelowShow) {
    ASSERT_TRUE(Open("_Fade", {"-1", "0", "500"}));
    // The colour in row 1 is remembered as the last row that can change over time. The operator is
    // row 2, so the LERP argument in row 3 stands two below the colour and gets its time part.
    EXPECT_EQ(editor.LastLerpableRow, 1);
    EXPECT_TRUE(Row(3).time.exists);
}

TEST_F(NodePictureFixture, AColourBeyondALongFailsTheLoad) {
    // 4294967296 is 2^32, one more than 32 bits can hold. The value is not cut down to fit: the
    // load fails, an error text is kept and OK is disabled.
    EXPECT_FALSE(Open("_Tint", {"4294967296", "1"}));
    EXPECT_FALSE(editor.LoadError.isEmpty());
    EXPECT_FALSE(editor.ok.enabled);
}

// ---- Movement rows ----

TEST_F(NodePictureFixture, AMovementListGoesThroughTheDialogUnchanged) {
    // Each pair is the stored text and the list it is read into.
    const std::vector<std::pair<QString, std::vector<int32_t>>> cases = {
        {"5, 7", {5, 7}},
        {"", {}},
        {"-2147483148, 4", {-2147483148, 4}},
    };
    for (const auto& [stored, list] : cases) {
        SCOPED_TRACE(stored.toStdString());
        // MovementList is a global shared with the dialog. The leftover 99 shows that loading
        // replaces the list, even when the row has no movements.
        MovementList = {99};
        ASSERT_TRUE(Open("_Walk", {stored}));
        EXPECT_EQ(MovementList, list) << "the row's list after loading";
        EXPECT_EQ(Row(1).complexFlagKind, QStringLiteral("CHARMOVE"));
        EXPECT_FALSE(Row(1).colour.flagDescribed);
        EXPECT_FALSE(Row(1).useValue.exists);
        // The click puts the row's list into MovementList and names the dialog to open;
        // MovementDialogClosed writes the list back as text. With no edit in between, the text has
        // to come out as it went in.
        EXPECT_EQ(editor.ComplexFlagClicked(1), NodeEditorModel::MovementDialog::MovementList);
        EXPECT_EQ(MovementList, list);
        editor.MovementDialogClosed(1);
        EXPECT_EQ(editor.ArgumentValues[0], stored);
    }
}

// Reading counts on a blank after the comma. Without it the second entry becomes 0, not 2, and
// closing the dialog stores that reading even though nothing was edited.
TEST_F(NodePictureFixture, AMovementListWithoutItsBlankReadsTheNextEntryAsZero) {
    ASSERT_TRUE(Open("_Walk", {"1,2"}));
    EXPECT_EQ(MovementList, (std::vector<int32_t>{1, 0}));
    editor.ComplexFlagClicked(1);
    editor.MovementDialogClosed(1);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("1, 0"));
}

TEST_F(NodePictureFixture, TwoMovementRowsEditTheirOwnLists) {
    ASSERT_TRUE(Open("_Routes", {"5, 7", "3"}));
    EXPECT_EQ(RowHeight(1), 24);
    editor.ComplexFlagClicked(1);
    EXPECT_EQ(MovementList, (std::vector<int32_t>{5, 7}));
    // Plays an edit in the dialog. The click on row 2 must then load that row's own 3; otherwise
    // it would open on 9, 10, 11 and store them in the wrong row.
    MovementList = {9, 10, 11};
    editor.MovementDialogClosed(1);
    editor.ComplexFlagClicked(2);
    EXPECT_EQ(MovementList, std::vector<int32_t>{3});
    MovementList.clear();
    editor.MovementDialogClosed(2);
    EXPECT_EQ(editor.ArgumentValues, (Texts{"9, 10, 11", ""}));
    // A row may hold no movements while it is edited, but Accept refuses it and names the
    // argument, here Second.
    EXPECT_EQ(editor.Accept().refusal,
              QStringLiteral("You must specify at least one movement for the Second option."));
}

TEST_F(NodePictureFixture, AnAutoMovementRowShowsItsValueAndEachOpensOnItsOwn) {
    // Left in the global before loading: row 1 must describe its own 3 and not this 42.
    MovementValue = 42;
    ASSERT_TRUE(Open("_Roam", {"3", "Walk", "8"}));
    EXPECT_TRUE(Row(1).colour.flagDescribed);
    EXPECT_EQ(Row(1).colour.flagValue, 3);
    EXPECT_FALSE(Row(2).colour.flagDescribed) << "no number: \". . .\"";
    EXPECT_FALSE(Row(3).colour.flagDescribed) << "another kind describes nothing";

    EXPECT_EQ(editor.ComplexFlagClicked(1), NodeEditorModel::MovementDialog::AutoMovement);
    EXPECT_EQ(MovementValue, 3);
    MovementValue = 5;
    editor.MovementDialogClosed(1);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("5"));
    EXPECT_EQ(Row(1).colour.flagValue, 5);

    // A row that holds no number opens on the value the dialog holds.
    MovementValue = 6;
    // Walk is no number, so the click leaves MovementValue alone. Closing then stores the 6, and
    // from there on the row has a value to describe.
    EXPECT_EQ(editor.ComplexFlagClicked(2), NodeEditorModel::MovementDialog::AutoMovement);
    EXPECT_EQ(MovementValue, 6);
    editor.MovementDialogClosed(2);
    EXPECT_EQ(editor.ArgumentValues[1], QStringLiteral("6"));
    EXPECT_TRUE(Row(2).colour.flagDescribed);

    // COMPLEXFLAG:OTHER opens no dialog, and closing stores nothing: the value stays 8 although
    // MovementValue is 6.
    EXPECT_EQ(editor.ComplexFlagClicked(3), NodeEditorModel::MovementDialog::None);
    editor.MovementDialogClosed(3);
    EXPECT_EQ(editor.ArgumentValues[2], QStringLiteral("8"));
}

TEST_F(NodePictureFixture, TheMovementButtonFollowsTheWindowsWidth) {
    ASSERT_TRUE(Open("_Routes", {"5", "6"}));
    editor.Resize(500);
    // The left edge stays at 168 and only the width follows the window: 500 - 173 = 327, so the
    // button ends at 495, 5 short of the window's width.
    EXPECT_EQ(Row(1).complexFlag.width, 500 - 173);
    EXPECT_EQ(Row(1).complexFlag.left, 168);
}

}  // namespace
}  // namespace tk::test
