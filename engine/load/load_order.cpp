#include "engine/load/load_order.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/font_file.h"
#include "engine/formats/game_state_upgrades.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/hooks/host_port.h"
#include "engine/io/game_files.h"
#include "engine/io/project_files.h"
#include "engine/load/actor_linking.h"
#include "engine/load/linking.h"
#include "engine/load/map_loading.h"
#include "engine/load/map_name_index.h"
#include "engine/load/map_references.h"
#include "engine/load/read_context.h"
#include "engine/load/script_port.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tk {

namespace {

const QString TestPrefix = QStringLiteral("test~");
const QString InterfaceExtension = QStringLiteral(".qui");

void Step(const QString& text, double progress) { Session().ShowLoadingProgress(text, progress); }

// The stop test of LoadSets.
bool Stopped() { return PlayingFlag && QuitRequest; }

// The test-play engine plays without sound when the editor says so.
bool SoundSetsSkipped() { return PlayingFlag && CurrentHost == HostProgram::TestPlay && !TestSoundEnabled; }

// Lets the window system run once; true when that asked to quit.
bool YieldAndAskQuit() {
    Host().PumpEvents();
    return QuitRequest;
}

QString NumberedName(int32_t n, const QString& extension) { return QString::number(n) + extension; }

// The last number of the kind's unbroken run of files; -1 when file 0 is missing.
int32_t CountFiles(const QString& extension) {
    return GameFiles().LastNumberedFile(QStringLiteral("*") + extension);
}

// A reader of one numbered file, in the program's form as it stands.
template <typename Reader>
auto InSession(Reader read) {
    return [read](const Bytes& bytes, int32_t index, const QString& name) {
        read(bytes, index, name, SessionReadContext());
    };
}

// One file named in LoopPhase while it is read.
template <typename Read>
void ReadNumbered(int32_t n, const QString& extension, Read read) {
    const QString name = NumberedName(n, extension);
    LoopPhase = name;
    read(ReadGameFile(name), n, name);
}

// The records of one kind of LoadSets, dimensioned afresh; before each file
// the loader yields and stops on a quit request when yields says so (by
// default while a game is playing).
template <typename Record, typename Read>
bool LoadKind(std::vector<Record>& records, const QString& extension, Read read, bool yields = PlayingFlag) {
    const int32_t last = CountFiles(extension);
    records.clear();
    if (last < 0) return true;
    records.resize(size_t(last) + 1);
    for (int32_t n = 0; n <= last; ++n) {
        if (yields && YieldAndAskQuit()) return false;
        ReadNumbered(n, extension, read);
    }
    return true;
}

bool LoadTileSets(int32_t type) {
    // The player and the test-play engine yield even when no game plays;
    // the editor reads its tile sets straight through.
    return LoadKind(
        TileSets[size_t(type)], QStringLiteral(".qt%1").arg(type),
        [type](const Bytes& bytes, int32_t index, const QString& name) { ReadTileSet(bytes, type, index, name); },
        CurrentHost != HostProgram::Editor);
}

bool LoadSpriteSets(int32_t category) {
    const QString extension = QStringLiteral(".qc%1").arg(category);
    const int32_t last = CountFiles(extension);
    auto dimension = [last](int32_t c) {
        std::vector<SpriteSet>& sets = SpriteSets[size_t(c)];
        sets.clear();
        if (last >= 0) sets.resize(size_t(last) + 1);
    };
    dimension(category);
    // Arms and sleeves come from the files of bodies and shirts.
    if (category == 0) dimension(9);
    if (category == 8) dimension(10);
    for (int32_t n = 0; n <= last; ++n) {
        if (PlayingFlag && YieldAndAskQuit()) return false;
        ReadNumbered(n, extension, [category](const Bytes& bytes, int32_t index, const QString& name) {
            ReadSpriteSet(bytes, category, index, name);
        });
    }
    return true;
}

void LinkEverything() {
    LoopPhase = QStringLiteral("Linking");
    // One pass: the look-up tables serve every record linked here.
    const LinkingPass pass;
    World().GameStateLinked();
    ApplyTemplateInheritance();
    for (int32_t p = 0; p < int32_t(Players.size()); ++p) {
        LinkPlayerItems(p);
        const int32_t mapIndex = Players[size_t(p)].MapIndex;
        for (const PartyMemberRecord& member : Players[size_t(p)].Party) {
            if (!Maps.Contains(mapIndex)) continue;
            std::vector<Actor>& actors = Maps[mapIndex].Actors;
            if (member.ActorIndex < 0 || member.ActorIndex >= int32_t(actors.size())) continue;
            LinkActor(actors[size_t(member.ActorIndex)], false, false);
            if (PlayingFlag && mapIndex >= 0) World().RegisterActorCollision(mapIndex, member.ActorIndex);
        }
    }
    for (int32_t i = 0; i < int32_t(Items.size()); ++i) LinkItem(i);
    for (int32_t t = 0; t < TileSetTypeCount; ++t) {
        for (int32_t i = 0; i < int32_t(TileSets[size_t(t)].size()); ++i) LinkTileSet(t, i);
    }
    for (int32_t c = 0; c < SpriteCategoryCount; ++c) {
        for (int32_t i = 0; i < int32_t(SpriteSets[size_t(c)].size()); ++i) LinkSpriteSet(c, i);
    }
}

bool StartsWithTest(const QString& name) { return name.startsWith(TestPrefix, Qt::CaseInsensitive); }

// Whether the walk of interface files reads this one.
bool ReadsInterfaceFile(const QString& fileName) {
    bool testCopy = false;
    if (CurrentHost == HostProgram::TestPlay && TestMode == 3 && !TestName.isEmpty()) {
        // The test copy replaces the interface it was made from.
        const QString testFile = TestName + InterfaceExtension;
        testCopy = fileName.compare(testFile, Qt::CaseInsensitive) == 0;
        if ((TestPrefix + fileName).compare(testFile, Qt::CaseInsensitive) == 0) return false;
    }
    if (!testCopy && StartsWithTest(fileName)) return false;
    // An interface of the name is read already.
    return FindMapByName(QStringView(fileName).chopped(InterfaceExtension.size()), true) < 0;
}

void ReadInterfaceFiles() {
    for (const QString& fileName : GameFiles().FilesLike(QStringLiteral("*") + InterfaceExtension)) {
        if (fileName.size() <= InterfaceExtension.size() || !ReadsInterfaceFile(fileName)) continue;
        const int32_t index = Maps.Append();
        // The reader clears this once it has read the file; a file it
        // declines leaves it set.
        Maps[index].NotLoaded = true;
        bool keep = false;
        try {
            ReadMap(ReadGameFile(fileName), fileName.left(fileName.size() - InterfaceExtension.size()), index, true);
            keep = Maps.Contains(index) && !Maps[index].NotLoaded;
        } catch (const Error&) {
            // A broken interface is left out of the game without a word.
        }
        // Whatever the read appended after the record (placeholders its doors
        // entered) goes with it, so no index held elsewhere moves.
        if (!keep) Maps.Resize(std::min(Maps.UpperBound(), index - 1));
    }
}

// An interface read by this call is turned on and its entering script run.
void TurnOn(int32_t index, int32_t first) {
    if (index <= first || !Maps.Contains(index)) return;
    Maps[index].Shown = 1;
    Scripts().RunMapScript(index, 0);
}

}  // namespace

