// Arbitrary bytes into the game-state reader, in either form: nothing may
// crash, hang or grow; failures are tk::Error. A state that reads is written
// back, read and written again: the writer must take what the reader gives,
// and the second write must equal the first (unless the state's
// statistics or areas hold an identifier twice, or a script graph names
// sub-clusters; see below).
//
// States of every version are read: old ones are upgraded, in the editor
// from update files the target writes into a folder of its own at start-up
// (empty scripts, one input control); templates are never copied, as no
// game folder is set.
//
// The first byte chooses: bit 0 the saved-game form (read while playing,
// unless bit 3 is set: the editor reading a saved game), bit 1 a play
// session reading the project form, bit 2 the upgrades skipped, bit 4 the
// version from the table below by the second byte, the state following
// without its own.

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/game_state_upgrades.h"
#include "engine/io/byte_stream.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"

#include "game_state_fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// Every version on either side of each gate the state's readers test
// (actors, triggers, scripts and collision shapes included).
constexpr int32_t Versions[] = {
    100300, 100305, 100306, 100340, 100341, 100351, 100352, 100353, 100354, 100355, 100356, 100357, 100358, 100359,
    100362, 100363, 100364, 100366, 100367, 100368, 100369, 100370, 100371, 100375, 100376, 100381, 100382, 100384,
    100385, 100386, 100387, 100388, 100396, 100397, 100436, 100437, 100468, 100469, 100482, 100483, 100484, 100488,
    100489, 100493, 100494, 100495, 100520, 100521, 100531, 100532, 100536, 100537, 100542, 100543, 100554, 100555,
    100565, 100566, 100571, 100572, 100580, 100581, 100582, 100583, 100594, 100595, 100597, 100598, 100599, 100600,
    100601, 100602, 100603, 100604, 100607, 100608, 100610, 100611, 100613, 100614, 100617, 100618, 100619, 100620,
    100621, 100622, 100624, 100625, 100628, 100629, 100630, 100635, 100636, 100637, 100638, 100639, 100640, 100641,
    100642, 100643, 100645, 100646, 100649, 100650, 100656, 100657, 100658, 100659, 100660, 100661, 100662, 100663,
    100666, 100667, 100669, 100670, 100671, 100672, 100673, 100678, 100679, 100683, 100684, 100686, 100687, 100688,
    100689, 100690, 100691, 100692, 100693, 100694, 100695, 100697, 100698, 100699, 100700, 100701, 100703, 100704,
    100707, 100708, 100709, 100711};
static_assert(std::size(Versions) <= 256, "one byte chooses the version");

// The state's bytes: as given, or after a version from the table.
tk::Bytes StateBytes(const uint8_t* data, size_t size) {
    if ((data[0] & 16) == 0) return tk::Bytes(data + 1, data + size);
    if (size < 2) return {};
    tk::ByteStream state;
    state.WriteLong(Versions[data[1] % std::size(Versions)]);
    state.WriteBytes(data + 2, int64_t(size - 2));
    state.Trim();
    return std::move(state.buffer);
}

// The editor's update files, in a folder that lives as long as the run.
void MakeEditorFolder() {
    static QTemporaryDir folder;
    if (!folder.isValid()) return;
    tk::EditorProgramFolder = folder.path();
    tk::ByteStream scripts;
    for (int i = 0; i < 3; ++i) tk::WriteEventScript(scripts, tk::EventScript{}, false);
    scripts.Trim();
    auto write = [&](const QString& name, const tk::Bytes& bytes) {
        QFile file(QDir(folder.path()).filePath(name));
        if (file.open(QIODevice::WriteOnly)) file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    };
    for (int gate : {100396, 100548, 100549, 100560, 100561})
        write(QStringLiteral("update-%1.dat").arg(gate), scripts.buffer);
    // One control with a name, no icon and one binding, as 100491 stores it.
    tk::ByteStream controls;
    controls.WriteLong(0);
    controls.WriteUniqueId(tk::UniqueIdNone);
    controls.WriteGraphic(tk::Graphic{});
    controls.WriteString(QStringLiteral("jump"));
    controls.WriteLong(0);
    controls.WriteLong(2);
    controls.WriteLong(57);
    controls.Trim();
    write(QStringLiteral("update-100489.dat"), controls.buffer);
}

// One stream for the whole run: a text write keeps 4 MB free after the
// cursor, too costly to allocate per input.
tk::Bytes WriteBack(bool saved) {
    static tk::ByteStream out;
    out.cursor = 0;
    tk::WriteGameState(out, saved);
    return tk::Bytes(out.buffer.begin(), out.buffer.begin() + std::ptrdiff_t(out.cursor));
}

// Script graphs whose nodes name sub-clusters are left out of the
// comparison: the script block gives each shared sub-cluster a copy of its
// own as it reads, and a graph with cycles gains another copy every time.
bool NamesSubClusters(const tk::EventScript& script) {
    for (const tk::NodeCluster& cluster : script.NodeClusters)
        for (const tk::ScriptNode& node : cluster.Nodes)
            if (node.SubCluster >= 0) return true;
    return false;
}

bool AnyGraphNamesSubClusters() {
    for (const tk::EventScript& script : tk::GlobalScripts)
        if (NamesSubClusters(script)) return true;
    for (const tk::Actor& actor : tk::Maps[-1].Actors)
        for (const tk::EventTrigger& trigger : actor.Triggers)
            if (NamesSubClusters(trigger.Script)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The table only grows; names the inputs bring are dropped now and then.
    static const tk::SymbolTable builtIns = (tk::InitializeSymbols(), MakeEditorFolder(), tk::Symbols);
    if (size == 0) return 0;
    const bool saved = (data[0] & 1) != 0;
    const bool playing = (saved && (data[0] & 8) == 0) || (data[0] & 2) != 0;
    const bool skipUpgrades = (data[0] & 4) != 0;
    fuzz::ResetGameState();
    tk::PlayingFlag = playing;
    bool read = false;
    try {
        tk::ByteStream in(StateBytes(data, size));
        in.buffer.shrink_to_fit();
        tk::ReadGameState(in, saved, QStringLiteral("fuzz.qst"), skipUpgrades);
        read = true;
    } catch (const tk::Error&) {
    }
    // Only the editor writes the project form, only a play session the other.
    if (read && saved != playing) tk::PlayingFlag = saved;
    if (read && (saved || !playing)) {
        try {
            const tk::Bytes first = WriteBack(saved);
            fuzz::ResetGameState();
            tk::ByteStream again(first);
            tk::ReadGameState(again, saved, QStringLiteral("fuzz.qst"));
            if (!again.atEnd()) __builtin_trap();
            // Writing counts the save once more.
            if (saved) fuzz::UncountSave();
            const bool canonical =
                fuzz::IdsDistinct(tk::Statistics) && fuzz::IdsDistinct(tk::EquipmentAreas) && !AnyGraphNamesSubClusters();
            if (canonical && WriteBack(saved) != first) __builtin_trap();
        } catch (const tk::Error&) {
            __builtin_trap();
        }
    }
    fuzz::ResetGameState();
    tk::PlayingFlag = false;
    if (tk::Symbols.Count() > builtIns.Count() + 1000) tk::Symbols = builtIns;
    return 0;
}
