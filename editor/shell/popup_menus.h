#pragma once

// The main window's two hidden menus that other windows open as pop-ups.
// Clicking an item stores its index in the menu's choice global
// (ImportChoice, InterfaceActionChoice); the opener resets the global to -1,
// opens the menu with exec() and reads the global when exec() returns.

class QMenu;
class QWidget;

namespace tk {

// "mnuImport": 0 "Import", 1 "Overwrite", 2 "Don't Import" (items "mnuImportAction").
QMenu* CreateImportMenu(QWidget* parent);
// "mnuInterface": 0 "No Change", 1 "Hide", 2 "Show", 3 "Activate" (items "mnuInterfaceAction").
QMenu* CreateInterfaceMenu(QWidget* parent);

}  // namespace tk
