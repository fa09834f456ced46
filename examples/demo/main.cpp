// tk-make-demo <output folder>: writes the demo game's project folder and
// packs its data package under the output folder (see demo_project.h).
// Prints one line per group of files and the package's path; a failure
// prints its error and exits with 1, wrong arguments with 2.

#include "examples/demo/demo_project.h"

#include "engine/base/error.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <map>

namespace {

void PrintGroups(const tk::demo::DemoProject& project) {
    QStringList order;
    std::map<QString, QStringList> names;
    for (const tk::demo::DemoFile& file : project.files) {
        if (!names.count(file.group)) order << file.group;
        names[file.group] << file.name;
    }
    for (const QString& group : order)
        std::printf("%s: %s\n", qPrintable(group), qPrintable(names[group].join(QLatin1Char(' '))));
    std::printf("package: %s\n", qPrintable(project.paths.package));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2 || arguments[1].startsWith(QLatin1Char('-'))) {
        std::fputs("usage: tk-make-demo OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    try {
        const tk::demo::DemoProject project = tk::demo::BuildDemoProject(arguments[1]);
        std::printf("project: %s\n", qPrintable(project.paths.projectFolder));
        PrintGroups(project);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tk-make-demo: %s\n", error.what());
        return 1;
    }
    return 0;
}
