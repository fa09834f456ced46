/*
 * Loads resource pictures into device textures and draws the preview's ticks from them. The load
 * functions fill or empty slots of a SpritePreviewTextures. DrawSpritePreview tells the tick which
 * slots are filled, draws the quads it returns as one scene and presents that scene into a window.
 * The caller owns the preview state and stores whichever state comes back, the tick's or its own.
 * The widget at the end runs no tick: it paints the image its media object holds for it.
 */
#include "editor/resources/sprite_preview_view.h"

#include "editor/map/editor_drawing.h"
#include "editor/shell/editor_media.h"
#include "engine/base/error.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/map_drawing.h"

#include "platform/gfx/texture_loader.h"

#include <QPainter>

namespace tk {

namespace {

// Magenta pixels of a picture become transparent.
constexpr uint32_t MagentaKey = 0xFFFF00FFu;

// The picture's own size and format, one level, point filtering; none for
// a Graphic that holds no picture or bytes that do not decode.
TextureRef PictureTexture(const Graphic& graphic) {
    if (graphic.tgKind != calvix::GraphicPicture || graphic.tgPicture.empty()) return nullptr;
    return CreateTextureFromBytes(graphic.tgPicture, 0, 0, MagentaKey, 0, gfx::ImageFilterPoint, 1,
                                  gfx::ImageFilterPoint);
}

// Null for a negative index or one past the end, so callers test one pointer instead of a range.
// The pointer leads into Items and is meant for use at once, not for keeping.
const Item* ItemAt(int32_t item) {
    if (item < 0 || size_t(item) >= Items.size()) return nullptr;
    return &Items[size_t(item)];
}

bool IsPoint(int32_t point) { return point >= 0 && point < HoldingPointCount; }

// A sprite or item quad whose texture slot is empty is skipped. Only item quads pass on an angle.
void DrawQuad(const PreviewQuad& q, const SpritePreviewTextures& textures) {
    switch (q.Kind) {
    case PreviewQuadKind::Square:
        DrawBoundScreenQuad(q.X, q.Y, q.Width, q.Height, q.U0, q.V0, q.U1, q.V1, int32_t(q.Color), 0);
        break;
    case PreviewQuadKind::Sprite:
        if (const TextureRef& texture = textures.Sprites.at(size_t(q.Texture)))
            DrawScreenQuad(texture, q.X, q.Y, q.Width, q.Height, q.U0, q.V0, q.U1, q.V1, int32_t(q.Color), 0);
        break;
    case PreviewQuadKind::Item:
        if (const TextureRef& texture = textures.Items.at(size_t(q.Texture)))
            DrawPreviewSprite(texture, q.X, q.Y, q.Width, q.Height, q.U0, q.V0, q.U1, q.V1, int32_t(q.Color), 0,
                              q.Angle);
        break;
    }
}

// Draws the quads as one scene; a device error ends the scene and is raised.
void DrawScene(const std::vector<PreviewQuad>& quads, const SpritePreviewTextures& textures) {
    gfx::Device& device = *RenderDevice;
    ApplyDefaultRenderStates();
    // Outside the try block: when the scene does not begin, there is none to end.
    CheckDevice(device.BeginScene(), "BeginScene");
    try {
        CheckDevice(device.SetVertexShader(ScreenVertexFormat), "SetVertexShader");
        // Square quads name no texture of their own, so stage 0 is emptied before the first quad.
        CheckDevice(device.SetTexture(0, nullptr), "SetTexture");
        for (const PreviewQuad& quad : quads) DrawQuad(quad, textures);
    } catch (const Error&) {
        // An open scene would make the next BeginScene fail. The result is not checked here, so
        // the error that gets raised stays the first one.
        device.EndScene();
        throw;
    }
    CheckDevice(device.EndScene(), "EndScene");
}

}  // namespace

void SpritePreviewTextures::Release() {
    for (auto& texture : Sprites) texture.reset();
    for (auto& texture : Items) texture.reset();
}

std::bitset<16> SpritePreviewTextures::Present() const {
    std::bitset<16> present;
    // Bits follow the slots: direction 3 of sub-layer 1 is slot 3 + 8 = 11, so bit 11.
    for (size_t i = 0; i < Sprites.size(); ++i) present[i] = Sprites[i] != nullptr;
    return present;
}

void LoadPoseTextures(SpritePreviewTextures& textures, int32_t subLayer, const SpriteSet* record, int32_t pose,
                      int32_t layer) {
    // There are slots for two sub-layers only; a value of 2 would start at slot 16, past the end.
    if (subLayer != 0 && subLayer != 1) return;
    const bool posed = record != nullptr && pose >= 0 && size_t(pose) < record->Poses.size();
    const bool layered = layer == 0 || layer == 1;
    for (int32_t d = 0; d < DirectionCount; ++d) {
        TextureRef& texture = textures.Sprites[size_t(d + DirectionCount * subLayer)];
        // Emptied before the checks, so a missing record, pose or layer leaves no picture of the
        // previous pose behind.
        texture.reset();
        if (posed && layered)
            texture = PictureTexture(record->Poses[size_t(pose)].Directions[size_t(d)].Graphics[size_t(layer)]);
    }
}

void LoadItemTexture(SpritePreviewTextures& textures, int32_t point, int32_t item) {
    if (!IsPoint(point)) return;
    TextureRef& texture = textures.Items[size_t(point)];
    // Item -1 ends here with an empty slot, which is how a point is cleared.
    texture.reset();
    if (const Item* held = ItemAt(item)) texture = PictureTexture(held->HoldingFrames);
}

std::optional<PreviewItem> PreviewItemOf(int32_t item, const SpritePreviewTextures& textures, int32_t point) {
    const Item* held = ItemAt(item);
    if (held == nullptr || !IsPoint(point)) return std::nullopt;
    // The last value reads the slot, so LoadItemTexture for this point comes first if the flag is
    // to be current.
    return PreviewItem{held->HoldingFramesWidth, held->HoldingFramesHeight, held->SlashDistance,
                       textures.Items[size_t(point)] != nullptr};
}

PreviewState DrawSpritePreview(const PreviewInputs& inputs, const PreviewState& state,
                               const SpritePreviewTextures& textures, gfx::WindowHandle window) {
    // The tick draws what the textures hold, whatever the caller noted.
    PreviewInputs in = inputs;
    in.Textures = textures.Present();
    for (size_t k = 0; k < in.Items.size(); ++k)
        if (in.Items[k]) in.Items[k]->HasTexture = textures.Items[k] != nullptr;
    // The tick works on a copy of the inputs and returns its new state apart from the old one, so
    // the returns below can still give the old state back.
    const PreviewTick tick = RunPreviewTick(in, state);
    // A lost device skips the frame; the preview resumes where it stood.
    if (!tick.Drawn || !RenderDevice || RenderDevice->TestCooperativeLevel() != gfx::Ok) return state;
    try {
        DrawScene(tick.Quads, textures);
    } catch (const Error&) {
        // With the old state returned, the next call starts from the same point of the animation.
        return state;
    }
    // Reached only after the whole scene was drawn and ended, so a half-drawn frame is not
    // presented.
    PresentFrame(window);
    return tick.State;
}

SpritePreviewView::SpritePreviewView(EditorMedia* media, QWidget* parent) : QWidget(parent), media_(media) {
    setObjectName(QStringLiteral("picPreview"));
}

gfx::WindowHandle SpritePreviewView::Window() { return media_ ? media_->HandleOf(this) : 0; }

void SpritePreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Drawn unscaled from the top left corner.
    if (media_) painter.drawImage(QPoint(0, 0), media_->Presented(this));
}

}  // namespace tk
