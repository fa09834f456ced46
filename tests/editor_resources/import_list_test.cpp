// The resource import window's list: what each file becomes by its
// extension, the conflict check by identifier against the project and the
// rows above, the version gates at their bounds, unreadable files, and
// packages unpacked into temporary files of the list's own.

#include "editor/resources/module/import_list.h"

#include "editor/project/default_records.h"
#include "editor/resources/module/item_export.h"
#include "editor/resources/module/resource_kinds.h"
#include "engine/formats/fields.h"
#include "engine/base/conversions.h"
#include "engine/formats/resource_package.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

// Gives distinct, repeatable identifiers: IdOf(1) is 1, 4, 7 and so on up to 46, wrapping at 256.
// Two different first values differ in every byte, so a test that needs a near match has to change
// a byte itself.
UniqueId IdOf(uint8_t first) {
    UniqueId id;
    for (size_t b = 0; b < id.bytes.size(); ++b) id.bytes[b] = uint8_t(first + 3 * b);
    return id;
}

// Lowest byte first: 100711 (0x00018967) becomes 67 89 01 00. The conversion to unsigned lets the
// shift bring down plain zero bits for negative values too.
void PutLong(Bytes& bytes, int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(uint32_t(value) >> shift));
}

// The head of a resource-set file and a few bytes of record.
Bytes SetFile(int32_t version, const UniqueId& id) {
    // 4 bytes of version, 16 of identifier and 3 of record make 23 bytes. The tests on short files
    // cut into this layout.
    Bytes bytes;
    PutLong(bytes, version);
    bytes.insert(bytes.end(), id.bytes.begin(), id.bytes.end());
    bytes.insert(bytes.end(), {7, 8, 9});
    return bytes;
}

// A package laid out by hand: the version, then each name and data as given.
struct RawEntry {
    // Written as it stands, without a check, so that a test can build packages with names that
    // must be refused.
    std::string name;
    Bytes data;
};
// There is no count of entries; they simply follow one another to the end of the file. One ".qit"
// entry with 23 bytes of data gives 4 + 4 + 4 + 4 + 23 = 39 bytes, and no entries give the 4 bytes
// of the version.
Bytes Package(int32_t version, const std::vector<RawEntry>& entries) {
    Bytes bytes;
    PutLong(bytes, version);
    for (const RawEntry& entry : entries) {
        PutLong(bytes, int32_t(entry.name.size()));
        bytes.insert(bytes.end(), entry.name.begin(), entry.name.end());
        PutLong(bytes, int32_t(entry.data.size()));
        bytes.insert(bytes.end(), entry.data.begin(), entry.data.end());
    }
    return bytes;
}

// The row's action and its three codes.
void ExpectCodes(const ImportListRow& row, int32_t actionId, int32_t conflictId, int32_t conflictResourceId = -1) {
    // The wording follows from the action code, so text and code are checked against each other.
    // The default of -1 for the last code means that no record of the project is in conflict.
    EXPECT_EQ(row.Action, actionId == ImportAsNew ? QStringLiteral("Import") : QStringLiteral("Don't Import"));
    EXPECT_EQ(row.ActionId, actionId);
    EXPECT_EQ(row.ConflictId, conflictId);
    EXPECT_EQ(row.ConflictResourceId, conflictResourceId);
}

