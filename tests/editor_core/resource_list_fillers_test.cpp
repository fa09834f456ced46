// The resource list fillers against a list that records what was done to
// it: entries and selection after each call of a scripted sequence, what a
// repeated call leaves alone, and the members' own sources and filters.

#include "editor/project/resource_list_fillers.h"

#include "engine/base/error.h"
#include "engine/load/globals.h"
#include "engine/load/map_references.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>
#include <utility>
#include <vector>

// GoogleTest finds PrintTo through argument-dependent lookup, so this overload has to sit in the
// global namespace, where QString itself is declared. Moved into tk it would no longer be picked
// up when a failed expectation prints a string.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk {
namespace {

// The value tells what choosing the entry stores: an index from 0 into the resource table, or -1
// for the none entry, -2 for a deleted reference and -3 for the template. The defaulted comparison
// lets whole entry vectors be checked with EXPECT_EQ.
struct Entry {
    QString text;
    int32_t value;
    bool operator==(const Entry&) const = default;
};

// Found by lookup in tk's unnamed namespace; a failed comparison then shows entries as Fire=0.
void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.text.toStdString() << '=' << entry.value; }

// A list with its selection and a count of the changes made to its entries.
class FakeList final : public ResourceListSink {
public:
    int32_t Count() const override { return static_cast<int32_t>(entries.size()); }
    QString Text(int32_t position) const override { return entries.at(static_cast<size_t>(position)).text; }
    int32_t Value(int32_t position) const override { return entries.at(static_cast<size_t>(position)).value; }
    // A position equal to Count() appends. ASSERT_LE returns from this method alone, so after a
    // bad position the test is marked failed but the filler goes on running. The macro also needs
    // a void return type.
    void Insert(int32_t position, const QString& text, int32_t value) override {
        ASSERT_LE(position, Count());
        entries.insert(entries.begin() + position, {text, value});
        ++changes;
    }
    // Unlike Insert, the position must name an existing entry, so Count() itself is rejected.
    void Remove(int32_t position) override {
        ASSERT_LT(position, Count());
        entries.erase(entries.begin() + position);
        ++changes;
    }
    // Renames in place and leaves the value alone. The sink has no call that changes a value, so
    // an entry whose value must differ has to be removed and inserted again.
    void SetText(int32_t position, const QString& text) override {
        entries.at(static_cast<size_t>(position)).text = text;
        ++changes;
    }
    // Selecting is not counted as a change, which lets a test expect a moved selection together
    // with zero changes.
    void Select(int32_t position) override {
        ASSERT_LT(position, Count());
        selected = position;
    }

    std::vector<Entry> entries;
    // Stays -1 until the first Select, so an expected 0 also proves that the filler made a
    // selection.
    int32_t selected = -1;
    // Goes up by one for each Insert, Remove or SetText. It runs on across calls, so tests set it
    // to 0 before the call they measure.
    int changes = 0;
};

class ResourceListFillersTest : public ::testing::Test {
protected:
    // The resource tables are global and outlive a test. Resetting before and after keeps one
    // test's entries from shifting the indices in another.
    void SetUp() override {
        GameDataGlobals::Reset();
        LoadGlobals::Reset();
    }
    void TearDown() override {
        GameDataGlobals::Reset();
        LoadGlobals::Reset();
    }

    // Replaces the whole effect table. Name and DisplayName differ on purpose, so a list built
    // from the wrong one would show id_Fire instead of Fire.
    static void SetEffects(const QStringList& names) {
        Effects.clear();
        for (const QString& name : names) {
            Effect effect;
            effect.Name = QStringLiteral("id_") + name;
            effect.DisplayName = name;
            Effects.push_back(effect);
        }
    }

    FakeList list;
};

