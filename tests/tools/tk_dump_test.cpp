// tk-dump run as a program on files our writers make: it prints JSON and
// exits 0, or prints the reader's error and exits 1.

#include "engine/formats/game_state_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/io/data_package_writer.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "support/byte_builder.h"
#include "tools/dump_run.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>
#include <zlib.h>

namespace tk {
namespace {

// Builds records in memory, turns them into file bytes with the writers, puts the bytes in a
// temporary folder and runs tk-dump on them as a separate process. Each test then judges the run
// by its exit code, its standard output and its error text: 0 comes with JSON, 1 with a file that
// could not be read, 2 with wrong arguments. Most tests parse the JSON and compare it with the
// record they started from, while some search the raw output for what a parser would hide.
// WriteBytes closes its file on return, so the bytes are on disk before the tool starts.
void WriteBytes(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// Every member name anywhere in the value that holds an index or a dot.
void CollectPathNames(const QJsonValue& value, QStringList& names) {
    // Elements of an array have no names of their own, so only the recursion matters here.
    // Strings, numbers, booleans and null match neither branch and end it.
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray()) CollectPathNames(element, names);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // A key such as "Doors[0].Name" would be collected, while "Doors" holding an array of
            // objects with "Name" would not. The value below a collected key is still searched.
            if (it.key().contains(QLatin1Char('[')) || it.key().contains(QLatin1Char('.'))) names << it.key();
            CollectPathNames(it.value(), names);
        }
    }
}

// How often the name opens a member of the top-level object.
qsizetype TopLevelCount(const QByteArray& json, const char* name) {
    // The count runs over the raw text because a parsed QJsonObject keeps one value per name and
    // would hide a repeated member. It rests on the layout of the output: top-level members stand
    // at exactly two spaces, nested ones deeper, and the multiline option lets ^ match at the
    // start of each line. The name goes into the pattern unescaped, so it must hold no regular
    // expression characters.
    const QRegularExpression member(QStringLiteral("^  \"%1\": ").arg(QLatin1String(name)),
                                    QRegularExpression::MultilineOption);
    qsizetype count = 0;
    for (auto it = member.globalMatch(QString::fromUtf8(json)); it.hasNext(); it.next()) ++count;
    return count;
}

// The dump shows tgPicture as the number of bytes, not their content, so pictures of different
// sizes are enough to tell apart which graphic was printed where.
Graphic PictureOf(size_t size) {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture.assign(size, 7);
    return graphic;
}

// Each test gets a fresh fixture and with it a fresh folder, so tests can reuse file names without
// meeting each other's files.
class TkDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Symbols are set up before the test body, ahead of the InternSymbol call and the file
        // writers that the tests use. A fatal failure in SetUp keeps the body from running, so no
        // test goes on without a valid folder.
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
    // The same bytes are written under both extensions, so an interface file is expected to read
    // and print exactly as a map file does.
    for (const QString& name : {QStringLiteral("Village.qmp"), QStringLiteral("Menu.qui")}) {
        const QString path = folder.filePath(name);
        WriteBytes(path, BuildMapFile(map));
        const DumpResult run = Dump(path);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();
        // Searching the text also pins the single space after the colon. The map's own Name is
        // Village, so the match for Gate in the next check can only come from the door.
        EXPECT_NE(run.out.indexOf("\"DisplayName\": \"The Village\""), -1);
        EXPECT_NE(run.out.indexOf("\"Name\": \"Gate\""), -1);
    }
}

TEST_F(TkDumpTest, PrintsAGameStateFile) {
    const QString path = folder.filePath(GameStateFile);
    WriteGameStateFile(path);
    const DumpResult run = Dump(path);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // fromJson returns a null document when the text does not parse, so this is the check that the
    // output is valid JSON; no field of the state is compared.
    EXPECT_FALSE(QJsonDocument::fromJson(run.out).isNull()) << run.out.constData();
}

