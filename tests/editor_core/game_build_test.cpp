// Building a project into an installer bundle or a plain game folder.

#include "editor/project/game_build.h"

#include "editor/project/project_packing.h"
#include "engine/base/error.h"
#include "engine/io/data_package.h"
#include "installer_bundle.h"
#include "support/resource_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk {
namespace {

const auto ReadAll = &test::ReadTestFile;
const auto WriteAll = &test::WriteTestFile;

QByteArray Length(uint32_t value) {
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes.append(static_cast<char>((value >> shift) & 0xFF));
    return bytes;
}

QByteArray Block(const QByteArray& bytes) { return Length(static_cast<uint32_t>(bytes.size())) + bytes; }

std::string Text(setup::ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// A project named Dungeon, an engine folder with stand-in programs (the
// setup program holds the marker itself), and a pack that writes a
// package of known bytes.
class GameBuild : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("Dungeon")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("engine/geometry")));
        project_ = root_.filePath(QStringLiteral("Dungeon"));
        engine_ = root_.filePath(QStringLiteral("engine"));
        WriteAll(engine_ + QStringLiteral("/pellmor-setup"), setup_);
        WriteAll(engine_ + QStringLiteral("/pellmor"), player_);
        WriteAll(engine_ + QStringLiteral("/geometry/libcalvix.so"), library_);
        QFile(engine_ + QStringLiteral("/pellmor")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WriteAll(project_ + QStringLiteral("/icon.ico"), icon_);
        request_.outputText = root_.filePath(QStringLiteral("out/"));
        request_.projectFolder = project_;
        request_.gameName = QStringLiteral("Dungeon");
        request_.engineFolder = engine_;
        request_.pack = [this] { WriteAll(project_ + QStringLiteral("/DATA.qRC"), package_); };
    }

    QString Output(const QString& name = {}) const { return root_.filePath(QStringLiteral("out/") + name); }

    // The failure's message; empty when the build went through.
    QString Build() {
        try {
            BuildGame(request_);
        } catch (const Error& error) {
            return error.text;
        }
        return {};
    }

    QTemporaryDir root_;
    QString project_, engine_;
    GameBuildRequest request_;
    const QByteArray setup_ = "setup Qel program";
    const QByteArray player_ = "player program";
    const QByteArray library_ = "the library";
    QByteArray package_ = "package bytes";
    const QByteArray icon_ = "icon bytes";
};

TEST(GameBuildFolders, TypedFormsOfTheProjectFolderAreRefused) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Dungeon/sub")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Other")));
    const QString project = root.filePath(QStringLiteral("Dungeon"));
    ASSERT_TRUE(QFile::link(project, root.filePath(QStringLiteral("link"))));
    const struct {
        QString typed;
        bool refused;
    } cases[] = {
        {project + QStringLiteral("/"), true},
        {QStringLiteral("  ") + project + QStringLiteral("//  "), true},
        {root.filePath(QStringLiteral("dungeon")), true},
        {root.filePath(QStringLiteral("Dungeon/sub/..")), true},
        {root.filePath(QStringLiteral("./Dungeon/.")), true},
        {root.filePath(QStringLiteral("link")), true},
        {root.filePath(QStringLiteral("Other")), false},
        {root.filePath(QStringLiteral("Dungeon/sub")), false},
        {root.filePath(QStringLiteral("New")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsProjectFolderItself(BuildOutputFolder(c.typed), project), c.refused) << c.typed.toStdString();
    EXPECT_EQ(DefaultBuildOutput(QStringLiteral("/home/u/Desktop"), QStringLiteral("Dungeon")),
              QStringLiteral("/home/u/Desktop/Dungeon Setup/"));
    EXPECT_EQ(BuildOutputFolder(DefaultBuildOutput(QStringLiteral("/d"), QStringLiteral("Dungeon"))),
              QStringLiteral("/d/Dungeon Setup"));
}

TEST(GameBuildFolders, ClosingTextHoldsTheTitleWithoutControlCharacters) {
    const Bytes text = InstallerClosingText(QStringLiteral("Dungeon"));
    EXPECT_EQ(std::string(text.begin(), text.end()), "[game]\r\ntitle=Dungeon");
    EXPECT_EQ(text.size(), 21u);
    const Bytes stripped = InstallerClosingText(QStringLiteral("Dun\r\nge\to\x7Fn\u0085"));
    EXPECT_EQ(std::string(stripped.begin(), stripped.end()), "[game]\r\ntitle=Dungeon");
    const Bytes accented = InstallerClosingText(QStringLiteral("Caf\u00e9 \u20ac \u4e00"));
    EXPECT_EQ(std::string(accented.begin(), accented.end()), "[game]\r\ntitle=Caf\xe9 \x80 ?");
}

TEST_F(GameBuild, TheInstallerBundleIsLaidOutBlockByBlock) {
    request_.hasIcon = true;
    ASSERT_EQ(Build(), QString());
    const QByteArray bundle = ReadAll(Output(QStringLiteral("Dungeon Setup")));
    const QByteArray players = Block("pellmor") + Block(player_) + Block("libcalvix.so") + Block(library_);
    const QByteArray expected = setup_ + "Qel" + Block(players) + Block(package_) + Block(icon_) +
                                Length(21) + "[game]\r\ntitle=Dungeon";
    EXPECT_EQ(bundle, expected);
    EXPECT_TRUE(QFileInfo(Output(QStringLiteral("Dungeon Setup"))).isExecutable());

    const setup::ByteView view(reinterpret_cast<const uint8_t*>(bundle.constData()), static_cast<size_t>(bundle.size()));
    const auto parsed = setup::FindInstallerBundle(view);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Text(parsed->setupProgram), setup_.toStdString());
    EXPECT_EQ(Text(parsed->package), package_.toStdString());
    EXPECT_EQ(Text(parsed->icon), icon_.toStdString());
    EXPECT_EQ(setup::BundleTitle(parsed->closingText), std::string("Dungeon"));
    const auto files = setup::ParsePlayerFiles(parsed->playerFiles);
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 2u);
    EXPECT_EQ((*files)[0].name, "pellmor");
    EXPECT_EQ(Text((*files)[0].bytes), player_.toStdString());
    EXPECT_EQ((*files)[1].name, "libcalvix.so");
    EXPECT_EQ(Text((*files)[1].bytes), library_.toStdString());
    // The package went into the bundle; none is left in the project.
    EXPECT_EQ(QDir(project_).entryList(QDir::Files), QStringList{QStringLiteral("icon.ico")});
    EXPECT_EQ(QDir(Output()).entryList(QDir::Files), QStringList{QStringLiteral("Dungeon Setup")});
}

