/*
 * Keeps the global resource lists in step with their numbered files: free functions add, remove,
 * plan and save through the ResourceRecordKind interface, and the classes below supply each kind's
 * storage, defaults and writer. A record's index is also its file name, so a removal shifts the
 * later records and flags them for rewriting. The Changed flag carries an edit to the next save.
 * SaveRecords calls Prepare, Write and Written for each flagged record, then deletes surplus
 * files, then calls Relink once.
 */
#include "editor/resources/module/resource_panel_records.h"

#include "editor/project/actor_templates_page.h"
#include "editor/project/default_records.h"
#include "editor/project/genres.h"
#include "editor/resources/module/font_glyph_sheet.h"
#include "editor/resources/module/item_settings.h"
#include "editor/resources/module/resource_engine.h"
#include "editor/resources/module/resource_kinds.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/effect_timeline.h"
#include "engine/formats/font_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/load/actor_linking.h"
#include "engine/load/linking.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tk {

int32_t AddRecord(ResourceRecordKind& kind, int32_t list) {
    const int32_t index = kind.Count(list);
    kind.Resize(list, index + 1);
    // The slot must exist before it is filled, and the flags are set after this call because
    // MakeNew overwrites the whole record, flags included.
    kind.MakeNew(list, index);
    ResourceHeader& record = kind.Record(list, index);
    record.IdEditable = true;
    record.Changed = true;
    return index;
}

// With four records, removing index 1 flags record 0, moves 2 to 1 and 3 to 2 with both flagged,
// and leaves three records. The file numbered 3 stays on disk until the next save deletes it.
void RemoveRecord(ResourceRecordKind& kind, int32_t list, int32_t index) {
    const int32_t last = kind.Count(list) - 1;
    // Also covers an empty list, where last is -1 and every index is out of range.
    if (index < 0 || index > last) return;
    if (index > 0) kind.Record(list, index - 1).Changed = true;
    for (int32_t i = index; i < last; ++i) {
        kind.Move(list, i, i + 1);
        // Set after the move, which copies the source record's flag along with the rest.
        kind.Record(list, i).Changed = true;
        for (ResourceHeader* companion : kind.Companions(list, i)) companion->Changed = true;
    }
    // Shrinks last, as the final move still reads the old last record.
    kind.Resize(list, last);
}

// Walks lists without files of their own too, so the flags of arms and sleeves are cleared as
// well.
void ClearChangedFlags(ResourceRecordKind& kind) {
    for (int32_t list = 0; list < kind.ListCount(); ++list)
        for (int32_t i = 0; i < kind.Count(list); ++i) kind.Record(list, i).Changed = false;
}

QString RecordFilePath(const ResourceRecordKind& kind, const QString& folder, int32_t list, int32_t index) {
    return QDir(folder).filePath(QString::number(index) + u'.' + kind.Extension(list));
}

// Only reads the records and the folder; nothing is written or deleted until SaveRecords carries
// out the plan.
RecordSavePlan PlanRecordSave(ResourceRecordKind& kind, const QString& folder) {
    RecordSavePlan plan;
    for (int32_t list = 0; list < kind.ListCount(); ++list) {
        // Records of a list without files are written with their partner's file, so their own
        // flags must not produce a write.
        if (!kind.HasFiles(list)) continue;
        for (int32_t i = 0; i < kind.Count(list); ++i)
            if (kind.Record(list, i).Changed) plan.writes.push_back({list, i, RecordFilePath(kind, folder, list, i)});
        // With three records the files 0 to 2 are kept and the surplus starts at number 3.
        plan.deletes += NumberedFilesFrom(folder, kind.Extension(list), kind.Count(list));
    }
    return plan;
}

