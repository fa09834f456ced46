#pragma once

// The modal "Options" dialog: the editor's preferences of the settings file
// shown from the option globals, written back by OK, reset by "Default".
// Controls of one kind form an array: they share an object name and carry
// their position in the property "Index"; each option control keeps its key
// of the settings file in the property "Tag".

#include "editor/shell/common_dialog.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tk {

// What the dialog calls on its neighbours; unset ones are skipped.
struct OptionsDialogHooks {
    // The main window's options loader: re-reads the settings file.
    std::function<void()> loadOptions;
    // Rebuilds the script object model, so that changed quick-access
    // events take effect.
    std::function<void()> loadObjectModel;
    // Whether a project is open (none when unset).
    std::function<bool()> projectOpen;
    // Translates the window's texts.
    std::function<void(QWidget*)> translateForm;
};

class frmOptions : public QDialog {
    Q_OBJECT

public:
    // Shows the options in force; exec() answers Accepted after OK or a
    // confirmed "Default", Rejected after Cancel.
    explicit frmOptions(OptionsDialogHooks hooks, QWidget* owner = nullptr);
    ~frmOptions() override;

    // 0 to 3: normal, keyword, comment and error text; 4: the text
    // background; 5 to 13: the script canvas.
    std::array<QPushButton*, 14> buttonColor{};
    // 0 right-click delete, 1 sounds in tests, 2 controls in tests,
    // 3 workspace, 4 Scripting ID in listings, 5 no automatic Scripting ID.
    std::array<QCheckBox*, 6> checkOption{};
    // 0 the undo size, 1 the graphic editor, 2 the audio editor.
    std::array<QLineEdit*, 3> txtboxOption{};
    // The "..." buttons of the two editor boxes (none for the undo size).
    std::array<QPushButton*, 3> buttonBrowse{};
    // 0 the graphics action, 1 the sounds action.
    std::array<QComboBox*, 2> listOption{};
    QComboBox* listText = nullptr;  // the language
    QListWidget* listQuickEvents = nullptr;
    QPushButton* buttonDefault = nullptr;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;

    clsCommonDialog& CommonDialog() { return *commonDialog_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildGeneralGroup();
    QWidget* BuildTestingGroup();
    QWidget* BuildMapGroup();
    QWidget* BuildTextScriptGroup();
    QWidget* BuildCanvasGroup();
    void ShowOptions();
    void FillQuickEvents();
    void ValidateUndoSize();
    void ChooseColor(QPushButton* button);
    void ChooseProgram(int32_t index);
    void Confirm();
    void ResetToDefaults();
    bool ProjectOpen() const;

    OptionsDialogHooks hooks_;
    std::unique_ptr<clsCommonDialog> commonDialog_;
};

}  // namespace tk
