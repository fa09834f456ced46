// tessark-layout SHARE PICTURES FONT: writes the editor's install layout into
// the folder SHARE (the script canvas's fonts Node.qfo and NodeComment.qfo,
// drawn from the TrueType file FONT; the tips file dyk.txt; the folders
// Languages, Dictionary and Template) and the program's own pictures into the
// folder PICTURES.

#include "bitmap_file.h"
#include "glyph_sheet.h"
#include "program_art.h"

#include "engine/base/error.h"
#include "engine/formats/font_file.h"

#include <QByteArray>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace tk::layout {

namespace {

// Node text one size above the comments under it.
constexpr int32_t NodePointSize = 10;
constexpr int32_t CommentPointSize = 9;

// One tip a line, CR LF after each, plain ASCII.
const char* const Tips[] = {
    "Every map, interface, script and resource of your game is listed in the project tree.",
    "Give objects Scripting IDs that say what they are: scripts find objects by them.",
    "Test your game often: the test-play engine starts it straight from the editor.",
    "Resources are imported once and used on every map of the game.",
    "Keep a copy of your project folder before you make large changes.",
    "A script's nodes can carry comments: use them to say why a script does what it does.",
};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("%1 could not be written: %2").arg(path, file.errorString()));
}

void WriteFile(const QString& path, const Bytes& bytes) {
    WriteFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

void MakeFolder(const QString& path) {
    if (!QDir().mkpath(path)) Fail(QStringLiteral("The folder %1 could not be made.").arg(path));
}

QString LoadFamily(const QString& fontFile) {
    const int id = QFontDatabase::addApplicationFont(fontFile);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) Fail(QStringLiteral("%1 holds no font that can be read.").arg(fontFile));
    return families.front();
}

void WriteShare(const QDir& share, const QString& family) {
    WriteFile(share.filePath(QStringLiteral("Node.qfo")),
              BuildFontFile(DrawGlyphSheet(family, NodePointSize, QStringLiteral("Node"))));
    WriteFile(share.filePath(QStringLiteral("NodeComment.qfo")),
              BuildFontFile(DrawGlyphSheet(family, CommentPointSize, QStringLiteral("Node Comment"))));
    QByteArray tips;
    for (const char* tip : Tips) tips += QByteArray(tip) + "\r\n";
    WriteFile(share.filePath(QStringLiteral("dyk.txt")), tips);
    // Filled by the language files, the user's dictionary and the genres'
    // templates; made here since the source tree cannot hold empty folders.
    for (const char* folder : {"Languages", "Dictionary", "Template"})
        MakeFolder(share.filePath(QLatin1String(folder)));
}

void WritePictures(const QDir& pictures) {
    for (const ProgramArt& art : ProgramArtList()) {
        const QString path = pictures.filePath(art.file);
        if (art.file.endsWith(QStringLiteral(".bmp")))
            WriteFile(path, BitmapBytes(art.draw()));
        else if (!art.draw().save(path, "PNG"))
            Fail(QStringLiteral("%1 could not be written.").arg(path));
    }
}

}  // namespace

}  // namespace tk::layout

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: tessark-layout SHARE PICTURES FONT\n", stderr);
        return 2;
    }
    try {
        const QDir share(arguments[1]), pictures(arguments[2]);
        tk::layout::MakeFolder(share.path());
        tk::layout::MakeFolder(pictures.path());
        tk::layout::WriteShare(share, tk::layout::LoadFamily(arguments[3]));
        tk::layout::WritePictures(pictures);
    } catch (const tk::Error& error) {
        std::fprintf(stderr, "tessark-layout: %s\n", error.what());
        return 1;
    }
    return 0;
}
