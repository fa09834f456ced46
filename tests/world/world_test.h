#pragma once

// The world tests' fixture: every group of globals back as the program
// starts, the symbols, a play session (PlayingFlag), a pinned clock and a
// small script library: Log(text) records the text with the running
// frame's map and related actor; Give(value) returns the value, Give(a, b,
// ...) a list of them.

#include "engine/language/script_records.h"
#include "engine/script/script_library.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk::testing {

struct LogEntry {
    QString text;
    int32_t mapIndex = -1;
    int32_t actor = -1;
};

class LoggingLibrary : public NullScriptLibrary {
public:
    void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                             int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                             bool discardResult) override;

    std::vector<LogEntry> log;
    // The texts alone, in order; emptied.
    std::vector<QString> Take();
};

// Compiles and links the script text ("|" a line break).
EventScript Script(const char* text);

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    LoggingLibrary library;
};

}  // namespace tk::testing
