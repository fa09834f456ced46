#include "editor/shell/popup_menus.h"

#include "editor/shell/editor_globals.h"

#include <QMenu>

#include <cstdint>
#include <initializer_list>

namespace tk {

namespace {

QMenu* CreateChoiceMenu(QWidget* parent, const char* menuName, const char* itemName,
                        std::initializer_list<const char*> captions, int32_t& choice) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(menuName));
    int32_t index = 0;
    for (const char* caption : captions) {
        QAction* item = menu->addAction(QString::fromUtf8(caption));
        item->setObjectName(QLatin1String(itemName));
        item->setProperty("Index", index);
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

}  // namespace tk
