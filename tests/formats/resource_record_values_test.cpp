// Every resource kind read as a value: the record (with what the reader into
// the list adds) equals what that reader puts in the list, at both sides of
// each version gate the writer's layout reaches, at the current version and
// at the first refused one; and a value read leaves every global list as it
// was.

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/font_file.h"
#include "engine/formats/globals.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/map_fields_templates.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/model/game_state.h"
#include "resource_fixtures.h"
#include "resource_set_test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tk {
namespace {

using testing::DistinctEffect;
using testing::ErrorOf;
using testing::Filled;
using testing::PictureOf;
using testing::ScriptOf;

// Holds two readers of every resource kind against each other: one returns the record as a value,
// the other stores it at position 1 of a global list, and both must give the same text or the same
// error. A fixture is written as a file of a chosen version, FillLists puts known records in the
// lists, and Snapshot captures the lists so that a change shows. The table Kinds ties each fixture
// to its two readers, and Rows pairs every kind with its versions. Both readers start from element
// 1, so the value reader has to run before the list reader overwrites it.
const QString FileName = QStringLiteral("1.test");

// ---------------------------------------------------------------- the walks

// The record as the writer stores it in a file of version v.
template <typename Describe>
Bytes FileOfVersion(int32_t v, Describe describe) {
    // The version goes in twice: to the FieldWriter, whose layout follows it, and as the first
    // stored field. The describe function adds only what comes after.
    ByteStream stream;
    FieldWriter writer(stream, {v});
    writer.Long("Version", v);
    describe(writer);
    stream.Trim();
    // The buffer is a member of a local object, which a plain return would copy; the move hands it
    // over. Trim acts on the stream, so it has to come first.
    return std::move(stream.buffer);
}

// Every stored field of the record in the current layout, as text.
template <typename Describe>
QString Printed(Describe describe) {
    // The layout is the current one whatever version the bytes had. A field that an older file
    // lacks is therefore printed too, with the value the reader gave it.
    return resource_set::PrintFile(FormatVersion, describe);
}

// The editor's two in-memory flags of every record.
QString MemoryFlags(const ResourceHeader& header) {
    // Joined to the printed fields, because a reader could set these flags differently while every
    // stored field agrees.
    return QStringLiteral(" changed %1 editable %2").arg(header.Changed).arg(header.IdEditable);
}

// Two digits for each byte keep the text unambiguous: 0x01 0x23 gives 0123, while unpadded digits
// would give 123, the same as for 0x12 0x03.
QString Hex(const UniqueId& id) {
    QString text;
    for (uint8_t byte : id.bytes) text += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    return text;
}

// ---------------------------------------------------------------- the game's lists

// What the lists hold before a read: a resident record at 0 and the record a
// read starts from at 1, each with an identity of its own.
template <typename Record>
Record Resident(uint8_t k) {
    // The number k sets the records of one list apart from those of the others: k = 2 gives Owner
    // 0x102, an Id made from 0xA2 and the name "Resident 2".
    Record record;
    record.Id = Filled(uint8_t(0xA0 + k));
    record.Owner = 0x100 + k;
    record.Name = QStringLiteral("Resident %1").arg(k);
    record.DisplayName = QStringLiteral("Shown resident %1").arg(k);
    return record;
}

template <typename Record>
Record Start(uint8_t k) {
    // Every field set here differs from its counterpart in Resident; for k = 2 the Owner is 0x5102
    // and the Id is made from 0xD2. A read that began from the wrong element would show in any
    // field it takes over from its start record.
    Record record;
    record.Id = Filled(uint8_t(0xD0 + k));
    record.Owner = 0x5100 + k;
    record.Name = QStringLiteral("Start %1").arg(k);
    record.DisplayName = QStringLiteral("Shown start %1").arg(k);
    return record;
}

template <typename Record>
void FillList(std::vector<Record>& list, uint8_t k) {
    // With two elements, position 1 exists for the list readers, and the indexes 0 and 1 used in
    // the fixtures' references fall inside the list.
    list = {Resident<Record>(k), Start<Record>(k)};
}

void FillLists() {
    // k runs on across all the lists, so each gets its own number. Whole lists are assigned, not
    // appended to, so a further call brings back the same starting state.
    uint8_t k = 0;
    for (auto& sets : TileSets) FillList(sets, k++);
    for (auto& sets : SpriteSets) FillList(sets, k++);
    FillList(DoorSets, k++);
    FillList(Effects, k++);
    FillList(Items, k++);
    FillList(Sounds, k++);
    FillList(InputSets, k++);
    FillList(CustomEvents, k++);
    FillList(ActorTemplates, k++);
    FillList(VehicleSets, k++);
    FillList(EnvironmentObjects, k++);
    FillList(TurretSets, k++);
    // Fonts has bounds of its own and does not fit FillList, so its two records are set by hand. k
    // moves on only after the second one, which gives both the same number, as in the other lists.
    Fonts.Reset(1);
    Fonts[0] = Resident<Font>(k);
    Fonts[1] = Start<Font>(k++);
    Fonts[0].Glyphs = {{65, 0.125f, 0.25f, 0.0625f, 0.5f}};
    Fonts[1].Glyphs = {{66, 0.375f, 0.625f, 0.75f, 0.875f}};
    // Of the entries in these three lists only the Ids are filled in, and only the Ids go into
    // Snapshot.
    InputControls.assign(2, InputControl{});
    Statistics.assign(3, Statistic{});
    EquipmentAreas.assign(2, EquipmentArea{});
    for (uint8_t i = 0; i < 2; ++i) InputControls[i].Id = Filled(uint8_t(0x60 + i));
    for (uint8_t i = 0; i < 3; ++i) Statistics[i].Id = Filled(uint8_t(0x70 + i));
    for (uint8_t i = 0; i < 2; ++i) EquipmentAreas[i].Id = Filled(uint8_t(0x78 + i));
    // Below every fixture's largest tile and frame, so that a read raises them.
    MaxTileWidth = 1;
    MaxTileHeight = 2;
    MaxSpriteFrameWidth = 3;
    MaxSpriteFrameHeight = 4;
}

// Every record of every list the readers fill or look into, as the writer
// stores it with the editor's in-memory flags, and the maxima.
class Snapshot {
public:
    // Walks the lists in a fixed order with the writer at the current version, so equal lists give
    // equal snapshots. If a reader comes to change a further global, it has to be added here, or
    // the check for untouched lists will pass without looking at it.
    Snapshot() {
        for (int32_t type = 0; type < TileSetTypeCount; ++type)
            for (const TileSet& set : TileSets[size_t(type)])
                Add(set, [&](FieldWriter& io) { DescribeTileSet(io, set, type); });
        // Takes the place of the missing half when only one record of a body and arms, or shirt
        // and sleeves, pair is walked.
        const SpriteSet none;
        for (int32_t category = 0; category < SpriteCategoryCount; ++category) {
            // A partner record is walked as the partner of an empty body.
            const bool partner = category == PartArms || category == PartSleeves;
            // Arms take the walk of PartBody and sleeves that of PartShirt; other categories are
            // walked as themselves. An arms record is thus described as (none, &set, PartBody) and
            // a body as (set, &none, PartBody).
            const int32_t walked = category == PartArms ? PartBody : category == PartSleeves ? PartShirt : category;
            for (const SpriteSet& set : SpriteSets[size_t(category)])
                Add(set, [&](FieldWriter& io) {
                    DescribeSpriteSetFile(io, partner ? none : set, partner ? &set : &none, walked);
                });
        }
        for (const DoorSet& set : DoorSets) Add(set, [&](FieldWriter& io) { DescribeDoorSet(io, set); });
        for (const Effect& effect : Effects) Add(effect, [&](FieldWriter& io) { DescribeEffect(io, effect); });
        for (const Item& item : Items) Add(item, [&](FieldWriter& io) { DescribeItem(io, item); });
        // UpperBound is the last index and not a count, hence the <= in the condition.
        for (int32_t i = FontList::LowerBound; i <= Fonts.UpperBound(); ++i)
            Add(Fonts[i], [&](FieldWriter& io) { DescribeFont(io, Fonts[i]); });
        for (const Sound& sound : Sounds) Add(sound, [&](FieldWriter& io) { DescribeSound(io, sound); });
        for (const InputSet& set : InputSets) Add(set, [&](FieldWriter& io) { DescribeInputSet(io, set); });
        for (const CustomEvent& event : CustomEvents)
            Add(event, [&](FieldWriter& io) { DescribeCustomEvent(io, event); });
        for (const ActorTemplate& actorTemplate : ActorTemplates)
            Add(actorTemplate, [&](FieldWriter& io) { DescribeActorTemplate(io, actorTemplate); });
        for (const VehicleSet& set : VehicleSets) Add(set, [&](FieldWriter& io) { DescribeVehicleSet(io, set); });
        for (const EnvironmentObject& object : EnvironmentObjects)
            Add(object, [&](FieldWriter& io) { DescribeEnvironmentObject(io, object); });
        for (const TurretSet& set : TurretSets) Add(set, [&](FieldWriter& io) { DescribeTurretSet(io, set); });
        for (const InputControl& control : InputControls) text_ += Hex(control.Id);
        for (const Statistic& statistic : Statistics) text_ += Hex(statistic.Id);
        for (const EquipmentArea& area : EquipmentAreas) text_ += Hex(area.Id);
        // The maxima are globals as well. A value read has to return its sizes without raising
        // these four.
        text_ += QStringLiteral("tiles %1x%2 frames %3x%4")
                     .arg(MaxTileWidth)
                     .arg(MaxTileHeight)
                     .arg(MaxSpriteFrameWidth)
                     .arg(MaxSpriteFrameHeight);
    }

