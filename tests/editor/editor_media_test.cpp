// The editor's media platform: widgets as the device's windows, a present
// kept for the widget to show, the software rasteriser on the retry, and
// the window services answered from Qt.

#include "editor/shell/editor_media.h"

#include "editor_test_support.h"
#include "engine/hooks/ports.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"

#include <QApplication>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Installs the media as the engine's platform for each test. The rasteriser variable belongs to
// the whole process, so its state is saved and put back; otherwise a test that switches to
// software drawing would affect the ones after it.
class EditorMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept apart from the value, because qgetenv gives an empty array both for an unset
        // variable and for one set to nothing.
        softwareWasSet_ = qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE");
        software_ = qgetenv("LIBGL_ALWAYS_SOFTWARE");
        EnginePorts ports;
        ports.media = &media.Platform();
        InstallPorts(ports);
    }
    void TearDown() override {
        RenderGlobals::ResetAll();
        // The ports hold a pointer into the media member, which dies with the fixture, so they are
        // emptied before that.
        InstallPorts({});
        if (softwareWasSet_)
            qputenv("LIBGL_ALWAYS_SOFTWARE", software_);
        else
            qunsetenv("LIBGL_ALWAYS_SOFTWARE");
    }

    EditorMedia media;

private:
    bool softwareWasSet_ = false;
    QByteArray software_;
};

TEST_F(EditorMediaTest, WidgetsAreKnownByTheirHandlesWhileTheyLive) {
    EXPECT_EQ(media.HandleOf(nullptr), 0u);
    auto widget = std::make_unique<QWidget>();
    widget->resize(321, 123);
    const gfx::WindowHandle handle = media.HandleOf(widget.get());
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(media.WidgetOf(handle), widget.get());
    int32_t width = 0, height = 0;
    // Starts as true so that the false expected below proves the call wrote it.
    bool minimised = true;
    ASSERT_TRUE(media.Platform().clientArea(handle, width, height, minimised));
    EXPECT_EQ(width, 321);
    EXPECT_EQ(height, 123);
    EXPECT_FALSE(minimised);

    QWidget stranger;
    // The handle has the form of a widget's address, but this widget was never given to HandleOf,
    // so it is not recognised.
    EXPECT_EQ(media.WidgetOf(reinterpret_cast<gfx::WindowHandle>(&stranger)), nullptr) << "never named";
    // After the widget is destroyed its old handle must no longer lead to it, so a late call with
    // that handle fails instead of reaching freed memory.
    widget.reset();
    EXPECT_EQ(media.WidgetOf(handle), nullptr);
    EXPECT_FALSE(media.Platform().clientArea(handle, width, height, minimised));
}

TEST_F(EditorMediaTest, TheClientAreaIsFittedToTheSizeAsked) {
    QWidget widget;
    widget.resize(50, 40);
    const gfx::WindowHandle handle = media.HandleOf(&widget);
    EXPECT_EQ(media.Platform().fitClientArea(handle, 200, 100), std::pair(200, 100));
    EXPECT_EQ(widget.size(), QSize(200, 100));
    // A size of zero leaves the widget alone and reports its present size. Without a window, the
    // size asked for is simply given back.
    EXPECT_EQ(media.Platform().fitClientArea(handle, 0, 0), std::pair(200, 100)) << "no size: kept";
    EXPECT_EQ(media.Platform().fitClientArea(0, 64, 32), std::pair(64, 32)) << "no window";
}

TEST_F(EditorMediaTest, OnlyAFullScreenPlacementMovesTheWindow) {
    QMainWindow window;
    window.move(40, 30);
    window.resize(300, 200);
    const gfx::WindowHandle handle = media.HandleOf(&window);
    // In windowed mode the request for 640 x 480 is ignored, so the user's own window size stays.
    media.Platform().placeWindow(handle, false, true, 640, 480);
    EXPECT_EQ(window.size(), QSize(300, 200));
    media.Platform().placeWindow(handle, true, true, 640, 480);
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    EXPECT_EQ(window.size(), QSize(640, 480));
}

