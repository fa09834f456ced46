// Arbitrary bytes loaded as a saved game through the reader LoadGame checks
// every save with before it throws the running game away: nothing may
// crash, hang or grow; failures are tk::Error. A save that reads is written
// back, read and written again: the writer must take what the reader gives,
// and the second write must equal the first (unless the state's statistics
// or areas hold an identifier twice).
//
// The first byte chooses: bit 0 the rest is a saved-game file as stored
// (the size, then the zlib stream), otherwise the rest is its uncompressed
// bytes. Base files of old saves are never found (no game files are set).

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/game_state_upgrades.h"
#include "engine/formats/saved_game_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"

#include "game_state_fuzz_support.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The save read back into the running game's lists.
void TakeIntoGame(tk::SavedGameContents& contents) {
    tk::Maps = tk::MapList(std::move(contents.Maps));
    tk::CallBacks = std::move(contents.CallBacks);
    tk::Lerps = std::move(contents.Lerps);
}

tk::SavedGameContents ReadUncompressed(const tk::Bytes& bytes) {
    tk::SavedGameContents contents;
    struct Steps : tk::SavedGameSteps {
        tk::SavedGameContents& c;
        explicit Steps(tk::SavedGameContents& c) : c(c) {}
        void SizeMaps(int32_t upper) override { c.Maps.assign(size_t(upper) + 2, tk::GameMap{}); }
        tk::GameMap& MapAt(int32_t i) override { return c.Maps.at(size_t(i + 1)); }
        void Placeholder(int32_t i, const tk::UniqueId& id) override {
            MapAt(i).NotLoaded = true;
            MapAt(i).Id = id;
        }
        std::optional<tk::Bytes> BaseFile(const QString&) override { return std::nullopt; }
        std::vector<tk::CallBack>& CallBackList() override { return c.CallBacks; }
        std::vector<tk::Lerp>& LerpList() override { return c.Lerps; }
    } steps(contents);
    contents.Version = tk::ReadSavedGame(bytes, QStringLiteral("fuzz.qSV"), steps, {.Playing = tk::PlayingFlag});
    return contents;
}

// The bytes a save of the game as it stands is written as, counting as the
// save that was read (the writer stores one save more).
tk::Bytes WriteBack() {
    fuzz::UncountSave();
    return tk::BuildSavedGameBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const tk::SymbolTable builtIns = (tk::InitializeSymbols(), tk::Symbols);
    if (size == 0) return 0;
    const bool compressed = (data[0] & 1) != 0;
    fuzz::ResetGameState();
    // Saves are read and written by a play session only.
    tk::PlayingFlag = true;
    bool read = false;
    tk::SavedGameContents contents;
    try {
        const tk::Bytes bytes(data + 1, data + size);
        contents = compressed ? tk::ReadSavedGameFile(bytes, QStringLiteral("fuzz.qSV"), {.Playing = tk::PlayingFlag}) : ReadUncompressed(bytes);
        read = true;
    } catch (const tk::Error&) {
    }
    if (read) {
        try {
            TakeIntoGame(contents);
            const tk::Bytes first = WriteBack();
            fuzz::ResetGameState();
            tk::SavedGameContents again = ReadUncompressed(first);
            TakeIntoGame(again);
            const bool canonical = fuzz::IdsDistinct(tk::Statistics) && fuzz::IdsDistinct(tk::EquipmentAreas);
            if (canonical && WriteBack() != first) __builtin_trap();
        } catch (const tk::Error&) {
            __builtin_trap();
        }
    }
    fuzz::ResetGameState();
    tk::PlayingFlag = false;
    if (tk::Symbols.Count() > builtIns.Count() + 1000) tk::Symbols = builtIns;
    return 0;
}
