#pragma once

// A host port that keeps every message box, and installing one port over the
// table in force, for tests.

#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace tk {

// Puts one port in force, keeping the others.
template <class Port, class Provider>
void InstallPort(Port* EnginePorts::*slot, Provider* provider) {
    EnginePorts ports = InstalledPorts();
    ports.*slot = provider;
    InstallPorts(ports);
}
// Puts one port back to its null form, keeping the others.
template <class Port>
void InstallPort(Port* EnginePorts::*slot, std::nullptr_t) {
    EnginePorts ports = InstalledPorts();
    ports.*slot = nullptr;
    InstallPorts(ports);
}

class RecordingHost : public NullHost {
public:
    struct Message {
        QString text;
        QString caption;
        MessageIcon icon;
    };
    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    // This object as the host, the other ports as in force.
    void Install() { InstallPort(&EnginePorts::host, this); }

    std::vector<Message> messages;
};

}  // namespace tk
