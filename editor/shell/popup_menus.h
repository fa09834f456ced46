#pragma once

// The main window's hidden menus that other windows open as pop-ups.
// Clicking an item stores its choice in the menu's global (ImportChoice,
// InterfaceActionChoice, ActorTemplateChoice, VariableScopeChoice,
// FolderChoice); the opener resets the global, opens the menu with exec()
// and reads the global when exec() returns.

#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tk {

// "mnuImport": 0 "Import", 1 "Overwrite", 2 "Don't Import" (items "mnuImportAction").
QMenu* CreateImportMenu(QWidget* parent);
// "mnuInterface": 0 "No Change", 1 "Hide", 2 "Show", 3 "Activate" (items "mnuInterfaceAction").
QMenu* CreateInterfaceMenu(QWidget* parent);

// "mnuActorTemplate": "Cancel" (no command) and a separator; the opener adds
// the templates with AddActorTemplateValue.
QMenu* CreateActorTemplateMenu(QWidget* parent);
// An "mnuActorTemplateValue" item whose choice is the tag.
QAction* AddActorTemplateValue(QMenu* menu, const QString& caption, const QString& tag);
// Takes the opener's items away again, leaving "Cancel" and the separator.
void ClearActorTemplateValues(QMenu* menu);

// "mnuEffect": "mnuEffectAction" 0 "&Color", 1 separator, 2 "Reset &Position",
// 3 "Reset &Scale", 4 "Reset &Rotation", 5 "Reset C&olor", 6 separator,
// 7 "&Delete"; an item calls raise with its index.
QMenu* CreateEffectMenu(QWidget* parent, std::function<void(int16_t)> raise);
// "mnuEditVariables": "mnuEditVariablesAction" 1 "Local", 2 "Global".
QMenu* CreateEditVariablesMenu(QWidget* parent);
// "mnuFolder": "mnuFolderAction" 0 "Default", 1 "Browse...".
QMenu* CreateFolderMenu(QWidget* parent);

// "mnuResource": "mnuResourceCancel" "Cancel" (no command), the separator
// "mnuResourceLine1", then "mnuResourceAction" 0 to 10 with the captions of
// DefaultResourceMenuItems ("-" items are separators). The opener reads the
// chosen item's index from its ControlIndexProperty.
QMenu* CreateResourceMenu(QWidget* parent);

}  // namespace tk
