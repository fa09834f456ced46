/*
 * Builds the settings a reader works under from the global host and playing flag and the installed
 * ports, with callbacks that look up their port only when called.
 */
#include "engine/load/read_context.h"

#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/load/session_port.h"

namespace tk {

namespace {

void ReportToSession(const QString& text) { Session().ReportError(text); }

void UpgradeFromTemplate(int32_t version) { Host().UpgradeProjectFromTemplate(version); }

}  // namespace

ReadContext SessionReadContext() {
    ReadContext context;
    context.Host = CurrentHost;
    context.Playing = PlayingFlag;
    const auto [width, height] = Session().DesignScreenSize();
    context.ScreenWidth = width;
    context.ScreenHeight = height;
    context.Report = ReportToSession;
    context.UpgradeProject = UpgradeFromTemplate;
    // Handed on as installed, with no null form put in its place.
    context.Layout = InstalledPorts().render;
    return context;
}

}  // namespace tk
