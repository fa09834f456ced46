#pragma once

// What an editor session gets in place of the editor's windows in tests and
// benchmarks: graphics on headless OpenGL, and the null views.

#include "engine/render/direct3d.h"
#include "engine/world/editor_views.h"
#include "platform/gfx/opengl.h"

#include <memory>

namespace tk::test {

inline const MediaPlatform& HeadlessMedia() {
    static const MediaPlatform media = [] {
        MediaPlatform m;
        m.createGraphics = [] { return gfx::MakeOpenGlGraphics(std::make_shared<gfx::HeadlessPlatform>()); };
        return m;
    }();
    return media;
}

inline EditorViews& HeadlessViews() {
    static NullEditorViews views;
    return views;
}

}  // namespace tk::test
