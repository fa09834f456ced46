#pragma once

// Helpers of the script tests: a byte builder for stored blocks written from
// their documented layout, a readable rendering of compiled statements, and
// a fixture that gives each test the built-in symbols, the editor's mode and
// recording host hooks.

#include "engine/hooks/host_hooks.h"
#include "engine/script/script_linking.h"
#include "engine/script/script_records.h"
#include "engine/script/symbol_table.h"
#include "engine/session/session.h"
#include "engine/store/types.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstring>
#include <string>
#include <vector>

namespace tk::testing {

// Little-endian values appended one by one.
class BlockBuilder {
public:
    BlockBuilder& Byte(uint8_t v) { return Raw(&v, 1); }
    BlockBuilder& Integer(int16_t v) { return Raw(&v, 2); }
    BlockBuilder& Long(int32_t v) { return Raw(&v, 4); }
    BlockBuilder& Single(float v) { return Raw(&v, 4); }
    // Byte length, then the UTF-16LE code units.
    BlockBuilder& Text(const QString& text) {
        Long(static_cast<int32_t>(text.size() * 2));
        return Raw(text.utf16(), text.size() * 2);
    }
    // The 16-byte VARIANT layout: type code, 6 reserved bytes, 8 value bytes.
    BlockBuilder& RawLong(int32_t v) { return RawValue(3, &v, 4); }
    BlockBuilder& RawDouble(double v) { return RawValue(5, &v, 8); }
    BlockBuilder& RawByte(uint8_t v) { return RawValue(17, &v, 1); }
    BlockBuilder& RawEmpty() { return RawValue(0, nullptr, 0); }
    // A tagged value: 1 and the raw form for numbers, 0 and the text for texts.
    BlockBuilder& TaggedLong(int32_t v) { return Byte(1).RawLong(v); }
    BlockBuilder& TaggedText(const QString& text) { return Byte(0).Text(text); }
    BlockBuilder& Append(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    BlockBuilder& Raw(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }

    Bytes bytes;

private:
    BlockBuilder& RawValue(uint16_t type, const void* value, size_t size) {
        uint8_t raw[16] = {};
        std::memcpy(raw, &type, 2);
        if (size) std::memcpy(raw + 8, value, size);
        return Raw(raw, 16);
    }
};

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

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeSymbols();
        PlayingFlag = false;
        SetHostHooks(&hooks);
        SetGameVariableLists(&gameVariables);
    }
    void TearDown() override {
        PlayingFlag = false;
        SetHostHooks(nullptr);
        SetGameVariableLists(nullptr);
    }

    RecordingHostHooks hooks;
    FakeGameVariables gameVariables;
};

}  // namespace tk::testing
