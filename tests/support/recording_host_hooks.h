/*
 * Appends message boxes and error reports to two separate lists in call order, so a test can check
 * the order within each list but not how the two interleaved.
 */
#pragma once

// Host hooks that keep every call, for tests.

#include "engine/hooks/host_hooks.h"

#include <QString>

#include <vector>

namespace tk {

class RecordingHostHooks : public HostHooks {
public:
    struct Message {
        QString text;
        QString caption;
        MessageIcon icon;
    };
    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    void ReportError(const QString& text) override { errors.push_back(text); }
    std::vector<Message> messages;
    std::vector<QString> errors;
};

}  // namespace tk
