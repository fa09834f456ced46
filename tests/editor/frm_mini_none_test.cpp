// The start page: the workspace page asked for with the editor's version and
// language through the panel's fetch function, none while the workspace
// address is empty, and a page that cannot be had leaving the panel empty.

#include "editor/shell/frm_mini_none.h"

#include "editor/project/editor_addresses.h"
#include "editor/project/editor_paths.h"
#include "editor/project/translation.h"
#include "editor_test_support.h"

#include "engine/io/ini.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// Tests the start page without a network by handing frmMiniNone a fetch of the fixture's own.
// Recording() puts the requested address in asked_ and the answer function in ready_, so a test
// decides when, and whether, the page arrives by calling ready_ itself. The workspace address is
// read from the settings file, so SetWorkspace has to run before the panel loads. Only the last
// test uses the default fetch.
class StartPagePanel : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        TranslationGlobals::Reset();
    }
    void TearDown() override {
        TranslationGlobals::Reset();
        TemporaryHome::TearDown();
    }

    // A failed ASSERT leaves only this helper; the calling test goes on and then fails on its own
    // checks.
    static void SetWorkspace(const QString& address) {
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Addresses"),
                                   AddressKey(EditorAddress::Workspace), address));
    }

    // A fetch that records what it was asked and keeps the answer for later.
    frmMiniNone::PageFetch Recording() {
        // The function holds the fixture's pointer, which is fine because each panel is a local of
        // its test and goes before the fixture.
        return [this](const QUrl& address, frmMiniNone::PageReady ready) {
            asked_.push_back(address);
            ready_ = std::move(ready);
        };
    }

    std::vector<QUrl> asked_;
    frmMiniNone::PageReady ready_;
};

TEST_F(StartPagePanel, ShowingThePanelAsksForTheWorkspacePageOnce) {
    SetWorkspace(QStringLiteral("https://maker.example/workspace"));
    frmMiniNone panel(nullptr, Recording());
    panel.resize(320, 200);
    // Building and resizing the panel ask for nothing; the first show does.
    EXPECT_TRUE(asked_.empty()) << "nothing before the panel loads";
    panel.show();
    ASSERT_EQ(asked_.size(), 1u);
    const QString address = asked_[0].toString(QUrl::FullyEncoded);
    // The version comes first in the query and the language last, so the two checks together fix
    // the order as well as the values.
    EXPECT_TRUE(address.startsWith(QStringLiteral("https://maker.example/workspace?version=") + EditorVersionText()))
        << address.toStdString();
    EXPECT_TRUE(address.endsWith(QStringLiteral("&setlang=en"))) << address.toStdString();

    ASSERT_NE(panel.web, nullptr);
    EXPECT_EQ(panel.web->objectName(), QStringLiteral("web"));
    // The browser fills the panel, and has to keep doing so after the later resize to 400 by 260.
    EXPECT_EQ(panel.web->geometry(), panel.contentsRect());
    EXPECT_EQ(panel.InnerSize(), QSize(320, 200));
    // The answer is delivered by hand. It is taken as HTML, so the plain text comes out without
    // the tags.
    ready_(true, QStringLiteral("<p>Welcome <b>back</b></p>"));
    EXPECT_EQ(panel.web->toPlainText(), QStringLiteral("Welcome back"));

    panel.resize(400, 260);
    EXPECT_EQ(panel.web->geometry(), QRect(0, 0, 400, 260));
    panel.hide();
    panel.show();
    EXPECT_EQ(asked_.size(), 1u) << "loaded once";
}

TEST_F(StartPagePanel, TheLanguageGoesIntoTheQuery) {
    SetWorkspace(QStringLiteral("http://maker.example"));
    // The language is set before the panel loads, since the address is put together at that
    // moment.
    TranslationLanguage = QStringLiteral("de");
    frmMiniNone panel(nullptr, Recording());
    // Making the browser visible loads the panel even though the panel itself is not shown.
    panel.SetBrowserVisible(true);
    ASSERT_EQ(asked_.size(), 1u);
    const QUrlQuery query(asked_[0]);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("setlang")), QStringLiteral("de"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("version")), EditorVersionText());
    EXPECT_TRUE(asked_[0].toString().endsWith(QStringLiteral("&setlang=de")));
}

