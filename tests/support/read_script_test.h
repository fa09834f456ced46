#pragma once

// The fixture of the script tests of the readers, where errors are reported
// through the read context.

#include "support/recording_read_reports.h"
#include "support/script_test_support.h"

namespace tk::testing {

class ReadScriptTest : public ScriptTestOf<RecordingReadReports> {};

}  // namespace tk::testing
