// Arbitrary bytes as the object lists of a map or interface of any version,
// legacy lists included: nothing may crash, hang or allocate past the input's
// means; failures are tk::Error. Two leading bytes choose the version and the
// form, three more the map's size.

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/map_fields.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"

#include <cstddef>
#include <cstdint>

namespace {

// Every version at which the object lists change.
constexpr int32_t Versions[] = {100300, 100306, 100307, 100341, 100342, 100351, 100352, 100354, 100355, 100360,
                                100361, 100376, 100377, 100379, 100380, 100389, 100390, 100395, 100396, 100400,
                                100401, 100413, 100414, 100420, 100421, 100432, 100433, 100444, 100445, 100485,
                                100486, 100494, 100495, 100522, 100523, 100545, 100546, 100564, 100565, 100584,
                                100585, 100589, 100590, 100600, 100601, 100604, 100605, 100635, 100636, 100711};

constexpr int64_t SymbolCharactersKept = 16 * 1024 * 1024;
int64_t symbolCharacters = 0;

void ResetProcessState(int32_t symbolsBefore) {
    tk::PlayingFlag = false;
    for (int32_t symbol = symbolsBefore; symbol < tk::Symbols.Count(); ++symbol)
        symbolCharacters += tk::SymbolName(symbol).size() + 1;
    if (symbolCharacters > SymbolCharactersKept) {
        tk::Symbols = tk::SymbolTable();
        tk::InitializeSymbols();
        symbolCharacters = 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialized = [] {
        tk::InitializeSymbols();
        // One wall set and one floor set, so that doors are fitted.
        tk::TileSets[tk::FloorsAndWalls].resize(2);
        tk::TileSets[tk::FloorsAndWalls][0].Flags = 1;
        tk::TileSets[tk::FloorsAndWalls][0].Id.bytes.fill(2);
        tk::TileSets[tk::FloorsAndWalls][1].Id.bytes.fill(1);
        return true;
    }();
    (void)initialized;
    if (size < 5) return 0;
    const int32_t symbolsBefore = tk::Symbols.Count();
    const int32_t version = Versions[data[0] % std::size(Versions)];
    const bool full = (data[1] & 1) != 0;
    tk::GameMap map;
    map.IsInterface = (data[1] & 4) != 0;
    map.SelectorField = (data[1] & 8) != 0 ? 0 : -1;
    map.UpperX = data[2] % 32, map.UpperY = data[3] % 32, map.UpperZ = data[4] % 8;
    const auto cells = size_t(tk::MapCellCount(map));
    for (tk::TileLayer& layer : map.TileLayers) {
        layer.SlotCount = 2;
        layer.Slots = {0, 1};
        layer.SlotIds.assign(2, tk::UniqueIdNone);
        layer.SlotGrid.assign(cells, 1);
        layer.TileGrid.assign(cells, 0);
    }
    try {
        tk::PlayingFlag = (data[1] & 2) != 0;
        tk::ByteStream stream(tk::Bytes(data + 5, data + size));
        tk::FieldReader reader(stream,
                               {version, full ? tk::StoredForm::Saved : tk::StoredForm::Project,
                                {.Playing = tk::PlayingFlag}},
                               QStringLiteral("Fuzz.qmp"));
        tk::DescribeMapObjects(reader, map);
    } catch (const tk::Error&) {
    }
    ResetProcessState(symbolsBefore);
    return 0;
}