TEST_F(TkDumpTest, ListsADataPackagesEntries) {
    // The three contents cover different packing results: 4000 equal bytes shrink, five different
    // bytes come out longer than they went in, and the empty one still packs to a zlib stream that
    // is not empty.
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {{"INTRO.qst", Bytes(4000, 'a')}, {"0.qit", Bytes{1, 2, 3, 4, 5}}, {"empty.qsc", Bytes{}}};
    QStringList paths;
    for (const auto& f : files) {
        paths << folder.filePath(f.name);
        WriteBytes(paths.back(), f.bytes);
    }
    // The two spellings show that the extension is recognised whatever its case. Where file names
    // ignore case, the second package simply replaces the first.
    for (const QString& packageName : {QStringLiteral("DATA.qRC"), QStringLiteral("data.qrc")}) {
        const QString path = folder.filePath(packageName);
        WriteDataPackage(path, paths, {}, 50, PackageVersion{1, 9, 4});
        const DumpResult run = Dump(path);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        const QJsonObject dump = QJsonDocument::fromJson(run.out).object();
        EXPECT_EQ(dump["Marker"].toInt(), 100001);
        EXPECT_EQ(dump["Version"].toObject()["Minor"].toInt(), 9);
        const QJsonArray entries = dump["Entries"].toArray();
        // This has to be fatal, since the loop uses the entry's index to reach into files, which
        // has three elements. It also means entries are expected in the order the paths were
        // given.
        ASSERT_EQ(entries.size(), 3) << run.out.constData();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const Bytes& bytes = files[i].bytes;
            // compressBound only gives the room needed. compress2 then overwrites packed with the
            // real length, which is why the check below compares packed and not the size of
            // stream.
            uLongf packed = compressBound(bytes.size());
            Bytes stream(packed);
            // The expected length comes from packing the same bytes here at level 9. Packed
            // lengths can differ between levels, so a change of level in the writer has to be made
            // here too.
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
    // Only the last three bytes are dropped; everything before them stays as the writer made it.
    WriteBytes(damaged, Bytes(data.begin(), data.end() - 3));
    const DumpResult run = Dump(damaged);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_NE(run.err.indexOf("Cut.qRC: The data package is truncated"), -1) << run.err.constData();
}

TEST_F(TkDumpTest, ABadFileFailsWithTheReadersErrorNamingThePathGiven) {
    GameMap map;
    map.Name = QStringLiteral("Village");
    map.Doors.resize(1);
    map.Doors[0].Name = QStringLiteral("Gate");
    Bytes bytes = BuildMapFile(map);
    // Cut inside the door's scripts, after its name.
    const Bytes gate = {'G', 0, 'a', 0, 't', 0, 'e', 0};
    // The name is searched as UTF-16 with the low byte first, so Gate is eight bytes. The search
    // finds the text itself, not anything stored in front of it.
    const auto at = std::search(bytes.begin(), bytes.end(), gate.begin(), gate.end());
    ASSERT_NE(at, bytes.end());
    // The cut falls 400 bytes after the start of the name, which leaves 392 bytes of what follows
    // it. The file must reach further than that, because resize would otherwise lengthen it with
    // zeros instead of cutting it.
    bytes.resize(size_t(at - bytes.begin()) + 400);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("maps")));
    WriteBytes(folder.filePath(QStringLiteral("maps/Cut.qmp")), bytes);
    // Run from the folder on a relative path: the error names that path, not the file's name alone.
    const DumpResult run = RunDump({QStringLiteral("maps/Cut.qmp")}, folder.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    // After the door's index and name the message must give a part that starts with a letter, then
    // a colon and a reason that is not empty. The pattern leaves both open, so the door's layout
    // can change without touching this test.
    const QRegularExpression error(QStringLiteral("^tk-dump: maps/Cut\\.qmp: door 0 \"Gate\": ([A-Za-z]+[^:]*): .+"));
    EXPECT_TRUE(error.match(QString::fromUtf8(run.err)).hasMatch()) << run.err.constData();
}

TEST_F(TkDumpTest, HelpPrintsTheUsageWithTheKindsItReads) {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const DumpResult run = RunDump({option});
        EXPECT_EQ(run.exitCode, 0) << option.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
        EXPECT_TRUE(run.out.startsWith("usage: tk-dump FILE\n")) << run.out.constData();
        // simplified turns line breaks and runs of spaces into single spaces, so a kind is found
        // even if the help text wraps or aligns it. The usage line above is checked on the raw
        // output, line break included.
        const QString help = QString::fromUtf8(run.out).simplified();
        for (const char* kind : {"maps .qmp", "interfaces .qui", "game states .qst", "tile sets .qt0 to .qt2",
                                 "sprite sets .qc0 to .qc8 and .qc11", "door sets .qdo", "items .qit",
                                 "data packages .qRC", "resource packages .qrs", "saved games .qSV"})
            EXPECT_TRUE(help.contains(QLatin1String(kind))) << kind;
    }
}

