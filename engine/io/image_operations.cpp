#include "engine/io/image_operations.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"

namespace tk {

namespace {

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


ImageOperations* ReaderImageOperations() {
    static EditorOnlyImageOperations editorOnly;
    if (CurrentHost == HostProgram::Player) return nullptr;
    ImageOperations* installed = InstalledPorts().imageOperations;
    return installed != nullptr ? installed : &editorOnly;
}

}  // namespace tk