TEST_F(GameBuild, AGameWithoutAPictureIconGetsAnEmptyIconBlock) {
    request_.hasIcon = false;
    ASSERT_EQ(Build(), QString());
    const QByteArray bundle = ReadAll(Output(QStringLiteral("Dungeon Setup")));
    const QByteArray tail = Block(package_) + Length(0) + Length(21) + "[game]\r\ntitle=Dungeon";
    EXPECT_TRUE(bundle.endsWith(tail));
}

TEST_F(GameBuild, AFailedStepNamesItselfAndLeavesNothingBehind) {
    const QString create = QStringLiteral("Could not create \"Dungeon Setup\". Please make sure to pick a valid "
                                          "folder where you have write access.");
    const QString setup = QStringLiteral("Could not read from \"pellmor-setup\". Please make sure you installed Qel "
                                         "properly. If this problem persists, please report it.");
    const QString player = QStringLiteral("Could not read from \"pellmor\". Please make sure you installed Qel "
                                          "properly. If this problem persists, please report it.");
    const struct {
        const char* name;
        std::function<void(GameBuild&)> arrange;
        QString message;
    } cases[] = {
        {"missing icon", [](GameBuild& t) { t.request_.hasIcon = true; QFile::remove(t.project_ + QStringLiteral("/icon.ico")); },
         QStringLiteral("Could not read generated icon. Please report this problem.")},
        {"missing setup", [](GameBuild& t) { QFile::remove(t.engine_ + QStringLiteral("/pellmor-setup")); }, setup},
        {"empty setup", [](GameBuild& t) { WriteAll(t.engine_ + QStringLiteral("/pellmor-setup"), {}); }, setup},
        {"missing player", [](GameBuild& t) { QFile::remove(t.engine_ + QStringLiteral("/pellmor")); }, player},
        {"pack failed", [](GameBuild& t) { t.request_.pack = [] { throw Error(-1, QStringLiteral("Full.")); }; },
         QStringLiteral("Could not properly compress data.")},
        {"pack cancelled", [](GameBuild& t) { t.request_.pack = [] { throw Error(BuildCancelled, QStringLiteral("Stop.")); }; },
         QStringLiteral("Stop.")},
        {"empty package", [](GameBuild& t) { t.package_ = QByteArray(); },
         QStringLiteral("Could not read generated game data. Please report this problem.")},
        {"parent missing", [](GameBuild& t) { t.request_.outputText = t.root_.filePath(QStringLiteral("none/out")); }, create},
        {"the project", [](GameBuild& t) { t.request_.outputText = t.project_ + QStringLiteral("/./"); },
         QStringLiteral("You cannot build game at the location of the project itself.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange(*this);
        EXPECT_EQ(Build(), c.message);
        EXPECT_FALSE(QFileInfo::exists(Output())) << "output left";
        EXPECT_FALSE(QFileInfo::exists(project_ + QStringLiteral("/DATA.qRC"))) << "package left";
        EXPECT_TRUE(QDir(root_.path()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(root_.path()));
    }
}

TEST_F(GameBuild, APlainFolderHoldsThePlayerUnderTheGamesName) {
    QFile::remove(project_ + QStringLiteral("/icon.ico"));
    request_.kind = BuildKind::PlainFiles;
    // An old build's files are replaced.
    ASSERT_TRUE(QDir().mkdir(Output()));
    WriteAll(Output(QStringLiteral("Dungeon")), "old");
    WriteAll(Output(QStringLiteral("icon.ico")), "old icon");
    ASSERT_EQ(Build(), QString());
    EXPECT_EQ(ReadAll(Output(QStringLiteral("Dungeon"))), player_);
    EXPECT_TRUE(QFileInfo(Output(QStringLiteral("Dungeon"))).isExecutable());
    EXPECT_EQ(ReadAll(Output(QStringLiteral("libcalvix.so"))), library_);
    EXPECT_EQ(ReadAll(Output(QStringLiteral("DATA.qRC"))), package_);
    QStringList files = QDir(Output()).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral("DATA.qRC"), QStringLiteral("Dungeon"), QStringLiteral("libcalvix.so")}));
    EXPECT_EQ(QDir(project_).entryList(QDir::Files), QStringList());
}

