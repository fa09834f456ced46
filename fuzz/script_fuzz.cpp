// Arbitrary text into the compiler and arbitrary bytes into the block and
// trigger-list readers: nothing may crash or hang; failures are tk::Error.

#include "engine/formats/event_script_block.h"
#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"
#include "engine/formats/trigger_list.h"
#include "engine/base/settings.h"
#include "engine/base/error.h"

#include <cstddef>
#include <cstdint>

namespace {

void CompileText(const QString& text, const QString& prefix) {
    tk::EventScript script;
    script.Text = text;
    script.ConditionPrefix = prefix;
    script.ConditionSuffix = prefix.isEmpty() ? QString() : QStringLiteral("ENDIF");
    tk::CompileEventScript(script);
    tk::LinkEventScript(script, true);
}

// Reads a block in the form the flags give, and writes back what was read.
void ReadBlock(const uint8_t* data, size_t size, bool saveGameForm) {
    tk::ByteStream stream(tk::Bytes(data, data + size));
    tk::EventScript script;
    tk::ReadEventScript(stream, script, saveGameForm, {.Playing = tk::PlayingFlag});
    tk::ByteStream out;
    tk::WriteEventScript(out, script, tk::PlayingFlag, tk::PlayingFlag);
}

void ReadTriggers(const uint8_t* data, size_t size, int32_t fileVersion, bool saveGameForm) {
    tk::ByteStream stream(tk::Bytes(data, data + size));
    std::vector<tk::EventTrigger> list;
    tk::ReadTriggerList(stream, fileVersion, list, saveGameForm, {.Playing = tk::PlayingFlag});
    tk::ByteStream out;
    tk::WriteTriggerList(out, list, tk::PlayingFlag, tk::PlayingFlag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every input starts from the built-in names alone: the names one input
    // interns are dropped before the next, or a long run fills the memory.
    static const int32_t builtInCount = (tk::InitializeSymbols(), tk::Symbols.Count());
    tk::Symbols.ShrinkForTests(builtInCount);
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    tk::PlayingFlag = (mode & 0x10) != 0;
    try {
        switch (mode & 0x07) {
            case 0: CompileText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), QString()); break;
            case 1:
                CompileText(QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2)),
                            QStringLiteral("IF Trigger.Toggle(1)"));
                break;
            case 2:
            case 3: ReadBlock(data, size, (mode & 0x08) != 0); break;
            case 4:
            case 5: ReadTriggers(data, size, (mode & 0x20) ? 100600 : 100711, (mode & 0x08) != 0); break;
            default: ReadBlock(data, size, tk::PlayingFlag); break;
        }
    } catch (const tk::Error&) {
    }
    tk::PlayingFlag = false;
    return 0;
}
