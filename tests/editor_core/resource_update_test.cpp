// The template resources a project lacks or has older, and copying them in.

#include "editor/project/resource_update.h"

#include "editor/project/editor_paths.h"
#include "editor/project/genres.h"
#include "engine/base/settings.h"
#include "engine/io/atomic_file.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/session/logs.h"
#include "support/full_disk.h"
#include "support/resource_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

// Exercises the scan that compares template resource files with a project's own, and the copy step
// that acts on its result. The fixture builds a throwaway folder tree, points the editor share
// folder, GameFolder and the genre key at it, and the tests write small files that carry a version
// and an identifier. ScanResourceUpdates reads those from disk and returns entries with a kind, a
// display text and a tag of paths, which DoResourceUpdate then takes to copy files. The folders
// and the genre are process-wide state, so the fixture resets them before and after a test.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk {
namespace {

// Builds a file's bytes from a version number, a one-character identifier and a payload; the scan
// reads the first two, the copy tests compare the whole.
const auto Resource = &test::ResourceFile;

class ResourceUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        Restore();
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("share/Template")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("project")));
        SetEditorShareFolder(root_.filePath(QStringLiteral("share")));
        GameFolder = root_.filePath(QStringLiteral("project"));
        // "Base Pro" is the tag list that the scan turns into template folder names. GenreKey
        // below has to name this same genre, or the scan would have no tags to work from.
        AddGenre(QStringLiteral("Test"), QStringLiteral("Test"), QStringLiteral("Base Pro"), QString(), false);
        GameSettings.GenreKey = QStringLiteral("Test");
        ASSERT_TRUE(OpenLog(root_.filePath(QStringLiteral("log.txt"))));
    }
    // Runs while root_ still exists, so the log file is closed before the folder that holds it is
    // deleted.
    void TearDown() override {
        CloseLog();
        Restore();
    }
    static void Restore() {
        GenreGlobals::Reset();
        GameDataGlobals::ResetAll();
        SetEditorShareFolder(QString());
    }

    // Folder "Base" and name "Sword.qit" give share/Template/Base/Sword.qit under the root. Entry
    // tags are compared with this text, so the separators must match those the scan produces.
    QString TemplatePath(const QString& folder, const QString& name) const {
        return root_.filePath(QStringLiteral("share/Template/") + folder + QLatin1Char('/') + name);
    }
    // Reads GameFolder at the time of the call, so it is only meaningful after SetUp has set it.
    QString ProjectPath(const QString& name) const { return GameFolder + QLatin1Char('/') + name; }
        static void Write(const QString& path, const QByteArray& bytes) { test::WriteTestFile(path, bytes); }
    static QByteArray Read(const QString& path) { return test::ReadTestFile(path); }
    void WriteTemplate(const QString& folder, const QString& name, const QByteArray& bytes) {
        Write(TemplatePath(folder, name), bytes);
    }
    void WriteProject(const QString& name, const QByteArray& bytes) { Write(ProjectPath(name), bytes); }
    // Closes the log before reading it back, so call it after the work under test: later messages
    // would have no open log. A file that cannot be opened reads as an empty text, which makes the
    // contains checks fail.
    QString Log() const {
        CloseLog();
        QFile file(root_.filePath(QStringLiteral("log.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    // Joins kind and text, such as "items" and "Updated: Sword" to "items Updated: Sword", so that
    // one list comparison covers kind, text and order. Tags are left out and need their own check.
    static QStringList Texts(const std::vector<ResourceUpdateEntry>& entries) {
        QStringList texts;
        for (const ResourceUpdateEntry& entry : entries) texts << entry.kindKey + QLatin1Char(' ') + entry.text;
        return texts;
    }

    QTemporaryDir root_;
};

// The text after the last dot decides, in any letter case: "Fire.QDY" is objects and "a.b.qdo" is
// doors, but "old.qit.bak" ends in bak and "qit" has no dot, so neither has a kind.
TEST_F(ResourceUpdate, KindsFollowTheLastExtension) {
    struct Case {
        const char* name;
        // The answer without the all-kinds flag; kindWithAll is the answer with it. They differ
        // for .qui, .qin, .qdt and .qat, which have no kind of their own and count as items once
        // the flag is set.
        const char* kind;
        const char* kindWithAll;
    };
    const Case cases[] = {
        {"Sword.qit", "items", "items"},       {"Fire.QDY", "objects", "objects"},
        {"Car.qve", "vehicles", "vehicles"},   {"Gun.qtu", "turrets", "turrets"},
        {"Gate.qdo", "doors", "doors"},        {"Boom.qso", "sounds", "sounds"},
        {"Big.qfo", "fonts", "fonts"},         {"Menu.qui", "", "items"},
        {"Keys.qin", "", "items"},             {"Data.qdt", "", "items"},
        {"Hero.qat", "", "items"},             {"Hero.qc3", "characters", "characters"},
        {"Grass.qt12", "tilesets", "tilesets"}, {"readme.txt", "", ""},
        {"qit", "", ""},                       {"old.qit.bak", "", ""},
        {"a.b.qdo", "doors", "doors"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(ResourceUpdateKind(name, false), QString::fromLatin1(c.kind)) << c.name;
        EXPECT_EQ(ResourceUpdateKind(name, true), QString::fromLatin1(c.kindWithAll)) << c.name;
    }
}

TEST_F(ResourceUpdate, FoldersAreScannedInTagOrderEachOnce) {
    // "Pro Base" stands before "Pro", so the order is not simply each tag followed by its pairs.
    const QStringList expected = {QStringLiteral("Base"), QStringLiteral("Base Base"), QStringLiteral("Base Pro"),
                                  QStringLiteral("Pro Base"), QStringLiteral("Pro"), QStringLiteral("Pro Pro")};
    EXPECT_EQ(ResourceUpdateFolders(QStringLiteral("Base Pro")), expected);
    // A doubled space makes no empty tag, and a repeated tag adds no second round of folders.
    EXPECT_EQ(ResourceUpdateFolders(QStringLiteral("Base  Base")),
              QStringList({QStringLiteral("Base"), QStringLiteral("Base Base")}));
    // The tags ".." and "../Pro" contain a path step and contribute no folder, which leaves what
    // Base alone gives.
    EXPECT_EQ(ResourceUpdateFolders(QStringLiteral(".. Base ../Pro")),
              QStringList({QStringLiteral("Base"), QStringLiteral("Base Base")}));

    // Through the scan: one new effect in each folder, listed in folder order.
    char id = 'a';
    // The identifiers run from 'a' to 'f' and the project is empty, so each file counts as new.
    for (const QString& folder : expected)
        WriteTemplate(folder, folder + QStringLiteral(".qdy"), Resource(100600, id++, "x"));
    // No pair of the genre's tags spells "Other", so this file must stay out of the list.
    WriteTemplate(QStringLiteral("Other"), QStringLiteral("Other.qdy"), Resource(100600, 'z', "x"));
    QStringList texts;
    for (const QString& folder : expected) texts << QStringLiteral("objects NEW: ") + folder;
    EXPECT_EQ(Texts(ScanResourceUpdates(false)), texts);
}

// The rows pin both bounds: the project file must be at least version 100300, and the template
// must be strictly newer. 100299 against 100700 is not listed however new the template is, and
// equal versions are not either.
TEST_F(ResourceUpdate, AnUpdateNeedsANewerTemplateOfAnUpdatableProjectFile) {
    struct Case {
        int32_t projectVersion;
        int32_t templateVersion;
        bool listed;
    };
    const Case cases[] = {
        {100300, 100301, true},  {100500, 100700, true},  {100299, 100700, false},
        {100500, 100500, false}, {100500, 100499, false},
    };
    for (const Case& c : cases) {
        // Number 0 carries an identifier that the template lacks, so only a match by identifier,
        // not by position, leads to 1.qit. The names are the same in each round, so a round
        // overwrites the files of the one before.
        WriteProject(QStringLiteral("0.qit"), Resource(c.projectVersion, 'b', "project"));
        WriteProject(QStringLiteral("1.qit"), Resource(c.projectVersion, 'a', "project"));
        WriteTemplate(QStringLiteral("Base"), QStringLiteral("Sword.qit"),
                      Resource(c.templateVersion, 'a', "template"));
        const std::vector<ResourceUpdateEntry> entries = ScanResourceUpdates(false);
        if (!c.listed) {
            // Empty also means that the template is not offered as new: its identifier is in the
            // project, even if that file cannot be updated.
            EXPECT_TRUE(entries.empty()) << c.projectVersion << " " << c.templateVersion;
            continue;
        }
        ASSERT_EQ(entries.size(), 1u) << c.projectVersion << " " << c.templateVersion;
        EXPECT_EQ(entries[0].kindKey, QStringLiteral("items"));
        EXPECT_EQ(entries[0].text, QStringLiteral("Updated: Sword"));
        // An update's tag is the source path, a bar and the target path. An entry for a new file
        // has the source path alone, as its target number is not settled until the copy.
        EXPECT_EQ(entries[0].tag, TemplatePath(QStringLiteral("Base"), QStringLiteral("Sword.qit")) + QLatin1Char('|') +
                                      ProjectPath(QStringLiteral("1.qit")));
    }
}

TEST_F(ResourceUpdate, AProjectFileIsClaimedOncePerFolder) {
    WriteProject(QStringLiteral("0.qdo"), Resource(100400, 'a', "project"));
    // Two files of one folder with the project file's identifier: the first
    // takes it, the second is new.
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("A Gate.qdo"), Resource(100500, 'a', "first"));
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("B Gate.qdo"), Resource(100500, 'a', "second"));
    // Another folder may list the same project file again.
    WriteTemplate(QStringLiteral("Pro"), QStringLiteral("C Gate.qdo"), Resource(100500, 'a', "third"));
    // Base comes before Pro, and the files within Base go by name, which is why A Gate and not B
    // Gate gets the match.
    EXPECT_EQ(Texts(ScanResourceUpdates(false)),
              QStringList({QStringLiteral("doors Updated: A Gate"), QStringLiteral("doors NEW: B Gate"),
                           QStringLiteral("doors Updated: C Gate")}));
}

TEST_F(ResourceUpdate, ProjectFilesAreMatchedInAnyLetterCase) {
    WriteProject(QStringLiteral("0.QSO"), Resource(100400, 'a', "project"));
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("Bell.qso"), Resource(100500, 'a', "template"));
    const std::vector<ResourceUpdateEntry> entries = ScanResourceUpdates(false);
    ASSERT_EQ(entries.size(), 1u);
    // The tag keeps the name as it is on disk. With "0.qso" instead, a copy on a case-sensitive
    // file system would create a second file beside the old one.
    EXPECT_TRUE(entries[0].tag.endsWith(QStringLiteral("|") + ProjectPath(QStringLiteral("0.QSO"))));
}

TEST_F(ResourceUpdate, OtherKindsOnlyWithAllKinds) {
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("HUD.qui"), Resource(100500, 'a', "x"));
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("Hero.qat"), Resource(100500, 'b', "x"));
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("notes.txt"), Resource(100500, 'c', "x"));
    EXPECT_TRUE(ScanResourceUpdates(false).empty());
    // Hero before HUD shows that names sort without regard to case; by character code the capital
    // U would put HUD first. The .txt file stays out even with all kinds.
    EXPECT_EQ(Texts(ScanResourceUpdates(true)),
              QStringList({QStringLiteral("items NEW: Hero"), QStringLiteral("items NEW: HUD")}));
}

