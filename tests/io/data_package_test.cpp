/*
 * Checks the data package loader from raw file bytes to the lookups that the game makes.
 * PackageBuilder lays out packages in three stored forms, the fixture writes them to a temporary
 * folder, and LoadDataPackage fills the global PackageEntries, which the find, get, pattern and
 * extraction functions then read. Failures arrive either as a message recorded by the host or as a
 * thrown Error, depending on the raise argument. Loaded entries, the size ceiling and the thread
 * count outlast a single call, so tests set them back.
 */
#include "engine/io/data_package.h"

#include "support/recording_host.h"
#include "engine/base/error.h"
#include "support/byte_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace tk {
namespace {

using testing::ByteBuilder;

// Builds packages from the documented layout, with zlib, independently of
// the reader.
enum class Form { Versioned, Current, Old };

// The name goes into the package unconverted, so a test can store any byte, even a zero.
struct TestEntry {
    std::string name;  // raw name bytes
    Bytes bytes;
};

// Collects entries and lays them out on Build: marker and version if the form has them, upper
// bound, then for each entry its name, uncompressed size, stream size and zlib stream. Build
// leaves the builder unchanged and can be repeated.
class PackageBuilder {
public:
    // The name width matters to the old form only. Level 0 stores the data uncompressed, which
    // makes large package files.
    explicit PackageBuilder(Form form, int32_t oldNameWidth = 50, int level = 9)
        : form_(form), width_(oldNameWidth), level_(level) {}

    PackageBuilder& Add(std::string name, Bytes bytes) {
        entries_.push_back({std::move(name), std::move(bytes)});
        return *this;
    }

    Bytes Build() const {
        ByteBuilder b;
        // The package stores the last index, not the count: four entries give 3 and none gives -1.
        // The cast comes before the subtraction to keep it signed.
        const auto upper = static_cast<int32_t>(entries_.size()) - 1;
        // Only this form carries a version, three single bytes right after the marker. The old
        // form has no marker and starts with the upper bound.
        if (form_ == Form::Versioned) b.Long(100001, "marker").Raw({1, 2, 3}, "version");
        if (form_ == Form::Current) b.Long(100000, "marker");
        b.Long(upper, "upper bound");
        for (const TestEntry& e : entries_) {
            if (form_ == Form::Old) {
                std::string padded = e.name;
                // Pads or cuts to the fixed width, and no length is stored: "a.qmp" at width 50
                // gets 45 blanks.
                padded.resize(static_cast<size_t>(width_), ' ');
                b.Raw(Bytes(padded.begin(), padded.end()), "blank-padded name");
            } else {
                b.Long(static_cast<int32_t>(e.name.size()), "name length")
                    .Raw(Bytes(e.name.begin(), e.name.end()), "name");
            }
            uLongf size = compressBound(e.bytes.size());
            Bytes stream(size);
            EXPECT_EQ(compress2(stream.data(), &size, e.bytes.data(), e.bytes.size(), level_), Z_OK);
            stream.resize(size);
            // Both lengths are written ahead of the stream, so a reader can check or skip an entry
            // without inflating it.
            b.Long(static_cast<int32_t>(e.bytes.size()), "size")
                .Long(static_cast<int32_t>(stream.size()), "stream size");
            b.Raw(stream, "stream");
        }
        return b.bytes();
    }

private:
    Form form_;
    int32_t width_;
    int level_;
    std::vector<TestEntry> entries_;
};

// Gives repeatable contents that differ by seed. Values wrap at 256 and, as 13 is odd, repeat only
// after 256 bytes: seed 5 starts 5, 18, 31.
Bytes Sequence(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        b[i] = uint8_t(seed + i * 13);
    }
    return b;
}

std::vector<QString> EntryNames() {
    std::vector<QString> names;
    for (const PackageEntry& e : PackageEntries) {
        names.push_back(e.name);
    }
    return names;
}