class ImportListTest : public ::testing::Test {
protected:
    // The project's records and the defaults are globals shared by the tests, so they are reset
    // before and after each one. Otherwise a record left behind could turn an expected OK into a
    // conflict.
    void SetUp() override {
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("temp")));
        // A folder apart from the one where the tests write their input, so that the files found
        // in it are those the list unpacked.
        list_.TemporaryFolder = Path(QStringLiteral("temp"));
    }
    void TearDown() override {
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
    }

    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    // Returns the full path so that the call can stand inside AddFile. The file is closed, and its
    // data written out, when the function returns.
    QString Write(const QString& name, const Bytes& bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return Path(name);
    }
    // A file that can't be opened is reported as a failure and read as empty, so the comparison in
    // the caller still runs.
    static Bytes Read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        return Bytes(bytes.begin(), bytes.end());
    }
    QStringList TemporaryFolderFiles() const {
        return QDir(list_.TemporaryFolder).entryList(QDir::Files, QDir::Name);
    }
    // A sprite of the category with the identifier and name.
    static void AddSprite(int32_t category, const UniqueId& id, const QString& name) {
        // Appends, so the order of the calls sets the index that a conflict is expected to report.
        // The category must be a valid index into SpriteSets.
        SpriteSet set;
        set.Id = id;
        set.Name = name;
        SpriteSets[size_t(category)].push_back(set);
    }
    // A wrong number of rows is reported but does not stop the test, since this function has to
    // return a row. It therefore needs a list with at least one.
    const ImportListRow& Only() const {
        EXPECT_EQ(list_.Rows.size(), 1u);
        return list_.Rows.back();
    }

    QTemporaryDir folder_;
    ImportList list_;
};

// One path with the row it must produce, and the state of Dirty after that file alone was added.
struct ExtensionCase {
    const char* path;
    const char* type;
    const char* conflict;
    int32_t actionId;
    int32_t conflictId;
    bool dirty;
};

TEST_F(ImportListTest, TheExtensionAloneDecidesTheRowOfFilesThatAreNotResourceSets) {
    // None of these files is created, so the rows must come from the path alone. Upper and lower
    // case extensions are mixed on purpose of the lookup ignoring case. Graphics are to be
    // imported yet leave Dirty false, so Dirty can't be worked out from the action.
    const ExtensionCase cases[] = {
        {"/music/theme.MID", "Sound/Music", "OK", ImportAsNew, ImportNoConflict, true},
        {"/music/song.mo3", "Sound/Music", "OK", ImportAsNew, ImportNoConflict, true},
        {"/sfx/hit.wav", "Sound/Music", "OK", ImportAsNew, ImportNoConflict, true},
        {"/art/tree.jpeg", "Effect", "File is a graphic, and will be made into an effect.", ImportAsNew,
         ImportNoConflict, false},
        {"/art/tree.tga", "Effect", "File is a graphic, and will be made into an effect.", ImportAsNew,
         ImportNoConflict, false},
        {"/models/ship.x", "Invalid Model",
         "Go to a specific section under Resources to add the model to a particular, new resource.", ImportSkip,
         ImportNotImportable, false},
        {"/fonts/serif.TTF", "Invalid Font",
         "Install the font to C:\\WINDOWS\\Fonts, then go to Fonts under Resources to add font to a particular, new "
         "resource.",
         ImportSkip, ImportNotImportable, false},
        {"/old/rock.qro", "Environment",
         "File is an Qel environment object, which is no longer supported - we will allow you to save out its "
         "graphic, however.",
         ImportAsNew, ImportNoConflict, true},
        {"/old/readme.txt", "Unknown", "File is not an actual Qel resource file.", ImportSkip, ImportNotImportable,
         false},
        // The only dot is in a folder's name: the extension runs on through it.
        {"/a.b/file", "Unknown", "File is not an actual Qel resource file.", ImportSkip, ImportNotImportable, false},
        // Arms and sleeves travel inside their body and shirt; 12 is no category.
        {"/s/arms.qc9", "Unknown", "File is not an actual Qel resource file.", ImportSkip, ImportNotImportable, false},
        {"/s/sleeves.qc10", "Unknown", "File is not an actual Qel resource file.", ImportSkip, ImportNotImportable,
         false},
        {"/s/none.qc12", "Unknown", "File is not an actual Qel resource file.", ImportSkip, ImportNotImportable, false},
        {"/s/noextension", "Invalid File", "File has no extension.", ImportSkip, ImportNotImportable, false},
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh list for each case: Dirty starts out false and rows of earlier cases can't
        // affect the result.
        ImportList list;
        AddFile(list, QString::fromUtf8(c.path));
        // Files that can't be imported get a row as well, so the user can read the reason.
        ASSERT_EQ(list.Rows.size(), 1u);
        const ImportListRow& row = list.Rows[0];
        EXPECT_EQ(row.File, QString::fromUtf8(c.path));
        EXPECT_EQ(row.FullFile, QString::fromUtf8(c.path));
        EXPECT_EQ(row.Type, QString::fromUtf8(c.type));
        EXPECT_EQ(row.Conflict, QString::fromUtf8(c.conflict));
        ExpectCodes(row, c.actionId, c.conflictId);
        EXPECT_EQ(list.Dirty, c.dirty);
    }
}

