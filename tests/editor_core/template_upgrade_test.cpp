// An older project gains, from the template folder beside the editor, what
// came with each later version: each row at the boundary of its version,
// files already there kept (in any letter case), the one interface that is
// replaced, the effects appended after the unbroken run with every stray
// file cleared and logged, and the whole reached through the state reader
// of the editor's session while the player's host adds nothing.

#include "editor/project/template_upgrade.h"

#include "editor/project/editor_paths.h"
#include "editor/project/editor_session.h"
#include "editor/project/project_state.h"
#include "engine/base/settings.h"
#include "engine/formats/fields.h"
#include "engine/formats/game_state_file.h"
#include "engine/hooks/ports.h"
#include "engine/io/byte_stream.h"
#include "engine/load/read_context.h"
#include "engine/model/game_state.h"
#include "engine/render/direct3d.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/world/editor_views.h"
#include "platform/gfx/opengl.h"
#include "user_home.h"
#include "support/headless_media.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace tk {
namespace {

using test::HeadlessMedia;

using Files = std::map<QString, QByteArray>;

// Every template file the upgrade takes, each holding its own path so that a
// copy shows where it came from.
const char* const TemplateFiles[] = {
    "Base/Copy/HUD.qui", "Base/Copy/Loading Screen.qui", "Base/Copy/Character HUD.qui",
    "Base/Copy/Vehicle HUD.qui", "Indie/General.qdo", "Base/Copy/Status.qui", "Base/Copy/Equipment.qui",
    "Base/Copy/Equipment Items.qui", "Base/Copy/Inventory.qui", "Base/Copy/Magic.qui", "Base/Copy/Main Menu.qui",
    "Base/Copy/Party.qui", "Base/Copy/Quit Game.qui", "Base/Copy/Statistics.qui", "Base/Copy/Party Use Item.qui",
    "Base/Copy/Party Use Magic.qui", "Indie/Window Background.qdy", "Indie/Window Border.qdy",
    "Indie/Window Selection.qdy", "Base/Copy/Shop Intro.qui", "Base/Copy/Shop Items.qui",
    "Base/Copy/Shop Trade.qui", "Base/Copy/Inn.qui", "Base/Copy/Input Code.qui", "Indie/Character.qat",
    "Indie/Vehicle.qat", "Indie/Turret.qat", "Base/Dynamic Object.qat", "Base/Actor.qat",
    "Indie/Action Icon Enter.qdy", "Indie/Action Icon Talk.qdy", "Indie/Action Icon Use.qdy",
    "Pro/Action Icon Enter.qdy", "Pro/Action Icon Talk.qdy", "Pro/Action Icon Use.qdy", "Action Icon Enter.qdy",
    "Action Icon Talk.qdy", "Action Icon Use.qdy", "Base/Copy/Full Screen.qui",
};

QByteArray Mark(const QString& templateFile) { return QByteArrayLiteral("template:") + templateFile.toUtf8(); }

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

Files FolderFiles(const QString& folder) {
    Files files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) files[name] = file.readAll();
    }
    return files;
}

