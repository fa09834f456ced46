// The script text view's colouring, offscreen, with the script catalogue's
// fixture object model and one global variable, two ways:
// - a script of 1,000 and of 10,000 typical lines coloured whole, once per
//   iteration; "us_per_line" is the time per line, the same for both lengths
//   when the colouring is linear;
// - re-colouring after one keystroke in the middle of the 10,000-line script
//   (its line typed again, the caret at its end: the line and its two
//   neighbours are re-coloured) beside colouring that one line alone in a
//   view of its own, side by side ("ratio": keystroke / one line).
// Before the timing each result is checked: the shown text of every line,
// the keyword colour, the caret, and the lines left alone.

#include "bench/paired_timing.h"
#include "bench/qt_benchmark_main.h"

#include "editor/script/object_model.h"
#include "editor/script/object_model_loader.h"
#include "editor/script_editor/windows/script_text_refresh.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <string>

namespace tk {
namespace {

struct TypicalLine {
    const char* typed;
    const char* shown;
};

// Every kind of line once, as typed and as the view shows it coloured.
const TypicalLine Lines[] = {
    {"if gold>1 and x=2", "IF Gold > 1 And x = 2"},
    {"    set x=actor(1).name", "    SET x = Actor(1).Name"},
    {"    print(\"a\",x , 3)", "    Print(\"a\", x, 3)"},
    {"elseif(x)", "ELSEIF (x)"},
    {"' a comment {x}", "' a comment {x}"},
    {":  loop start", ":loopstart"},
    {"    actor(this).say( \"hi\" )", "    Actor(this).Say(\"hi\")"},
    {"else", "ELSE"},
    {"  goto loopstart", "  GOTO loopstart"},
    {"endif", "ENDIF"},
    {"local n", "LOCAL n"},
    {"exit", "Exit"},
};
constexpr int32_t LineKinds = static_cast<int32_t>(std::size(Lines));
constexpr int32_t LongScript = 10000;
// A line of the first kind in the middle of the long script.
constexpr int32_t EditedLine = LongScript / 2 / LineKinds * LineKinds;

QString Script(int32_t lines, bool shown) {
    QString text;
    for (int32_t i = 0; i < lines; ++i) {
        if (i > 0) text += u'\n';
        const TypicalLine& line = Lines[i % LineKinds];
        text += QString::fromUtf8(shown ? line.shown : line.typed);
    }
    return text;
}

void LoadFixtureModel() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    ObjectModelSources sources;
    sources.folder = QStringLiteral(TK_OBJECT_MODEL_FOLDER);
    ObjectModel = BuildObjectModel(sources).model;
    GlobalVariables.push_back({InternSymbol(u"Gold"), {}, false});
}

// The keyword colour of the default scheme on the block's first fragment.
bool StartsWithKeyword(const QTextBlock& block, const QString& keyword) {
    const QTextFragment first = block.begin().fragment();
    return first.isValid() && first.text() == keyword && first.charFormat().foreground().color() == QColor(0, 0, 255);
}

// The user typed the line again (without colours) and left the caret at its end.
void TypeLine(QPlainTextEdit& view, int32_t blockNumber, const QString& typed) {
    const QTextBlock block = view.document()->findBlockByNumber(blockNumber);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(typed, QTextCharFormat());
    view.setTextCursor(cursor);
    view.document()->clearUndoRedoStacks();
}

void BM_ColourWholeScript(benchmark::State& state) {
    LoadFixtureModel();
    const auto lines = static_cast<int32_t>(state.range(0));
    const QString typed = Script(lines, false);
    QPlainTextEdit view;
    view.resize(640, 480);
    view.setPlainText(typed);
    RefreshCode(view, true);
    if (view.toPlainText() != Script(lines, true) || !StartsWithKeyword(view.document()->firstBlock(), "IF ")) {
        state.SkipWithError("the script was not coloured as expected");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        view.setPlainText(typed);
        const double colouring = ::bench::PairedTiming::Seconds([&] { RefreshCode(view, true); });
        seconds += colouring;
        state.SetIterationTime(colouring);
    }
    state.counters["lines"] = lines;
    if (state.iterations() > 0) state.counters["us_per_line"] = seconds / double(state.iterations()) / lines * 1e6;
}
BENCHMARK(BM_ColourWholeScript)->Arg(1000)->Arg(LongScript)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RecolourAfterKeystrokeAgainstOneLine(benchmark::State& state) {
    LoadFixtureModel();
    const QString typed = QString::fromUtf8(Lines[0].typed);
    const QString shown = QString::fromUtf8(Lines[0].shown);
    QPlainTextEdit script;
    script.resize(640, 480);
    script.setPlainText(Script(LongScript, false));
    RefreshCode(script, true);
    QPlainTextEdit single;
    single.resize(640, 480);
    single.setPlainText(typed);

    TypeLine(script, EditedLine, typed);
    TypeLine(single, 0, typed);
    RefreshCode(script, false);
    RefreshCode(single, false);
    const QTextBlock edited = script.document()->findBlockByNumber(EditedLine);
    if (script.toPlainText() != Script(LongScript, true) || !StartsWithKeyword(edited, "IF ") ||
        script.textCursor().position() != edited.position() + shown.size() || single.toPlainText() != shown ||
        !StartsWithKeyword(single.document()->firstBlock(), "IF ")) {
        state.SkipWithError("the keystroke was not re-coloured as expected");
        return;
    }
    ::bench::PairedTiming timing;
    for (auto _ : state) {
        TypeLine(script, EditedLine, typed);
        TypeLine(single, 0, typed);
        timing.Iterate(state, [&] { RefreshCode(script, false); }, [&] { RefreshCode(single, false); });
    }
    if (script.document()->blockCount() != LongScript || script.toPlainText() != Script(LongScript, true))
        state.SkipWithError("after the timing the script differs");
    timing.Report(state);
}
BENCHMARK(BM_RecolourAfterKeystrokeAgainstOneLine)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace tk

TK_QT_BENCHMARK_MAIN()
