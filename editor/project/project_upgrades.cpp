/*
 * Brings an older project's loaded records up to the present form, in memory first and then on
 * disk. RunProjectUpgrades compares the state file's version with the limits below; steps such as
 * the walls and the templates change the global tables and mark records as Changed, and
 * ResaveChangedRecords then writes the marked ones. StateNeedsSaving is raised along the way for
 * the loader to act on. New sound sets are the exception, written as soon as they are made. The
 * HUD interface and the old maps come last and pass one at a time through Maps entry 0, replacing
 * what it held.
 */
#include "editor/project/project_upgrades.h"

#include "editor/project/audio_classification.h"
#include "editor/project/default_records.h"
#include "editor/project/legacy_conversion.h"
#include "editor/project/project_loader.h"
#include "editor/project/project_saving.h"
#include "editor/project/project_state.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/formats/trigger_list.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/language/builtin_symbols.h"
#include "engine/load/linking.h"
#include "engine/load/map_loading.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/session/logs.h"
#include "engine/session/menu_settings.h"
#include "engine/session/user_settings.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <array>
#include <exception>
#include <optional>
#include <utility>

namespace tk {

namespace {

// The versions that changed what a project holds.
constexpr int32_t LooseSoundsBefore = 100405;
// The limits are exclusive: a step runs for versions below its limit, so a project saved at
// exactly 100563 does not get the wall step.
constexpr int32_t OneWallPictureBefore = 100563;
constexpr int32_t EnvironmentObjectsBefore = 100590;
constexpr int32_t VehicleSetsBefore = 100600;
constexpr int32_t TurretSetsBefore = 100603;
constexpr int32_t TemplateTriggersBefore = 100624;
// The upper limit for environment objects: from 100590 to 100653 they count as converted and only
// the links from their tiles are filled in.
constexpr int32_t LegacySetsBefore = 100654;
constexpr int32_t TemplateEffectsBefore = 100657;
constexpr int32_t HudOrderBefore = 100675;
// Tested twice: against the state file's version to start the step, and against the version in
// each map file to pick the files to re-save.
constexpr int32_t OldMapsBefore = 100471;

constexpr int32_t HudPriority = -50;

const QString OldMapsNotice = QStringLiteral(
    "Major changes have been made concerning resources.  After you press OK, all your maps will be re-saved.  "
    "This could take long.  After which, you will then be able to deal with resources much easier.\r\n\r\n"
    "Sorry for the inconvenience.");

using Bytes16 = std::array<uint8_t, 16>;

UniqueId IdOf(const Bytes16& bytes) {
    UniqueId id;
    id.bytes = bytes;
    return id;
}

// The standard effects of the two genres whose templates have them: the
// first two effect references of the character template, the first of the
// vehicle and of the turret template.
struct GenreEffects {
    const char* genre;
    Bytes16 first, second, third;
};
constexpr GenreEffects StandardEffects[] = {
    {"RPG Indie",
     {0x24, 0xa1, 0x12, 0x75, 0xd9, 0xf5, 0xfb, 0x4c, 0xde, 0x8a, 0x8e, 0xde, 0x85, 0xbb, 0xc9, 0x02},
     {0xde, 0xa9, 0x5a, 0x7b, 0x29, 0xde, 0xb5, 0xc2, 0x91, 0x30, 0x63, 0x06, 0x17, 0xe8, 0x9d, 0x72},
     {0xcc, 0x24, 0x19, 0xae, 0x43, 0x7a, 0x24, 0xa8, 0x46, 0xde, 0xf1, 0x94, 0xc8, 0xc6, 0x31, 0x31}},
    {"RPG Pro",
     {0x2e, 0x42, 0xed, 0xa6, 0x00, 0x55, 0x5e, 0x98, 0x96, 0x8b, 0x13, 0xbb, 0xb0, 0xf8, 0xdd, 0x65},
     {0xd9, 0x47, 0xd0, 0x2c, 0xe1, 0x59, 0x55, 0xa8, 0x8e, 0x30, 0x7b, 0x79, 0x8f, 0x0c, 0x8e, 0x8c},
     {0xb1, 0xd3, 0xeb, 0x9b, 0x55, 0xb6, 0x12, 0xf3, 0x22, 0x12, 0xfd, 0x7a, 0xf7, 0x94, 0xb0, 0xf0}},
};

QString GamePath(const QString& name) { return ProjectFilePath(GameFolder, name); }

// The names of the files of the project folder that match the pattern in
// any letter case, in name order whatever the case (a listing's own order
// is arbitrary here).
QStringList MatchingFiles(const QString& pattern, bool withHidden) {
    QDir folder(GameFolder);
    folder.setNameFilters({pattern});
    QDir::Filters filters = QDir::Files;
    if (withHidden) filters |= QDir::Hidden;
    return folder.entryList(filters, QDir::Name | QDir::IgnoreCase);
}

// Gives nothing when the file cannot be opened or a read error occurs. An empty file is not a
// failure: it gives an empty byte list.
std::optional<Bytes> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return Bytes(data.begin(), data.end());
}

// The Long a map or interface file begins with; nothing for a file that
// cannot be read or is shorter.
std::optional<int32_t> FileVersion(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray head = file.read(4);
    if (head.size() != 4) return std::nullopt;
    // The bytes are in little-endian order, and going through uint8_t keeps a byte of 0x80 or more
    // from being sign-extended over the others. For example 0x77 0x88 0x01 0x00 gives 0x00018877,
    // which is 100471.
    return int32_t(uint32_t(uint8_t(head[0])) | uint32_t(uint8_t(head[1])) << 8 | uint32_t(uint8_t(head[2])) << 16 |
                   uint32_t(uint8_t(head[3])) << 24);
}

// Reads the file into the working slot and saves it back with its backup,
// passing the working slot through change first. A file that cannot be
// read, that the reader refuses or that the user declines to read is left
// as it is.
template <typename Change>
void ResaveMapFile(const QString& path, const QString& name, Change change) {
    try {
        const std::optional<Bytes> bytes = ReadWholeFile(path);
        if (!bytes) return;
        if (!Maps.Contains(0)) Maps.Resize(0);
        // A declined read returns leaving the slot as it was: marked, so
        // that nothing else is saved over the file.
        Maps[0].NotLoaded = true;
        ReadMap(*bytes, name, 0, true);
        if (Maps[0].NotLoaded) return;
    } catch (const Error&) {
        // Nothing has been written at this point, so returning leaves both the file and its backup
        // untouched.
        return;
    } catch (const std::exception&) {
        return;
    }
    // Reached only with a map that was really read. The change is made in memory before the save,
    // and the save's result is not used, so a failure or a refusal there does not stop the
    // remaining upgrades.
    change(Maps[0]);
    SaveMapWithBackup(path);
}

void UpgradeSounds() {
    WriteLog(QStringLiteral("Upgrading sounds."));
    // The order of the patterns decides the numbering of the new sound sets: all wav files come
    // first, in name order, then the mid files and so on.
    for (const char* pattern : {"*.wav", "*.mid", "*.midi", "*.aiff", "*.mp1", "*.mp2", "*.mp3", "*.ogg", "*.wma"})
        UpgradeSoundFiles(QString::fromLatin1(pattern));
    StateNeedsSaving = true;
}

void UpgradeWalls() {
    WriteLog(QStringLiteral("Upgrading walls."));
    ImageOperations& images = InstalledImageOperations();
    ImagePtr old;
    const QString oldPath = FindProjectFile(GameFolder, QStringLiteral("Th0.bmp"));
    // A missing or unreadable sheet does not stop the step: old stays empty, and both new sets are
    // still added with plain magenta pictures.
    if (!oldPath.isEmpty()) {
        if (std::optional<Bytes> bytes = ReadWholeFile(oldPath)) {
            Graphic picture;
            picture.tgKind = calvix::GraphicPicture;
            picture.tgPicture = std::move(*bytes);
            old = images.GraphicToBitmap(picture);
        }
    }
    constexpr int32_t Magenta = int32_t(0xFFFF00FFu);
    const ImagePtr roofs = images.NewBitmap(256, 256, 24, Magenta);
    const ImagePtr walls = images.NewBitmap(256, 256, 24, Magenta);
    if (old) {
        // The old sheet held the walls in its upper half, the roofs below.
        images.PasteBitmapRect(*roofs, *old, 0, 0, 0, 128, 128, 128);
        // The two 128-pixel blocks that lay side by side are stacked in the left half of the new
        // sheet, and the right half stays magenta. In the walls, for instance, old pixel (130, 5)
        // moves to (2, 133).
        images.PasteBitmapRect(*roofs, *old, 0, 128, 128, 128, 128, 128);
        images.PasteBitmapRect(*walls, *old, 0, 0, 0, 0, 128, 128);
        images.PasteBitmapRect(*walls, *old, 0, 128, 128, 0, 128, 128);
    }
    std::vector<TileSet>& sets = TileSets[FloorsAndWalls];
    TileSet roofSet = DefaultTileSet;
    roofSet.Id = FilledUniqueId(1);
    roofSet.Name = roofSet.DisplayName = QStringLiteral("Roofs");
    roofSet.Picture = images.EncodeGraphicPicture(*roofs);
    roofSet.Changed = true;
    sets.push_back(std::move(roofSet));
    // The roofs are added first because the wall tiles below need their index. It must be taken
    // after the push, when the set has its final place at the end of the list.
    const auto roofIndex = int32_t(sets.size()) - 1;
    TileSet wallSet = DefaultTileSet;
    wallSet.Id = FilledUniqueId(2);
    wallSet.Name = wallSet.DisplayName = QStringLiteral("Walls");
    wallSet.Flags |= 1;
    wallSet.Picture = images.EncodeGraphicPicture(*walls);
    // Wall tile i is paired with roof tile i. The roof set is stored both as an index and as an
    // id, and the id must be the one given to roofSet above.
    for (int32_t i = 0; i < TilesPerSet; ++i) {
        Tile& tile = wallSet.Tiles[size_t(i)];
        tile.RoofSet = roofIndex;
        tile.RoofSetId = FilledUniqueId(1);
        tile.RoofTile = uint8_t(i);
    }
    // Without this mark ResaveChangedRecords would pass the set over and the new walls would exist
    // in memory only.
    wallSet.Changed = true;
    sets.push_back(std::move(wallSet));
    StateNeedsSaving = true;
}

void UpgradeEnvironmentObjects(int32_t stateVersion) {
    if (EnvironmentObjects.empty() || stateVersion >= LegacySetsBefore) return;
    if (stateVersion < EnvironmentObjectsBefore) {
        const auto last = int32_t(EnvironmentObjects.size()) - 1;
        // Objects are converted in groups of TilesPerSet. Dividing the last index, not the count,
        // includes a partly filled last group without adding an empty one: TilesPerSet objects
        // make group 0 only, one more makes groups 0 and 1.
        for (int32_t group = 0; group <= last / TilesPerSet; ++group) ConvertEnvironmentObject(group);
    } else {
        // Converted already: the tiles learn where they came from.
        for (size_t i = 0; i < EnvironmentObjects.size(); ++i) {
            const EnvironmentObject& object = EnvironmentObjects[i];
            UniqueId id = FilledUniqueId(3);
            // The set of an object is found by its id, whose first byte is the group number plus
            // 3: the first TilesPerSet objects look for 3, the next for 4. The object's place
            // within its group is its tile number.
            id.bytes[0] = uint8_t(i / TilesPerSet + 3);
            const int32_t index = FindTileSetById(LowerObjects, id);
            // A project may no longer have the set; its objects are then passed over.
            if (index < 0) continue;
            TileSet& set = TileSets[LowerObjects][size_t(index)];
            Tile& tile = set.Tiles[i % TilesPerSet];
            tile.LegacyObjectId = object.Id;
            tile.LegacyObjectBox = object.Box;
            tile.LegacyObjectHeight = object.Height;
            set.Changed = true;
        }
    }
    StateNeedsSaving = true;
}

// The character and vehicle templates run copies of the system scripts
// that older projects kept as global settings, and show their HUDs.
void UpgradeTemplateTriggers() {
    // Each row gives a template's id byte, the places of its two scripts in GlobalScripts, and the
    // setting that names its HUD. Template 1 takes scripts 3 and 6, template 2 takes 4 and 7.
    const struct {
        uint8_t id;
        size_t damaged, killed;
        MapReference GameSettingsRecord::*hud;
    } templates[] = {{1, 3, 6, &GameSettingsRecord::CharacterHudInterface},
                     {2, 4, 7, &GameSettingsRecord::VehicleHudInterface}};
    for (const auto& t : templates) {
        const int32_t index = FindActorTemplateById(FilledUniqueId(t.id));
        if (index < 0) continue;
        ActorTemplate& actorTemplate = ActorTemplates[size_t(index)];
        Actor& actor = actorTemplate.DefaultActor;
        StoreTrigger(actor.Triggers, GlobalScripts[t.damaged], BuiltInSymbols.TriggerActorDamaged, false, {});
        StoreTrigger(actor.Triggers, GlobalScripts[t.killed], BuiltInSymbols.TriggerActorKilled, false, {});
        actor.Interface.Kind = (GameSettings.*t.hud).Kind;
        actor.Interface.Name = (GameSettings.*t.hud).Name;
        // Only the record is marked here. StateNeedsSaving is still raised in such a load, because
        // any version below 100624 is also below 100657 and runs UpgradeTemplateEffects next.
        actorTemplate.Changed = true;
    }
}

// The id is stored whether or not an effect with it is found; the index is whatever the search
// returns.
void SetEffect(int32_t& index, UniqueId& id, const Bytes16& bytes) {
    id = IdOf(bytes);
    index = FindEffectById(id);
}

// Only the genres whose templates have standard effects get them; the
// templates of other genres keep what they hold.
void UpgradeTemplateEffects() {
    // Set before the genre is looked up, so the state is written back even when no template
    // changes.
    StateNeedsSaving = true;
    const GenreEffects* effects = nullptr;
    for (const GenreEffects& genre : StandardEffects)
        if (GameSettings.GenreKey == QLatin1String(genre.genre)) effects = &genre;
    if (effects == nullptr) return;
    // Template 1 takes the first id for its action icon and the second for its dead icon. Template
    // 2 takes the third id, and template 3 shares the second, so the ids are not in template
    // order.
    for (uint8_t t = 1; t <= 3; ++t) {
        const int32_t index = FindActorTemplateById(FilledUniqueId(t));
        if (index < 0) continue;
        ActorTemplate& actorTemplate = ActorTemplates[size_t(index)];
        Actor& actor = actorTemplate.DefaultActor;
        if (t == 1) {
            SetEffect(actor.ActionIconIndex, actor.ActionIconId, effects->first);
            SetEffect(actor.DeadActionIconIndex, actor.DeadActionIconId, effects->second);
        } else {
            SetEffect(actor.ActionIconIndex, actor.ActionIconId, t == 2 ? effects->third : effects->second);
        }
        actorTemplate.Changed = true;
    }
}

// Bodies whose part an old file left to be chosen get none, or the first
// part that fits them (a body a part's list does not reach does not fit).
void ChooseLegacyParts() {
    for (size_t body = 0; body < SpriteSets[PartBody].size(); ++body) {
        for (int32_t part = 0; part < SpriteCategoryCount; ++part) {
            SpriteSet& set = SpriteSets[PartBody][body];
            // The value -4 marks a part still to be chosen; any other value is a settled choice
            // and is kept.
            if (set.DefaultParts[size_t(part)] != -4) continue;
            set.Changed = true;
            // None is the starting answer, so a body that no part fits, or a category skipped on
            // the next line, ends with -1.
            set.DefaultParts[size_t(part)] = -1;
            if (part == PartBody || part == PartArms || part == PartSleeves) continue;
            const std::vector<SpriteSet>& parts = SpriteSets[size_t(part)];
            for (size_t j = 0; j < parts.size(); ++j) {
                const std::vector<uint8_t>& marks = parts[j].FittingBodies;
                // The marks are indexed by body. A part with marks {1, 0} fits body 0, but neither
                // body 1 nor body 2, which lies past the end of its list.
                if (body >= marks.size() || marks[body] == 0) continue;
                set.DefaultParts[size_t(part)] = int32_t(j);
                set.DefaultPartIds[size_t(part)] = parts[j].Id;
                break;
            }
        }
    }
}

// Writes every changed record of the list to "<index>.<extension>".
template <typename Record, typename Write>
void ResaveChanged(std::vector<Record>& records, const QString& prefix, const QString& extension, Write write) {
    // The place in the list is the file's number, so the order of records must not change before
    // this runs: the item at index 4 goes to file 4 with the item extension.
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i].Changed) continue;
        WriteLog(prefix + records[i].Name + u'.');
        write(GamePath(QStringLiteral("%1.%2").arg(i).arg(extension)), int32_t(i));
        // Cleared only after the write returns, so a write that raises leaves the record marked.
        records[i].Changed = false;
    }
}