TEST_F(ImportListTest, EveryResourceSetExtensionNamesItsKindAndArray) {
    struct Case {
        const char* extension;
        int32_t kind;
        int32_t subIndex;
    };
    // Tile and sprite sets carry their array's number in the extension and the other kinds use 0.
    // The number can have two digits: ".qc11" is array 11, not array 1 with something after it.
    const Case cases[] = {{".qt0", ResourceTileSets, 0},     {".qt2", ResourceTileSets, 2},
                          {".qc0", ResourceSpriteSets, 0},   {".qc8", ResourceSpriteSets, 8},
                          {".qc11", ResourceSpriteSets, 11}, {".qtu", ResourceTurretSets, 0},
                          {".qdy", ResourceEffects, 0},      {".qit", ResourceItems, 0},
                          {".qve", ResourceVehicleSets, 0},  {".qso", ResourceSounds, 0},
                          {".qdo", ResourceDoorSets, 0},     {".qfo", ResourceFonts, 0},
                          {".qce", ResourceCustomEvents, 0}, {".qat", ResourceActorTemplates, 0},
                          {".qin", ResourceInputSets, 0},    {".qro", ResourceEnvironmentObjects, 0}};
    for (const Case& c : cases) {
        // -7 matches no expected value, so an output the call doesn't set is noticed.
        int32_t kind = -7;
        int32_t subIndex = -7;
        EXPECT_TRUE(ResourceSetExtensionKind(QString::fromLatin1(c.extension), kind, subIndex)) << c.extension;
        EXPECT_EQ(kind, c.kind) << c.extension;
        EXPECT_EQ(subIndex, c.subIndex) << c.extension;
    }
    int32_t kind = 0;
    int32_t subIndex = 0;
    // The package extension is refused too, since a package holds resource sets and is not one
    // itself. ".qc9" and ".qc10" are refused although the numbers around them, 8 and 11, are
    // accepted.
    for (const char* other : {".qc9", ".qc10", ".qc12", ".qt3", ".qrs", ".wav", ""})
        EXPECT_FALSE(ResourceSetExtensionKind(QString::fromLatin1(other), kind, subIndex)) << other;
}

TEST_F(ImportListTest, ASpriteConflictsWithTheRecordOfItsIdentifierInItsOwnCategoryOnly) {
    // Five hats with identifiers starting at 10 to 14. The file's IdOf(14) matches the last of
    // them, so the expected index 4 proves that the search goes past the first records.
    for (uint8_t i = 0; i < 5; ++i) AddSprite(3, IdOf(uint8_t(10 + i)), QStringLiteral("Hat%1").arg(i));
    AddSprite(4, IdOf(40), QStringLiteral("Shoes"));
    // Only the last byte differs: the comparison runs over all sixteen.
    UniqueId almost = IdOf(14);
    // The last byte of IdOf(14) is 14 + 45 = 59 and becomes 58 here. This record stands at index
    // 5, so a comparison that stopped early and kept the last match would report 5 instead of 4.
    almost.bytes[15] ^= 1;
    AddSprite(3, almost, QStringLiteral("Almost"));

    AddFile(list_, Write(QStringLiteral("hat.QC3"), SetFile(FormatVersion, IdOf(14))));
    // The same identifier in another category is free on two counts: category 4 has no such
    // record, and the row above belongs to category 3.
    AddFile(list_, Write(QStringLiteral("hat.qc4"), SetFile(FormatVersion, IdOf(14))));
    ASSERT_EQ(list_.Rows.size(), 2u);
    const ImportListRow& conflict = list_.Rows[0];
    EXPECT_EQ(conflict.Type, QStringLiteral("Sprite"));
    EXPECT_EQ(conflict.Conflict, QStringLiteral("\"Hat4\" already exists."));
    ExpectCodes(conflict, ImportSkip, ImportConflictById, 4);
    const ImportListRow& other = list_.Rows[1];
    EXPECT_EQ(other.Conflict, QStringLiteral("OK"));
    ExpectCodes(other, ImportAsNew, ImportNoConflict);
    EXPECT_TRUE(list_.Dirty);
}

