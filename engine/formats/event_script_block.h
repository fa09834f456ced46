#pragma once

// The event-script block: the self-contained stored form of one EventScript
// inside a ByteStream, with its own version. The project form (editor files)
// carries the node graph; the saved-game form carries the run state instead.

#include "engine/language/script_records.h"
#include "engine/io/byte_stream.h"

#include <cstdint>

namespace tk {

inline constexpr int32_t ScriptBlockVersion = 100014;

// Appends one block. saveGameForm must be set exactly while playing. In the
// editor a script whose text changed is compiled first, and a graph holding a
// single node is written as no script; both change the record.
void WriteEventScript(ByteStream& stream, EventScript& script, bool saveGameForm);

// Reads one block at the cursor into the record, compiling blocks of older
// versions from their text and linking the statements (binding variables
// while playing). saveGameForm is the form the file's writer used.
void ReadEventScript(ByteStream& stream, EventScript& script, bool saveGameForm);

}  // namespace tk
