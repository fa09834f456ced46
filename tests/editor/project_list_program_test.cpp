// The project list in the editor program: shown over the main window when
// start-up ends and again from File > Open.

#include "editor/shell/tessark_program.h"

#include "editor/project/editor_paths.h"
#include "editor/shell/frm_new.h"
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

TEST_F(ProjectListProgram, NewFromTheListHidesItAndCancelThereShowsItAgain) {
    program_ = std::make_unique<TessarkProgram>();
    program_->adjustServices = [](StartupServices& services) {
        services.showMessage = [](QMessageBox::Icon, const QString&, const QString&) {};
        services.askYesNo = [](const QString&, const QString&) { return false; };
        services.openAudio = Loopback;
    };
    std::vector<QString> seen;
    // The list at start-up: New; the New Game window: Cancel; the list
    // again: Cancel.
    test::OnModal<frmOpen>([&seen](frmOpen* list) {
        seen.push_back(QStringLiteral("list"));
        test::OnModal<frmNew>([&seen, list](frmNew* dialog) {
            seen.push_back(dialog->FromFileMenu ? QStringLiteral("new from menu") : QStringLiteral("new from list"));
            EXPECT_FALSE(list->isVisible()) << "the list hid itself";
            test::OnModal<frmOpen>([&seen](frmOpen* again) {
                seen.push_back(QStringLiteral("list"));
                again->buttonCancel->click();
            });
            dialog->buttonCancel->click();
        });
        list->buttonNew->click();
    });
    ASSERT_TRUE(program_->Start());
    EXPECT_EQ(seen, (std::vector<QString>{"list", "new from list", "list"}));

    // From File > New its Cancel shows nothing more.
    seen.clear();
    program_->showProjectList = [&seen] { seen.push_back(QStringLiteral("list")); };
    test::OnModal<frmNew>([&seen](frmNew* dialog) {
        seen.push_back(dialog->FromFileMenu ? QStringLiteral("new from menu") : QStringLiteral("new from list"));
        dialog->buttonCancel->click();
    });
    ASSERT_TRUE(program_->Window()->mnuFileNew->isVisible());
    program_->Window()->mnuFileNew->trigger();
    EXPECT_EQ(seen, (std::vector<QString>{"new from menu"}));
}

}  // namespace
}  // namespace tk