// Gives each test a folder of its own and a host that records messages instead of showing them.
class DataPackage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // These names are process-wide. They show up in the temporary folder's path and the
        // application name also in the message caption.
        QCoreApplication::setOrganizationName("Acme Games");
        QCoreApplication::setApplicationName("Pellmor");
        hooks.Install();
    }
    // Runs while hooks still exists, so the ports are replaced before the host they were installed
    // from is destroyed.
    void TearDown() override {
        InstallPorts({});
        PackageGlobals::ResetAll();
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QString());
    }

    // Opening for writing truncates, so repeated calls with the default name replace the previous
    // package. The file is closed on return, before a caller loads it.
    QString Write(const Bytes& bytes, const QString& name = "DATA.qRC") {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }

    // Errors become a return code and a recorded message here, not an exception. The width 50
    // matches the builder's default.
    int32_t Load(const Bytes& bytes, PackageVersion* version = nullptr) {
        return LoadDataPackage(Write(bytes), false, 50, version);
    }

    QTemporaryDir dir;
    RecordingHost hooks;
};

TEST_F(DataPackage, LoadsEveryStoredForm) {
    const struct {
        const char* what;
        Form form;
        uint8_t major, minor, revision;
    } forms[] = {
        {"marker 100001", Form::Versioned, 1, 2, 3},
        {"marker 100000", Form::Current, 0, 0, 0},
        {"old form", Form::Old, 0, 0, 0},
    };
    for (const auto& f : forms) {
        const Bytes intro = Sequence(100, 1);
        const Bytes ini = {'[', 'a', ']'};
        const Bytes package = PackageBuilder(f.form)
                                  .Add("INTRO.qst", intro)
                                  .Add("DATA.INI", ini)
                                  .Add("0.qit", Bytes{})
                                  .Add("s0.bmp", Sequence(5000, 7))
                                  .Build();
        // Starts from values no form stores, so a form without a version has to set zeros itself.
        PackageVersion version{9, 9, 9};
        ASSERT_EQ(Load(package, &version), 0) << f.what;
        EXPECT_EQ(EntryNames(), (std::vector<QString>{"INTRO.qst", "DATA.INI", "0.qit", "s0.bmp"})) << f.what;
        EXPECT_EQ(PackageEntries[0].bytes, intro) << f.what;
        EXPECT_EQ(PackageEntries[1].bytes, ini) << f.what;
        EXPECT_TRUE(PackageEntries[2].bytes.empty()) << f.what;
        EXPECT_EQ(PackageEntries[3].bytes, Sequence(5000, 7)) << f.what;
        EXPECT_EQ(version.major, f.major) << f.what;
        EXPECT_EQ(version.minor, f.minor) << f.what;
        EXPECT_EQ(version.revision, f.revision) << f.what;
        EXPECT_TRUE(hooks.messages.empty()) << f.what;
    }
}

TEST_F(DataPackage, OldFormFirstLongIsTheUpperBound) {
    const Bytes package = PackageBuilder(Form::Old)
                              .Add("a.qmp", {1})
                              .Add("b.qmp", {2})
                              .Add("INTRO.qst", {3})
                              .Add("name with blanks", {4})
                              .Build();
    // With no marker, the file's first byte is the low byte of the upper bound, 3 for four
    // entries.
    ASSERT_EQ(package[0], 3);
    ASSERT_EQ(Load(package), 0);
    ASSERT_EQ(PackageEntries.size(), 4u);
    EXPECT_EQ(PackageEntries[2].name, "INTRO.qst");
    EXPECT_EQ(PackageEntries[3].name, "name with blanks");  // inner blanks stay

    // The width isn't in the file, so builder and loader have to be given the same one. Here the
    // name is followed by seven blanks.
    const Bytes narrow = PackageBuilder(Form::Old, 12).Add("x.qui", {5}).Build();
    ASSERT_EQ(LoadDataPackage(Write(narrow), false, 12), 0);
    EXPECT_EQ(EntryNames(), std::vector<QString>{"x.qui"});
}

TEST_F(DataPackage, NamesAreWindows1252) {
    // In Windows-1252 the bytes E9, 80 and 92 are é, € and ’. The last two differ from Latin-1,
    // which has control codes there.
    ASSERT_EQ(Load(PackageBuilder(Form::Versioned).Add("caf\xE9 \x80\x92.qmp", {1}).Build()), 0);
    EXPECT_EQ(PackageEntries[0].name, QString::fromUtf8("café €’.qmp"));
    // Case is ignored beyond ASCII too: É finds é.
    EXPECT_EQ(FindPackageEntry(QString::fromUtf8("CAFÉ €’.QMP")), 0);
}

