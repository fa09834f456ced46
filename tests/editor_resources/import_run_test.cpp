// The import run: sound, picture and resource-set rows brought into the
// project as new records, over the record they conflict with, or as a
// second resource of their own; the status of every row, the re-linking by
// identifier and the saves of the kinds that received records.

#include "graphic_action_fixture.h"

#include "editor/project/default_records.h"
#include "editor/resources/module/import_run.h"
#include "editor/resources/module/resource_kinds.h"
#include "engine/base/random.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/actor.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "platform_audio/sound_fixtures.h"
#include "support/import_project.h"

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

using test::FormatOf;
using test::GraphicActionTest;
using test::PictureGraphic;
using test::QuadrantFile;

using test::CountingId;

// The defaults describe a row the run may import freely: it is appended as new, has no conflict,
// and its index of -1 points at no record.
ImportListRow Row(const QString& file, int32_t action = ImportAsNew, int32_t conflict = ImportNoConflict,
                  int32_t conflictIndex = -1) {
    return test::ListedRow(file, action, conflict, conflictIndex);
}

// What the run asked of the editor, in order.
struct Calls {
    // Holds one text entry per callback, in call order, so a test can compare the whole sequence
    // or look for a single step.
    std::vector<QString> log;
    // The callbacks capture this object by pointer, so it has to stay alive and in place for as
    // long as the returned services are used. A test may still replace single callbacks in the
    // copy it receives.
    ImportRunServices services() {
        ImportRunServices s;
        s.clearObjectClipboard = [this] { log.push_back(QStringLiteral("clear")); };
        s.showInfo = [this](const QString& text) { log.push_back(QStringLiteral("info:") + text); };
        s.rowDone = [this](size_t row) { log.push_back(QStringLiteral("row:%1").arg(row)); };
        s.savePanel = [this](int32_t bit) { log.push_back(QStringLiteral("save:%1").arg(bit)); };
        s.rebuildEventIcons = [this] { log.push_back(QStringLiteral("events")); };
        s.rebuildActorTemplateIcons = [this] { log.push_back(QStringLiteral("templates")); };
        s.rebuildEffectIcons = [this] { log.push_back(QStringLiteral("effects")); };
        s.exportGraphic = [this](Graphic&) { log.push_back(QStringLiteral("export")); };
        return s;
    }
    // Matches whole entries only and says nothing about their position. A test that cares about
    // order compares the log itself.
    bool has(const QString& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
};

// Called once to fill a file and again to check what was imported, so the comparisons rely on
// equal arguments giving equal bytes.
Bytes KnightArmsPicture() { return QuadrantFile(3, 5, FIF_PNG); }

// A project of one item, one sound and one body with its arms, each with
// an identifier of its own.
class ImportRunTest : public GraphicActionTest {
protected:
    // The order matters: the symbol count is taken before any record is built, the globals are
    // emptied before the default records are made, and the project is filled last. The fixed seed
    // makes whatever is drawn from the random generator repeatable.
    void SetUp() override {
        GraphicActionTest::SetUp();
        symbols_ = Symbols.Count();
        GameDataGlobals::ResetAll();
        BuildDefaultRecords();
        SeedRandom(7);
        test::FillImportProject();
    }
    // Undoes the setup before the base fixture closes: records first, then the defaults, then the
    // symbol table, cut back to the count taken at the start, so one test's symbols don't pile up
    // for the next.
    void TearDown() override {
        GameDataGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
        Symbols.ShrinkForTests(symbols_);
        GraphicActionTest::TearDown();
    }

