// The system triggers page's data: the scripts it offers, with their system
// script numbers, and its copy, which reaches the game state only when put
// back, every entry of it.

#include "editor/project/system_triggers_page.h"

#include "engine/model/globals.h"

#include <gtest/gtest.h>

#include <string>

namespace tk {
namespace {

class SystemTriggersPage : public ::testing::Test {
protected:
    void SetUp() override { GameDataGlobals::ResetAll(); }
    void TearDown() override { GameDataGlobals::ResetAll(); }
};

TEST_F(SystemTriggersPage, RowsCarryTheirScriptNumbersAndWeaponDamageOnlyWithTheFlag) {
    const std::vector<int32_t> offered{0, 5, 8, 9, 10, 11, 12};
    for (const bool flag : {false, true}) {
        const std::vector<SystemScriptRow> rows = SystemScriptRows(flag);
        std::vector<int32_t> indexes;
        for (const SystemScriptRow& row : rows) indexes.push_back(row.index);
        std::vector<int32_t> expected = offered;
        if (flag) expected.push_back(2);
        EXPECT_EQ(indexes, expected) << flag;
        EXPECT_EQ(std::string(rows.front().text), "Introduction - very beginning of a new game");
        EXPECT_EQ(std::string(rows[6].text), "Locked - a vehicle or door was accessed that is locked");
        if (flag) {
            EXPECT_EQ(std::string(rows.back().text), "Weapon Damage - weapon is attempting to inflict damage");
        }
    }
}

TEST_F(SystemTriggersPage, CopyReachesTheGameStateOnlyWhenPutBack) {
    for (size_t k = 0; k < GlobalScripts.size(); ++k) GlobalScripts[k].Text = QStringLiteral("global %1").arg(k);
    SystemScriptsCopy copy;
    copy.Take();
    for (size_t k = 0; k < GlobalScripts.size(); ++k)
        EXPECT_EQ(copy.PageScripts[k].Text, QStringLiteral("global %1").arg(k));

    copy.PageScripts[12].Text = QStringLiteral("edited");
    // Changed in the game state meanwhile, outside the page: Save puts the
    // page's copy back over it.
    GlobalScripts[3].Text = QStringLiteral("elsewhere");
    EXPECT_EQ(GlobalScripts[12].Text, QStringLiteral("global 12"));
    copy.PutBack();
    for (size_t k = 0; k < GlobalScripts.size(); ++k)
        EXPECT_EQ(GlobalScripts[k].Text, k == 12 ? QStringLiteral("edited") : QStringLiteral("global %1").arg(k)) << k;
}

}  // namespace
}  // namespace tk
