/*
 * Describes the stored fields of an input set once and runs that description for writing, reading
 * and printing. Saving compiles changed scripts, builds the bytes in memory and then replaces the
 * file. Reading fills a separate set and hands it back, so a failure part way never reaches the
 * global list. Named controls are looked up during the read, so InputControls must be filled
 * before it.
 */
#include "engine/formats/input_set_file.h"

#include "engine/formats/event_script_block.h"
#include "engine/formats/resource_set_file.h"
#include "engine/io/project_files.h"
#include "engine/model/game_state.h"

namespace tk {

using namespace resource_set;

namespace {

// The smallest stored trigger (the text and version of the oldest script
// block, the binding upper bound) and binding (the Kind and the code).
constexpr int64_t MinTriggerBytes = 4 + 4 + 4;
constexpr int64_t MinBindingBytes = 4 + 4;

template <FieldWalker Io>
void DescribeBinding(Io& io, Rec<Io, InputBinding>& binding) {
    io.Long("Kind", binding.Kind);
    // Only bit 0 decides: Kind 0 or 2 is followed by an input code, Kind 1 or 3 by a control's
    // identifier. Kind therefore has to be read first.
    if ((binding.Kind & BindingNamesControl) == 0) {
        io.Long("Code", binding.Code);
    } else if constexpr (Io::Reads) {
        io.Id("ControlId", binding.ControlId);
        binding.Code = FindRecordById(InputControls, binding.ControlId);
    } else {
        io.Id("ControlId", StoredId(binding.Code, binding.ControlId, InputControls));
    }
}

// The set comes in by value, and a field the reader does not touch keeps the value it came with.
// The version is handed out only for callers that print.
InputSet ReadInputSetFile(const Bytes& bytes, const QString& fileName, InputSet set, const ReadContext& context,
                          int32_t* version = nullptr) {
    FileReader file(bytes, fileName, context);
    file.reader.Record("input set", [&] { DescribeInputSet(file.reader, set); });
    if (version != nullptr) *version = file.Version();
    return set;
}

}  // namespace

template <FieldWalker Io>
void DescribeInputSet(Io& io, Rec<Io, InputSet>& set) {
    io.Id("Id", set.Id);
    DescribeNames(io, set);
    io.List("Triggers", "trigger", set.Triggers, MinTriggerBytes, [&](Rec<Io, InputTrigger>& trigger) {
        io.Script("Script", trigger.Script);
        io.List("Bindings", "binding", trigger.Bindings, MinBindingBytes,
                [&](Rec<Io, InputBinding>& binding) { DescribeBinding(io, binding); });
    });
}

// The template's body is visible in this file alone, so each walker needs its instantiation here.
// The reader's takes a set it can change, the other two a const one.
template void DescribeInputSet<FieldWriter>(FieldWriter&, const InputSet&);
template void DescribeInputSet<FieldReader>(FieldReader&, InputSet&);
template void DescribeInputSet<FieldPrinter>(FieldPrinter&, const InputSet&);

Bytes BuildInputSetFile(const InputSet& set) {
    return BuildFile(4096, [&](FieldWriter& io) { DescribeInputSet(io, set); });
}

void PrepareInputSetForSave(InputSet& set, const ReadContext& context) {
    for (InputTrigger& trigger : set.Triggers) PrepareEventScriptForSave(trigger.Script, context);
}

void WriteInputSetFile(const QString& path, int32_t index, const ReadContext& context) {
    // This is the element of the global list itself, so its scripts stay compiled in memory even
    // when the save then fails.
    InputSet& set = Element(InputSets, index);
    PrepareInputSetForSave(set, context);
    SaveFileAtomic(path, BuildInputSetFile(set));
}

InputSet ReadInputSetRecord(const Bytes& bytes, InputSet start, const QString& fileName, const ReadContext& context) {
    return ReadInputSetFile(bytes, fileName, std::move(start), context);
}

void ReadInputSet(const Bytes& bytes, int32_t position, const QString& fileName, const ReadContext& context) {
    InputSet& element = Element(InputSets, position);
    element = ReadInputSetRecord(bytes, element, fileName, context);
}

QString PrintInputSetFile(const Bytes& bytes, const QString& fileName) {
    int32_t version = 0;
    const InputSet set = ReadInputSetFile(bytes, fileName, InputSet{}, {}, &version);
    // The version passed on is the one read from the file, not the current one.
    return PrintFile(version, [&](FieldPrinter& io) { DescribeInputSet(io, set); });
}

}  // namespace tk