// The template file (relative to the template folder) each file a project
// at that version gains comes from, in an empty project of a genre whose
// action icons lie in iconFolder ("" the template folder itself): worked
// out from the version each file came with.
std::map<QString, QString> ExpectedSources(int32_t version, const QString& iconFolder) {
    struct Row {
        int32_t below;
        const char* target;
        const char* source;
    };
    static const Row rows[] = {
        {100434, "HUD.qui", "Base/Copy/HUD.qui"},
        {100463, "Loading Screen.qui", "Base/Copy/Loading Screen.qui"},
        {100469, "Character HUD.qui", "Base/Copy/Character HUD.qui"},
        {100469, "Vehicle HUD.qui", "Base/Copy/Vehicle HUD.qui"},
        {100389, "0.qdo", "Indie/General.qdo"},
        {100553, "Shop Intro.qui", "Base/Copy/Shop Intro.qui"},
        {100553, "Shop Items.qui", "Base/Copy/Shop Items.qui"},
        {100553, "Shop Trade.qui", "Base/Copy/Shop Trade.qui"},
        {100553, "Inn.qui", "Base/Copy/Inn.qui"},
        {100561, "Input Code.qui", "Base/Copy/Input Code.qui"},
        {100617, "0.qat", "Indie/Character.qat"},
        {100617, "1.qat", "Indie/Vehicle.qat"},
        {100617, "2.qat", "Indie/Turret.qat"},
        {100637, "3.qat", "Base/Dynamic Object.qat"},
        {100645, "4.qat", "Base/Actor.qat"},
        {100683, "Full Screen.qui", "Base/Copy/Full Screen.qui"},
    };
    std::map<QString, QString> sources;
    for (const Row& row : rows)
        if (version < row.below) sources[QString::fromLatin1(row.target)] = QString::fromLatin1(row.source);
    int32_t effect = 0;
    if (version < 100496) {
        for (const char* menu : {"Status", "Equipment", "Equipment Items", "Inventory", "Magic", "Main Menu", "Party",
                                 "Quit Game", "Statistics", "Party Use Item", "Party Use Magic"})
            sources[QString::fromLatin1(menu) + ".qui"] = QStringLiteral("Base/Copy/%1.qui").arg(menu);
        for (const char* window : {"Background", "Border", "Selection"})
            sources[QStringLiteral("%1.qdy").arg(effect++)] = QStringLiteral("Indie/Window %1.qdy").arg(window);
    }
    if (version < 100657) {
        const QString prefix = iconFolder.isEmpty() ? QString() : iconFolder + u'/';
        for (const char* icon : {"Enter", "Talk", "Use"})
            sources[QStringLiteral("%1.qdy").arg(effect++)] = prefix + QStringLiteral("Action Icon %1.qdy").arg(icon);
    }
    return sources;
}

// The same with the fixture's contents: each file holds its source's path.
Files ExpectedGain(int32_t version, const QString& iconFolder) {
    Files files;
    for (const auto& [target, source] : ExpectedSources(version, iconFolder)) files[target] = Mark(source);
    return files;
}

class TemplateUpgradeTest : public test::UserHome {
protected:
    void SetUp() override {
        UserHome::SetUp();
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
        ProjectStateGlobals::Reset();
        ASSERT_TRUE(share.isValid() && project.isValid());
        SetEditorShareFolder(share.path());
        for (const char* file : TemplateFiles) {
            const QString relative = QString::fromLatin1(file);
            const QString path = TemplateFolder() + u'/' + relative;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            WriteFile(path, Mark(relative));
        }
        GameFolder = project.path();
        GameSettings.GenreKey = QStringLiteral("RPG Pro");
    }
    void TearDown() override {
        CloseLog();
        SetEditorShareFolder({});
        ProjectStateGlobals::Reset();
        PortGlobals::Reset();
        SessionGlobals::ResetAll();
        UserHome::TearDown();
    }

    void Put(const QString& name, const QByteArray& bytes) { WriteFile(project.filePath(name), bytes); }
    Files Project() const { return FolderFiles(project.path()); }

    QTemporaryDir share;
    QTemporaryDir project;
};

TEST_F(TemplateUpgradeTest, EachRowAppliesBelowItsVersionOnlyAndSetsTheStateFlagFromRowNine) {
    const int32_t thresholds[] = {100389, 100434, 100463, 100469, 100496, 100553, 100561, 100617,
                                  100637, 100645, 100657, 100676, 100683};
    for (const int32_t threshold : thresholds) {
        for (const int32_t version : {threshold - 1, threshold}) {
            SCOPED_TRACE(version);
            for (const QString& name : QDir(project.path()).entryList(QDir::Files)) QFile::remove(project.filePath(name));
            StateNeedsSaving = false;
            UpgradeProjectFromTemplate(version);
            EXPECT_EQ(Project(), ExpectedGain(version, QStringLiteral("Pro")));
            EXPECT_EQ(StateNeedsSaving, version < 100683);
        }
    }
    // The current version gains nothing.
    for (const QString& name : QDir(project.path()).entryList(QDir::Files)) QFile::remove(project.filePath(name));
    StateNeedsSaving = false;
    UpgradeProjectFromTemplate(FormatVersion);
    EXPECT_TRUE(Project().empty());
    EXPECT_FALSE(StateNeedsSaving);
}