    // Compares both members: the bytes carry the stored fields, the text carries the flags, the
    // Ids and the maxima.
    bool operator==(const Snapshot&) const = default;

private:
    template <typename Describe>
    void Add(const ResourceHeader& header, Describe describe) {
        // The header and the describe function must belong to the same record: one supplies the
        // flags, the other the bytes. Each record is written as a whole file, version included,
        // and appended to the ones before it.
        const Bytes record = FileOfVersion(FormatVersion, describe);
        records_.insert(records_.end(), record.begin(), record.end());
        text_ += MemoryFlags(header);
    }

    Bytes records_;
    QString text_;
};

// ---------------------------------------------------------------- fixtures, every field its own value

// One terraformation, another edge rule, and a tallest tile other than the
// widest.
TileSet DistinctTileSet() {
    TileSet set = testing::DistinctTileSet();
    Tile& t = set.Tiles[5];
    t.EdgeCountsAsOther = 2;
    t.TerraformationGraphics.resize(1);
    set.Tiles[9].Name = QStringLiteral("Tower");
    // This tile is the tallest but only 20 wide, while the widest, at 96, is another one. The
    // expected 96x70 therefore comes from two tiles, and a reader that took both numbers from a
    // single tile would be caught.
    set.Tiles[9].GraphicWidth = 20;
    set.Tiles[9].GraphicHeight = 70;
    return set;
}

SpritePose DistinctPose(int32_t p, int32_t count, int32_t width, int32_t height) {
    SpritePose pose = testing::DistinctPoseFrames(p, count, width, height);
    // Two frames get pictures built from the pose number and the direction, so mixed-up poses or
    // directions change the text.
    pose.Directions[3].Graphics[0] = PictureOf({uint8_t(p), 3});
    pose.Directions[5].Graphics[1] = PictureOf({uint8_t(p), 5, 1});
    return pose;
}

// A body whose widest frame is narrower than its arms' and whose tallest is
// taller, with one custom pose.
SpriteSet DistinctBody() {
    SpriteSet s = testing::DistinctBodyFields();
    s.Options = 2 | 16;
    s.AllowedTemplates = {1, 0};
    s.DefaultParts[1] = 0;
    s.DefaultParts[2] = 1;
    // Frame counts cycle through 1, 2 and 3 while the sizes grow with p: pose 4 has 2 frames of
    // 34x64. Poses read in the wrong order therefore do not look alike.
    for (int32_t p = 0; p < StandardPoseCount; ++p) s.Poses.push_back(DistinctPose(p, 1 + p % 3, 30 + p, 60 + p));
    // The one pose beyond the standard ones. Its 44x81 is the largest size in the body, and the
    // partner test below expects these two numbers.
    s.Poses.push_back(DistinctPose(StandardPoseCount, 2, 44, 81));
    s.Poses.back().PoseName = InternSymbol(QStringLiteral("Wave"));
    // The mask has to be in place before MirrorSpriteDirections is handed the body, or the fixture
    // would be written with these two directions unmirrored.
    s.Poses[0].MirrorMask = DirectionBit(3) | DirectionBit(7);
    MirrorSpriteDirections(s, PartBody);
    return s;
}

SpriteSet DistinctArms() {
    SpriteSet s;
    s.FaceGraphics = {PictureOf({9}), Graphic{}};
    // Counting from 20 keeps the arms' pictures apart from the body's. At 50 + p by 40 + p the
    // frames are wider but lower than the body's standard 30 + p by 60 + p, so the maxima of the
    // pair come from different records.
    for (int32_t p = 0; p < StandardPoseCount; ++p) s.Poses.push_back(DistinctPose(20 + p, 2, 50 + p, 40 + p));
    // The widest frame of the pair: with the arms counted the largest width is 90, without them it
    // is the body's 44.
    s.Poses[3].FrameWidth = 90;
    return s;
}

DoorSet DistinctDoorSet() {
    // The qualified name reaches the shared fixture; without it this function would call itself.
    // The same holds for the other fixtures here that build on one of the same name.
    DoorSet set = testing::DistinctDoorSet();
    set.Pictures[2] = PictureOf({5, 6});
    return set;
}

// A kept byte of 0 means no identity. Ref(1) gives index 1 with an empty identity, and Ref(-2,
// 0xC3) gives index -2 with an identity filled with 0xC3.
Reference Ref(int32_t index, uint8_t kept = 0) { return Reference{index, kept != 0 ? Filled(kept) : UniqueId{}}; }

// Every reference resolvable or kept without the game's lists; three use
// statistics.
Item DistinctItem() {
    Item item = testing::DistinctItem();
    // The four references differ in kind: -1, an index above 0, -2 with a kept identity, and index
    // 0. A reader that confused 0 with a negative index would change the text.
    item.ReloadSound = Ref(-1);
    item.EmptySound = Ref(1);
    item.ResultSound = Ref(-2, 0xC3);
    item.ResultEffect = Ref(0);
    item.ClothingSprites[0] = {};
    item.ClothingSprites[1] = {};
    // Both entries are cleared first, so nothing of the shared fixture's values remains in them.
    // The indexes are 0, 1 or -1, and the -1 sits at a different place in each row.
    item.ClothingSprites[0].Sprites = {0, 1, -1, 1, 1, 0, 0, 1, 0, 1, 0, 1};
    item.ClothingSprites[1].Sprites = {1, 0, 1, 0, -1, 0, 1, 1, 1, 0, 1, 0};
    item.UseStatistics = {21, 22, 23};
    return item;
}

Font DistinctFont() {
    Font font = testing::DistinctFont();
    font.Id = Filled(0x41);
    font.Picture = PictureOf({9, 8, 7});
    font.Size = 17;
    // These fractions are sums of powers of two, which a float holds exactly, so storing and
    // reading them brings in no rounding.
    font.Glyphs = {{32, 0.0f, 0.125f, 0.25f, 0.1875f}, {65, 0.5f, 0.625f, 0.3125f, 0.4375f}};
    return font;
}

// A stream that neither loops nor plays positioned: what a file before 100411
// would derive differs.
Sound DistinctSound() {
    Sound sound;
    sound.Id = Filled(0x51);
    sound.Owner = 0x77;
    sound.Name = QStringLiteral("Rain");
    sound.DisplayName = QStringLiteral("Heavy rain");
    sound.Data = {1, 2, 3, 4, 5};
    sound.NoData = false;
    sound.Kind = SoundStream;
    sound.MaxOverlap = 3;
    sound.Loop = 0;
    sound.Positional = 1;
    return sound;
}

InputSet DistinctInputSet() {
    InputSet set;
    set.Id = Filled(0x61);
    set.Name = QStringLiteral("Keys");
    set.DisplayName = QStringLiteral("Keyboard");
    InputTrigger trigger;
    trigger.Script = ScriptOf(QStringLiteral("Jump"));
    InputBinding control;
    control.Kind = BindingNamesControl | 512;
    // Stays below the two entries that FillLists gives InputControls.
    control.Code = 1;
    InputBinding code;
    code.Kind = 256 | 2;
    code.Code = 57;
    trigger.Bindings = {control, code};
    set.Triggers = {trigger};
    return set;
}

// Parameter types that the upgrades of older files change.
CustomEvent DistinctEvent() {
    CustomEvent event;
    event.Id = Filled(0x71);
    event.Name = QStringLiteral("Open");
    event.DisplayName = QStringLiteral("Open a door");
    event.Icon = PictureOf({2, 4});
    event.Possibilities = 3;
    event.Script = ScriptOf(QStringLiteral("Door"));
    // The types have to be ones that an upgrade rewrites. With types the upgrades leave alone, the
    // records read on both sides of such a gate could be equal, and the gate test would fail.
    event.Parameters = {{QStringLiteral("What"), QStringLiteral("ENUM:ITEM")},
                        {QStringLiteral("Way"), QStringLiteral("GATES")}};
    return event;
}

// Neither actor with a template, and the default actor keeps its name.
ActorTemplate DistinctTemplate() {
    ActorTemplate actorTemplate = testing::DistinctTemplate();
    actorTemplate.Name = QStringLiteral("Guard");
    actorTemplate.DisplayName = QStringLiteral("The guard");
    // Index and identity are cleared together, so neither of them names a template.
    actorTemplate.BaseActor.TemplateIndex = -1;
    actorTemplate.BaseActor.TemplateId = UniqueIdNone;
    actorTemplate.DefaultActor.Name = actorTemplate.BaseActor.Name;
    return actorTemplate;
}

VehicleSet DistinctVehicle() {
    VehicleSet set = testing::DistinctVehicle();
    set.UncoloredGraphic = PictureOf({7, 7, 7});
    return set;
}

EnvironmentObject DistinctObject() {
    EnvironmentObject object = testing::DistinctObject(201);
    object.Id = Filled(0x3D);
    // Unlike both 0 and the Owner that Start gives, so the two sides of OwnerVersion read
    // differently whichever of these an older file ends up with.
    object.Owner = 0x0C0D0E0F;
    object.Graphic = PictureOf({8, 9});
    object.Name = QStringLiteral("Tree");
    return object;
}

TurretSet DistinctTurret() {
    TurretSet set = testing::DistinctTurret(301);
    set.Id = Filled(0x3E);
    set.Owner = 0x01010202;
    set.FirstGraphic = PictureOf({10});
    set.SecondGraphic = PictureOf({11, 12});
    return set;
}

// ---------------------------------------------------------------- the kinds

// Each kind: its fixture as a file of a version, and its two readers, each
// giving the record read (element 1 for the reader into the list, read over
// a copy of element 1 for the value form) as text with what the list form
// adds.
struct Kind {
    // Ends up in the test name through RowName, so it has to be unique in the table and consist of
    // letters, digits and spaces.
    const char* name;
    // The gates whose both sides the writer's layout reaches.
    std::vector<int32_t> gates;
    // The oldest version read (0: every one); the one before it is refused.
    int32_t oldest;
    // These are plain function pointers, so the lambdas in the table can capture nothing; they
    // work from their argument and from names at namespace scope. This one must also write
    // versions that the readers refuse.
    Bytes (*build)(int32_t version);
    QString (*value)(const Bytes& bytes);
    // Changes the global lists, and the maxima for tiles and sprites, so a test that needs the
    // starting state has to call value first.
    QString (*position)(const Bytes& bytes);
};

// Tile sets of the lower objects, for which files before 100612 store no flags.
constexpr int32_t TileType = LowerObjects;

QString TileText(const TileSet& set, int32_t width, int32_t height) {
    // The sizes are parameters because the two forms find them in different places: the value form
    // in the result of the read, the list form in the global maxima.
    return Printed([&](FieldPrinter& io) { DescribeTileSet(io, set, TileType); }) + MemoryFlags(set) +
           QStringLiteral(" largest %1x%2").arg(width).arg(height);
}

QString SpriteText(const SpriteSet& set, const SpriteSet* partner, int32_t width, int32_t height) {
    const SpriteSet none;
    // A missing partner is printed as an empty set. The partner flag in the text is what tells a
    // dropped partner from one that was read and is empty.
    return Printed([&](FieldPrinter& io) { DescribeSpriteSetFile(io, set, partner ? partner : &none, PartBody); }) +
           MemoryFlags(set) +
           QStringLiteral(" partner %1 largest %2x%3").arg(partner != nullptr).arg(width).arg(height);
}

QString EffectText(const Effect& effect) {
    // Keys, size and box are added to the printed fields, so a value read that left them unfilled
    // would not match the list read.
    QString text = Printed([&](FieldPrinter& io) { DescribeEffect(io, effect); }) + MemoryFlags(effect);
    for (const auto& frame : effect.Timeline)
        for (const EffectKey& key : frame)
            text += QStringLiteral(" key %1/%2/%3").arg(key.Layer).arg(key.X).arg(key.GraphicIndex);
    return text + QStringLiteral(" size %1x%2 box %3 %4 %5 %6")
                      .arg(effect.Width)
                      .arg(effect.Height)
                      .arg(double(effect.BoxLeft))
                      .arg(double(effect.BoxTop))
                      .arg(double(effect.BoxRight))
                      .arg(double(effect.BoxBottom));
}

QString EventText(const CustomEvent& event) {
    // The symbols of the event and of its script's parameters join the text, so that two records
    // with equal fields but different symbols do not pass as the same.
    QString text = Printed([&](FieldPrinter& io) { DescribeCustomEvent(io, event); }) + MemoryFlags(event) +
                   QStringLiteral(" symbol %1").arg(event.Symbol);
    for (const ScriptVariable& parameter : event.Script.Parameters) text += QStringLiteral(" %1").arg(parameter.Symbol);
    return text;
}

template <typename Record, typename Describe>
QString RecordText(const Record& record, Describe describe) {
    // Enough for kinds whose readers are compared by fields and flags alone. Fonts and sounds
    // append one more value to it, the line height and the no-data flag.
    return Printed([&](FieldPrinter& io) { describe(io, record); }) + MemoryFlags(record);
}

// The tile set and the sprite set have to stay first, as later tests take them as Kinds[0] and
// Kinds[1]. Each value lambda passes element 1 of its list as the start record, and each position
// lambda reads into position 1 and prints that element, so the two texts can be compared directly.
// A kind without gates is still tested at the current version and at the refused next one.
const Kind Kinds[] = {
    {"tile set", {100612, 100629, 100653, 100654, 100689}, 0,
     [](int32_t v) {
         return FileOfVersion(v, [](FieldWriter& io) { DescribeTileSet(io, DistinctTileSet(), TileType); });
     },
     [](const Bytes& bytes) {
         const TileSetRead read = ReadTileSetRecord(bytes, TileType, TileSets[TileType][1], FileName);
         return TileText(read.set, read.maxTileWidth, read.maxTileHeight);
     },
     [](const Bytes& bytes) {
         ReadTileSet(bytes, TileType, 1, FileName);
         // The globals are running maxima, while the value form reports the largest of this set
         // alone. The two agree only because FillLists starts the globals at 1 and 2, below the
         // sizes of the fixture.
         return TileText(TileSets[TileType][1], MaxTileWidth, MaxTileHeight);
     }},
    {"sprite set", {100670}, 0,
     [](int32_t v) {
         SpriteSet body = DistinctBody();
         // Files before 100670 hold the standard poses only.
         if (v < 100670) body.Poses.resize(StandardPoseCount);
         const SpriteSet arms = DistinctArms();
         return FileOfVersion(v, [&](FieldWriter& io) { DescribeSpriteSetFile(io, body, &arms, PartBody); });
     },
     [](const Bytes& bytes) {
         // Passing a start record for the partner is what asks for it. Without one the arms would
         // be dropped, and their 90 would be missing from the largest width.
         const SpriteSetRead read =
             ReadSpriteSetRecord(bytes, PartBody, SpriteSets[PartBody][1], SpriteSets[PartArms][1], FileName);
         return SpriteText(read.set, read.partner ? &*read.partner : nullptr, read.maxFrameWidth,
                           read.maxFrameHeight);
     },
     [](const Bytes& bytes) {
         ReadSpriteSet(bytes, PartBody, 1, FileName);
         // The list reader puts the partner at the same position of the arms list, so it is
         // fetched from there, and the partner flag of this text is always set.
         return SpriteText(SpriteSets[PartBody][1], &SpriteSets[PartArms][1], MaxSpriteFrameWidth,
                           MaxSpriteFrameHeight);
     }},
    {"door set", {OwnerVersion}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeDoorSet(io, DistinctDoorSet()); }); },
     [](const Bytes& bytes) {
         return RecordText(ReadDoorSetRecord(bytes, DoorSets[1], FileName),
                           [](FieldPrinter& io, const DoorSet& set) { DescribeDoorSet(io, set); });
     },
     [](const Bytes& bytes) {
         ReadDoorSet(bytes, 1, FileName);
         return RecordText(DoorSets[1], [](FieldPrinter& io, const DoorSet& set) { DescribeDoorSet(io, set); });
     }},
    {"effect", {DisplayNameVersion, 100668, 100711}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeEffect(io, DistinctEffect()); }); },
     [](const Bytes& bytes) { return EffectText(ReadEffectRecord(bytes, Effects[1], FileName)); },
     [](const Bytes& bytes) {
         ReadEffect(bytes, 1, FileName);
         return EffectText(Effects[1]);
     }},
    {"item", {}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeItem(io, DistinctItem()); }); },
     [](const Bytes& bytes) {
         return RecordText(ReadItemRecord(bytes, Items[1], FileName),
                           [](FieldPrinter& io, const Item& item) { DescribeItem(io, item); });
     },
     [](const Bytes& bytes) {
         ReadItem(bytes, 1, FileName);
         return RecordText(Items[1], [](FieldPrinter& io, const Item& item) { DescribeItem(io, item); });
     }},
    {"font", {}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeFont(io, DistinctFont()); }); },
     [](const Bytes& bytes) {
         const Font font = ReadFontRecord(bytes, Fonts[1], FileName);
         return RecordText(font, [](FieldPrinter& io, const Font& f) { DescribeFont(io, f); }) +
                QStringLiteral(" line %1").arg(font.LineHeight);
     },
     [](const Bytes& bytes) {
         ReadFont(bytes, 1, FileName);
         return RecordText(Fonts[1], [](FieldPrinter& io, const Font& f) { DescribeFont(io, f); }) +
                QStringLiteral(" line %1").arg(Fonts[1].LineHeight);
     }},
    {"sound", {100411, OwnerVersion, DisplayNameVersion}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeSound(io, DistinctSound()); }); },
     [](const Bytes& bytes) {
         const Sound sound = ReadSoundRecord(bytes, Sounds[1], FileName);
         return RecordText(sound, [](FieldPrinter& io, const Sound& s) { DescribeSound(io, s); }) +
                QStringLiteral(" no data %1").arg(sound.NoData);
     },
     [](const Bytes& bytes) {
         ReadSound(bytes, 1, FileName);
         return RecordText(Sounds[1], [](FieldPrinter& io, const Sound& s) { DescribeSound(io, s); }) +
                QStringLiteral(" no data %1").arg(Sounds[1].NoData);
     }},
    {"input set", {DisplayNameVersion}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeInputSet(io, DistinctInputSet()); }); },
     [](const Bytes& bytes) {
         return RecordText(ReadInputSetRecord(bytes, InputSets[1], FileName),
                           [](FieldPrinter& io, const InputSet& set) { DescribeInputSet(io, set); });
     },
     [](const Bytes& bytes) {
         ReadInputSet(bytes, 1, FileName);
         return RecordText(InputSets[1], [](FieldPrinter& io, const InputSet& set) { DescribeInputSet(io, set); });
     }},
    {"custom event", {100589, 100702, 100703}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeCustomEvent(io, DistinctEvent()); }); },
     [](const Bytes& bytes) { return EventText(ReadCustomEventRecord(bytes, CustomEvents[1], FileName)); },
     [](const Bytes& bytes) {
         ReadCustomEvent(bytes, 1, FileName);
         return EventText(CustomEvents[1]);
     }},
    {"actor template", {100645, 100655}, CurrentActorLayoutVersion,
     [](int32_t v) {
         // Also called for the version just below CurrentActorLayoutVersion. The bytes are written
         // all the same, and refusing them is up to the readers.
         return FileOfVersion(v, [](FieldWriter& io) { DescribeActorTemplate(io, DistinctTemplate()); });
     },
     [](const Bytes& bytes) {
         return RecordText(ReadActorTemplateRecord(bytes, ActorTemplates[1], FileName),
                           [](FieldPrinter& io, const ActorTemplate& t) { DescribeActorTemplate(io, t); });
     },
     [](const Bytes& bytes) {
         ReadActorTemplate(bytes, 1, FileName);
         return RecordText(ActorTemplates[1],
                           [](FieldPrinter& io, const ActorTemplate& t) { DescribeActorTemplate(io, t); });
     }},
    {"vehicle set", {OwnerVersion}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeVehicleSet(io, DistinctVehicle()); }); },
     [](const Bytes& bytes) {
         return RecordText(ReadVehicleSetRecord(bytes, VehicleSets[1], FileName),
                           [](FieldPrinter& io, const VehicleSet& set) { DescribeVehicleSet(io, set); });
     },
     [](const Bytes& bytes) {
         ReadVehicleSet(bytes, 1, FileName);
         return RecordText(VehicleSets[1],
                           [](FieldPrinter& io, const VehicleSet& set) { DescribeVehicleSet(io, set); });
     }},
    {"environment object", {OwnerVersion}, 0,
     [](int32_t v) {
         return FileOfVersion(v, [](FieldWriter& io) { DescribeEnvironmentObject(io, DistinctObject()); });
     },
     [](const Bytes& bytes) {
         return RecordText(ReadEnvironmentObjectRecord(bytes, EnvironmentObjects[1], FileName),
                           [](FieldPrinter& io, const EnvironmentObject& o) { DescribeEnvironmentObject(io, o); });
     },
     [](const Bytes& bytes) {
         ReadEnvironmentObject(bytes, 1, FileName);
         return RecordText(EnvironmentObjects[1],
                           [](FieldPrinter& io, const EnvironmentObject& o) { DescribeEnvironmentObject(io, o); });
     }},
    {"turret set", {OwnerVersion}, 0,
     [](int32_t v) { return FileOfVersion(v, [](FieldWriter& io) { DescribeTurretSet(io, DistinctTurret()); }); },
     [](const Bytes& bytes) {
         return RecordText(ReadTurretSetRecord(bytes, TurretSets[1], FileName),
                           [](FieldPrinter& io, const TurretSet& set) { DescribeTurretSet(io, set); });
     },
     [](const Bytes& bytes) {
         ReadTurretSet(bytes, 1, FileName);
         return RecordText(TurretSets[1], [](FieldPrinter& io, const TurretSet& set) { DescribeTurretSet(io, set); });
     }},
};

