// Tessark, the editor: its main window comes up through the start-up steps,
// then the designer drives it until the window closes.

#include "editor/shell/tessark_program.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr char Usage[] =
    "usage: tessark\n"
    "Starts the editor of tile-based action and role-playing games.\n";

}  // namespace

int main(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--help") == 0 || std::strcmp(argv[index], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessark"));
    tk::TessarkProgram program;
    if (!program.Start()) {
        if (!program.Refusal().isEmpty())
            std::fprintf(stderr, "tessark: %s\n", program.Refusal().toLocal8Bit().constData());
        return 1;
    }
    return application.exec();
}
