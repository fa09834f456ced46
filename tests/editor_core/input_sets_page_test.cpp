// The input sets' list rules: a new set from the default, removing a set
// with the moved sets marked, the combination clipboard across sets and its
// named controls found again by identifier, the export path, and the save
// plan's writes and deletes, a failed write keeping the marks.

#include "editor/project/input_sets_page.h"

#include "editor/project/default_records.h"
#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/formats/input_set_file.h"
#include "engine/io/project_files.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Fills the global InputSets and InputControls, runs the list, clipboard and save functions on
// them, and checks both the globals and the files in a temporary folder. A set's index is also its
// file number, so removing one shifts those behind it and their Changed marks tell SaveInputSets
// which files to write. Named-control steps hold an index into InputControls that goes stale when
// that list changes, so the clipboard and the files link them by identifier instead. The fixture
// resets these globals around each test.
constexpr int32_t NamedPressed = BindingNamesControl | 512;
// A key step with the same 512 bit; its Code is a key number and not an index into InputControls,
// so no lookup may change it.
constexpr int32_t KeyPressed = 2 | 512;

InputBinding Step(int32_t kind, int32_t code) { return {.Kind = kind, .Code = code}; }

class InputSetsPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing comes before BuildDefaultRecords, since Reset also drops the default records
        // that AddInputSet starts from.
        Reset();
        ASSERT_TRUE(folder_.isValid());
        BuildDefaultRecords();
        InputControls.assign(3, InputControl{});
        for (uint8_t i = 0; i < 3; ++i) {
            // The controls get identifiers made from 0x30, 0x31 and 0x32, so a test can tell which
            // control a step means after the list has been reordered.
            InputControls[i].Id = FilledUniqueId(uint8_t(0x30 + i));
            InputControls[i].Name = QStringLiteral("Control%1").arg(i);
        }
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        GameDataGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
        InputTriggerClipboardGlobals::Reset();
        SettingsGlobals::Reset();
    }

    // Sets 0 to count - 1 named "Set<i>", none marked, each with one
    // combination of a key step whose code is 10 + i.
    void Sets(int32_t count) {
        // Replaces the whole list, so a test can call this again in a loop without marks or sets
        // left from the case before.
        InputSets.assign(size_t(count), InputSet{});
        for (int32_t i = 0; i < count; ++i) {
            InputSet& set = InputSets[size_t(i)];
            set.Id = FilledUniqueId(uint8_t(0x60 + i));
            set.Name = set.DisplayName = QStringLiteral("Set%1").arg(i);
            set.Triggers.push_back({});
            set.Triggers[0].Bindings = {Step(KeyPressed, 10 + i)};
        }
    }
    void Touch(int32_t n) {
        QFile file(Path(n));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Text that is no valid set, so a file the save has rewritten can be told from one it left
        // alone.
        file.write("old");
    }
    QString Path(int32_t n) const { return InputSetFilePath(folder_.path(), n); }
    // Reading looks the named controls up in InputControls as it is at this call, so a test that
    // reorders the controls must do so first. The open is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    InputSet ReadBack(int32_t n) const {
        QFile file(Path(n));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        return ReadInputSetRecord(Bytes(bytes.begin(), bytes.end()));
    }

    QTemporaryDir folder_;
};

TEST_F(InputSetsPage, AddedSetIsTheDefaultWithANewIdentifierMarkedChanged) {
    Sets(1);
    const int32_t added = AddInputSet();
    // The second set shows that each addition draws its own identifier instead of sharing the
    // default's.
    const int32_t again = AddInputSet();
    ASSERT_EQ(added, 1);
    const InputSet& set = InputSets[1];
    EXPECT_EQ(set.Name, QStringLiteral("Input Set"));
    EXPECT_EQ(set.DisplayName, QStringLiteral("Input Set"));
    EXPECT_TRUE(set.Triggers.empty());
    EXPECT_TRUE(set.IdEditable);
    EXPECT_TRUE(set.Changed);
    EXPECT_NE(set.Id, UniqueIdNone);
    EXPECT_NE(set.Id, DefaultInputSet.Id);
    EXPECT_NE(InputSets[size_t(again)].Id, set.Id);
    EXPECT_FALSE(InputSets[0].Changed);
}

TEST_F(InputSetsPage, RemovingMarksTheMovedSetsAndAnswersTheNextSelection) {
    struct Case {
        int32_t count, removed, selected;
        std::vector<bool> changed;
    };
    // Removing 1 of 3 moves the last set to index 1, so that one is marked and selected. Removing
    // the last moves nothing and selects the one before it. An emptied list answers -1, and so
    // does index 5 of two sets, which leaves both in place and unmarked.
    const Case cases[] = {
        {3, 1, 1, {false, true}},
        {3, 0, 0, {true, true}},
        {3, 2, 1, {false, false}},
        {1, 0, -1, {}},
        {2, 5, -1, {false, false}},
    };
    for (const Case& c : cases) {
        Sets(c.count);
        EXPECT_EQ(RemoveInputSet(c.removed), c.selected) << c.count << " " << c.removed;
        ASSERT_EQ(InputSets.size(), c.changed.size());
        for (size_t i = 0; i < c.changed.size(); ++i) EXPECT_EQ(InputSets[i].Changed, c.changed[i]) << i;
    }
}

