#pragma once

// A host that keeps every message box and a session that keeps every error
// report, in one object, for tests.

#include "support/recording_host.h"

#include "engine/formats/session_port.h"

#include <QString>

#include <vector>

namespace tk {

class RecordingReports : public RecordingHost, public SessionPort {
public:
    void ReportError(const QString& text) override { errors.push_back(text); }
    // This object as the host and the session, the other ports as in force.
    void Install() {
        EnginePorts ports = InstalledPorts();
        ports.host = this;
        ports.session = this;
        InstallPorts(ports);
    }

    std::vector<QString> errors;
};

}  // namespace tk
