/*
 * Saves the project's game state for a settings panel, turning a thrown Error into a message box
 * and false; other exceptions pass through.
 */
#include "editor/shell/state_saving.h"

#include "editor/project/project_saving.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"

#include <QMessageBox>

namespace tk {

bool SaveProjectStateReported(QWidget* owner) {
    try {
        SaveProjectState();
    } catch (const Error& error) {
        ShowMessageBox(owner, QMessageBox::Critical, QStringLiteral("Error"), error.text);
        return false;
    }
    return true;
}

}  // namespace tk