TEST_F(DataPackage, LooksUpNamesInAnyCase) {
    ASSERT_EQ(Load(PackageBuilder(Form::Versioned)
                       .Add("DATA.INI", {1})
                       .Add("INTRO.qst", Sequence(100, 3))
                       .Add("intro.QST", {2})
                       .Build()),
              0);
    for (const char* name : {"INTRO.qst", "intro.qst", "Intro.QST", "INTRO.QST"}) {
        EXPECT_EQ(FindPackageEntry(name), 1) << name;  // the first of equal names
    }
    EXPECT_EQ(FindPackageEntry("missing.qst"), -1);
    EXPECT_EQ(FindPackageEntry(""), -1);

    // A count below the entry's length returns just its first bytes.
    EXPECT_EQ(GetPackageEntry("intro.qst", 20), Bytes(PackageEntries[1].bytes.begin(),
                                                      PackageEntries[1].bytes.begin() + 20));
    EXPECT_EQ(GetPackageEntry("intro.qst", WholePackageEntry), Sequence(100, 3));
    EXPECT_EQ(GetPackageEntry("intro.qst", 99).size(), 99u);
    EXPECT_EQ(GetPackageEntry("intro.qst", 100).size(), 100u);
    // A negative count means the whole entry, whereas 0 below means no bytes.
    EXPECT_EQ(GetPackageEntry("intro.qst", -1).size(), 100u);
    EXPECT_TRUE(GetPackageEntry("intro.qst", 0).empty());

    Bytes copy = GetPackageEntry("DATA.INI");
    copy[0] = 99;
    EXPECT_EQ(PackageEntries[0].bytes, Bytes{1});  // the copy is independent

    try {
        // A missing name throws here, while FindPackageEntry returns -1 and ExtractPackageEntry
        // returns false.
        GetPackageEntry("nothing.qmp");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number, -1);
        EXPECT_EQ(e.text, "Cannot find \"nothing.qmp\" in package.");
    }
}

TEST(PackagePattern, Rules) {
    // The cases fix these rules: * takes any run, even an empty one, ? one character, # one digit,
    // and [ ] one character of a list or range, or one outside it after !. Letters match in either
    // case. An empty [] takes no character, so "a[]b" matches "ab"; a hyphen at the end of a list
    // and *, # inside one stand for themselves.
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"a.qui", "*.qui", true},      {"B.QUI", "*.qui", true},     {"a.quix", "*.qui", false},
        {".qui", "*.qui", true},       {"abc", "a?c", true},         {"ac", "a?c", false},
        {"m7.qmp", "m#.qmp", true},    {"mx.qmp", "m#.qmp", false},  {"Q1", "[a-z]#", true},
        {"q1", "[A-Z]#", true},        {"11", "[a-z]#", false},      {"x", "[!a-c]", true},
        {"B", "[!a-c]", false},        {"-", "[a-]", true},          {"b", "[abc]", true},
        {"ab", "a[]b", true},          {"", "", true},               {"a", "", false},
        {"", "*", true},               {"aaab", "*a*b", true},       {"aaac", "*a*b", false},
        {"*x", "[*]x", true},          {"ax", "[*]x", false},        {"a#", "a[#]", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesPackagePattern(c.text, c.pattern), c.matches) << c.text << " like " << c.pattern;
    }
    // A list that is never closed is an error rather than a mismatch.
    EXPECT_THROW(MatchesPackagePattern("a", "[a"), Error);
}

TEST_F(DataPackage, NextPackageEntryLikeEnumeratesInPackageOrder) {
    ASSERT_EQ(Load(PackageBuilder(Form::Versioned)
                       .Add("menu.qui", {1})
                       .Add("start.qmp", {2})
                       .Add("HUD.QUI", {3})
                       .Build()),
              0);
    EXPECT_EQ(NextPackageEntryLike("*.qui"), "menu.qui");
    // An empty pattern continues the previous one after its last hit, passing over start.qmp.
    EXPECT_EQ(NextPackageEntryLike(""), "HUD.QUI");
    EXPECT_EQ(NextPackageEntryLike(""), "");
    EXPECT_EQ(NextPackageEntryLike(""), "");  // stays past the end
    EXPECT_EQ(NextPackageEntryLike("*.qmp"), "start.qmp");  // a new pattern restarts
    EXPECT_EQ(NextPackageEntryLike(""), "");
    // Going back to an earlier pattern starts from the first entry again; its old place isn't
    // remembered.
    EXPECT_EQ(NextPackageEntryLike("*.qui"), "menu.qui");
}

