#pragma once

// Helpers of the object dialogs' widget tests: the groups they reset, typing
// and choosing as the user does, and a preview loop that only handles the
// dialog's events.

#include "editor_test_support.h"

#include "editor/dialogs/dialog_globals.h"
#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/map_editor_globals.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/project/editor_state.h"
#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/model/globals.h"
#include "engine/world/loop_port.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace tk::test {

inline void ResetObjectDialogGroups() {
    GameDataGlobals::ResetAll();
    EditorStateGlobals::Reset();
    MapEditorGlobals::ResetAll();
    ObjectDialogs::Reset();
    EditorDialogGlobals::ResetAll();
    TriggerEditorGlobals::Reset();
}

// Typed, then the box left.
inline void Type(QLineEdit* box, const QString& text) {
    box->setText(text);
    Q_EMIT box->editingFinished();
}

// Chosen as a click in the list does.
inline void Choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

inline void Click(QWidget* form, const char* button) { Find<QPushButton>(form, button)->click(); }

// Clicks a button that answers with a message box: the box is accepted and
// its text returned.
inline QString ClickTakingMessage(QPushButton* button) {
    QString message;
    OnModal<QMessageBox>([&message](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    button->click();
    return message;
}

// Stands in for the script editor the program installs: each call is
// noted, the script's text becomes "edited " and the event number, and the
// answer is `accept`, as the editor's DialogAccepted.
struct FakeScriptEditor {
    struct Call {
        int32_t kind = 0;
        int32_t event = 0;
        QWidget* owner = nullptr;
    };
    std::vector<Call> calls;
    bool accept = true;
    FakeScriptEditor() {
        InstalledTriggerEditors.editScript = [this](EventScript& script, int32_t kind, int32_t event, QWidget* owner) {
            calls.push_back({kind, event, owner});
            script.Text = QStringLiteral("edited %1").arg(event);
            DialogAccepted = accept;
            return accept;
        };
    }
    ~FakeScriptEditor() { InstalledTriggerEditors.editScript = {}; }
};

// The live view inside the loop: the dialog's events are handled at each
// pass, the loop's frames draw nothing.
class EventLoopHost : public NullHost {
public:
    void PumpEvents() override { QCoreApplication::processEvents(); }
};
class IdleLoop : public NullLoopPort {
public:
    void Sleep(int32_t) override {}
    bool DeviceExists() override { return true; }
};

}  // namespace tk::test
