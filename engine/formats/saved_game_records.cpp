// The stored fields of waiting scripts and timed changes, described once
// (see fields.h) and walked by their writer, their reader and the printer.

#include "engine/formats/saved_game_records.h"

#include "engine/base/error.h"

#include <array>
#include <cstdint>

namespace tk {

namespace {

// The smallest stored forms, to refuse a count the bytes left cannot hold.
constexpr int64_t MinValueBytes = 1 + 4;                        // a tag and a text length
// Comes to 9 bytes: an empty name's length, then a tag and an empty text's length.
constexpr int64_t MinVariableBytes = 4 + MinValueBytes;         // its symbol's name and its value
constexpr int64_t MinScriptValueBytes = 4 + MinValueBytes + 4;  // type, value, container
// The Longs up to Spare, MapIndex, Related, the four head bytes and the upper bounds of three
// empty lists, 60 bytes in all. What SavedEvaluationVersion adds is not counted: a minimum set too
// high would refuse good saves.
constexpr int64_t MinFrameBytes = 5 * 4 + 4 + 5 * 4 + 4 + 3 * 4;
constexpr int64_t MinCallBackBytes = 1 + 4 + 1 + 4 + 4 + 4 + 4 * 4;
// Comes to 44 bytes, with an empty symbol name, no arguments and two values of 5 bytes.
constexpr int64_t MinLerpBytes = 4 + MinScriptValueBytes + 4 + 4 + 2 * MinValueBytes + 4 + 4 + 1;

// The record as a walker may use it: WriteCallBack passes a const one and ReadCallBack one to
// fill, through the same walk. Assignments to a record therefore stand under a test of Io::Reads.
template <FieldWalker Io, typename Record>
using R = Rec<Io, Record>;

template <FieldWalker Io>
void DescribeScriptValue(Io& io, R<Io, ScriptValue>& value) {
    // The enumeration passes through a Long of its own, which a writer stores and a reader fills
    // and casts back.
    auto type = static_cast<int32_t>(value.ObjectType);
    io.Long("ObjectType", type);
    if constexpr (Io::Reads) value.ObjectType = static_cast<ObjectType>(type);
    io.Value("Value", value.Value);
    io.Long("Container", value.Container);
}

template <FieldWalker Io>
void DescribeVariables(Io& io, const char* name, R<Io, std::vector<ScriptVariable>>& variables) {
    io.List(name, "variable", variables, MinVariableBytes, [&](R<Io, ScriptVariable>& variable) {
        // Stored as the symbol's name, so its number may differ between the run that saved and the
        // run that loads.
        io.Symbol("Symbol", variable.Symbol);
        io.Value("Value", variable.Value);
    });
}

// Where a frame starts: the script it runs and how far it got.
template <FieldWalker Io>
void DescribeFrameStart(Io& io, R<Io, CallFrame>& frame) {
    // Kept apart from DescribeFrameState because saves with a single frame hold the wait fields
    // between the two.
    io.Long("OwnerKind", frame.OwnerKind);
    io.Long("OwnerIndex", frame.OwnerIndex);
    io.Long("ScriptIndex", frame.ScriptIndex);
    io.Long("StatementIndex", frame.StatementIndex);
}

// The rest of a frame: what it relates to, its memory's type, its variables
// and the state of the statement it was evaluating.
template <FieldWalker Io>
void DescribeFrameState(Io& io, R<Io, CallFrame>& frame) {
    io.Long("MapIndex", frame.MapIndex);
    io.LongArray("Related", frame.Related);
    // Only four bytes of the memory value are stored, its type and at most two more, so its
    // contents do not survive a save. In a reader this first head is merely overwritten.
    std::array<uint8_t, 4> head = MemoryValueHead(frame.MemoryValue);
    io.ByteArray("MemoryValue", head);
    if constexpr (Io::Reads) frame.MemoryValue = MemoryValueFromHead(io.stream, head);
    // Parameters came after the other two lists, hence the nested test. A list the save lacks is
    // set to empty, so that a reused record keeps nothing old.
    if (io.From(SavedVariablesVersion)) {
        DescribeVariables(io, "LocalVariables", frame.LocalVariables);
        DescribeVariables(io, "StaticVariables", frame.StaticVariables);
        if (io.From(SavedParametersVersion)) {
            DescribeVariables(io, "Parameters", frame.Parameters);
        } else {
            io.Default(frame.Parameters, {});
        }
    } else {
        io.Default(frame.LocalVariables, {});
        io.Default(frame.StaticVariables, {});
        io.Default(frame.Parameters, {});
    }
    if (io.From(SavedEvaluationVersion)) {
        io.Long("TokenIndex", frame.TokenIndex);
        io.Byte("Assigning", frame.Assigning);
        io.Long("StackTop", frame.StackTop);
        // StackTop is the index of the last entry in use: 2 means three entries and -1 none. The
        // sum is made in 64 bits so that the largest top cannot overflow.
        int64_t count = int64_t(frame.StackTop) + 1;
        if constexpr (Io::Reads) {
            if (frame.StackTop < -1) io.stream.Fail(QStringLiteral("invalid stack top %1").arg(frame.StackTop));
            // Must come before the assign, which would otherwise make room for whatever count a
            // damaged save claims.
            io.stream.RequireCount(count, MinScriptValueBytes, "ValueStack");
            frame.ValueStack.assign(size_t(count), ScriptValue{});
        } else {
            // A top past the entries held stores none rather than read past them.
            if (count < 0 || count > int64_t(frame.ValueStack.size()))
                Fail(QStringLiteral("A waiting script's value stack top %1 lies outside its %2 entries.")
                         .arg(frame.StackTop)
                         .arg(frame.ValueStack.size()));
        }
        // No count is stored apart from StackTop. Entries held above the top are not written: a
        // stack of eight with top 2 comes back as three entries.
        io.Repeat("ValueStack", "value", size_t(count),
                  [&](size_t i) { DescribeScriptValue(io, frame.ValueStack[i]); });
    } else {
        io.Default(frame.TokenIndex, 0);
        io.Default(frame.Assigning, 0);
        // Agrees with the empty stack set below, as top -1 gives a count of 0.
        io.Default(frame.StackTop, -1);
        io.Default(frame.ValueStack, {});
    }
}

}  // namespace

std::array<uint8_t, 4> MemoryValueHead(const Variant& value) {
    // The type goes low byte first: 0x2003 is stored as 0x03, 0x20, and MemoryValueFromHead puts
    // it together again with a shift of 8.
    const auto type = static_cast<uint16_t>(value.type());
    // Texts and arrays store zeros for the last two bytes, so nothing of how they are held in
    // memory reaches the file.
    const bool scalar = !value.isText() && !value.isArray();
    return {uint8_t(type & 0xFF), uint8_t(type >> 8), scalar ? value.raw()[2] : uint8_t(0),
            scalar ? value.raw()[3] : uint8_t(0)};
}

Variant MemoryValueFromHead(const ByteStream& stream, const std::array<uint8_t, 4>& head) {
    const auto type = static_cast<uint16_t>(head[0] | (head[1] << 8));
    // Texts and these arrays come back empty but with their type kept, since the head holds
    // nothing of their contents.
    switch (type) {
        case Variant::String: return Variant(QString());
        case Variant::StringArray: return Variant(std::vector<QString>{});
        case Variant::LongArray: return Variant(std::vector<int32_t>{});
        case Variant::VariantArray: return Variant(std::vector<Variant>{});
        default: break;
    }
    // Bytes past the fourth are zero, so a scalar comes back with its type and whatever its first
    // four raw bytes held.
    Variant::Raw raw{};
    std::copy(head.begin(), head.end(), raw.begin());
    Variant value;
    // FromRaw refuses a type it does not know, and the read then fails instead of going on with a
    // made-up value.
    if (!Variant::FromRaw(raw.data(), value)) stream.Fail(QStringLiteral("unknown value type %1").arg(type));
    return value;
}

template <FieldWalker Io>
void DescribeCallBack(Io& io, R<Io, CallBack>& callBack) {
    // Older saves keep one frame, whose start comes first and whose Spare
    // follows the wait flags. Writers store only the current form.
    const bool singleFrame = Io::Reads && !io.From(SavedFramesVersion);
    // The test at compile time is needed as well as singleFrame, because the assignment would not
    // compile for the const record of a writer.
    if constexpr (Io::Reads) {
        if (singleFrame) {
            // Replaces the frames a reused record may still hold, so that index 0 is the single
            // frame in the reads below.
            callBack.SavedFrames.assign(1, CallFrame{});
            io.Record("SavedFrames[0]", [&] { DescribeFrameStart(io, callBack.SavedFrames[0]); });
        }
    }
    io.Byte("CallBackMode", callBack.CallBackMode);
    io.Long("WaitTime", callBack.WaitTime);
    io.Byte("ControlState", callBack.ControlState);
    io.LongList("WaitControls", callBack.WaitControls);
    io.Long("WaitActor", callBack.WaitActor);
    if (io.From(SavedDisplayWaitVersion)) {
        io.Long("WaitDisplayField", callBack.WaitDisplayField);
    } else {
        io.Default(callBack.WaitDisplayField, -1);
    }
    if (io.From(SavedPanWaitVersion)) {
        io.Long("WaitPanField", callBack.WaitPanField);
    } else {
        io.Default(callBack.WaitPanField, -1);
    }
    io.Long("WaitFlags", callBack.WaitFlags);
    if constexpr (Io::Reads) {
        // The old place of Spare; in the current form it stands inside each frame, between its
        // start and its state.
        if (singleFrame) io.Long("Spare", callBack.SavedFrames[0].Spare);
    }
    // There is no default here: for older saves the value comes from the first frame, which is not
    // read yet.
    if (io.From(SavedWaitMapVersion)) io.Long("WaitMap", callBack.WaitMap);
    if (io.From(SavedPausedVersion)) {
        io.Byte("IsPausedCopy", callBack.IsPausedCopy);
    } else {
        io.Default(callBack.IsPausedCopy, 0);
    }
    if (singleFrame) {
        if constexpr (Io::Reads)
            io.Record("SavedFrames[0]", [&] { DescribeFrameState(io, callBack.SavedFrames[0]); });
    } else {
        // Each frame is stored in one piece here, its start, Spare and state together. The list
        // may be empty.
        io.List("SavedFrames", "frame", callBack.SavedFrames, MinFrameBytes, [&](R<Io, CallFrame>& frame) {
            DescribeFrameStart(io, frame);
            io.Long("Spare", frame.Spare);
            DescribeFrameState(io, frame);
        });
    }
    if constexpr (Io::Reads) {
        // Has to follow the frames, whose MapIndex it takes. With no frames, WaitMap keeps the
        // value it had.
        if (!io.From(SavedWaitMapVersion) && !callBack.SavedFrames.empty())
            callBack.WaitMap = callBack.SavedFrames[0].MapIndex;
    }
}

template <FieldWalker Io>
void DescribeLerp(Io& io, R<Io, Lerp>& lerp) {
    // The walk makes no version test, since a save before SavedLerpsVersion has no such list at
    // all. A field added later needs a From test and a default, or saves already made would be
    // read out of step.
    io.Symbol("LerpSymbol", lerp.LerpSymbol);
    io.Record("LerpObject", [&] { DescribeScriptValue(io, lerp.LerpObject); });
    io.List("LerpArguments", "argument", lerp.LerpArguments, MinScriptValueBytes,
            [&](R<Io, ScriptValue>& argument) { DescribeScriptValue(io, argument); });
    io.Long("LerpKind", lerp.LerpKind);
    io.Value("FromValue", lerp.FromValue);
    io.Value("ToValue", lerp.ToValue);
    io.Long("Elapsed", lerp.Elapsed);
    io.Long("Duration", lerp.Duration);
    io.Byte("IsPausedCopy", lerp.IsPausedCopy);
}

template <FieldWalker Io>
void DescribeCallBacks(Io& io, const char* name, R<Io, std::vector<CallBack>>& callBacks) {
    // The smallest size lets a reader refuse a count that the remaining bytes cannot hold before
    // it sizes the list.
    io.List(name, "waiting script", callBacks, MinCallBackBytes,
            [&](R<Io, CallBack>& callBack) { DescribeCallBack(io, callBack); });
}

template <FieldWalker Io>
void DescribeLerps(Io& io, const char* name, R<Io, std::vector<Lerp>>& lerps) {
    io.List(name, "timed change", lerps, MinLerpBytes, [&](R<Io, Lerp>& lerp) { DescribeLerp(io, lerp); });
}

// The walks are templates defined here but called from other files, such as saved_game_file.cpp,
// so their instances for the walkers have to be made here.
TK_SAVED_RECORD_WALKERS(, DescribeCallBack, CallBack);
TK_SAVED_RECORD_WALKERS(, DescribeLerp, Lerp);
TK_SAVED_LIST_WALKERS(, DescribeCallBacks, CallBack);
TK_SAVED_LIST_WALKERS(, DescribeLerps, Lerp);

namespace {

FieldForm SavedForm(int32_t version) { return {version, StoredForm::Saved}; }

}  // namespace

// Stores one record alone, with no version and no upper bound in front; whoever keeps the bytes
// must know the version to read them back.
void WriteCallBack(ByteStream& stream, const CallBack& callBack) {
    FieldWriter writer(stream, SavedForm(FormatVersion));
    DescribeCallBack(writer, callBack);
}

void WriteLerp(ByteStream& stream, const Lerp& lerp) {
    FieldWriter writer(stream, SavedForm(FormatVersion));
    DescribeLerp(writer, lerp);
}

// The version must be the one the bytes were written in, as it decides which fields are expected.
// Too new a version would read fields that are not there.
void ReadCallBack(ByteStream& stream, int32_t version, CallBack& callBack) {
    FieldReader reader(stream, SavedForm(version));
    DescribeCallBack(reader, callBack);
}

// The version matters here only to the shared field readers, as DescribeLerp does not test it
// itself.
void ReadLerp(ByteStream& stream, int32_t version, Lerp& lerp) {
    FieldReader reader(stream, SavedForm(version));
    DescribeLerp(reader, lerp);
}

}  // namespace tk
