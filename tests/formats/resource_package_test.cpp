// Resource packages: golden bytes and the round trip, the version gate at
// its boundary, how the entry list ends and skips, and the packages and
// names refused.

#include "engine/formats/resource_package.h"

#include "resource_set_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::ErrorOf;
using testing::SameBytes;
using testing::SameLayout;

// A name as the package stores it: its length, then one byte per character.
ByteBuilder& Name(ByteBuilder& b, const std::string& name, const std::string& field) {
    // The length counts bytes without a terminator. Returning the builder lets a test append a
    // data length of its own choice, such as the negative one below.
    return b.Long(int32_t(name.size()), field + " name length").Raw(Bytes(name.begin(), name.end()), field + " name");
}

// Both lengths match what follows them, so this makes well-formed entries only; tests of damaged
// entries combine Name with their own Long and Raw calls.
ByteBuilder& Entry(ByteBuilder& b, const std::string& name, const Bytes& data, const std::string& field) {
    Name(b, name, field).Long(int32_t(data.size()), field + " data length");
    return b.Raw(data, field + " data");
}

// A header alone, four bytes long, so the first entry starts at offset 4. The error texts expected
// below rely on that.
ByteBuilder Package(int32_t version = ResourcePackageVersion) {
    ByteBuilder b;
    b.Long(version, "version");
    return b;
}

// Keeps the order of the package, so comparing the result checks both which entries were read and
// their sequence.
std::vector<std::string> NamesOf(const ResourcePackage& package) {
    std::vector<std::string> names;
    for (const ResourcePackageEntry& entry : package.Entries) names.push_back(entry.Name.toStdString());
    return names;
}

// The mixed-case extension must come back as it was given: letter case is ignored when a name is
// checked, not changed when it is stored.
TEST(ResourcePackageTest, WritesTheLayoutAndReadsItBack) {
    const std::vector<ResourcePackageEntry> entries = {
        {QStringLiteral(".qit"), {0x11, 0x22, 0x33}},
        {QStringLiteral(".qc11"), {0x44, 0x55}},
        {QStringLiteral(".QSO"), {0x66}},
    };
    ByteBuilder expected = Package();
    Entry(expected, ".qit", {0x11, 0x22, 0x33}, "entry 0");
    Entry(expected, ".qc11", {0x44, 0x55}, "entry 1");
    Entry(expected, ".QSO", {0x66}, "entry 2");
    const Bytes written = BuildResourcePackage(entries);
    EXPECT_TRUE(SameLayout(written, expected));

    // Reads the bytes laid out by hand, not the writer's output, so a mistake shared by writer and
    // reader cannot cancel itself out.
    const ResourcePackage read = ReadResourcePackage(expected.bytes());
    // A literal instead of the constant: raising ResourcePackageVersion makes this fail and draws
    // attention to the format change.
    EXPECT_EQ(read.Version, 100000);
    ASSERT_EQ(read.Entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(read.Entries[i].Name, entries[i].Name) << i;
        EXPECT_EQ(read.Entries[i].Data, entries[i].Data) << i;
    }
    EXPECT_TRUE(SameBytes(BuildResourcePackage(read.Entries), written));
}

// The boundary is tried from both sides: 99999 and 100000 are read, 100001 and INT32_MAX are
// refused.
TEST(ResourcePackageTest, VersionIsRefusedOnlyAboveTheWritersOwn) {
    // Only the version: nothing to import.
    const ResourcePackage empty = ReadResourcePackage(Package(100000).bytes());
    EXPECT_EQ(empty.Version, 100000);
    EXPECT_TRUE(empty.Entries.empty());
    ByteBuilder older = Package(99999);
    Entry(older, ".qdy", {7}, "entry 0");
    EXPECT_EQ(NamesOf(ReadResourcePackage(older.bytes())), std::vector<std::string>{".qdy"});

    // Too new whatever follows: a good entry, a bad one, nothing.
    ByteBuilder good = Package(100001);
    Entry(good, ".qit", {1, 2}, "entry 0");
    // The name in this package would be refused by itself, yet the expected error is the one about
    // the version, so the version has to be checked before any entry is looked at.
    ByteBuilder bad = Package(100001);
    Entry(bad, "../x", {1, 2}, "entry 0");
    for (const Bytes& bytes : {good.bytes(), bad.bytes(), Package(100001).bytes(), Package(INT32_MAX).bytes()}) {
        EXPECT_EQ(ErrorOf([&] { ReadResourcePackage(bytes, QStringLiteral("new.qrs")); }),
                  QStringLiteral("new.qrs: Resource is too new for this version of Tessark."));
    }
}

