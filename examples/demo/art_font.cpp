/*
 * Builds a bitmap font from the dot patterns below and checks whether a text can be written with
 * it. Each pattern is split into rows, drawn with a border on a small canvas of its own and laid
 * on one shared sheet, which fills from left to right and then downwards. The place of each cell
 * is kept in a glyph record as fractions of the sheet, and the finished sheet becomes the font's
 * picture.
 */
#include "examples/demo/art_font.h"

#include "examples/demo/art_canvas.h"
#include "examples/demo/demo_art.h"

#include "engine/world/text_layout.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace tk::demo {

namespace {

// Rows top to bottom, "/" between them, "#" a dot. Seven rows reach the
// baseline; descenders take two more.
struct Pattern {
    char code;
    // Points into a string literal, which lives as long as the program, so the row views cut from
    // it stay valid too.
    std::string_view rows;
};

// Holds the printable ASCII characters from space to tilde. The widest row sets a glyph's width,
// so widths differ from glyph to glyph. A row past the ninth would not be drawn.
constexpr Pattern Patterns[] = {
    {' ', ".../.../.../.../.../.../..."},
    {'!', "#/#/#/#/#/./#"},
    {'"', "#.#/#.#/.../.../.../.../..."},
    {'#', ".#.#./.#.#./#####/.#.#./#####/.#.#./.#.#."},
    {'$', "..#../.####/#.#../.###./..#.#/####./..#.."},
    {'%', "##..#/##..#/...#./..#../.#.../#..##/#..##"},
    {'&', ".##../#..#./#.#../.#.../#.#.#/#..#./.##.#"},
    {'\'', "#/#/././././."},
    {'(', "..#/.#./#../#../#../.#./..#"},
    {')', "#../.#./..#/..#/..#/.#./#.."},
    {'*', "...../..#../#.#.#/.###./#.#.#/..#../....."},
    {'+', "...../..#../..#../#####/..#../..#../....."},
    {',', "../../../../../.#/.#/#."},
    {'-', "..../..../..../####/..../..../...."},
    {'.', "././././././#"},
    {'/', "....#/....#/...#./..#../.#.../#..../#...."},
    {'0', ".###./#...#/#..##/#.#.#/##..#/#...#/.###."},
    {'1', ".#./##./.#./.#./.#./.#./###"},
    {'2', ".###./#...#/....#/...#./..#../.#.../#####"},
    {'3', "####./....#/....#/.###./....#/....#/####."},
    {'4', "...#./..##./.#.#./#..#./#####/...#./...#."},
    {'5', "#####/#..../####./....#/....#/#...#/.###."},
    {'6', ".###./#..../#..../####./#...#/#...#/.###."},
    {'7', "#####/....#/...#./..#../.#.../.#.../.#..."},
    {'8', ".###./#...#/#...#/.###./#...#/#...#/.###."},
    {'9', ".###./#...#/#...#/.####/....#/....#/.###."},
    {':', "././#/./././#"},
    {';', "../../.#/../../.#/.#/#."},
    {'<', "...#/..#./.#../#.../.#../..#./...#"},
    {'=', "..../..../####/..../####/..../...."},
    {'>', "#.../.#../..#./...#/..#./.#../#..."},
    {'?', ".###./#...#/....#/...#./..#../...../..#.."},
    {'@', ".###./#...#/#.###/#.#.#/#.###/#..../.###."},
    {'A', ".###./#...#/#...#/#####/#...#/#...#/#...#"},
    {'B', "####./#...#/#...#/####./#...#/#...#/####."},
    {'C', ".###./#...#/#..../#..../#..../#...#/.###."},
    {'D', "####./#...#/#...#/#...#/#...#/#...#/####."},
    {'E', "#####/#..../#..../####./#..../#..../#####"},
    {'F', "#####/#..../#..../####./#..../#..../#...."},
    {'G', ".###./#...#/#..../#.###/#...#/#...#/.####"},
    {'H', "#...#/#...#/#...#/#####/#...#/#...#/#...#"},
    {'I', "###/.#./.#./.#./.#./.#./###"},
    {'J', "..###/...#./...#./...#./#..#./#..#./.##.."},
    {'K', "#...#/#..#./#.#../##.../#.#../#..#./#...#"},
    {'L', "#..../#..../#..../#..../#..../#..../#####"},
    {'M', "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#"},
    {'N', "#...#/#...#/##..#/#.#.#/#..##/#...#/#...#"},
    {'O', ".###./#...#/#...#/#...#/#...#/#...#/.###."},
    {'P', "####./#...#/#...#/####./#..../#..../#...."},
    {'Q', ".###./#...#/#...#/#...#/#.#.#/#..#./.##.#"},
    {'R', "####./#...#/#...#/####./#.#../#..#./#...#"},
    {'S', ".####/#..../#..../.###./....#/....#/####."},
    {'T', "#####/..#../..#../..#../..#../..#../..#.."},
    {'U', "#...#/#...#/#...#/#...#/#...#/#...#/.###."},
    {'V', "#...#/#...#/#...#/#...#/#...#/.#.#./..#.."},
    {'W', "#...#/#...#/#...#/#.#.#/#.#.#/#.#.#/.#.#."},
    {'X', "#...#/#...#/.#.#./..#../.#.#./#...#/#...#"},
    {'Y', "#...#/#...#/.#.#./..#../..#../..#../..#.."},
    {'Z', "#####/....#/...#./..#../.#.../#..../#####"},
    {'[', "###/#../#../#../#../#../###"},
    {'\\', "#..../#..../.#.../..#../...#./....#/....#"},
    {']', "###/..#/..#/..#/..#/..#/###"},
    {'^', "..#../.#.#./#...#/...../...../...../....."},
    {'_', "...../...../...../...../...../...../...../#####"},
    {'`', "#./.#/../../../../.."},
    {'a', "...../...../.###./....#/.####/#...#/.####"},
    {'b', "#..../#..../####./#...#/#...#/#...#/####."},
    {'c', "..../..../.###/#.../#.../#.../.###"},
    {'d', "....#/....#/.####/#...#/#...#/#...#/.####"},
    {'e', "...../...../.###./#...#/#####/#..../.###."},
    {'f', "..##/.#../####/.#../.#../.#../.#.."},
    {'g', "...../...../.####/#...#/#...#/#...#/.####/....#/.###."},
    {'h', "#..../#..../####./#...#/#...#/#...#/#...#"},
    {'i', "#/./#/#/#/#/#"},
    {'j', "..#/.../..#/..#/..#/..#/..#/#.#/.#."},
    {'k', "#.../#.../#..#/#.#./##../#.#./#..#"},
    {'l', "#./#./#./#./#./#./.#"},
    {'m', "...../...../##.#./#.#.#/#.#.#/#.#.#/#.#.#"},
    {'n', "...../...../####./#...#/#...#/#...#/#...#"},
    {'o', "...../...../.###./#...#/#...#/#...#/.###."},
    {'p', "...../...../####./#...#/#...#/#...#/####./#..../#...."},
    {'q', "...../...../.####/#...#/#...#/#...#/.####/....#/....#"},
    {'r', "..../..../#.##/##../#.../#.../#..."},
    {'s', "...../...../.####/#..../.###./....#/####."},
    {'t', ".#../.#../####/.#../.#../.#../..##"},
    {'u', "...../...../#...#/#...#/#...#/#...#/.####"},
    {'v', "...../...../#...#/#...#/#...#/.#.#./..#.."},
    {'w', "...../...../#...#/#...#/#.#.#/#.#.#/.#.#."},
    {'x', "...../...../#...#/.#.#./..#../.#.#./#...#"},
    {'y', "...../...../#...#/#...#/#...#/#...#/.####/....#/.###."},
    {'z', "...../...../#####/...#./..#../.#.../#####"},
    {'{', "..##/.#../.#../#.../.#../.#../..##"},
    {'|', "#/#/#/#/#/#/#/#/#"},
    {'}', "##../..#./..#./...#/..#./..#./##.."},
    {'~', "...../...../.#.../#.#.#/...#./...../....."},
};

constexpr int Dot = 2;                 // pixels per dot
constexpr int Rows = 9;                // seven to the baseline, two below
// 9 * 2 + 2 = 20 pixels.
constexpr int CellHeight = Rows * Dot + 2;  // a border pixel above and below
// Both sides of the square sheet. With a gap of one pixel a line of cells takes 21, so 12 lines
// fit in 252; a thirteenth would be cut off at the bottom without any error, since the canvas
// drops points outside it.
constexpr int Sheet = 256;
constexpr uint32_t Ink = Rgb(255, 255, 255);
constexpr uint32_t Border = Rgb(20, 16, 28);

// Cuts at each slash without copying the text: "#/./#" gives "#", "." and "#". A text without a
// slash gives one row.
std::vector<std::string_view> RowsOf(std::string_view rows) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
        const size_t end = rows.find('/', start);
        // With no slash left, the piece runs to the end of the text and is the last.
        out.push_back(rows.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

int WidthOf(const std::vector<std::string_view>& rows) {
    size_t width = 0;
    for (std::string_view row : rows) width = std::max(width, row.size());
    return int(width);
}

// Rows and columns the pattern lacks count as empty, so a pattern of seven rows can be asked for
// all nine and leaves the two below the baseline blank.
bool DotAt(const std::vector<std::string_view>& rows, int column, int row) {
    if (row < 0 || size_t(row) >= rows.size() || column < 0) return false;
    return size_t(column) < rows[size_t(row)].size() && rows[size_t(row)][size_t(column)] == '#';
}

// The glyph's dots at (x, y), the cell's top-left corner, with a border
// one pixel wide around them.
void DrawGlyph(Canvas& sheet, const std::vector<std::string_view>& rows, int x, int y) {
    // Five dots across give 5 * 2 + 2 = 12 pixels, the 2 being the border's columns.
    const int width = WidthOf(rows) * Dot + 2;
    // A canvas of its own lets Outline see this glyph alone; on the sheet it would go over the
    // glyphs already drawn as well.
    Canvas ink(width, CellHeight);
    // Dots start one pixel in, leaving room for the border: in a glyph five dots wide the last
    // column fills x = 9 and 10, and the border takes 11.
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < WidthOf(rows); ++column)
            if (DotAt(rows, column, row)) ink.FillRect(1 + column * Dot, 1 + row * Dot, Dot, Dot, Ink);
    // Must follow the last dot, because the border goes round whatever is drawn by then. Diagonals
    // count, so its corners are closed.
    ink.Outline(Border, true);
    sheet.Draw(ink, x, y);
}

}  // namespace

