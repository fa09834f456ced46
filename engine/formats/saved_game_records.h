#pragma once

// The waiting scripts and timed changes a saved game keeps, so that a loaded
// game resumes them. Their stored fields are described once
// (DescribeCallBack, DescribeLerp), walked by the writer, the reader and the
// printer. Symbols are stored as their names and interned again on reading,
// so symbol indices need not match between sessions. Of a frame's
// MemoryValue only its first four stored bytes are kept (its type): it
// comes back with that type and no content.

#include "engine/formats/fields.h"
#include "engine/io/byte_stream.h"
#include "engine/model/script_state.h"

#include <cstdint>
#include <vector>

namespace tk {

// The version from which each record holds what older saves lack.
inline constexpr int32_t SavedVariablesVersion = 100426;    // the frames' variables
inline constexpr int32_t SavedLerpsVersion = 100427;        // the timed changes
inline constexpr int32_t SavedWaitMapVersion = 100468;      // WaitMap of its own
inline constexpr int32_t SavedParametersVersion = 100493;   // the frames' parameters
inline constexpr int32_t SavedPausedVersion = 100496;       // IsPausedCopy
inline constexpr int32_t SavedFramesVersion = 100502;       // every frame, not only one
inline constexpr int32_t SavedDisplayWaitVersion = 100587;  // WaitDisplayField
inline constexpr int32_t SavedPanWaitVersion = 100675;      // WaitPanField
inline constexpr int32_t SavedEvaluationVersion = 100699;   // the frames' evaluation state

template <FieldWalker Io>
void DescribeCallBack(Io& io, Rec<Io, CallBack>& callBack);
template <FieldWalker Io>
void DescribeLerp(Io& io, Rec<Io, Lerp>& lerp);
// A list as a saved game stores it: the upper bound, then each record.
template <FieldWalker Io>
void DescribeCallBacks(Io& io, const char* name, Rec<Io, std::vector<CallBack>>& callBacks);
template <FieldWalker Io>
void DescribeLerps(Io& io, const char* name, Rec<Io, std::vector<Lerp>>& lerps);

#define TK_SAVED_RECORD_WALKERS(Prefix, Describe, Record)                 \
    Prefix template void Describe<FieldWriter>(FieldWriter&, const Record&); \
    Prefix template void Describe<FieldReader>(FieldReader&, Record&);       \
    Prefix template void Describe<FieldPrinter>(FieldPrinter&, const Record&)
#define TK_SAVED_LIST_WALKERS(Prefix, Describe, Record)                                    \
    Prefix template void Describe<FieldWriter>(FieldWriter&, const char*, const std::vector<Record>&); \
    Prefix template void Describe<FieldReader>(FieldReader&, const char*, std::vector<Record>&);       \
    Prefix template void Describe<FieldPrinter>(FieldPrinter&, const char*, const std::vector<Record>&)

TK_SAVED_RECORD_WALKERS(extern, DescribeCallBack, CallBack);
TK_SAVED_RECORD_WALKERS(extern, DescribeLerp, Lerp);
TK_SAVED_LIST_WALKERS(extern, DescribeCallBacks, CallBack);
TK_SAVED_LIST_WALKERS(extern, DescribeLerps, Lerp);

// One record appended at the cursor, in the current form.
void WriteCallBack(ByteStream& stream, const CallBack& callBack);
void WriteLerp(ByteStream& stream, const Lerp& lerp);
// One record read at the cursor from a save of that version. A truncated
// or corrupt record fails with tk::Error naming the record and the field.
void ReadCallBack(ByteStream& stream, int32_t version, CallBack& callBack);
void ReadLerp(ByteStream& stream, int32_t version, Lerp& lerp);

// The four stored bytes of a MemoryValue (its type code and reserved word),
// and the value they read back as: that type with no content. An unknown
// type code fails.
std::array<uint8_t, 4> MemoryValueHead(const Variant& value);
Variant MemoryValueFromHead(const ByteStream& stream, const std::array<uint8_t, 4>& head);

}  // namespace tk
