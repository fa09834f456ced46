/*
 * Checks the editor's folders, version text, pop-up menus and web addresses against a throwaway
 * home. The folder and address tests write a key to the settings file and then ask again, so they
 * show that a later call sees the new value. Other tests go through process-wide state: the
 * project list suffix, the two menu choices and the share folder. Each test sets the value it
 * relies on first, and the suffix and share folder are put back afterwards so that later tests
 * start from the defaults.
 */
#include "editor/project/editor_paths.h"

#include "editor/project/editor_addresses.h"

#include "editor/shell/editor_globals.h"
#include "editor/shell/popup_menus.h"
#include "editor_test_support.h"

#include "engine/io/ini.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tk {
namespace {

class EditorPaths : public test::TemporaryHome {
protected:
    void TearDown() override {
        // The suffix is a global that GetProjectsFolder appends, so a value left here would change
        // the result in later tests.
        ProjectListFolder.clear();
        TemporaryHome::TearDown();
    }
    // TemporaryHome redirects HOME and the configuration folder, so no desktop setting of the real
    // user moves the documents folder elsewhere.
    QString Documents() const { return Home() + QStringLiteral("/Documents"); }
};

TEST_F(EditorPaths, TheUserFolderHoldsTheSettingsFile) {
    EXPECT_EQ(GetUserFolder(), Documents() + QStringLiteral("/Qel"));
    // The home starts out empty, so the folder can exist only because the call above made it.
    EXPECT_TRUE(QFileInfo(GetUserFolder()).isDir());
    EXPECT_EQ(EditorSettingsFile(), Documents() + QStringLiteral("/Qel/SETTINGS.INI"));
}

TEST_F(EditorPaths, TheProjectsFolderDefaultsToMyQelGamesAndIsCreated) {
    const QString defaultFolder = Documents() + QStringLiteral("/My Qel Games");
    EXPECT_EQ(GetProjectsFolder(), defaultFolder);
    EXPECT_TRUE(QFileInfo(defaultFolder).isDir());

    const QString other = Home() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Project Folder"), other));
    // Removing the folder first ties its return to the next call, even though that call answers
    // with the configured folder.
    ASSERT_TRUE(QDir(defaultFolder).removeRecursively());
    EXPECT_EQ(GetProjectsFolder(), other);
    EXPECT_TRUE(QFileInfo(defaultFolder).isDir()) << "the default folder is made on every call";

    // The suffix is joined as it stands, so it has to bring its own leading slash.
    ProjectListFolder = QStringLiteral("/Tests");
    EXPECT_EQ(GetProjectsFolder(), other + QStringLiteral("/Tests"));
}

// Three digits are a minimum, not a fixed width: 9 becomes 009, while 1234 keeps its four digits.
TEST(EditorVersion, MinorAndRevisionHaveAtLeastThreeDigits) {
    EXPECT_EQ(VersionText(2, 10, 3), QStringLiteral("2.010.003"));
    EXPECT_EQ(VersionText(1, 9, 4), QStringLiteral("1.009.004"));
    EXPECT_EQ(VersionText(1, 9, 1234), QStringLiteral("1.009.1234"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d{3,}\\.\\d{3,}$")).match(EditorVersionText()).hasMatch())
        << EditorVersionText().toStdString();
}

// Keeps the menu's order, which matters because a choice is stored as the position of the clicked
// item.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) captions += action->text();
    return captions;
}

TEST(PopupChoices, AClickedItemIsTheChoiceAndDismissingLeavesMinusOne) {
    QWidget owner;
    QMenu* import = CreateImportMenu(&owner);
    QMenu* interface = CreateInterfaceMenu(&owner);
    EXPECT_EQ(import->objectName(), QStringLiteral("mnuImport"));
    EXPECT_EQ(Captions(import), (QStringList{QStringLiteral("Import"), QStringLiteral("Overwrite"),
                                             QStringLiteral("Don't Import")}));
    EXPECT_EQ(interface->objectName(), QStringLiteral("mnuInterface"));
    EXPECT_EQ(Captions(interface), (QStringList{QStringLiteral("No Change"), QStringLiteral("Hide"),
                                                QStringLiteral("Show"), QStringLiteral("Activate")}));
    EXPECT_EQ(interface->actions()[2]->objectName(), QStringLiteral("mnuInterfaceAction"));

    // Starting from -1 shows that the 1 below comes from the click: Overwrite is the second item,
    // counted from zero.
    ImportChoice = -1;
    import->actions()[1]->trigger();
    EXPECT_EQ(ImportChoice, 1);
    InterfaceActionChoice = -1;
    interface->actions()[3]->trigger();
    EXPECT_EQ(InterfaceActionChoice, 3);
    EXPECT_EQ(ImportChoice, 1) << "each menu has its own choice";

    // Opened as a pop-up and dismissed.
    ImportChoice = -1;
    // Must be armed before exec, which blocks in its own event loop until the menu closes. The
    // timer fires inside that loop.
    QTimer::singleShot(20, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    import->exec(QPoint(10, 10));
    EXPECT_EQ(ImportChoice, -1);
}

TEST(EditorShareFolder, SitsBesideTheProgramUnlessSet) {
    const QString beside =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tessark"));
    EXPECT_EQ(EditorShareFolder(), beside);
    SetEditorShareFolder(QStringLiteral("/tmp/layout"));
    EXPECT_EQ(EditorShareFolder(), QStringLiteral("/tmp/layout"));
    // An empty folder brings back the default, which also undoes the override for later tests.
    SetEditorShareFolder({});
    EXPECT_EQ(EditorShareFolder(), beside);
}

TEST(EditorAddresses, OnlyWebAddressesWithAHostAreOpened) {
    const struct {
        const char* address;
        bool openable;
    } cases[] = {
        {"https://example.org/", true}, {"http://example.org", true}, {"HTTPS://example.org/x?y=1", true},
        {"", false}, {"example.org", false}, {"file:///etc/passwd", false}, {"ftp://example.org/", false},
        {"javascript:alert(1)", false}, {"http://", false}, {"https:///path", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOpenableAddress(QString::fromUtf8(c.address)), c.openable) << c.address;
}

// Exactly one slash joins the two parts, however many either side brings, and the page's own
// trailing slash is kept.
TEST(EditorAddresses, APageIsItsPathBelowTheAddress) {
    EXPECT_EQ(AddressPage(QStringLiteral("https://example.org"), QStringLiteral("/wiki/")),
              QStringLiteral("https://example.org/wiki/"));
    EXPECT_EQ(AddressPage(QStringLiteral("https://example.org//"), QStringLiteral("/forum/")),
              QStringLiteral("https://example.org/forum/"));
    EXPECT_EQ(AddressPage(QStringLiteral("https://example.org/"), QStringLiteral("team.htm")),
              QStringLiteral("https://example.org/team.htm"));
    EXPECT_EQ(AddressPage({}, QStringLiteral("/wiki/")), QString()) << "no address, no page";
}

TEST_F(EditorPaths, AddressesAreSettingsEmptyByDefault) {
    EXPECT_EQ(ReadAddress(EditorAddress::Workspace), QString());
    // The blanks around the value are deliberate: reading has to trim them.
    ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Addresses"), QStringLiteral("Workspace"),
                               QStringLiteral(" https://example.org/ws ")));
    ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Addresses"), QStringLiteral("Forum"),
                               QStringLiteral("https://example.org/forum")));
    EXPECT_EQ(ReadAddress(EditorAddress::Workspace), QStringLiteral("https://example.org/ws"));
    EXPECT_EQ(ReadAddress(EditorAddress::Forum), QStringLiteral("https://example.org/forum"));
    EXPECT_EQ(ReadAddress(EditorAddress::WebSite), QString()) << "each address under its own key";
    // Built after the writes, so it must agree with the single reads above; the keys never written
    // come out empty.
    const EditorAddresses all;
    EXPECT_EQ(all[EditorAddress::Workspace], QStringLiteral("https://example.org/ws"));
    EXPECT_EQ(all[EditorAddress::Forum], QStringLiteral("https://example.org/forum"));
    EXPECT_EQ(all[EditorAddress::WebSite], QString());
    EXPECT_EQ(all[EditorAddress::FeedbackServer], QString());
}

}  // namespace
}  // namespace tk