TEST_F(ResourceUpdate, UnreadableHeadsAreSkippedAndLogged) {
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("Short.qit"), QByteArray("tiny"));
    // This broken file comes before the one that matches, so the scan must go on past it to find
    // 1.qit.
    WriteProject(QStringLiteral("0.qit"), QByteArray("cut"));
    WriteProject(QStringLiteral("1.qit"), Resource(100400, 'a', "project"));
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("Sword.qit"), Resource(100500, 'a', "template"));
    EXPECT_EQ(Texts(ScanResourceUpdates(false)), QStringList({QStringLiteral("items Updated: Sword")}));
    const QString log = Log();
    EXPECT_TRUE(log.contains(TemplatePath(QStringLiteral("Base"), QStringLiteral("Short.qit")))) << log.toStdString();
    EXPECT_TRUE(log.contains(ProjectPath(QStringLiteral("0.qit")))) << log.toStdString();
}

TEST_F(ResourceUpdate, ANewEffectTakesTheFirstFreeNumberAndTheNextIsDeletedAndLogged) {
    // The project's identifiers are capitals and the template's is a small 'f', so Fire matches
    // nothing and is listed as new.
    for (int number = 0; number < 10; ++number)
        WriteProject(QStringLiteral("%1.qdy").arg(number), Resource(100600, char('A' + number), "own"));
    // With 0 to 9 taken and 10 free, numbers 11 and 12 lie beyond the gap. Filling 10 would join
    // them to the run; deleting 11 keeps a gap after the new file, and 12 is left alone.
    WriteProject(QStringLiteral("11.qdy"), Resource(100600, 'Z', "stray"));
    WriteProject(QStringLiteral("12.qdy"), Resource(100600, 'Y', "kept"));
    const QByteArray fire = Resource(100600, 'f', "fire");
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("Fire.qdy"), fire);
    const std::vector<ResourceUpdateEntry> entries = ScanResourceUpdates(false);
    ASSERT_EQ(Texts(entries), QStringList({QStringLiteral("objects NEW: Fire")}));

    int failures = 0;
    // The callback gets the source and target of a copy that failed, so a count of zero means that
    // all went through.
    DoResourceUpdate(entries, [&failures](const QString&, const QString&) { ++failures; });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Read(ProjectPath(QStringLiteral("10.qdy"))), fire);
    EXPECT_FALSE(QFile::exists(ProjectPath(QStringLiteral("11.qdy"))));
    EXPECT_EQ(Read(ProjectPath(QStringLiteral("12.qdy"))), Resource(100600, 'Y', "kept"));
    const QString log = Log();
    EXPECT_TRUE(log.contains(ProjectPath(QStringLiteral("11.qdy")))) << log.toStdString();
}

