// Arbitrary bytes as an input-set, custom-event, actor-template, vehicle-set,
// environment-object or turret-set file: nothing may crash, hang or allocate
// past the input's means; failures are tk::Error. The first byte chooses the
// kind (its value modulo 7; 3 walks the actor template's description at the
// file's own version, past the reader's refusal of old actor layouts) and,
// with bit 7, reads while a game is playing. What is read is written back,
// read again and written again: the two writes must print the same. (Not
// the same bytes: the script reader gives every node cluster of a graph one
// owner by copying, and a graph whose nodes name earlier clusters grows
// with each read.)

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/resource_set_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace tk;

// Names read from the inputs (events, parameters, actor variables and
// triggers) grow the process's one symbol table; once the names beyond the
// built-in ones hold about this many bytes, each counted with what the table
// spends on an entry, it starts again.
constexpr int64_t SymbolBytesKept = 32 * 1024 * 1024;
constexpr int64_t SymbolEntryBytes = 256;
int64_t symbolBytes = 0;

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

void ResetProcessState(int32_t symbolsBefore) {
    PlayingFlag = false;
    InputSets.clear();
    CustomEvents.clear();
    ActorTemplates.clear();
    VehicleSets.clear();
    EnvironmentObjects.clear();
    TurretSets.clear();
    for (int32_t symbol = symbolsBefore; symbol < Symbols.Count(); ++symbol)
        symbolBytes += 2 * SymbolName(symbol).size() + SymbolEntryBytes;
    if (symbolBytes > SymbolBytesKept) {
        Symbols = SymbolTable();
        InitializeSymbols();
        symbolBytes = 0;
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

void ReadAndWrite(uint8_t selector, const Bytes& file) {
    const QString name = QStringLiteral("0.fuzz");
    const bool playing = (selector & 128) != 0;
    switch ((selector & 127) % 7) {
        case 0:
            RoundTrip(InputSets, file, playing, [&](const Bytes& bytes) { ReadInputSet(bytes, 0, name); },
                      BuildInputSetFile, PrintInputSetFile);
            break;
        case 1:
            RoundTrip(CustomEvents, file, playing, [&](const Bytes& bytes) { ReadCustomEvent(bytes, 0, name); },
                      BuildCustomEventFile, PrintCustomEventFile);
            break;
        case 2:
            RoundTrip(ActorTemplates, file, playing,
                      [&](const Bytes& bytes) { ReadActorTemplate(bytes, 0, name); }, BuildActorTemplateFile,
                      PrintActorTemplateFile);
            break;
        case 3: {
            // The older template layouts, whatever the actors' layout.
            ActorTemplates.assign(1, ActorTemplate{});
            ByteStream stream(file);
            FieldReader reader(stream, {}, name);
            reader.Long("Version", reader.form.Version);
            PlayingFlag = playing;
            DescribeActorTemplate(reader, ActorTemplates[0]);
            PlayingFlag = false;
            RoundTrip(ActorTemplates, BuildActorTemplateFile(ActorTemplates[0]), false,
                      [&](const Bytes& bytes) { ReadActorTemplate(bytes, 0, name); }, BuildActorTemplateFile,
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialized = (InitializeSymbols(), SetLists(), true);
    (void)initialized;
    if (size == 0) return 0;
    const int32_t symbolsBefore = Symbols.Count();
    try {
        ReadAndWrite(data[0], Bytes(data + 1, data + size));
    } catch (const Error&) {
    }
    ResetProcessState(symbolsBefore);
    return 0;
}
