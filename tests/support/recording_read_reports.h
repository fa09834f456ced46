#pragma once

// A host that keeps every message box and every warning a read reports
// through testing::TestReadContext, in one object, for the tests of the
// readers.

#include "support/recording_host.h"

#include <QString>

#include <vector>

namespace tk {

class RecordingReadReports : public RecordingHost {
public:
    ~RecordingReadReports() override {
        if (Current() == this) Current() = nullptr;
    }
    // This object as the host and as the keeper of the read warnings, the
    // other ports as in force.
    void Install() {
        RecordingHost::Install();
        Current() = this;
    }
    // The object the warnings of a test's read go to, if any.
    static RecordingReadReports*& Current() {
        static RecordingReadReports* current = nullptr;
        return current;
    }

    std::vector<QString> errors;
};

}  // namespace tk
