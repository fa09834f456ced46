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
#include <iterator>

namespace {

// Every version on either side of each gate the object lists' readers test
// (bullets, actors, fields, triggers, scripts and collision shapes
// included). The first fifty come first, as the seeds choose them by index.
constexpr int32_t Versions[] = {
    100300, 100306, 100307, 100341, 100342, 100351, 100352, 100354, 100355, 100360, 100361, 100376, 100377, 100379,
    100380, 100389, 100390, 100395, 100396, 100400, 100401, 100413, 100414, 100420, 100421, 100432, 100433, 100444,
    100445, 100485, 100486, 100494, 100495, 100522, 100523, 100545, 100546, 100564, 100565, 100584, 100585, 100589,
    100590, 100600, 100601, 100604, 100605, 100635, 100636, 100711,
    100305, 100308, 100339, 100340, 100343, 100353, 100356, 100357, 100358, 100359, 100362, 100363, 100364, 100366,
    100367, 100368, 100369, 100370, 100371, 100374, 100375, 100381, 100382, 100384, 100385, 100388, 100391, 100397,
    100399, 100406, 100407, 100411, 100412, 100422, 100423, 100424, 100425, 100427, 100428, 100434, 100435, 100436,
    100437, 100439, 100440, 100441, 100480, 100481, 100482, 100483, 100484, 100489, 100490, 100496, 100497, 100498,
    100503, 100504, 100505, 100506, 100507, 100508, 100512, 100513, 100517, 100518, 100520, 100521, 100524, 100528,
    100529, 100542, 100543, 100547, 100549, 100550, 100551, 100552, 100554, 100555, 100566, 100567, 100568, 100569,
    100573, 100574, 100575, 100576, 100577, 100578, 100579, 100594, 100595, 100597, 100598, 100599, 100602, 100603,
    100607, 100608, 100610, 100611, 100613, 100614, 100617, 100618, 100619, 100620, 100621, 100622, 100625, 100626,
    100628, 100629, 100630, 100637, 100638, 100642, 100643, 100646, 100647, 100656, 100657, 100659, 100660, 100661,
    100662, 100663, 100666, 100667, 100669, 100670, 100672, 100673, 100677, 100678, 100681, 100682, 100684, 100685,
    100687, 100688, 100689, 100690, 100693, 100694, 100696, 100697, 100699, 100700, 100701, 100703, 100704, 100705,
    100707, 100708, 100709, 100710};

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
    static_assert(std::size(Versions) <= 256, "one byte chooses the version");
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
        tk::FieldReader reader(stream, {version, full ? tk::StoredForm::Saved : tk::StoredForm::Project},
                               QStringLiteral("Fuzz.qmp"));
        tk::DescribeMapObjects(reader, map);
    } catch (const tk::Error&) {
    }
    ResetProcessState(symbolsBefore);
    return 0;
}
