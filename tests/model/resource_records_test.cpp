/*
 * Pins down how resource lists are indexed and searched: the font list with its negative indices,
 * lookups by identifier over a vector, and the same questions asked of the global lists through a
 * list kind and a category. A lookup answers with an index, -1 for the empty identifier or -2 for
 * one that is not found. The global lists outlive a test, so the tests that fill them empty them
 * again at the end.
 */
#include "engine/model/resources.h"

#include "engine/model/game_state.h"
#include "support/byte_builder.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::Filled;

TEST(FontListTest, KeepsTheProgramsOwnFontsBelowZero) {
    FontList fonts;
    EXPECT_EQ(-1, fonts.UpperBound());
    fonts[-10].Name = QStringLiteral("first own");
    fonts[-2].Name = QStringLiteral("node");

    fonts.SetUpperBound(2);
    EXPECT_EQ(2, fonts.UpperBound());
    fonts[2].Name = QStringLiteral("project");
    EXPECT_EQ(QStringLiteral("first own"), fonts[-10].Name);

    // The project's fonts go; the program's own stay.
    fonts.SetUpperBound(-1);
    EXPECT_EQ(-1, fonts.UpperBound());
    EXPECT_EQ(QStringLiteral("node"), fonts[-2].Name);
    // Growing from -1 to 0 has to bring back a blank font at index 0.
    fonts.SetUpperBound(0);
    EXPECT_TRUE(fonts[0].Name.isEmpty());

    fonts.Reset();
    EXPECT_TRUE(fonts[-2].Name.isEmpty());
    // The own fonts reach down to -10, so -11 is the first index outside the list.
    EXPECT_THROW(fonts[-11], std::out_of_range);
}

TEST(ResourceLookupTest, FindsTheFirstRecordWithTheIdentifier) {
    std::vector<Sound> sounds(3);
    sounds[0].Id = Filled(1);
    sounds[1].Id = Filled(2);
    sounds[2].Id = Filled(2);
    EXPECT_EQ(1, FindRecordById(sounds, Filled(2)));
    EXPECT_EQ(0, FindRecordById(sounds, Filled(1)));
    EXPECT_EQ(-2, FindRecordById(sounds, Filled(3)));
    EXPECT_EQ(-1, FindRecordById(sounds, UniqueIdNone));

    TileSets[LowerObjects].resize(1);
    TileSets[LowerObjects][0].Id = Filled(7);
    EXPECT_EQ(0, FindTileSetById(LowerObjects, Filled(7)));
    // The search stays within one tile set type, although another type holds the identifier.
    EXPECT_EQ(-2, FindTileSetById(FloorsAndWalls, Filled(7)));
    TileSets[LowerObjects].clear();
}

TEST(ResourceLookupTest, StoredIdentifierOfAReference) {
    std::vector<Effect> effects(2);
    effects[0].Id = Filled(1);
    effects[1].Id = Filled(2);
    const UniqueId kept = Filled(9);
    struct Case {
        int32_t index;
        UniqueId expected;
    };
    // A valid index takes the identifier from the list, and only -2 falls back on the one kept in
    // the reference. Index 2 is just past the two effects and gives none, like -1, -3 and -4.
    for (const Case& c : {Case{1, Filled(2)}, Case{0, Filled(1)}, Case{-1, UniqueIdNone}, Case{-2, kept},
                          Case{-3, UniqueIdNone}, Case{-4, UniqueIdNone}, Case{2, UniqueIdNone}}) {
        EXPECT_EQ(c.expected, StoredId(Reference{c.index, kept}, effects)) << "index " << c.index;
    }
}

TEST(GameListsTest, AnswerFromTheGlobalLists) {
    SpriteSets[PartHat].resize(2);
    SpriteSets[PartHat][1].Id = Filled(4);
    Teams.resize(1);
    Teams[0].Id = Filled(5);
    Fonts.SetUpperBound(0);
    Fonts[0].Id = Filled(6);

    EXPECT_EQ(1, ListUpperBound(ResourceList::SpriteSets, PartHat));
    EXPECT_EQ(-1, ListUpperBound(ResourceList::SpriteSets, PartBody));
    // The category count is one past the last category and is answered like an empty list.
    EXPECT_EQ(-1, ListUpperBound(ResourceList::SpriteSets, SpriteCategoryCount));
    EXPECT_EQ(Filled(4), ListIdOf(ResourceList::SpriteSets, PartHat, 1));
    EXPECT_EQ(Filled(5), ListIdOf(ResourceList::Teams, 0, 0));
    EXPECT_EQ(0, ListUpperBound(ResourceList::Fonts, 0));
    EXPECT_EQ(Filled(6), ListIdOf(ResourceList::Fonts, 0, 0));
    EXPECT_EQ(-1, ListUpperBound(ResourceList::Items, 0));
    EXPECT_EQ(UniqueIdNone, ListIdOf(ResourceList::Teams, 0, 1));
    EXPECT_EQ(1, FindInList(ResourceList::SpriteSets, PartHat, Filled(4)));
    EXPECT_EQ(-2, FindInList(ResourceList::SpriteSets, PartHat, Filled(9)));
    EXPECT_EQ(-1, FindInList(ResourceList::Teams, 0, UniqueIdNone));

    SpriteSets[PartHat].clear();
    Teams.clear();
    Fonts.Reset();
}

}  // namespace
}  // namespace tk
