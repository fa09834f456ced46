// Where the template picker places each template, and which it lets choose.

#include "editor/resources/module/template_tree.h"

#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

struct TreeCase {
    std::string name;
    std::vector<int32_t> parents;  // each template's stored parent
    std::vector<int32_t> placed;   // where the tree puts it
};

class TemplateTree : public ::testing::Test {
protected:
    void SetUp() override { GameDataGlobals::Reset(); }
    void TearDown() override { GameDataGlobals::Reset(); }
    static void Make(const std::vector<int32_t>& parents) {
        ActorTemplates.assign(parents.size(), ActorTemplate{});
        for (size_t i = 0; i < parents.size(); ++i) ActorTemplates[i].BaseActor.TemplateIndex = parents[i];
    }
};

TEST_F(TemplateTree, ParentsAreTakenFromTheLastTemplateDownWithoutCycles) {
    constexpr int32_t R = TemplateTreeRoot;
    const std::vector<TreeCase> cases{
        {"none", {}, {}},
        {"a chain", {-1, 0, 1}, {R, 0, 1}},
        {"any negative parent is the root", {-5, -1}, {R, R}},
        {"a parent out of range stays under the root", {3, 0}, {R, 0}},
        {"its own parent", {0, 0}, {R, 0}},
        // 1 goes under 0 first; 0 under 1 would then be under its own child.
        {"each other's parents", {1, 0}, {R, 0}},
        {"a three-template ring", {2, 0, 1}, {R, 0, 1}},
    };
    for (const TreeCase& c : cases) {
        Make(c.parents);
        EXPECT_EQ(TemplateTreeParents(), c.placed) << c.name;
    }
}

TEST_F(TemplateTree, OnlyPlaceableTemplatesInTheListArePickable) {
    Make({-1, -1});
    ActorTemplates[1].Placeable = 0;
    EXPECT_TRUE(IsPickableTemplate(0));
    EXPECT_FALSE(IsPickableTemplate(1));
    EXPECT_FALSE(IsPickableTemplate(2));
    EXPECT_FALSE(IsPickableTemplate(-1));
}

}  // namespace
}  // namespace tk