struct Row {
    const Kind* kind;
    int32_t version;
};

// Per kind: both sides of each gate, the current version, the first version
// it refuses and the last older one it refuses.
std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const Kind& kind : Kinds) {
        // The set drops versions that come up twice: the neighbouring gates 100653 and 100654 of
        // the tile set give 100652, 100653 and 100654, not four entries. A repeated version would
        // produce two tests of the same name, which GoogleTest does not accept.
        std::set<int32_t> versions{FormatVersion, FormatVersion + 1};
        // Of the kinds in the table only the actor template has a lower limit; 0 stands for none
        // and adds no row.
        if (kind.oldest > 0) versions.insert(kind.oldest - 1);
        for (int32_t gate : kind.gates) versions.insert({gate - 1, gate});
        // The loop variable is a reference, so the address stored is that of the table entry,
        // which outlives the rows. With a copy per turn the pointers would dangle.
        for (int32_t version : versions) rows.push_back({&kind, version});
    }
    return rows;
}

// GoogleTest finds this function through the namespace of Row and uses it in its messages instead
// of a dump of the bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.kind->name << " of version " << row.version; }

// Parameterized test names may hold only letters, digits and underscores, so spaces are replaced:
// the tile set at 100612 becomes tile_set_100612. The leading :: picks GoogleTest's namespace, as
// plain testing means tk's own here.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.kind->name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name + "_" + std::to_string(info.param.version);
}

