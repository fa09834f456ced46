// Arbitrary bytes as the file of one resource kind: nothing may crash, hang
// or allocate past the input's means; failures are tk::Error. The first
// byte chooses the kind (bits 0-4, an index into Kinds, wrapping) and the
// program that reads it (bits 6-7: the player, the editor with image
// operations that only keep sizes, or the test-play engine, whose image
// operations raise; the player and the test-play engine read while a game
// is playing). What is read is written back; the kinds after the sound are
// read once more and written again, and the two writes must print the same
// (not the same bytes: the script reader gives every node cluster of a
// graph one owner by copying, and a graph whose nodes name earlier clusters
// grows with each read).
//
// A new kind is one more line at the end of Kinds: the numbers of the
// kinds before it, and so the seeds in fuzz/corpus/resource_kinds_fuzz,
// stay as they are.

#include "engine/model/globals.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/font_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/sound_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include "resource_fuzz_support.h"
#include "engine/hooks/ports.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace tk;
using fuzz::SizeImageOperations;

// The game's lists that files name by identifier or by name: records n of
// each hold sixteen bytes of n + 1 (the seeds name them so), the sounds
// also names.
template <typename Records>
void Fill(Records& records, size_t count) {
    records.assign(count, {});
    for (size_t i = 0; i < count; ++i) records[i].Id.bytes.fill(uint8_t(i + 1));
}

void SetGameLists() {
    Fill(Sounds, 2);
    Sounds[0].Name = QStringLiteral("Swing");
    Sounds[1].Name = QStringLiteral("swing");
    Fill(Effects, 2);
    Fill(Items, 2);
    Fill(EquipmentAreas, 4);
    Fill(Statistics, 3);
    for (auto& sets : SpriteSets) Fill(sets, 2);
}

void ReadItemKind(const Bytes& file, const QString& name) {
    SetGameLists();
    ReadItem(file, 1, name, {.Playing = PlayingFlag});
    (void)BuildItemFile(Items[1]);
}

void ReadFontKind(const Bytes& file, const QString& name) {
    Fonts.Reset(0);
    ReadFont(file, 0, name);
    (void)BuildFontFile(Fonts[0]);
}

void ReadSoundKind(const Bytes& file, const QString& name) {
    Sounds.resize(1);
    ReadSound(file, 0, name);
    (void)BuildSoundFile(Sounds[0]);
}

UniqueId Filled(uint8_t value) {
    UniqueId id;
    id.bytes.fill(value);
    return id;
}

// Two of each list that the records match entries of by identifier.
void SetLists() {
    InputControls.assign(2, InputControl{});
    Statistics.assign(2, Statistic{});
    EquipmentAreas.assign(2, EquipmentArea{});
    for (uint8_t i = 0; i < 2; ++i) {
        InputControls[i].Id = Filled(uint8_t(1 + i));
        Statistics[i].Id = Filled(uint8_t(3 + i));
        EquipmentAreas[i].Id = Filled(uint8_t(5 + i));
    }
}

template <typename Record, typename Describe>
Bytes Write(const Record& record, Describe describe) {
    return resource_set::BuildFile(0, [&](FieldWriter& io) { describe(io, record); });
}

// Reads with read(bytes) into list[0], writes it with build, and once more.
template <typename Record, typename Read, typename Build, typename Print>
void RoundTrip(std::vector<Record>& list, const Bytes& file, bool playing, Read read, Build build, Print print) {
    list.assign(1, Record{});
    PlayingFlag = playing;
    read(file);
    PlayingFlag = false;
    const Bytes first = build(list[0]);
    list.assign(1, Record{});
    read(first);
    const QString name = QStringLiteral("0.fuzz");
    if (print(build(list[0]), name) != print(first, name)) std::abort();
}

