// Choosing a project's files for its data package, and writing it.

#include "editor/project/project_packing.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/base/user_folders.h"
#include "engine/io/data_package.h"
#include "engine/session/logs.h"
#include "user_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// Runs the packer on a throwaway project folder full of tiny files and checks the list it picks,
// the package it writes and the lines it logs. SetUp makes the folder and opens the log, Write
// fills folders, and Picked turns the chosen paths into "folder:name" strings that can be compared
// in order. A test that uses the user folders calls MakeUserFolders first, because gameUser_ and
// user_ are set there. Log closes the log to read it, so it comes after the packing calls it
// checks. Settings and package globals are reset on both sides of a test.
class ProjectPacking : public test::UserHome {
protected:
    void SetUp() override {
        test::UserHome::SetUp();
        Restore();
        ASSERT_TRUE(root_.isValid());
        project_ = root_.filePath(QStringLiteral("Dungeon"));
        ASSERT_TRUE(QDir().mkpath(project_));
        ASSERT_TRUE(OpenLog(root_.filePath(QStringLiteral("maplog.txt"))));
    }
    void TearDown() override {
        // Closed here because the log file lies in root_, which is deleted only when the fixture
        // is destroyed.
        CloseLog();
        Restore();
        test::UserHome::TearDown();
    }
    static void Restore() {
        SettingsGlobals::Reset();
        PackageGlobals::Reset();
    }