TEST_F(TkDumpTest, WrongArgumentsGiveTheUsageAndExitTwo) {
    // Help counts only when it stands alone: with a file name beside it, it is a usage error like
    // a missing or a second file name. An unknown option is named first, and the usage follows.
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{}, "usage: tk-dump FILE"},
        {{QStringLiteral("a.qmp"), QStringLiteral("b.qmp")}, "usage: tk-dump FILE"},
        {{QStringLiteral("--help"), QStringLiteral("a.qmp")}, "usage: tk-dump FILE"},
        {{QStringLiteral("--version")}, "tk-dump: unknown option --version\nusage: tk-dump FILE"},
    };
    // None of the named files exists in the folder, so exit code 2 instead of 1 shows that the
    // arguments are judged before a file is opened.
    for (const auto& c : cases) {
        const DumpResult run = RunDump(c.arguments, folder.path());
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
        EXPECT_NE(run.err.indexOf(c.says), -1) << run.err.constData();
    }
    // A file that cannot be opened is a bad file, not a usage error.
    EXPECT_EQ(RunDump({QStringLiteral("missing.qmp")}, folder.path()).exitCode, 1);
}

// The node graph a map script stores, as tk-dump prints it, is the graph's
// bytes field by field: the bytes rebuilt from the printed fields stand in the
// file after the script's text, version and condition lines.
TEST_F(TkDumpTest, PrintsAScriptsNodeGraphFieldByFieldAsStored) {
    GameMap map;
    // The upper values are last indices, not sizes, so zeros make a map of one cell. Each layer's
    // grids therefore get exactly one entry.
    map.UpperX = 0, map.UpperY = 0, map.UpperZ = 0;
    for (TileLayer& layer : map.TileLayers) layer.SlotGrid = layer.TileGrid = {0};
    EventScript& script = map.Scripts[0];
    script.Text = QStringLiteral("Graph");
    script.NodeClusters.resize(2);
    ScriptNode node;
    // Both coordinates are exact in binary, so they pass from float to JSON text and back to float
    // without rounding, which the byte comparison needs.
    node.X = 1.5f, node.Y = -2.25f;
    node.Path = QStringLiteral("Actor.Say"), node.SecondText = QStringLiteral("second");
    node.Arguments = {QStringLiteral("a1"), QStringLiteral("a2")};
    node.Outputs = {3, -1};
    node.SubCluster = 1, node.SubClusterText = QStringLiteral("sub"), node.Tag = 2;
    script.NodeClusters[0].Nodes = {node};
    ScriptNode inner;
    // The second node leaves its arguments, outputs, second text and sub-cluster at their
    // defaults, so the empty forms of these fields are covered as well.
    inner.X = 7, inner.Y = 8, inner.Path = QStringLiteral("_If"), inner.Tag = 5;
    script.NodeClusters[1].Nodes = {inner};
    const Bytes file = BuildMapFile(map);
    const QString path = folder.filePath(QStringLiteral("Graph.qmp"));
    WriteBytes(path, file);
    const DumpResult run = Dump(path);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject printed = QJsonDocument::fromJson(run.out).object()["Scripts"][0].toObject();

    // The order of the calls below is the stored order of the fields. Everything comes from the
    // printed JSON and nothing from the record, so a field printed wrongly changes the rebuilt
    // bytes.
    testing::ByteBuilder stored;
    stored.Text(printed["Text"].toString()).Long(printed["Version"].toInt());
    stored.Text(printed["ConditionPrefix"].toString()).Text(printed["ConditionSuffix"].toString());
    stored.Long(printed["ClusterUpperBound"].toInt(), "ClusterUpperBound");
    const QJsonArray clusters = printed["NodeClusters"].toArray();
    ASSERT_EQ(clusters.size(), 2);
    std::vector<QJsonObject> nodes;
    for (const QJsonValue& cluster : clusters) {
        stored.Long(cluster["NodeUpperBound"].toInt(), "NodeUpperBound");
        for (const QJsonValue& value : cluster["Nodes"].toArray()) {
            const QJsonObject n = value.toObject();
            nodes.push_back(n);
            stored.Single(float(n["X"].toDouble()), "X").Single(float(n["Y"].toDouble()), "Y");
            stored.Text(n["Path"].toString(), "Path").Text(n["SecondText"].toString(), "SecondText");
            const QJsonArray arguments = n["Arguments"].toArray();
            // Arguments are stored with their last index, outputs with their count. The first node
            // has two of each, which gives 1 here and 2 for the outputs; the second has none,
            // which gives -1 and 0.
            stored.Long(int32_t(arguments.size()) - 1, "Arguments");
            for (const QJsonValue& argument : arguments) stored.Text(argument.toString(), "Argument");
            const QJsonArray outputs = n["Outputs"].toArray();
            stored.Long(int32_t(outputs.size()), "Outputs");
            for (const QJsonValue& output : outputs) stored.Long(output.toInt(), "Output");
            stored.Long(n["SubCluster"].toInt(), "SubCluster").Text(n["SubClusterText"].toString(), "SubClusterText");
            stored.Long(n["Tag"].toInt(), "Tag");
        }
    }
    const Bytes& expected = stored.bytes();
    // The rebuilt bytes must occur as one unbroken run, so a field that is left out, added or
    // swapped makes the search fail.
    EXPECT_NE(std::search(file.begin(), file.end(), expected.begin(), expected.end()), file.end())
        << run.out.constData();

    // And the printed fields are the record's.
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]["X"].toDouble(), 1.5);
    EXPECT_EQ(nodes[0]["Y"].toDouble(), -2.25);
    EXPECT_EQ(nodes[0]["Path"].toString(), QStringLiteral("Actor.Say"));
    EXPECT_EQ(nodes[0]["SecondText"].toString(), QStringLiteral("second"));
    EXPECT_EQ(nodes[0]["Arguments"].toArray(), (QJsonArray{QStringLiteral("a1"), QStringLiteral("a2")}));
    EXPECT_EQ(nodes[0]["Outputs"].toArray(), (QJsonArray{3, -1}));
    EXPECT_EQ(nodes[0]["SubCluster"].toInt(), 1);
    EXPECT_EQ(nodes[0]["SubClusterText"].toString(), QStringLiteral("sub"));
    EXPECT_EQ(nodes[0]["Tag"].toInt(), 2);
    EXPECT_EQ(nodes[1]["Path"].toString(), QStringLiteral("_If"));
    // The test never set this on the inner node, so -1 is the record's default, meaning that an
    // unset sub-cluster is printed and not dropped.
    EXPECT_EQ(nodes[1]["SubCluster"].toInt(), -1);
    EXPECT_EQ(nodes[1]["Tag"].toInt(), 5);
}

