/*
 * Turns compiled statements into short strings that a test can compare whole, and supplies the
 * name lists that scripts are bound against. A statement's string is built from its tokens'
 * strings, and a list of statements gives one string each. The name lists are plain vectors of
 * symbol numbers that the test fills, and both lookups pick their vector through the same
 * selector.
 */
#include "script_test_support.h"

namespace tk::testing {

std::string RenderToken(const ScriptToken& token) {
    const Variant& v = token.Value;
    switch (token.Kind) {
        case TokenKind::Literal:
            // A literal that is neither Long nor Double renders as L?, so an unexpected type shows
            // up in the comparison.
            if (v.type() == Variant::Long) return "L" + std::to_string(v.asLong());
            if (v.type() == Variant::Double) return "D" + QString::number(v.asDouble()).toStdString();
            return "L?";
        case TokenKind::Text: return "\"" + v.asText().toStdString() + "\"";
        case TokenKind::Identifier: return "id:" + SymbolName(v.asLong()).toStdString();
        case TokenKind::Negate: return "neg";
        case TokenKind::OpenArguments: return "args";
        case TokenKind::CallWithArguments: return "call:" + SymbolName(v.asLong()).toStdString();
        case TokenKind::Operator: return std::string("op:") + static_cast<char>(v.asByte());
        case TokenKind::ApplyOperator: return "apply";
        case TokenKind::SetMarker: return "set";
        case TokenKind::ArgumentSeparator: return "sep";
        case TokenKind::LocalVariable: return "local:" + std::to_string(v.asLong());
        case TokenKind::StaticVariable: return "static:" + std::to_string(v.asLong());
        case TokenKind::Parameter: return "param:" + std::to_string(v.asLong());
        case TokenKind::GlobalVariable: return "global:" + std::to_string(v.asLong());
        case TokenKind::Switch: return "switch:" + std::to_string(v.asLong());
        case TokenKind::Collection: return "coll:" + std::to_string(v.asLong());
        case TokenKind::Table: return "table:" + std::to_string(v.asLong());
    }
    return "?";
}

std::string RenderStatement(const ScriptStatement& statement) {
    // Indexed by the numeric value of the kind, so the names must follow the enumeration's order
    // and a new kind needs its name here too.
    static const char* const Kinds[] = {"Expression", "Set", "Goto", "If", "ElseIf", "Else", "EndIf", "Lerp"};
    std::string text = Kinds[static_cast<int>(statement.Kind)];
    text += "@" + std::to_string(statement.SourceLine) + "[";
    for (size_t i = 0; i < statement.Tokens.size(); ++i) {
        if (i) text += " ";
        text += RenderToken(statement.Tokens[i]);
    }
    text += "]";
    const auto kind = statement.Kind;
    if (kind == StatementKind::If || kind == StatementKind::ElseIf || kind == StatementKind::Else)
        text += "->" + std::to_string(statement.JumpTarget);
    return text;
}

std::vector<std::string> RenderStatements(const std::vector<ScriptStatement>& statements) {
    std::vector<std::string> lines;
    for (const auto& statement : statements) lines.push_back(RenderStatement(statement));
    return lines;
}

QString ScriptText(const char* table) {
    QString text = QString::fromUtf8(table);
    // A bar inside a quoted string is replaced too, so a test script cannot contain a literal one.
    text.replace(u'|', QStringLiteral("\r\n"));
    return text;
}

const std::vector<int32_t>& FakeGameVariables::Of(GameListKind list) const {
    switch (list) {
        case GameListKind::GlobalVariables: return globals;
        case GameListKind::Switches: return switches;
        case GameListKind::Collections: return collections;
        case GameListKind::Tables: return tables;
    }
    return globals;
}

// Returns the first match: with names 7, 9, 7, symbol 7 gives 0, and a symbol not in the list
// gives -1.
int32_t FakeGameVariables::Find(GameListKind list, int32_t symbol) const {
    const auto& names = Of(list);
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == symbol) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t FakeGameVariables::SymbolAt(GameListKind list, int32_t index) const {
    const auto& names = Of(list);
    // The range is checked before the cast, since a negative index would become a huge unsigned
    // one.
    return index >= 0 && index < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(index)] : -1;
}

}  // namespace tk::testing
