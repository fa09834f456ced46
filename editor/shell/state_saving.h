#pragma once

// Saving the game state from a settings panel.

class QWidget;

namespace tk {

// Writes the project's game state; a failed write is shown over owner and
// gives false, so that the panel stays dirty.
bool SaveProjectStateReported(QWidget* owner);

}  // namespace tk
