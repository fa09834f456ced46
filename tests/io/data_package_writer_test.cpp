/*
 * Packs project files into a data package, reads packages back, lists them and extracts them, and
 * compares each result with bytes built here or with the folder's contents. Small helpers make
 * repeatable file contents, a separate zlib stream and hand-laid packages, so an error in the
 * writer cannot hide behind the same error in the expected value. Most tests run on a fixture that
 * gives each one its own temporary folder and resets the package globals afterwards. Those globals
 * carry state between calls: loading fills PackageEntries and sets PackageTempFolder, and
 * extraction then works on what was loaded, so a load has to come first. Failure tests compare the
 * folder listing before and after, which also exposes stray temporary files.
 */
#include "engine/io/data_package_writer.h"

#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/io/data_package.h"
#include "support/byte_builder.h"
#include "support/recording_host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::SameBytes;
using testing::SameLayout;

// Repeatable contents for a given length and seed. The i * 13 term alone would repeat every 256
// bytes; i >> 7 adds one more for each 128 bytes, so a block put in the wrong place shows up. With
// seed 1, byte 0 is 1, byte 1 is 14, and byte 256 is 1 + 3328 + 2, which wraps to 3 and not back
// to 1.
Bytes Sequence(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed + i * 13 + (i >> 7));
    return b;
}

// zlib's own level-9 stream, independently of the writer.
Bytes Zlib(const Bytes& data) {
    // size goes in as the room available and comes back as the length used, so the buffer starts
    // at the worst case and is cut down afterwards. Empty input still gives a stream, one of 8
    // bytes.
    uLongf size = compressBound(data.size());
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, data.data(), data.size(), 9), Z_OK);
    out.resize(size);
    return out;
}

// Replaces what the file held, since WriteOnly truncates. A failed ASSERT_TRUE leaves only this
// helper and not the calling test, and it is also why the helper has to return void.
void WriteFile(const QString& path, const Bytes& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    if (!bytes.empty()) f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// A file that cannot be opened and an empty file both come back as empty Bytes, so a test that
// must tell them apart also asks QFileInfo.
Bytes ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = f.readAll();
    return Bytes(data.begin(), data.end());
}

// Everything under a folder, as relative paths, folders with a trailing "/".
QStringList Tree(const QString& root) {
    // Sorted by name at each level with case respected, upper case first, and a folder's contents
    // follow directly after the folder. Hidden and system entries are included so that a leftover
    // dot file or a dangling link changes the result. A folder "root" holding "out" gives "root/",
    // "root/out/".
    QStringList out;
    const QDir dir(root);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                   QDir::Name)) {
        if (info.isDir()) {
            out << info.fileName() + "/";
            for (const QString& inner : Tree(info.filePath())) out << info.fileName() + "/" + inner;
        } else {
            out << info.fileName();
        }
    }
    return out;
}

// Reduces entries to their names in package order, so one comparison covers count, spelling and
// order.
std::vector<QString> Names(const std::vector<PackageEntry>& entries) {
    std::vector<QString> names;
    for (const PackageEntry& e : entries) names.push_back(e.name);
    return names;
}

// An entry stored as the layout says, for packages the writer did not make.
struct StoredName {
    // Held as raw bytes, not as a QString, so a test can store a single byte such as 0xE9, a path
    // separator or an embedded zero exactly as given.
    std::string name;
    Bytes bytes;
};

// Lays out a version 1.9.4 package by hand. The count is stored as an upper bound, one less than
// the number of entries. For {"old.qmp", {1, 2, 3}} the fields are 100001, the bytes 1 9 4, bound
// 0, name length 7, the name, unpacked length 3, the stream's length and the stream. Names are not
// checked, which lets tests build packages with names that extraction must refuse.
Bytes BuildPackage(const std::vector<StoredName>& entries) {
    ByteBuilder b;
    b.Long(100001).Raw({1, 9, 4}).Long(int32_t(entries.size()) - 1);
    for (const StoredName& e : entries) {
        const Bytes stream = Zlib(e.bytes);
        b.Long(int32_t(e.name.size())).Raw(Bytes(e.name.begin(), e.name.end()));
        b.Long(int32_t(e.bytes.size())).Long(int32_t(stream.size())).Raw(stream);
    }
    return b.bytes();
}

// Records what the writer reports.
struct Recorder {
    QStringList lines;
    std::vector<float> values;
    int pumps = 0;

