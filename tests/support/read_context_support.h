#pragma once

// The read context that a test's process settings stand for: the host,
// playing or not, and the host hooks' error report and project upgrade, as
// a program's loader fills it.

#include "engine/base/settings.h"
#include "engine/formats/fields.h"
#include "engine/hooks/host_hooks.h"

namespace tk::testing {

inline ReadContext TestReadContext() {
    ReadContext context;
    context.Host = CurrentHost;
    context.Playing = PlayingFlag;
    context.Report = [](const QString& text) { Hooks().ReportError(text); };
    context.UpgradeProject = [](int32_t version) { Hooks().UpgradeProjectFromTemplate(version); };
    return context;
}

}  // namespace tk::testing
