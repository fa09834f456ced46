#include "engine/io/image_operations.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"

namespace tk {

namespace {

ImageOperations* Installed = nullptr;

[[noreturn]] void EditorOnly() { Fail(QStringLiteral("Internal command only available in editor.")); }

}  // namespace

ImagePtr EditorOnlyImageOperations::GraphicToBitmap(const Graphic&) { EditorOnly(); }

void EditorOnlyImageOperations::GetBitmapSize(const Image&, int32_t&, int32_t&) { EditorOnly(); }

ImagePtr EditorOnlyImageOperations::NewBitmap(int32_t, int32_t, int32_t, int32_t) { EditorOnly(); }

void EditorOnlyImageOperations::PasteBitmapRect(Image&, const Image&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                int32_t) {
    EditorOnly();
}

Graphic EditorOnlyImageOperations::EncodeGraphicPicture(const Image&) { EditorOnly(); }

void SetImageOperations(ImageOperations* operations) { Installed = operations; }

ImageOperations* ReaderImageOperations() {
    static EditorOnlyImageOperations editorOnly;
    if (CurrentHost == HostProgram::Player) return nullptr;
    return Installed != nullptr ? Installed : &editorOnly;
}

}  // namespace tk
