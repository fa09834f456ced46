/*
 * Finds or makes the panel that saves a resource kind's records, and later deletes the ones made.
 * A hidden panel is recognised by a dynamic property holding its panel kind, so the main window's
 * own children serve as the register and no list is kept here.
 */
#include "editor/resources/resource_kind_panels.h"

#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor/resources/module/resource_kinds.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"

#include <QVariant>

namespace tk {

namespace {

// The panel kind a hidden panel was made for; absent on every other child.
constexpr char HiddenPanelKindProperty[] = "tkResourceKindPanel";

Panel* HiddenPanel(mdiMain& main, int32_t kind) {
    for (Panel* panel : main.findChildren<Panel*>(Qt::FindDirectChildrenOnly)) {
        const QVariant made = panel->property(HiddenPanelKindProperty);
        if (made.isValid() && made.toInt() == kind) return panel;
    }
    return nullptr;
}

}  // namespace

Panel* GetResourceKindPanel(mdiMain& main, int32_t bit) {
    const int32_t kind = ResourceKindPanelKind(bit);
    if (kind == 0) return nullptr;
    // The shown panel comes before a hidden one, so the caller works with the panel the user is
    // editing.
    if (PanelKind == kind && main.ActivePanel()) return main.ActivePanel();
    if (Panel* panel = HiddenPanel(main, kind)) return panel;
    const PanelFactory* factory = PanelFactories::Find(kind);
    if (!factory) return nullptr;
    Panel* panel = (*factory)(main, &main);
    if (!panel) return nullptr;
    // HiddenPanel and UnloadResourceKindPanels look at direct children only, so a panel the
    // factory parented elsewhere would be neither found again nor unloaded.
    if (panel->parentWidget() != &main) panel->setParent(&main);
    panel->setObjectName(QLatin1String(PanelByKind(kind).form));
    panel->setProperty(HiddenPanelKindProperty, kind);
    panel->hide();
    return panel;
}

void UnloadResourceKindPanels(mdiMain& main) {
    for (Panel* panel : main.findChildren<Panel*>(Qt::FindDirectChildrenOnly)) {
        if (!panel->property(HiddenPanelKindProperty).isValid()) continue;
        // Not found again while its deletion is pending.
        panel->setProperty(HiddenPanelKindProperty, QVariant());
        panel->hide();
        panel->deleteLater();
    }
}

}  // namespace tk
