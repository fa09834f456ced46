// Input-set files: golden bytes of triggers and of bindings by control and
// by code, the control lookup while reading, the display name of old files,
// the round trip, and what a bad file does.

#include "engine/formats/input_set_file.h"

#include "behaviour_set_test_support.h"
#include "engine/formats/resource_set_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::ErrorOf;
using testing::Filled;
using testing::SameBytes;
using testing::SameLayout;
using testing::ScriptBlock;
using testing::TextScript;
using testing::WithVersion;

// Checks the input-set writer and reader against bytes laid out by hand. DistinctSet supplies the
// set under test and ExpectedFile spells out its bytes for a chosen version; the tests compare the
// two, read them back, read an older layout and damage a good file. A binding to a control is held
// in memory as an index but stored as an identifier, so both directions depend on the control list
// that SetUp fills before each test. Reads go into an element of InputSets, which must exist
// beforehand and must stay as it was when a read fails.
InputBinding ByControl(int32_t kind, int32_t control, uint8_t keptId = 0) {
    InputBinding binding;
    binding.Kind = kind;
    binding.Code = control;
    if (keptId != 0) binding.ControlId = Filled(keptId);
    return binding;
}

// ControlId keeps its default here. The kind decides the stored form: in ExpectedFile the kinds
// holding 1 are followed by an identifier, the kind 2 | 256 by the plain code.
InputBinding ByCode(int32_t kind, int32_t code) {
    InputBinding binding;
    binding.Kind = kind;
    binding.Code = code;
    return binding;
}

class InputSetFileTest : public testing::BehaviourSetTest {
protected:
    void SetUp() override {
        BehaviourSetTest::SetUp();
        InputControls.resize(3);
        // Gives indexes 0, 1 and 2 the identifiers 0xC1, 0xC2 and 0xC3, so a binding to control 2
        // must be stored as 0xC3.
        for (size_t i = 0; i < InputControls.size(); ++i) InputControls[i].Id = Filled(uint8_t(0xC1 + i));
    }

    // Triggers with bindings of each form, one without bindings.
    static InputSet DistinctSet() {
        InputSet set;
        set.Id = Filled(0x1D);
        set.Name = QStringLiteral("Walking");
        set.DisplayName = QStringLiteral("Walk keys");
        set.Triggers.resize(2);
        set.Triggers[0].Script = TextScript(QStringLiteral("Move left"));
        // One binding for each case: a control in the list, a plain code, no control (-1), and a
        // control known only by its kept identifier (-2 with 0xEE, which SetUp gives to no
        // control).
        set.Triggers[0].Bindings = {ByControl(1 | 512, 2), ByCode(2 | 256, 57), ByControl(1, -1),
                                    ByControl(1 | 4, -2, 0xEE)};
        set.Triggers[1].Script = TextScript(QStringLiteral("Jump"));
        return set;
    }

    // Texts and scripts come from the set, but bounds and bindings are written out as numbers, so
    // this fits only sets shaped like DistinctSet.
    static ByteBuilder ExpectedFile(const InputSet& set, int32_t version) {
        ByteBuilder b;
        b.Long(version, "version").Id(set.Id, "Id").Text(set.Name, "Name");
        // Below this version the trigger bound follows the name directly.
        if (version >= 100629) b.Text(set.DisplayName, "DisplayName");
        // Lists are stored with their highest index: two triggers give 1, four bindings give 3,
        // and an empty list gives -1 with nothing after it.
        b.Long(1, "trigger upper bound");
        b.Raw(ScriptBlock(set.Triggers[0].Script), "trigger 0 script");
        b.Long(3, "binding upper bound");
        b.Long(1 | 512, "binding 0 kind").Id(Filled(0xC3), "binding 0: the third control");
        b.Long(2 | 256, "binding 1 kind").Long(57, "binding 1 code");
        b.Long(1, "binding 2 kind").Id(UniqueIdNone, "binding 2: none");
        b.Long(1 | 4, "binding 3 kind").Id(Filled(0xEE), "binding 3: the kept identifier");
        b.Raw(ScriptBlock(set.Triggers[1].Script), "trigger 1 script");
        b.Long(-1, "trigger 1: no bindings");
        return b;
    }
};

TEST_F(InputSetFileTest, WritesTriggersAndBindingsByControlAndByCode) {
    EXPECT_TRUE(SameLayout(BuildInputSetFile(DistinctSet()), ExpectedFile(DistinctSet(), FormatVersion)));

    InputSet empty;
    empty.Id = Filled(0x2E);
    empty.Name = QStringLiteral("None");
    ByteBuilder names;
    // An empty display name still takes its place as an empty text.
    names.Long(FormatVersion, "version").Id(empty.Id, "Id").Text(empty.Name, "Name").Text({}, "DisplayName");
    names.Long(-1, "no triggers");
    EXPECT_TRUE(SameLayout(BuildInputSetFile(empty), names));
}