void ResaveChangedRecords() {
    ResaveChanged(Items, QStringLiteral("Re-saving item: "), ItemExtension,
                  [](const QString& path, int32_t i) { WriteItemSetFile(path, i); });
    // Must come before the sprites are written, since it marks the bodies it changes.
    ChooseLegacyParts();
    // Arms and sleeves are written with their bodies and shirts.
    for (int32_t category = 0; category < SpriteCategoryCount; ++category) {
        if (category == PartArms || category == PartSleeves) continue;
        ResaveChanged(SpriteSets[size_t(category)], QStringLiteral("Re-saving sprite: "),
                      QStringLiteral("qc%1").arg(category),
                      [category](const QString& path, int32_t i) { WriteSpriteSetFile(path, category, i); });
    }
    for (int32_t type = 0; type < TileSetTypeCount; ++type)
        ResaveChanged(TileSets[size_t(type)], QStringLiteral("Re-saving tile-set: "), QStringLiteral("qt%1").arg(type),
                      [type](const QString& path, int32_t i) { WriteTileSetFile(path, type, i); });
    ResaveChanged(ActorTemplates, QStringLiteral("Re-saving actor template: "), ActorTemplateExtension,
                  [](const QString& path, int32_t i) { WriteActorTemplateFile(path, i); });
}

