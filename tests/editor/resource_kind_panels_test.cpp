// The panels the resource tools save through, by resource kind.

#include "editor/resources/resource_kind_panels.h"

#include "editor/project/editor_state.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor_test_support.h"
#include "engine/load/resource_release.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk {
namespace {

// Asks GetResourceKindPanel for the panel of a resource kind and checks when a panel is made,
// reused or destroyed. Registered factories hand out these panels, which count their saves, and
// the fixture notes each one in made_. The number of notes shows how many panels were built, and a
// note that has turned null shows that its panel was deleted.
class SavingPanel : public Panel {
public:
    using Panel::Panel;
    void Save() override { ++saves; }
    int saves = 0;
};

class ResourceKindPanels : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        EditorStateGlobals::Reset();
        PanelFactories::Reset();
        // The items panel and the sprite panel have factories; the doors panel has none.
        for (int32_t kind : {16, 19})
            PanelFactories::Register(kind, [this](mdiMain&, QWidget* parent) {
                // The panel belongs to the parent it is given; the fixture merely watches it.
                auto* panel = new SavingPanel(parent);
                made_.push_back(panel);
                return panel;
            });
        main_ = std::make_unique<mdiMain>();
        // Empty hooks keep the panels from setting up or releasing any resources here.
        main_->Hooks().initResources = [](int32_t) {};
        main_->Hooks().terminateResources = [](int32_t) {};
    }
    void TearDown() override {
        main_.reset();
        // No event loop runs in a test, so deletions put off with deleteLater are carried out
        // here, before the factories and globals are reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PanelFactories::Reset();
        EditorStateGlobals::Reset();
        test::TemporaryHome::TearDown();
    }

    std::unique_ptr<mdiMain> main_;
    // QPointer becomes null when its panel is deleted, but the entry stays, so the size counts all
    // panels made so far.
    std::vector<QPointer<SavingPanel>> made_;
};

TEST_F(ResourceKindPanels, AHiddenPanelIsMadeOnceAndKeptUntilUnloaded) {
    Panel* items = GetResourceKindPanel(*main_, ResourceItems);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(made_.size(), 1u);
    EXPECT_EQ(items->parentWidget(), main_.get());
    EXPECT_FALSE(items->isVisible());
    EXPECT_EQ(items->objectName(), QStringLiteral("frmMiniItems"));
    EXPECT_EQ(GetResourceKindPanel(*main_, ResourceItems), items);
    items->Save();
    EXPECT_EQ(made_[0]->saves, 1);

    // The sprite, vehicle and turret kinds share the sprite panel.
    Panel* sprites = GetResourceKindPanel(*main_, ResourceSpriteSets);
    ASSERT_NE(sprites, nullptr);
    EXPECT_NE(sprites, items);
    // Three kinds lead to one panel, so two panels exist in total: this one and the items panel.
    EXPECT_EQ(GetResourceKindPanel(*main_, ResourceVehicleSets), sprites);
    EXPECT_EQ(GetResourceKindPanel(*main_, ResourceTurretSets), sprites);
    EXPECT_EQ(made_.size(), 2u);

    UnloadResourceKindPanels(*main_);
    // Without this, a panel marked for later deletion would still exist and the two checks below
    // would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(made_[0].isNull());
    EXPECT_TRUE(made_[1].isNull());
    Panel* again = GetResourceKindPanel(*main_, ResourceItems);
    ASSERT_NE(again, nullptr);
    // Three, because the two deleted panels keep their entries; the new request built a fresh one.
    EXPECT_EQ(made_.size(), 3u);
}

TEST_F(ResourceKindPanels, KindsWithoutAPanelGiveNone) {
    EXPECT_EQ(GetResourceKindPanel(*main_, ResourceEnvironmentObjects), nullptr);
    EXPECT_EQ(GetResourceKindPanel(*main_, 3), nullptr);
    EXPECT_EQ(GetResourceKindPanel(*main_, 32768), nullptr);
    // A panel kind that no issue has registered yet.
    EXPECT_EQ(GetResourceKindPanel(*main_, ResourceDoorSets), nullptr);
    // A request that gives null must not have built a panel on the way.
    EXPECT_TRUE(made_.empty());
}

TEST_F(ResourceKindPanels, TheShownPanelOfTheKindIsTheOneUsed) {
    QTreeWidgetItem* root = main_->AddNode(nullptr, QStringLiteral("project"), QStringLiteral("Quest"),
                                           QStringLiteral("project"));
    QTreeWidgetItem* node = main_->AddNode(root, QStringLiteral("items"), QStringLiteral("Items"),
                                           QStringLiteral("items"));
    // Selecting the node shows its panel, which comes from the factory registered as 19.
    main_->SelectNode(node, true);
    ASSERT_EQ(PanelKind, 19);
    Panel* shown = main_->ActivePanel();
    ASSERT_NE(shown, nullptr);

    EXPECT_EQ(GetResourceKindPanel(*main_, ResourceItems), shown);
    // Still one: the shown panel was handed back, with no hidden second one made beside it.
    EXPECT_EQ(made_.size(), 1u);
    // Unloading the hidden panels leaves the shown one alone.
    UnloadResourceKindPanels(*main_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(made_[0].isNull());
    EXPECT_EQ(main_->ActivePanel(), shown);
}

}  // namespace
}  // namespace tk
