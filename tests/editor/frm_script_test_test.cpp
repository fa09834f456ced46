#include "editor/script_editor/windows/frm_script_test.h"

#include "editor/project/editor_paths.h"
#include "editor_script_editor/script_test_fixture.h"
#include "editor_test_support.h"
#include "engine/io/ini.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#if defined(TK_TEST_FAKE_ENGINE)

namespace tk {
namespace {

class ScriptTestDialog : public test::TemporaryHome {
protected:
    // The base class goes first because Home() supplies the folder for the record file. The mode
    // variable is cleared so that each test starts with the engine's default behaviour, whatever
    // the calling environment holds.
    void SetUp() override {
        TemporaryHome::SetUp();
        state_.Enter();
        TestEngineProgram = QStringLiteral(TK_TEST_FAKE_ENGINE);
        record_ = Home() + QStringLiteral("/engine.txt");
        qputenv("TK_FAKE_ENGINE_RECORD", record_.toLocal8Bit());
        qunsetenv("TK_FAKE_ENGINE_MODE");
        AddGlobal("x", Variant(int32_t(5)));
        AddGlobal("y", Variant("hi"));
        // The text mentions x, y and a. Parameter b is declared but not mentioned, and z is only
        // assigned, being neither a global nor a parameter; the tests expect rows for x, y and a
        // alone.
        script_.Text = QStringLiteral("SET z = x & y & a\r\n");
        for (const char* name : {"a", "b"})
            script_.Parameters.push_back(test::ScriptTestState::Variable(name, Variant(int32_t(0))));
    }
    // Environment variables belong to the whole process, so they would carry over into later tests
    // if left set. The rest is undone in the reverse order of SetUp.
    void TearDown() override {
        qunsetenv("TK_FAKE_ENGINE_RECORD");
        qunsetenv("TK_FAKE_ENGINE_MODE");
        state_.Leave();
        TemporaryHome::TearDown();
    }
    static void AddGlobal(const char* name, Variant value) {
        GlobalVariables.push_back(test::ScriptTestState::Variable(name, std::move(value)));
    }
    // The engine's arguments and the project's files it saw, "--" between.
    QStringList Recorded() const {
        // A record that cannot be opened yields an empty list, which the tests take as proof that
        // no engine ran. Skipping empty parts drops the piece after a final newline.
        QFile file(record_);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Joins each row as identifier=value, with a text value keeping its quotes: y holding hi
    // becomes y="hi".
    static std::vector<QString> Values(const frmScriptTest& dialog) {
        std::vector<QString> values;
        for (const ScriptTestRow& row : dialog.Rows()) values.push_back(row.identifier + QLatin1Char('=') + row.value);
        return values;
    }

    test::ScriptTestState state_;
    EventScript script_;
    QString record_;
};

TEST_F(ScriptTestDialog, TheDialogListsTheIdentifiersUnderItsDesignTexts) {
    frmScriptTest dialog(script_);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test Script"));
    EXPECT_EQ(dialog.frameVariables->title(), QStringLiteral("Script Identifiers"));
    EXPECT_EQ(dialog.framePosition->title(), QStringLiteral("Position at Location"));
    EXPECT_EQ(dialog.optionPosition[0]->text(), QStringLiteral("Camera"));
    EXPECT_EQ(dialog.optionPosition[1]->text(), QStringLiteral("Player"));
    EXPECT_EQ(dialog.buttonOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.buttonCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.lvwVariables->headerItem()->text(0), QStringLiteral("Identifier"));
    EXPECT_EQ(dialog.lvwVariables->headerItem()->text(1), QStringLiteral("Value"));
    EXPECT_EQ(Values(dialog), (std::vector<QString>{QStringLiteral("x=5"), QStringLiteral("y=\"hi\""),
                                                    QStringLiteral("a=0")}));
}

TEST_F(ScriptTestDialog, ADoubleClickedRowTakesTheAnswerAsANumberOrAText) {
    frmScriptTest dialog(script_);
    QTreeWidgetItem* row = dialog.lvwVariables->topLevelItem(1);
    // The cases run in order on the one row for y, each starting from the value the last one left.
    // After 12 is accepted the next box opens with 12; abc is then stored in quotes, and the
    // cancelled zzz leaves it alone. Double quotes inside a text are stored as pairs of single
    // quotes, and the last case checks that the box shows them as double quotes again.
    const struct {
        const char* answer;
        bool accept;
        const char* shown;
        const char* stored;
    } cases[] = {{"12", true, "hi", "12"},          {"abc", true, "12", "\"abc\""},
                 {"zzz", false, "abc", "\"abc\""}, {"", true, "abc", "\"\""},
                 {"say \"hi\"", true, "", "\"say ''hi''\""}, {"x", false, "say \"hi\"", "\"say ''hi''\""}};
    for (const auto& c : cases) {
        test::OnModal<QInputDialog>([&c](QInputDialog* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("y"));
            EXPECT_EQ(box->labelText(), QStringLiteral("What would you like to set this value to?"));
            EXPECT_EQ(box->textValue(), QString::fromLatin1(c.shown));
            box->setTextValue(QString::fromLatin1(c.answer));
            if (c.accept)
                box->accept();
            else
                box->reject();
        });
        // Emitting the signal directly spares the test any mouse coordinates. It returns after the
        // box has closed, so the row can be checked at once and the handler's reference to c is
        // still valid.
        emit dialog.lvwVariables->itemDoubleClicked(row, 0);
        EXPECT_EQ(row->text(1), QString::fromLatin1(c.stored)) << c.answer;
    }
}

TEST_F(ScriptTestDialog, OKWritesTheTestAndPlaysItInTheEngineAsOftenAsAsked) {
    frmScriptTest dialog(script_);
    dialog.show();
    dialog.buttonOK->click();
    const QStringList expected{QStringLiteral("/scripttest"), QStringLiteral("/test"), GameFolder + QLatin1Char('/'),
                               QStringLiteral("--"), QStringLiteral("SCRIPTTEST.qsc")};
    EXPECT_EQ(Recorded(), expected);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_TRUE(dialog.Played());
    // The stored setting holds only the switches; the game folder passed to the engine is not part
    // of it.
    EXPECT_EQ(ReadIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Test"), QString()),
              QStringLiteral("/scripttest /test"));
    EXPECT_EQ(RunningTestEngine, nullptr);

    // Without the removal, a second click that started nothing would still find the first run's
    // record and pass.
    QFile::remove(record_);
    dialog.buttonOK->click();
    EXPECT_EQ(Recorded(), expected) << "a second run";
}

TEST_F(ScriptTestDialog, ACopyThatDoesNotCompileIsShownAndStartsNothing) {
    script_.Text = QStringLiteral("IF x = 1\r\n");
    frmScriptTest dialog(script_);
    // The checks inside the handler run only if a box appears, so this flag makes a missing box
    // fail the test.
    bool shown = false;
    test::OnModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Compile Error"));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->accept();
    });
    dialog.buttonOK->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Recorded().isEmpty()) << "no engine";
    EXPECT_FALSE(QFile::exists(state_.Project().filePath(QStringLiteral("SCRIPTTEST.qsc"))));
    EXPECT_FALSE(dialog.Played());
}