TEST_F(EditorMediaTest, TheCursorHidesBelowZeroAndShowsAgain) {
    // The calls keep a count from 0: hiding takes one away, showing adds one, and the cursor is
    // hidden while it is below zero. Two hides therefore need two shows: -1, -2, -1, 0.
    EXPECT_EQ(media.Platform().showCursor(false), -1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_EQ(media.Platform().showCursor(false), -2);
    EXPECT_EQ(media.Platform().showCursor(true), -1);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(media.Platform().showCursor(true), 0);
    // Two hides must not have left two override cursors stacked, or one would still be here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(media.Platform().showCursor(true), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(EditorMediaTest, TheInputSystemMakesAKeyboardAndAMouse) {
    // The factory is a function object in the platform, so it is checked to be set before it is
    // called.
    ASSERT_TRUE(media.Platform().createInput);
    const auto input = media.Platform().createInput();
    ASSERT_NE(input, nullptr);
    // Declared after the input system, so the devices are destroyed before it.
    std::unique_ptr<input::InputDevice> keyboard, mouse;
    EXPECT_EQ(input->CreateDevice(input::SysKeyboard, keyboard), input::Ok);
    EXPECT_EQ(input->CreateDevice(input::SysMouse, mouse), input::Ok);
    EXPECT_NE(keyboard, nullptr);
    EXPECT_NE(mouse, nullptr);
}

TEST_F(EditorMediaTest, ThePresentedPictureIsKeptForTheWidget) {
    QWidget view, other;
    view.resize(48, 20);
    other.resize(30, 30);
    const gfx::WindowHandle handle = media.HandleOf(&view);
    // Only registers the widget, so that the later present into it finds a known window.
    media.HandleOf(&other);
    // The same three steps, in this order, come before any drawing: the last makes the device for
    // the window.
    ASSERT_EQ(CreateDirectX(), 0);
    ASSERT_EQ(CreateDirect3D(), 0);
    ASSERT_TRUE(InitDevices(handle, false));
    EXPECT_FALSE(media.SoftwareRendering());
    const gfx::PresentParameters p = RenderDevice->GetPresentParameters();
    EXPECT_EQ(p.backBufferWidth, 48u) << "the widget's size";
    EXPECT_EQ(p.backBufferHeight, 20u);
    EXPECT_TRUE(media.Presented(&view).isNull()) << "nothing presented yet";

    ASSERT_EQ(RenderDevice->Clear(gfx::ClearTarget, 0xFF3366CCu, 1.0f, 0), gfx::Ok);
    // Handle 0 presents to the window the device was made for, so only that widget gets a picture.
    ASSERT_EQ(RenderDevice->Present(0), gfx::Ok);
    const QImage picture = media.Presented(&view);
    ASSERT_EQ(picture.size(), QSize(48, 20));
    EXPECT_EQ(picture.pixel(0, 0), 0xFF3366CCu);
    // The far corner of the 48 x 20 picture, showing that the clear reached its whole area.
    EXPECT_EQ(picture.pixel(47, 19), 0xFF3366CCu);
    EXPECT_TRUE(media.Presented(&other).isNull());

    ASSERT_EQ(RenderDevice->Clear(gfx::ClearTarget, 0xFF10E020u, 1.0f, 0), gfx::Ok);
    // Names another window for this one present. The handle is the widget's address, and the first
    // widget's kept picture must not change.
    ASSERT_EQ(RenderDevice->Present(reinterpret_cast<gfx::WindowHandle>(&other)), gfx::Ok);
    EXPECT_EQ(media.Presented(&other).pixel(0, 0), 0xFF10E020u);
    EXPECT_EQ(media.Presented(&view).pixel(0, 0), 0xFF3366CCu) << "each window keeps its own";
}

TEST_F(EditorMediaTest, TheRetryAsksForTheSoftwareRasteriser) {
    // Unset first, so that the value found at the end must come from making the device.
    qunsetenv("LIBGL_ALWAYS_SOFTWARE");
    QWidget view;
    view.resize(16, 16);
    ASSERT_EQ(CreateDirectX(), 0);
    ASSERT_EQ(CreateDirect3D(), 0);
    // Has to be set before InitDevices; with 2 the media is asked for software drawing, which it
    // records and passes on through the environment variable.
    DeviceKind = 2;
    ASSERT_TRUE(InitDevices(media.HandleOf(&view), false));
    EXPECT_TRUE(media.SoftwareRendering());
    EXPECT_EQ(qgetenv("LIBGL_ALWAYS_SOFTWARE"), QByteArray("1"));
}

TEST_F(EditorMediaTest, TheHardwareDeviceLeavesTheRasteriserAlone) {
    qunsetenv("LIBGL_ALWAYS_SOFTWARE");
    QWidget view;
    view.resize(16, 16);
    ASSERT_EQ(CreateDirectX(), 0);
    ASSERT_EQ(CreateDirect3D(), 0);
    // The counterpart of the test above: with 1 the device is made without touching the variable.
    DeviceKind = 1;
    ASSERT_TRUE(InitDevices(media.HandleOf(&view), false));
    EXPECT_FALSE(media.SoftwareRendering());
    EXPECT_FALSE(qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE"));
}

}  // namespace
}  // namespace tk