// The kinds that follow the item, font and sound: 0 input sets, 1 custom
// events, 2 actor templates, 3 actor templates walked at the file's own
// version past the reader's refusal of old actor layouts, 4 vehicle sets,
// 5 environment objects, 6 turret sets.
void ReadAndWrite(int kind, const Bytes& file, bool playing) {
    SetLists();
    const QString name = QStringLiteral("0.fuzz");
    switch (kind) {
        case 0:
            RoundTrip(InputSets, file, playing, [&](const Bytes& bytes) { ReadInputSet(bytes, 0, name, {.Playing = PlayingFlag}); },
                      BuildInputSetFile, PrintInputSetFile);
            break;
        case 1:
            RoundTrip(CustomEvents, file, playing, [&](const Bytes& bytes) { ReadCustomEvent(bytes, 0, name, {.Playing = PlayingFlag}); },
                      BuildCustomEventFile, PrintCustomEventFile);
            break;
        case 2:
            RoundTrip(ActorTemplates, file, playing,
                      [&](const Bytes& bytes) { ReadActorTemplate(bytes, 0, name, {.Playing = PlayingFlag}); }, BuildActorTemplateFile,
                      PrintActorTemplateFile);
            break;
        case 3: {
            // The older template layouts, whatever the actors' layout.
            ActorTemplates.assign(1, ActorTemplate{});
            ByteStream stream(file);
            FieldReader reader(stream, {FormatVersion, StoredForm::Project, {.Playing = playing}}, name);
            reader.Long("Version", reader.form.Version);
            PlayingFlag = playing;
            DescribeActorTemplate(reader, ActorTemplates[0]);
            PlayingFlag = false;
            RoundTrip(ActorTemplates, BuildActorTemplateFile(ActorTemplates[0]), false,
                      [&](const Bytes& bytes) { ReadActorTemplate(bytes, 0, name, {.Playing = PlayingFlag}); }, BuildActorTemplateFile,
                      PrintActorTemplateFile);
            break;
        }
        case 4:
            RoundTrip(VehicleSets, file, playing, [&](const Bytes& bytes) { ReadVehicleSet(bytes, 0, name); },
                      [](const VehicleSet& set) {
                          return Write(set, [](auto& io, auto& record) { DescribeVehicleSet(io, record); });
                      },
                      PrintVehicleSetFile);
            break;
        case 5:
            RoundTrip(EnvironmentObjects, file, playing,
                      [&](const Bytes& bytes) { ReadEnvironmentObject(bytes, 0, name); },
                      [](const EnvironmentObject& object) {
                          return Write(object, [](auto& io, auto& record) { DescribeEnvironmentObject(io, record); });
                      },
                      PrintEnvironmentObjectFile);
            break;
        default:
            RoundTrip(TurretSets, file, playing, [&](const Bytes& bytes) { ReadTurretSet(bytes, 0, name); },
                      [](const TurretSet& set) {
                          return Write(set, [](auto& io, auto& record) { DescribeTurretSet(io, record); });
                      },
                      PrintTurretSetFile);
            break;
    }
}

template <int Kind>
void ReadSetKind(const Bytes& file, const QString&) {
    ReadAndWrite(Kind, file, CurrentHost != HostProgram::Editor);
}

struct Kind {
    const char* extension;
    void (*read)(const Bytes& file, const QString& name);
};

const Kind Kinds[] = {
    {"qit", ReadItemKind},
    {"qfo", ReadFontKind},
    {"qso", ReadSoundKind},
    {"qin", ReadSetKind<0>},
    {"qce", ReadSetKind<1>},
    {"qat", ReadSetKind<2>},
    {"qat", ReadSetKind<3>},
    {"qve", ReadSetKind<4>},
    {"qro", ReadSetKind<5>},
    {"qtu", ReadSetKind<6>},
};

constexpr HostProgram Hosts[] = {HostProgram::Player, HostProgram::Editor, HostProgram::TestPlay,
                                 HostProgram::Editor};

void ResetProcessState(int32_t symbolsBefore) {
    GameDataGlobals::Reset();
    PlayingFlag = false;
    fuzz::BoundSymbolTable(symbolsBefore);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SizeImageOperations images;
    static const bool initialized = (InitializeSymbols(), true);
    (void)initialized;
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    const Kind& kind = Kinds[(selector & 31) % std::size(Kinds)];
    CurrentHost = Hosts[selector >> 6];
    // The test-play engine has no image operations of its own: they raise.
    InstallPorts({.imageOperations = CurrentHost == HostProgram::Editor ? &images : nullptr});
    const int32_t symbolsBefore = Symbols.Count();
    try {
        kind.read(Bytes(data + 1, data + size), QStringLiteral("0.") + QLatin1String(kind.extension));
    } catch (const Error&) {
    }
    ResetProcessState(symbolsBefore);
    return 0;
}
