// tk-dump on input sets, custom events, actor templates and the legacy
// vehicle, environment-object and turret files: each prints as JSON under
// its extension, an old file in the present layout, a bad one fails with
// the reader's error.

#include "engine/formats/actor_template_file.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/resource_set_file.h"
#include "engine/language/symbol_table.h"
#include "tools/dump_run.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace tk {
namespace {

// Overwrites the first four bytes in the machine's own byte order. Nothing checks the size, so the
// buffer must already hold at least four bytes. It is taken by value, so the caller's copy keeps
// its version.
Bytes WithVersion(Bytes bytes, int32_t version) {
    std::memcpy(bytes.data(), &version, 4);
    return bytes;
}

TEST(BehaviourSetDumpTest, PrintsEveryKind) {
    InitializeSymbols();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    InputSet input;
    input.Name = QStringLiteral("Walking");
    input.Triggers.resize(1);
    input.Triggers[0].Bindings.resize(2);
    input.Triggers[0].Bindings[0].Kind = 1;
    input.Triggers[0].Bindings[0].Code = -2;
    // With all bytes equal, the expected text is "ab" repeated, in whatever order the bytes are
    // printed.
    input.Triggers[0].Bindings[0].ControlId.bytes.fill(0xAB);
    // The first binding's code is -2, so finding 57 in the second case shows that the list is
    // printed past its first entry.
    input.Triggers[0].Bindings[1].Code = 57;
    CustomEvent event;
    event.Name = QStringLiteral("Jump");
    event.Parameters = {{QStringLiteral("Height"), QStringLiteral("GATES:2;2;25")}};
    ActorTemplate actorTemplate;
    actorTemplate.Name = QStringLiteral("Hero");
    actorTemplate.BaseActor.Name = QStringLiteral("Character Base");
    VehicleSet vehicle;
    vehicle.Name = QStringLiteral("Jeep");
    // 2.5 is exact in binary, so no rounding digits can creep into the printed number.
    vehicle.Motion.Speed = 2.5f;
    vehicle.CollisionPoints = {{3, 4}};
    EnvironmentObject object;
    object.Name = QStringLiteral("Rock");
    // The corners differ from each other, so a mix-up of the fields would not put 40 under "y2".
    object.Box = {1, 2, 30, 40, 0, 0};
    TurretSet turret;
    turret.Name = QStringLiteral("Cannon");
    // This case searches for the bare digits, so the number must not occur elsewhere in the
    // output; the version 100711, for one, does not contain it.
    turret.Settings[6] = 77;

    using resource_set::BuildFile;
    // The text must appear in the output verbatim, including the space after a colon.
    struct Case {
        const char* file;
        Bytes bytes;
        const char* text;
    };
    const Case cases[] = {
        {"0.qin", BuildInputSetFile(input), "\"ControlId\": \"abababababababababababababababab\""},
        {"1.qin", BuildInputSetFile(input), "\"Code\": 57"},
        {"0.qce", BuildCustomEventFile(event), "\"Type\": \"GATES:2;2;25\""},
        {"0.qat", BuildActorTemplateFile(actorTemplate), "\"Name\": \"Character Base\""},
        {"0.qve", BuildFile(0, [&](FieldWriter& io) { DescribeVehicleSet(io, vehicle); }), "\"Speed\": 2.5"},
        {"0.qro", BuildFile(0, [&](FieldWriter& io) { DescribeEnvironmentObject(io, object); }), "\"y2\": 40"},
        {"0.qtu", BuildFile(0, [&](FieldWriter& io) { DescribeTurretSet(io, turret); }), "77"},
    };
    for (const Case& c : cases) {
        const DumpResult run = Dump(folder.filePath(QString::fromLatin1(c.file)), c.bytes);
        ASSERT_EQ(run.exitCode, 0) << c.file << ": " << run.err.constData();
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(run.out, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.file << ": " << run.out.constData();
        // A missing "Version" fails here too, because toInt() then gives 0.
        EXPECT_EQ(json.object().value(QStringLiteral("Version")).toInt(), 100711) << c.file;
        EXPECT_NE(run.out.indexOf(c.text), -1) << c.file << ": " << run.out.constData();
    }

    // An input set of 100628 stores no display name: it prints as the name.
    Bytes oldFile = WithVersion(Bytes(4 + 16), 100628);
    // The name "Old", then no triggers.
    oldFile.insert(oldFile.end(), {6, 0, 0, 0, 'O', 0, 'l', 0, 'd', 0, 0xFF, 0xFF, 0xFF, 0xFF});
    // The appended bytes are low byte first: 6 is the length of "Old" in bytes, three characters
    // of two bytes each, and the four 0xFF bytes are -1, which stands for an empty list.
    const DumpResult old = Dump(folder.filePath(QStringLiteral("2.qin")), oldFile);
    ASSERT_EQ(old.exitCode, 0) << old.err.constData();
    const QJsonObject oldJson = QJsonDocument::fromJson(old.out).object();
    // The version printed stays the file's own, even though the fields follow the present layout.
    EXPECT_EQ(oldJson.value(QStringLiteral("Version")).toInt(), 100628);
    EXPECT_EQ(oldJson.value(QStringLiteral("DisplayName")).toString(), QStringLiteral("Old"));
    EXPECT_EQ(oldJson.value(QStringLiteral("Triggers")).toArray().size(), 0);
}

TEST(BehaviourSetDumpTest, ABadFileFailsWithTheReadersError) {
    InitializeSymbols();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CustomEvent event;
    event.Name = QStringLiteral("Jump");
    Bytes cut = BuildCustomEventFile(event);
    // The event has no parameters, and its file ends with that empty list. One byte less therefore
    // leaves the name readable, so the error can quote "Jump", and makes the read fail at
    // "Parameters".
    cut.resize(cut.size() - 1);
    const DumpResult run = Dump(folder.filePath(QStringLiteral("3.qce")), cut);
    EXPECT_EQ(run.exitCode, 1);
    // The match starts at the bare file name, since the temporary folder's path changes from run
    // to run.
    EXPECT_NE(run.err.indexOf("3.qce: custom event \"Jump\": Parameters: "), -1) << run.err.constData();
}

}  // namespace
}  // namespace tk
