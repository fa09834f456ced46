// The player's host hooks: every question answered False or 0, so that the
// core draws, measures and clamps as a shipped game must.

#include "engine/hooks/host_hooks.h"

#include <gtest/gtest.h>

#include <functional>

namespace tk {
namespace {

// The hooks are asked through the HostHooks interface, as the engine asks them, so the overrides
// of NullHostHooks give the answers. The yes-or-no questions share one table, and the two hooks
// that answer with a number are checked after it.
TEST(PlayerHostHooks, EveryQuestionIsAnsweredFalseOrZero) {
    NullHostHooks player;
    HostHooks& hooks = player;
    const struct {
        const char* hook;
        std::function<bool()> ask;
    } questions[] = {
        {"IsLightingShown", [&] { return hooks.IsLightingShown(0); }},
        {"IsWeatherShown", [&] { return hooks.IsWeatherShown(3); }},
        {"UpdateEditorCamera", [&] { return hooks.UpdateEditorCamera(); }},
        {"IsProgressHidden", [&] { return hooks.IsProgressHidden(); }},
        {"UpdatePreviewScene", [&] { return hooks.UpdatePreviewScene(); }},
        {"IsBackgroundShown", [&] { return hooks.IsBackgroundShown(); }},
        {"IsEditing", [&] { return hooks.IsEditing(); }},
        {"IsSideView", [&] { return hooks.IsSideView(); }},
        {"IsGridShown", [&] { return hooks.IsGridShown(); }},
        {"AskYesNo", [&] { return hooks.AskYesNo(QStringLiteral("Open it anyway?")); }},
    };
    // The hook's name goes into the failure text, since the loop alone would not tell which answer
    // was wrong.
    for (const auto& q : questions) EXPECT_FALSE(q.ask()) << q.hook;
    EXPECT_EQ(hooks.GetEditorLayer(), 0);
    EXPECT_EQ(hooks.GetLayerTint(4, 5, 6), 0) << "no colour bit removed from a tile";
}

TEST(PlayerHostHooks, TheNullHooksAreInForceUntilAHostSetsItsOwn) {
    // Deriving from the null hooks lets a host override one answer and keep the rest.
    struct Editor : NullHostHooks {
        bool IsProgressHidden() override { return true; }
    } editor;
    EXPECT_FALSE(Hooks().IsProgressHidden());
    SetHostHooks(&editor);
    EXPECT_TRUE(Hooks().IsProgressHidden());
    // Null puts the null hooks back. It must happen before the local editor is destroyed, or later
    // calls would reach a dead object.
    SetHostHooks(nullptr);
    EXPECT_FALSE(Hooks().IsProgressHidden());
}

}  // namespace
}  // namespace tk