TEST_F(TemplateUpgradeTest, TheOldestProjectGetsEveryRowButTheReplacementAndItsEffectsInTableOrder) {
    UpgradeProjectFromTemplate(100300);
    const Files files = Project();
    EXPECT_EQ(files, ExpectedGain(100300, QStringLiteral("Pro")));
    // The window effects first, the action icons after them.
    ASSERT_EQ(files.count(QStringLiteral("0.qdy")), 1u);
    EXPECT_EQ(files.at(QStringLiteral("0.qdy")), Mark(QStringLiteral("Indie/Window Background.qdy")));
    EXPECT_EQ(files.at(QStringLiteral("3.qdy")), Mark(QStringLiteral("Pro/Action Icon Enter.qdy")));
    EXPECT_EQ(files.at(QStringLiteral("5.qdy")), Mark(QStringLiteral("Pro/Action Icon Use.qdy")));
    EXPECT_TRUE(StateNeedsSaving);
}

TEST_F(TemplateUpgradeTest, FullScreenIsReplacedOnlyBetweenItsTwoVersions) {
    const struct {
        int32_t version;
        bool replaced;
    } cases[] = {{100670, false}, {100675, false}, {100676, true}, {100680, true}, {100682, true}, {100683, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Put(QStringLiteral("Full Screen.qui"), QByteArrayLiteral("the designer's own"));
        UpgradeProjectFromTemplate(c.version);
        EXPECT_EQ(Project().at(QStringLiteral("Full Screen.qui")),
                  c.replaced ? Mark(QStringLiteral("Base/Copy/Full Screen.qui")) : QByteArrayLiteral("the designer's own"));
    }
}

TEST_F(TemplateUpgradeTest, AnInterfaceThatCannotBeReadFromTheTemplateLeavesTheProjectsOwn) {
    ASSERT_TRUE(QFile::remove(TemplateFolder() + QStringLiteral("/Base/Copy/Full Screen.qui")));
    Put(QStringLiteral("Full Screen.qui"), QByteArrayLiteral("the designer's own"));
    UpgradeProjectFromTemplate(100680);
    EXPECT_EQ(Project().at(QStringLiteral("Full Screen.qui")), QByteArrayLiteral("the designer's own"));
    EXPECT_TRUE(StateNeedsSaving);
}

TEST_F(TemplateUpgradeTest, EffectsFollowTheUnbrokenRunAndEveryStrayFileClearedIsLogged) {
    for (int32_t n : {0, 1, 2, 3, 4, 6, 11}) Put(QStringLiteral("%1.qdy").arg(n), QByteArray("own ") + QByteArray::number(n));
    const QString log = project.filePath(QStringLiteral("maplog.txt"));
    ASSERT_TRUE(OpenLog(log));
    UpgradeProjectFromTemplate(100495);
    CloseLog();
    const Files files = Project();
    for (int32_t n = 0; n <= 4; ++n)
        EXPECT_EQ(files.at(QStringLiteral("%1.qdy").arg(n)), QByteArray("own ") + QByteArray::number(n));
    // The window effects in 5 to 7 (the stray 6 gone), the icons in 8 to 10
    // (the stray 11 gone).
    EXPECT_EQ(files.at(QStringLiteral("5.qdy")), Mark(QStringLiteral("Indie/Window Background.qdy")));
    EXPECT_EQ(files.at(QStringLiteral("6.qdy")), Mark(QStringLiteral("Indie/Window Border.qdy")));
    EXPECT_EQ(files.at(QStringLiteral("7.qdy")), Mark(QStringLiteral("Indie/Window Selection.qdy")));
    EXPECT_EQ(files.at(QStringLiteral("8.qdy")), Mark(QStringLiteral("Pro/Action Icon Enter.qdy")));
    EXPECT_EQ(files.at(QStringLiteral("10.qdy")), Mark(QStringLiteral("Pro/Action Icon Use.qdy")));
    EXPECT_EQ(files.count(QStringLiteral("11.qdy")), 0u);
    const QStringList lines = QString::fromLatin1(FolderFiles(project.path()).at(QStringLiteral("maplog.txt")))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("/6.qdy\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("0 to 4"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("/11.qdy\""))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("0 to 7"))) << lines[1].toStdString();
}

TEST_F(TemplateUpgradeTest, TheActionIconsComeFromTheGenresFolder) {
    const struct {
        const char* genre;
        const char* folder;
    } cases[] = {{"RPG Indie", "Indie"}, {"RPG Pro", "Pro"}, {"Platformer", ""}, {"Blank", ""}, {"rpg pro", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.genre);
        for (const QString& name : QDir(project.path()).entryList(QDir::Files)) QFile::remove(project.filePath(name));
        GameSettings.GenreKey = QString::fromLatin1(c.genre);
        UpgradeProjectFromTemplate(100650);
        EXPECT_EQ(Project(), ExpectedGain(100650, QString::fromLatin1(c.folder)));
    }
}

