// Arbitrary bytes as a map file: nothing may crash, hang or allocate past
// the input's means; failures are tk::Error. What is read is written back.

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"

#include <cstddef>
#include <cstdint>

namespace {

// Names read from the inputs grow the process's one symbol table; past this
// many it starts again from the built-in names.
constexpr int32_t SymbolsKept = 100000;

void ResetProcessState(int32_t builtInSymbols) {
    tk::Maps = tk::MapList();
    tk::PlayingFlag = false;
    if (tk::Symbols.Count() > builtInSymbols + SymbolsKept) {
        tk::Symbols = tk::SymbolTable();
        tk::InitializeSymbols();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int32_t builtInSymbols = (tk::InitializeSymbols(), tk::Symbols.Count());
    try {
        const tk::GameMap map = tk::ReadMapFile(tk::Bytes(data, data + size), QStringLiteral("Fuzz.qmp"));
        (void)tk::BuildMapFile(map);
    } catch (const tk::Error&) {
    }
    ResetProcessState(builtInSymbols);
    return 0;
}