TEST_F(TkDumpTest, ArraysPrintAsArraysAndTheirRecordsAsObjects) {
    GameMap map;
    map.UpperX = 1, map.UpperY = 0, map.UpperZ = 0;
    // UpperX of 1 gives two cells, so the grids take two entries. Only the last layer then gets
    // other values, which shows that layers keep their order.
    for (TileLayer& layer : map.TileLayers) layer.SlotGrid = layer.TileGrid = {0, 0};
    map.TileLayers[2].TileGrid = {4, 9};
    // The text goes into the last script, so a list that is cut short or shifted by one shows up
    // in the checks.
    map.Scripts[MapScriptCount - 1].Text = QStringLiteral("Last");
    map.PickUps.resize(1);
    map.PickUps[0].Rewards[0].Count = 3;
    const QString path = folder.filePath(QStringLiteral("Arrays.qmp"));
    WriteBytes(path, BuildMapFile(map));
    const DumpResult run = Dump(path);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QJsonParseError parsed;
    const QJsonObject root = QJsonDocument::fromJson(run.out, &parsed).object();
    ASSERT_EQ(parsed.error, QJsonParseError::NoError) << run.out.constData();

    const QJsonArray layers = root["TileLayers"].toArray();
    ASSERT_EQ(layers.size(), 3);
    EXPECT_EQ(layers[2]["TileGrid"].toArray(), (QJsonArray{4, 9}));
    EXPECT_EQ(root["Scripts"].toArray().size(), MapScriptCount);
    EXPECT_EQ(root["Scripts"][MapScriptCount - 1]["Text"].toString(), QStringLiteral("Last"));
    const QJsonArray rewards = root["PickUps"][0]["Rewards"].toArray();
    ASSERT_EQ(rewards.size(), 2) << run.out.constData();
    EXPECT_TRUE(rewards[0].toObject().contains(QStringLiteral("ItemId")));
    EXPECT_EQ(rewards[0]["Count"].toInt(), 3);
    // The ammunition's count, which the reader derives from the item (none here).
    EXPECT_EQ(rewards[1].toObject().keys(), QStringList{QStringLiteral("Count")});
    EXPECT_EQ(TopLevelCount(run.out, "TileLayers"), 1);

    QStringList pathNames;
    // The walk covers the whole document, so no level may flatten its nesting into names with an
    // index or a dot.
    CollectPathNames(root, pathNames);
    EXPECT_TRUE(pathNames.isEmpty()) << pathNames.join(u' ').toStdString();
}