TEST_F(TemplateUpgradeTest, FilesAlreadyThereInAnyCaseStayAndAMissingTemplateAddsNothing) {
    Put(QStringLiteral("0.qat"), QByteArrayLiteral("own character"));
    Put(QStringLiteral("hud.QUI"), QByteArrayLiteral("own hud"));
    ASSERT_TRUE(QFile::remove(TemplateFolder() + QStringLiteral("/Indie/Vehicle.qat")));
    UpgradeProjectFromTemplate(100430);
    const Files files = Project();
    EXPECT_EQ(files.at(QStringLiteral("0.qat")), QByteArrayLiteral("own character"));
    EXPECT_EQ(files.at(QStringLiteral("hud.QUI")), QByteArrayLiteral("own hud"));
    EXPECT_EQ(files.count(QStringLiteral("HUD.qui")), 0u);
    // The row goes on after the missing template, and nothing partial is left.
    EXPECT_EQ(files.count(QStringLiteral("1.qat")), 0u);
    EXPECT_EQ(files.at(QStringLiteral("2.qat")), Mark(QStringLiteral("Indie/Turret.qat")));
    for (const auto& [name, bytes] : files) EXPECT_FALSE(name.contains(QStringLiteral("tmp"), Qt::CaseInsensitive)) << name.toStdString();
}

// The project state as the editor writes it, at the current version.
Bytes CurrentState() {
    GameSettings.GenreKey = QStringLiteral("RPG Pro");
    ByteStream stream;
    WriteGameState(stream, false, SessionReadContext());
    stream.Trim();
    return stream.buffer;
}

// The state reader hands the stored version to its context's upgrade (the
// reader's own tests show it does, once, after the settings); here that
// context, as the session fills it, reaches the template upgrade through the
// editor's host, and through no other host.
TEST_F(TemplateUpgradeTest, TheEditorsStateReaderUpgradesTheProjectAndOtherHostsDoNot) {
    EditorSession session(project.path());
    EditorProviders providers = session.OwnProviders();
    static NullEditorViews views;
    providers.views = &views;
    providers.media = &HeadlessMedia();
    ASSERT_EQ(session.Start(providers), std::vector<QString>{});
    const ReadContext context = SessionReadContext();
    ASSERT_NE(context.UpgradeProject, nullptr);
    // A state of the current version: read whole, nothing to add.
    const Bytes state = CurrentState();
    ByteStream stream(state);
    ReadGameState(stream, false, GameStateFile, false, context);
    EXPECT_TRUE(stream.atEnd());
    EXPECT_TRUE(Project().empty());
    EXPECT_FALSE(StateNeedsSaving);
    // An older one: what the reader calls with its version.
    GameSettings.GenreKey = QStringLiteral("RPG Indie");
    context.UpgradeProject(100637);
    EXPECT_EQ(Project(), ExpectedGain(100637, QStringLiteral("Indie")));
    EXPECT_TRUE(StateNeedsSaving);

    // Another program's host adds nothing.
    session.End();
    for (const QString& name : QDir(project.path()).entryList(QDir::Files)) QFile::remove(project.filePath(name));
    StateNeedsSaving = false;
    GameFolder = project.path();
    SessionReadContext().UpgradeProject(100300);
    EXPECT_TRUE(Project().empty());
    EXPECT_FALSE(StateNeedsSaving);
}

// The templates the build writes hold every file the rows name, under the
// names the rows look for.
TEST_F(TemplateUpgradeTest, TheBuiltTemplatesGiveAnOldProjectEveryFile) {
    SetEditorShareFolder(QStringLiteral(TK_SHARE_FOLDER));
    const struct {
        const char* genre;
        const char* icons;
    } cases[] = {{"RPG Pro", "Pro"}, {"RPG Indie", "Indie"}, {"Platformer", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.genre);
        for (const QString& name : QDir(project.path()).entryList(QDir::Files)) QFile::remove(project.filePath(name));
        GameSettings.GenreKey = QString::fromLatin1(c.genre);
        UpgradeProjectFromTemplate(100300);
        Files expected;
        for (const auto& [target, source] : ExpectedSources(100300, QString::fromLatin1(c.icons))) {
            QFile file(TemplateFolder() + u'/' + source);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << source.toStdString();
            expected[target] = file.readAll();
        }
        EXPECT_EQ(Project(), expected);
    }
}

}  // namespace
}  // namespace tk