TEST(PackageEntryScanTest, ScansKeepTheirOwnPlace) {
    const std::vector<PackageEntry> entries = {{"menu.qui", {}}, {"start.qmp", {}}, {"HUD.QUI", {}}, {"end.qmp", {}}};
    PackageEntryScan interfaces, maps;
    // The two scans take turns over the same list, so a shared place or pattern would give wrong
    // names below.
    EXPECT_EQ(interfaces.Next(entries, "*.qui"), "menu.qui");
    EXPECT_EQ(maps.Next(entries, "*.qmp"), "start.qmp");
    EXPECT_EQ(interfaces.Next(entries, ""), "HUD.QUI");
    EXPECT_EQ(maps.Next(entries, ""), "end.qmp");
    EXPECT_EQ(interfaces.Next(entries, ""), "");
    maps.Reset();
    EXPECT_EQ(maps.Next(entries, ""), "");  // no pattern: only an empty name would match
    EXPECT_EQ(maps.Next(entries, "s*"), "start.qmp");
}

TEST_F(DataPackage, LastPackageNumber) {
    ASSERT_EQ(Load(PackageBuilder(Form::Versioned)
                       .Add("0.qit", {})
                       .Add("1.QIT", {})
                       .Add("3.qit", {})
                       .Add("01.qt0", {})
                       .Add("1.qt0", {})
                       .Add("2.qso", {})
                       .Add("1.qso", {})
                       .Add("0.qso", {})
                       .Build()),
              0);
    // Counts up from 0 and stops at the first gap: 0 and 1 are there, 2 is not, so 3.qit is never
    // reached.
    EXPECT_EQ(LastPackageNumber("*.qit"), 1);
    EXPECT_EQ(LastPackageNumber("*.QIT"), 1);
    // 1.qt0 doesn't help either, because without a number 0 the count never starts.
    EXPECT_EQ(LastPackageNumber("*.qt0"), -1);  // "01" is not the number 0
    EXPECT_EQ(LastPackageNumber("*.qso"), 2);   // order in the package does not matter
    EXPECT_EQ(LastPackageNumber("*.qdy"), -1);
    // The pattern needs a * where the number goes.
    EXPECT_THROW(LastPackageNumber(".qit"), Error);
}

// Every entry that loads can be found, whatever its name holds; only
// extraction to the disk refuses a name that is not a plain file name.
TEST_F(DataPackage, EveryStoredNameIsFoundButOnlyPlainNamesAreExtracted) {
    // Names with separators or made of dots could point outside the temporary folder, so they are
    // found but not extracted.
    const std::vector<std::string> names = {"../evil.qui", "sub/x.qui", "a\\b.qui", ".", "..", "good.qui"};
    PackageBuilder builder(Form::Versioned);
    for (size_t i = 0; i < names.size(); ++i) builder.Add(names[i], {uint8_t(i + 1)});
    // The explicit length 8 keeps the zero byte and what follows; a plain C string would end after
    // "nul".
    builder.Add(std::string("nul\0.qui", 8), {9});
    ASSERT_EQ(Load(builder.Build()), 0);
    ASSERT_EQ(PackageEntries.size(), names.size() + 1);
    for (size_t i = 0; i < names.size(); ++i) {
        const QString name = QString::fromStdString(names[i]);
        EXPECT_EQ(FindPackageEntry(name), int32_t(i)) << names[i];
        EXPECT_EQ(GetPackageEntry(name), Bytes{uint8_t(i + 1)}) << names[i];
        // True for "good.qui" alone; the other names are refused by return value, without an
        // exception.
        EXPECT_EQ(ExtractPackageEntry(name), name == "good.qui") << names[i];
    }
    EXPECT_EQ(FindPackageEntry(QString::fromUtf16(u"nul\0.qui", 8)), int32_t(names.size()));
    EXPECT_FALSE(ExtractPackageEntry(QString::fromUtf16(u"nul\0.qui", 8)));
    EXPECT_EQ(NextPackageEntryLike("*"), "../evil.qui");
    // From here the pattern passes over "." and "..", which lack the ending, but not over the
    // names with separators.
    EXPECT_EQ(NextPackageEntryLike("*.qui"), "../evil.qui");
    EXPECT_EQ(NextPackageEntryLike(""), "sub/x.qui");
    EXPECT_EQ(NextPackageEntryLike(""), "a\\b.qui");
    EXPECT_EQ(NextPackageEntryLike(""), "good.qui");
    // Removes the file left by extracting good.qui.
    DeletePackageTemp();
}