// A body's file holds the arms, a shirt's the sleeves: the partner's fields
// have the main record's names, so they print in an object of their own.
TEST_F(TkDumpTest, ASpriteSetsPartnerPrintsAsItsOwnObject) {
    for (const int32_t category : {PartBody, PartShirt}) {
        SpriteSet set;
        set.Name = QStringLiteral("Main");
        // The main record has a 3 byte picture at face 0 and the partner a 5 byte one at face 1.
        // The checks below can thus tell both the owner and the position of a picture.
        set.FaceGraphics[0] = PictureOf(3);
        // One pose more than the standard ones makes exactly one custom pose, so CustomPoseCount
        // is 1 here and 0 for the partner, which has no poses set.
        set.Poses.resize(StandardPoseCount + 1);
        set.Poses.back().PoseName = InternSymbol(QStringLiteral("Wave"));
        SpriteSet partner;
        partner.FaceGraphics[1] = PictureOf(5);
        const QString path = folder.filePath(QStringLiteral("0.%1").arg(SpriteSetExtension(category)));
        WriteBytes(path, BuildSpriteSetFile(set, &partner, category));
        const DumpResult run = Dump(path);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        QJsonParseError parsed;
        const QJsonObject root = QJsonDocument::fromJson(run.out, &parsed).object();
        ASSERT_EQ(parsed.error, QJsonParseError::NoError) << run.out.constData();
        // If the partner's fields were printed beside the main ones, FaceGraphics would count 2.
        // The parsed object could not show that.
        for (const char* name : {"FaceGraphics", "CustomPoseCount", "StoredStandardPoses", "Poses", "Partner"})
            EXPECT_EQ(TopLevelCount(run.out, name), 1) << name << " in category " << category;
        EXPECT_EQ(root["FaceGraphics"][0]["tgPicture"].toInt(), 3);
        EXPECT_EQ(root["CustomPoseCount"].toInt(), 1);
        const QJsonObject arms = root["Partner"].toObject();
        EXPECT_FALSE(arms.contains(QStringLiteral("Name"))) << "the partner shares the main record's names";
        // The partner's face 0 was left empty. A 3 here would mean that the main record's picture
        // had ended up in the partner.
        EXPECT_EQ(arms["FaceGraphics"][0]["tgPicture"].toInt(), 0);
        EXPECT_EQ(arms["FaceGraphics"][1]["tgPicture"].toInt(), 5);
        EXPECT_EQ(arms["CustomPoseCount"].toInt(), 0);
    }
}

TEST_F(TkDumpTest, RefusesAKindItDoesNotRead) {
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    WriteBytes(path, Bytes{1, 2, 3});
    const DumpResult run = Dump(path);
    EXPECT_EQ(run.exitCode, 1);
    // A file that cannot be opened also gives exit code 1, so the message is what shows that the
    // kind was refused.
    EXPECT_NE(run.err.indexOf("not a file kind"), -1) << run.err.constData();
}

}  // namespace
}  // namespace tk