// The project's fonts from 0, with "(Deleted)" for an unresolved reference.
TEST_F(ResourceListFillersTest, FontListHoldsTheProjectsFonts) {
    // The argument is the highest index, not a count: Reset(1) gives fonts 0 and 1.
    Fonts.Reset(1);
    Fonts[0].DisplayName = QStringLiteral("A");
    Fonts[1].DisplayName = QStringLiteral("B");
    // The unresolved reference puts its own entry ahead of the none entry: (Deleted), (None), A, B
    // makes four, with position 0 selected.
    FillFontList(list, -2);
    ASSERT_EQ(list.entries.size(), 4u);
    EXPECT_EQ(list.entries[0].text, QStringLiteral("(Deleted)"));
    EXPECT_EQ(list.selected, 0);
    FakeList chosen;
    FillFontList(chosen, 1);
    ASSERT_EQ(chosen.entries.size(), 3u);
    EXPECT_EQ(chosen.entries[0].text, QStringLiteral("(None)"));
    // Font 1 sits at position 2 because the none entry comes first; position and value must not be
    // mixed up.
    EXPECT_EQ(chosen.selected, 2);
    EXPECT_EQ(chosen.entries[2].value, 1);
    FakeList none;
    FillFontList(none, -1);
    EXPECT_EQ(none.selected, 0);
}

