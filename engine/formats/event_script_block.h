#pragma once

// The event-script block: the self-contained stored form of one EventScript
// inside a ByteStream, with its own version. The project form (editor files)
// carries the node graph; the saved-game form carries the run state instead.

#include "engine/language/script_records.h"
#include "engine/formats/fields.h"
#include "engine/io/byte_stream.h"

#include <cstdint>

namespace tk {

inline constexpr int32_t ScriptBlockVersion = 100014;

// What the editor does to a script before it saves it: a script whose text
// changed is compiled (on failure it keeps its text and has no statements,
// and the context's report says why), and IsCompiled then says whether it
// has statements.
void PrepareEventScriptForSave(EventScript& script, const ReadContext& context = {});

// Appends one block. saveGameForm must be set exactly while playing (a
// saved game's scripts taken from their actor template leave their
// statements out). An
// uncompiled script whose graph is a single node, or that never had a
// cluster list, is written as no script. The record is not changed:
// the saving operation runs PrepareEventScriptForSave first.
void WriteEventScript(ByteStream& stream, const EventScript& script, bool saveGameForm, bool playing);

// Reads one block at the cursor into the record, compiling blocks of older
// versions from their text and linking the statements (binding variables
// while the context plays; a script that cannot run is reported to the
// context). saveGameForm is the form the file's writer used.
void ReadEventScript(ByteStream& stream, EventScript& script, bool saveGameForm, const ReadContext& context);

}  // namespace tk
