#pragma once

// Helpers of the script tests: a readable rendering of compiled statements,
// and a fixture that gives each test the built-in symbols, the editor's mode and
// a recording host.

#include "support/recording_host.h"
#include "engine/language/script_linking.h"
#include "engine/language/script_records.h"
#include "engine/language/symbol_table.h"
#include "engine/base/settings.h"
#include "engine/base/types.h"
#include "support/byte_builder.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

namespace tk::testing {

// One token as text: L5 (Long), D1.5 (Double), "text", id:name, call:name,
// op:+ (the code's character), neg, args, apply, set, sep, and for bound
// kinds local:0, static:0, param:0, global:0, switch:0, coll:0, table:0.
std::string RenderToken(const ScriptToken& token);
// A statement as Kind@line[tokens], with ->target for the IF family.
std::string RenderStatement(const ScriptStatement& statement);
std::vector<std::string> RenderStatements(const std::vector<ScriptStatement>& statements);

// "|" in a table's script text stands for CR LF.
QString ScriptText(const char* table);

// Game-state lists for binding: one list of names per kind.
class FakeGameVariables : public GameVariableLists {
public:
    std::vector<int32_t> globals, switches, collections, tables;
    int32_t Find(GameListKind list, int32_t symbol) const override;
    int32_t SymbolAt(GameListKind list, int32_t index) const override;

private:
    const std::vector<int32_t>& Of(GameListKind list) const;
};

// The symbols, the play flag and the game state's lists of a script test,
// with its recording host.
template <class Host>
class ScriptTestOf : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeSymbols();
        PlayingFlag = false;
        hooks.Install();
        InstallPort(&EnginePorts::variableLists, &gameVariables);
    }
    void TearDown() override {
        PlayingFlag = false;
        InstallPorts({});
    }

    Host hooks;
    FakeGameVariables gameVariables;
};

// The language layer's tests: nothing below reports errors.
class LanguageTest : public ScriptTestOf<RecordingHost> {};

}  // namespace tk::testing