TEST_F(DataPackage, ExtractsToTheTemporaryFileAndDeletesIt) {
    ASSERT_EQ(Load(PackageBuilder(Form::Versioned).Add("DATA.INI", Sequence(64, 5)).Build()), 0);
    const QString data = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    EXPECT_EQ(PackageTempFolder, data + "/Acme Games/Pellmor");
    const QString temp = PackageTempFolder + "/TEMP.DAT";

    QFile old(temp);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(1000, 'x'));  // longer than the entry
    old.close();

    EXPECT_TRUE(ExtractPackageEntry("data.ini"));
    QFile f(temp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    f.close();
    // Exactly 64 bytes must remain, so the 1000 old ones have to be gone, not merely overwritten
    // at the start.
    EXPECT_EQ(Bytes(written.begin(), written.end()), Sequence(64, 5));

    EXPECT_FALSE(ExtractPackageEntry("missing.ini"));
    DeletePackageTemp();
    EXPECT_FALSE(QFile::exists(temp));
    DeletePackageTemp();  // nothing to delete: nothing happens
}

TEST_F(DataPackage, ExtractionReplacesALinkAtTheTemporaryFile) {
    ASSERT_EQ(Load(PackageBuilder(Form::Versioned).Add("DATA.INI", Sequence(64, 5)).Build()), 0);
    ASSERT_TRUE(QDir().mkpath(PackageTempFolder));
    const QString temp = PackageTempFolder + "/TEMP.DAT";
    const QString elsewhere = dir.filePath("elsewhere.ini");
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("kept");
    other.close();
    // QFile::link doesn't replace an existing file, so a leftover one has to go first.
    QFile::remove(temp);
    ASSERT_TRUE(QFile::link(elsewhere, temp));

    EXPECT_TRUE(ExtractPackageEntry("data.ini"));
    EXPECT_FALSE(QFileInfo(temp).isSymLink());
    QFile f(temp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_EQ(Bytes(written.begin(), written.end()), Sequence(64, 5));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    // Had extraction written through the link, this file would now hold the entry's bytes.
    EXPECT_EQ(other.readAll(), "kept");
    DeletePackageTemp();
}

TEST_F(DataPackage, MissingFileOrFolderGives53AndChangesNothing) {
    ASSERT_EQ(Load(PackageBuilder(Form::Versioned).Add("kept.qmp", {1}).Build()), 0);
    // A folder in place of a file counts as not found, just like an absent path.
    for (const QString& path : {dir.filePath("absent.qRC"), dir.path()}) {
        hooks.messages.clear();
        EXPECT_EQ(LoadDataPackage(path), PackageNotFound) << path.toStdString();
        // Asking for raised errors makes no difference here: the code is still returned and a
        // second message shown.
        EXPECT_EQ(LoadDataPackage(path, true), PackageNotFound) << path.toStdString();
        ASSERT_EQ(hooks.messages.size(), 2u);
        EXPECT_EQ(hooks.messages[0].text, "Could not find:\n" + path);
        EXPECT_EQ(hooks.messages[0].caption, "Pellmor");
        EXPECT_EQ(hooks.messages[0].icon, MessageIcon::Error);
        // The earlier package stays loaded, unlike after a damaged one, which leaves no entries.
        EXPECT_EQ(EntryNames(), std::vector<QString>{"kept.qmp"});
    }
}

TEST_F(DataPackage, DamagedPackagesFailCleanly) {
    const Bytes good = PackageBuilder(Form::Versioned)
                           .Add("INTRO.qst", Sequence(2000, 1))
                           .Add("DATA.INI", Sequence(300, 2))
                           .Build();
    const Bytes single = PackageBuilder(Form::Versioned).Add("INTRO.qst", {1}).Build();
    Bytes corrupted = good;
    corrupted[good.size() - 40] ^= 0x5A;  // inside the last entry's stream
    Bytes tooLarge = PackageBuilder(Form::Current).Add("a", {1, 2, 3}).Build();
    // Offset 13 is the size's low byte, after marker, upper bound, name length and a one-letter
    // name. With byte 16 set as well, the size 3 becomes 0x7F0000FF, about 2.1 billion.
    tooLarge[4 + 4 + 4 + 1] = 0xFF;  // uncompressed size 0x7FFFFFFF
    tooLarge[4 + 4 + 4 + 4] = 0x7F;
    Bytes negativeName = PackageBuilder(Form::Current).Add("a", {1}).Build();
    // Offset 8 starts the name length. Setting its top byte turns 1 into 0x80000001, negative as a
    // signed Long.
    negativeName[8 + 3] = 0x80;
    Bytes manyEntries = PackageBuilder(Form::Current).Add("a", {1}).Build();
    // The bound 0 becomes 0x10000000, which announces 268435457 entries in a file of a few dozen
    // bytes.
    manyEntries[4 + 3] = 0x10;  // upper bound of hundreds of millions
    Bytes negativeBound = PackageBuilder(Form::Old).Build();
    // The old form starts with the bound, here -1 for no entries. Changing the low byte makes it
    // -2, the first value that is no valid bound.
    negativeBound[0] = 0xFE;  // -2
    Bytes shortStream = PackageBuilder(Form::Current).Add("a", {1, 2, 3}).Build();
    shortStream[4 + 4 + 4 + 1] = 4;  // declares 4 bytes, the stream holds 3

    // The cuts fall inside a field: 6 bytes hold the marker and two of three version bytes, and 23
    // bytes hold 15 bytes of head and eight of the nine letters of INTRO.qst.
    const struct {
        const char* what;
        Bytes bytes;
        const char* description;  // start of the description after the number
    } cases[] = {
        {"empty file", Bytes{}, "The data package is truncated"},
        {"cut in the version", Bytes(good.begin(), good.begin() + 6), "The data package is truncated"},
        {"cut in a name", Bytes(single.begin(), single.begin() + 23), "The data package is truncated"},
        {"cut in a stream", Bytes(good.begin(), good.end() - 1), "The data package is truncated"},
        {"corrupted entry", corrupted, "Could not load resource file properly."},
        {"stream shorter than declared", shortStream, "Could not load resource file properly."},
        {"oversized entry", tooLarge, "The data package is damaged"},
        {"negative name length", negativeName, "The data package is damaged"},
        {"too many entries", manyEntries, "The data package is damaged"},
        {"negative upper bound", negativeBound, "The data package is damaged"},
    };
    for (const auto& c : cases) {
        // Loads a good package first, so that finding no entries afterwards shows that the failed
        // load cleared them.
        ASSERT_EQ(Load(good), 0);
        hooks.messages.clear();
        EXPECT_EQ(Load(c.bytes), -1) << c.what;
        EXPECT_TRUE(PackageEntries.empty()) << c.what;
        ASSERT_EQ(hooks.messages.size(), 1u) << c.what;
        const QString text = hooks.messages[0].text;
        EXPECT_TRUE(text.startsWith(QString("Internal error: -1\n") + c.description)) << c.what << ": "
                                                                                      << text.toStdString();
        EXPECT_EQ(hooks.messages[0].icon, MessageIcon::Error) << c.what;
    }
}

TEST_F(DataPackage, TotalSizeIsCheckedAgainstTheCeilingBeforeInflating) {
    SetPackageSizeCeiling(1000);
    // 600 + 400 meets the ceiling of 1000 exactly and is allowed; one byte more in the next
    // package is refused.
    const Bytes fits = PackageBuilder(Form::Versioned).Add("a", Sequence(600, 1)).Add("b", Sequence(400, 2)).Build();
    Bytes tooLarge = PackageBuilder(Form::Versioned).Add("a", Sequence(600, 1)).Add("b", Sequence(401, 2)).Build();
    // The first stream starts at offset 24, and 2 more skip its zlib header. If inflating came
    // first, the message would be about this damage instead of the size.
    tooLarge[4 + 3 + 4 + 4 + 1 + 4 + 4 + 2] ^= 0x5A;  // the first stream is damaged too, but never inflated
    EXPECT_EQ(Load(fits), 0);
    EXPECT_EQ(PackageEntries.size(), 2u);
    hooks.messages.clear();
    EXPECT_EQ(Load(tooLarge), -1);
    EXPECT_TRUE(PackageEntries.empty());
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0].text,
              "Internal error: -1\nThe data package is too large: its entries inflate to 1001 bytes, more than the "
              "1000 bytes of memory it may take.");
    // Without a ceiling of its own the loader takes the machine's memory.
    SetPackageSizeCeiling(0);
    // A ceiling of 0 stands for none set, and the getter then reports the machine's figure,
    // expected above 16 MiB.
    EXPECT_GT(PackageSizeCeiling(), int64_t(1) << 24);
    // The same bytes now pass the size check, so the load gets as far as the damaged stream.
    EXPECT_EQ(Load(tooLarge), -1);
    const QString damaged = hooks.messages.back().text;
    EXPECT_TRUE(damaged.contains(u"Could not load resource file properly.")) << damaged.toStdString();
}