TEST_F(ImportListTest, TheLastReadableVersionIsSearchedAndTheNextIsTooNew) {
    Sound sound;
    sound.Id = IdOf(1);
    sound.Name = QStringLiteral("Bell");
    Sounds.push_back(sound);
    // The two files differ in the version alone and both carry the identifier of the sound above.
    // 100711 is the last version that is searched for conflicts, 100712 the first that is refused.
    AddFile(list_, Write(QStringLiteral("a.qso"), SetFile(100711, IdOf(1))));
    AddFile(list_, Write(QStringLiteral("b.qso"), SetFile(100712, IdOf(1))));
    ASSERT_EQ(list_.Rows.size(), 2u);
    EXPECT_EQ(list_.Rows[0].Conflict, QStringLiteral("\"Bell\" already exists."));
    EXPECT_EQ(list_.Rows[0].ConflictResourceId, 0);
    const ImportListRow& tooNew = list_.Rows[1];
    EXPECT_EQ(tooNew.Type, QStringLiteral("Sound/Music"));
    EXPECT_EQ(tooNew.Conflict, QStringLiteral("Resource is too new for this version of Tessark."));
    // A file that is too new is not reported as a conflict although its identifier is in the
    // project: the codes say not importable, with no record named. The type is still known, from
    // the extension.
    ExpectCodes(tooNew, ImportSkip, ImportNotImportable);
    EXPECT_TRUE(list_.Dirty);
}

