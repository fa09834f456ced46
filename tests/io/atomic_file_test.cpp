/*
 * Exercises saving through a temporary file that takes the target's place once it is complete. The
 * tests put failing or slow system calls under the writers, then read the folder back with plain
 * QFile calls to see that the old file survives and no temporary file stays behind. AtomicFile is
 * written, optionally finished for reading, and then committed; destroying it without a commit
 * discards it. The write calls and the package entries are global, so they have to be restored
 * after use.
 */
#include "engine/io/atomic_file.h"

#include "engine/base/error.h"
#include "engine/io/compressed_file.h"
#include "engine/io/data_package.h"
#include "engine/io/data_package_writer.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace tk {
namespace {

using testing::FullDisk;

// Adding i >> 8 keeps the pattern from repeating every 256 bytes: with seed 1, byte 0 is 1 and
// byte 256 is 2. A block written at the wrong offset therefore shows.
Bytes Sequence(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed + i * 7 + (i >> 8));
    return b;
}

// Goes around the code under test, so that preparing a file does not depend on it.
void WriteFile(const QString& path, const Bytes& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

Bytes ReadFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so an expected content must not be empty if its
    // presence matters.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = f.readAll();
    return Bytes(data.begin(), data.end());
}

QStringList Files(const QString& folder) {
    // Hidden and system entries are included so that a leftover temporary file is listed even if
    // its name starts with a dot. Folders are left out.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class AtomicSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath("saves");
        sources = dir.filePath("sources");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(sources));
    }
    // The compressed file and the package entries are global and would reach the next test if a
    // save failed halfway.
    void TearDown() override {
        CancelCompressedFile();
        PackageEntries.clear();
        PackageTempFolder.clear();
    }
    QString In(const QString& name) const { return QDir(folder).filePath(name); }

    QTemporaryDir dir;
    QString folder;
    QString sources;
};

// Every writer of the io layer on a disk that fills up before the end, or
// whose sync fails: the save is refused with the system's reason and the old
// file, the only one in its folder, is left as it was.
TEST_F(AtomicSave, AFullDiskLeavesTheOldFileOfEveryWriter) {
    const Bytes old = Sequence(3000, 1);
    const Bytes fresh = Sequence(9000, 2);
    WriteFile(QDir(sources).filePath("Village.qmp"), fresh);
    // Called inside each extraction, so every simulated disk starts from the same single entry.
    const auto loadEntries = [&] {
        PackageEntries = {{QStringLiteral("DATA.INI"), fresh}};
        PackageTempFolder = folder;
    };
    const QString full = QStringLiteral("No space left on device");
    const struct {
        const char* writer;
        const char* target;
        std::function<void()> save;
    } writers[] = {
        {"SaveFileAtomic", "Town.qmp", [&] { SaveFileAtomic(In("Town.qmp"), fresh); }},
        {"CompressedFileWriter", "SAVE0.qSV",
         [&] {
             CompressedFileWriter file;
             file.Begin(In("SAVE0.qSV"));
             file.Write(fresh);
             file.End();
         }},
        {"WriteDataPackage", "DATA.qRC",
         [&] { WriteDataPackage(In("DATA.qRC"), {QDir(sources).filePath("Village.qmp")}); }},
        {"ExtractDataPackage", "DATA.INI",
         [&] {
             loadEntries();
             ExtractDataPackage(folder);
         }},
        {"ExtractPackageEntry", "TEMP.DAT",
         [&] {
             loadEntries();
             // The entry is stored as DATA.INI: the lookup has to ignore case to get as far as
             // writing TEMP.DAT.
             ExtractPackageEntry(QStringLiteral("data.ini"));
         }},
        // The profile functions answer only yes or no.
        {"IniDocument::Save", "SETTINGS.INI",
         [&] {
             // A false result is turned into an Error with the expected text, so this writer fits
             // the common check; its own reason is not examined.
             if (!IniDocument::FromBytes(QByteArray(9000, 'k')).Save(In("SETTINGS.INI"))) Fail(full);
         }},
    };
    const struct {
        const char* disk;
        size_t room;
        // The last disk has unlimited room, so all writes succeed and the failure comes from the
        // sync alone.
        bool syncFails;
    } disks[] = {{"full", 0, false}, {"full after 5 bytes", 5, false}, {"full at the sync", size_t(-1), true}};
    for (const auto& w : writers) {
        for (const auto& d : disks) {
            SCOPED_TRACE(std::string(w.writer) + " on a disk " + d.disk);
            // Clears what the previous round left, so the folder's only file is the target when
            // the save starts.
            for (const QString& name : Files(folder)) QFile::remove(In(name));
            WriteFile(In(w.target), old);
            try {
                // Lives inside the try block and is gone before the handler runs, so the checks
                // below use the ordinary calls again. The old file is written before it for the
                // same reason.
                const FullDisk disk(d.room, d.syncFails);
                w.save();
                ADD_FAILURE() << "saved";
            } catch (const Error& e) {
                // The text before the reason differs between writers, so just the reason is looked
                // for.
                EXPECT_TRUE(e.text.contains(full)) << e.text.toStdString();
            }
            EXPECT_EQ(ReadFile(In(w.target)), old);
            EXPECT_EQ(Files(folder), QStringList{w.target});
        }
    }
}

