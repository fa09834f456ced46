/*
 * Defines the four shared hand-over variables and a Reset that returns them together to their
 * empty defaults.
 */
#include "editor/resources/module/graphic_logistics.h"

namespace tk {

std::vector<SpriteFrame> LogisticsFrames;
std::vector<Bitmap> LogisticsFramePictures;
CollisionShape LogisticsShape;
SpriteExtension LogisticsExtensionGraphic;

void GraphicLogisticsGlobals::Reset() {
    LogisticsFrames.clear();
    LogisticsFramePictures.clear();
    LogisticsShape = {};
    LogisticsExtensionGraphic = {};
}

}  // namespace tk