bool LoadSets(bool legacySets) {
    if (!PlayingFlag) {
        Step(QStringLiteral("Loading miscellaneous sets..."), LoadSetsStep);
        LoadSoundAndEffectSets();
    }

    Step(QStringLiteral("Loading actor templates..."), LoadSetsStep);
    if (Stopped()) return false;
    LoadActorTemplates();
    MaxTileWidth = 32;
    MaxTileHeight = 32;

    for (int32_t t = 0; t < TileSetTypeCount; ++t) {
        Step(QStringLiteral("Loading tile-sets %1...").arg(t), LoadSetsStep);
        if (Stopped()) return false;
        if (!LoadTileSets(t)) return false;
    }

    for (int32_t c = 0; c < SpriteCategoryCount; ++c) {
        Step(QStringLiteral("Loading sprite set %1...").arg(c), LoadSetsStep);
        if (Stopped()) return false;
        if (c == 9 || c == 10) continue;
        if (!LoadSpriteSets(c)) return false;
    }

    Step(QStringLiteral("Loading door sets..."), LoadSetsStep);
    if (Stopped()) return false;
    if (!LoadKind(DoorSets, QStringLiteral(".qdo"), ReadDoorSet)) return false;

    if (legacySets) {
        Step(QStringLiteral("Loading vehicle sets..."), LoadSetsStep);
        if (Stopped()) return false;
        if (!LoadKind(VehicleSets, QStringLiteral(".qve"), ReadVehicleSet)) return false;
    } else {
        VehicleSets.clear();
    }

    Step(QStringLiteral("Loading item sets..."), LoadSetsStep);
    if (Stopped()) return false;
    if (!LoadKind(Items, QStringLiteral(".qit"), InSession(ReadItem))) return false;

    if (legacySets) {
        Step(QStringLiteral("Loading environment object sets..."), LoadSetsStep);
        if (Stopped()) return false;
        if (!LoadKind(EnvironmentObjects, QStringLiteral(".qro"), ReadEnvironmentObject)) return false;
        Step(QStringLiteral("Loading turret/camera sets..."), LoadSetsStep);
        if (Stopped()) return false;
        if (!LoadKind(TurretSets, QStringLiteral(".qtu"), ReadTurretSet)) return false;
    } else {
        EnvironmentObjects.clear();
        TurretSets.clear();
    }

    Step(QStringLiteral("Loading input sets..."), LoadSetsStep);
    if (Stopped()) return false;
    if (!LoadKind(InputSets, QStringLiteral(".qin"), InSession(ReadInputSet))) return false;

    Step(QStringLiteral("Loading custom events..."), LoadSetsStep);
    if (Stopped()) return false;
    if (!LoadKind(CustomEvents, QStringLiteral(".qce"), InSession(ReadCustomEvent))) return false;

    LinkEverything();
    return true;
}