TEST_F(DataPackage, RaiseErrorsHandsTheErrorToTheCaller) {
    // These are the first three bytes of the marker 100001, 0x000186A1 low byte first, so even the
    // marker is cut short. The separate name keeps the next Load from overwriting the file.
    const QString path = Write(Bytes{0xA1, 0x86, 0x01}, "short.qRC");
    ASSERT_EQ(Load(PackageBuilder(Form::Versioned).Add("a", {1}).Build()), 0);
    hooks.messages.clear();
    try {
        LoadDataPackage(path, true);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number, -1);
        EXPECT_TRUE(e.text.startsWith("The data package is truncated")) << e.text.toStdString();
    }
    EXPECT_TRUE(hooks.messages.empty());
    // The earlier entries are cleared even when the error is thrown.
    EXPECT_TRUE(PackageEntries.empty());
}

// Entries of every kind of contents and size, so that the threads finish
// their entries out of order.
PackageBuilder MixedPackage(size_t entries, int level = 9, uint32_t large = 200000) {
    // The fixed seed makes equal arguments give the same package in each run.
    std::mt19937 random(11);
    PackageBuilder builder(Form::Versioned, 50, level);
    for (size_t i = 0; i < entries; ++i) {
        // Every seventh entry from the fourth on is empty, every fifth may reach up to large, and
        // the rest stay below 3000 bytes.
        const size_t size = (i % 7 == 3) ? 0 : random() % (i % 5 == 0 ? large : 3000);
        Bytes bytes(size);
        for (size_t k = 0; k < size; ++k) {
            // Three kinds of contents take turns: random bytes that hardly compress, runs of 64
            // equal bytes, and a repeated text. The text has 11 characters, so the remainder never
            // reaches its closing zero.
            bytes[k] = i % 3 == 0 ? uint8_t(random()) : i % 3 == 1 ? uint8_t(k / 64) : uint8_t("actor door "[k % 11]);
        }
        builder.Add("entry" + std::to_string(i) + ".qmp", std::move(bytes));
    }
    return builder;
}