TEST_F(InputSetsPage, ClipboardCarriesACombinationAcrossSetsAndStaysFilled) {
    Sets(2);
    // Nothing has been copied yet, so the paste is refused with -1.
    EXPECT_EQ(PasteInputTrigger(0), -1);
    CopyInputTrigger(InputSets[0].Triggers[0]);
    // The source is deleted after the copy, so the pastes below work only if the clipboard holds
    // its own combination.
    ASSERT_TRUE(DeleteInputTrigger(0, 0));
    EXPECT_TRUE(InputSets[0].Triggers.empty());
    EXPECT_EQ(PasteInputTrigger(1), 1);
    EXPECT_EQ(PasteInputTrigger(1), 2);
    ASSERT_EQ(InputSets[1].Triggers.size(), 3u);
    // Code 10 is the step of set 0; set 1's own step has 11, so this proves where the pasted one
    // came from.
    EXPECT_EQ(InputSets[1].Triggers[2].Bindings[0].Code, 10);
    EXPECT_TRUE(InputTriggerClipboardFilled);
    // Index 2 is one past the two sets, as index 3 below is one past the three combinations; both
    // are refused without a change.
    EXPECT_EQ(PasteInputTrigger(2), -1);
    EXPECT_FALSE(DeleteInputTrigger(1, 3));
    EXPECT_FALSE(DeleteInputTrigger(-1, 0));
}

TEST_F(InputSetsPage, PastedNamedControlsAreFoundByIdentifierOrMarkedUnresolved) {
    Sets(1);
    InputTrigger copied;
    // Two steps naming controls 2 and 0, one naming none, and a plain key step.
    copied.Bindings = {Step(NamedPressed, 2), Step(NamedPressed, 0), Step(NamedPressed, -1), Step(KeyPressed, 7)};
    CopyInputTrigger(copied);
    // Control 1 deleted and controls 0 and 2 swapped after the copy.
    InputControls = {InputControls[2], InputControls[0]};
    ASSERT_EQ(PasteInputTrigger(0), 1);
    const std::vector<InputBinding>& steps = InputSets[0].Triggers[1].Bindings;
    // Control 2 now stands at index 0 and control 0 at index 1, so the steps follow their
    // controls. The step with -1 named no control and stays so, and key code 7 is untouched.
    EXPECT_EQ(steps[0].Code, 0);
    EXPECT_EQ(steps[1].Code, 1);
    EXPECT_EQ(steps[2].Code, -1);
    EXPECT_EQ(steps[3].Code, 7);
    // A second paste after control 2 went too: unresolved, its identifier kept.
    InputControls.erase(InputControls.begin());
    ASSERT_EQ(PasteInputTrigger(0), 2);
    // Only control 0 is left. -2 means a control was named but cannot be found, unlike -1 for
    // none, and the kept identifier still says which one it was.
    EXPECT_EQ(InputSets[0].Triggers[2].Bindings[0].Code, -2);
    EXPECT_EQ(InputSets[0].Triggers[2].Bindings[0].ControlId, FilledUniqueId(0x32));
}

TEST_F(InputSetsPage, StaleControlIndexNeverReachesPastTheControls) {
    Sets(1);
    // A clipboard filled before the controls shrank: index 7 of three.
    InputTrigger stale;
    stale.Bindings = {Step(NamedPressed, 7)};
    CopyInputTrigger(stale);
    // Index 7 matches no control, so the copy has no identifier to remember.
    EXPECT_EQ(InputTriggerClipboard.Bindings[0].ControlId, UniqueIdNone);
    ASSERT_EQ(PasteInputTrigger(0), 1);
    EXPECT_EQ(InputSets[0].Triggers[1].Bindings[0].Code, -2);
    // Only marked sets are written, so the mark is needed for file 0 to exist.
    InputSets[0].Changed = true;
    EXPECT_EQ(SaveInputSets(folder_.path()), QString());
    // The unresolved -2 exists in memory only; without an identifier in the file, the step reads
    // back as naming no control.
    EXPECT_EQ(ReadBack(0).Triggers[1].Bindings[0].Code, -1);
}

