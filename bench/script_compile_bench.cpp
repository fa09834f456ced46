// Compiling a long script of every statement kind into a fresh script (at
// least 1.5 million lines a second), beside Lua 5.4's luaL_loadstring of a Lua
// text of the same lines and expressions ("ratio": our time / Lua's); one
// expression of growing length (the time grows with the length, not faster);
// and looking up identifiers in symbol tables of growing size.

#include "bench/paired_timing.h"

#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <QStringList>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A script text and the Lua text of the same lines, generated side by side,
// with the kind, line and number of tokens of every statement the script is
// to compile to.
struct GeneratedScript {
    // Both texts gain one line for each call of Line, but script joins them with "\r\n" and lua
    // with "\n".
    std::string script, lua;
    std::vector<tk::StatementKind> kinds;
    // Line numbers count from 0, so a statement on the first line of the text would be recorded as
    // 0.
    std::vector<int32_t> lines;
    std::vector<size_t> tokens;
    int32_t lineCount = 0;
};

// Writes both texts in one pass from one stream of random numbers. Unit picks a simple statement
// or an IF block, the expression writers append to a script string and a Lua string while adding
// to tokens_, and Statement records the expected kind, line and token count before Line appends
// the text. A change to what an expression writer emits must change its token count too, or
// Difference reports the statement.
class ScriptGenerator {
public:
    explicit ScriptGenerator(uint32_t seed) : random_(seed) {}

    // The LOCAL lines go through Line and not Statement, so they are expected to compile to no
    // statement. Units are added until at most 8 lines are left, and comment lines fill the rest.
    // A long IF block may run past the requested number, so lineCount, not lines, is the true
    // length.
    GeneratedScript Make(int32_t lines) {
        for (int32_t v = 0; v < Variables; ++v) Line("LOCAL v" + std::to_string(v), "local v" + std::to_string(v));
        while (out_.lineCount < lines - 8) Unit(0);
        while (out_.lineCount < lines) Line("' padding", "-- padding");
        // The texts and lists are moved out while the plain lineCount keeps its value, so a
        // generator is good for one call of Make.
        return std::move(out_);
    }

private:
    // Lua allows at most 200 local variables in a function, and all of these are declared in one
    // chunk, so the number must stay below that.
    static constexpr int32_t Variables = 40;

    // n must not be 0. The result runs from 0 to n - 1.
    uint32_t Below(uint32_t n) { return random_() % n; }
    std::string Name() { return "v" + std::to_string(Below(Variables)); }

    void Line(const std::string& script, const std::string& lua) {
        // The separator goes before each line except the first, so neither text ends in a line
        // break that would add an empty last line.
        if (out_.lineCount) {
            out_.script += "\r\n";
            out_.lua += "\n";
        }
        out_.script += script;
        out_.lua += lua;
        ++out_.lineCount;
    }
    // tokens_ holds the tokens of the statement's expressions so far.
    void Statement(tk::StatementKind kind, const std::string& script, const std::string& lua, size_t more = 0) {
        out_.kinds.push_back(kind);
        // Read before Line raises lineCount, when it still is the zero-based number of the line
        // about to be written.
        out_.lines.push_back(out_.lineCount);
        // more stands for the tokens that the expression writers did not count. "SET v1 = 5" has 1
        // from its operand and 2 more for the marker and target, 3 in all.
        out_.tokens.push_back(tokens_ + more);
        tokens_ = 0;
        Line(script, lua);
    }

