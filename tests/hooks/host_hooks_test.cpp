/*
 * Checks that Hooks() hands calls to the object given to SetHostHooks, and that passing null puts
 * a NullHostHooks back, so later calls no longer reach the recorder.
 */
#include "engine/hooks/host_hooks.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(HostHooks, InstalledHooksReceiveCallsAndNullRestoresDefault) {
    RecordingHostHooks recorder;
    SetHostHooks(&recorder);
    Hooks().ShowMessage("Could not find:\nx", "", MessageIcon::Error);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Could not find:\nx");
    EXPECT_EQ(recorder.messages[0].icon, MessageIcon::Error);
    Hooks().ReportError("Script error");
    ASSERT_EQ(recorder.errors.size(), 1u);

    // The recorder keeps its counts of one below, which shows it was detached.
    SetHostHooks(nullptr);
    Hooks().ShowMessage("ignored", "", MessageIcon::None);
    Hooks().ReportError("ignored too");
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.errors.size(), 1u);
    EXPECT_NE(dynamic_cast<NullHostHooks*>(&Hooks()), nullptr);
}

}  // namespace
}  // namespace tk