class ResourceRecordValueTest : public testing::ResourceSetTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        ResourceSetTest::SetUp();
        // Comes after the base class's set-up, so that these records are what each test finds in
        // the lists.
        FillLists();
    }
};

// The value read equals the read into the list, and changes no list.
TEST_P(ResourceRecordValueTest, ValueReadIsTheListReadAndLeavesTheListsAsTheyWere) {
    const Kind& kind = *GetParam().kind;
    const int32_t version = GetParam().version;
    const Bytes bytes = kind.build(version);
    // Taken once the bytes exist and before either reader runs, so a later difference can only
    // come from a reader.
    const Snapshot before;

    QString value;
    // The value read goes first, while element 1 still holds the start record. After the list read
    // it would begin from the finished record, and fields it failed to set could go unnoticed.
    const QString valueError = ErrorOf([&] { value = kind.value(bytes); });
    EXPECT_TRUE(Snapshot() == before);
    QString position;
    const QString positionError = ErrorOf([&] { position = kind.position(bytes); });

    // Covers both outcomes: two successful reads have empty errors and equal texts, two refused
    // ones have equal messages and texts that stayed empty.
    EXPECT_EQ(valueError, positionError);
    EXPECT_EQ(value, position);
    // Only the ending is looked at here, since the comparison above already holds the two whole
    // messages against each other.
    if (version > FormatVersion) {
        EXPECT_TRUE(valueError.endsWith(QStringLiteral("Resource is too new for this version of Tessark.")))
            << valueError.toStdString();
    }
    if (version > FormatVersion || version < kind.oldest) {
        EXPECT_FALSE(valueError.isEmpty());
        EXPECT_TRUE(Snapshot() == before);  // the refused read into the list leaves it too
    } else {
        EXPECT_TRUE(valueError.isEmpty()) << valueError.toStdString();
        EXPECT_FALSE(Snapshot() == before);  // the read into the list did fill it
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResourceRecordValueTest, ::testing::ValuesIn(Rows()), RowName);

class ResourceRecordTest : public testing::ResourceSetTest {};

// Turns a refusal into text as well, so that a gate with a refused version on one side still
// compares as different from a record that was read.
QString ValueOrError(const Kind& kind, int32_t version) {
    QString text;
    const QString error = ErrorOf([&] { text = kind.value(kind.build(version)); });
    return error.isEmpty() ? text : QStringLiteral("refused: ") + error;
}

// Each gate of the table is seen at its own version: the record read on one
// side of it differs from the record read on the other.
TEST_F(ResourceRecordTest, EachGateOfTheTableChangesTheValueRead) {
    for (const Kind& kind : Kinds) {
        for (int32_t gate : kind.gates) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(gate));
            // Both reads of a gate start from the same records, which leaves the version as the
            // only cause of a difference. A gate added to the table needs a fixture whose value
            // shows it, or the comparison fails.
            FillLists();
            EXPECT_NE(ValueOrError(kind, gate - 1), ValueOrError(kind, gate));
        }
    }
}

