// Arbitrary UTF-8 text as the test-play engine's command line. A line that
// parses is made again from what was parsed, in the editor's form, and must
// parse to the same; a refused line always says why.

#include "engine/session/test_command_line.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString EditorForm(const tk::TestCommandLine& parsed) {
    const QString test = QStringLiteral(" /test ") + parsed.folder;
    switch (parsed.mode) {
        case 1: return parsed.folder;
        case 2:
            return QStringLiteral("/maptest %1 %2 %3 ").arg(parsed.x).arg(parsed.y).arg(parsed.z) + parsed.name + test;
        case 3: return QStringLiteral("/interfacetest ") + parsed.name + test;
        case 4: return QStringLiteral("/scripttest") + test;
        default: return test.mid(1);
    }
}

bool Same(const tk::TestCommandLine& a, const tk::TestCommandLine& b) {
    return a.mode == b.mode && a.name == b.name && a.x == b.x && a.y == b.y && a.z == b.z && a.folder == b.folder &&
           a.gameName == b.gameName;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tk::TestCommandLine parsed;
    QString error;
    if (!tk::ParseTestCommandLine(line, parsed, error)) {
        if (error.isEmpty() || !parsed.folder.isEmpty()) std::abort();
        return 0;
    }
    if (!error.isEmpty() || parsed.mode < 0 || parsed.mode > 4 || parsed.folder.isEmpty()) std::abort();
    if (parsed.gameName != tk::FolderGameName(parsed.folder)) std::abort();
    if ((parsed.mode == 2 || parsed.mode == 3) &&
        (parsed.name.isEmpty() || parsed.name.contains(u'/') || parsed.name.contains(u'\\') ||
         parsed.name.contains(u"..")))
        std::abort();
    tk::TestCommandLine again;
    if (!tk::ParseTestCommandLine(EditorForm(parsed), again, error) || !Same(parsed, again)) std::abort();
    return 0;
}
