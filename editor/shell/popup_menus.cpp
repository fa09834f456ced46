/*
 * Builds the pop-up menus as children of the given parent and wires their items, but opens none of
 * them and resets no choice. Menus with a fixed list of choices go through CreateChoiceMenu, whose
 * items write their index to a global. The effect menu calls a function instead, and the resource
 * menu's items have no handler here, only an index property. Actor template items are added and
 * cleared between openings.
 */
#include "editor/shell/popup_menus.h"
#include "editor/shell/translate_form.h"

#include "editor/resources/module/resource_action_windows.h"
#include "editor/shell/editor_globals.h"

#include <QMenu>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace tk {

namespace {

QMenu* NamedMenu(QWidget* parent, const char* menuName, const char* title) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(menuName));
    menu->setTitle(QString::fromUtf8(title));
    return menu;
}

QAction* IndexedItem(QMenu* menu, const char* itemName, const QString& caption, int32_t index) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(itemName));
    item->setProperty(ControlIndexProperty, index);
    return item;
}

// The handlers keep a reference to choice, so it must outlive the menu; the callers here pass
// globals. Numbering starts at first: the variables menu passes 1, so "Local" stores 1, "Global"
// stores 2 and no item stores 0.
QMenu* CreateChoiceMenu(QWidget* parent, const char* menuName, const char* itemName,
                        std::initializer_list<const char*> captions, int32_t& choice, int32_t first = 0) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(menuName));
    int32_t index = first;
    for (const char* caption : captions) {
        QAction* item = IndexedItem(menu, itemName, QString::fromUtf8(caption), index);
        // The index is captured by value because the loop goes on counting; by reference, it would
        // dangle once the function returns.
        QObject::connect(item, &QAction::triggered, menu, [&choice, index] { choice = index; });
        ++index;
    }
    return menu;
}

}  // namespace

QMenu* CreateImportMenu(QWidget* parent) {
    return CreateChoiceMenu(parent, "mnuImport", "mnuImportAction", {"Import", "Overwrite", "Don't Import"},
                            ImportChoice);
}

QMenu* CreateInterfaceMenu(QWidget* parent) {
    return CreateChoiceMenu(parent, "mnuInterface", "mnuInterfaceAction", {"No Change", "Hide", "Show", "Activate"},
                            InterfaceActionChoice);
}

QMenu* CreateActorTemplateMenu(QWidget* parent) {
    QMenu* menu = NamedMenu(parent, "mnuActorTemplate", "POPUP: Actor Template");
    menu->addAction(QStringLiteral("Cancel"))->setObjectName(QStringLiteral("mnuActorTemplateCancel"));
    menu->addSeparator();
    return menu;
}

QAction* AddActorTemplateValue(QMenu* menu, const QString& caption, const QString& tag) {
    // The next index is the number of template items already in the menu, so it must be counted
    // before the new one is added. "Cancel" and the separator have other object names and do not
    // count: the first template gets 0, the third 2.
    const int32_t index = static_cast<int32_t>(menu->findChildren<QAction*>(QStringLiteral("mnuActorTemplateValue"),
                                                                            Qt::FindDirectChildrenOnly)
                                                   .size());
    QAction* item = IndexedItem(menu, "mnuActorTemplateValue", caption, index);
    item->setData(tag);
    QObject::connect(item, &QAction::triggered, menu, [tag] { ActorTemplateChoice = tag; });
    return item;
}

void ClearActorTemplateValues(QMenu* menu) {
    // actions() returns a list of its own, so removing items from the menu does not disturb the
    // loop.
    for (QAction* item : menu->actions())
        if (item->objectName() == QLatin1String("mnuActorTemplateValue")) {
            menu->removeAction(item);
            // Deleted at once and not with deleteLater, so that the child count in
            // AddActorTemplateValue starts from 0 again right after clearing.
            delete item;
        }
}

QMenu* CreateEffectMenu(QWidget* parent, std::function<void(int16_t)> raise) {
    QMenu* menu = NamedMenu(parent, "mnuEffect", "POPUP: Effect");
    const std::pair<int16_t, const char*> items[] = {{0, "&Color"},           {2, "Reset &Position"},
                                                     {3, "Reset &Scale"},     {4, "Reset &Rotation"},
                                                     {5, "Reset C&olor"},     {7, "&Delete"}};
    for (const auto& [index, caption] : items) {
        // The separators fill the gaps in the item numbers: the one before item 2 gets index 1,
        // the one before item 7 gets 6.
        if (index == 2 || index == 7) menu->addSeparator()->setProperty(ControlIndexProperty, index - 1);
        QAction* item = IndexedItem(menu, "mnuEffectAction", QString::fromUtf8(caption), index);
        // Each handler holds its own copy of raise, which must not be empty, since a click calls
        // it untested.
        QObject::connect(item, &QAction::triggered, menu, [raise, index = index] { raise(index); });
    }
    return menu;
}

QMenu* CreateEditVariablesMenu(QWidget* parent) {
    QMenu* menu = CreateChoiceMenu(parent, "mnuEditVariables", "mnuEditVariablesAction", {"Local", "Global"},
                                   VariableScopeChoice, 1);
    menu->setTitle(QStringLiteral("POPUP: Edit Variables"));
    return menu;
}

QMenu* CreateFolderMenu(QWidget* parent) {
    QMenu* menu = CreateChoiceMenu(parent, "mnuFolder", "mnuFolderAction", {"Default", "Browse..."}, FolderChoice);
    menu->setTitle(QStringLiteral("POPUP: Folder"));
    return menu;
}

QMenu* CreateResourceMenu(QWidget* parent) {
    QMenu* menu = NamedMenu(parent, "mnuResource", "POPUP: Resource");
    menu->addAction(QStringLiteral("Cancel"))->setObjectName(QStringLiteral("mnuResourceCancel"));
    menu->addSeparator()->setObjectName(QStringLiteral("mnuResourceLine1"));
    const ResourceMenuItems items = DefaultResourceMenuItems();
    for (int32_t index = 0; index < ResourceMenuItemCount; ++index) {
        const QString& caption = items[size_t(index)].caption;
        // A "-" entry becomes a separator but still uses up its index, so an item's index is also
        // its position in DefaultResourceMenuItems.
        IndexedItem(menu, "mnuResourceAction", caption, index)->setSeparator(caption == QLatin1String("-"));
    }
    return menu;
}

}  // namespace tk
