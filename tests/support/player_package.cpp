/*
 * Builds a small playable game on disk from code alone. BuildPlayerPackage collects each file's
 * bytes as a named entry, stages the entries as files, packs those into the data package and puts
 * the icon beside it. Maps, font and game state are filled in as engine models and turned into
 * bytes by the engine's writers, while bitmaps and the icon are laid out byte by byte here. The
 * game state goes through the global GameSettings and GlobalScripts, so it is built inside an
 * editor-form scope. Entries refer to each other by fixed names and identifiers, which must agree
 * wherever they are repeated.
 */
#include "support/player_package.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/font_file.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/map_file.h"
#include "engine/io/data_package.h"
#include "engine/io/data_package_writer.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>

namespace tk::testing {

namespace {

// Appends the low width bytes of the value, lowest first: 24 at width 2 gives 18 00 in hex. At
// width 3 a colour 0xRRGGBB loses its top byte and comes out blue first, as a 24-bit bitmap wants
// it. The width must not exceed 4, since the value has 32 bits.
void PutLe(Bytes& out, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// The glyph sheet: a light cell on black for each of the 96 characters from
// 32, sixteen to a row of 16-pixel cells.
constexpr int32_t GlyphCell = 16;
constexpr int32_t GlyphsPerRow = 256 / GlyphCell;
constexpr int32_t FirstGlyph = 32, GlyphCount = 96;

// Each light cell is the inner 12 x 12 pixels, leaving a dark edge of two between neighbours.
// Pixel (18, 2) lies in cell 1 at (2, 2) and is light; (2, 2) lies in cell 0, the space, and stays
// black. The 96 glyphs fill six rows, so everything from y = 96 down is black too.
uint32_t GlyphSheetColour(int32_t x, int32_t y) {
    const int32_t cx = x % GlyphCell, cy = y % GlyphCell;
    const bool inside = cx >= 2 && cx < GlyphCell - 2 && cy >= 2 && cy < GlyphCell - 2;
    const int32_t glyph = (y / GlyphCell) * GlyphsPerRow + x / GlyphCell;
    return inside && glyph > 0 && glyph < GlyphCount ? 0xFFFFFFu : 0x000000u;
}

// Shared by the font entry and the title's caption, which finds its font by this identifier; the
// two must stay equal.
const UniqueId TestFontId{{0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};

Font TestFont() {
    Font font;
    font.Name = QStringLiteral("Plain");
    font.Id = TestFontId;
    font.FaceName = QStringLiteral("Sans");
    font.Size = 12;
    font.Picture.tgKind = calvix::GraphicPicture;
    font.Picture.tgPicture = BuildBitmapFile(256, 256, &GlyphSheetColour);
    // Glyph positions are fractions of the 256-pixel sheet, so a cell is 1/16. Glyph 33 has code
    // 65 ("A"), column 1 and row 2, hence U 0.0625 and V 0.125. A change of the sheet's size must
    // be made here and in GlyphsPerRow as well.
    const float cell = float(GlyphCell) / 256.0f;
    for (int32_t g = 0; g < GlyphCount; ++g) {
        FontGlyph glyph;
        glyph.Code = int16_t(FirstGlyph + g);
        glyph.U = float(g % GlyphsPerRow) * cell;
        glyph.V = float(g / GlyphsPerRow) * cell;
        glyph.Width = glyph.Height = cell;
        font.Glyphs.push_back(glyph);
    }
    return font;
}

// The window skin: a framed square.
uint32_t SkinColour(int32_t x, int32_t y) {
    // The frame is two pixels wide only on a 32 x 32 picture, the size BuildPlayerPackage asks
    // for.
    const bool border = x < 2 || y < 2 || x >= 30 || y >= 30;
    return border ? 0xC0C0C0u : 0x203060u;
}

constexpr int32_t MapCells = 8;

// Called once for the map's own entry and once for its identifier in the game state, so the result
// must be the same on each call; a random identifier would break the link.
GameMap StartMap() {
    GameMap map;
    map.Name = map.FileName = PlayerStartMapName;
    map.Id = UniqueId{{0x5A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    // The upper bounds are inclusive: cells 0 to 7 on each axis, which makes the 64 values given
    // to each layer's grids below.
    map.UpperX = MapCells - 1;
    map.UpperY = MapCells - 1;
    map.UpperZ = 0;
    for (TileLayer& layer : map.TileLayers) {
        layer.SlotGrid.assign(size_t(MapCells * MapCells), 0);
        layer.TileGrid.assign(size_t(MapCells * MapCells), 0);
    }
    return map;
}

// Like StartMap, built separately for the entry and for the reference in the game state. The text
// changes only the caption, so both calls yield the same identifier.
GameMap TitleInterface(const QString& text) {
    GameMap title;
    title.Name = title.FileName = PlayerTitleName;
    title.Id = UniqueId{{0x71, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    title.IsInterface = true;
    title.DesignWidth = 640;
    title.DesignHeight = 480;
    InterfaceField caption;
    caption.Name = caption.Title = QStringLiteral("Caption");
    caption.Kind = uint8_t(FieldKind::TextGraphic);
    caption.X = 96;
    caption.Y = 40;
    caption.Width = 100;
    caption.Height = 20;
    caption.Value = Variant(text);
    // Named by identifier, as the editor stores it.
    caption.FontIndex = -2;
    caption.FontId = TestFontId;
    title.Fields.push_back(caption);
    return title;
}

// The project form of the game state: the start map by name, the start
// position in its middle, and system script 0 compiled from its text.
Bytes BuildGameStateEntry(const PlayerPackageOptions& options, const QString& stagingFolder) {
    GameSettings.StartMap = MapReference{-2, PlayerStartMapName, StartMap().Id};
    // 8 / 2 * 32 puts the start at 128 on both axes.
    GameSettings.StartX = GameSettings.StartY = MapCells / 2 * 32;
    GameSettings.StartZ = 0;
    // The same condition decides whether the interface is packed, so the state does not name one
    // the package lacks.
    if (!options.titleText.isEmpty())
        GameSettings.DefaultInterface = MapReference{-2, PlayerTitleName, TitleInterface(options.titleText).Id};
    const QString text = options.startScript.isEmpty()
                             ? QStringLiteral("Pause(%1)|Quit").arg(options.quitAfterMilliseconds)
                             : options.startScript;
    EventScript& script = GlobalScripts[0];
    // Replaces in a copy, so that the text keeps its "|" for the failure message below. The
    // default becomes two lines, Pause(50) and Quit.
    script.Text = QString(text).replace(u'|', QStringLiteral("\r\n"));
    // Edited as text, so that the save compiles it.
    script.NodeClusters = {NodeCluster{{}, true}};
    script.HasClusterList = true;
    script.NeedsCompile = true;
    // Comes after the settings and script above, so the callback can also override them, and
    // before the write, so that its changes are stored.
    if (options.moreGameState) options.moreGameState();
    const QString path = QDir(stagingFolder).filePath(GameStateFile);
    WriteGameStateFile(path);
    // A script that failed to compile shows up as one without statements. Raising here names the
    // script's text, instead of leaving a test with a game that never quits.
    if (GlobalScripts[0].Statements.empty())
        Fail(QStringLiteral("System script 0 of the test game did not compile: %1").arg(text));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("Could not read back \"%1\".").arg(path));
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// Keys are written in the order of the options' list; one the INI document refuses raises an error
// rather than being dropped.
Bytes MenuSettingsFile(const PlayerPackageOptions& options) {
    IniDocument ini;
    for (const auto& [key, value] : options.menu) {
        if (!ini.SetValue(MenuSettingsSection, key, value))
            Fail(QStringLiteral("The menu key \"%1\" cannot be stored.").arg(key));
    }
    const QByteArray bytes = ini.ToBytes();
    return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

// Each key stands here once, which Menu relies on, as it changes or removes only the first match.
std::vector<std::pair<QString, QString>> DefaultMenuSettings() {
    return {
        {QStringLiteral("Caption Title"), QStringLiteral("Test Game")},
        {QStringLiteral("Footer"), QStringLiteral("Made for the tests")},
        {QStringLiteral("Start New Game"), QStringLiteral("&Start New Game")},
        {QStringLiteral("Load Saved Game"), QStringLiteral("&Load Saved Game")},
        {QStringLiteral("Video Options"), QStringLiteral("&Video Options")},
        {QStringLiteral("Detail Options"), QStringLiteral("#")},
        {QStringLiteral("Input Options"), QStringLiteral("#")},
        {QStringLiteral("Sound Options"), QStringLiteral("S&ound Options")},
        {QStringLiteral("Voice Options"), QStringLiteral("#")},
        {QStringLiteral("Website"), QStringLiteral("#")},
        {QStringLiteral("Quit"), QStringLiteral("&Quit")},
        {QStringLiteral("Website URL"), QStringLiteral("about:blank")},
        {QStringLiteral("Fullscreen"), QStringLiteral("0")},
        {QStringLiteral("Video Width"), QStringLiteral("640")},
        {QStringLiteral("Video Height"), QStringLiteral("480")},
        {QStringLiteral("Resolution Change"), QStringLiteral("-1")},
        {QStringLiteral("Fullscreen Change"), QStringLiteral("-1")},
        {QStringLiteral("Voice"), QStringLiteral("0")},
    };
}

PlayerPackageOptions& PlayerPackageOptions::Menu(const QString& key, const QString& value) {
    const auto same = [&](const auto& entry) { return entry.first.compare(key, Qt::CaseInsensitive) == 0; };
    const auto at = std::find_if(menu.begin(), menu.end(), same);
    // Null and empty differ here: QString() removes the key, while "" is stored as an empty value.
    if (value.isNull()) {
        if (at != menu.end()) menu.erase(at);
    } else if (at != menu.end()) {
        // Only the value changes; the entry keeps its place and the spelling of its key.
        at->second = value;
    } else {
        menu.emplace_back(key, value);
    }
    return *this;
}

// Ignores case and returns the first match, or nullptr. The pointer leads into the entries, so it
// holds only while the package lives and its entries are not changed.
const Bytes* PlayerPackage::Entry(const QString& name) const {
    for (const auto& [entryName, bytes] : entries) {
        if (entryName.compare(name, Qt::CaseInsensitive) == 0) return &bytes;
    }
    return nullptr;
}

Bytes BuildBitmapFile(int32_t width, int32_t height, uint32_t (*colour)(int32_t x, int32_t y)) {
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16, a
    // width of 32 takes exactly 96.
    const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t pixels = stride * uint32_t(height);
    Bytes out;
    out.reserve(54 + pixels);
    out.push_back('B');
    out.push_back('M');
    // The 54 bytes before the pixels are the 14-byte file header and the 40-byte info header.
    PutLe(out, 54 + pixels, 4);
    PutLe(out, 0, 4);  // reserved
    PutLe(out, 54, 4);  // offset of the pixels
    PutLe(out, 40, 4);  // BITMAPINFOHEADER
    PutLe(out, uint32_t(width), 4);
    PutLe(out, uint32_t(height), 4);  // bottom-up
    PutLe(out, 1, 2);  // planes
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);  // no compression
    PutLe(out, pixels, 4);
    PutLe(out, 2835, 4);  // 72 dpi
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    // A positive height means the bottom row is stored first, so the rows run backwards while the
    // callback still counts y from the top.
    for (int32_t row = height - 1; row >= 0; --row) {
        for (int32_t x = 0; x < width; ++x) PutLe(out, colour(x, row), 3);  // blue, green, red
        for (uint32_t pad = uint32_t(width) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

Bytes BuildIconFile() {
    constexpr uint32_t Side = 16;
    // 1024 bytes of colour and 64 of mask: a mask row needs 16 bits but takes 4 bytes. With the
    // 40-byte header the image has 1128 bytes.
    constexpr uint32_t ColourBytes = Side * Side * 4, MaskBytes = Side * 4;  // mask rows padded to 32 bits
    constexpr uint32_t ImageBytes = 40 + ColourBytes + MaskBytes;
    Bytes out;
    PutLe(out, 0, 2);  // reserved
    PutLe(out, 1, 2);  // an icon
    PutLe(out, 1, 2);  // one image
    out.insert(out.end(), {uint8_t(Side), uint8_t(Side), 0, 0});  // size, no palette, reserved
    PutLe(out, 1, 2);  // planes
    PutLe(out, 32, 2);
    PutLe(out, ImageBytes, 4);
    PutLe(out, 6 + 16, 4);  // after the directory
    PutLe(out, 40, 4);
    PutLe(out, Side, 4);
    PutLe(out, Side * 2, 4);  // the colours and the mask
    PutLe(out, 1, 2);
    PutLe(out, 32, 2);
    PutLe(out, 0, 4);
    PutLe(out, ColourBytes + MaskBytes, 4);
    for (int i = 0; i < 4; ++i) PutLe(out, 0, 4);
    // Bottom-up BGRA: an opaque red disc on a clear ground.
    for (int32_t row = int32_t(Side) - 1; row >= 0; --row) {
        for (int32_t x = 0; x < int32_t(Side); ++x) {
            // Doubled coordinates put the centre between pixels 7 and 8 without fractions, and 14
            // is a radius of seven pixels. In row 7, x = 0 gives 225 + 1, above 196 and clear; x =
            // 1 gives 169 + 1 and is red.
            const int32_t dx = 2 * x - 15, dy = 2 * row - 15;
            PutLe(out, dx * dx + dy * dy <= 14 * 14 ? 0xFFE02020u : 0x00000000u, 4);
        }
    }
    // A zero mask hides nothing, which leaves the clear ground to the alpha bytes.
    out.insert(out.end(), MaskBytes, 0);
    return out;
}

// The returned object owns the temporary folder, which is deleted with it, so a test must keep it
// as long as the game's files are in use.
std::unique_ptr<PlayerPackage> BuildPlayerPackage(const PlayerPackageOptions& options) {
    auto game = std::make_unique<PlayerPackage>();
    if (!game->root.isValid()) Fail(QStringLiteral("No temporary folder for the test game."));
    const QDir root(game->root.path());
    const QString staging = root.filePath(QStringLiteral("entries"));
    game->folder = root.filePath(options.gameName);
    if (!root.mkpath(staging) || !root.mkpath(game->folder))
        Fail(QStringLiteral("Could not make the folders of the test game."));
    game->package = QDir(game->folder).filePath(PackageFileName);
    game->icon = QDir(game->folder).filePath(QStringLiteral("icon.ico"));

    {
        // Covers just the making of the entries. They are plain bytes, so they outlast the scope
        // and the game data behind them.
        const EditorFormScope editor(true);
        InitializeSymbols();
        game->entries.emplace_back(QStringLiteral("DATA.INI"), MenuSettingsFile(options));
        if (options.gameState != PlayerGameState::Missing) {
            Bytes state = BuildGameStateEntry(options, staging);
            // Cut inside the settings: the reader runs out of bytes.
            if (options.gameState == PlayerGameState::Broken) state.resize(state.size() / 2);
            game->entries.emplace_back(GameStateFile, std::move(state));
        }
        game->entries.emplace_back(QStringLiteral("0.") + FontExtension, BuildFontFile(TestFont()));
        game->entries.emplace_back(PlayerStartMapName + QStringLiteral(".qmp"), BuildMapFile(StartMap()));
        game->entries.emplace_back(QStringLiteral("s0.bmp"), BuildBitmapFile(32, 32, &SkinColour));
        if (!options.titleText.isEmpty())
            game->entries.emplace_back(PlayerTitleName + QStringLiteral(".qui"),
                                       BuildMapFile(TitleInterface(options.titleText)));
    }
    game->entries.insert(game->entries.end(), options.extraEntries.begin(), options.extraEntries.end());

    QStringList files;
    for (const auto& [name, bytes] : game->entries) {
        files << QDir(staging).filePath(name);
        // Also overwrites the whole game state that BuildGameStateEntry left under the same name;
        // this is how a state cut short reaches the package.
        SaveFileAtomic(files.back(), bytes);
    }
    WriteDataPackage(game->package, files);
    SaveFileAtomic(game->icon, BuildIconFile());
    if (options.looseFiles) {
        for (const auto& [name, bytes] : game->entries) SaveFileAtomic(QDir(game->folder).filePath(name), bytes);
    }
    // The package is written from the staged files, so they can go only now.
    QDir(staging).removeRecursively();
    return game;
}

}  // namespace tk::testing