    // An operand: a name, a number, a call or a bracketed sum.
    void Operand(std::string& s, std::string& l, int depth) {
        // Beyond depth 1 only the three plain operands can be drawn, which ends the recursion: a
        // SET starts at depth 0 and so nests calls or brackets at most two deep.
        switch (Below(depth > 1 ? 3 : 5)) {
            case 0: {
                const std::string n = Name();
                s += n;
                l += n;
                ++tokens_;
                break;
            }
            case 1: {
                const std::string n = std::to_string(Below(1000));
                s += n;
                l += n;
                ++tokens_;
                break;
            }
            case 2: {
                const std::string n = std::to_string(Below(100)) + ".5";
                s += n;
                l += n;
                ++tokens_;
                break;
            }
            case 3:
                // The arguments marker and the call.
                tokens_ += 2;
                s += "Math.Abs(";
                l += "math.abs(";
                Arithmetic(s, l, depth + 1);
                s += ")";
                l += ")";
                break;
            default:
                // The brackets add nothing to tokens_; only what stands inside them counts.
                s += "(";
                l += "(";
                Arithmetic(s, l, depth + 1);
                s += ")";
                l += ")";
                break;
        }
    }
    // Writes one operand and up to two more, each after an operator. Three plain operands make 3 +
    // 2 * 2 = 7 tokens, whatever the precedence of the operators. The two operator tables must
    // keep the same order, since one index picks from both.
    void Arithmetic(std::string& s, std::string& l, int depth) {
        static const char* const Ours[] = {" + ", " - ", " * ", " / ", " Mod "};
        static const char* const Theirs[] = {" + ", " - ", " * ", " / ", " % "};
        Operand(s, l, depth);
        for (uint32_t n = Below(3); n > 0; --n) {
            const uint32_t op = Below(5);
            s += Ours[op];
            l += Theirs[op];
            tokens_ += 2;  // the operator and its application
            Operand(s, l, depth);
        }
    }
    // Writes a sum, a comparison and a single operand, so "v1 < 5" counts 1 + 2 + 1 = 4 tokens, or
    // 12 with the And Not part that one condition in three gets.
    void Condition(std::string& s, std::string& l) {
        static const char* const Ours[] = {" = ", " <> ", " < ", " >= "};
        static const char* const Theirs[] = {" == ", " ~= ", " < ", " >= "};
        const uint32_t op = Below(4);
        Arithmetic(s, l, 1);
        s += Ours[op];
        l += Theirs[op];
        tokens_ += 2;
        // Depth 2 limits the right side to a name or a number.
        Operand(s, l, 2);
        if (Below(3) == 0) {
            s += " And Not " + Name() + " = 1";
            l += " and not " + Name() + " == 1";
            tokens_ += 8;  // And, Not, =, their applications, the name and 1
        }
    }

    void Simple(int depth) {
        std::string s, l;
        // Inside an IF block only the first six cases can be drawn, so GOTO with its label and
        // Music.Play appear at the top level alone. SET fills three cases to make it the most
        // frequent statement.
        switch (Below(depth > 0 ? 6 : 8)) {
            case 0:
            case 1:
            case 2: {
                const std::string target = Name();
                s = "SET " + target + " = ";
                l = target + " = ";
                Arithmetic(s, l, 0);
                Statement(tk::StatementKind::Set, s, l, 2);  // the marker and the target
                break;
            }
            case 3: {
                const std::string n = Name();
                s = "MsgBox.Show(\"You found \" & " + n + " & \", well done!\", 1)";
                // The Lua text is loaded but not run, so functions such as MsgBox_Show and Lerp
                // need not exist in the Lua state.
                l = "MsgBox_Show(\"You found \" .. " + n + " .. \", well done!\", 1)";
                // Marker, separator, two texts, the name, two "&" applied, 1, the call.
                Statement(tk::StatementKind::Expression, s, l, 11);
                break;
            }
            case 4: {
                const std::string n = std::to_string(100 * (1 + Below(9)));
                Statement(tk::StatementKind::Lerp, "LERP " + n, "Lerp(" + n + ")", 1);
                break;
            }
            case 5:
                // A comment takes a line but makes no statement, so it goes straight to Line and
                // still moves the line numbers of the statements after it.
                Line("' a comment about " + Name(), "-- a comment about " + Name());
                break;
            case 6: {
                // The counter keeps the names apart, because Lua rejects a label name used twice
                // in one function.
                const std::string label = "L" + std::to_string(labels_++);
                Statement(tk::StatementKind::Goto, "GOTO " + label, "goto " + label, 1);
                // The label directly follows its GOTO and is not recorded as a statement, though
                // it takes up a line.
                Line(":" + label, "::" + label + "::");
                break;
            }
            default:
                // Marker, two separators, the text, 0.5, 1 and its sign, the call.
                Statement(tk::StatementKind::Expression, "Music.Play(\"theme\", 0.5, -1)",
                          "Music_Play(\"theme\", 0.5, -1)", 8);
                break;
        }
    }

    void Unit(int depth) {
        // One unit in four is an IF block, until depth 2, where a simple statement is forced.
        // Blocks therefore nest at most two deep, and each is closed by the ENDIF at the end of
        // the call that opened it.
        if (depth > 1 || Below(4) != 0) {
            Simple(depth);
            return;
        }
        std::string s = "IF ", l = "if ";
        Condition(s, l);
        Statement(tk::StatementKind::If, s, l + " then");
        Body(depth);
        if (Below(2) == 0) {
            s = "ELSEIF ";
            l = "elseif ";
            Condition(s, l);
            Statement(tk::StatementKind::ElseIf, s, l + " then");
            Body(depth);
        }
        if (Below(2) == 0) {
            Statement(tk::StatementKind::Else, "ELSE", "else");
            Body(depth);
        }
        Statement(tk::StatementKind::EndIf, "ENDIF", "end");
    }
    void Body(int depth) {
        // One to three units, so a body has at least one line, though that line may be just a
        // comment.
        for (uint32_t n = 1 + Below(3); n > 0; --n) Unit(depth + 1);
    }

