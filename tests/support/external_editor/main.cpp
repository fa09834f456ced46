// A stand-in for the designer's graphic editor in the editor's tests. It is
// given one argument, the file, and acts by TK_TEST_EDITOR_MODE:
//   "invert"  rewrites the picture with its colours inverted, in the format of
//             the file's extension;
//   "keep"    leaves the file as it is;
//   "record"  copies the file to $TK_TEST_EDITOR_RECORD and leaves it;
//   "hang"    sleeps until it is killed.
// Exit code 0 when done, 1 when it could not do what was asked.

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    // The image format plug-ins are found through the application.
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: tk-test-external-editor FILE\n");
        return 1;
    }
    const QString file = arguments[1];
    const QByteArray mode = qgetenv("TK_TEST_EDITOR_MODE");
    if (mode == "keep") return 0;
    if (mode == "record") {
        const QString record = QString::fromLocal8Bit(qgetenv("TK_TEST_EDITOR_RECORD"));
        QFile::remove(record);
        return QFile::copy(file, record) ? 0 : 1;
    }
    if (mode == "invert") {
        QImage picture(file);
        if (picture.isNull()) return 1;
        picture.invertPixels(QImage::InvertRgb);
        // The format follows the file's extension.
        return picture.save(file) ? 0 : 1;
    }
    if (mode == "hang") {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::fprintf(stderr, "tk-test-external-editor: unknown TK_TEST_EDITOR_MODE \"%s\"\n", mode.constData());
    return 1;
}
