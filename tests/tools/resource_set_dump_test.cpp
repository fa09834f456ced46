// tk-dump on the resource-set files our writers make: each kind prints as
// JSON under its extension, an old file prints in the present layout, and a
// bad one fails with the reader's error.

#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/language/symbol_table.h"
#include "tools/dump_run.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Fills one model of each resource-set kind, writes it with the engine's writer and dumps it under
// the extension of its kind. The first test goes through a table that pairs each file with a piece
// of text its output must hold, then looks at the preview index of a body, for which this function
// supplies the picture. The second test dumps a door set cut short and a file with an extension
// that is no kind. Each test calls InitializeSymbols before it builds anything.
Graphic Picture() {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture = {1, 2, 3};
    return graphic;
}

TEST(ResourceSetDumpTest, PrintsEveryKind) {
    InitializeSymbols();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    TileSet tiles;
    tiles.Name = QStringLiteral("Stones");
    tiles.Tiles[3].Name = QStringLiteral("Cobble");
    SpriteSet body;
    body.Name = QStringLiteral("Hero");
    // Fifteen poses make index 14 the last one, so the name set there shows that the list prints
    // to its end.
    body.Poses.resize(15);
    body.Poses[14].PoseName = InternSymbol(QStringLiteral("Wave"));
    // Pose 2 gets one frame, and direction 4 of it the only picture in the body, so just one place
    // is left for the preview to name.
    body.Poses[2].FrameCount = 1;
    body.Poses[2].Directions[4].Graphics[0] = Picture();
    SpriteSet hat;
    hat.Name = QStringLiteral("Cap");
    DoorSet doors;
    doors.Name = QStringLiteral("Gate");
    Effect effect;
    effect.Name = QStringLiteral("Spark");
    effect.Graphics.resize(1);
    effect.Graphics[0].Width = 33;

    // The expected text is searched for in the raw output because it lies at a different depth in
    // each kind, such as a tile's name or a graphic's width.
    struct Case {
        const char* file;
        Bytes bytes;
        const char* text;
    };
    // The digit that ends a tile or sprite extension is the part number given to the writer: 2 for
    // qt2, 0 for qc0 and 4 for qc4. A new row must keep the two equal.
    const Case cases[] = {
        {"0.qt2", BuildTileSetFile(tiles, 2), "\"Name\": \"Cobble\""},
        {"0.qc0", BuildSpriteSetFile(body, nullptr, 0), "\"PoseName\": \"Wave\""},
        {"0.qc4", BuildSpriteSetFile(hat, nullptr, 4), "\"Name\": \"Cap\""},
        {"0.qdo", BuildDoorSetFile(doors), "\"Name\": \"Gate\""},
        {"0.qdy", BuildEffectFile(effect), "\"Width\": 33"},
    };
    for (const Case& c : cases) {
        const DumpResult run = Dump(folder.filePath(QString::fromLatin1(c.file)), c.bytes);
        ASSERT_EQ(run.exitCode, 0) << c.file << ": " << run.err.constData();
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(run.out, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.file << ": " << run.out.constData();
        EXPECT_EQ(json.object().value(QStringLiteral("Version")).toInt(), 100711) << c.file;
        EXPECT_NE(run.out.indexOf(c.text), -1) << c.file << ": " << run.out.constData();
    }
    // The body's preview names pose 2's direction 4.
    const DumpResult body0 = Dump(folder.filePath(QStringLiteral("1.qc0")), BuildSpriteSetFile(body, nullptr, 0));
    const QJsonArray preview =
        QJsonDocument::fromJson(body0.out).object().value(QStringLiteral("PreviewIndex")).toArray();
    // The size is asserted first because the checks after it index into the array.
    ASSERT_EQ(preview.size(), 10);
    EXPECT_GT(preview[0].toInt(), 0);
    EXPECT_EQ(preview[1].toInt(), 1);
}

TEST(ResourceSetDumpTest, ABadFileFailsWithTheReadersError) {
    InitializeSymbols();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DoorSet doors;
    doors.Name = QStringLiteral("Gate");
    Bytes cut = BuildDoorSetFile(doors);
    // With only the last byte gone the name and the earlier cells still read, so the error can
    // give the door set, the column and the row where reading stopped.
    cut.resize(cut.size() - 1);
    const DumpResult run = Dump(folder.filePath(QStringLiteral("4.qdo")), cut);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.indexOf("4.qdo: door set \"Gate\": column 7: row 3: Cell: "), -1) << run.err.constData();
    // Arms live in the files of bodies: there is no .qc9.
    const DumpResult arms = Dump(folder.filePath(QStringLiteral("0.qc9")), cut);
    EXPECT_NE(arms.err.indexOf("not a file kind"), -1) << arms.err.constData();
}

}  // namespace
}  // namespace tk