TEST_F(ImportListTest, AFileThatCannotBeReadOrIsTooShortIsAnInvalidFileRow) {
    // The head takes 4 + 16 = 20 bytes, so 19 cuts off the last byte of the identifier.
    Bytes nineteen = SetFile(FormatVersion, IdOf(1));
    nineteen.resize(19);
    struct Case {
        QString path;
        const char* conflict;
    };
    // The package that is missing gives the same row as a missing resource set: its type is
    // "Invalid File" and not "Composite Resource".
    const Case cases[] = {
        {Path(QStringLiteral("missing.qit")), "File could not be read."},
        {Write(QStringLiteral("short.qit"), nineteen), "File is too short to be a Qel resource file."},
        {Write(QStringLiteral("empty.qdo"), {}), "File is too short to be a Qel resource file."},
        {Path(QStringLiteral("missing.qrs")), "File could not be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ImportList list;
        AddFile(list, c.path);
        ASSERT_EQ(list.Rows.size(), 1u);
        EXPECT_EQ(list.Rows[0].Type, QStringLiteral("Invalid File"));
        EXPECT_EQ(list.Rows[0].Conflict, QString::fromUtf8(c.conflict));
        ExpectCodes(list.Rows[0], ImportSkip, ImportNotImportable);
        EXPECT_FALSE(list.Dirty);
    }
    // Twenty bytes are enough.
    nineteen.push_back(0);
    // The added byte completes the identifier, with 0 in place of its last byte 46. No record
    // follows it, and the row is still OK: listing needs no more than the head.
    AddFile(list_, Write(QStringLiteral("twenty.qit"), nineteen));
    EXPECT_EQ(Only().Conflict, QStringLiteral("OK"));
}

TEST_F(ImportListTest, ASecondFileOfOneResourceConflictsWithTheFirstRow) {
    // The project is empty in this test, so the conflict can come only from the row above.
    AddFile(list_, Write(QStringLiteral("first.qit"), SetFile(FormatVersion, IdOf(5))));
    AddFile(list_, Write(QStringLiteral("second.qit"), SetFile(FormatVersion, IdOf(5))));
    // The same identifier in another kind is another resource.
    AddFile(list_, Write(QStringLiteral("door.qdo"), SetFile(FormatVersion, IdOf(5))));
    ASSERT_EQ(list_.Rows.size(), 3u);
    EXPECT_EQ(list_.Rows[0].Conflict, QStringLiteral("OK"));
    const ImportListRow& second = list_.Rows[1];
    EXPECT_EQ(second.Conflict, QStringLiteral("The same resource is listed above."));
    // Nothing to overwrite yet: only a new import, with a new identifier, is left.
    ExpectCodes(second, ImportSkip, ImportConflictById, -1);
    EXPECT_EQ(list_.Rows[2].Conflict, QStringLiteral("OK"));
}

TEST_F(ImportListTest, ListingAFileAgainReplacesItsRowAtTheEnd) {
    const QString item = Write(QStringLiteral("sword.qit"), SetFile(FormatVersion, IdOf(1)));
    AddFile(list_, item);
    AddFile(list_, QStringLiteral("/sfx/hit.wav"));
    // The old row is taken out and the new one goes to the end, so sword, hit becomes hit, sword.
    AddFile(list_, item);
    ASSERT_EQ(list_.Rows.size(), 2u);
    EXPECT_EQ(list_.Rows[0].File, QStringLiteral("/sfx/hit.wav"));
    EXPECT_EQ(list_.Rows[1].File, item);
    // The row it replaced is not taken for a second copy of the resource.
    EXPECT_EQ(list_.Rows[1].Conflict, QStringLiteral("OK"));
    // Letter case aside.
    AddFile(list_, QStringLiteral("/SFX/HIT.WAV"));
    // The path matches without regard to case, but the row shows the spelling that was added last.
    ASSERT_EQ(list_.Rows.size(), 2u);
    EXPECT_EQ(list_.Rows[0].File, item);
    EXPECT_EQ(list_.Rows[1].File, QStringLiteral("/SFX/HIT.WAV"));
}

TEST_F(ImportListTest, APackageListsItsEntriesInOrderUnderTemporaryFilesOfItsOwn) {
    const Bytes item = SetFile(FormatVersion, IdOf(1));
    const Bytes sound = SetFile(FormatVersion, IdOf(2));
    const Bytes body = SetFile(FormatVersion, IdOf(3));
    // Four entries but three rows: the ".qfo" entry has no data and is passed over without using
    // up a number, so the sound after it is entry 1.
    const QString package = Write(QStringLiteral("pack.QRS"), Package(ResourcePackageVersion, {{".qit", item},
                                                                                             {".qfo", {}},
                                                                                             {".QSO", sound},
                                                                                             {".qc0", body}}));
    AddFile(list_, package);
    ASSERT_EQ(list_.Rows.size(), 3u);
    const QString temp = list_.TemporaryFolder;
    // The first number is the package's, the second the entry's within it. The extension is put
    // into lower case, so ".QSO" ends up as ".qso".
    const QString names[] = {QStringLiteral("TEMP-0-0.qit"), QStringLiteral("TEMP-0-1.qso"),
                             QStringLiteral("TEMP-0-2.qc0")};
    const QString types[] = {QStringLiteral("Item/Magic"), QStringLiteral("Sound/Music"), QStringLiteral("Sprite")};
    const Bytes* data[] = {&item, &sound, &body};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ImportListRow& row = list_.Rows[i];
        // File names the package the user chose, while FullFile names the unpacked copy that holds
        // the data.
        EXPECT_EQ(row.File, package);
        EXPECT_EQ(row.FullFile, QDir(temp).filePath(names[i]));
        EXPECT_EQ(row.Type, types[i]);
        EXPECT_EQ(row.Conflict, QStringLiteral("OK"));
        EXPECT_EQ(Read(row.FullFile), *data[i]);
    }
    // The counter has moved past the 0 used in the names above and is ready for the next package.
    EXPECT_EQ(list_.PackageCounter, 1);
    EXPECT_TRUE(list_.Dirty);

    // Listed again: new temporary files, and the old rows stay.
    AddFile(list_, package);
    ASSERT_EQ(list_.Rows.size(), 6u);
    // The second pass gets 1 as its package number. With 0 again it would overwrite the files that
    // the first three rows still point to.
    EXPECT_EQ(list_.Rows[3].FullFile, QDir(temp).filePath(QStringLiteral("TEMP-1-0.qit")));
    EXPECT_EQ(list_.Rows[3].Conflict, QStringLiteral("The same resource is listed above."));
    // Three files for each pass; the empty entry left none.
    EXPECT_EQ(TemporaryFolderFiles().size(), 6);

    ClearImportTemporaryFiles(list_);
    EXPECT_TRUE(TemporaryFolderFiles().isEmpty());
    EXPECT_TRUE(list_.TemporaryFiles.isEmpty());
}