TEST_F(ScriptTestDialog, TheDialogIsDisabledWhileTheEnginePlaysAndClosingItEndsTheEngine) {
    qputenv("TK_FAKE_ENGINE_MODE", "hang");
    frmScriptTest dialog(script_);
    dialog.show();
    bool seenDisabled = false;
    bool closeRefused = false;
    // Declared after the dialog and the flags, so it is destroyed before the things its lambda
    // refers to. It ticks while click() is still waiting for the engine, does nothing until
    // RunningTestEngine is set, then stops itself so that the close is sent once.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!RunningTestEngine) return;
        poll.stop();
        seenDisabled = !dialog.isEnabled();
        // A QCloseEvent starts out accepted, so finding it not accepted means the dialog turned
        // the close down. Sending the event by hand lets the test read that answer. The same close
        // also has to end the run, or click() would not return.
        QCloseEvent close;
        QCoreApplication::sendEvent(&dialog, &close);
        closeRefused = !close.isAccepted();
    });
    poll.start();
    dialog.buttonOK->click();
    EXPECT_TRUE(seenDisabled);
    EXPECT_TRUE(closeRefused) << "the dialog outlives the run";
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(RunningTestEngine, nullptr);

    // With no engine running the same event is accepted, which shows that the refusal above
    // depends on the run.
    QCloseEvent idle;
    QCoreApplication::sendEvent(&dialog, &idle);
    EXPECT_TRUE(idle.isAccepted());
}

TEST_F(ScriptTestDialog, AnEngineThatCannotStartIsReported) {
    // Replaces the path from SetUp with a file that does not exist in the temporary home; the
    // message has to name it. SetUp assigns the path afresh for the next test.
    TestEngineProgram = Home() + QStringLiteral("/no-such-engine");
    frmScriptTest dialog(script_);
    QString text;
    test::OnModal<QMessageBox>([&text](QMessageBox* box) {
        text = box->text();
        box->accept();
    });
    dialog.buttonOK->click();
    EXPECT_TRUE(text.contains(QStringLiteral("no-such-engine"))) << text.toStdString();
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_FALSE(dialog.Played());
}

TEST_F(ScriptTestDialog, TheOpenerShowsTheDialogModallyOverItsOwner) {
    QWidget owner;
    // The handler cancels the dialog from inside RunScriptTest, which would otherwise keep
    // waiting. Three rows again stand for x, y and a, and the result is false because nothing was
    // played.
    test::OnModal<frmScriptTest>([&owner](frmScriptTest* dialog) {
        EXPECT_EQ(dialog->parentWidget(), &owner);
        EXPECT_EQ(dialog->lvwVariables->topLevelItemCount(), 3);
        dialog->buttonCancel->click();
    });
    EXPECT_FALSE(RunScriptTest(script_, &owner));
    EXPECT_TRUE(Recorded().isEmpty());
}

}  // namespace
}  // namespace tk

#endif
