// tk-dump run as a program on files our writers make: it prints JSON and
// exits 0, or prints the reader's error and exits 1.

#include "engine/formats/game_state_file.h"
#include "engine/formats/map_file.h"
#include "engine/io/data_package_writer.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "tools/dump_run.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

namespace tk {
namespace {

void WriteBytes(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

class TkDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeSymbols();
        ASSERT_TRUE(folder.isValid());
    }
    QTemporaryDir folder;
};

TEST_F(TkDumpTest, PrintsAMapAndAnInterfaceFile) {
    GameMap map;
    map.Name = QStringLiteral("Village");
    map.DisplayName = QStringLiteral("The Village");
    map.Doors.resize(1);
    map.Doors[0].Name = QStringLiteral("Gate");
    for (const QString& name : {QStringLiteral("Village.qmp"), QStringLiteral("Menu.qui")}) {
        const QString path = folder.filePath(name);
        WriteBytes(path, BuildMapFile(map));
        const DumpResult run = Dump(path);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();
        EXPECT_NE(run.out.indexOf("\"DisplayName\": \"The Village\""), -1);
        EXPECT_NE(run.out.indexOf("\"Name\": \"Gate\""), -1);
    }
}

TEST_F(TkDumpTest, PrintsAGameStateFile) {
    const QString path = folder.filePath(GameStateFile);
    WriteGameStateFile(path);
    const DumpResult run = Dump(path);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_FALSE(QJsonDocument::fromJson(run.out).isNull()) << run.out.constData();
}

TEST_F(TkDumpTest, ListsADataPackagesEntries) {
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {{"INTRO.qst", Bytes(4000, 'a')}, {"0.qit", Bytes{1, 2, 3, 4, 5}}, {"empty.qsc", Bytes{}}};
    QStringList paths;
    for (const auto& f : files) {
        paths << folder.filePath(f.name);
        WriteBytes(paths.back(), f.bytes);
    }
    for (const QString& packageName : {QStringLiteral("DATA.qRC"), QStringLiteral("data.qrc")}) {
        const QString path = folder.filePath(packageName);
        WriteDataPackage(path, paths, {}, 50, PackageVersion{1, 9, 4});
        const DumpResult run = Dump(path);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        const QJsonObject dump = QJsonDocument::fromJson(run.out).object();
        EXPECT_EQ(dump["Marker"].toInt(), 100001);
        EXPECT_EQ(dump["Version"].toObject()["Minor"].toInt(), 9);
        const QJsonArray entries = dump["Entries"].toArray();
        ASSERT_EQ(entries.size(), 3) << run.out.constData();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const Bytes& bytes = files[i].bytes;
            uLongf packed = compressBound(bytes.size());
            Bytes stream(packed);
            ASSERT_EQ(compress2(stream.data(), &packed, bytes.data(), bytes.size(), 9), Z_OK);
            const QJsonObject entry = entries[i].toObject();
            EXPECT_EQ(entry["Name"].toString(), files[i].name);
            EXPECT_EQ(entry["UncompressedLength"].toInt(), int(bytes.size())) << files[i].name;
            EXPECT_EQ(entry["PackedLength"].toInt(), int(packed)) << files[i].name;
        }
    }

    // A damaged package fails with the reader's error, named after the file.
    QFile whole(folder.filePath("DATA.qRC"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray data = whole.readAll();
    const QString damaged = folder.filePath("Cut.qRC");
    WriteBytes(damaged, Bytes(data.begin(), data.end() - 3));
    const DumpResult run = Dump(damaged);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_NE(run.err.indexOf("Cut.qRC: The data package is truncated"), -1) << run.err.constData();
}

TEST_F(TkDumpTest, ABadFileFailsWithTheReadersError) {
    GameMap map;
    map.Name = QStringLiteral("Village");
    Bytes bytes = BuildMapFile(map);
    bytes.resize(bytes.size() / 2);
    const QString path = folder.filePath(QStringLiteral("Cut.qmp"));
    WriteBytes(path, bytes);
    const DumpResult run = Dump(path);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_NE(run.err.indexOf("Cut.qmp: "), -1) << run.err.constData();
}

TEST_F(TkDumpTest, RefusesAKindItDoesNotRead) {
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    WriteBytes(path, Bytes{1, 2, 3});
    const DumpResult run = Dump(path);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.indexOf("not a file kind"), -1) << run.err.constData();
}

}  // namespace
}  // namespace tk