    std::mt19937 random_;
    GeneratedScript out_;
    int32_t labels_ = 0;
    size_t tokens_ = 0;
};

const GeneratedScript& TheScript() {
    // Built on the first call and kept, so both benchmarks that use it compile the same text. They
    // call this before their timed loops.
    static const GeneratedScript script = ScriptGenerator(27).Make(10000);
    return script;
}

// Empty when the compiled statements are the generated ones, token for token
// as the reference compile made them; else what differs.
std::string Difference(const tk::EventScript& made, const tk::EventScript& reference, const GeneratedScript& text) {
    // The counts are compared first because the loop below indexes Statements by the generator's
    // list. The reference must hold as many statements too.
    if (made.Statements.size() != text.kinds.size()) {
        return std::to_string(made.Statements.size()) + " statements, not " + std::to_string(text.kinds.size());
    }
    for (size_t i = 0; i < text.kinds.size(); ++i) {
        const tk::ScriptStatement& s = made.Statements[i];
        const tk::ScriptStatement& r = reference.Statements[i];
        // Kind, line and token count are held against what the generator expected; jump targets
        // and token values, which it does not know, are held against the reference below.
        if (s.Kind != text.kinds[i] || s.SourceLine != text.lines[i] || s.Tokens.size() != text.tokens[i])
            return "statement " + std::to_string(i);
        if (s.JumpTarget != r.JumpTarget || s.Tokens.size() != r.Tokens.size())
            return "the jump or tokens of statement " + std::to_string(i);
        for (size_t t = 0; t < s.Tokens.size(); ++t) {
            if (s.Tokens[t].Kind != r.Tokens[t].Kind || !(s.Tokens[t].Value == r.Tokens[t].Value))
                return "token " + std::to_string(t) + " of statement " + std::to_string(i);
        }
    }
    if (made.LocalVariables.size() != reference.LocalVariables.size()) return "the locals";
    return {};
}

// Linking works on the compiled statements, so it has to come second.
void Compile(tk::EventScript& script) {
    tk::CompileEventScript(script);
    tk::LinkEventScript(script, true);
}