// Older HUDs are drawn below the other interfaces shown with them.
void UpgradeHudInterface() {
    // The design size is set before the interface is read, from the menu settings, with 800 by 600
    // as the defaults. If the settings file is not found, its usual path in the game folder is
    // used.
    QString settings = FindProjectFile(GameFolder, MenuSettingsEntry);
    if (settings.isEmpty()) settings = GameFolder + u'/' + MenuSettingsEntry;
    DesignWidth = ReadIniInteger(settings, MenuSettingsSection, QStringLiteral("Video Width"), 800);
    DesignHeight = ReadIniInteger(settings, MenuSettingsSection, QStringLiteral("Video Height"), 600);
    const QString name = GameSettings.HudInterface.Name;
    const QString path = FindProjectFile(GameFolder, name + QStringLiteral(".qui"));
    if (!path.isEmpty()) ResaveMapFile(path, name, [](GameMap& map) { map.Priority = HudPriority; });
    StateNeedsSaving = true;
}

// Goes by each file's own version, so maps that are already newer are left alone. Maps come before
// interfaces, and hidden files are included.
void ResaveOldMaps(ProjectLoaderWindow& window, ProjectUpgradeResult& result) {
    WriteLog(QStringLiteral("Dealing with fairly old project."));
    const QStringList files =
        MatchingFiles(QStringLiteral("*.qmp"), true) + MatchingFiles(QStringLiteral("*.qui"), true);
    if (files.isEmpty()) return;
    const auto count = double(files.size());
    window.SetProgress(0, count);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = GameFolder + u'/' + files[i];
        const std::optional<int32_t> version = FileVersion(path);
        if (version && *version < OldMapsBefore) {
            // The notice appears once, just before the first file that needs re-saving, and not at
            // all when none does. The result carries this to the caller, as StateNeedsSaving is
            // not set in this step.
            if (!result.oldMapsNoticeShown) {
                window.ShowMessage(OldMapsNotice, QStringLiteral("Information"), MessageIcon::Information);
                result.oldMapsNoticeShown = true;
            }
            // Cutting four characters removes the extension, so "Town.qmp" is read under the name
            // "Town".
            ResaveMapFile(path, files[i].left(files[i].size() - 4), [](GameMap&) {});
        }
        window.SetProgress(double(i), count);
    }
}

}  // namespace