QString SaveRecords(ResourceRecordKind& kind, const QString& folder) {
    // Planned once up front, so clearing the flags during the loop does not alter what is written.
    const RecordSavePlan plan = PlanRecordSave(kind, folder);
    for (const RecordWrite& write : plan.writes) {
        kind.Prepare(write.list, write.index);
        try {
            kind.Write(write.path, write.list, write.index);
        } catch (const Error& error) {
            return error.text;
        }
        kind.Written(write.list, write.index);
        std::vector<ResourceHeader*> written = kind.Companions(write.list, write.index);
        // The companions lie in the same file, so one write brings them up to date as well.
        written.push_back(&kind.Record(write.list, write.index));
        for (ResourceHeader* record : written) {
            record->Changed = false;
            // From now on scripts may refer to it.
            record->IdEditable = false;
        }
    }
    // Comes after all writes because a removal shifts records down: the content of old file 3 now
    // belongs in file 2, and deleting 3 before 2 is written could lose it if that write failed.
    for (const QString& path : plan.deletes) QFile::remove(path);
    kind.Relink();
    return {};
}

// ---------------------------------------------------------------- sprite sets

int32_t CompanionCategory(int32_t category) {
    // The result for "none" is -1, not 0, because 0 is a valid category; callers test for >= 0.
    if (category == PartBody) return PartArms;
    if (category == PartShirt) return PartSleeves;
    return -1;
}

bool SpriteSetRecords::HasFiles(int32_t list) const {
    return list >= 0 && list < SpriteCategoryCount && list != PartArms && list != PartSleeves;
}

int32_t SpriteSetRecords::Count(int32_t list) const {
    // With ValuePlace as the target the engine hands the value back instead of storing it. It is
    // the last index, hence the 1 added.
    return TransferResource(ValuePlace, UpperBoundIndex, AreaNone, Variant(), list, UpperBoundIndex, AreaRecord,
                            ResourceSpriteSets)
               .asLong() +
           1;
}

ResourceHeader& SpriteSetRecords::Record(int32_t list, int32_t index) {
    // A negative list or index turns into a huge size_t, so at() throws for it just as for one
    // past the end.
    return SpriteSets.at(size_t(list)).at(size_t(index));
}

QString SpriteSetRecords::Extension(int32_t list) const {
    // The shared function returns the extension with its dot, which RecordFilePath adds itself:
    // ".qc11" becomes "qc11".
    return GetResourceExtension(ResourceSpriteSets, list).mid(1);
}

// The engine takes the last index rather than the count: 5 records are passed as 4, and none as
// -1.
void SpriteSetRecords::Resize(int32_t list, int32_t count) {
    // The engine also sizes the companion list and what is kept per body.
    TransferResource(list, UpperBoundIndex, AreaNone, Variant(count - 1), ValuePlace, UpperBoundIndex, AreaNone,
                     ResourceSpriteSets);
}

void SpriteSetRecords::MakeNew(int32_t list, int32_t index) {
    SpriteSet& set = SpriteSets[size_t(list)][size_t(index)];
    set = DefaultSpriteSet;
    // Has to follow the assignment, which brings in the default's identifier.
    NewUniqueId(set.Id);
    // The companion keeps the default's identifier: it is known by index.
    const int32_t companion = CompanionCategory(list);
    // Relies on Resize having sized the companion list first; at() throws if this index is not
    // there.
    if (companion >= 0) SpriteSets[size_t(companion)].at(size_t(index)) = DefaultSpriteSet;
}

// Besides the set and its companion, moving a body shifts what other records keep per body: the
// FittingBodies of other sprite sets and the ClothingSprites of items. Otherwise these entries
// would describe the wrong body.
void SpriteSetRecords::Move(int32_t list, int32_t to, int32_t from) {
    std::vector<SpriteSet>& sets = SpriteSets[size_t(list)];
    sets[size_t(to)] = sets[size_t(from)];
    const int32_t companion = CompanionCategory(list);
    if (companion >= 0) {
        std::vector<SpriteSet>& partners = SpriteSets[size_t(companion)];
        // Testing from is enough when moving down, as RemoveRecord does with to = from - 1.
        if (size_t(from) < partners.size()) partners[size_t(to)] = partners[size_t(from)];
    }
    if (list != PartBody) return;
    for (int32_t c = 1; c < SpriteCategoryCount; ++c) {
        if (c == PartArms || c == PartSleeves) continue;
        for (SpriteSet& set : SpriteSets[size_t(c)]) {
            std::vector<uint8_t>& fits = set.FittingBodies;
            // Entry n belongs to body n. When body 2 of 5 is removed, entry 3 goes to 2 and 4 to
            // 3. Tables too short to have the entry are left alone.
            if (size_t(from) < fits.size()) fits[size_t(to)] = fits[size_t(from)];
        }
    }
    for (Item& item : Items) {
        std::vector<ClothingEntry>& entries = item.ClothingSprites;
        if (size_t(from) < entries.size()) entries[size_t(to)] = entries[size_t(from)];
    }
}

