#pragma once

// The editor program as the widget tests start it: its boxes and questions
// recorded instead of shown, sound through a loopback device, and a loader
// window that opens projects into its main window.

#include "editor/project/project_loader.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/project_tree.h"
#include "editor/shell/tessark_program.h"
#include "engine/session/audio_backend.h"

#include <QString>
#include <QStringList>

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

}  // namespace tk::test