void UpgradeSoundFiles(const QString& pattern) {
    for (const QString& name : MatchingFiles(pattern, false)) {
        std::optional<Bytes> bytes = ReadWholeFile(GameFolder + u'/' + name);
        uint8_t kind = SoundSample;
        // A file that cannot be read or is not recognised as audio is skipped and uses up no
        // number.
        if (!bytes || !ClassifyAudioBytes(*bytes, kind)) continue;
        Sound sound = DefaultSound;
        NewUniqueId(sound.Id);
        sound.Name = name;
        sound.Kind = kind;
        const bool sample = kind == SoundSample;
        // Samples keep the default overlap, do not loop and are positional; every other kind gets
        // an overlap of 1, loops and is not positional.
        if (!sample) sound.MaxOverlap = 1;
        sound.Loop = sample ? 0 : 1;
        sound.Positional = sample ? 1 : 0;
        sound.Data = std::move(*bytes);
        sound.NoData = false;
        Sounds.push_back(std::move(sound));
        const auto index = int32_t(Sounds.size()) - 1;
        // The writer takes an index into Sounds, so the sound has to be in the list first. With an
        // empty list the first file accepted becomes number 0.
        WriteSoundSetFile(GamePath(QStringLiteral("%1.%2").arg(index).arg(SoundExtension)), index);
    }
}