    // Writes an item named Bow, which differs from the project's Sword, so the name alone tells
    // whether the file's content arrived. The optional second identifier makes the item refer to a
    // sound that need not exist yet.
    QString ItemFile(const QString& name, const UniqueId& id, const UniqueId& soundId = {}) {
        Item item = DefaultItem;
        item.Id = id;
        item.Name = QStringLiteral("Bow");
        item.UseSound.Id = soundId;
        // Unresolved here: the file stores the identifier.
        item.UseSound.Index = -2;
        return WriteFile(name, BuildItemFile(item));
    }
    // A body's file with its arms, or a shirt's with its sleeves.
    QString BodyFile(const QString& name, const UniqueId& id, int32_t category = PartBody) {
        // The caller has to pick a file extension that agrees with the category, .qc0 for a body
        // and .qc8 for a shirt. Only the main set gets a name and an identifier; the companion set
        // is recognised by its face picture instead.
        SpriteSet body = DefaultSpriteSet;
        body.Id = id;
        body.Name = QStringLiteral("Knight");
        SpriteSet arms = DefaultSpriteSet;
        arms.FaceGraphics[0] = PictureGraphic(KnightArmsPicture());
        return WriteFile(name, BuildSpriteSetFile(body, &arms, category));
    }

    // Number of symbols present before the test added its own; the teardown shrinks the table back
    // to it.
    int32_t symbols_ = 0;
};

// The cases share one project, so anything a row leaves behind fails its own case and the ones
// after it. Rows that are skipped and rows that fail differ only in their status text.
TEST_F(ImportRunTest, RowsThatCannotBeImportedLeaveNoTrace) {
    // Half of a valid item file: it begins like a real one and ends in the middle of the data, so
    // the failure comes while reading and not from a missing file.
    Bytes truncated = BuildItemFile(DefaultItem);
    truncated.resize(truncated.size() / 2);
    // All files are written while this table is initialised, before the first case runs. Files of
    // the same kind therefore need different names, or a later one would replace an earlier one.
    const struct {
        const char* what;
        ImportListRow row;
        const char* status;
    } cases[] = {
        {"don't import", Row(ItemFile("a.qit", CountingId(40)), ImportSkip), "Skipped."},
        {"not importable or already run", Row(ItemFile("b.qit", CountingId(41)), ImportAsNew, ImportNotImportable),
         "Skipped."},
        {"audio no decoder takes", Row(WriteFile("noise.wav", Bytes(64, 7))), "Audio could not be properly read."},
        {"a sound file gone", Row(Path("gone.ogg")), "Audio could not be properly read."},
        {"a picture that is none", Row(WriteFile("x.png", Bytes(64, 7))), "Graphic could not be properly read."},
        {"a truncated item", Row(WriteFile("cut.qit", truncated)), "Could not load resource."},
        {"a set file gone", Row(Path("gone.qit")), "Could not load resource."},
        {"a sprite category without an array", Row(WriteFile("a.qc12", Bytes(40, 0))), "Skipped."},
        {"arms have no files of their own", Row(WriteFile("a.qc9", Bytes(40, 0))), "Skipped."},
        {"overwrite of an index that is gone", Row(ItemFile("c.qit", CountingId(42)), ImportOverwrite, 1, 5),
         "Could not load resource."},
        {"overwrite of the record the row itself appends",
         Row(ItemFile("d.qit", CountingId(43)), ImportOverwrite, 1, 1),
         "Could not load resource."},
    };
    // The last case names index 1 while the project holds one item. That index would become valid
    // only if the row's own item were appended, so the target has to be checked against the list
    // as it was before the row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t mask = 0;
        Calls calls;
        EXPECT_EQ(ImportRow(c.row, mask, calls.services()), QString::fromLatin1(c.status));
        // A kind's bit in the mask leads to a save in the full run, so a row that added nothing
        // must not set one.
        EXPECT_EQ(mask, 0);
        EXPECT_EQ(Items.size(), 1u);
        EXPECT_EQ(Items[0].Name, QStringLiteral("Sword"));
        EXPECT_EQ(Sounds.size(), 1u);
        EXPECT_TRUE(Effects.empty());
        EXPECT_EQ(SpriteSets[PartBody].size(), 1u);
    }
}