    // The callbacks capture this, so the Recorder has to outlive the write that uses the report.
    // Without messageBox that callback stays unset, and the writer then skips its test read of the
    // finished package.
    PackageReport Report(bool messageBox) {
        PackageReport report;
        if (messageBox) report.messageBox = [this](const QString& line) { lines << line; };
        report.progress = [this](float value) { values.push_back(value); };
        report.pumpEvents = [this] { ++pumps; };
        return report;
    }
};

class PackageWriter : public ::testing::Test {
protected:
    // The folder is checked first because every path in the tests is built on it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        hooks.Install();
    }
    void TearDown() override {
        // Runs while hooks still exists, because the fixture's members are destroyed only after
        // TearDown. The reset that follows matters because thread count, compressor and loaded
        // entries are set by tests that do not put them back themselves.
        InstallPorts({});
        PackageGlobals::ResetAll();
    }

    // Makes missing parent folders too and accepts a folder that already exists, so a nested name
    // such as "outside/folder" works in one call.
    QString Folder(const QString& name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    QTemporaryDir dir;
    RecordingHost hooks;
};

TEST_F(PackageWriter, PackedProjectLoadsBackWithEveryFileIntact) {
    const QString project = Folder("project");
    // Thirteen of these 21 files belong in the package; the other eight are near misses on the
    // selection rules. A numbered run counts up from 0 and ignores case, so 0.qit and 1.QIT are
    // taken, while 3.qit is cut off by the missing 2. The pair 0.qso and 0.QSO needs a file system
    // that keeps names differing only in case apart.
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"Village.qmp", Sequence(70000, 1)},
        {"Menu.QUI", Sequence(3000, 2)},
        {"INTRO.qst", Sequence(5000, 3)},
        {"STATS.qdt", Sequence(10, 4)},
        {"TEST.qsc", Bytes{}},  // a zero-byte file
        {"0.qit", Sequence(100, 5)},
        {"1.QIT", Sequence(101, 6)},
        {"3.qit", Sequence(102, 7)},  // after the gap at 2
        {"01.qt0", Sequence(103, 8)},  // not the number 0
        {"0.qc11", Sequence(104, 9)},
        {"1.qc9", Sequence(105, 10)},  // no such kind
        {"0.qso", Sequence(106, 11)},
        {"0.QSO", Sequence(107, 12)},  // the same name in another case
        {"s0.bmp", Sequence(2000, 13)},
        {"S1.BMP", Sequence(2001, 14)},
        {"data.ini", Sequence(50, 15)},
        {"Settings.ini", Sequence(51, 16)},
        {"notes.txt", Sequence(52, 17)},
        {"icon.ico", Sequence(53, 18)},
        {"SAVE0.qSV", Sequence(54, 19)},
        {"s2.bmp", Sequence(55, 20)},
    };
    QStringList expected;
    for (const auto& f : files) WriteFile(QDir(project).filePath(f.name), f.bytes);
    // Name order, upper case first; "0.qso" loses to "0.QSO" in that order.
    const QStringList order = {"0.QSO", "0.qc11", "0.qit", "1.QIT", "INTRO.qst", "Menu.QUI", "S1.BMP",
                               "STATS.qdt", "Settings.ini", "TEST.qsc", "Village.qmp", "data.ini", "s0.bmp"};
    for (const QString& name : order) expected << QDir(project).filePath(name);
    const QStringList list = ProjectPackageFiles(project);
    ASSERT_EQ(list, expected);

    // Asked before any package exists, so this yields the default name. The load below asks again
    // and has to arrive at the file just written.
    const QString target = PackageFilePath(project);
    EXPECT_EQ(QFileInfo(target).fileName(), "DATA.qRC");
    WriteDataPackage(target, list);
    ASSERT_EQ(LoadDataPackage(PackageFilePath(project)), 0);
    ASSERT_EQ(PackageEntries.size(), size_t(order.size()));
    for (qsizetype i = 0; i < order.size(); ++i) {
        EXPECT_EQ(PackageEntries[size_t(i)].name, order[i]);
        // The source file is read again from disk, so this compares the whole round trip through
        // packing and inflating, including TEST.qsc with no bytes at all.
        EXPECT_EQ(PackageEntries[size_t(i)].bytes, ReadFile(expected[i])) << order[i].toStdString();
    }
    EXPECT_TRUE(hooks.messages.empty());
}