TEST_F(ResourceUpdate, UpdatesReplaceTheirTargetsAndNewFilesNumberOnPerKind) {
    WriteProject(QStringLiteral("0.qit"), Resource(100400, 'a', "old sword"));
    const QByteArray sword = Resource(100500, 'a', "new sword");
    const QByteArray shield = Resource(100500, 'b', "shield");
    const QByteArray helmet = Resource(100500, 'c', "helmet");
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("Sword.qit"), sword);
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("Shield.qit"), shield);
    WriteTemplate(QStringLiteral("Pro"), QStringLiteral("Helmet.qit"), helmet);
    // An empty callback is accepted here. Shield sorts before Sword in Base, and Helmet follows
    // from Pro, so the new files take 1 and 2 while the sword goes back into 0.
    DoResourceUpdate(ScanResourceUpdates(false), {});
    EXPECT_EQ(Read(ProjectPath(QStringLiteral("0.qit"))), sword);
    EXPECT_EQ(Read(ProjectPath(QStringLiteral("1.qit"))), shield);
    EXPECT_EQ(Read(ProjectPath(QStringLiteral("2.qit"))), helmet);
    // The update must not use up a number of its own.
    EXPECT_FALSE(QFile::exists(ProjectPath(QStringLiteral("3.qit"))));
}

