// The zone's per-template flags: 1 lets the template's actors pass, so the
// dialog's checked (blocked) entries are the 0 flags, and a short list of
// flags is padded with 0.

#include "editor/dialogs/zone_rules.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(ZoneRules, BlockedTemplatesAreThoseThatDoNotPass) {
    Zone zone;
    zone.TemplatePasses = {1, 0};
    struct Case {
        int32_t index;
        bool blocked;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{-1, false}})
        EXPECT_EQ(ZoneTemplateBlocked(zone, c.index), c.blocked) << c.index;

    SetZoneTemplateBlocked(zone, 0, true, 4);
    EXPECT_EQ(zone.TemplatePasses, (std::vector<uint8_t>{0, 0, 0, 0})) << "padded to the template count with 0";
    SetZoneTemplateBlocked(zone, 3, false, 4);
    EXPECT_EQ(zone.TemplatePasses, (std::vector<uint8_t>{0, 0, 0, 1}));
    SetZoneTemplateBlocked(zone, 5, false, 4);
    EXPECT_EQ(zone.TemplatePasses, (std::vector<uint8_t>{0, 0, 0, 1, 0, 1})) << "and past it to the index";
    SetZoneTemplateBlocked(zone, -1, false, 4);
    EXPECT_EQ(zone.TemplatePasses.size(), 6u);
}

}  // namespace
}  // namespace tk
