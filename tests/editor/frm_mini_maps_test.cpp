// The maps and interfaces folder page: the folder node of the project tree
// shows it with the captions of its kind, the button asks the main window
// for a new record, and the button stays centred.

#include "editor/shell/frm_mini_maps.h"

#include "editor/project/editor_state.h"
#include "editor/project/translation.h"
#include "editor/shell/mdi_main.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/session/logs.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk {
namespace {

// Runs a real main window with a small project tree and checks the folder page that selecting a
// node brings up. Selection sets the global PanelKind, the factory registered for that kind makes
// the page, and a click on its button ends in the mapNew hook, which notes the kind and the flag
// in created_. The globals are reset on both sides of each test, so no panel kind or factory
// carries over. The last test builds the page without a main window.
class FolderPage : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        EditorStateGlobals::Reset();
        SettingsGlobals::Reset();
        TranslationGlobals::Reset();
        PanelFactories::Reset();
        PanelFactories::Register(1, MakeMapsFolderPage);
        PanelFactories::Register(3, MakeMapsFolderPage);
        main_ = std::make_unique<mdiMain>();
        main_->SetStartPage(new QWidget, [](bool) {});
        // The hook reads PanelKind at the moment of the click, so a button that acted while the
        // wrong kind was set would show up in created_.
        main_->Hooks().mapNew = [this](bool fresh) { created_.push_back({PanelKind, fresh}); };
        QTreeWidgetItem* root = main_->AddNode(nullptr, QStringLiteral("project"), QStringLiteral("Quest"),
                                               QStringLiteral("project"));
        main_->AddNode(root, QStringLiteral("maps"), QStringLiteral("Maps"), "maps");
        main_->AddNode(root, QStringLiteral("interfaces"), QStringLiteral("Interfaces"), "interfaces");
        main_->resize(900, 700);
        main_->show();
    }
    void TearDown() override {
        // The window goes first, while the globals it was built on are still as the test left
        // them.
        main_.reset();
        CloseLog();
        // Deletions put off with deleteLater wait for an event loop, which no longer turns here,
        // so they are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PanelFactories::Reset();
        EditorStateGlobals::Reset();
        SettingsGlobals::Reset();
        TranslationGlobals::Reset();
        TemporaryHome::TearDown();
    }
    frmMiniMaps* Show(const char* key) {
        main_->SelectNode(main_->FindNode(QLatin1String(key)), false);
        // The cast gives null when the active panel is of another class, which the caller has to
        // check.
        return qobject_cast<frmMiniMaps*>(main_->ActivePanel());
    }

    struct Created {
        int32_t kind;
        bool fresh;
        bool operator==(const Created&) const = default;
    };
    std::unique_ptr<mdiMain> main_;
    std::vector<Created> created_;
};

TEST_F(FolderPage, EachFolderShowsItsCaptionsAndItsButtonMakesANewRecordOfItsKind) {
    // Maps comes twice, before and after interfaces, so captions left over from the other kind
    // would be noticed.
    const struct {
        const char* key;
        int32_t kind;
        const char* caption;
        const char* button;
    } cases[] = {{"maps", 1, "Maps", "&Create Map"},
                 {"interfaces", 3, "Interfaces", "&Create Interface"},
                 {"maps", 1, "Maps", "&Create Map"}};
    for (const auto& c : cases) {
        frmMiniMaps* page = Show(c.key);
        ASSERT_NE(page, nullptr) << c.key;
        EXPECT_EQ(PanelKind, c.kind);
        EXPECT_EQ(page->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(page->buttonNew()->text(), QLatin1String(c.button));
        EXPECT_FALSE(page->Dirty());
        created_.clear();
        page->buttonNew()->click();
        EXPECT_EQ(created_, (std::vector<Created>{{c.kind, true}})) << c.key;
    }
}

TEST_F(FolderPage, TheButtonStaysCentredWhateverTheSize) {
    // No tree node is selected here, so the kind is set by hand before the page is built.
    PanelKind = 1;
    frmMiniMaps page(nullptr);
    page.buttonNew()->click();  // no maker: nothing happens
    for (const QSize size : {QSize(800, 600), QSize(301, 157), QSize(100, 20)}) {
        page.resize(size);
        page.show();
        QCoreApplication::processEvents();
        const QRect button = page.buttonNew()->geometry();
        // Both halves are rounded down separately: a width of 301 gives 150, less half the
        // button's width.
        EXPECT_EQ(button.left(), size.width() / 2 - button.width() / 2) << size.width();
        EXPECT_EQ(button.top(), size.height() / 2 - button.height() / 2) << size.height();
    }
}

}  // namespace
}  // namespace tk