// The second argument is 8000 for both waves and only the first differs: 8000 gives a sample,
// while 88000, eleven times as much, gives a stream.
TEST_F(ImportRunTest, SoundFilesBecomeSoundsOfTheirKind) {
    const Bytes shortWav = testing::SineWav(8000, 8000, {0.5});
    const Bytes longWav = testing::SineWav(88000, 8000, {0.5});
    int32_t mask = 0;
    Calls calls;
    EXPECT_EQ(ImportRow(Row(WriteFile("door_slam.wav", shortWav)), mask, calls.services()), QString());
    EXPECT_EQ(ImportRow(Row(WriteFile("theme.wav", longWav)), mask, calls.services()), QString());
    // The mask gathers bits over the calls, and two sounds set the same one, so it equals a single
    // kind.
    EXPECT_EQ(mask, ResourceSounds);
    ASSERT_EQ(Sounds.size(), 3u);
    // The references are taken only after both rows have run, because another append could move
    // the records they point to. Index 0 is the sound the project started with.
    const Sound& sample = Sounds[1];
    EXPECT_EQ(sample.Data, shortWav);
    EXPECT_EQ(sample.Kind, SoundSample);
    EXPECT_EQ(sample.MaxOverlap, DefaultSound.MaxOverlap);
    // The name is made from the file name: the extension goes, the underscore becomes a space and
    // each word gets a capital, so door_slam.wav turns into Door Slam.
    EXPECT_EQ(sample.Name, QStringLiteral("Door Slam"));
    EXPECT_EQ(sample.DisplayName, QStringLiteral("Door Slam"));
    EXPECT_FALSE(sample.NoData);
    EXPECT_TRUE(sample.Changed);
    // The other settings are copied from the default sound, but the identifier must not be, or
    // every imported sound would share it and links by identifier would be ambiguous.
    EXPECT_NE(sample.Id, DefaultSound.Id);
    const Sound& music = Sounds[2];
    EXPECT_EQ(music.Kind, SoundStream);
    // A stream gets an overlap of 1 whatever the default says, while the sample above keeps the
    // default's value.
    EXPECT_EQ(music.MaxOverlap, 1);
    EXPECT_EQ(music.Positional, DefaultSound.Positional) << "the rest comes from the default sound";
    EXPECT_NE(music.Id, sample.Id);
    EXPECT_TRUE(calls.has(QStringLiteral("info:Importing ") + Path("theme.wav") + QStringLiteral("...")));
}

TEST_F(ImportRunTest, PicturesBecomeOneFrameEffects) {
    // Width and height differ within each picture and between the two, so swapped dimensions or
    // mixed-up files would show in the checks.
    const Bytes png = QuadrantFile(8, 4, FIF_PNG);
    const Bytes bmp = QuadrantFile(6, 10, FIF_BMP);
    int32_t mask = 0;
    Calls calls;
    EXPECT_EQ(ImportRow(Row(WriteFile("fire.png", png)), mask, calls.services()), QString());
    // A bitmap under a wrong name is read for what it is.
    EXPECT_EQ(ImportRow(Row(WriteFile("spark.jpg", bmp)), mask, calls.services()), QString());
    EXPECT_EQ(mask, ResourceEffects);
    ASSERT_EQ(Effects.size(), 2u);
    ASSERT_EQ(Effects[0].Graphics.size(), 1u);
    EXPECT_EQ(Effects[0].Graphics[0].Picture.tgPicture, png) << "PNG is kept byte for byte";
    EXPECT_EQ(Effects[0].Graphics[0].Picture.tgKind, calvix::GraphicPicture);
    EXPECT_EQ(Effects[0].Graphics[0].Width, 8);
    EXPECT_EQ(Effects[0].Graphics[0].Height, 4);
    EXPECT_EQ(Effects[0].Name, QStringLiteral("Fire"));
    EXPECT_TRUE(Effects[0].Changed);
    ASSERT_EQ(Effects[1].Graphics.size(), 1u);
    EXPECT_EQ(FormatOf(Effects[1].Graphics[0].Picture.tgPicture), FIF_PNG) << "a bitmap is stored as PNG";
    EXPECT_EQ(Effects[1].Graphics[0].Width, 6);
    EXPECT_EQ(Effects[1].Graphics[0].Height, 10);
    // The picture supplies only the data and the size; the frame count is still that of the
    // default effect's first graphic.
    EXPECT_EQ(Effects[1].Graphics[0].FrameCount, DefaultEffect.Graphics[0].FrameCount);
}