TEST_F(DataPackage, EveryThreadCountLoadsTheSameEntries) {
    const Bytes package = MixedPackage(97).Build();
    SetPackageLoadThreads(1);
    const std::vector<PackageEntry> alone = ParseDataPackage(package);
    ASSERT_EQ(alone.size(), 97u);
    // 200 is more threads than the 97 entries, and 0 leaves the number to the loader.
    for (const int32_t threads : {2, 3, 8, 200, 0}) {
        SetPackageLoadThreads(threads);
        const std::vector<PackageEntry> shared = ParseDataPackage(package);
        ASSERT_EQ(shared.size(), alone.size()) << threads;
        for (size_t i = 0; i < alone.size(); ++i) {
            EXPECT_EQ(shared[i].name, alone[i].name) << threads << " threads, entry " << i;
            EXPECT_EQ(shared[i].bytes, alone[i].bytes) << threads << " threads, entry " << i;
        }
    }
    // The setting outlives the call, so it goes back to the loader's own choice.
    SetPackageLoadThreads(0);
}

// A file large enough to be read in parts, on one thread and on several.
TEST_F(DataPackage, LargeFileReadInPartsLoadsTheSame) {
    // Level 0 keeps the streams as long as their contents, which gets the file past the size
    // needed.
    const Bytes package = MixedPackage(240, 0, 600000).Build();
    ASSERT_GT(package.size(), size_t(12) << 20);  // three parts of 4 MB
    const QString path = Write(package);
    std::vector<PackageEntry> alone;
    for (const int32_t threads : {1, 3, 7}) {
        SetPackageLoadThreads(threads);
        ASSERT_EQ(LoadDataPackage(path), 0) << threads;
        if (threads == 1) {
            // A copy, because the next load replaces PackageEntries.
            alone = PackageEntries;
            continue;
        }
        ASSERT_EQ(PackageEntries.size(), alone.size()) << threads;
        for (size_t i = 0; i < alone.size(); ++i) {
            EXPECT_EQ(PackageEntries[i].bytes, alone[i].bytes) << threads << " threads, entry " << i;
        }
    }
    SetPackageLoadThreads(0);
}