TEST_F(PackageWriter, ThePackageFileIsFoundInAnyCase) {
    const QString game = Folder("game");
    EXPECT_EQ(PackageFilePath(game), QDir(game).filePath("DATA.qRC"));
    // An older build's package in another case is the one written and opened.
    WriteFile(QDir(game).filePath("data.qrc"), Bytes(5000, 'x'));
    // The existing spelling wins over the default one. If the writer used DATA.qRC regardless, the
    // folder would end up with two packages, which the listing below would show.
    const QString path = PackageFilePath(game);
    EXPECT_EQ(path, QDir(game).filePath("data.qrc"));
    WriteFile(QDir(game).filePath("a.qmp"), Sequence(10, 1));
    WriteDataPackage(path, {QDir(game).filePath("a.qmp")});
    EXPECT_EQ(Tree(game), (QStringList{"a.qmp", "data.qrc"}));
    ASSERT_EQ(LoadDataPackage(PackageFilePath(game)), 0);
    EXPECT_EQ(Names(PackageEntries), std::vector<QString>{"a.qmp"});
}

// Pins the stored layout byte for byte, where a round trip alone would accept any format that
// writer and loader agree on.
TEST_F(PackageWriter, GoldenBytes) {
    const QString folder = Folder("golden");
    const Bytes map = Sequence(1000, 21);
    const Bytes ini = {'[', 'M', 'e', 'n', 'u', ']'};
    WriteFile(QDir(folder).filePath("start.qmp"), map);
    WriteFile(QDir(folder).filePath("sub\\DATA.INI"), ini);  // one name with a backslash in it
    WriteFile(QDir(folder).filePath("empty.qsc"), {});
    WriteFile(QDir(folder).filePath(QString::fromUtf8("caf\u00e9\u20ac.qui")), {7});
    const QString target = QDir(folder).filePath("DATA.qRC");
    WriteDataPackage(target,
                     {QDir(folder).filePath("start.qmp"), QDir(folder).filePath("sub\\DATA.INI"),
                      QDir(folder).filePath("empty.qsc"), QDir(folder).filePath(QString::fromUtf8("caf\u00e9\u20ac.qui"))},
                     {}, 50, PackageVersion{1, 9, 4});

    // The labels passed with each value name the field, and Push and Pop group the fields of one
    // entry. The upper bound is 3 because four entries follow.
    ByteBuilder want;
    want.Long(100001, "marker").Byte(1, "major").Byte(9, "minor").Byte(4, "revision").Long(3, "upper bound");
    // stored is spelled out by each caller, since the name in the package can differ from the
    // path. Only the part after the backslash of "sub\DATA.INI" is kept, and the accented name
    // takes one byte per character: 9 bytes, where UTF-8 would need 12.
    const auto entry = [&](const std::string& name, const Bytes& stored, const Bytes& bytes) {
        const Bytes stream = Zlib(bytes);
        want.Push(name)
            .Long(int32_t(stored.size()), "name length")
            .Raw(stored, "name")
            .Long(int32_t(bytes.size()), "uncompressed length")
            .Long(int32_t(stream.size()), "packed length")
            .Raw(stream, "packed data")
            .Pop();
    };
    entry("start", {'s', 't', 'a', 'r', 't', '.', 'q', 'm', 'p'}, map);
    entry("ini", {'D', 'A', 'T', 'A', '.', 'I', 'N', 'I'}, ini);
    entry("empty", {'e', 'm', 'p', 't', 'y', '.', 'q', 's', 'c'}, {});
    entry("cafe", {'c', 'a', 'f', 0xE9, 0x80, '.', 'q', 'u', 'i'}, {7});
    const Bytes written = ReadFile(target);
    EXPECT_TRUE(SameLayout(written, want));
    ASSERT_GE(written.size(), 4u);
    // Checked against literal bytes, apart from ByteBuilder, so a wrong byte order shared by
    // writer and builder would still be caught. 100001 is 0x000186A1, stored lowest byte first.
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 4), (Bytes{0xA1, 0x86, 0x01, 0x00}));
    // The empty file's entry is the stream of nothing, which loads empty.
    EXPECT_EQ(Zlib({}), (Bytes{0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
    ASSERT_EQ(LoadDataPackage(target), 0);
    ASSERT_EQ(PackageEntries.size(), 4u);
    EXPECT_EQ(PackageEntries[2].name, "empty.qsc");
    EXPECT_TRUE(PackageEntries[2].bytes.empty());
    EXPECT_EQ(PackageEntries[3].name, QString::fromUtf8("caf\u00e9\u20ac.qui"));
}

TEST_F(PackageWriter, EveryThreadCountWritesTheSameBytes) {
    const QString folder = Folder("mixed");
    // A fixed seed gives the same files on each run, so a failure can be repeated.
    std::mt19937 random(5);
    QStringList files;
    for (int i = 0; i < 61; ++i) {
        // Mixes sizes so that threads finish out of order: every sixth file, from 0 on, may reach
        // 299999 bytes, while the others stay below 4000. Files 4, 13, 22 and so on are empty;
        // none of these is a multiple of six, so the two rules do not collide.
        const size_t size = i % 9 == 4 ? 0 : random() % (i % 6 == 0 ? 300000 : 4000);
        Bytes bytes(size);
        // Odd files hold random bytes that hardly compress, even ones repeat an 11-character text
        // that compresses very well, so packed sizes differ as widely as the input sizes.
        for (size_t k = 0; k < size; ++k) bytes[k] = i % 2 ? uint8_t(random()) : uint8_t("door actor "[k % 11]);
        files << QDir(folder).filePath(QString("%1.qmp").arg(i));
        WriteFile(files.back(), bytes);
    }
    const QString target = dir.filePath("DATA.qRC");
    SetPackageWriteThreads(1);
    WriteDataPackage(target, files);
    const Bytes alone = ReadFile(target);
    // 100 asks for more threads than there are files, and 0 goes through the same check. Each pass
    // overwrites the same target and is compared with the single-threaded result.
    for (const int32_t threads : {2, 3, 8, 100, 0}) {
        SetPackageWriteThreads(threads);
        Recorder recorder;
        WriteDataPackage(target, files, recorder.Report(false));
        EXPECT_TRUE(SameBytes(ReadFile(target), alone)) << threads << " threads";
        // Reports come in file order whatever thread packed the entry.
        ASSERT_EQ(recorder.values.size(), 62u) << threads;
        for (size_t i = 0; i < recorder.values.size(); ++i) EXPECT_EQ(recorder.values[i], float(i)) << threads;
    }
}

TEST_F(PackageWriter, ReportsEachEntryThenTheTotalsThenTheTest) {
    // Holds the tick count still, so the elapsed times in the messages are exactly 0ms and whole
    // lines can be compared.
    SetTickCountOverride(1000);
    const QString folder = Folder("report");
    const QStringList files = {QDir(folder).filePath("a.qmp"), QDir(folder).filePath("b.qst"),
                               QDir(folder).filePath("c.qit")};
    WriteFile(files[0], Sequence(4000, 1));
    WriteFile(files[1], Bytes(3000, 'b'));
    WriteFile(files[2], {});
    // The reported total counts only the packed streams. Names, length fields and the package
    // header are left out, and the empty file still adds its 8-byte stream.
    const int64_t packed = int64_t(Zlib(Sequence(4000, 1)).size() + Zlib(Bytes(3000, 'b')).size() + Zlib({}).size());
    const QString ratio = QString::number(100.0 * double(packed) / 7000.0, 'f', 2) + "%";
    const QString target = QDir(folder).filePath("DATA.qRC");
    const QString completed = QString("Completed 3 files(s), from 7000 to %1 bytes (%2).  Accomplished in 0ms.  "
                                      "Please wait, testing file.")
                                  .arg(packed)
                                  .arg(ratio);

    // A marker entry: a test read would replace it with the new package's entries, so finding it
    // afterwards proves that nothing was loaded.
    PackageEntries = {{"kept.qmp", {1}}};
    Recorder quiet;
    WriteDataPackage(target, files, quiet.Report(false));
    EXPECT_EQ(quiet.values, (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(quiet.pumps, 3);
    EXPECT_EQ(Names(PackageEntries), std::vector<QString>{"kept.qmp"});  // no test read

    Recorder shown;
    WriteDataPackage(target, files, shown.Report(true));
    EXPECT_EQ(shown.lines, (QStringList{"Compressed " + files[0] + ".", "Compressed " + files[1] + ".",
                                        "Compressed " + files[2] + ".", completed, "Test complete in 0ms."}));
    // The second 3 appears only with a message box, where the test read follows the totals.
    EXPECT_EQ(shown.values, (std::vector<float>{0, 1, 2, 3, 3}));
    // The test read leaves the new package loaded.
    EXPECT_EQ(Names(PackageEntries), (std::vector<QString>{"a.qmp", "b.qst", "c.qit"}));

    // Nothing but empty files, and no files at all: the ratio has nothing to divide by.
    Recorder empty;
    WriteDataPackage(target, {files[2]}, empty.Report(true));
    EXPECT_EQ(empty.lines[1], "Completed 1 files(s), from 0 to 8 bytes (0.00%).  Accomplished in 0ms.  "
                              "Please wait, testing file.");
    Recorder none;
    WriteDataPackage(target, {}, none.Report(true));
    EXPECT_EQ(none.lines, (QStringList{"Completed 0 files(s), from 0 to 0 bytes (0.00%).  Accomplished in 0ms.  "
                                       "Please wait, testing file.",
                                       "Test complete in 0ms."}));
    // With no files the package is its header alone, 11 bytes: the marker, three version bytes
    // that are zero when no version is passed, and an upper bound of -1.
    EXPECT_TRUE(SameBytes(ReadFile(target), ByteBuilder().Long(100001).Raw({0, 0, 0}).Long(-1).bytes()));
    EXPECT_TRUE(PackageEntries.empty());
}

// Compressors that fail, or that succeed with bytes that are no zlib stream,
// for one size of input.
int FailOn777(unsigned char* d, unsigned long* dl, const unsigned char* s, unsigned long sl, int level) {
    // Picks its victim by input length, which makes the failure hit the same file on whichever
    // thread packs it. The function keeps no state, so several threads can call it at once.
    return sl == 777 ? Z_MEM_ERROR : compress2(d, dl, s, sl, level);
}
int FailOn555(unsigned char* d, unsigned long* dl, const unsigned char* s, unsigned long sl, int level) {
    // Fails for both sizes with different codes, which allows two broken files in one run.
    return sl == 555 ? Z_BUF_ERROR : FailOn777(d, dl, s, sl, level);
}
int GarbleOn777(unsigned char* d, unsigned long* dl, const unsigned char* s, unsigned long sl, int level) {
    const int result = compress2(d, dl, s, sl, level);
    // Has to follow compress2, because only then does *dl hold the stream's real length. XOR with
    // a nonzero value always changes the byte, and Z_OK is still returned, so packing goes through
    // and the damage surfaces when the stream is inflated.
    if (sl == 777) d[*dl / 2] ^= 0x5A;
    return result;
}

TEST_F(PackageWriter, AFailedPackLeavesNoPackageBehind) {
    const QString folder = Folder("failing");
    const QString old = QDir(folder).filePath("DATA.qRC");
    const Bytes oldBytes = BuildPackage({{"old.qmp", {1, 2, 3}}});
    // The size doubles as the seed, cut to a byte: 777 gives seed 9. The sizes matter, as 555 and
    // 777 are the ones the failing compressors look for.
    const auto file = [&](const QString& name, size_t size) {
        const QString path = QDir(folder).filePath(name);
        WriteFile(path, Sequence(size, uint8_t(size)));
        return path;
    };
    const QString a = file("a.qmp", 100), b = file("b.qmp", 555), c = file("c.qmp", 777), d = file("d.qmp", 200);
    const QString colon = file("C:evil.qmp", 10);
    // A folder whose name looks like a map file, for the case in which a listed path exists but is
    // no file.
    EXPECT_TRUE(QDir().mkpath(QDir(folder).filePath("sub.qmp")));
    // A plain file used as if it were a folder in the last case, which makes creating the target
    // impossible.
    const QString blocker = file("blocker", 1);

    const struct {
        const char* what;
        PackageCompressor compressor;
        QString target;
        QStringList files;
        bool messageBox;
        // "%c" stands for the path of c and is filled in when the text is compared. In the
        // FailOn555 case both c and b fail, and the error must name c because it comes first in
        // the list, even if another thread reaches b sooner.
        const char* error;  // a part of the error's text
    } cases[] = {
        {"compress2 fails", FailOn777, old, {a, c, d}, false, "Could not compress \"%c\": zlib error -4"},
        {"the first failure in file order", FailOn555, old, {a, c, b, d}, false, "Could not compress \"%c\""},
        {"a missing file", nullptr, old, {a, QDir(folder).filePath("none.qmp")}, false, "is not a file"},
        {"a folder", nullptr, old, {a, QDir(folder).filePath("sub.qmp")}, false, "is not a file"},
        {"a name extraction refuses", nullptr, old, {a, colon}, false, "is not a name a package entry may have"},
        {"a name with no ANSI byte", nullptr, old, {a, QDir(folder).filePath(QString::fromUtf8("\u540d.qmp"))}, false,
         "a character a package cannot store"},
        {"a test read that fails", GarbleOn777, old, {a, c}, true, "Could not load resource file properly."},
        {"a target in a file", nullptr, blocker + "/DATA.qRC", {a}, false, "Could not create the data package"},
    };
    WriteFile(old, oldBytes);
    // Taken after the old package is written, so it includes DATA.qRC. An unchanged listing then
    // means that neither a new package nor a temporary file stayed behind.
    const QStringList before = Tree(folder);
    for (const auto& k : cases) {
        // One thread and four have to fail alike: same error text, same folder afterwards.
        for (const int32_t threads : {1, 4}) {
            SetPackageWriteThreads(threads);
            SetPackageCompressor(k.compressor);
            Recorder recorder;
            try {
                WriteDataPackage(k.target, k.files, recorder.Report(k.messageBox));
                ADD_FAILURE() << k.what << ": no error";
            } catch (const Error& e) {
                const QString part = QString(k.error).replace("%c", c);
                EXPECT_TRUE(e.text.contains(part)) << k.what << ": " << e.text.toStdString();
            }
            EXPECT_EQ(Tree(folder), before) << k.what << ", " << threads << " threads";
            // The listing shows only names; this shows that the old package also kept its
            // contents, even in the case where the new one was complete and failed its test read.
            EXPECT_TRUE(SameBytes(ReadFile(old), oldBytes)) << k.what;
            EXPECT_FALSE(recorder.lines.contains("Test complete in 0ms.")) << k.what;
        }
    }
}

TEST_F(PackageWriter, CompressBytesChecksZlib) {
    Bytes bytes = Sequence(5000, 3);
    // Works in place, replacing the bytes with their stream. Empty input becomes the stream of
    // nothing, not an empty buffer.
    CompressBytes(bytes);
    EXPECT_EQ(bytes, Zlib(Sequence(5000, 3)));
    Bytes nothing;
    CompressBytes(nothing);
    EXPECT_EQ(nothing, Zlib({}));

    SetPackageCompressor(FailOn777);
    Bytes failing = Sequence(777, 1);
    EXPECT_THROW(CompressBytes(failing), Error);
    // A failed call leaves the caller's bytes as they were, so the buffer is not touched until
    // compression has succeeded.
    EXPECT_EQ(failing, Sequence(777, 1));
}

TEST_F(PackageWriter, ExtractsEveryEntryReplacingFilesWhole) {
    const QString out = Folder("out");
    // Starting at 9000 bytes against an entry of 300, an overwrite that did not truncate would
    // leave a tail of 'x'. The file keeps the spelling it has on disk, intro.qst, and other.txt,
    // which is no entry, stays.
    WriteFile(QDir(out).filePath("intro.qst"), Bytes(9000, 'x'));  // longer than the entry, other case
    WriteFile(QDir(out).filePath("other.txt"), {1});
    const Bytes package = BuildPackage({{"INTRO.qst", Sequence(300, 1)},
                                        {"Wait....qmp", Sequence(20, 2)},
                                        {"empty.qsc", {}},
                                        {"caf\xE9.qui", {9}},
                                        {"Twice.qmp", {1}},
                                        {"TWICE.qmp", {2}}});  // the second replaces the first
    WriteFile(dir.filePath("DATA.qRC"), package);
    ASSERT_EQ(LoadDataPackage(dir.filePath("DATA.qRC")), 0);
    // Loading sets the temporary folder and a successful extraction clears it; the test checks
    // both sides so the second check means something.
    ASSERT_FALSE(PackageTempFolder.isEmpty());
    ExtractDataPackage(out);
    EXPECT_TRUE(PackageTempFolder.isEmpty());
    // Six entries make only five files, because Twice.qmp and TWICE.qmp match when case is
    // ignored: the first spelling stays and the second entry's byte 2 is what it holds.
    EXPECT_EQ(Tree(out), (QStringList{"Twice.qmp", "Wait....qmp", QString::fromUtf8("café.qui"), "empty.qsc",
                                      "intro.qst", "other.txt"}));
    EXPECT_EQ(ReadFile(QDir(out).filePath("Twice.qmp")), Bytes{2});
    EXPECT_EQ(ReadFile(QDir(out).filePath("intro.qst")), Sequence(300, 1));
    EXPECT_EQ(ReadFile(QDir(out).filePath("Wait....qmp")), Sequence(20, 2));
    // Reading the file would give empty bytes even if it were missing, so its existence is checked
    // separately.
    EXPECT_TRUE(QFileInfo(QDir(out).filePath("empty.qsc")).isFile());
    EXPECT_EQ(QFileInfo(QDir(out).filePath("empty.qsc")).size(), 0);
    EXPECT_EQ(ReadFile(QDir(out).filePath(QString::fromUtf8("café.qui"))), Bytes{9});
}

TEST_F(PackageWriter, HostileEntryNamesExtractNothing) {
    const QString root = Folder("root");
    // Nested one level down so that "../escape.qmp" would land in root, where the listings below
    // can see it.
    const QString out = QDir(root).filePath("out");
    ASSERT_TRUE(QDir().mkpath(out));
    WriteFile(QDir(out).filePath("kept.qmp"), {5});
    // Lies inside the temporary folder, so a file written to this absolute path would turn up in
    // the outer listing.
    const QString absolute = dir.filePath("absolute.qmp");
    const std::string hostile[] = {"../escape.qmp", "..\\escape.qmp", "sub/x.qmp",  "sub\\x.qmp",
                                   absolute.toStdString(), "\\root.qmp", "C:escape.qmp", "C:\\escape.qmp",
                                   "..",            ".",             "...",         "",
                                   std::string("nul\0.qmp", 8)};
    for (const std::string& name : hostile) {
        // The bad name sits between two good ones. Since not even good.qmp may appear, every name
        // has to be checked before the first file is written.
        WriteFile(dir.filePath("DATA.qRC"), BuildPackage({{"good.qmp", {1}}, {name, {2}}, {"last.qmp", {3}}}));
        ASSERT_EQ(LoadDataPackage(dir.filePath("DATA.qRC")), 0) << name;
        EXPECT_THROW(ExtractDataPackage(out), Error) << name;
        EXPECT_EQ(Tree(root), (QStringList{"out/", "out/kept.qmp"})) << name;
        EXPECT_EQ(Tree(dir.path()), (QStringList{"DATA.qRC", "root/", "root/out/", "root/out/kept.qmp"})) << name;
        // After a refused extraction the temporary folder stays set, unlike after a successful
        // one.
        EXPECT_FALSE(PackageTempFolder.isEmpty()) << name;
    }
    try {
        // The package still loaded here has the last bad name in it, yet the error is about the
        // folder, so the folder is checked before the names. It is not created on demand.
        ExtractDataPackage(QDir(root).filePath("missing"));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text.contains("there is no folder")) << e.text.toStdString();
    }
}

// A link in the extraction folder is replaced by the entry's file; whatever
// it leads to, outside the folder, is left alone.
TEST_F(PackageWriter, ExtractionReplacesALinkNeverWhatItLeadsTo) {
    const QString outside = Folder("outside");
    const QString out = Folder("out");
    const QString secret = QDir(outside).filePath("secret.qst");
    WriteFile(secret, {7, 7});
    const QString inner = Folder("outside/folder");
    // Covers a link to a file, the same under another spelling, a dangling link and a link to a
    // folder. The dangling one matters because writing through it would create gone.qst outside,
    // which the listing of that folder would show.
    const struct {
        const char* link;
        QString leadsTo;
        const char* entry;
    } cases[] = {
        {"intro.qst", secret, "intro.qst"},
        {"INTRO.QST", secret, "intro.qst"},  // found in another case
        {"gone.qst", QDir(outside).filePath("gone.qst"), "gone.qst"},
        {"Maps.qmp", inner, "Maps.qmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const QString link = QDir(out).filePath(c.link);
        // Clears the file extracted by the case before, so that each link is alone in the folder.
        // It runs before the new link is made, so no link is followed here.
        for (const QString& name : Tree(out)) QFile::remove(QDir(out).filePath(name));
        ASSERT_TRUE(QFile::link(c.leadsTo, link));
        WriteFile(dir.filePath("DATA.qRC"), BuildPackage({{c.entry, {1, 2, 3}}}));
        ASSERT_EQ(LoadDataPackage(dir.filePath("DATA.qRC")), 0);
        ExtractDataPackage(out);
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(ReadFile(link), (Bytes{1, 2, 3}));
        // The new file takes over the link's spelling: INTRO.QST stays in capitals although the
        // entry is intro.qst.
        EXPECT_EQ(Tree(out), QStringList{c.link});
        EXPECT_EQ(Tree(outside), (QStringList{"folder/", "secret.qst"}));
        EXPECT_EQ(ReadFile(secret), (Bytes{7, 7}));
    }
}

TEST(ExtractableEntryNames, Rules) {
    // A name made only of dots is refused at any length, while dots beside other characters are
    // fine, as in "Wait....qmp". Both slashes and the colon are refused wherever they stand.
    const struct {
        QString name;
        bool extractable;
    } cases[] = {
        {"map.qmp", true}, {"Wait....qmp", true}, {".hidden", true}, {"a b.qmp", true},
        {"", false},       {".", false},          {"..", false},     {"....", false},
        {"../a", false},   {"a/b", false},        {"a\\b", false},   {"/a", false},
        {"\\a", false},    {"C:", false},         {"C:a", false},    {"a:b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsExtractableEntryName(c.name), c.extractable) << c.name.toStdString();
}

// The listing reads the stored forms the loader reads, without inflating.
TEST(ListDataPackage, EveryStoredForm) {
    // Fills a name up to the fixed 50 bytes. Reading has to drop the trailing blanks but keep the
    // one inside "a map.qmp".
    const auto padded = [](std::string name) {
        name.resize(50, ' ');
        return Bytes(name.begin(), name.end());
    };
    const Bytes s1 = Zlib(Sequence(10, 1)), s2 = Zlib(Sequence(20, 2)), s3 = Zlib({});
    // First Long 2: three entries with 50-byte names padded with blanks.
    ByteBuilder old;
    // Here the first number is itself the upper bound, so it also comes back as the marker, 2. The
    // other forms start with a marker and store the bound after it.
    old.Long(2, "upper bound");
    old.Raw(padded("INTRO.qst")).Long(10).Long(int32_t(s1.size())).Raw(s1);
    old.Raw(padded("a map.qmp")).Long(20).Long(int32_t(s2.size())).Raw(s2);
    old.Raw(padded("empty.qsc")).Long(0).Long(int32_t(s3.size())).Raw(s3);
    // First Long 100000: no version bytes.
    ByteBuilder current;
    current.Long(100000).Long(0).Long(5).Raw({'x', '.', 'q', 'u', 'i'}).Long(10).Long(int32_t(s1.size())).Raw(s1);
    ByteBuilder versioned;
    versioned.Long(100001).Raw({3, 2, 1}).Long(0).Long(1).Raw({'y'}).Long(20).Long(int32_t(s2.size())).Raw(s2);

    const struct {
        const char* what;
        Bytes bytes;
        int32_t marker;
        uint8_t major;
        std::vector<PackageEntryInfo> entries;
    } cases[] = {
        {"old form",
         old.bytes(),
         2,
         0,
         {{"INTRO.qst", 10, int32_t(s1.size())}, {"a map.qmp", 20, int32_t(s2.size())}, {"empty.qsc", 0, int32_t(s3.size())}}},
        {"no version bytes", current.bytes(), 100000, 0, {{"x.qui", 10, int32_t(s1.size())}}},
        {"versioned", versioned.bytes(), 100001, 3, {{"y", 20, int32_t(s2.size())}}},
    };
    for (const auto& c : cases) {
        // Starts with values no case expects, so a form without version bytes passes only if the
        // call sets major to 0 and does not leave it alone.
        PackageVersion version{9, 9, 9};
        int32_t marker = 0;
        const auto listed = ListDataPackage(c.bytes, 50, &version, &marker);
        EXPECT_EQ(marker, c.marker) << c.what;
        EXPECT_EQ(version.major, c.major) << c.what;
        ASSERT_EQ(listed.size(), c.entries.size()) << c.what;
        for (size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].name, c.entries[i].name) << c.what;
            EXPECT_EQ(listed[i].size, c.entries[i].size) << c.what;
            EXPECT_EQ(listed[i].packedSize, c.entries[i].packedSize) << c.what;
        }
        // The loader reads the same entries back, inflated.
        const auto loaded = ParseDataPackage(c.bytes);
        ASSERT_EQ(loaded.size(), listed.size()) << c.what;
        for (size_t i = 0; i < loaded.size(); ++i) {
            EXPECT_EQ(loaded[i].name, listed[i].name) << c.what;
            EXPECT_EQ(int32_t(loaded[i].bytes.size()), listed[i].size) << c.what;
        }
        // Tries prefixes of length 0, 7, 14 and so on, each shorter than the package. The cuts
        // fall in headers, names, lengths and streams, and each must be noticed from the lengths
        // alone, as the listing does not inflate anything.
        for (size_t cut = 0; cut < c.bytes.size(); cut += 7) {
            EXPECT_THROW(ListDataPackage(std::span(c.bytes.data(), cut)), Error) << c.what << " cut at " << cut;
        }
    }
}

}  // namespace
}  // namespace tk
