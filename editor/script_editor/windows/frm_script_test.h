#pragma once

// frmScriptTest ("Test Script"): gives the identifiers the edited script
// reads their test values and plays the script on its own in the test-play
// engine, as often as the designer likes, until the dialog is closed. The
// edited script is never changed.

#include "editor/script_editor/script_test.h"
#include "engine/language/script_records.h"

#include <QDialog>

#include <vector>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tk {

class frmScriptTest : public QDialog {
    Q_OBJECT

public:
    // The identifiers of the script are listed at once.
    explicit frmScriptTest(const EventScript& script, QWidget* owner = nullptr);

    // The rows as they stand: identifier and value text.
    std::vector<ScriptTestRow> Rows() const;
    // Asks for a new value of the row; Cancel keeps it.
    void EditValue(QTreeWidgetItem* row);
    // What OK does: writes the test and plays it, the dialog disabled
    // meanwhile; a copy that does not compile is shown and not played.
    void RunTest();
    // Whether the engine was started at least once.
    bool Played() const { return played_; }

    QGroupBox* frameVariables;
    QTreeWidget* lvwVariables;
    QGroupBox* framePosition;
    QRadioButton* optionPosition[2];
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

protected:
    // Closing while the engine plays ends the engine; the dialog stays.
    void closeEvent(QCloseEvent* event) override;

private:
    EventScript script_;
    bool running_ = false;
    bool played_ = false;
};

// Opens the dialog modally over the owner on the script (the script
// editor's CurrentScript); true when a test was played.
bool RunScriptTest(const EventScript& script, QWidget* owner);

}  // namespace tk
