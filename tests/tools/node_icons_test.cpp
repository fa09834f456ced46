// tk-node-icons merges the new icon bitmaps of a folder into the node icon
// set: "#" in a file name is the key's "*", the key's icon is replaced under
// any letter case or added, and the file moves to the "Added" folder; a run
// with nothing new changes nothing, and a fault is named before anything
// changes.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Folder = std::map<QString, QByteArray>;  // file name, bytes

struct Outcome {
    int exitCode = -1;
    QString err;
};

Outcome NodeIcons(const QStringList& arguments, const QString& program = QStringLiteral(TK_NODE_ICONS_PATH)) {
    QProcess process;
    // Qt's image readers may keep allocations to the end of the process,
    // which the sanitizer build's leak check would count.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

// A 2 x 2 24-bit bitmap file of the colour (0xRRGGBB), its first pixel magenta.
QByteArray Bitmap(uint32_t color) {
    auto little = [](QByteArray& bytes, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    QByteArray bytes("BM");
    little(bytes, 54 + 16, 4);
    little(bytes, 0, 4);
    little(bytes, 54, 4);
    for (uint32_t value : {40u, 2u, 2u}) little(bytes, value, 4);
    little(bytes, 1, 2);
    little(bytes, 24, 2);
    for (int i = 0; i < 6; ++i) little(bytes, 0, 4);
    for (int row = 0; row < 2; ++row) {
        little(bytes, row == 1 ? 0xFF00FFu : color, 3);  // rows bottom first
        little(bytes, color, 3);
        little(bytes, 0, 2);
    }
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

Folder Files(const QString& path) {
    Folder files;
    const QDir folder(path);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[name] = file.readAll();
    }
    return files;
}

// An icon set of two icons, one of them under other letter cases than the
// new icon that replaces it, and a new folder of two icons with its Added.
class NodeIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir().mkpath(set));
        ASSERT_TRUE(QDir().mkpath(added));
        Write(set + QStringLiteral("/char(#).hp.bmp"), Bitmap(0xC80000));
        Write(set + QStringLiteral("/_If.bmp"), ifIcon);
        Write(incoming + QStringLiteral("/Char(#).HP.bmp"), hpIcon);
        Write(incoming + QStringLiteral("/Custom.Boom.bmp"), boomIcon);
    }

    QTemporaryDir root_;
    const QString set = root_.filePath(QStringLiteral("Nodes"));
    const QString incoming = root_.filePath(QStringLiteral("New"));
    const QString added = incoming + QStringLiteral("/Added");
    const QByteArray ifIcon = Bitmap(0x0000C8);
    const QByteArray hpIcon = Bitmap(0x00C800);
    const QByteArray boomIcon = Bitmap(0xC8C800);
};

TEST_F(NodeIconsTest, NewIconsReplaceTheirKeysIconOrAreAddedAndMoveToAdded) {
    const Outcome run = NodeIcons({set, incoming});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const Folder merged{{QStringLiteral("Char(#).HP.bmp"), hpIcon},
                        {QStringLiteral("Custom.Boom.bmp"), boomIcon},
                        {QStringLiteral("_If.bmp"), ifIcon}};
    EXPECT_EQ(Files(set), merged) << "the icon keyed Char(*).HP replaced whatever its letter case";
    EXPECT_TRUE(Files(incoming).empty());
    EXPECT_EQ(Files(added), (Folder{{QStringLiteral("Char(#).HP.bmp"), hpIcon},
                                    {QStringLiteral("Custom.Boom.bmp"), boomIcon}}));

    const Outcome again = NodeIcons({set, incoming});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(Files(set), merged) << "a second run changes nothing";
    EXPECT_EQ(Files(added).size(), 2u);
}

TEST_F(NodeIconsTest, TheNewFolderIsBesideTheProgramsFolderByDefault) {
    const QString bin = root_.filePath(QStringLiteral("bin"));
    const QString tools = root_.filePath(QStringLiteral("Tools/Graphics/Nodes"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(tools));
    ASSERT_TRUE(QDir().rename(incoming, tools + QStringLiteral("/New")));
    const QString program = bin + QStringLiteral("/tk-node-icons");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TK_NODE_ICONS_PATH), program));
    const Outcome run = NodeIcons({set}, program);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Files(set).at(QStringLiteral("Custom.Boom.bmp")), boomIcon);
    EXPECT_EQ(Files(tools + QStringLiteral("/New/Added")).size(), 2u);
}

// Each fault fails naming its file or folder, with nothing changed.
TEST_F(NodeIconsTest, AFaultIsNamedBeforeAnythingChanges) {
    const Folder setBefore = Files(set);
    const struct {
        const char* fault;
        std::function<void()> make;
        QString named;
    } cases[] = {
        {"no Added folder", [&] { ASSERT_TRUE(QDir(added).removeRecursively()); }, added},
        {"an unreadable bitmap", [&] { Write(incoming + QStringLiteral("/Zz.bmp"), "BM broken"); },
         incoming + QStringLiteral("/Zz.bmp")},
        {"a name in Added already", [&] { Write(added + QStringLiteral("/Custom.Boom.bmp"), "old"); },
         added + QStringLiteral("/Custom.Boom.bmp")},
        {"no set folder", [&] { ASSERT_TRUE(QDir(set).removeRecursively()); }, set},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.fault);
        SetUp();
        entry.make();
        const Folder incomingBefore = Files(incoming);
        const Folder addedBefore = Files(added);
        const Outcome run = NodeIcons({set, incoming});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(entry.named)) << run.err.toStdString();
        EXPECT_EQ(Files(incoming), incomingBefore);
        EXPECT_EQ(Files(added), addedBefore);
        if (QDir(set).exists()) {
            EXPECT_EQ(Files(set), setBefore);
        }
        // Back to the fixture's folders for the next case.
        ASSERT_TRUE(QDir(set).removeRecursively() || !QDir(set).exists());
        ASSERT_TRUE(QDir(incoming).removeRecursively());
    }
}

}  // namespace
