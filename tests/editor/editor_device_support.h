#pragma once

// The editor's render device for widget tests that draw: made over the
// editor's media with a small start widget as its window, and taken down
// again with the render globals and the ports.

#include "editor/shell/editor_media.h"
#include "engine/hooks/ports.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tk::test {

inline void StartEditorDevice(EditorMedia& media, QWidget& start) {
    EnginePorts ports;
    ports.media = &media.Platform();
    InstallPorts(ports);
    start.resize(64, 48);
    ASSERT_EQ(CreateDirectX(), 0);
    ASSERT_EQ(CreateDirect3D(), 0);
    ASSERT_TRUE(InitDevices(media.HandleOf(&start), false));
}

inline void StopEditorDevice() {
    RenderGlobals::ResetAll();
    InstallPorts({});
}

}  // namespace tk::test