    // Each file holds its own path, so no two entries can pass for each other.
    static void Write(const QString& folder, const QStringList& names) {
        // A failed ASSERT leaves just this helper; the test itself goes on, with the remaining
        // files unwritten.
        for (const QString& name : names) {
            QFile file(QDir(folder).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
            file.write(file.fileName().toUtf8());
        }
    }
    // The names of the packed paths, with the folder each came from.
    QStringList Picked(PackRequest request) {
        // The request is a copy, so whatever PackProjectFiles writes into it, such as Folder, does
        // not reach the caller's request.
        QStringList names;
        for (const QString& path : PackProjectFiles(request)) {
            const QFileInfo info(path);
            const QString folder = info.absolutePath();
            // A file from none of the three folders keeps its full folder path, so a stray pick is
            // easy to spot in a failed comparison.
            const QString from = folder == QFileInfo(project_).absoluteFilePath() ? QStringLiteral("project")
                                 : folder == gameUser_                              ? QStringLiteral("game")
                                 : folder == user_                                  ? QStringLiteral("user")
                                                                                    : folder;
            names << from + QLatin1Char(':') + info.fileName();
        }
        return names;
    }
    void MakeUserFolders() {
        gameUser_ = QFileInfo(GetGameUserFolder(project_)).absoluteFilePath();
        user_ = QFileInfo(GetUserFolder()).absoluteFilePath();
        // Picked tests for the game's folder before the user's, so equal paths would label every
        // user file "game".
        ASSERT_NE(gameUser_, user_);
        ASSERT_FALSE(gameUser_.startsWith(QFileInfo(project_).absoluteFilePath()));
    }
    QString Log() const {
        // Lines logged after this call are not in the file, so read the log once the packing under
        // test is done.
        CloseLog();
        QFile file(root_.filePath(QStringLiteral("maplog.txt")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll());
    }

    QTemporaryDir root_;
    QString project_;
    QString gameUser_;
    QString user_;
};

TEST_F(ProjectPacking, PicksTheFilesABuiltGameNeedsByName) {
    Write(project_, {// maps and state in any case, test copies among them
                     "Town.qmp", "test~Town.qmp", "main.QUI", "INTRO.QST", "game.qdt", "start.qsc",
                     // floor tile sets 0, 1, 3: the run ends at 1
                     "0.qt0", "1.qt0", "3.qt0",
                     // no sound 0: no sound at all
                     "1.qso", "2.qso",
                     // items 0 to 3; "03" reads as 3, "04" lies past the run
                     "0.qit", "1.qit", "2.qit", "3.qit", "03.qit", "04.qit", "old.qit",
                     // the run is found in any case
                     "0.QC11", "1.qc11", "0.qc9", "0.qve", "0.qro", "0.qtu",
                     // fixed names in any case
                     "s0.bmp", "S1.BMP", "s2.bmp", "DATA.INI", "settings.ini",
                     // never in a build
                     "notes.txt", "icon.ico", "SAVE1.qSV", "Town.qmp.bak", "ERROR.LOG", "README", "DATA.qRC"});
    ASSERT_TRUE(QDir(project_).mkpath(QStringLiteral("sub")));
    // A folder with a map's extension must not be taken for a map.
    ASSERT_TRUE(QDir(project_).mkpath(QStringLiteral("folder.qmp")));
    // Searching subfolders would show here: this 2.qt0 would close the gap between 1.qt0 and
    // 3.qt0, and 0.qso would start the run of sounds.
    Write(project_ + QStringLiteral("/sub"), {"Inner.qmp", "2.qt0", "0.qso"});

    // Name order ignores case, so game.qdt precedes INTRO.QST; 03.qit follows 0.qt0 because '.'
    // sorts before '3'. 0.qc9, 0.qve, 0.qro and 0.qtu are numbered 0 as well, yet are not
    // expected.
    const QStringList build = {"project:0.QC11",   "project:0.qit",    "project:0.qt0",  "project:03.qit",
                               "project:1.qc11",   "project:1.qit",    "project:1.qt0",  "project:2.qit",
                               "project:3.qit",    "project:DATA.INI", "project:game.qdt", "project:INTRO.QST",
                               "project:main.QUI", "project:s0.bmp",   "project:S1.BMP", "project:settings.ini",
                               "project:start.qsc", "project:Town.qmp"};
    PackRequest request{project_};
    EXPECT_EQ(Picked(request), build);

    // A bug report keeps the test copies.
    request.KeepTestCopies = true;
    QStringList report = build;
    report.insert(report.indexOf("project:Town.qmp"), "project:test~Town.qmp");
    EXPECT_EQ(Picked(request), report);

    // Saved games alone add nothing.
    request = {project_};
    // SAVE1.qSV is in the project folder but stays out while IncludeUserFiles is off.
    request.IncludeSavedGames = true;
    EXPECT_EQ(Picked(request), build);
}

TEST_F(ProjectPacking, UserFilesComeFromAllThreeFoldersWithEachNameOnce) {
    MakeUserFolders();
    Write(project_, {"Town.qmp", "notes.txt", "icon.ico", "SAVE1.qSV", "Settings.ini", "0.qit"});
    // 0.qit and SETTINGS.INI lose to the project's copies, and 1.qit lies past the project's run,
    // which ends at 0.
    Write(gameUser_, {"ERROR.LOG", "maplog.txt", "SETTINGS.INI", "SAVE2.qsv", "0.qit", "1.qit", "data.ini"});
    // settings.ini and NOTES.TXT differ from names already taken in case alone, so both count as
    // duplicates.
    Write(user_, {"startup.txt", "settings.ini", "NOTES.TXT", "Tessark.ini"});

    PackRequest request{project_};
    request.IncludeUserFiles = true;
    // The user folders' numbered files count against the project's run.
    const QStringList withoutSaves = {"project:0.qit",    "project:icon.ico", "project:notes.txt",
                                      "project:Settings.ini", "project:Town.qmp", "game:data.ini",
                                      "game:maplog.txt",  "user:startup.txt"};
    // The folders come in a fixed order, project, game, user, and the names are sorted within
    // each.
    EXPECT_EQ(Picked(request), withoutSaves);

    request.IncludeSavedGames = true;
    const QStringList withSaves = {"project:0.qit",     "project:icon.ico",     "project:notes.txt",
                                   "project:SAVE1.qSV", "project:Settings.ini", "project:Town.qmp",
                                   "game:data.ini",     "game:maplog.txt",      "game:SAVE2.qsv",
                                   "user:startup.txt"};
    EXPECT_EQ(Picked(request), withSaves);

    // Each name left out for an earlier one is logged with the one packed.
    const QString log = Log();
    // The line gives the path left out, then the path packed in its place.
    EXPECT_TRUE(log.contains(QDir(gameUser_).filePath("SETTINGS.INI") + ": " + QDir(project_).filePath("Settings.ini")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QDir(user_).filePath("settings.ini"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QDir(user_).filePath("NOTES.TXT"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QDir(gameUser_).filePath("0.qit"))) << log.toStdString();
}

TEST_F(ProjectPacking, AUserFileWhoseNameAPackageCannotHoldIsLeftOutButAGameFileIsNot) {
    MakeUserFolders();
    Write(project_, {"Town.qmp"});
    // The second name starts with two characters outside Latin-1.
    Write(user_, {"notes.txt", QString::fromUtf8("\u65e5\u8a18.txt")});
    PackRequest request{project_};
    request.IncludeUserFiles = true;
    EXPECT_EQ(Picked(request), (QStringList{"project:Town.qmp", "user:notes.txt"}));
    // An empty report is enough: neither callback has to be set.
    EXPECT_NO_THROW(PackProject({}, request));
    const QString log = Log();
    // Matched on both sides of the name, because the log is read as Latin-1 and could not give
    // those characters back.
    EXPECT_TRUE(log.contains(user_ + "/") && log.contains(".txt: a package cannot store its name."))
        << log.toStdString();

    // A game's own file is never dropped from a build: the pack fails.
    Write(project_, {QString::fromUtf8("\u5730\u56f3.qmp")});
    PackRequest build{project_};
    EXPECT_THROW(PackProject({}, build), Error);
    // The successful pack above wrote into this folder, so a failed pack also takes the older
    // package away.
    EXPECT_FALSE(QFileInfo::exists(QDir(project_).filePath("DATA.qRC")));
}

TEST_F(ProjectPacking, AnEmptyFolderStandsForTheOpenProject) {
    Write(project_, {"Town.qmp"});
    GameFolder = project_;
    PackRequest request;
    EXPECT_EQ(PackProjectFiles(request), QStringList{QDir(project_).filePath("Town.qmp")});
    // The packer fills in the folder it used, so the caller can read it from the request.
    EXPECT_EQ(request.Folder, project_);
}

TEST_F(ProjectPacking, NothingToPackIsAnErrorAndLeavesNoPackage) {
    // None of these qualifies: a user file without IncludeUserFiles, a test copy, a number 4 with
    // no run from 0 before it, and a package.
    Write(project_, {"notes.txt", "test~Town.qmp", "4.qit", "DATA.qRC"});
    for (const QString& folder : {project_, root_.filePath("missing")}) {
        PackRequest request{folder};
        EXPECT_THROW(PackProjectFiles(request), Error) << folder.toStdString();
        EXPECT_THROW(PackProject({}, request), Error) << folder.toStdString();
    }
    // The package written above is gone although there was nothing to replace it with.
    EXPECT_FALSE(QFileInfo::exists(QDir(project_).filePath("DATA.qRC")));
}

TEST_F(ProjectPacking, WritesThePackageThatTheGameReadsBack) {
    Write(project_, {"Town.qmp", "test~Town.qmp", "0.qit", "1.qit", "INTRO.QST", "notes.txt"});
    // An older package in another case is the one replaced.
    Write(project_, {"data.qrc"});

    std::vector<float> maximum;
    std::vector<float> values;
    int pumps = 0;
    PackageReport report;
    report.progress = [&](float value) { values.push_back(value); };
    report.pumpEvents = [&] { ++pumps; };
    PackRequest request{project_};
    request.SetProgressMaximum = [&](float value) { maximum.push_back(value); };
    PackProject(report, request);

    // Four files qualify, so the maximum is 4, the progress goes from 0 to 4, and events are
    // pumped once per file.
    EXPECT_EQ(maximum, std::vector<float>{4});
    EXPECT_EQ(values, (std::vector<float>{0, 1, 2, 3, 4}));
    EXPECT_EQ(pumps, 4);
    const QString package = QDir(project_).filePath("data.qrc");
    // QDir matches name filters without regard to case, so a second package under another spelling
    // would be listed too.
    EXPECT_EQ(QDir(project_).entryList({"*.qrc"}, QDir::Files), QStringList{"data.qrc"});
    ASSERT_EQ(LoadDataPackage(package), 0);
    QStringList names;
    for (const PackageEntry& entry : PackageEntries) {
        names << entry.name;
        // Write stored each file's own path as its content, so the entry's name is enough to work
        // out the expected bytes.
        const QByteArray path = QDir(project_).filePath(entry.name).toUtf8();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(entry.bytes.data()), qsizetype(entry.bytes.size())), path);
    }
    EXPECT_EQ(names, (QStringList{"0.qit", "1.qit", "INTRO.QST", "Town.qmp"}));
}

TEST_F(ProjectPacking, ACancelLeavesNoPackage) {
    Write(project_, {"Town.qmp", "0.qit", "1.qit"});
    Write(project_, {"DATA.qRC"});
    PackageReport report;
    // Throwing from the event pump is how a cancel reaches the packer while it is at work.
    report.pumpEvents = [] { throw Error(-1, QStringLiteral("Cancelled.")); };
    PackRequest request{project_};
    EXPECT_THROW(PackProject(report, request), Error);
    // Hidden files are listed as well, so a half-written temporary file would show; the older
    // package is gone too.
    EXPECT_EQ(QDir(project_).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"0.qit", "1.qit", "Town.qmp"}));
}

}  // namespace
}  // namespace tk