// A package file is read in parts: heads and names that lie across the
// parts, or are larger than a part, load from the file as from memory, and a
// file cut anywhere fails with the text the same bytes in memory fail with.
TEST_F(DataPackage, AFileLoadsAndFailsAsItsBytesInMemoryDo) {
    // Random contents, whose streams are about as long as they are.
    std::mt19937 random(5);
    PackageBuilder builder(Form::Versioned);
    for (size_t i = 0; i < 12; ++i) {
        // Names run from 1 to 3642 bytes, apart from one of 9000, so that heads and names start at
        // irregular offsets and one name is very long.
        const size_t nameLength = i == 5 ? 9000 : 1 + i * 331;
        Bytes contents(700 + i * 977);
        for (uint8_t& byte : contents) byte = uint8_t(random());
        builder.Add(std::string(nameLength, char('a' + i)), contents);
    }
    const Bytes package = builder.Build();
    ASSERT_GT(package.size(), size_t(16 * 4096));
    const std::vector<PackageEntry> inMemory = ParseDataPackage(package);
    ASSERT_EQ(LoadDataPackage(Write(package), true), 0);
    ASSERT_EQ(PackageEntries.size(), inMemory.size());
    for (size_t i = 0; i < inMemory.size(); ++i) {
        EXPECT_EQ(PackageEntries[i].name, inMemory[i].name) << i;
        EXPECT_EQ(PackageEntries[i].bytes, inMemory[i].bytes) << i;
    }
    // The first cut is at 0, an empty file; later ones land in heads, names and streams alike.
    for (size_t cut = 0; cut < package.size(); cut += 397) {
        const Bytes shorter(package.begin(), package.begin() + ptrdiff_t(cut));
        QString expected, loaded;
        try {
            ParseDataPackage(shorter);
        } catch (const Error& e) {
            expected = e.text;
        }
        try {
            LoadDataPackage(Write(shorter, "cut.qRC"), true);
        } catch (const Error& e) {
            loaded = e.text;
        }
        // Each cut has to fail in memory. Without this check, two loads that both succeeded would
        // compare as equal empty texts.
        ASSERT_FALSE(expected.isEmpty()) << cut;
        EXPECT_EQ(loaded, expected) << cut;
    }
}

TEST_F(DataPackage, DamagedEntriesFailTheSameOnEveryThreadCount) {
    Bytes package = MixedPackage(60).Build();
    // Damage two streams far apart; the load fails as a whole either way.
    package[package.size() / 3] ^= 0x55;
    package[package.size() - 30] ^= 0x55;
    // Taken from the single-thread run. With two damaged streams, threads may meet either one
    // first, yet the reported text must not depend on that.
    QString expected;
    for (const int32_t threads : {1, 2, 5, 16}) {
        SetPackageLoadThreads(threads);
        // Gives the failing load some entries to clear.
        ASSERT_EQ(Load(MixedPackage(3).Build()), 0);
        hooks.messages.clear();
        EXPECT_EQ(Load(package), -1) << threads;
        EXPECT_TRUE(PackageEntries.empty()) << threads;
        ASSERT_EQ(hooks.messages.size(), 1u) << threads;
        if (threads == 1) expected = hooks.messages[0].text;
        EXPECT_EQ(hooks.messages[0].text, expected) << threads;
    }
    SetPackageLoadThreads(0);
}

TEST(ParseDataPackage, EmptyPackageAndEmptyEntry) {
    // An upper bound of -1 means no entries, so the package ends right after it.
    EXPECT_TRUE(ParseDataPackage(ByteBuilder().Long(100000).Long(-1).bytes()).empty());

    // An empty entry stored with no stream at all loads as empty too.
    const Bytes bare = ByteBuilder().Long(100000).Long(0).Long(1).Byte('e').Long(0).Long(0).bytes();
    // The bytes give marker, bound 0, name length 1, the name "e" and two zero lengths.
    // PackageBuilder never makes this, since zlib writes a few bytes even for empty data.
    const auto entries = ParseDataPackage(bare);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "e");
    EXPECT_TRUE(entries[0].bytes.empty());
}

}  // namespace
}  // namespace tk
