#pragma once

// The Save of a settings page: the project's game state written, a failure
// reported over the page.

class QWidget;

namespace tk {

// Writes the game state; on failure shows the error over the owner and
// answers false, so that the page stays dirty.
bool SaveProjectStateReporting(QWidget* owner);

}  // namespace tk