void BM_CompileIntoFreshScript(benchmark::State& state) {
    tk::InitializeSymbols();
    const GeneratedScript& generated = TheScript();
    const QString text = QString::fromStdString(generated.script);
    tk::EventScript reference;
    reference.Text = text;
    Compile(reference);
    // With the reference on both sides only the comparisons with the generated lists can fail,
    // which establishes the reference before the loop relies on it.
    if (const std::string wrong = Difference(reference, reference, generated); !wrong.empty()) {
        state.SkipWithError(("the script compiled wrongly: " + wrong).c_str());
        return;
    }
    lua_State* lua = luaL_newstate();
    if (luaL_loadstring(lua, generated.lua.c_str()) != LUA_OK) {
        // The message lies on the Lua stack and belongs to the state, so it is read before
        // lua_close.
        state.SkipWithError(lua_tostring(lua, -1));
        lua_close(lua);
        return;
    }
    // A successful load leaves the compiled chunk on the stack. Clearing it here and after each
    // timed load keeps the stack from growing.
    lua_settop(lua, 0);
    bench::PairedTiming timing;
    int status = LUA_OK;
    for (auto _ : state) {
        // A new script for each iteration, so no compile finds statements left by an earlier one.
        // It is made, and later checked, outside the two timed lambdas.
        auto script = std::make_unique<tk::EventScript>();
        script->Text = text;
        timing.Iterate(
            state, [&] { Compile(*script); },
            [&] {
                status = luaL_loadstring(lua, generated.lua.c_str());
                lua_settop(lua, 0);
            });
        if (status != LUA_OK) {
            state.SkipWithError("Lua did not load its text");
            break;
        }
        if (const std::string wrong = Difference(*script, reference, generated); !wrong.empty()) {
            state.SkipWithError(("the fresh script differs: " + wrong).c_str());
            break;
        }
    }
    lua_close(lua);
    // Ours() is the total in seconds over the iterations: 10,000 lines compiled 100 times in 0.5 s
    // give 2,000,000 lines a second. Comments, labels and padding count as lines.
    state.counters["lines/s"] = double(generated.lineCount) * double(state.iterations()) / timing.Ours();
    state.counters["lua_lines/s"] = double(generated.lineCount) * double(state.iterations()) / timing.Reference();
    timing.Report(state);
}
BENCHMARK(BM_CompileIntoFreshScript)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same text compiled again into a script that holds its statements (the
// editor recompiling as the text is edited).
void BM_RecompileScript(benchmark::State& state) {
    tk::InitializeSymbols();
    const GeneratedScript& generated = TheScript();
    tk::EventScript reference;
    reference.Text = QString::fromStdString(generated.script);
    Compile(reference);
    tk::EventScript script;
    script.Text = reference.Text;
    for (auto _ : state) {
        Compile(script);
        benchmark::DoNotOptimize(script.Statements.Get().data());
    }
    // Checked once, on the result of the last compile. Statements left over from earlier rounds
    // would show up as a wrong count.
    if (const std::string wrong = Difference(script, reference, generated); !wrong.empty())
        state.SkipWithError(("the recompiled script differs: " + wrong).c_str());
    state.counters["lines/s"] =
        benchmark::Counter(double(generated.lineCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecompileScript)->Unit(benchmark::kMillisecond);

// One expression of about n characters: names and numbers joined by
// operators of every precedence, with brackets, so that every operator waits
// for some that follow it.
QString LongExpression(int64_t characters) {
    static const char* const Operators[] = {"+", "*", "-", "^", "And", "=", "Mod", "&", "Or", "/"};
    QString text = QStringLiteral("a0");
    // The length is tested before each addition, so the text may end slightly longer than asked.
    // It begins "a0 * a1 - a2 ^ a3 And a4", since i starts at 1.
    for (int i = 1; text.size() < characters; ++i) {
        text += QStringLiteral(" %1 ").arg(QLatin1String(Operators[i % 10]));
        // Each seventh operand is a bracketed sum such as "(b7 + 7)". The blanks around its plus
        // matter, because BM_CompileLongExpression counts operators by splitting at blanks.
        text += i % 7 == 0 ? QStringLiteral("(b%1 + %2)").arg(i % 13).arg(i) : QStringLiteral("a%1").arg(i % 29);
    }
    return text;
}

void BM_CompileLongExpression(benchmark::State& state) {
    tk::InitializeSymbols();
    tk::EventScript script;
    script.Text = LongExpression(state.range(0));
    // Every operand is one token and every operator two (itself and its
    // application); brackets leave none.
    qsizetype operands = 0, operators = 0;
    for (const QString& word : script.Text.split(u' ')) {
        // Operands are at least two characters long, as in "a0" or "7)", so a single character
        // that is no letter or digit is an operator. "a0 * a1" gives 2 operands and 1 operator,
        // hence 4 tokens.
        const bool isOperator = word.size() == 1 ? !word.front().isLetterOrNumber()
                                                 : word == u"And" || word == u"Or" || word == u"Mod";
        ++(isOperator ? operators : operands);
    }
    for (auto _ : state) {
        tk::CompileEventScript(script);
        benchmark::DoNotOptimize(script.Statements.Get().data());
    }
    const qsizetype expected = operands + 2 * operators;
    // The count of statements is tested first, so Statements[0] is read only when it exists.
    if (script.Statements.size() != 1 || qsizetype(script.Statements[0].Tokens.size()) != expected)
        state.SkipWithError("the long expression compiled to the wrong number of tokens");
    state.SetComplexityN(state.range(0));
    state.counters["chars/s"] =
        benchmark::Counter(double(script.Text.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Range adds the powers of 2 between its ends, so the lengths are 12500, 16384, 32768, 65536 and
// 100000, and the linear fit is made over these.
BENCHMARK(BM_CompileLongExpression)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The time per lookup stays flat as the table grows.
void BM_InternExistingName(benchmark::State& state) {
    tk::SymbolTable table;
    const int count = static_cast<int>(state.range(0));
    std::vector<QString> names;
    for (int i = 0; i < count; ++i) names.push_back(QStringLiteral("Name.%1").arg(i));
    std::vector<int32_t> symbols;
    // Each name is interned before the loop, so the timed calls find names already in the table.
    for (const auto& name : names) symbols.push_back(table.Intern(name));
    size_t i = 0;
    bool same = true;
    for (auto _ : state) {
        const int32_t symbol = table.Intern(names[i]);
        same &= symbol == symbols[i];
        benchmark::DoNotOptimize(symbol);
        // Jumps about the names instead of walking them in order: with 1000 names the index goes
        // 0, 1, 920, 481.
        i = (i * 7919 + 1) % names.size();
    }
    if (!same) state.SkipWithError("a name was given another symbol");
}
BENCHMARK(BM_InternExistingName)->Arg(1000)->Arg(100000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
