#include "engine/load/read_context.h"

#include "engine/base/settings.h"
#include "engine/formats/map_reader.h"
#include "engine/hooks/engine_services.h"
#include "engine/hooks/host_hooks.h"

namespace tk {

namespace {

void ReportToHost(const QString& text) { Hooks().ReportError(text); }

void UpgradeFromTemplate(int32_t version) { Hooks().UpgradeProjectFromTemplate(version); }

}  // namespace

ReadContext SessionReadContext() {
    ReadContext context;
    context.Host = CurrentHost;
    context.Playing = PlayingFlag;
    context.InspectOnly = InspectOnly;
    const auto [width, height] = Services().DesignScreenSize();
    context.ScreenWidth = width;
    context.ScreenHeight = height;
    context.Report = ReportToHost;
    context.UpgradeProject = UpgradeFromTemplate;
    return context;
}

}  // namespace tk