// The order matters: records are converted and marked first and written together afterwards. A
// version of 100600, for example, skips the sounds, walls, vehicle sets and old maps, but links
// the environment objects and runs the turret, trigger and effect steps, then the HUD step if a
// HUD is named.
ProjectUpgradeResult RunProjectUpgrades(int32_t stateVersion, ProjectLoaderWindow& window) {
    ProjectUpgradeResult result;
    // A project that already has sound sets is left out, so its audio files are not added a second
    // time.
    if (stateVersion < LooseSoundsBefore && Sounds.empty()) UpgradeSounds();
    if (stateVersion < OneWallPictureBefore) UpgradeWalls();
    UpgradeEnvironmentObjects(stateVersion);
    if (stateVersion < VehicleSetsBefore) {
        for (size_t i = 0; i < VehicleSets.size(); ++i) ConvertVehicleSet(int32_t(i));
        StateNeedsSaving = true;
    }
    if (stateVersion < TurretSetsBefore) {
        for (size_t i = 0; i < TurretSets.size(); ++i) ConvertTurretSet(int32_t(i));
        StateNeedsSaving = true;
    }
    if (stateVersion < TemplateTriggersBefore) UpgradeTemplateTriggers();
    if (stateVersion < TemplateEffectsBefore) UpgradeTemplateEffects();
    ResaveChangedRecords();
    if (stateVersion < HudOrderBefore && !GameSettings.HudInterface.Name.isEmpty()) UpgradeHudInterface();
    if (stateVersion < OldMapsBefore) ResaveOldMaps(window, result);
    return result;
}

}  // namespace tk