Font DrawFont() {
    Font font;
    font.Id = FontId;
    font.Name = font.DisplayName = QStringLiteral("Demo font");
    font.Outlining = 0;  // bordered
    Canvas sheet(Sheet, Sheet);
    // One pixel apart, so that no glyph's cell takes a neighbour's pixels.
    int x = 0, y = 0;
    for (const Pattern& pattern : Patterns) {
        const std::vector<std::string_view> rows = RowsOf(pattern.rows);
        const int width = WidthOf(rows) * Dot + 2;
        // Starts a new line when the cell would pass the right edge. A cell 12 wide at x = 244
        // ends exactly at 256 and still fits; at 245 it moves down by 21.
        if (x + width > Sheet) x = 0, y += CellHeight + 1;
        DrawGlyph(sheet, rows, x, y);
        FontGlyph glyph;
        glyph.Code = int16_t(pattern.code);
        // The fractions are exact, as the sheet's side is a power of two: x = 13 gives 13 / 256 =
        // 0.05078125. The width and height take in the border but not the gap.
        glyph.U = float(x) / Sheet;
        glyph.V = float(y) / Sheet;
        glyph.Width = float(width) / Sheet;
        glyph.Height = float(CellHeight) / Sheet;
        font.Glyphs.push_back(glyph);
        x += width + 1;
    }
    // Leaves the glyphs in ascending code whatever the order of the table, so a pattern may be
    // added anywhere in it.
    std::sort(font.Glyphs.begin(), font.Glyphs.end(),
              [](const FontGlyph& a, const FontGlyph& b) { return a.Code < b.Code; });
    // Encodes the sheet as it stands, so it has to come after the last glyph is drawn.
    font.Picture = PictureOf(sheet);
    font.LineHeight = CellHeight;
    return font;
}

// Looks up each UTF-16 unit of the text and stops at the first without a glyph; an empty text is
// covered. The search goes through the whole list and does not rely on its order.
bool FontCovers(const Font& font, const QString& text) {
    for (const QChar c : text) {
        // A line break is not drawn, so it needs no glyph.
        if (c == QChar(TextLineBreak)) continue;
        // Cast to the type of the glyph codes so that both sides compare alike. A character
        // outside the basic plane arrives as two surrogate units, and DrawFont makes no glyph for
        // either, so its font does not cover it.
        const int16_t code = int16_t(c.unicode());
        const bool found = std::any_of(font.Glyphs.begin(), font.Glyphs.end(),
                                       [&](const FontGlyph& glyph) { return glyph.Code == code; });
        if (!found) return false;
    }
    return true;
}

}  // namespace tk::demo
