/*
 * Reads, writes and prints custom events through one field walk, DescribeCustomEvent, whose call
 * order is the file's order. On reading, the script comes before the parameters its identifiers
 * may refer to, so it is read unbound, then gets its parameter variables, and is linked last.
 * Reads work on a copy that replaces the list element only on success; saving prepares the element
 * in place, builds the bytes and then replaces the file.
 */
#include "engine/formats/custom_event_file.h"

#include "engine/formats/event_script_block.h"
#include "engine/formats/resource_set_file.h"
#include "engine/io/project_files.h"
#include "engine/language/script_linking.h"
#include "engine/language/symbol_table.h"

namespace tk {

using namespace resource_set;

namespace {

// Branch possibilities are stored from this version.
constexpr int32_t PossibilitiesVersion = 100702;
// Type texts that older files wrote another way, up to the version before these.
constexpr int32_t ItemMagicTypeVersion = 100589;
constexpr int32_t GatesSettingsVersion = 100703;

// The least a parameter takes in the file: its Name and its Type, each a text.
constexpr int64_t MinParameterBytes = TextBytes + TextBytes;

// Changes only whole, exact matches. "GATES" in a file of version 100702 becomes "GATES:2;2;25",
// while the same text in a file of 100703 stays as it is.
void UpgradeParameterType(QString& type, int32_t version) {
    if (version < ItemMagicTypeVersion && (type == QLatin1String("ENUM:ITEM") || type == QLatin1String("ENUM:MAGIC")))
        type = QStringLiteral("ENUM:ITEMMAGIC");
    if (version < GatesSettingsVersion && type == QLatin1String("GATES")) type = QStringLiteral("GATES:2;2;25");
}

// Reads as the editor does for as long as it lasts, however the read ends.
class UnboundRead {
public:
    // The old flag is saved in the initializer list, before the body clears it. The context is
    // held by reference, so it must outlive this object, and the destructor restores the flag even
    // when the read throws.
    explicit UnboundRead(ReadContext& context) : context_(context), playing_(context.Playing) {
        context.Playing = false;
    }
    ~UnboundRead() { context_.Playing = playing_; }
    UnboundRead(const UnboundRead&) = delete;
    UnboundRead& operator=(const UnboundRead&) = delete;

private:
    ReadContext& context_;
    bool playing_;
};

// The script as the editor reads it, so that none of its identifiers is
// bound before the parameters exist: bound while playing, a name would take
// a game variable that its parameter hides. The graph is still dropped while
// playing.
void ReadScriptUnbound(FieldReader& io, EventScript& script) {
    // Taken before the guard exists, because inside the block below the context says that nothing
    // is playing.
    const bool playing = io.form.Playing();
    {
        const UnboundRead unbound(io.form.Context);
        io.Script("Script", script);
    }
    if (playing) {
        script.NodeClusters.clear();
        script.HasClusterList = false;
    }
}

CustomEvent ReadCustomEventFile(const Bytes& bytes, const QString& fileName, CustomEvent event,
                                const ReadContext& context, int32_t* version = nullptr) {
    FileReader file(bytes, fileName, context);
    file.reader.Record("custom event", [&] { DescribeCustomEvent(file.reader, event); });
    if (version != nullptr) *version = file.Version();
    return event;
}

}  // namespace

template <FieldWalker Io>
void DescribeCustomEvent(Io& io, Rec<Io, CustomEvent>& event) {
    io.Id("Id", event.Id);
    io.Text("Name", event.Name);
    if constexpr (Io::Reads) event.Symbol = InternSymbol(QStringLiteral("Custom.") + event.Name);
    io.Text("DisplayName", event.DisplayName);
    io.Picture("Icon", event.Icon);
    if (io.From(PossibilitiesVersion)) io.Long("Possibilities", event.Possibilities);
    // The parameters follow the script in the file, so their names are not known yet when the
    // script is read. The writer and the printer bind nothing and walk the script directly.
    if constexpr (Io::Reads) {
        ReadScriptUnbound(io, event.Script);
    } else {
        io.Script("Script", event.Script);
    }
    io.List("Parameters", "parameter", event.Parameters, MinParameterBytes,
            [&](Rec<Io, CustomEventParameter>& parameter) {
                io.Text("Name", parameter.Name);
                io.Text("Type", parameter.Type);
                if constexpr (Io::Reads) UpgradeParameterType(parameter.Type, io.Version());
            });
    if constexpr (Io::Reads) {
        // The values a caller stores into the parameters reach the script through these.
        event.Script.Parameters.assign(event.Parameters.size(), ScriptVariable{});
        // Variable i belongs to parameter i, so the script's variables keep the order in which the
        // file lists the parameters.
        for (size_t i = 0; i < event.Parameters.size(); ++i)
            event.Script.Parameters[i].Symbol = InternSymbol(event.Parameters[i].Name);
        // Must stay last: it needs the symbols set just above. The guard of the script read has
        // ended, so Playing() gives the caller's own setting again.
        LinkEventScript(event.Script, io.form.Playing());
    }
}

template void DescribeCustomEvent<FieldWriter>(FieldWriter&, const CustomEvent&);
template void DescribeCustomEvent<FieldReader>(FieldReader&, CustomEvent&);
template void DescribeCustomEvent<FieldPrinter>(FieldPrinter&, const CustomEvent&);

Bytes BuildCustomEventFile(const CustomEvent& event) {
    return BuildFile(65536, [&](FieldWriter& io) { DescribeCustomEvent(io, event); });
}

void PrepareCustomEventForSave(CustomEvent& event, const ReadContext& context) {
    PrepareEventScriptForSave(event.Script, context);
}

void WriteCustomEventFile(const QString& path, int32_t index, const ReadContext& context) {
    CustomEvent& event = Element(CustomEvents, index);
    // Works on the list element itself, so its changes remain in memory even if the save fails.
    PrepareCustomEventForSave(event, context);
    SaveFileAtomic(path, BuildCustomEventFile(event));
}

CustomEvent ReadCustomEventRecord(const Bytes& bytes, CustomEvent start, const QString& fileName,
                                  const ReadContext& context) {
    return ReadCustomEventFile(bytes, fileName, std::move(start), context);
}

void ReadCustomEvent(const Bytes& bytes, int32_t position, const QString& fileName, const ReadContext& context) {
    CustomEvent& element = Element(CustomEvents, position);
    // The element is copied as the start and assigned only after the read returns, so a failure
    // leaves it whole.
    element = ReadCustomEventRecord(bytes, element, fileName, context);
}

QString PrintCustomEventFile(const Bytes& bytes, const QString& fileName) {
    int32_t version = 0;
    const CustomEvent event = ReadCustomEventFile(bytes, fileName, CustomEvent{}, {}, &version);
    // The version taken from the file decides whether Possibilities is printed, just as it decided
    // whether it was read.
    return PrintFile(version, [&](FieldPrinter& io) { DescribeCustomEvent(io, event); });
}

}  // namespace tk
