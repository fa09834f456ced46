/*
 * Lists a script's identifiers with their test values, lets the user change the values and plays
 * the script in the test engine. The list itself holds the edited values: the constructor fills
 * it, EditValue rewrites a cell, and Rows reads it back when RunTest writes the test file. The
 * dialog stays open after a run, so values can be changed and the script played again. While a run
 * is in progress, running_ blocks a second start and turns closing the window into stopping the
 * engine.
 */
#include "editor/script_editor/windows/frm_script_test.h"

#include "editor/map/map_test_run.h"
#include "editor/shell/window_utilities.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tk {

namespace {

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

frmScriptTest::frmScriptTest(const EventScript& script, QWidget* owner) : QDialog(owner), script_(script) {
    setObjectName(QStringLiteral("frmScriptTest"));
    setWindowTitle(QStringLiteral("Test Script"));

    frameVariables = Named(new QGroupBox(QStringLiteral("Script Identifiers"), this), "frameVariables");
    lvwVariables = Named(new QTreeWidget(frameVariables), "lvwVariables");
    lvwVariables->setHeaderLabels({QStringLiteral("Identifier"), QStringLiteral("Value")});
    lvwVariables->setRootIsDecorated(false);
    lvwVariables->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwVariables->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing in the cell is off, so a value changes only through EditValue, which formats the
    // answer.
    lvwVariables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* variables = new QVBoxLayout(frameVariables);
    variables->addWidget(lvwVariables);

    // Nothing reads the start position yet; the choice is shown as designed.
    framePosition = Named(new QGroupBox(QStringLiteral("Position at Location"), this), "framePosition");
    optionPosition[0] = Named(new QRadioButton(QStringLiteral("Camera"), framePosition), "optionPosition0");
    optionPosition[1] = Named(new QRadioButton(QStringLiteral("Player"), framePosition), "optionPosition1");
    optionPosition[0]->setChecked(true);
    auto* position = new QHBoxLayout(framePosition);
    position->addWidget(optionPosition[0]);
    position->addWidget(optionPosition[1]);

    buttonOK = Named(new QPushButton(QStringLiteral("OK"), this), "buttonOK");
    buttonCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "buttonCancel");
    buttonOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);

    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the list all the extra height when the window grows.
    layout->addWidget(frameVariables, 1);
    layout->addWidget(framePosition);
    layout->addLayout(buttons);

    for (const ScriptTestRow& row : ScriptTestIdentifiers(script_))
        new QTreeWidgetItem(lvwVariables, {row.identifier, row.value});

    connect(buttonOK, &QPushButton::clicked, this, &frmScriptTest::RunTest);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvwVariables, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row, int) { EditValue(row); });
}

// Reads the cells as they now stand, in list order, so the test file gets the user's edits and not
// the initial values.
std::vector<ScriptTestRow> frmScriptTest::Rows() const {
    std::vector<ScriptTestRow> rows;
    for (int i = 0; i < lvwVariables->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvwVariables->topLevelItem(i);
        rows.push_back({row->text(0), row->text(1)});
    }
    return rows;
}

// A double click in either column edits the value. Cancelling the prompt keeps the old text,
// whereas confirming an empty answer still replaces it.
void frmScriptTest::EditValue(QTreeWidgetItem* row) {
    if (!row) return;
    bool ok = false;
    const QString answer =
        QInputDialog::getText(this, row->text(0), QStringLiteral("What would you like to set this value to?"),
                              QLineEdit::Normal, EditableTestValue(row->text(1)), &ok);
    if (ok) row->setText(1, FormatTestValue(Variant(answer)));
}

void frmScriptTest::RunTest() {
    // Events can still arrive while PlayScriptTest waits, so this handler could otherwise be
    // entered a second time during a run.
    if (running_) return;
    // A refusal ends the attempt before the engine is started; the dialog stays open and played_
    // keeps its value.
    if (const std::optional<ScriptTestRefusal> refusal = WriteScriptTestFile(script_, Rows())) {
        ShowMessageBox(this, QMessageBox::Critical, refusal->title, refusal->text);
        return;
    }
    running_ = true;
    // The callback lets the run disable the dialog and enable it again.
    const bool started = PlayScriptTest([this](bool enabled) { setEnabled(enabled); });
    running_ = false;
    // One successful start is remembered for good: a later failed start gives true || false, which
    // is still true.
    played_ = played_ || started;
    raise();
    activateWindow();
    if (!started)
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Test Error"),
                       QStringLiteral("Could not start the test-play engine ") + TestEngineProgramPath() +
                           QLatin1Char('.'));
}

void frmScriptTest::closeEvent(QCloseEvent* event) {
    if (!running_) {
        QDialog::closeEvent(event);
        return;
    }
    // The run's own wait returns once the engine has gone; the dialog must
    // outlive it.
    StopMapTest();
    // Ignoring the event keeps the window open, so RunTest can finish on a live object; the user
    // closes it again afterwards.
    event->ignore();
}

// The answer comes from Played(), not from the result of exec(), so leaving through Cancel doesn't
// by itself mean false.
bool RunScriptTest(const EventScript& script, QWidget* owner) {
    frmScriptTest dialog(script, owner);
    dialog.exec();
    return dialog.Played();
}

}  // namespace tk