void LoadActorTemplates() {
    const QString extension = QStringLiteral(".qat");
    const int32_t last = CountFiles(extension);
    ActorTemplates.clear();
    if (last < 0) return;
    ActorTemplates.resize(size_t(last) + 1);
    for (int32_t n = 0; n <= last; ++n) {
        if (PlayingFlag && YieldAndAskQuit()) return;
        ReadNumbered(n, extension, InSession(ReadActorTemplate));
    }
}

void LoadFontSets() {
    Session().WriteLog(QStringLiteral("Loading font sets."));
    if (CurrentHost == HostProgram::Editor && !PlayingFlag && !GameFolder.isEmpty() &&
        FindProjectFile(GameFolder, QStringLiteral("0.qfo")).isEmpty()) {
        CopyEditorTemplate(QStringLiteral("Template/Base/Copy/0.qfo"), QStringLiteral("0.qfo"));
        CopyEditorTemplate(QStringLiteral("Template/Base/Copy/1.qfo"), QStringLiteral("1.qfo"));
    }
    const QString extension = QStringLiteral(".qfo");
    const int32_t last = CountFiles(extension);
    Fonts.SetUpperBound(last);
    for (int32_t n = 0; n <= last; ++n) {
        const QString name = NumberedName(n, extension);
        ReadFont(ReadGameFile(name), n, name);
    }
}

void LoadSoundAndEffectSets() {
    Step(QStringLiteral("Loading sound sets..."), 0);
    if (Stopped()) return;
    const QString sounds = QStringLiteral(".qso");
    const int32_t lastSound = SoundSetsSkipped() ? -1 : CountFiles(sounds);
    Sounds.clear();
    if (lastSound >= 0) Sounds.resize(size_t(lastSound) + 1);
    for (int32_t n = 0; n <= lastSound; ++n) {
        if (PlayingFlag) {
            if (n % 15 == 14) Host().PumpEvents();
            if (QuitRequest) return;
        }
        ReadNumbered(n, sounds, ReadSound);
    }

    Step(QStringLiteral("Loading effect sets..."), 0);
    if (Stopped()) return;
    const QString effects = QStringLiteral(".qdy");
    const int32_t lastEffect = CountFiles(effects);
    Effects.clear();
    if (lastEffect < 0) return;
    Effects.resize(size_t(lastEffect) + 1);
    for (int32_t n = 0; n <= lastEffect; ++n) {
        if (PlayingFlag) {
            if (n % 5 == 4) Host().PumpEvents();
            if (QuitRequest) return;
        }
        ReadNumbered(n, effects, ReadEffect);
    }
}

void LoadInterfaces() {
    Session().WriteLog(QStringLiteral("Loading all interfaces."));
    // Every load (a new game, a restart, a loaded game) sees the map files
    // as they are now.
    ForgetMapHeads();
    const int32_t first = Maps.UpperBound();
    if (PlayingFlag) ReadInterfaceFiles();
    if (!PlayingFlag) ResolveMapReference(GameSettings.StartMap, false, true);

    GameSettingsRecord& s = GameSettings;
    for (MapReference* reference : {&s.DefaultInterface, &s.HudInterface, &s.LoadingInterface,
                                    &s.CharacterHudInterface, &s.VehicleHudInterface, &s.MessageBoxInterface,
                                    &s.ShopInterface, &s.InnInterface}) {
        ResolveMapReference(*reference, true, true);
    }

    const bool interfaceTest = CurrentHost == HostProgram::TestPlay && TestMode == 3;
    if (PlayingFlag && !interfaceTest) {
        TurnOn(s.DefaultInterface.Kind, first);
        TurnOn(s.HudInterface.Kind, first);
    }

    LinkDefaultTeam();

    // The focused interface of a loaded game keeps pointing at the
    // interface of its name.
    MapReference focused{FocusedInterface, FocusedInterfaceName, UniqueIdNone};
    ResolveMapReference(focused, true, true);
    FocusedInterface = focused.Kind;
}

}  // namespace tk
