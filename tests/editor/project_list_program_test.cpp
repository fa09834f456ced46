// The project list in the editor program: shown over the main window when
// start-up ends and again from File > Open.

#include "editor/shell/tessark_program.h"

#include "editor/project/editor_paths.h"
#include "editor/shell/frm_open.h"
#include "editor/shell/mdi_main.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/model/globals.h"
#include "engine/render/globals.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

std::unique_ptr<audio::Device> Loopback(const audio::DeviceOptions& options) {
    audio::DeviceOptions loopback = options;
    loopback.loopback = true;
    return audio::Device::Open(loopback);
}

class ProjectListProgram : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        SetEditorShareFolder(QStringLiteral(TK_SHARE_FOLDER));
        ProjectListFolder.clear();
    }
    void TearDown() override {
        program_.reset();
        TessarkGlobals::Reset();
        CloseLog();
        RenderGlobals::ResetAll();
        SessionGlobals::ResetAll();
        SettingsGlobals::Reset();
        GameDataGlobals::Reset();
        SetEditorShareFolder({});
        ProjectListFolder.clear();
        TemporaryHome::TearDown();
    }

    std::unique_ptr<TessarkProgram> program_;
};

TEST_F(ProjectListProgram, StartUpEndsWithTheListAndFileOpenShowsItAgain) {
    program_ = std::make_unique<TessarkProgram>();
    int boxes = 0;
    program_->adjustServices = [&boxes](StartupServices& services) {
        services.showMessage = [&boxes](QMessageBox::Icon, const QString&, const QString&) { ++boxes; };
        services.askYesNo = [&boxes](const QString&, const QString&) {
            ++boxes;
            return false;
        };
        services.openAudio = Loopback;
    };
    std::vector<QWidget*> owners;
    auto answer = [&owners] {
        test::OnModal<frmOpen>([&owners](frmOpen* list) {
            owners.push_back(list->parentWidget());
            EXPECT_EQ(list->windowTitle(), QStringLiteral("New / Open Game"));
            list->buttonCancel->click();
        });
    };
    answer();
    ASSERT_TRUE(program_->Start());
    EXPECT_EQ(boxes, 0);
    ASSERT_EQ(owners.size(), 1u) << "the list is the last step of start-up";
    EXPECT_EQ(owners[0], program_->Window());

    answer();
    ASSERT_TRUE(program_->Window()->mnuFileOpen->isVisible());
    program_->Window()->mnuFileOpen->trigger();
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners[1], program_->Window());
}

}  // namespace
}  // namespace tk