// These packages are all accepted. Each case puts an odd length at one place and lists the names
// that must survive, which shows whether the reader skipped one entry or stopped.
TEST(ResourcePackageTest, EntryListEndsAndSkipsByItsLengths) {
    struct Case {
        const char* what;
        ByteBuilder bytes;
        std::vector<std::string> names;
    };
    std::vector<Case> cases;
    {
        ByteBuilder b = Package();
        Entry(b, ".qit", {}, "empty");
        // The entry after the skipped one proves that the reader stands at the right offset: with
        // no data to pass over, the next name length follows at once.
        Entry(b, ".qso", {1}, "after");
        cases.push_back({"a zero data length is skipped", b, {".qso"}});
    }
    {
        ByteBuilder b = Package();
        // No data bytes follow the -5. A reader that moved its position by this length would step
        // back five bytes and miss the next entry.
        Name(b, ".qit", "negative").Long(-5, "negative data length");
        Entry(b, ".qdy", {2, 3}, "after");
        cases.push_back({"a negative data length is skipped", b, {".qdy"}});
    }
    {
        ByteBuilder b = Package();
        Entry(b, ".qit", {1}, "first");
        b.Long(0, "ending name length");
        // Well formed, so it would appear in the result if the reader went on past the 0. The two
        // bytes after it must not raise an error either.
        Entry(b, ".qso", {2}, "never read");
        b.Raw({0xFF, 0xFF}, "trailing bytes");
        cases.push_back({"a name length of 0 ends the list", b, {".qit"}});
    }
    {
        ByteBuilder b = Package();
        Entry(b, ".qit", {1}, "first");
        b.Long(-1, "ending name length");
        // Whatever follows the end of the list is ignored; read as another length or name, these
        // bytes could not form a valid entry.
        b.Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "trailing bytes");
        cases.push_back({"a negative name length ends the list", b, {".qit"}});
    }
    {
        ByteBuilder b = Package();
        Entry(b, ".qt2", {9}, "first");
        // Two of the four bytes of a length. Taken as 4 it would fail as longer than the file;
        // read as 0 it ends the list quietly and keeps the first entry.
        b.Raw({4, 0}, "half a name length");
        cases.push_back({"a name length cut short reads 0", b, {".qt2"}});
    }
    {
        ByteBuilder b = Package();
        Entry(b, ".qfo", {9}, "first");
        // The file stops right after the name, so the missing data length counts as 0 and the
        // entry is dropped like one without data.
        Name(b, ".qce", "last");
        cases.push_back({"the end of the file where a data length stands skips the entry", b,
                         {".qfo"}});
    }
    {
        ByteBuilder b = Package();
        Name(b, ".qat", "last").Raw({5, 0, 0}, "three bytes of a data length");
        cases.push_back({"a data length cut short reads 0", b, {}});
    }
    for (const Case& c : cases) {
        // An exception here would fail the test, so each case also asserts that the package is not
        // refused.
        const ResourcePackage package = ReadResourcePackage(c.bytes.bytes());
        EXPECT_EQ(NamesOf(package), c.names) << c.what;
    }
}