TEST_F(GameBuild, APlainFolderTakesTheProjectsIcon) {
    request_.kind = BuildKind::PlainFiles;
    ASSERT_EQ(Build(), QString());
    EXPECT_EQ(ReadAll(Output(QStringLiteral("icon.ico"))), icon_);
    EXPECT_EQ(QDir(project_).entryList(QDir::Files), QStringList{QStringLiteral("icon.ico")});
}

TEST_F(GameBuild, APlainFolderGetsThePackageThatPackingWrote) {
    WriteAll(project_ + QStringLiteral("/INTRO.qst"), "state");
    WriteAll(project_ + QStringLiteral("/start.qmp"), "map");
    WriteAll(project_ + QStringLiteral("/test~start.qmp"), "test copy");
    request_.kind = BuildKind::PlainFiles;
    request_.pack = [this] {
        PackRequest pack;
        pack.Folder = project_;
        PackProject({}, pack);
    };
    ASSERT_EQ(Build(), QString());
    const QByteArray package = ReadAll(Output(QStringLiteral("DATA.qRC")));
    std::vector<QString> names;
    for (const PackageEntryInfo& entry :
         ListDataPackage(std::span(reinterpret_cast<const uint8_t*>(package.constData()), package.size())))
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("INTRO.qst"), QStringLiteral("start.qmp")}));
    EXPECT_FALSE(QFileInfo::exists(PackageFilePath(project_)));
}

TEST_F(GameBuild, TheSetupProgramInstallsTheGameItHeads) {
    WriteAll(engine_ + QStringLiteral("/pellmor-setup"), ReadAll(QStringLiteral(TK_SETUP_PROGRAM)));
    request_.hasIcon = true;
    ASSERT_EQ(Build(), QString());
    const QString bundle = Output(QStringLiteral("Dungeon Setup"));
    QProcess setup;
    setup.start(bundle, {root_.filePath(QStringLiteral("installed"))});
    ASSERT_TRUE(setup.waitForFinished(30000));
    EXPECT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
    const QString installed = root_.filePath(QStringLiteral("installed/"));
    EXPECT_EQ(ReadAll(installed + QStringLiteral("Dungeon")), player_);
    EXPECT_TRUE(QFileInfo(installed + QStringLiteral("Dungeon")).isExecutable());
    EXPECT_EQ(ReadAll(installed + QStringLiteral("libcalvix.so")), library_);
    EXPECT_EQ(ReadAll(installed + QStringLiteral("DATA.qRC")), package_);
    EXPECT_EQ(ReadAll(installed + QStringLiteral("icon.ico")), icon_);
}

TEST(InstallerBundleLayout, ABundleCutOrOverlongIsNone) {
    const QByteArray good = QByteArray("Qel") + Block(Block("p") + Block("x")) + Block("k") + Block("") +
                            Block("[game]\r\ntitle=T");
    const auto view = [](const QByteArray& bytes) {
        return setup::ByteView(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    };
    EXPECT_TRUE(setup::FindInstallerBundle(view(good)));
    for (qsizetype cut = 0; cut < good.size(); ++cut) EXPECT_FALSE(setup::FindInstallerBundle(view(good.left(cut))));
    EXPECT_FALSE(setup::FindInstallerBundle(view(good + "x")));
    const QByteArray badName = Block("..") + Block("x");
    EXPECT_FALSE(setup::ParsePlayerFiles(view(badName)));
    EXPECT_FALSE(setup::ParsePlayerFiles(view(Length(0xFFFFFFFF))));
}

}  // namespace
}  // namespace tk
