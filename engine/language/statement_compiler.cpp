#include "engine/language/statement_compiler.h"

#include "engine/language/expression_compiler.h"
#include "engine/language/script_linking.h"
#include "engine/language/symbol_table.h"
#include "engine/language/text_scan.h"
#include "engine/base/error.h"

#include <QHash>
#include <QStringView>


namespace tk {

namespace {

struct SourceLine {
    QStringView text;  // leading spaces removed
    int32_t number;    // SourceLine of a statement made from it
};

// The source split at every CR LF (a lone CR or LF ends no line).
void SplitLines(std::vector<SourceLine>& lines, QStringView source, int32_t offset) {
    qsizetype from = 0;
    for (int32_t j = 0;; ++j) {
        qsizetype end = IndexOfChar(source, u'\r', from);
        while (end >= 0 && (end + 1 == source.size() || source[end + 1] != u'\n')) end = IndexOfChar(source, u'\r', end + 1);
        QStringView line = source.sliced(from, (end < 0 ? source.size() : end) - from);
        qsizetype spaces = 0;
        while (spaces < line.size() && line[spaces] == u' ') ++spaces;
        lines.push_back({line.sliced(spaces), j + offset});
        if (end < 0) break;
        from = end + 2;
    }
}

QStringView FirstWord(QStringView line) {
    const qsizetype space = IndexOfChar(line, u' ');
    return space < 0 ? line : line.first(space);
}

// The line from a 0-based position on, empty when the line is shorter.
QStringView From(QStringView line, qsizetype position) {
    return position >= line.size() ? QStringView() : line.sliced(position);
}

// The keywords, their lengths known at compile time so that most
// comparisons end at the length.
constexpr QStringView KeywordLocal = u"LOCAL", KeywordStatic = u"STATIC", KeywordGoto = u"GOTO",
                      KeywordLerp = u"LERP", KeywordSet = u"SET", KeywordIf = u"IF", KeywordElseIf = u"ELSEIF",
                      KeywordElse = u"ELSE", KeywordEndIf = u"ENDIF";

bool MakesNoStatement(QStringView line, QStringView word) {
    return line.isEmpty() || line.startsWith(QChar(u'\'')) || line.startsWith(QChar(u':')) || word == KeywordLocal ||
           word == KeywordStatic;
}

[[noreturn]] void FailAt(int32_t sourceLine, const QString& what) {
    // Lines are counted from 1, as error reports show them; the condition
    // prefix is line 0.
    Fail(QStringLiteral("Compile error in line %1: %2").arg(sourceLine + 1).arg(what));
}

// What a compile works in, kept from compile to compile on its thread so that
// a script recompiled as it is edited allocates nothing here once warm.
struct CompileWork {
    std::vector<SourceLine> lines;
    // The statements without their tokens: all lines' tokens are drafted into
    // one list, statement i's from draftEnds[i - 1] (0 for the first) to
    // draftEnds[i].
    std::vector<ScriptStatement> statements;
    std::vector<size_t> draftEnds;
    TokenDraft draft;

    void Clear() {
        lines.clear();
        statements.clear();
        draftEnds.clear();
        draft.Clear();
    }
};

class LineCompiler {
public:
    LineCompiler(const EventScript& script, CompileWork& work);
    void Compile();
    // Replaces the script's statements with the compiled ones, reusing the
    // token lists the script holds.
    void StoreStatements(std::vector<ScriptStatement>& destination) const;

    std::vector<ScriptVariable> locals;
    std::vector<ScriptVariable> statics;

private:
    void RecordLabels();
    void CompileLine(const SourceLine& line);
    void CompileGoto(TokenDraft& draft, QStringView line);
    void CompileSet(TokenDraft& draft, QStringView line);

