#pragma once

// What the widget tests of the script canvas and its window share: the
// fixture object model, the editor's render device over its media, a main
// window whose Edit menu the canvas follows, a host that records the boxes
// it is asked to show, and the groups they touch reset around each test.

#include "editor/script_editor/windows/frm_script.h"
#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/script_editor/windows/uc_script.h"

#include "editor_test_support.h"

#include "editor/dialogs/dialog_globals.h"
#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "editor/project/editor_state.h"
#include "editor/script/object_model_loader.h"
#include "editor/script_editor/script_editor_globals.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/mdi_main.h"
#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/model/globals.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk::test {

// Boxes shown through the host, as "title: text".
class RecordingHost : public NullHost {
public:
    void ShowMessage(const QString& text, const QString& caption, MessageIcon) override {
        shown.push_back(caption + QStringLiteral(": ") + text);
    }
    std::vector<QString> shown;
};

class ScriptCanvasFixture : public TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ResetGroups();
        savedModel_ = std::move(ObjectModel);
        ObjectModelSources sources;
        sources.folder = QStringLiteral(TK_OBJECT_MODEL_FOLDER);
        ASSERT_TRUE(LoadObjectModel(sources).empty());
        UndoRedoCount = 20;
        EnginePorts ports;
        ports.media = &media_.Platform();
        ports.host = &host_;
        InstallPorts(ports);
        start_.resize(64, 48);
        ASSERT_EQ(CreateDirectX(), 0);
        ASSERT_EQ(CreateDirect3D(), 0);
        ASSERT_TRUE(InitDevices(media_.HandleOf(&start_), false));
        ucScript::SetMainWindow(&main_);
    }
    // The tests' own windows go first.
    void TearDown() override {
        ResetGroups();
        RenderGlobals::ResetAll();
        InstallPorts({});
        ObjectModel = std::move(savedModel_);
        TemporaryHome::TearDown();
    }
    // Shows the window and waits until it is the active one, as the tests
    // that need the focus or the canvas's painting ask.
    static void ShowInFront(QWidget* window) {
        window->show();
        window->activateWindow();
        QElapsedTimer clock;
        clock.start();
        while (QApplication::activeWindow() != window && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(QApplication::activeWindow(), window);
    }
    static void ResetGroups() {
        DefaultRecordGlobals::Reset();
        EditorOptionGlobals::Reset();
        EditorStateGlobals::Reset();
        GameDataGlobals::Reset();
        SettingsGlobals::Reset();
        ScriptEditorGlobals::ResetAll();
        ScriptCanvasWindowGlobals::Reset();
        NodeEditorWindowGlobals::Reset();
        ScriptEditorWindowGlobals::Reset();
        EditorDialogGlobals::ResetAll();
        TriggerEditorGlobals::Reset();
    }

    std::unique_ptr<colObjectModel> savedModel_;
    RecordingHost host_;
    EditorMedia media_;
    QWidget start_;
    mdiMain main_;
};

}  // namespace tk::test