// Names may hold what looks like a place for a value.
TEST_F(AtomicSave, ErrorsNameThePathAndTheSystemsReason) {
    // Filling a message with chained QString::arg calls would put the reason into the path's own
    // %1 or %2. The expected text is therefore joined with +.
    const QString town = In("Town %1 %2.qmp");
    SaveFileAtomic(town, Bytes{9});
    EXPECT_EQ(Files(folder), QStringList{"Town %1 %2.qmp"});
    // Stays in force to the end of the test, so the package below fails on it too, even without
    // any files to pack.
    const FullDisk disk(0);
    try {
        SaveFileAtomic(town, Bytes{1});
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number, -1);
        EXPECT_EQ(e.text, "Could not save \"" + town + "\": No space left on device.");
    }
    EXPECT_EQ(ReadFile(town), Bytes{9});
    try {
        WriteDataPackage(In("DATA.qRC"), {});
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.text, "Could not write the data package \"" + In("DATA.qRC") + "\": No space left on device.");
    }
}

// A disk that takes a few bytes at a time, and is interrupted now and then.
ssize_t Trickle(int descriptor, const void* data, size_t size, off_t offset) {
    // Every fifth call fails with EINTR and the others take at most 7 bytes, so 1000 bytes need at
    // least 143 successful writes. The writer must advance by what was taken and repeat an
    // interrupted call.
    static int calls = 0;
    if (++calls % 5 == 0) {
        errno = EINTR;
        return -1;
    }
    return ::pwrite(descriptor, data, std::min<size_t>(size, 7), offset);
}

TEST_F(AtomicSave, ShortAndInterruptedWritesAreCarriedOn) {
    // Declared before the calls are replaced, so they are put back even if a save throws.
    struct Restore {
        ~Restore() { SetFileWriteCalls({}); }
    } restore;
    SetFileWriteCalls({&Trickle, nullptr});
    const Bytes bytes = Sequence(1000, 3);
    SaveFileAtomic(In("Town.qmp"), bytes);
    AtomicFile file(In("Header.bin"));
    file.Write(Bytes(30, 0));
    // Patches bytes 2 to 4 without moving the append position: the 5 written next lands at offset
    // 30, after the 30 zeros.
    file.WriteAt(2, Bytes{9, 8, 7});
    file.Write(Bytes{5});
    file.Commit();
    EXPECT_EQ(ReadFile(In("Town.qmp")), bytes);
    Bytes header(31, 0);
    header[2] = 9, header[3] = 8, header[4] = 7, header[30] = 5;
    EXPECT_EQ(ReadFile(In("Header.bin")), header);
}

