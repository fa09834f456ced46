#include "editor/resources/sprite_preview_view.h"

#include "editor/shell/editor_media.h"

#include <QPainter>

namespace tk {

void SpritePreviewTextures::Release() {
    for (auto& texture : Sprites) texture.reset();
    for (auto& texture : Items) texture.reset();
}

std::bitset<16> SpritePreviewTextures::Present() const {
    std::bitset<16> present;
    for (size_t i = 0; i < Sprites.size(); ++i) present[i] = Sprites[i] != nullptr;
    return present;
}

void LoadPoseTextures(SpritePreviewTextures&, int32_t, const SpriteSet*, int32_t, int32_t) {}

void LoadItemTexture(SpritePreviewTextures&, int32_t, int32_t) {}

std::optional<PreviewItem> PreviewItemOf(int32_t, const SpritePreviewTextures&, int32_t) { return std::nullopt; }

PreviewState DrawSpritePreview(const PreviewInputs&, const PreviewState& state, const SpritePreviewTextures&,
                               gfx::WindowHandle) {
    return state;
}

SpritePreviewView::SpritePreviewView(EditorMedia* media, QWidget* parent) : QWidget(parent), media_(media) {
    setObjectName(QStringLiteral("picPreview"));
}

gfx::WindowHandle SpritePreviewView::Window() { return media_ ? media_->HandleOf(this) : 0; }

void SpritePreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (media_) painter.drawImage(QPoint(0, 0), media_->Presented(this));
}

}  // namespace tk
