// Translating a generated window of 500, 1,000 and 2,000 controls (buttons
// with tool tips, labels, combo boxes of three items, menu actions) from a
// 5,000-line language file parsed once: the time per control should not grow
// with the window (one look-up per text).

#include "bench/qt_benchmark_main.h"
#include "editor/project/translation.h"
#include "editor/shell/translate_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// LanguageFile writes keys for controls up to this number, and the Args and the 500 << i sizes
// below stay within it. A larger window would hold controls without a key, and the check in
// Prepare would refuse it.
constexpr int LargestForm = 2000;
// Must be at least the 4,000 lines that the largest window's own keys take. With a smaller value
// the filler loop adds nothing, the file still has 4,000 lines and the comparison with
// Translations.size() fails.
constexpr int LanguageLines = 5000;
// The same name is spelled out in Key's literal: change both together, or the window's object name
// no longer leads to the keys in the file.
const QString WindowName = QStringLiteral("frmBench");

QString Name(int i) { return QStringLiteral("ctl%1").arg(i); }
QString Key(int i) { return QStringLiteral("windows.frmBench.") + Name(i); }

// Keys for every control of the largest window, then other windows' keys up
// to the file's length.
QByteArray LanguageFile() {
    // For 2,000 controls this gives 2,000 captions, 500 tips (every fourth control) and 1,500
    // combo box items (3 for every fourth control), so 4,000 lines. The filler loop then adds
    // 1,000 to reach 5,000. Every key is different, which lets the loaders below compare the
    // number of translations with the number of lines.
    QByteArray file;
    int lines = 0;
    auto line = [&](const QString& key, const QString& text) {
        file += (key + QLatin1Char(':') + text + QStringLiteral("\r\n")).toUtf8();
        ++lines;
    };
    for (int i = 0; i < LargestForm; ++i) {
        line(Key(i), QStringLiteral("T%1").arg(i));
        if (i % 4 == 0) line(Key(i) + QStringLiteral(".tip"), QStringLiteral("Tip %1").arg(i));
        // The remainders 0 and 2 must match the switch in Form's constructor, where they make the
        // push buttons and the combo boxes.
        if (i % 4 == 2) {
            for (int item = 0; item < 3; ++item) line(Key(i) + QStringLiteral(".%1").arg(item), QStringLiteral("I%1").arg(item));
        }
    }
    for (int i = 0; lines < LanguageLines; ++i) line(QStringLiteral("windows.frmOther.lbl%1").arg(i), QStringLiteral("Other"));
    return file;
}

// A window with four kinds of controls in turn, so every size has the same mix and the times per
// control can be compared. The widgets are children of window_ and the actions belong to the menu,
// so Qt deletes them with the window, and controls_ only points at them. Widgets need a running
// QApplication, so a Form must not be made at namespace scope.
class Form {
public:
    explicit Form(int controls) {
        window_.setObjectName(WindowName);
        menu_ = new QMenu(&window_);
        menu_->setObjectName(QStringLiteral("mnuBench"));
        for (int i = 0; i < controls; ++i) {
            QObject* control = nullptr;
            switch (i % 4) {
                case 0: control = new QPushButton(&window_); break;
                case 1: control = new QLabel(&window_); break;
                case 2: control = new QComboBox(&window_); break;
                default: control = menu_->addAction(QString()); break;
            }
            // The object name is the last part of the control's key: control 6 is ctl6, a combo
            // box, with the keys windows.frmBench.ctl6 and windows.frmBench.ctl6.0 to .2.
            control->setObjectName(Name(i));
            controls_.push_back(control);
        }
        Design();
    }

    // Puts the designed texts back.
    void Design() {
        for (int i = 0; i < Controls(); ++i) {
            QObject* control = controls_[static_cast<size_t>(i)];
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                button->setText(QStringLiteral("Button"));
                button->setToolTip(QStringLiteral("Tip"));
            } else if (auto* label = qobject_cast<QLabel*>(control)) {
                label->setText(QStringLiteral("Label"));
            } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
                // Without clearing, each call would add three more items, so later iterations
                // would translate longer lists and Translated would no longer count three.
                combo->clear();
                combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
            } else if (auto* action = qobject_cast<QAction*>(control)) {
                action->setText(QStringLiteral("Action"));
            }
        }
    }

    // Whether every control shows its translation.
    bool Translated() {
        for (int i = 0; i < Controls(); ++i) {
            QObject* control = controls_[static_cast<size_t>(i)];
            const QString caption = QStringLiteral("T%1").arg(i);
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                if (button->text() != caption || button->toolTip() != QStringLiteral("Tip %1").arg(i)) return false;
            } else if (auto* label = qobject_cast<QLabel*>(control)) {
                if (label->text() != caption) return false;
            } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
                // The last item stands for all three: its text is I2 only if the item keys were
                // applied up to the end of the list.
                if (combo->count() != 3 || combo->itemText(2) != QStringLiteral("I2")) return false;
            } else if (auto* action = qobject_cast<QAction*>(control)) {
                if (action->text() != caption) return false;
            } else {
                return false;
            }
        }
        return true;
    }

    QWidget* Window() { return &window_; }
    int Controls() const { return static_cast<int>(controls_.size()); }

