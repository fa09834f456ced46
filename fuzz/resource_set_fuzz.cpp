// Arbitrary bytes as a tile-set, sprite-set, door-set or effect file: nothing
// may crash, hang or allocate past the input's means; failures are
// tk::Error. The first byte chooses the kind (bits 0-1), the tile-set type
// or sprite category (bits 2-5) and whether the editor's reader, with
// image operations that only keep sizes, or the player's reads it (bit 6).
// What is read is written back.

#include "engine/model/globals.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/resources.h"

#include "resource_fuzz_support.h"
#include "engine/hooks/ports.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace tk;
using fuzz::SizeImageOperations;

constexpr int32_t SpriteCategories[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};

void ResetProcessState(int32_t symbolsBefore) {
    GameDataGlobals::Reset();
    fuzz::BoundSymbolTable(symbolsBefore);
}

void ReadAndWrite(uint8_t selector, const Bytes& file) {
    const QString name = QStringLiteral("0.fuzz");
    switch (selector & 3) {
        case 0: {
            const int32_t type = (selector >> 2) % TileSetTypeCount;
            TileSets[size_t(type)].resize(1);
            ReadTileSet(file, type, 0, name);
            (void)BuildTileSetFile(TileSets[size_t(type)][0], type);
            break;
        }
        case 1: {
            const int32_t category = SpriteCategories[((selector >> 2) & 15) % std::size(SpriteCategories)];
            // Two bodies and two templates for the lists by identifier.
            SpriteSets[0].resize(2);
            SpriteSets[0][1].Id.bytes.fill(1);
            ActorTemplates.resize(2);
            ActorTemplates[1].Id.bytes.fill(1);
            SpriteSets[size_t(category)].resize(1);
            SpriteSets[PartArms].resize(1);
            SpriteSets[PartSleeves].resize(1);
            ReadSpriteSet(file, category, 0, name);
            const int32_t partner = category == PartBody ? PartArms : category == PartShirt ? PartSleeves : -1;
            (void)BuildSpriteSetFile(SpriteSets[size_t(category)][0],
                                     partner >= 0 ? &SpriteSets[size_t(partner)][0] : nullptr, category);
            break;
        }
        case 2:
            DoorSets.resize(1);
            ReadDoorSet(file, 0, name);
            (void)BuildDoorSetFile(DoorSets[0]);
            break;
        default:
            Effects.resize(1);
            ReadEffect(file, 0, name);
            (void)BuildEffectFile(Effects[0]);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SizeImageOperations images;
    static const bool initialized = (InitializeSymbols(), InstallPorts({.imageOperations = &images}), true);
    (void)initialized;
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    CurrentHost = (selector & 64) != 0 ? HostProgram::Editor : HostProgram::Player;
    const int32_t symbolsBefore = Symbols.Count();
    try {
        ReadAndWrite(selector, Bytes(data + 1, data + size));
    } catch (const Error&) {
    }
    ResetProcessState(symbolsBefore);
    return 0;
}
