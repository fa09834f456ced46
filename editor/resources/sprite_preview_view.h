#pragma once

// The sprite panel's animation preview on the editor's device: the sixteen
// sprite textures and the four held items' textures it draws, one tick's
// quads drawn and presented, and the box that shows what was presented.

#include "editor/resources/module/sprite_preview.h"
#include "engine/render/primitives.h"

#include <QWidget>

#include <array>
#include <cstdint>

namespace tk {

class EditorMedia;

struct SpritePreviewTextures {
    // d + 8k: direction d of sub-layer option k's record.
    std::array<TextureRef, 16> Sprites;
    // Per holding point: the held item's holding-frames picture.
    std::array<TextureRef, HoldingPointCount> Items;

    void Release();
    // Which sprite textures exist, as the tick reads them.
    std::bitset<16> Present() const;
};

// Textures 8k .. 8k + 7 from the pose's direction pictures on the layer,
// magenta transparent; released for a missing record or picture.
void LoadPoseTextures(SpritePreviewTextures& textures, int32_t subLayer, const SpriteSet* record, int32_t pose,
                      int32_t layer);
// Item texture of the point from Items(item)'s holding-frames picture,
// magenta transparent; released for -1 or an item without one.
void LoadItemTexture(SpritePreviewTextures& textures, int32_t point, int32_t item);
// What the tick needs of Items(item) held at the point; none for -1.
std::optional<PreviewItem> PreviewItemOf(int32_t item, const SpritePreviewTextures& textures, int32_t point);

// Runs one tick on the render device and presents it into the window. The
// state to keep: the tick's when it was drawn, the old one when nothing was
// drawn or the device refused (a lost device; the editor goes on).
PreviewState DrawSpritePreview(const PreviewInputs& inputs, const PreviewState& state,
                               const SpritePreviewTextures& textures, gfx::WindowHandle window);

// picPreview: shows the picture last presented into it.
class SpritePreviewView : public QWidget {
public:
    explicit SpritePreviewView(EditorMedia* media, QWidget* parent = nullptr);
    // Its window handle for the device; 0 without media.
    gfx::WindowHandle Window();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorMedia* media_;
};

}  // namespace tk
