#pragma once

// A host that keeps every message box and a session that keeps every error
// report, in one object, for tests.

#include "support/recording_read_reports.h"

#include "engine/load/session_port.h"

#include <QString>

namespace tk {

class RecordingReports : public RecordingReadReports, public NullSessionPort {
public:
    void ReportError(const QString& text) override { errors.push_back(text); }
    // This object as the host and the session, the other ports as in force.
    void Install() {
        RecordingReadReports::Install();
        InstallPort(&EnginePorts::session, static_cast<SessionPort*>(this));
    }
};

}  // namespace tk
