#pragma once

// Saving a settings page: the project's game state written, a failure shown
// to the user.

class QWidget;

namespace tk {

// Writes the project's game state; false, after an error message owned by
// the owner, when the write failed.
bool SaveProjectStateReporting(QWidget* owner);

}  // namespace tk