// Unlike a length cut short, a complete length that promises more than the file holds refuses the
// whole package. The messages name the entry, the field and, for lengths, the offset.
TEST(ResourcePackageTest, RefusesLengthsBeyondTheFileAndForeignNames) {
    struct Case {
        const char* what;
        ByteBuilder bytes;
        QString error;
    };
    std::vector<Case> cases;
    {
        ByteBuilder b = Package();
        // The length stands right after the four-byte version, hence offset 4, and asks for 5
        // bytes where 4 remain.
        b.Long(5, "name length").Raw({'.', 'q', 'i', 't'}, "four of five");
        cases.push_back({"a name longer than the file", b,
                         QStringLiteral("p.qrs: entry 0: NameLength: The resource package is corrupt: a length of 5 "
                                        "bytes at offset 4 is more than the 4 bytes left.")});
    }
    {
        ByteBuilder b = Package();
        Entry(b, ".qit", {1}, "first");
        // Nothing follows this length, so the error must count 0 bytes left. A reader that
        // reserved the space first would ask for about 2 GB.
        b.Long(INT32_MAX, "huge name length");
        cases.push_back({"a huge name length", b, QStringLiteral("the 0 bytes left")});
    }
    {
        ByteBuilder b = Package();
        // Offset 12 is the version, the name length and the four characters of the name, four
        // bytes each.
        Name(b, ".qso", "short").Long(3, "data length").Raw({1, 2}, "two of three");
        cases.push_back({"data longer than the file", b,
                         QStringLiteral("p.qrs: entry 0: DataLength: The resource package is corrupt: a length of 3 "
                                        "bytes at offset 12 is more than the 2 bytes left.")});
    }
    // Path parts, a missing dot, a trailing space, a byte above ASCII and numbers next to accepted
    // ones, such as .qc9 beside .qc8. The good entry in front makes the bad one entry 1 and shows
    // that a single foreign name refuses everything.
    for (const char* name : {"..", "../0.qit", ".q/t", "/.qit", ".qi\\t", "\\.qit", ".txt", "qit", ".qit ", ".qc9",
                             ".qc10", ".qc12", ".qt3", ".", ".\xE9"}) {
        ByteBuilder b = Package();
        Entry(b, ".qit", {1}, "good");
        Entry(b, name, {1}, "foreign");
        cases.push_back({name, b, QStringLiteral("p.qrs: entry 1: Name: \"%1\" is not the extension of a resource kind.")
                                      .arg(QString::fromLatin1(name))});
    }
    // Nested packages get a message of their own, in either letter case, instead of the one for
    // unknown extensions.
    for (const char* name : {".qrs", ".QRS"}) {
        ByteBuilder b = Package();
        Entry(b, name, {1}, "nested");
        cases.push_back({name, b, QStringLiteral("p.qrs: entry 0: Name: A resource package cannot hold another "
                                                 "resource package.")});
    }
    // An empty file and one of three bytes, one short of a version. Cut-short lengths read as 0,
    // but a cut-short version is an error.
    for (const Bytes& tooShort : {Bytes{}, Bytes{0xA0, 0x86, 0x01}}) {
        ByteBuilder b;
        b.Raw(tooShort, "part of a version");
        cases.push_back({"too short for a version", b,
                         QStringLiteral("p.qrs: The file is too short to be a resource package.")});
    }
    for (const Case& c : cases) {
        const QString error = ErrorOf([&] { ReadResourcePackage(c.bytes.bytes(), QStringLiteral("p.qrs")); });
        // Compares by contains because one case gives just a fragment of its message.
        EXPECT_TRUE(error.contains(c.error)) << c.what << ": " << error.toStdString();
    }
}

TEST(ResourcePackageTest, NamesAreTheKindsWithFilesInAnyLetterCase) {
    for (const char* name : {".qfo", ".qc0", ".qc8", ".QC11", ".qdy", ".qt0", ".Qt2", ".qdo", ".qve", ".qro", ".qtu",
                             ".qit", ".qso", ".qin", ".qce", ".qat"})
        EXPECT_TRUE(IsResourcePackageEntryName(QString::fromLatin1(name))) << name;
    // A character that folds to an ASCII letter is no letter of a name.
    EXPECT_FALSE(IsResourcePackageEntryName(QStringLiteral(".q\u0131t")));
    EXPECT_FALSE(IsResourcePackageEntryName(QStringLiteral(".\u212Aqit")));
}

TEST(ResourcePackageTest, FileIsSavedWholeOrNotAtAll) {
    QTemporaryDir folder;
    // Stops the test if there is no folder to write to. The folder and its contents are deleted
    // when the object goes out of scope.
    ASSERT_TRUE(folder.isValid());
    const std::vector<ResourcePackageEntry> entries = {{QStringLiteral(".qin"), {3, 1, 4}}};
    const QString path = folder.filePath(QStringLiteral("export.qrs"));
    WriteResourcePackageFile(path, entries);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // The file must hold exactly the bytes built in memory, with nothing before or after them.
    EXPECT_TRUE(SameBytes(Bytes(stored.begin(), stored.end()), BuildResourcePackage(entries)));

    // The parent folder does not exist, so saving must report an error, and no file may be found
    // at the path afterwards.
    const QString missing = folder.filePath(QStringLiteral("no folder/export.qrs"));
    EXPECT_FALSE(ErrorOf([&] { WriteResourcePackageFile(missing, entries); }).isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
    // An empty name would end the list and lose the entries after it.
    EXPECT_FALSE(ErrorOf([] { BuildResourcePackage({{QString(), {1}}, {QStringLiteral(".qit"), {2}}}); }).isEmpty());
}

}  // namespace
}  // namespace tk
