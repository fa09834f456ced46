/*
 * Fills the callbacks of an import run with functions that act on the main window. The lambdas
 * hold the window by reference, so it must outlive the returned services.
 */
#include "editor/resources/import_run_services.h"

#include "editor/resources/main_resource_windows.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/resource_kind_panels.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"

namespace tk {

ImportRunServices ImportRunServicesFor(mdiMain& main) {
    ImportRunServices services;
    services.clearObjectClipboard = [&main] { main.ClearObjectClipboard(); };
    // The panel is made afresh from the arrays the next time it is shown.
    services.savePanel = [&main](int32_t bit) {
        // Saving comes before unloading, because the unload discards the panel. When there is no
        // panel for the bit, the save is skipped but the panels are still unloaded.
        if (Panel* panel = GetResourceKindPanel(main, bit)) panel->Save();
        UnloadResourceKindPanels(main);
    };
    const MainWindowHooks& hooks = main.Hooks();
    services.rebuildEventIcons = hooks.rebuildEventIcons;
    services.rebuildActorTemplateIcons = hooks.rebuildActorTemplateIcons;
    services.rebuildEffectIcons = hooks.rebuildEffectIcons;
    services.exportGraphic = [&main](Graphic& graphic) {
        MainResourceWindows windows(main);
        DoGraphicAction(windows, resource_action::Export, graphic, 0, 0, 0);
    };
    return services;
}

}  // namespace tk
