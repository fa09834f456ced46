#pragma once

// The fixture of the script tests from the load layer up, where errors
// are reported through the session.

#include "support/recording_ports.h"
#include "support/script_test_support.h"

namespace tk::testing {

class ScriptTest : public ScriptTestOf<RecordingReports> {};

}  // namespace tk::testing