// The three imports build on each other and can't be reordered: the list stays at one item after
// the overwrite, then grows to two and to three. The file carries the identifier of the project's
// own item, which is what makes the conflict real.
TEST_F(ImportRunTest, ASetFileIsImportedOverwrittenOrMadeAResourceOfItsOwn) {
    const QString file = ItemFile("bow.qit", test::SwordItemId);
    int32_t mask = 0;
    Calls calls;

    // Over the record it conflicts with: the index stays, the content and
    // identifier are the file's.
    EXPECT_EQ(ImportRow(Row(file, ImportOverwrite, ImportConflictById, 0), mask, calls.services()), QString());
    ASSERT_EQ(Items.size(), 1u);
    EXPECT_EQ(Items[0].Name, QStringLiteral("Bow"));
    EXPECT_EQ(Items[0].Id, test::SwordItemId);
    EXPECT_TRUE(Items[0].Changed);
    EXPECT_EQ(mask, ResourceItems);

    // Despite the conflict: a second record with an identifier of its own.
    EXPECT_EQ(ImportRow(Row(file, ImportAsNew, ImportConflictById, 0), mask, calls.services()), QString());
    ASSERT_EQ(Items.size(), 2u);
    EXPECT_EQ(Items[1].Name, QStringLiteral("Bow"));
    // Keeping the file's identifier here would leave two items that a link by identifier couldn't
    // tell apart.
    EXPECT_NE(Items[1].Id, test::SwordItemId);
    EXPECT_TRUE(Items[1].Changed);

    // Without a conflict: appended as it is.
    EXPECT_EQ(ImportRow(Row(ItemFile("axe.qit", CountingId(50))), mask, calls.services()), QString());
    ASSERT_EQ(Items.size(), 3u);
    EXPECT_EQ(Items[2].Id, CountingId(50));
    // The file's item is brought to the project's number of bodies, since its clothing list is
    // indexed by body.
    EXPECT_EQ(Items[2].ClothingSprites.size(), SpriteSets[PartBody].size());
}

TEST_F(ImportRunTest, AnInputSetIsImportedLikeTheOtherKinds) {
    InputSet set;
    set.Id = CountingId(60);
    set.Name = QStringLiteral("Keyboard");
    // Two triggers with default content are enough to show that the list itself survives being
    // written and read back.
    set.Triggers.resize(2);
    // The count is taken first and compared relatively, so the test holds however many input sets
    // the project already has.
    const size_t before = InputSets.size();
    int32_t mask = 0;
    Calls calls;
    EXPECT_EQ(ImportRow(Row(WriteFile("keys.qin", BuildInputSetFile(set))), mask, calls.services()), QString());
    EXPECT_EQ(mask, ResourceInputSets);
    ASSERT_EQ(InputSets.size(), before + 1);
    EXPECT_EQ(InputSets.back().Id, set.Id);
    EXPECT_EQ(InputSets.back().Name, QStringLiteral("Keyboard"));
    EXPECT_EQ(InputSets.back().Triggers.size(), 2u);
    EXPECT_TRUE(InputSets.back().Changed);
}

