#pragma once

// The read context that a test's process settings stand for: the host,
// playing or not, the installed RecordingReadReports as the error report and
// the host's project upgrade, as a program's loader fills them.

#include "engine/base/settings.h"
#include "engine/formats/fields.h"
#include "engine/hooks/host_port.h"
#include "support/recording_read_reports.h"

namespace tk::testing {

inline ReadContext TestReadContext() {
    ReadContext context;
    context.Host = CurrentHost;
    context.Playing = PlayingFlag;
    context.Report = [](const QString& text) {
        if (RecordingReadReports* reports = RecordingReadReports::Current()) reports->errors.push_back(text);
    };
    context.UpgradeProject = [](int32_t version) { Host().UpgradeProjectFromTemplate(version); };
    return context;
}

}  // namespace tk::testing