void SpriteSetRecords::Prepare(int32_t list, int32_t index) { LinkSpriteSet(list, index); }

void SpriteSetRecords::Write(const QString& path, int32_t list, int32_t index) {
    WriteSpriteSetFile(path, list, index);
}

// Returns pointers into the global list, so they must be used before that list is resized.
std::vector<ResourceHeader*> SpriteSetRecords::Companions(int32_t list, int32_t index) {
    const int32_t companion = CompanionCategory(list);
    if (companion < 0 || size_t(index) >= SpriteSets[size_t(companion)].size()) return {};
    return {&SpriteSets[size_t(companion)][size_t(index)]};
}

void SpriteSetRecords::Relink() { RelinkResourceUsers(); }

// ---------------------------------------------------------------- tile sets

int32_t TileSetRecords::Count(int32_t list) const { return int32_t(TileSets.at(size_t(list)).size()); }

ResourceHeader& TileSetRecords::Record(int32_t list, int32_t index) {
    return TileSets.at(size_t(list)).at(size_t(index));
}

QString TileSetRecords::Extension(int32_t list) const { return QStringLiteral("qt%1").arg(list); }

void TileSetRecords::Resize(int32_t list, int32_t count) { TileSets.at(size_t(list)).resize(size_t(count)); }

void TileSetRecords::MakeNew(int32_t list, int32_t index) {
    TileSet& set = TileSets.at(size_t(list)).at(size_t(index));
    set = DefaultTileSet;
    NewUniqueId(set.Id);
    // Sets of type 1 get layer 2 on every tile and those of type 2 get layer 3; the other types
    // keep the default set's layers.
    if (list == 1 || list == 2)
        for (Tile& tile : set.Tiles) tile.Layer = uint8_t(list == 1 ? 2 : 3);
    // Turns on the lowest bit and keeps the default's other flags, so 4 would become 5.
    if (list == 0 && GenreHasTag(QStringLiteral("Platformer"))) set.Flags = uint8_t(set.Flags | 1);
}

void TileSetRecords::Move(int32_t list, int32_t to, int32_t from) {
    std::vector<TileSet>& sets = TileSets.at(size_t(list));
    sets[size_t(to)] = sets[size_t(from)];
}

void TileSetRecords::Prepare(int32_t list, int32_t index) { LinkTileSet(list, index); }

void TileSetRecords::Write(const QString& path, int32_t list, int32_t index) { WriteTileSetFile(path, list, index); }

// ---------------------------------------------------------------- items

ItemRecords::ItemRecords() : SingleListRecords(Items) {}

QString ItemRecords::Extension(int32_t) const { return ItemExtension; }

// No identifier is assigned here, unlike in the other kinds: the record is taken exactly as
// NewItem returns it.
void ItemRecords::MakeNew(int32_t, int32_t index) { Items.at(size_t(index)) = NewItem(); }

// Links here rather than in Prepare, so a caller that writes one item directly gets current
// references too.
void ItemRecords::Write(const QString& path, int32_t, int32_t index) {
    // The ammunition item may have moved since it was chosen.
    LinkItem(index);
    WriteItemSetFile(path, index);
}

void RelinkResourceUsers() {
    for (int32_t i = 0; i < int32_t(Items.size()); ++i) LinkItem(i);
    // LocalPlayer may be negative or past the list, in which case there is no party to link; items
    // and templates are linked regardless.
    if (LocalPlayer >= 0 && size_t(LocalPlayer) < Players.size()) {
        // Party members refer by index to the actors of map -1; an index outside that list is
        // skipped below.
        std::vector<Actor>& actors = Maps[-1].Actors;
        for (const PartyMemberRecord& member : Players[size_t(LocalPlayer)].Party)
            if (member.ActorIndex >= 0 && size_t(member.ActorIndex) < actors.size())
                LinkActor(actors[size_t(member.ActorIndex)], true, false);
    }
    RelinkActorTemplates();
}

