// The fixed enumerations, the tile sets, character textures and equipment
// areas, and the labels of the script text.

#include "editor/script_editor/value_list_bodies.h"

#include "engine/model/resources.h"

#include <QRegularExpression>
#include <QStringList>

namespace tk {

namespace {

// One row of a fixed list. An empty tag means that the text is itself the value; a filled tag is
// the value that the text only labels. The strings are read as Latin-1, so no other characters may
// be used here.
struct FixedEntry {
    const char* text;
    const char* icon = "";
    const char* tag = "";
};

constexpr FixedEntry CompareSigns[] = {{"="}, {"<>"}, {"<"}, {">"}, {"<="}, {">="}};
// The tag holds the bare number, so the word in brackets is only there to be read: "1 (AND)"
// stands for the value 1.
constexpr FixedEntry CompareBools[] = {{"0 (OR)", "", "0"}, {"1 (AND)", "", "1"}};
// The numbers are sums of Ok = 1, Cancel = 2 and Moving = 4, so 5 is Ok+Moving and 7 is all three.
constexpr FixedEntry KeyCombinations[] = {
    {"0 (None)", "", "0"},      {"1 (Ok)", "", "1"},          {"2 (Cancel)", "", "2"},
    {"3 (Ok+Cancel)", "", "3"}, {"4 (Moving)", "", "4"},      {"5 (Ok+Moving)", "", "5"},
    {"6 (Cancel+Moving)", "", "6"}, {"7 (Ok+Cancel+Moving)", "", "7"}};
// The value is a sign: 1 for forward, 0 for neutral, -1 for backward. Neutral has no icon.
constexpr FixedEntry VehicleMoving[] = {
    {"1 (Forward)", "up", "1"}, {"0 (Neutral)", "", "0"}, {"-1 (Backward)", "down", "-1"}};
constexpr FixedEntry VehicleTurning[] = {
    {"-1 (Left)", "left", "-1"}, {"0 (Centre)", "", "0"}, {"1 (Right)", "right", "1"}};
constexpr FixedEntry VehicleRising[] = {
    {"1 (Rise)", "up", "1"}, {"0 (None)", "", "0"}, {"-1 (Fall)", "down", "-1"}};
// The quotes belong to the tag because the value is a quoted string of the script, while the label
// is shown without them.
constexpr FixedEntry Axes[] = {{"Z (Regular XY)", "", "\"Z\""}, {"Y (Front XZ)", "", "\"Y\""}};
// These texts carry their own quotes and no tag, so a text is label and value in one.
constexpr FixedEntry ScreenPerspectives[] = {{"\"45\""}, {"\"3d\""}, {"\"ortho\""}};
constexpr FixedEntry ScreenTransitions[] = {{"\"instant\""}, {"\"normal\""}};
// The engine reads "continuous": that spelling is what a picked usage must store.
constexpr FixedEntry ItemUsages[] = {
    {"\"continuous\"", "item"}, {"\"Menu\"", "item"}, {"\"Battle\"", "item"},   {"\"Living\"", "item"},
    {"\"Dead\"", "item"},       {"\"Party\"", "item"}, {"\"Sellable\"", "item"}};
constexpr FixedEntry VehicleTypes[] = {
    {"\"Land\"", "vehicle"},    {"\"Water\"", "vehicle"},   {"\"Fly\"", "vehicle"},
    {"\"Submerge\"", "vehicle"}, {"\"Instant\"", "vehicle"}, {"\"Sustain\"", "vehicle"},
    {"\"Auto-Climb/Strafe\"", "vehicle"}};
constexpr FixedEntry CharTextureTypes[] = {
    {"Body", "char", "\"Body\""},   {"Face", "char", "\"Face\""},   {"Hair", "char", "\"Hair\""},
    {"Mask", "char", "\"Mask\""},   {"Hat", "char", "\"Hat\""},     {"Shirt", "char", "\"Shirt\""},
    {"Pants", "char", "\"Pants\""}, {"Belt", "char", "\"Belt\""},   {"Shoes", "char", "\"Shoes\""},
    {"Accessory", "char", "\"Accessory\""}};
constexpr FixedEntry TileSetTypes[] = {
    {"Floor", "floor", "\"Floor\""}, {"Lower", "lower", "\"Lower\""}, {"Upper", "upper", "\"Upper\""}};
// The four diagonals leave the icon empty. AddDirectionsWithNone reuses this array, so a change
// here reaches both direction keywords.
constexpr FixedEntry Directions[] = {
    {"\"Left\"", "left"},    {"\"LeftUp\""},  {"\"Up\"", "up"},     {"\"RightUp\""},
    {"\"Right\"", "right"},  {"\"RightDown\""}, {"\"Down\"", "down"}, {"\"LeftDown\""}};
constexpr FixedEntry MouseButtons[] = {{"\"Left\""},     {"\"Right\""},    {"\"Middle\""},   {"\"Button 4\""},
                                       {"\"Button 5\""}, {"\"Button 6\""}, {"\"Button 7\""}, {"\"Button 8\""}};
constexpr FixedEntry Databases[] = {{"\"MySQL\""}};
constexpr FixedEntry DoorStyles[] = {
    {"\"None\"", "door"},
    {"\"Rotate Left\"", "door"},
    {"\"Rotate Right\"", "door"},
    {"\"Rotate Left (Up Only)\"", "door"},
    {"\"Rotate Left (Down Only)\"", "door"},
    {"\"Rotate Right (Up Only)\"", "door"},
    {"\"Rotate Right (Down Only)\"", "door"},
    {"\"Squeeze Left\"", "door"},
    {"\"Squeeze Up\"", "door"},
    {"\"Squeeze Right\"", "door"},
    {"\"Squeeze Down\"", "door"},
    {"\"Hide Left\"", "door"},
    {"\"Hide Up\"", "door"},
    {"\"Hide Right\"", "door"},
    {"\"Hide Down\"", "door"},
    {"\"Slide Left\"", "door"},
    {"\"Slide Up\"", "door"},
    {"\"Slide Right\"", "door"},
    {"\"Hide Split Vertical\"", "door"},
    {"\"Hide Split Horizontal\"", "door"},
    {"\"Slide Split Horizontal\"", "door"}};

// The array is a template parameter taken by reference: that keeps its length for the loop and
// gives each list its own plain function, which the Keywords table can name without a wrapper.
// Entries are added in array order.
template <const auto& List>
void AddFixed(const ValueListRequest& request) {
    for (const FixedEntry& entry : List)
        AddEntry(request.items, QString::fromLatin1(entry.text), QString::fromLatin1(entry.icon),
                 QString::fromLatin1(entry.tag));
}

// The none entry has to be added first to stand ahead of the directions.
void AddDirectionsWithNone(const ValueListRequest& request) {
    AddNoneEntry(request.items);
    AddFixed<Directions>(request);
}

// Indexes TileSets unchecked, so the caller must pass a type below TileSets.size().
void AddTileSetsOfType(ValueListSink& items, size_t type) {
    for (const TileSet& tileSet : TileSets[type])
        AddProjectObject(items, tileSet.DisplayName, tileSet.Name, QStringLiteral("tile-set"));
}

// A negative selector lists every type in order; one past the last type
// lists nothing.
void AddTileSets(const ValueListRequest& request) {
    // The sign has to be tested before the cast: -1 as size_t would be a huge number, fail the
    // range test and list nothing instead of everything.
    if (request.selector < 0) {
        for (size_t type = 0; type < TileSets.size(); ++type) AddTileSetsOfType(request.items, type);
    } else if (size_t(request.selector) < TileSets.size()) {
        AddTileSetsOfType(request.items, size_t(request.selector));
    }
}

// The none entry is added whatever the selector is, so a selector past the last type still leaves
// one entry in the list.
void AddTileSetsWithNone(const ValueListRequest& request) {
    AddNoneEntry(request.items, QStringLiteral("tile-set"));
    AddTileSets(request);
}

// As with the tile sets, the category must already be known to be below SpriteSets.size().
void AddSpriteSetsOfCategory(ValueListSink& items, size_t category) {
    for (const SpriteSet& spriteSet : SpriteSets[category])
        AddProjectObject(items, spriteSet.DisplayName, spriteSet.Name, QStringLiteral("char"));
}

// The script string "(None)" is itself the value: no tag. Arms and sleeves
// (categories 9 and 10) are no textures of their own.
void AddCharacterTextures(const ValueListRequest& request) {
    // Added before the selector is looked at, so it is offered for every category and also when
    // the selector is out of range.
    AddEntry(request.items, QStringLiteral("\"(None)\""), QStringLiteral("char"));
    if (request.selector < 0) {
        for (size_t category = 0; category < SpriteSets.size(); ++category)
            if (category != 9 && category != 10) AddSpriteSetsOfCategory(request.items, category);
    } else if (size_t(request.selector) < SpriteSets.size()) {
        // The exclusion of 9 and 10 applies only to the list of all categories: a selector of 9
        // that is in range lists category 9.
        AddSpriteSetsOfCategory(request.items, size_t(request.selector));
    }
}

// Takes no notice of the selector: the areas are one flat list, added in project order.
void AddEquipmentAreas(const ValueListRequest& request) {
    for (const EquipmentArea& area : EquipmentAreas)
        AddProjectObject(request.items, area.Title, area.Name, QStringLiteral("equipment"));
}

void AddEquipmentAreasWithNone(const ValueListRequest& request) {
    AddNoneEntry(request.items, QStringLiteral("equipment"));
    AddEquipmentAreas(request);
}

// The labels a GOTO can name: the rest of every line that begins with ":"
// after its leading blanks. The text view gives its lines with line feeds
// alone, stored scripts with carriage returns before them.
void AddLabels(const ValueListRequest& request) {
    // Taking the optional carriage return into the separator keeps it off the end of the label,
    // where it would make "Start" differ from the name written in a GOTO. The expression is static
    // so that it is compiled once.
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    for (const QString& line : request.context.scriptText.split(lineEnd)) {
        // Only spaces count as leading blanks; a line indented by a tab gives no label. For "
        // :Start" the loop stops at 2 and the label is taken from 3 on, "Start".
        qsizetype start = 0;
        while (start < line.size() && line[start] == QLatin1Char(' ')) ++start;
        // The bound is tested first because start equals the size on an empty or all-blank line.
        // What follows the colon is kept untrimmed, and a line of ":" alone adds an empty label.
        if (start < line.size() && line[start] == QLatin1Char(':'))
            AddEntry(request.items, line.mid(start + 1), QStringLiteral("goto"));
    }
}

// Ties each keyword to the function that fills its list. The keywords ending in X are the variants
// that put a none entry before the same list. A new fixed list needs an array above and a row
// here.
const ValueListKeyword Keywords[] = {
    {QStringLiteral("SPECIAL:COMPARESIGN"), AddFixed<CompareSigns>},
    {QStringLiteral("ENUM:COMPAREBOOL"), AddFixed<CompareBools>},
    {QStringLiteral("ENUM:KEYCOMBINATION"), AddFixed<KeyCombinations>},
    {QStringLiteral("ENUM:VEHICLEMOVING"), AddFixed<VehicleMoving>},
    {QStringLiteral("ENUM:VEHICLETURNING"), AddFixed<VehicleTurning>},
    {QStringLiteral("ENUM:VEHICLERISING"), AddFixed<VehicleRising>},
    {QStringLiteral("ENUM:AXIS"), AddFixed<Axes>},
    {QStringLiteral("ENUM:SCREENPERSPECTIVE"), AddFixed<ScreenPerspectives>},
    {QStringLiteral("ENUM:SCREENTRANSITION"), AddFixed<ScreenTransitions>},
    {QStringLiteral("ENUM:ITEMUSAGE"), AddFixed<ItemUsages>},
    {QStringLiteral("ENUM:VEHICLETYPE"), AddFixed<VehicleTypes>},
    {QStringLiteral("ENUM:CHARTEXTURETYPE"), AddFixed<CharTextureTypes>},
    {QStringLiteral("ENUM:TILESETTYPE"), AddFixed<TileSetTypes>},
    {QStringLiteral("ENUM:DIRECTION"), AddFixed<Directions>},
    {QStringLiteral("ENUM:DIRECTIONX"), AddDirectionsWithNone},
    {QStringLiteral("ENUM:MOUSEBUTTON"), AddFixed<MouseButtons>},
    {QStringLiteral("ENUM:DATABASE"), AddFixed<Databases>},
    {QStringLiteral("ENUM:DOORSTYLE"), AddFixed<DoorStyles>},
    {QStringLiteral("ENUM:TILESET"), AddTileSets},
    {QStringLiteral("ENUM:TILESETX"), AddTileSetsWithNone},
    {QStringLiteral("ENUM:CHARTEXTURE"), AddCharacterTextures},
    {QStringLiteral("ENUM:EQUIPMENTTYPE"), AddEquipmentAreas},
    {QStringLiteral("ENUM:EQUIPMENTTYPEX"), AddEquipmentAreasWithNone},
    {QStringLiteral("SPECIAL:LINE"), AddLabels},
};

}  // namespace

// The span points into the static table, so it stays usable for the whole run and nothing is
// copied.
std::span<const ValueListKeyword> ArgumentValueLists() { return Keywords; }

}  // namespace tk
