// Compiling a long script of mixed statements (at least 1.5 million lines a
// second), one expression of growing length (the time grows with the
// length, not faster), and looking up identifiers in symbol tables of
// growing size.

#include "engine/language/script_linking.h"
#include "engine/language/statement_compiler.h"
#include "engine/language/symbol_table.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Ten lines of the kinds an editor writes, repeated with their names varied.
QString MixedScript(int lines) {
    static const char* const Templates[] = {
        "SET Actor(\"hero\").X = Actor(\"hero\").X + 32 * Math.Cos(angle%1)",
        "IF Main.Money >= price%1 And Not Actor(\"this\").NonExistent = 1",
        "MsgBox.Show(\"You found \" & Item(\"relate\").Name & \", well done!\", 1)",
        "ELSEIF count%1 <> 0 Or Trigger.Toggle(flag%1)",
        "' a comment line about step %1",
        "SET total%1 = (total%1 + 1) Mod 7 - -3",
        "ELSE",
        "Music.Play(\"theme\", 0.5, -1)",
        "ENDIF",
        "LOCAL angle%1",
    };
    QString text;
    for (int i = 0; i < lines; ++i) {
        if (i) text += QStringLiteral("\r\n");
        text += QString::fromLatin1(Templates[i % 10]).replace(QStringLiteral("%1"), QString::number(i % 97));
    }
    return text;
}

void BM_CompileMixedScript(benchmark::State& state) {
    tk::InitializeSymbols();
    const int lines = static_cast<int>(state.range(0));
    tk::EventScript script;
    script.Text = MixedScript(lines);
    for (auto _ : state) {
        tk::CompileEventScript(script);
        tk::LinkEventScript(script, true);
        benchmark::DoNotOptimize(script.Statements.data());
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompileMixedScript)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same, each time into a script that holds no statements yet (the first
// compile after loading), its release left out of the time.
void BM_CompileMixedScriptFresh(benchmark::State& state) {
    tk::InitializeSymbols();
    const int lines = static_cast<int>(state.range(0));
    const QString text = MixedScript(lines);
    for (auto _ : state) {
        state.PauseTiming();
        auto script = std::make_unique<tk::EventScript>();
        script->Text = text;
        state.ResumeTiming();
        tk::CompileEventScript(*script);
        tk::LinkEventScript(*script, true);
        benchmark::DoNotOptimize(script->Statements.data());
        state.PauseTiming();
        script.reset();
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompileMixedScriptFresh)->Arg(10000)->Unit(benchmark::kMillisecond);

// One expression of about n characters: names and numbers joined by
// operators of every precedence, with brackets, so that every operator waits
// for some that follow it.
QString LongExpression(int64_t characters) {
    static const char* const Operators[] = {"+", "*", "-", "^", "And", "=", "Mod", "&", "Or", "/"};
    QString text = QStringLiteral("a0");
    for (int i = 1; text.size() < characters; ++i) {
        text += QStringLiteral(" %1 ").arg(QLatin1String(Operators[i % 10]));
        text += i % 7 == 0 ? QStringLiteral("(b%1 + %2)").arg(i % 13).arg(i) : QStringLiteral("a%1").arg(i % 29);
    }
    return text;
}

void BM_CompileLongExpression(benchmark::State& state) {
    tk::InitializeSymbols();
    tk::EventScript script;
    script.Text = LongExpression(state.range(0));
    for (auto _ : state) {
        tk::CompileEventScript(script);
        benchmark::DoNotOptimize(script.Statements.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["chars/s"] =
        benchmark::Counter(double(script.Text.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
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
    for (const auto& name : names) table.Intern(name);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Intern(names[i]));
        i = (i * 7919 + 1) % names.size();
    }
}
BENCHMARK(BM_InternExistingName)->Arg(1000)->Arg(100000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