// ---------------------------------------------------------------- effects

EffectRecords::EffectRecords() : SingleListRecords(Effects) {}

QString EffectRecords::Extension(int32_t) const { return GetResourceExtension(ResourceEffects, 0).mid(1); }

void EffectRecords::MakeNew(int32_t, int32_t index) {
    Effect& effect = Effects.at(size_t(index));
    effect = DefaultEffect;
    NewUniqueId(effect.Id);
}

void EffectRecords::Write(const QString& path, int32_t, int32_t index) { WriteEffectSetFile(path, index); }

// SaveRecords calls this outside its try block and before it clears the flags, so an Error let
// through here would abort the save with the record still marked changed.
void EffectRecords::Written(int32_t, int32_t index) {
    try {
        BuildEffectFrames(index);
    } catch (const Error&) {
        // The file is written; the timeline is only what the preview plays.
    }
}

void EffectRecords::Relink() { RelinkResourceUsers(); }

// ---------------------------------------------------------------- door sets

DoorSetRecords::DoorSetRecords() : SingleListRecords(DoorSets) {}

QString DoorSetRecords::Extension(int32_t) const { return DoorSetExtension; }

void DoorSetRecords::MakeNew(int32_t, int32_t index) {
    DoorSet& set = DoorSets.at(size_t(index));
    set = DefaultDoorSet;
    NewUniqueId(set.Id);
}

void DoorSetRecords::Write(const QString& path, int32_t, int32_t index) { WriteDoorSetFile(path, index); }

// ---------------------------------------------------------------- fonts

int32_t FontRecords::Count(int32_t) const { return Fonts.UpperBound() + 1; }

ResourceHeader& FontRecords::Record(int32_t, int32_t index) { return Fonts[index]; }

QString FontRecords::Extension(int32_t) const { return FontExtension; }

// A count of 0 sets the bound to -1, which keeps the fonts at negative indexes. Clamping stops a
// negative count from cutting into those.
void FontRecords::Resize(int32_t, int32_t count) { Fonts.SetUpperBound(std::max(count, 0) - 1); }

void FontRecords::MakeNew(int32_t list, int32_t index) {
    // The cast holds because Record returns an element of Fonts, so the header is always part of a
    // Font.
    Font& font = static_cast<Font&>(Record(list, index));
    font = DefaultFont;
    // The default's glyphs are dropped so that the new font has exactly one per default code, in
    // that order, with only the code filled in.
    font.Glyphs.clear();
    for (int16_t code : DefaultFontCodes()) font.Glyphs.push_back(FontGlyph{code});
    NewUniqueId(font.Id);
}

void FontRecords::Move(int32_t list, int32_t to, int32_t from) {
    static_cast<Font&>(Record(list, to)) = static_cast<Font&>(Record(list, from));
}

void FontRecords::Write(const QString& path, int32_t, int32_t index) { WriteFontSetFile(path, index); }

// Runs after each font written, so the line height in memory follows edits to the glyphs once they
// are saved.
void FontRecords::Written(int32_t, int32_t index) { SetFontLineHeight(index); }

// ---------------------------------------------------------------- sounds

SoundRecords::SoundRecords() : SingleListRecords(Sounds) {}

QString SoundRecords::Extension(int32_t) const { return SoundExtension; }

void SoundRecords::MakeNew(int32_t, int32_t index) {
    Sound& sound = Sounds.at(size_t(index));
    sound = DefaultSound;
    // Without this each new sound would share DefaultSound's identifier, and items could not tell
    // them apart.
    NewUniqueId(sound.Id);
}

void SoundRecords::Write(const QString& path, int32_t, int32_t index) { WriteSoundSetFile(path, index); }

// Removing a sound shifts the indexes of the later ones, so the items look theirs up again. Actors
// and templates are not linked here, unlike in RelinkResourceUsers.
void SoundRecords::Relink() {
    for (int32_t i = 0; i < int32_t(Items.size()); ++i) LinkItem(i);
}

}  // namespace tk