TEST_F(ResourceUpdate, AFailedCopyKeepsTheOldFileAndIsReportedWhileOthersGoOn) {
    const QByteArray old = Resource(100400, 'a', "old sword");
    WriteProject(QStringLiteral("0.qit"), old);
    WriteProject(QStringLiteral("1.qit"), Resource(100400, 'b', "axe"));
    WriteTemplate(QStringLiteral("Base"), QStringLiteral("Sword.qit"), Resource(100500, 'a', "new sword"));
    const std::vector<ResourceUpdateEntry> entries = ScanResourceUpdates(false);
    ASSERT_EQ(entries.size(), 1u);

    std::vector<std::pair<QString, QString>> failed;
    // Pairs are kept in the order of the calls, so the indexes below follow the order of the
    // entries.
    auto record = [&failed](const QString& source, const QString& target) { failed.emplace_back(source, target); };
    {
        // Lives only inside this block, so that writing works again before the checks. The project
        // files and the scan are done beforehand.
        const testing::FullDisk full(0);
        // A source that is missing, ahead of the update.
        std::vector<ResourceUpdateEntry> all = {{QStringLiteral("items"), QStringLiteral("NEW: Gone"),
                                                 TemplatePath(QStringLiteral("Base"), QStringLiteral("Gone.qit"))}};
        all.push_back(entries[0]);
        DoResourceUpdate(all, record);
    }

    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].first, TemplatePath(QStringLiteral("Base"), QStringLiteral("Gone.qit")));
    // The missing source is still given a target: 0 and 1 are taken, so the first free number is
    // 2.
    EXPECT_EQ(failed[0].second, ProjectPath(QStringLiteral("2.qit")));
    EXPECT_EQ(failed[1].first, TemplatePath(QStringLiteral("Base"), QStringLiteral("Sword.qit")));
    EXPECT_EQ(failed[1].second, ProjectPath(QStringLiteral("0.qit")));
    EXPECT_EQ(Read(ProjectPath(QStringLiteral("0.qit"))), old);
    EXPECT_EQ(Read(ProjectPath(QStringLiteral("1.qit"))), Resource(100400, 'b', "axe"));
    EXPECT_EQ(QDir(GameFolder).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

}  // namespace
}  // namespace tk
