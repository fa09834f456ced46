// tessark-node-art draws an icon for every icon key of the catalogue it is
// given, besides "." and "Collection", the same on every run, and keeps its
// folder to them; a catalogue that is not well-formed fails naming itself.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the drawing program as a process of its own on a small catalogue and checks the bitmap
// files it leaves. Write puts the inputs on disk; Draw starts the program, waits for it and
// returns its exit code and error text as a Drawing. The test draws into a folder holding a stray
// file, then into a second folder to compare bytes, and at last overwrites the catalogue with a
// broken one.
struct Drawing {
    int exitCode = -1;
    QString err;
};

Drawing Draw(const QString& catalogue, const QString& folder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform lets the program draw on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // In an AddressSanitizer build a leak report would turn the exit code nonzero although the
    // drawing succeeded.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TK_NODE_ART_PATH), {catalogue, folder, QStringLiteral(TK_LAYOUT_FONT)});
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

TEST(NodeArt, EveryIconKeyOfTheCatalogueGetsAnIconAndNoOtherStays) {
    QTemporaryDir root;
    const QString catalogue = root.filePath(QStringLiteral("objects.xml"));
    const QString folder = root.filePath(QStringLiteral("Nodes"));
    // The catalogue has four icon keys. SYSTEM and Plain carry no icon attribute and must yield no
    // file, and Other.Thing shows that the attribute, not the method's name, gives the key.
    Write(catalogue, R"xml(<?xml version="1.0"?>
<node name="SYSTEM">
  <method name="_If" icon="_If"/>
  <node name="Brand(*)" icon="Brand(*)" index="yes">
    <property name="New" icon="Brand(*).New" type="NUMBER"/>
    <method name="Other" icon="Other.Thing"/>
    <method name="Plain"/>
  </node>
</node>
)xml");
    ASSERT_TRUE(QDir().mkpath(folder));
    Write(folder + QStringLiteral("/Gone.bmp"), "an icon no key names");
    const Drawing drawing = Draw(catalogue, folder);
    ASSERT_EQ(drawing.exitCode, 0) << drawing.err.toStdString();
    // The icon of the key "." is named "..bmp"; its leading dot makes it hidden on Unix, so
    // without QDir::Hidden it would not be listed.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    // A "*" in a key becomes "#" in the file name. Sorting goes by character code, which puts
    // capital N before small b and so Brand(#).New.bmp before Brand(#).bmp.
    EXPECT_EQ(names, (QStringList{QStringLiteral("..bmp"), QStringLiteral("Brand(#).New.bmp"),
                                  QStringLiteral("Brand(#).bmp"), QStringLiteral("Collection.bmp"),
                                  QStringLiteral("Other.Thing.bmp"), QStringLiteral("_If.bmp")}));
    QFile icon(folder + QStringLiteral("/Brand(#).New.bmp"));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    const QByteArray bytes = icon.readAll();
    ASSERT_GE(bytes.size(), 30);
    EXPECT_TRUE(bytes.startsWith("BM"));
    // Width and height are little-endian 32-bit numbers from byte 18 on. The explicit length 8 is
    // needed because the literal holds zero bytes.
    EXPECT_EQ(bytes.mid(18, 8), QByteArray("\x10\0\0\0\x10\0\0\0", 8)) << "16 x 16";
    EXPECT_EQ(bytes.mid(28, 2), QByteArray("\x18\0", 2)) << "24 bits, magenta its colour key";

    // This folder does not exist yet, so the program has to create it.
    const QString again = root.filePath(QStringLiteral("Again"));
    ASSERT_EQ(Draw(catalogue, again).exitCode, 0);
    for (const QString& name : names) {
        QFile first(folder + u'/' + name), second(again + u'/' + name);
        ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(first.readAll(), second.readAll()) << name.toStdString() << " drawn the same on every run";
    }

    // The method element is still open when the node's end tag comes, which XML does not allow.
    Write(catalogue, "<node name=\"SYSTEM\"><method icon=\"_If\"></node>");
    const Drawing broken = Draw(catalogue, folder);
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_TRUE(broken.err.contains(catalogue)) << broken.err.toStdString();
}

}  // namespace
