#pragma once

// The two dialogs of the item and equipment editors that the sprite panel
// opens modally over its owner: the collision-and-points dialog and the
// body-connections dialog. Their module registers them; a panel's button
// that opens one is disabled while none is registered.

#include "editor/resources/module/graphic_logistics.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace tk {

// Shows the collision-and-points dialog with the request's values over the
// Logistics globals; calls updatePoints after each change of points and
// sets request.Changed. While it is the active window, preview() names
// the box the sprite preview presents into.
using GraphicLogisticsOpener =
    std::function<void(QWidget* owner, GraphicLogisticsRequest& request, const std::function<void()>& updatePoints)>;
// Shows the body-connections dialog for the body, its title followed by the
// suffix (" for " and the body's list text); true when it changed a sprite.
using SpriteConnectionsOpener = std::function<bool(QWidget* owner, int32_t body, const QString& titleSuffix)>;

struct SpriteDialogs {
    static void RegisterGraphicLogistics(GraphicLogisticsOpener opener);
    static void RegisterSpriteConnections(SpriteConnectionsOpener opener);
    // Null when none is registered.
    static const GraphicLogisticsOpener* GraphicLogistics();
    static const SpriteConnectionsOpener* SpriteConnections();
    // The collision-and-points dialog's own preview box while it is open
    // (set and cleared by the dialog); null otherwise.
    static QWidget*& LogisticsPreview();
    static void Reset();
};

}  // namespace tk