// A body and its arms share an index in two parallel lists, so each import has to change both in
// step: an append grows both to two, and an overwrite replaces index 0 in both.
TEST_F(ImportRunTest, ABodyBringsItsArmsAsNewAndOverwritten) {
    int32_t mask = 0;
    Calls calls;
    EXPECT_EQ(ImportRow(Row(BodyFile("knight.qc0", CountingId(60))), mask, calls.services()), QString());
    ASSERT_EQ(SpriteSets[PartBody].size(), 2u);
    ASSERT_EQ(SpriteSets[PartArms].size(), 2u);
    EXPECT_EQ(SpriteSets[PartBody][1].Name, QStringLiteral("Knight"));
    EXPECT_EQ(SpriteSets[PartArms][1].FaceGraphics[0].tgPicture, KnightArmsPicture());
    EXPECT_EQ(Items[0].ClothingSprites.size(), 2u) << "items hold an entry per body";
    EXPECT_EQ(mask, ResourceSpriteSets);

    // The row's conflict index is 0, so the first body is replaced while the one appended above
    // stays at index 1 and both lists keep their size.
    EXPECT_EQ(ImportRow(Row(BodyFile("hero.qc0", test::HeroBodyId), ImportOverwrite, ImportConflictById, 0), mask,
                        calls.services()),
              QString());
    ASSERT_EQ(SpriteSets[PartBody].size(), 2u);
    ASSERT_EQ(SpriteSets[PartArms].size(), 2u);
    EXPECT_EQ(SpriteSets[PartBody][0].Name, QStringLiteral("Knight"));
    EXPECT_EQ(SpriteSets[PartArms][0].FaceGraphics[0].tgPicture, KnightArmsPicture()) << "the arms came along";
    EXPECT_TRUE(SpriteSets[PartBody][0].Changed);

    // A shirt brings its sleeves the same way.
    SpriteSets[PartShirt] = {DefaultSpriteSet};
    // Each list is replaced by a single default record, which gives the overwrite a valid index 0
    // in both. The shirt then takes the file's identifier to match the conflict.
    SpriteSets[PartSleeves] = {DefaultSpriteSet};
    SpriteSets[PartShirt][0].Id = CountingId(90);
    EXPECT_EQ(ImportRow(Row(BodyFile("tunic.qc8", CountingId(90), PartShirt), ImportOverwrite, ImportConflictById, 0),
                        mask, calls.services()),
              QString());
    ASSERT_EQ(SpriteSets[PartShirt].size(), 1u);
    ASSERT_EQ(SpriteSets[PartSleeves].size(), 1u);
    EXPECT_EQ(SpriteSets[PartShirt][0].Name, QStringLiteral("Knight"));
    EXPECT_EQ(SpriteSets[PartSleeves][0].FaceGraphics[0].tgPicture, KnightArmsPicture()) << "the sleeves came along";
}

// Success here is a status text of its own rather than the empty string other kinds return, and
// the mask stays 0 because no list received a record.
TEST_F(ImportRunTest, AnEnvironmentObjectOnlyOffersItsGraphic) {
    EnvironmentObject object;
    object.Id = CountingId(80);
    object.Graphic = PictureGraphic(QuadrantFile(4, 4, FIF_PNG));
    const QString file = WriteFile(
        "rock.qro", resource_set::BuildFile(0, [&](FieldWriter& io) { DescribeEnvironmentObject(io, object); }));
    int32_t mask = 0;
    Calls calls;
    Bytes offered;
    ImportRunServices services = calls.services();
    // Replaces the logging callback, so this export doesn't appear in the log. The bytes are
    // copied inside the callback because the graphic is only lent by reference and might not
    // outlive the call.
    services.exportGraphic = [&offered](Graphic& graphic) { offered = graphic.tgPicture; };
    EXPECT_EQ(ImportRow(Row(file), mask, services), QStringLiteral("Exported."));
    EXPECT_EQ(offered, object.Graphic.tgPicture);
    EXPECT_TRUE(EnvironmentObjects.empty()) << "never added";
    EXPECT_EQ(mask, 0);
}

