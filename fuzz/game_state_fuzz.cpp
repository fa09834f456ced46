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
// session reading the project form, bit 2 the upgrades skipped.

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/game_state_upgrades.h"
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
#include <vector>

namespace {

// The editor's update files, in a folder that lives as long as the run.
void MakeEditorFolder() {
    static QTemporaryDir folder;
    if (!folder.isValid()) return;
    tk::EditorProgramFolder = folder.path();
    tk::ByteStream scripts;
    for (int i = 0; i < 3; ++i) tk::WriteEventScript(scripts, tk::EventScript{}, false, false);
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
    tk::WriteGameState(out, saved, {.Playing = tk::PlayingFlag});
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
        tk::ByteStream in(tk::Bytes(data + 1, data + size));
        in.buffer.shrink_to_fit();
        tk::ReadGameState(in, saved, QStringLiteral("fuzz.qst"), skipUpgrades, {.Playing = tk::PlayingFlag});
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
            tk::ReadGameState(again, saved, QStringLiteral("fuzz.qst"), false, {.Playing = tk::PlayingFlag});
            if (!again.atEnd()) __builtin_trap();
            // Writing counts the save once more.
            if (saved) --tk::SaveCount;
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
