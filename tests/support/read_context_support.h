#pragma once

// The read context that a test's process settings stand for: the host,
// playing or not, and the session's error report and project upgrade, as
// a program's loader fills it.

#include "engine/base/settings.h"
#include "engine/formats/fields.h"
#include "engine/formats/session_port.h"
#include "engine/hooks/host_port.h"

namespace tk::testing {

inline ReadContext TestReadContext() {
    ReadContext context;
    context.Host = CurrentHost;
    context.Playing = PlayingFlag;
    context.Report = [](const QString& text) { Session().ReportError(text); };
    context.UpgradeProject = [](int32_t version) { Host().UpgradeProjectFromTemplate(version); };
    return context;
}

}  // namespace tk::testing
