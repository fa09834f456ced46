// Arbitrary bytes as a map or interface file of any version, read through
// ReadMap as the editor and as a play session read it: nothing may crash,
// hang or allocate past the input's means; failures are tk::Error. What is
// read is written back.

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/globals.h"
#include "engine/formats/map_file.h"
#include "engine/formats/map_reader.h"
#include "engine/load/map_loading.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"

#include <cstddef>
#include <cstdint>

namespace {

// Names read from the inputs grow the process's one symbol table; once the
// names it holds beyond the built-in ones reach this many characters, it
// starts again from the built-in names.
constexpr int64_t SymbolCharactersKept = 16 * 1024 * 1024;
int64_t symbolCharacters = 0;

void ResetProcessState(int32_t symbolsBefore) {
    tk::FormatGlobals::ResetAll();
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
    static const bool initialized = (tk::InitializeSymbols(), true);
    (void)initialized;
    const int32_t symbolsBefore = tk::Symbols.Count();
    const tk::Bytes bytes(data, data + size);
    // Odd sizes are read as a play session reads them (appended), even ones
    // as the editor does (into the record it names).
    tk::PlayingFlag = size % 2 == 1;
    try {
        tk::Maps.Append();
        const int32_t index = tk::PlayingFlag ? -1 : 0;
        tk::ReadMap(bytes, QStringLiteral("Fuzz"), index, false);
        const int32_t read = tk::PlayingFlag ? tk::Maps.UpperBound() : 0;
        tk::PlayingFlag = false;
        (void)tk::BuildMapFile(tk::Maps[read]);
    } catch (const tk::Error&) {
    }
    ResetProcessState(symbolsBefore);
    return 0;
}