TEST_F(ImportListTest, APackageGateIsItsVersionAndAnEmptyPackageListsNothing) {
    // 100000 is the last package version accepted. The file consists of the version alone, which
    // is valid: it adds no row but still moves the package counter on.
    AddFile(list_, Write(QStringLiteral("empty.qrs"), Package(100000, {})));
    EXPECT_TRUE(list_.Rows.empty());
    EXPECT_EQ(list_.PackageCounter, 1);

    // The entry inside is a good one, so the version alone is the reason for the refusal.
    AddFile(list_, Write(QStringLiteral("new.qrs"), Package(100001, {{".qit", SetFile(FormatVersion, IdOf(1))}})));
    const ImportListRow& row = Only();
    EXPECT_EQ(row.Type, QStringLiteral("Composite Resource"));
    EXPECT_EQ(row.Conflict, QStringLiteral("Resource is too new for this version of Tessark."));
    ExpectCodes(row, ImportSkip, ImportNotImportable);
    // Nothing was unpacked, so the row points at the package itself and not at a temporary file.
    EXPECT_EQ(row.FullFile, Path(QStringLiteral("new.qrs")));
    // This list has also taken the empty package, so neither of the two files may mark it as
    // changed.
    EXPECT_FALSE(list_.Dirty);
    EXPECT_TRUE(TemporaryFolderFiles().isEmpty());
}

TEST_F(ImportListTest, APackageWithAnEntryItMayNotHoldIsRefusedWhole) {
    const Bytes set = SetFile(FormatVersion, IdOf(1));
    // One byte is missing at the end: the entry announces 23 bytes of data and 22 are left.
    Bytes cut = Package(ResourcePackageVersion, {{".qit", set}});
    cut.resize(cut.size() - 1);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;  // a part of the row's Conflict
    };
    // An entry's name becomes the end of a temporary file's name, so it must be exactly the
    // extension of a resource kind. In the first case a good entry comes before the bad one, and
    // even that one must leave no row and no file. The last case is shorter than the 4 bytes of
    // the version.
    const Case cases[] = {
        {"traversal", Package(ResourcePackageVersion, {{".qit", set}, {"..\\x.qso", set}}),
         "\"..\\x.qso\" is not the extension of a resource kind."},
        {"slash", Package(ResourcePackageVersion, {{"/../../x.qso", set}}), "is not the extension of a resource kind"},
        {"program", Package(ResourcePackageVersion, {{"a.exe", set}}), "\"a.exe\" is not the extension"},
        {"nested", Package(ResourcePackageVersion, {{".qrs", Package(ResourcePackageVersion, {{".qit", set}})}}),
         "cannot hold another resource package"},
        {"cut", cut, "is more than the"},
        {"short", {1, 2}, "too short to be a resource package"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportList list;
        // The cases share the fixture's folder, because TemporaryFolderFiles looks there for
        // anything left over.
        list.TemporaryFolder = list_.TemporaryFolder;
        AddFile(list, Write(QString::fromLatin1(c.name) + QStringLiteral(".qrs"), c.bytes));
        ASSERT_EQ(list.Rows.size(), 1u);
        EXPECT_EQ(list.Rows[0].Type, QStringLiteral("Composite Resource"));
        // Looks for a part of the text, since the message can say more than the reason given here.
        EXPECT_TRUE(list.Rows[0].Conflict.contains(QLatin1String(c.reason))) << list.Rows[0].Conflict.toStdString();
        ExpectCodes(list.Rows[0], ImportSkip, ImportNotImportable);
        EXPECT_FALSE(list.Dirty);
        EXPECT_TRUE(TemporaryFolderFiles().isEmpty());
    }
    // With the name from the "slash" case, temp/TEMP-0-0/../../x.qso would come out here, beside
    // the temporary folder, where the check of that folder would miss it.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.qso"))));
}

