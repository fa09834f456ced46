/*
 * Releases all resources and loads them again in a fixed order, with the start page's browser
 * hidden until the end.
 */
#include "editor/shell/resource_reload.h"

#include "editor/shell/frm_mini_none.h"
#include "editor/shell/mdi_main.h"
#include "engine/load/data_defaults.h"
#include "engine/load/load_order.h"
#include "engine/load/resource_release.h"

namespace tk {

namespace {

void SetStartPageBrowserVisible(mdiMain& main, bool visible) {
    // Does nothing when the start page is not a frmMiniNone.
    if (auto* page = qobject_cast<frmMiniNone*>(main.StartPage())) page->SetBrowserVisible(visible);
}

}  // namespace

void ReloadResources(mdiMain& main) {
    MainWindowHooks& hooks = main.Hooks();
    SetStartPageBrowserVisible(main, false);
    // The device draws into the start page while nothing else holds it.
    if (hooks.resetDeviceToStartPage) hooks.resetDeviceToStartPage();
    // Unlike the hook above, this one and initResources are called untested, so both must be set.
    hooks.terminateResources(AllResourceKinds);
    InitializeData(false);
    LoadFontSets();
    hooks.initResources(ResourceFonts);
    LoadSets(false);
    SetStartPageBrowserVisible(main, true);
}

}  // namespace tk
