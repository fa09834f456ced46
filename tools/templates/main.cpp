// tessark-templates FOLDER: writes the genre templates of the editor's
// install layout into FOLDER (the share folder's "Template"); see
// template_tree.h. A failure prints its error and exits with 1, wrong
// arguments with 2.

#include "template_tree.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 || arguments[1].startsWith(QLatin1Char('-'))) {
        std::fputs("usage: tessark-templates FOLDER\n", stderr);
        return 2;
    }
    try {
        tk::templates::WriteTemplateTree(arguments[1], tk::templates::BuildTemplateTree());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessark-templates: %s\n", error.what());
        return 1;
    }
    return 0;
}
