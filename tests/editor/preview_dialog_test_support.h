#pragma once

// The fixture of the object dialogs' live-preview tests: the drawing
// recorded, the dialogs' groups and the preview's reset around each test,
// and a loop that only handles the dialog's events while the preview runs.

#include "object_dialog_test_support.h"
#include "render/render_fixture.h"

#include "editor/map/preview_loop.h"
#include "engine/hooks/ports.h"
#include "engine/world/globals.h"

namespace tk::test {

class PreviewDialogTest : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        ResetPreviewGroups();
    }
    void TearDown() override {
        ResetPreviewGroups();
        RecordedDrawing::TearDown();
    }
    static void ResetPreviewGroups() {
        ResetObjectDialogGroups();
        WorldGlobals::ResetAll();
        PreviewLoopGlobals::Reset();
        PortGlobals::Reset();
    }
    // The idle loop and the event host, for the time of the test.
    void InstallPreviewPorts() {
        InstallPort(&EnginePorts::loop, static_cast<LoopPort*>(&loop_));
        InstallPort(&EnginePorts::host, static_cast<HostPort*>(&host_));
    }

private:
    IdleLoop loop_;
    EventLoopHost host_;
};

}  // namespace tk::test