    QString source_;
    int32_t offset_ = 0;
    CompileWork& work_;
    std::vector<SourceLine>& lines_;
    std::vector<ScriptStatement>& statements;
    // Label name and the index of the statement after it; the first of a name wins.
    QHash<QString, int32_t> labels_;
};

LineCompiler::LineCompiler(const EventScript& script, CompileWork& work)
    : work_(work), lines_(work.lines), statements(work.statements) {
    work_.Clear();
    if (!script.Text.isEmpty() && (!script.ConditionPrefix.isEmpty() || !script.ConditionSuffix.isEmpty())) {
        source_ = script.ConditionPrefix + QStringLiteral("\r\n") + script.Text + QStringLiteral("\r\n") + script.ConditionSuffix;
        offset_ = -1;
    } else {
        source_ = script.Text;
    }
}

void LineCompiler::Compile() {
    // An empty text compiles to no statements, condition lines or not.
    if (source_.isEmpty()) return;
    SplitLines(lines_, source_, offset_);
    RecordLabels();
    for (const auto& line : lines_) CompileLine(line);
    if (const int32_t open = LinkJumpTargets(statements); open >= 0) {
        const auto& statement = statements[static_cast<size_t>(open)];
        const char* keyword = statement.Kind == StatementKind::If       ? "IF"
                              : statement.Kind == StatementKind::ElseIf ? "ELSEIF"
                                                                        : "ELSE";
        FailAt(statement.SourceLine, QStringLiteral("%1 without a following ELSEIF, ELSE or ENDIF.").arg(keyword));
    }
}

void LineCompiler::RecordLabels() {
    int32_t next = 0;
    for (const auto& line : lines_) {
        const QStringView word = FirstWord(line.text);
        if (line.text.startsWith(QChar(u':'))) {
            const QString name = line.text.sliced(1).toString();
            if (!labels_.contains(name)) labels_.insert(name, next);
        } else if (!MakesNoStatement(line.text, word)) {
            ++next;
        }
    }
    statements.reserve(static_cast<size_t>(next));
    work_.draftEnds.reserve(static_cast<size_t>(next));
}

void LineCompiler::CompileLine(const SourceLine& line) {
    const QStringView text = line.text;
    const QStringView word = FirstWord(text);
    if (word == KeywordStatic || word == KeywordLocal) {
        // The name is the rest of the line as it stands.
        auto& list = word == KeywordStatic ? statics : locals;
        list.push_back({InternSymbol(From(text, word.size() + 1)), Variant(int32_t(0)), false});
        return;
    }
    if (MakesNoStatement(text, word)) return;

    StatementKind kind = StatementKind::Expression;
    TokenDraft& draft = work_.draft;
    try {
        if (word == KeywordGoto) {
            kind = StatementKind::Goto;
            CompileGoto(draft, text);
        } else if (word == KeywordLerp) {
            kind = StatementKind::Lerp;
            TokenizeExpression(draft, From(text, 5));
        } else if (word == KeywordSet) {
            kind = StatementKind::Set;
            CompileSet(draft, text);
        } else if (word == KeywordIf) {
            kind = StatementKind::If;
            TokenizeExpression(draft, From(text, 3));
        } else if (word == KeywordElseIf) {
            kind = StatementKind::ElseIf;
            TokenizeExpression(draft, From(text, 7));
        } else if (word == KeywordElse) {
            kind = StatementKind::Else;
        } else if (word == KeywordEndIf) {
            kind = StatementKind::EndIf;
        } else {
            kind = StatementKind::Expression;
            TokenizeExpression(draft, text);
        }
    } catch (const Error& error) {
        FailAt(line.number, error.text);
    }
    ScriptStatement& made = statements.emplace_back();
    made.Kind = kind;
    made.SourceLine = line.number;
    work_.draftEnds.push_back(draft.tokens.size());
}

void LineCompiler::StoreStatements(std::vector<ScriptStatement>& destination) const {
    destination.resize(statements.size());
    size_t first = 0;
    for (size_t i = 0; i < statements.size(); ++i) {
        ScriptStatement& made = destination[i];
        made.Kind = statements[i].Kind;
        made.SourceLine = statements[i].SourceLine;
        made.JumpTarget = statements[i].JumpTarget;
        made.Tokens.clear();
        work_.draft.AppendTo(made.Tokens, first, work_.draftEnds[i]);
        first = work_.draftEnds[i];
    }
}

void LineCompiler::CompileGoto(TokenDraft& draft, QStringView line) {
    const QString label = From(line, 5).toString();
    const auto found = labels_.constFind(label);
    if (found == labels_.constEnd()) Fail(QStringLiteral("GOTO names the label \"%1\", which no line declares.").arg(label));
    draft.AddLong(TokenKind::Literal, found.value());
}

// SET target = value: the value's tokens, a SetMarker, the target's tokens.
void LineCompiler::CompileSet(TokenDraft& draft, QStringView line) {
    bool inQuotes = false;
    int32_t depth = 0;
    qsizetype sign = -1;
    for (qsizetype i = 4; i < line.size() && sign < 0; ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == u'(') {
            ++depth;
        } else if (!inQuotes && c == u')') {
            --depth;
        } else if (!inQuotes && depth == 0 && c == u'=') {
            sign = i;
        }
    }
    if (sign < 0) Fail(QStringLiteral("SET without \"=\"."));
    // The target is what stands between "SET " and the blank before the sign.
    const qsizetype targetLength = sign - 5;
    if (targetLength < 0) Fail(QStringLiteral("SET without a target before \"=\"."));
    TokenizeExpression(draft, From(line, sign + 2));
    draft.Add(TokenKind::SetMarker);
    TokenizeExpression(draft, line.sliced(4, targetLength));
}

}  // namespace

void CompileEventScript(EventScript& script) {
    thread_local CompileWork work;
    LineCompiler compiler(script, work);
    compiler.Compile();
    compiler.StoreStatements(script.Statements.Edit());
    script.LocalVariables = std::move(compiler.locals);
    script.StaticVariables = std::move(compiler.statics);
}

}  // namespace tk
