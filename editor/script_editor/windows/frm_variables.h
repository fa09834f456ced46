#pragma once

// frmVariables ("Variables"): the modal dialog over EditedVariables, one row
// per entry, a thin window over VariablesDialogModel. It has no OK or
// Cancel: closing it leaves the list as edited. The openers below fill the
// list from theirs, show the dialog and copy the list back.

#include "editor/script_editor/variables_dialog.h"
#include "engine/model/map_records.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;

namespace tk {

struct EventScript;

class frmVariables final : public QDialog {
    Q_OBJECT

public:
    explicit frmVariables(QWidget* owner = nullptr);

    // Set by the opener before the dialog shows; Changed read afterwards.
    VariablesDialogModel Model;

    QPushButton* buttonMax;
    QLabel* txtInfo[3];
    QWidget* picHold;
    QWidget* picVars;
    QScrollBar* scrollWindow;
    // The rows' control arrays, index = row.
    std::vector<QLineEdit*> txtboxName;
    std::vector<QLineEdit*> txtboxValue;
    std::vector<QCheckBox*> checkDefault;
    std::vector<QCheckBox*> checkStatic;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void Activate();
    void LayOut();
    void LoadRow(int32_t row);
    void ShowRow(int32_t row, const VariableRowView& view);
    void HideRowsFrom(int32_t row);
    void ValidateName(int32_t row);
    void buttonMax_Click();

    bool activated_ = false;
};

// Shows the dialog modally with the options over the owner, on
// EditedVariables; answers its Changed.
bool ShowVariablesDialog(const VariablesDialogOptions& options, QWidget* owner);

// The openers of the four project lists, of a script's locals and of a map's
// or interface's variables, shown over the owner (none: the active window).
bool EditGlobalVariables(int32_t kind, QWidget* owner);
bool EditLocalVariables(EventScript& script, QWidget* owner);
void EditObjectVariables(std::vector<ObjectVariable>& variables, const QString& title, QWidget* owner);

}  // namespace tk
