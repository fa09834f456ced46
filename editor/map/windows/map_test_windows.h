#pragma once

// The windows a map test run reaches: the main window, disabled while the
// engine plays, and the boxes it shows over it; the panel's window raised
// afterwards. Closing the main window while the engine plays ends the
// engine rather than the editor. The script editor is not among them yet, so a test goes on
// with the stored start-up script.

class QWidget;

namespace tk {

// Installs MapTestPort's answers for the panel in the main window. The
// panel calls it when it opens (again for every panel: the main window
// keeps one close filter); the answers hold no window once either is gone.
void InstallMapTestWindows(QWidget* mainWindow, QWidget* panel);

}  // namespace tk
