/*
 * Keeps the two registered dialog openers and the dialog's preview box in state shared by the
 * whole program, so that panels can look them up without knowing the module that supplies them.
 */
#include "editor/resources/sprite_dialogs.h"

#include <optional>

namespace tk {
namespace {

std::optional<GraphicLogisticsOpener> logistics;
std::optional<SpriteConnectionsOpener> connections;
QWidget* logisticsPreview = nullptr;

}  // namespace

void SpriteDialogs::RegisterGraphicLogistics(GraphicLogisticsOpener opener) { logistics = std::move(opener); }

void SpriteDialogs::RegisterSpriteConnections(SpriteConnectionsOpener opener) { connections = std::move(opener); }

// Points at the stored opener itself, so it must not be used after Reset.
const GraphicLogisticsOpener* SpriteDialogs::GraphicLogistics() { return logistics ? &*logistics : nullptr; }

const SpriteConnectionsOpener* SpriteDialogs::SpriteConnections() { return connections ? &*connections : nullptr; }

QWidget*& SpriteDialogs::LogisticsPreview() { return logisticsPreview; }

void SpriteDialogs::Reset() {
    logistics.reset();
    connections.reset();
    // The widget is forgotten, not deleted.
    logisticsPreview = nullptr;
}

}  // namespace tk