// What the reader into the list adds comes with the value: the largest tile
// and the largest frame of the set and the partner asked for; a partner not
// asked for is dropped and not counted, as the reader into the list drops
// one whose list has no element at the position.
TEST_F(ResourceRecordTest, ValueReadsCarryTheLargestTileAndFrameAndThePartnerAskedFor) {
    FillLists();
    const Kind& tiles = Kinds[0];
    const Kind& sprites = Kinds[1];
    const TileSetRead tileSet = ReadTileSetRecord(tiles.build(FormatVersion), TileType);
    // The width comes from the shared fixture, the height from the tile named Tower, which is only
    // 20 wide.
    EXPECT_EQ(tileSet.maxTileWidth, 96);
    EXPECT_EQ(tileSet.maxTileHeight, 70);

    const Bytes body = sprites.build(FormatVersion);
    const SpriteSetRead withArms = ReadSpriteSetRecord(body, PartBody);
    ASSERT_TRUE(withArms.partner.has_value());
    EXPECT_EQ(withArms.partner->Poses.at(3).FrameWidth, 90);
    EXPECT_EQ(withArms.maxFrameWidth, 90);   // the arms' widest
    EXPECT_EQ(withArms.maxFrameHeight, 81);  // the body's custom pose
    // The empty braces give a default start record for the body, and nullopt declines the partner.
    // The 90 of the arms then no longer counts, and the custom pose's 44x81 remains.
    const SpriteSetRead alone = ReadSpriteSetRecord(body, PartBody, {}, std::nullopt);
    EXPECT_FALSE(alone.partner.has_value());
    EXPECT_EQ(alone.maxFrameWidth, 44);
    EXPECT_EQ(alone.maxFrameHeight, 81);

    // Removes element 1 of the arms list, so the list reader finds no place for the partner at
    // position 1. It must neither grow the list nor count the arms' 90.
    SpriteSets[PartArms].resize(1);
    const Snapshot arms;
    ReadSpriteSet(body, PartBody, 1, FileName);
    EXPECT_EQ(SpriteSets[PartArms].size(), 1u);
    // Raised from the 3 and 4 of FillLists by the body alone; the value reads above left these
    // globals untouched.
    EXPECT_EQ(MaxSpriteFrameWidth, 44);
    EXPECT_EQ(MaxSpriteFrameHeight, 81);
    EXPECT_FALSE(Snapshot() == arms);
}