TEST_F(InputSetFileTest, ReadsBackWhatItWritesLookingTheControlsUp) {
    const Bytes bytes = BuildInputSetFile(DistinctSet());
    // Reading into element 1 of two shows that the index passed is the one used.
    InputSets.resize(2);
    ReadInputSet(bytes, 1, QStringLiteral("1.qin"));
    const InputSet& read = InputSets[1];
    EXPECT_EQ(read.Id, Filled(0x1D));
    EXPECT_EQ(read.DisplayName, QStringLiteral("Walk keys"));
    ASSERT_EQ(read.Triggers.size(), 2u);
    EXPECT_EQ(read.Triggers[0].Script.Text, QStringLiteral("Move left"));
    EXPECT_TRUE(read.Triggers[1].Bindings.empty());

    // Each binding that names a control has its index at once; a control
    // the game does not hold stays -2 with its identifier.
    struct Want {
        int32_t kind, code;
        UniqueId id;
    };
    // 0xC3 is found at index 2. Code 57 is not looked up and gets no identifier. 0xEE matches none
    // of the three controls, so it must survive as -2 plus identifier for the rewrite below to
    // give the same bytes.
    const Want want[] = {{1 | 512, 2, Filled(0xC3)}, {2 | 256, 57, UniqueIdNone}, {1, -1, UniqueIdNone},
                         {1 | 4, -2, Filled(0xEE)}};
    ASSERT_EQ(read.Triggers[0].Bindings.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const InputBinding& binding = read.Triggers[0].Bindings[i];
        EXPECT_EQ(binding.Kind, want[i].kind) << i;
        EXPECT_EQ(binding.Code, want[i].code) << i;
        EXPECT_EQ(binding.ControlId, want[i].id) << i;
    }
    EXPECT_TRUE(SameBytes(BuildInputSetFile(read), bytes));
}

TEST_F(InputSetFileTest, AFileBefore100629TakesTheNameAsDisplayName) {
    InputSets.resize(1);
    // 100628 is the last version without a display name. A reader that expected one would take the
    // trigger bound for a text, so the binding checked below also shows that the later fields
    // still line up.
    ReadInputSet(ExpectedFile(DistinctSet(), 100628).bytes(), 0, QStringLiteral("0.qin"));
    EXPECT_EQ(InputSets[0].Name, QStringLiteral("Walking"));
    EXPECT_EQ(InputSets[0].DisplayName, QStringLiteral("Walking"));
    EXPECT_EQ(InputSets[0].Triggers.at(0).Bindings.at(0).Code, 2);
}

TEST_F(InputSetFileTest, ABadFileFailsNamingTheFileAndLeavesTheElement) {
    const Bytes good = BuildInputSetFile(DistinctSet());
    InputSets.resize(1);
    // A marker: if a failing read had stored even part of its result, this name would be gone.
    InputSets[0].Name = QStringLiteral("Before");

    // Dropping two bytes cuts into the final -1, the binding bound of trigger 1. The set's name
    // has been read by then, so the message can give it along with the trigger and the list.
    const QString cut = ErrorOf([&] { ReadInputSet(Bytes(good.begin(), good.end() - 2), 0, QStringLiteral("0.qin")); });
    EXPECT_TRUE(cut.startsWith(QStringLiteral("0.qin: input set \"Walking\": trigger 1: Bindings: ")))
        << cut.toStdString();

    // A trigger count the bytes left cannot hold allocates nothing.
    ByteBuilder many;
    // The bound announces 50000001 triggers while only four bytes follow.
    many.Long(FormatVersion).Id(Filled(1)).Text(QStringLiteral("Many")).Text({}).Long(50000000).Long(0);
    const QString count = ErrorOf([&] { ReadInputSet(many.bytes(), 0, QStringLiteral("0.qin")); });
    EXPECT_NE(count.indexOf(QStringLiteral("Triggers: upper bound 50000000 exceeds")), -1) << count.toStdString();

    EXPECT_TRUE(ErrorOf([&] { ReadInputSet(WithVersion(good, FormatVersion + 1), 0); })
                    .endsWith(QStringLiteral("Resource is too new for this version of Tessark.")));
    EXPECT_EQ(InputSets[0].Name, QStringLiteral("Before"));
    // InputSets has one element, so index 1 names none.
    EXPECT_FALSE(ErrorOf([&] { ReadInputSet(good, 1); }).isEmpty());
}

TEST_F(InputSetFileTest, WritesThroughATemporaryFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    InputSets = {DistinctSet()};
    const QString path = folder.filePath(QStringLiteral("0.qin"));
    WriteInputSetFile(path, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(Bytes(written.begin(), written.end()), BuildInputSetFile(InputSets[0]));
    // Closed so that the same QFile can be opened again after the failed writes.
    file.close();

    // 0.qin is a file by now, not a folder, so nothing can be created beneath it.
    const QString blocked = folder.filePath(QStringLiteral("0.qin/0.qin"));
    EXPECT_THROW(WriteInputSetFile(blocked, 0), Error);
    // The index is out of range while the path is good; the file already there must keep its
    // bytes.
    EXPECT_THROW(WriteInputSetFile(path, 1), Error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), written);
}

}  // namespace
}  // namespace tk