TEST_F(StartPagePanel, WithoutAWorkspaceAddressNothingIsAskedOrShown) {
    // The first round writes no address at all; the second writes one whose scheme is not a web
    // scheme, and it is treated as if there were none.
    for (const QString& workspace : {QString(), QStringLiteral("file:///etc/hostname")}) {
        if (!workspace.isEmpty()) SetWorkspace(workspace);
        frmMiniNone panel(nullptr, Recording());
        panel.SetBrowserVisible(true);
        panel.show();
        EXPECT_TRUE(asked_.empty()) << workspace.toStdString();
        EXPECT_EQ(panel.web, nullptr);
        EXPECT_EQ(panel.findChild<QTextBrowser*>(), nullptr);
        // With no browser made, web is null, and hiding it must still be harmless.
        panel.SetBrowserVisible(false);
    }
}

TEST_F(StartPagePanel, SetBrowserVisibleLoadsThePanelFirst) {
    SetWorkspace(QStringLiteral("https://maker.example/"));
    frmMiniNone panel(nullptr, Recording());
    // Even a request to hide loads the panel first, so that there is a browser to hide.
    panel.SetBrowserVisible(false);
    ASSERT_EQ(asked_.size(), 1u);
    ASSERT_NE(panel.web, nullptr);
    // isHidden tells whether the browser itself was hidden. isVisible would be false anyway here,
    // because the panel is not yet shown.
    EXPECT_TRUE(panel.web->isHidden());
    panel.show();
    EXPECT_FALSE(panel.web->isVisible()) << "showing the panel keeps the browser hidden";
    panel.SetBrowserVisible(true);
    EXPECT_TRUE(panel.web->isVisible());
    EXPECT_EQ(asked_.size(), 1u);
}

TEST_F(StartPagePanel, APageThatCannotBeHadRemovesTheBrowser) {
    SetWorkspace(QStringLiteral("https://maker.example/"));
    frmMiniNone panel(nullptr, Recording());
    panel.show();
    ASSERT_NE(panel.web, nullptr);
    // A false answer stands for a page that could not be had: the browser is deleted and web set
    // back to null.
    ready_(false, QString());
    EXPECT_EQ(panel.web, nullptr);
    EXPECT_EQ(panel.findChild<QTextBrowser*>(), nullptr);
    // Neither call may touch the deleted browser or ask for the page a second time.
    panel.SetBrowserVisible(true);
    panel.resize(100, 100);
    EXPECT_EQ(asked_.size(), 1u);
}

TEST_F(StartPagePanel, OnlyWebLinksOpenInTheSystemsBrowser) {
    SetWorkspace(QStringLiteral("https://maker.example/ws/"));
    frmMiniNone panel(nullptr, Recording());
    panel.show();
    ASSERT_NE(panel.web, nullptr);
    // Stand-ins for the system's browser: each keeps the last address handed to it.
    QTextBrowser web;
    QTextBrowser files;
    // Qt then passes https addresses to this object's setSource slot instead of to the desktop,
    // which lets the test read what was opened.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &web, "setSource");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &files, "setSource");
    // The signal is emitted directly, as a click on a link in the page would do.
    emit panel.web->anchorClicked(QUrl(QStringLiteral("news/today")));
    EXPECT_EQ(web.source(), QUrl(QStringLiteral("https://maker.example/ws/news/today"))) << "relative to the page";
    emit panel.web->anchorClicked(QUrl(QStringLiteral("file:///etc/hostname")));
    // A handler is set for file links too, so an attempt to open one would leave its address here.
    EXPECT_TRUE(files.source().isEmpty());
    // The handlers hold for the whole process and point to locals of this test, so they are taken
    // off before those are destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// Under the address checker an answer reaching a deleted panel is an error.
TEST_F(StartPagePanel, AnAnswerAfterThePanelIsGoneIsDropped) {
    SetWorkspace(QStringLiteral("https://maker.example/"));
    {
        frmMiniNone panel(nullptr, Recording());
        panel.show();
    }
    // The fixture still holds the answer function after the panel is destroyed, so the call below
    // really reaches it and has to find out for itself that the panel is gone.
    ASSERT_TRUE(ready_);
    ready_(true, QStringLiteral("late"));
}

TEST_F(StartPagePanel, TheDefaultFetchOfAnUnreachablePageLeavesThePanelEmpty) {
    // Nothing listens on the discard port of this machine.
    SetWorkspace(QStringLiteral("http://127.0.0.1:9/"));
    // No fetch is passed, so the panel uses its own, and the answer arrives only while events are
    // processed.
    frmMiniNone panel;
    panel.show();
    ASSERT_NE(panel.web, nullptr);
    QElapsedTimer clock;
    clock.start();
    while (panel.web && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The loop also ends after ten seconds; a null browser here shows that the failure was
    // reported and not merely waited out.
    EXPECT_EQ(panel.web, nullptr);
}

}  // namespace
}  // namespace tk
