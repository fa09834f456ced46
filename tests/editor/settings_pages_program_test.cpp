// The editor program makes the system triggers and global variables pages
// for their panel kinds.

#include "editor/shell/frm_mini_system_scripts.h"
#include "editor/shell/frm_mini_variables.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/tessark_program.h"
#include "program_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Starts the editor program with its message boxes recorded, then builds a panel from the factory
// found for each kind and checks its class.
class SettingsPagesProgram : public test::ProgramTest {};

TEST_F(SettingsPagesProgram, MakesEachPageForItsPanelKind) {
    std::vector<test::RecordedBox> boxes;
    program_ = test::RecordedProgram(boxes);
    ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
    for (const int32_t kind : {8, 9}) {
        const PanelFactory* factory = PanelFactories::Find(kind);
        ASSERT_NE(factory, nullptr) << kind;
        // The factory's raw pointer is owned here, so each panel is deleted at the end of its
        // turn, while the program's window still exists.
        std::unique_ptr<Panel> panel((*factory)(*program_->Window(), nullptr));
        // Kind 8 must give frmMiniVariables and kind 9 frmMiniSystemScripts; a null panel or
        // another class makes the cast null and fails the check.
        const bool made = kind == 8 ? qobject_cast<frmMiniVariables*>(panel.get()) != nullptr
                                    : qobject_cast<frmMiniSystemScripts*>(panel.get()) != nullptr;
        EXPECT_TRUE(made) << kind;
    }
}

}  // namespace
}  // namespace tk
