#pragma once

// A project with one body and its arms and one shirt with its sleeves, all
// made from the default sprite set; the symbol table and every global
// group put back after each case.

#include "editor/project/default_records.h"
#include "engine/language/symbol_table.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

namespace tk::test {

class SpriteRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        symbols_ = Symbols.Count();
        GameDataGlobals::ResetAll();
        BuildDefaultRecords();
        for (int32_t category : {PartBody, PartArms, PartShirt, PartSleeves})
            SpriteSets[size_t(category)] = {DefaultSpriteSet};
    }
    void TearDown() override {
        GameDataGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
        Symbols.ShrinkForTests(symbols_);
    }

    static SpriteSet& Body() { return SpriteSets[PartBody][0]; }
    static SpriteSet& Arms() { return SpriteSets[PartArms][0]; }

private:
    int32_t symbols_ = 0;
};

}  // namespace tk::test