TEST_F(InputSetsPage, WrittenSetReadsItsNamedControlBackByIdentifier) {
    Sets(1);
    InputSets[0].Triggers[0].Bindings = {Step(NamedPressed, 1), Step(16, 250)};
    InputSets[0].Changed = true;
    ASSERT_EQ(SaveInputSets(folder_.path()), QString());
    // Control 1 moves to the front between writing and reading, so the step written with index 1
    // must come back as 0. The pause of 250 has no link and returns unchanged.
    InputControls = {InputControls[1], InputControls[2], InputControls[0]};
    const InputSet read = ReadBack(0);
    ASSERT_EQ(read.Triggers.size(), 1u);
    ASSERT_EQ(read.Triggers[0].Bindings.size(), 2u);
    EXPECT_EQ(read.Triggers[0].Bindings[0].Code, 0);
    EXPECT_EQ(read.Triggers[0].Bindings[1].Kind, 16);
    EXPECT_EQ(read.Triggers[0].Bindings[1].Code, 250);
    EXPECT_EQ(read.Id, InputSets[0].Id);
}

TEST_F(InputSetsPage, ExportPathGetsTheExtensionUnlessItEndsInItInAnyCase) {
    // Only the very end of the name counts: "keys.qin.txt" gets a second extension, and an ending
    // already there keeps its own case.
    const std::pair<const char*, const char*> cases[] = {
        {"/x/keys", "/x/keys.qin"},         {"/x/keys.qin", "/x/keys.qin"}, {"/x/keys.QIN", "/x/keys.QIN"},
        {"/x/keys.Qin", "/x/keys.Qin"},     {"/x/keys.qi", "/x/keys.qi.qin"}, {"/x/keys.qin.txt", "/x/keys.qin.txt.qin"},
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(InputSetExportPath(QString::fromLatin1(chosen)), QString::fromLatin1(expected)) << chosen;
}

TEST_F(InputSetsPage, SaveAfterRemovingWritesTheMovedSetAndDeletesEveryFilePastTheEnd) {
    Sets(3);
    for (int32_t n = 0; n < 4; ++n) Touch(n);
    // File 4 is left out on purpose, to make a gap in front of file 5.
    Touch(5);
    RemoveInputSet(1);
    const InputSetSavePlan plan = PlanInputSetSave(folder_.path());
    EXPECT_EQ(plan.write, std::vector<int32_t>{1});
    // With two sets left, the files to delete are counted up from 2 and stop at the first missing
    // number, 4.
    EXPECT_EQ(plan.remove, (std::vector<QString>{Path(2), Path(3)}));
    // Set here to show that a successful write clears it together with Changed.
    InputSets[1].IdEditable = true;
    ASSERT_EQ(SaveInputSets(folder_.path()), QString());
    EXPECT_EQ(ReadBack(1).Name, QStringLiteral("Set2"));
    EXPECT_FALSE(InputSets[1].Changed);
    EXPECT_FALSE(InputSets[1].IdEditable);
    QFile zero(Path(0));
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
    // Set 0 neither moved nor changed, so its file must still hold the text from Touch.
    EXPECT_EQ(zero.readAll(), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(Path(2)));
    EXPECT_FALSE(QFile::exists(Path(3)));
    // Past a gap the numbered files are not the sets' any more.
    EXPECT_TRUE(QFile::exists(Path(5)));
}

TEST_F(InputSetsPage, RemovingTheOnlySetAndSavingDeletesFileZero) {
    Sets(1);
    Touch(0);
    RemoveInputSet(0);
    // With no sets left the deletion starts at 0 and there is nothing to write.
    ASSERT_EQ(SaveInputSets(folder_.path()), QString());
    EXPECT_FALSE(QFile::exists(Path(0)));
}

TEST_F(InputSetsPage, SaveRelinksTheDefaultInputSetReferences) {
    Sets(2);
    GameSettings.GameInput.Id = InputSets[1].Id;
    GameSettings.GameInput.Index = 1;
    // The referenced set moves from index 1 to 0. The stored Index is out of date until the save
    // finds the set again by its Id.
    RemoveInputSet(0);
    ASSERT_EQ(SaveInputSets(folder_.path()), QString());
    EXPECT_EQ(GameSettings.GameInput.Index, 0);
}

TEST_F(InputSetsPage, FailedWriteKeepsTheUnwrittenSetsMarkedAndTheOldFiles) {
    Sets(3);
    // File 3 lies past the three sets and would be deleted by a save that succeeds.
    Touch(3);
    for (InputSet& set : InputSets) set.Changed = set.IdEditable = true;
    // A folder in place of file 1: that one write fails.
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("1.qin/inside")));
    const QString failure = SaveInputSets(folder_.path());
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(InputSets[0].Changed);
    EXPECT_TRUE(InputSets[1].Changed);
    EXPECT_TRUE(InputSets[1].IdEditable);
    // Set 2 comes after the failing one and is written all the same: the failure does not end the
    // loop, it only leaves set 1 marked and holds back the deletion.
    EXPECT_FALSE(InputSets[2].Changed);
    EXPECT_TRUE(QFile::exists(Path(3)));
}

}  // namespace
}  // namespace tk