TEST_F(ImportListTest, AnExportedItemPackageConflictsWithTheProjectItCameFrom) {
    // Fills the default records, which the sprite, sound and item below are copied from.
    BuildDefaultRecords();
    SpriteSet body = DefaultSpriteSet;
    body.Name = QStringLiteral("Body");
    // The conflict check goes by identifier, so body, sound and item each need one of their own.
    NewUniqueId(body.Id);
    SpriteSets[PartBody].push_back(body);
    // Stands at index 0 like the body it belongs to. Arms travel inside their body, so the package
    // gets no entry for them and three rows are expected below.
    SpriteSets[PartArms].push_back(DefaultSpriteSet);
    Sound sound = DefaultSound;
    sound.Name = QStringLiteral("Clang");
    NewUniqueId(sound.Id);
    Sounds.push_back(sound);
    Item item = DefaultItem;
    item.Name = QStringLiteral("Sword");
    NewUniqueId(item.Id);
    // The item refers to its sound and its body by index. Both are 0 because the arrays were empty
    // before this test added to them.
    item.UseSound.Index = 0;
    item.ClothingSprites.resize(1);
    item.ClothingSprites[0].Sprites[PartBody] = 0;
    Items.push_back(item);
    const QString package = Path(QStringLiteral("sword.qrs"));
    ExportItemPackage(package, 0);

    AddFile(list_, package);
    ASSERT_EQ(list_.Rows.size(), 3u);
    // The rows follow the order of the package: the item first, then the sound and the body it
    // uses.
    EXPECT_EQ(list_.Rows[0].Conflict, QStringLiteral("\"Sword\" already exists."));
    EXPECT_EQ(list_.Rows[1].Conflict, QStringLiteral("\"Clang\" already exists."));
    EXPECT_EQ(list_.Rows[2].Conflict, QStringLiteral("\"Body\" already exists."));
    // Each record is the first of its own array, so the index is 0 in all three rows.
    for (const ImportListRow& row : list_.Rows) EXPECT_EQ(row.ConflictResourceId, 0);

    // In another project the same package imports whole.
    GameDataGlobals::Reset();
    // A list of its own is needed: in the old one the rows above would count as the same
    // resources, even with the project emptied.
    ImportList other;
    other.TemporaryFolder = list_.TemporaryFolder;
    // Both lists unpack into one folder. Carrying the counter on names the new files TEMP-1-...,
    // so they don't overwrite those of the first list.
    other.PackageCounter = list_.PackageCounter;
    AddFile(other, package);
    ASSERT_EQ(other.Rows.size(), 3u);
    for (const ImportListRow& row : other.Rows) EXPECT_EQ(row.Conflict, QStringLiteral("OK"));
    // Package 1, entry 2: the body comes last, and its category is 0.
    EXPECT_TRUE(other.Rows[2].FullFile.endsWith(QStringLiteral("TEMP-1-2.qc0")));
}

}  // namespace
}  // namespace tk