TEST_F(AtomicSave, AFinishedFileIsReadBeforeItTakesTheTargetsPlace) {
    WriteFile(In("DATA.qRC"), Bytes{1});
    {
        AtomicFile file(In("DATA.qRC"));
        file.Write(Bytes{2, 3});
        // After this the bytes can be read at the temporary path while the target keeps its old
        // content; replacing it takes a commit.
        file.Finish();
        EXPECT_EQ(ReadFile(file.TemporaryPath()), (Bytes{2, 3}));
        EXPECT_EQ(ReadFile(In("DATA.qRC")), Bytes{1});
    }  // dropped without a commit
    EXPECT_EQ(Files(folder), QStringList{"DATA.qRC"});
    EXPECT_EQ(ReadFile(In("DATA.qRC")), Bytes{1});
}

TEST_F(AtomicSave, AReplacedFileKeepsItsPermissionsAndANewOneTakesTheUsual) {
    WriteFile(In("Town.qmp"), Bytes{1});
    // 0640 differs from the 0644 a new file gets under the common mask 022, so inherited
    // permissions can be told from default ones.
    ASSERT_EQ(chmod(QFile::encodeName(In("Town.qmp")).constData(), 0640), 0);
    SaveFileAtomic(In("Town.qmp"), Bytes{2});
    SaveFileAtomic(In("New.qmp"), Bytes{3});
    struct stat replaced {}, created {};
    ASSERT_EQ(stat(QFile::encodeName(In("Town.qmp")).constData(), &replaced), 0);
    ASSERT_EQ(stat(QFile::encodeName(In("New.qmp")).constData(), &created), 0);
    EXPECT_EQ(replaced.st_mode & 07777, 0640u);
    // The mask can be read only by setting it, so it is changed and put back at once.
    const mode_t mask = umask(022);
    umask(mask);
    EXPECT_EQ(created.st_mode & 07777, 0666u & ~mask);
}

TEST_F(AtomicSave, ALinkIsFollowedOrReplacedAsAsked) {
    const QString outside = dir.filePath("outside.qmp");
    WriteFile(outside, Bytes{1});
    ASSERT_TRUE(QFile::link(outside, In("Followed.qmp")));
    ASSERT_TRUE(QFile::link(outside, In("Replaced.qmp")));
    // By default the link's target is rewritten and the link stays.
    SaveFileAtomic(In("Followed.qmp"), Bytes{2});
    EXPECT_TRUE(QFileInfo(In("Followed.qmp")).isSymLink());
    EXPECT_EQ(ReadFile(outside), Bytes{2});
    // With Replace the link itself gives way to a regular file, and the file it pointed to keeps
    // the content of the previous save.
    SaveFileAtomic(In("Replaced.qmp"), Bytes{3}, AtomicLinks::Replace);
    EXPECT_FALSE(QFileInfo(In("Replaced.qmp")).isSymLink());
    EXPECT_EQ(ReadFile(In("Replaced.qmp")), Bytes{3});
    EXPECT_EQ(ReadFile(outside), Bytes{2});
    // A temporary file left beside the followed target would be listed here; the two subfolders
    // are not, since Files skips folders.
    EXPECT_EQ(Files(dir.path()), QStringList{"outside.qmp"});
}

TEST_F(AtomicSave, AFolderInTheWayIsNotReplaced) {
    ASSERT_TRUE(QDir().mkpath(In("Town.qmp")));
    EXPECT_THROW(SaveFileAtomic(In("Town.qmp"), Bytes{1}), Error);
    EXPECT_TRUE(QFileInfo(In("Town.qmp")).isDir());
    // The folder in the way is not counted, so an empty list means the refused save removed its
    // temporary file.
    EXPECT_TRUE(Files(folder).isEmpty());
}

}  // namespace
}  // namespace tk