TEST_F(ImportRunTest, AnEmptyRunStillRefreshesTheEditor) {
    ImportList list;
    list.Dirty = true;
    Calls calls;
    RunImport(list, calls.services());
    // The whole log is compared, so this also proves that no row was reported and no panel saved.
    // The last entry is an information text with nothing in it, which comes after the icons are
    // rebuilt.
    const std::vector<QString> expected{QStringLiteral("clear"),  QStringLiteral("info:Saving project..."),
                                        QStringLiteral("info:Refreshing project..."), QStringLiteral("events"),
                                        QStringLiteral("templates"), QStringLiteral("effects"),
                                        QStringLiteral("info:")};
    EXPECT_EQ(calls.log, expected);
    EXPECT_FALSE(list.Dirty);
}

// Runs five rows through the whole import: an item, a sound, a body, a row that can't be imported
// and a picture. The skipped row sits in the middle to show that the rows after it still run.
TEST_F(ImportRunTest, ARunImportsInOrderRelinksAndSavesTheKindsReceived) {
    ImportList list;
    list.Dirty = true;
    const UniqueId soundId = CountingId(70);
    Sound sound = DefaultSound;
    sound.Id = soundId;
    sound.Name = QStringLiteral("Twang");
    // The item comes first and names the sound that follows it.
    list.Rows = {Row(ItemFile("bow.qit", CountingId(71), soundId)), Row(WriteFile("twang.qso", BuildSoundFile(sound))),
                 Row(BodyFile("knight.qc0", CountingId(72))), Row(WriteFile("note.txt", Bytes(4, 1)), ImportSkip,
                                                             ImportNotImportable),
                 Row(WriteFile("fire.png", QuadrantFile(4, 4, FIF_PNG)))};
    Calls calls;
    RunImport(list, calls.services());

    // The run turns the empty string of a successful row into a visible text and writes it over
    // the row's action. It also marks every row as not importable, which is what makes the second
    // run below skip them.
    const std::vector<QString> statuses{QStringLiteral("Imported!"), QStringLiteral("Imported!"),
                                        QStringLiteral("Imported!"), QStringLiteral("Skipped."),
                                        QStringLiteral("Imported!")};
    for (size_t i = 0; i < list.Rows.size(); ++i) {
        EXPECT_EQ(list.Rows[i].Action, statuses[i]) << i;
        EXPECT_EQ(list.Rows[i].ConflictId, ImportNotImportable) << i;
    }
    ASSERT_EQ(Items.size(), 2u);
    ASSERT_EQ(Sounds.size(), 2u);
    // When the item is read, the project holds one sound and the one it names isn't there yet.
    // That sound is appended at index 1 by the next row, so linking row by row would miss it.
    EXPECT_EQ(Items[1].UseSound.Index, 1) << "linked by identifier after every row";
    // The kinds received, saved in ascending order once each.
    std::vector<QString> saves;
    for (const QString& entry : calls.log)
        if (entry.startsWith(QStringLiteral("save:"))) saves.push_back(entry);
    // Four kinds received records, so there are four saves; the skipped row adds none.
    EXPECT_EQ(saves, (std::vector<QString>{QStringLiteral("save:2"), QStringLiteral("save:4"),
                                           QStringLiteral("save:256"), QStringLiteral("save:512")}));
    // Rows are reported by zero-based position, so this is the last of the five.
    EXPECT_TRUE(calls.has(QStringLiteral("row:4")));
    EXPECT_FALSE(list.Dirty);

    // A second "Go" skips every row.
    calls.log.clear();
    // The log had to be cleared first, or the saves of the first run would still be found by the
    // check below.
    RunImport(list, calls.services());
    for (const ImportListRow& row : list.Rows) EXPECT_EQ(row.Action, QStringLiteral("Skipped."));
    EXPECT_EQ(Items.size(), 2u);
    EXPECT_FALSE(calls.has(QStringLiteral("save:256")));
}

}  // namespace
}  // namespace tk