TEST_F(ResourceListFillersTest, EffectListFollowsTheTableAndTheStoredValue) {
    struct Step {
        const char* what;
        QStringList effects;
        int32_t stored;
        bool showTemplate;
        int32_t inherited;
        std::vector<Entry> entries;
        int32_t selected;
        // Entries inserted, removed or renamed by the call.
        int changes;
    };
    // The steps share one list, so each change count is measured from the entries the step before
    // left behind, and reordering them breaks the counts. In the second step Ice, value 1, is
    // renamed to Smoke and the old entry with value 2 is removed: two changes.
    const Step steps[] = {
        {"three effects, value 2", {"Fire", "Ice", "Smoke"}, 2, false, -1,
         {{"(None)", -1}, {"Fire", 0}, {"Ice", 1}, {"Smoke", 2}}, 3, 4},
        {"the middle one deleted, value 1", {"Fire", "Smoke"}, 1, false, -1,
         {{"(None)", -1}, {"Fire", 0}, {"Smoke", 1}}, 2, 2},
        {"a deleted reference", {"Fire", "Smoke"}, -2, false, -1,
         {{"(Deleted)", -2}, {"(None)", -1}, {"Fire", 0}, {"Smoke", 1}}, 0, 1},
        {"the template entry, inherited none", {"Fire", "Smoke"}, 0, true, -1,
         {{"(None)", -1}, {"(Template)", -3}, {"Fire", 0}, {"Smoke", 1}}, 2, 2},
        {"the template selected keeps its text", {"Fire", "Smoke"}, -3, true, 1,
         {{"(None)", -1}, {"(Template)", -3}, {"Fire", 0}, {"Smoke", 1}}, 1, 0},
        {"the template entry off again", {"Fire", "Smoke"}, -1, false, -1,
         {{"(None)", -1}, {"Fire", 0}, {"Smoke", 1}}, 0, 1},
        {"a value past the refilled table", {"Fire"}, 2, false, -1, {{"(None)", -1}, {"Fire", 0}}, 0, 1},
        {"-3 without the template entry", {"Fire"}, -3, false, -1, {{"(None)", -1}, {"Fire", 0}}, 0, 0},
        {"an empty table", {}, 0, false, -1, {{"(None)", -1}}, 0, 1},
        {"a new inherited template names it", {"Fire", "Smoke"}, 1, true, 1,
         {{"(None)", -1}, {"(Smoke)", -3}, {"Fire", 0}, {"Smoke", 1}}, 3, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        SetEffects(step.effects);
        list.changes = 0;
        FillEffectList(list, step.stored, step.showTemplate, step.inherited);
        EXPECT_EQ(list.entries, step.entries);
        EXPECT_EQ(list.selected, step.selected);
        EXPECT_EQ(list.changes, step.changes);
    }
}

TEST_F(ResourceListFillersTest, RenamedEntryIsRewrittenAndAnUnchangedTableIsLeftAlone) {
    SetEffects({"Fire", "Ice", "Smoke"});
    FillEffectList(list, 1, true, 7);
    // An inherited index outside the table names no effect.
    EXPECT_EQ(list.entries.at(1), (Entry{"(Template)", -3}));
    list.changes = 0;
    // Storing 0 instead of 1 moves the selection to Fire at position 2, after the none and
    // template entries, without touching an entry.
    FillEffectList(list, 0, true, 7);
    EXPECT_EQ(list.changes, 0);
    EXPECT_EQ(list.selected, 2);

    Effects[1].DisplayName = QStringLiteral("Frost");
    FillEffectList(list, 0, true, 7);
    // One change means the text was rewritten in place; removing and inserting the entry would
    // count two.
    EXPECT_EQ(list.changes, 1);
    EXPECT_EQ(list.entries.at(3), (Entry{"Frost", 1}));
}

TEST_F(ResourceListFillersTest, SoundListKeepsTheStoredStreamAmongSamples) {
    const std::pair<const char*, uint8_t> sounds[] = {
        {"Step", SoundSample}, {"Theme", SoundStream}, {"Hit", SoundSample}, {"Tune", SoundTracker}};
    for (const auto& [name, kind] : sounds) {
        Sound sound;
        sound.DisplayName = QString::fromLatin1(name);
        sound.Kind = kind;
        Sounds.push_back(sound);
    }
    // With true the list holds samples, yet Theme, a stream, appears because index 1 is the stored
    // value. Tune is left out.
    FillSoundList(list, 1, true);
    EXPECT_EQ(list.entries, (std::vector<Entry>{{"(None)", -1}, {"Step", 0}, {"Theme", 1}, {"Hit", 2}}));
    EXPECT_EQ(list.selected, 2);

    // Once another sound is stored the stream's entry goes.
    FillSoundList(list, 2, true);
    // Values remain table indices even when sounds are skipped, so Hit keeps 2 after Theme's entry
    // has gone.
    EXPECT_EQ(list.entries, (std::vector<Entry>{{"(None)", -1}, {"Step", 0}, {"Hit", 2}}));
    EXPECT_EQ(list.selected, 2);

    FillSoundList(list, -1, false);
    // With false the streams and trackers are listed and the samples are left out.
    EXPECT_EQ(list.entries, (std::vector<Entry>{{"(None)", -1}, {"Theme", 1}, {"Tune", 3}}));
    EXPECT_EQ(list.selected, 0);
}

TEST_F(ResourceListFillersTest, SpriteListChecksTheCategoryAndFiltersByBody) {
    SpriteSets[PartBody].resize(2);
    // The flags are indexed by body. Hood has a flag for body 0 only, so for body 1 the lookup
    // runs past its end and must count as not fitting.
    for (const auto& [name, fits] : {std::pair{"Cap", std::vector<uint8_t>{1, 0}},
                                     std::pair{"Helmet", std::vector<uint8_t>{0, 1}},
                                     std::pair{"Hood", std::vector<uint8_t>{1}}}) {
        SpriteSet set;
        set.DisplayName = QString::fromLatin1(name);
        set.FittingBodies = fits;
        SpriteSets[PartHat].push_back(set);
    }
    FillSpriteList(list, PartHat, 1, -1);
    EXPECT_EQ(list.entries, (std::vector<Entry>{{"(None)", -1}, {"Helmet", 1}}));
    // The stored sprite is listed though it does not fit.
    FillSpriteList(list, PartHat, 1, 0);
    EXPECT_EQ(list.entries, (std::vector<Entry>{{"(None)", -1}, {"Cap", 0}, {"Helmet", 1}}));
    EXPECT_EQ(list.selected, 1);
    // No body chosen: every sprite.
    FillSpriteList(list, PartHat, -1, 2);
    EXPECT_EQ(list.entries, (std::vector<Entry>{{"(None)", -1}, {"Cap", 0}, {"Helmet", 1}, {"Hood", 2}}));
    EXPECT_EQ(list.selected, 3);

    const std::vector<Entry> before = list.entries;
    list.changes = 0;
    for (int32_t category : {12, -1}) {
        try {
            FillSpriteList(list, category, 0, 0);
            // ADD_FAILURE does not end the test, so the second category is still tried if the
            // first is wrongly accepted.
            ADD_FAILURE() << "category " << category << " was taken";
        } catch (const Error& error) {
            EXPECT_EQ(error.number, 9);
            EXPECT_EQ(error.text, QStringLiteral("Subscript out of range"));
        }
    }
    // The category has to be rejected before the list is touched: entries, change count and the
    // selection from the previous call all survive.
    EXPECT_EQ(list.entries, before);
    EXPECT_EQ(list.changes, 0);
    EXPECT_EQ(list.selected, 3);

    // Bodies are not filtered.
    SpriteSets[PartBody][0].DisplayName = QStringLiteral("Human");
    SpriteSets[PartBody][1].DisplayName = QStringLiteral("Elf");
    FillSpriteList(list, PartBody, 0, 1);
    EXPECT_EQ(list.entries, (std::vector<Entry>{{"(None)", -1}, {"Human", 0}, {"Elf", 1}}));
}

TEST_F(ResourceListFillersTest, MembersListTheirOwnTables) {
    Item item;
    item.DisplayName = QStringLiteral("Sword");
    Items.push_back(item);
    // The last argument replaces the usual none text and is shown in parentheses, while the value
    // stays -1.
    FillItemList(list, -1, QStringLiteral("Self"));
    EXPECT_EQ(list.entries, (std::vector<Entry>{{"(Self)", -1}, {"Sword", 0}}));

    // Each kind of resource gets a fresh list, so entries left by the previous filler cannot hide
    // a missing one.
    FakeList areas;
    EquipmentArea area;
    area.Name = QStringLiteral("hand");
    area.Title = QStringLiteral("Right Hand");
    EquipmentAreas.push_back(area);
    FillEquipmentAreaList(areas, 0);
    EXPECT_EQ(areas.entries, (std::vector<Entry>{{"(None)", -1}, {"Right Hand", 0}}));

    FakeList maps;
    MapEntry town;
    town.FileName = QStringLiteral("Town");
    town.DisplayName = QStringLiteral("The Town");
    MapEntries.push_back(town);
    FillMapList(maps, 0);
    EXPECT_EQ(maps.entries, (std::vector<Entry>{{"(None)", -1}, {"The Town", 0}}));

    FakeList interfaces;
    MapEntry hud;
    hud.DisplayName = QStringLiteral("Heads-up");
    InterfaceEntries.push_back(hud);
    // The template entry is new here, so it takes the name of inherited interface 0 even though -3
    // is the stored value. An existing template entry keeps its text while selected, as the effect
    // steps show.
    FillInterfaceList(interfaces, -3, true, 0);
    EXPECT_EQ(interfaces.entries, (std::vector<Entry>{{"(None)", -1}, {"(Heads-up)", -3}, {"Heads-up", 0}}));
    EXPECT_EQ(interfaces.selected, 1);

    FakeList inputs;
    InputSet input;
    input.DisplayName = QStringLiteral("Keys");
    InputSets.push_back(input);
    FillInputSetList(inputs, 0);
    EXPECT_EQ(inputs.entries, (std::vector<Entry>{{"(None)", -1}, {"Keys", 0}}));

    FakeList templates;
    ActorTemplate guard;
    guard.Name = QStringLiteral("guard");
    guard.DisplayName = QStringLiteral("Guard");
    ActorTemplates.push_back(guard);
    FillActorTemplateList(templates, 0);
    EXPECT_EQ(templates.entries, (std::vector<Entry>{{"(None)", -1}, {"Guard", 0}}));

    FakeList teams;
    Team team;
    team.Name = QStringLiteral("Heroes");
    Teams.push_back(team);
    FillTeamList(teams, 0);
    EXPECT_EQ(teams.entries, (std::vector<Entry>{{"(None)", -1}, {"Heroes", 0}}));
}

}  // namespace
}  // namespace tk
