#pragma once

// What the node dialog's widget tests share: the groups the dialog and its
// openers touch, a fixture that gives each test its own object model, the
// opener that drives the shown dialog, and the message box OK answers with.

#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/script_editor/windows/node_editing.h"

#include "editor_test_support.h"
#include "widget_driving.h"

#include "editor/dialogs/movement_rules.h"
#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/map_editor_globals.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "editor/project/editor_state.h"
#include "editor/project/spell_checker.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/script_editor_globals.h"
#include "editor/script_editor/windows/uc_script.h"
#include "engine/base/settings.h"
#include "engine/load/globals.h"
#include "engine/model/globals.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tk::test {

// Resets every group the dialog, its rows and its openers touch.
inline void ResetNodeDialogGroups() {
    ScriptEditorGlobals::ResetAll();
    DefaultRecordGlobals::Reset();
    LoadGlobals::ResetAll();
    MapEditorGlobals::ResetAll();
    TriggerEditorGlobals::Reset();
    NodeEditorWindowGlobals::Reset();
    ScriptCanvasWindowGlobals::Reset();
    EditorOptionGlobals::Reset();
    EditorStateGlobals::Reset();
    SettingsGlobals::Reset();
    SpellingGlobals::Reset();
    MovementGlobals::Reset();
}

// A node of the command with one exit, unlinked.
inline ScriptNode NodeOf(const char* path, std::vector<QString> arguments, const char* comment = "") {
    ScriptNode node;
    node.Path = QLatin1String(path);
    node.Arguments = std::move(arguments);
    node.SecondText = QLatin1String(comment);
    node.X = 12;
    node.Outputs = {-1};
    return node;
}

// The message box a click answers with: its title, icon and text.
struct Message {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Takes the next message box into the message and accepts it.
inline void TakeMessage(Message& message) {
    OnModal<QMessageBox>([&message](QMessageBox* box) {
        message = {box->windowTitle(), box->text(), box->icon()};
        box->accept();
    });
}
inline Message PressTakingMessage(QPushButton* button) {
    Message message;
    TakeMessage(message);
    button->click();
    return message;
}

// Each test file sets up over its own object model, put in place of the
// editor's until the test ends.
class NodeDialogFixture : public TemporaryHome {
protected:
    void SetUp() override = 0;
    void SetUp(std::unique_ptr<colObjectModel> model) {
        TemporaryHome::SetUp();
        ResetNodeDialogGroups();
        savedModel_ = std::move(ObjectModel);
        ObjectModel = std::move(model);
    }
    void TearDown() override {
        ObjectModel = std::move(savedModel_);
        ResetNodeDialogGroups();
        TemporaryHome::TearDown();
    }

    // Opens the node in node mode; the action drives the shown dialog.
    static bool Edit(const ScriptNode& node, std::function<void(frmScriptNode*)> action) {
        CurrentNode = node;
        OnModal<frmScriptNode>(std::move(action));
        return ShowNodeEditor(NodeEditorOpening::Node, nullptr);
    }
    static void Accept(frmScriptNode* dialog) { Find<QPushButton>(dialog, "cmdOK")->click(); }
    // Opens the node, lets the action drive the dialog, presses OK: the
    // texts written back.
    static std::vector<QString> EditAndAccept(const ScriptNode& node, std::function<void(frmScriptNode*)> action) {
        EXPECT_TRUE(Edit(node, [action](frmScriptNode* dialog) {
            action(dialog);
            Accept(dialog);
        }));
        return CurrentNode.Arguments;
    }

private:
    std::unique_ptr<colObjectModel> savedModel_;
};

}  // namespace tk::test
