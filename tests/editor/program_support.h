#pragma once

// The editor program as the widget tests start it: its boxes and questions
// recorded instead of shown, sound through a loopback device, and a loader
// window that opens projects into its main window.

#include "editor/project/editor_paths.h"
#include "editor/project/project_loader.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/project_tree.h"
#include "editor/shell/tessark_program.h"
#include "engine/base/settings.h"
#include "editor_test_support.h"
#include "engine/model/globals.h"
#include "engine/render/globals.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk::test {

// A loopback device at the first attempt: sound without a sound card.
inline std::unique_ptr<audio::Device> LoopbackAudio(const audio::DeviceOptions& options) {
    audio::DeviceOptions loopback = options;
    loopback.loopback = true;
    return audio::Device::Open(loopback);
}

struct RecordedBox {
    QString title;
    QString text;
};

// A program whose message boxes land in boxes and whose questions are
// answered No; no project list is shown.
inline std::unique_ptr<TessarkProgram> RecordedProgram(std::vector<RecordedBox>& boxes) {
    auto program = std::make_unique<TessarkProgram>();
    program->showProjectList = [] {};
    program->adjustServices = [&boxes](StartupServices& services) {
        services.showMessage = [&boxes](QMessageBox::Icon, const QString& title, const QString& text) {
            boxes.push_back({title, text});
        };
        services.askYesNo = [&boxes](const QString& title, const QString&) {
            boxes.push_back({title, {}});
            return false;
        };
        services.openAudio = LoopbackAudio;
    };
    return program;
}

// A test of the whole program: a fresh user folder, the built install
// layout, and every global of the program and the engine back at its start
// afterwards (the program itself goes first, with its panels).
class ProgramTest : public TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        SetEditorShareFolder(QStringLiteral(TK_SHARE_FOLDER));
    }
    void TearDown() override {
        program_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TessarkGlobals::Reset();
        CloseLog();
        RenderGlobals::ResetAll();
        SessionGlobals::ResetAll();
        SettingsGlobals::Reset();
        GameDataGlobals::Reset();
        SetEditorShareFolder({});
        TemporaryHome::TearDown();
    }

    std::unique_ptr<TessarkProgram> program_;
};

// The list window's share kept in a list; the main window's share is the
// real main window's.
class MainLoaderWindow final : public ProjectLoaderWindow {
public:
    explicit MainLoaderWindow(mdiMain& main) : main_(main) {}
    bool ShowWhatsNew() override { return false; }
    void HideTip() override {}
    void PrepareRenderTarget() override {}
    void BeginBusy() override {}
    void SetProgress(double, double) override {}
    void EndBusy() override {}
    void RestoreControls() override { restored = true; }
    void ShowMessage(const QString& text, const QString&, MessageIcon) override { messages << text; }
    bool CloseProject(const QString& action) override { return main_.CloseProject(action); }
    void BuildProjectTree(bool newFromTemplate) override { tk::BuildProjectTree(main_, newFromTemplate); }
    void Unload() override {}

    QStringList messages;
    bool restored = false;

private:
    mdiMain& main_;
};

#ifdef TK_DEMO_PROJECT
// The generated demo game copied into root/Brightwater and opened in the
// started program as its loader opens a project, without a message.
inline void OpenDemoCopy(mdiMain& main, const QString& root) {
    const QString folder = root + QStringLiteral("/Brightwater");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDir demo(QStringLiteral(TK_DEMO_PROJECT));
    for (const QString& name : demo.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(demo.filePath(name), folder + u'/' + name)) << name.toStdString();
    // The object model the project's scripts are checked against.
    SetEditorShareFolder(QStringLiteral(TK_OBJECT_MODEL_FOLDER));
    GameFolder = folder;
    GameName = QFileInfo(folder).fileName();
    MainLoaderWindow loader(main);
    LoadProject(false, true, loader);
    ASSERT_TRUE(loader.messages.isEmpty()) << loader.messages.join(u'\n').toStdString();
}
#endif

}  // namespace tk::test