private:
    QWidget window_;
    QMenu* menu_ = nullptr;
    std::vector<QObject*> controls_;
};

// The language file, written and loaded once for the whole run.
bool LoadLanguage(benchmark::State& state) {
    // The library may call a benchmark function several times while it looks for an iteration
    // count, and each size calls this too; the flag keeps the file from being written and parsed
    // again. It is set only after a whole load, so after a failure the next call tries again.
    static bool loaded = false;
    if (loaded) return true;
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(LanguageFile()) < 0) {
        state.SkipWithError("cannot write the language file");
        return false;
    }
    // Closing flushes what QFile still buffers, so the loader reads the whole file by its path.
    file.close();
    const tk::TranslationLoad load = tk::LoadTranslation(path);
    if (load.failed || tk::Translations.size() != LanguageLines) {
        state.SkipWithError("the language file did not load whole");
        return false;
    }
    loaded = true;
    return true;
}

// The window built and translated once and checked before anything is timed.
std::unique_ptr<Form> Prepare(int controls, benchmark::State& state) {
    if (!LoadLanguage(state)) return nullptr;
    auto form = std::make_unique<Form>(controls);
    tk::TranslateForm(form->Window());
    if (!form->Translated()) {
        state.SkipWithError("the window was not translated");
        return nullptr;
    }
    // The check left the window translated. Putting the designed texts back makes the first timed
    // pass start from the same state as the later ones.
    form->Design();
    return form;
}

void BM_TranslateForm(benchmark::State& state) {
    auto form = Prepare(static_cast<int>(state.range(0)), state);
    if (!form) return;
    // Summed apart from the library's own timing, because the counter below needs the total over
    // all iterations.
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tk::TranslateForm(form->Window());
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += elapsed;
        state.SetIterationTime(elapsed);
        // Runs after the clock was read, so with manual time the cost of resetting the texts is
        // not in the result.
        form->Design();
    }
    // Total time over all controls translated: 0.02 s for 10 iterations of 2,000 controls is
    // 20,000 us / 20,000 = 1 us per control.
    state.counters["us/control"] = seconds * 1e6 / (double(state.iterations()) * form->Controls());
}
BENCHMARK(BM_TranslateForm)->Arg(500)->Arg(1000)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The three sizes in one loop, so that the ratios of the time per control
// compare runs under the same conditions (1.0 is linear).
void BM_TranslateFormScaling(benchmark::State& state) {
    std::unique_ptr<Form> forms[3];
    for (int i = 0; i < 3; ++i) {
        // The shift gives 500, 1,000 and 2,000 controls. All three windows exist before the loop,
        // so building them is not timed.
        forms[i] = Prepare(500 << i, state);
        if (!forms[i]) return;
    }
    double seconds[3]{};
    double total = 0;
    for (auto _ : state) {
        double iteration = 0;
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            tk::TranslateForm(forms[i]->Window());
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds[i] += elapsed;
            iteration += elapsed;
            forms[i]->Design();
        }
        total += iteration;
        state.SetIterationTime(iteration);
    }
    // Not divided by the iterations, which cancel out in the two ratios; the last counter divides
    // by them itself. With totals of 0.5, 1.0 and 2.4 s the values are 0.001, 0.001 and 0.0012, so
    // the ratios are 1.0 and 1.2.
    const auto perControl = [&](int i) { return seconds[i] / forms[i]->Controls(); };
    state.counters["1000/500 per control"] = perControl(1) / perControl(0);
    state.counters["2000/1000 per control"] = perControl(2) / perControl(1);
    state.counters["us/control at 2000"] = perControl(2) * 1e6 / double(state.iterations());
}
BENCHMARK(BM_TranslateFormScaling)->UseManualTime()->Unit(benchmark::kMillisecond);

// Parsing the 5,000-line file.
void BM_LoadTranslation(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("load.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(LanguageFile()) < 0) {
        state.SkipWithError("cannot write the language file");
        return;
    }
    file.close();
    // One load is checked before the loop, so a file that fails to parse is reported and not timed
    // as a quick success.
    if (tk::LoadTranslation(path).failed || tk::Translations.size() != LanguageLines) {
        state.SkipWithError("the language file did not load whole");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(tk::LoadTranslation(path).failed);
    // kIsRate divides by the measured time: 100 iterations in 0.5 s are 500,000 lines / 0.5 s =
    // 1,000,000 lines per second.
    state.counters["lines/s"] =
        benchmark::Counter(double(LanguageLines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadTranslation)->Unit(benchmark::kMillisecond);

}  // namespace

TK_QT_BENCHMARK_MAIN()