// A value read of a tile-set type or a sprite category without files of its
// own is refused by name, before the bytes are looked at.
TEST_F(ResourceRecordTest, ValueReadsRefuseATypeOrCategoryWithoutFiles) {
    FillLists();
    const Bytes tiles = Kinds[0].build(FormatVersion);
    // One value on either side of the valid range. The cast gives the list a single element type,
    // which the loop over the braces requires.
    for (const int32_t type : {-1, int32_t(TileSetTypeCount)}) {
        EXPECT_EQ(ErrorOf([&] { (void)ReadTileSetRecord(tiles, type); }),
                  QStringLiteral("Tile-set type %1 does not exist.").arg(type));
    }
    // The last valid type is accepted, though the bytes were written for TileType.
    EXPECT_EQ(ErrorOf([&] { (void)ReadTileSetRecord(tiles, int32_t(TileSetTypeCount) - 1); }), QString());

    const SpriteSet hat;
    const Bytes sprites = FileOfVersion(FormatVersion, [&](FieldWriter& io) {
        DescribeSpriteSetFile(io, hat, nullptr, SpriteCategoryCount - 1);
    });
    // Arms and sleeves lie inside the range but are stored as partners in the files of bodies and
    // shirts; -1 and the count lie outside it. All four must give the same message.
    for (const int32_t category : {-1, int32_t(PartArms), int32_t(PartSleeves), SpriteCategoryCount}) {
        EXPECT_EQ(ErrorOf([&] { (void)ReadSpriteSetRecord(sprites, category); }),
                  QStringLiteral("Sprite category %1 has no files of its own.").arg(category));
    }
    EXPECT_EQ(ErrorOf([&] { (void)ReadSpriteSetRecord(sprites, SpriteCategoryCount - 1); }), QString());
}

}  // namespace
}  // namespace tk
