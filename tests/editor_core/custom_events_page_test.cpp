// The custom events panel's operations on CustomEvents: adding and removing
// events and parameters, the identifiers made before a save, and the Save
// that writes the changed events and deletes every file past the last.

#include "editor/project/custom_events_page.h"

#include "editor/project/default_records.h"
#include "editor/script/object_model.h"
#include "engine/base/error.h"
#include "engine/formats/custom_event_file.h"
#include "engine/formats/globals.h"
#include "engine/language/symbol_table.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "user_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Drives the custom event list through adding, editing, removing and saving, and compares the
// files in a temporary folder with what the events in memory would be written as. An event's
// position is its file name, so removing one shifts the later events to new files and marks them
// as changed. A save first turns names into identifiers, then writes the marked events and clears
// their marks, and deletes surplus files last. The fixture resets the global lists around each
// test and offers helpers to make, read and list files.
class CustomEventsPage : public test::UserHome {
protected:
    void SetUp() override {
        UserHome::SetUp();
        Reset();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        Reset();
        UserHome::TearDown();
    }
    // The default records are built last, after the resets have blanked them, because a new event
    // starts as a copy of DefaultCustomEvent.
    static void Reset() {
        GameDataGlobals::ResetAll();
        FormatGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
        BuildDefaultRecords();
    }

    // Events named E0, E1, ... each with one parameter, saved as their files.
    void SavedEvents(int32_t count) {
        for (int32_t k = 0; k < count; ++k) {
            const int32_t index = AddCustomEvent();
            CustomEvent& event = CustomEvents[size_t(index)];
            event.Name = event.DisplayName = QStringLiteral("E%1").arg(k);
            event.Parameters.push_back({QStringLiteral("P%1").arg(k), QStringLiteral("NUMBER")});
            // A new event is not marked as changed, and the save would pass over it without this.
            event.Changed = true;
        }
        SaveCustomEvents(folder.path(), nullptr);
    }
    QByteArray Stored(const QString& name) const {
        QFile file(folder.filePath(name));
        // A file that is missing or cannot be opened gives an empty array, so a comparison with
        // built bytes fails instead of stopping the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Touch(const QString& name) const {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte is no valid event file, which is fine here: these files are only meant to be
        // found, kept or deleted by their names.
        file.write("x");
    }
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }
    // The bytes the event in memory would be stored as now. Call it after the save, since saving
    // may still change the event's names.
    static QByteArray Built(size_t index) {
        const Bytes bytes = BuildCustomEventFile(CustomEvents[index]);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }

    QTemporaryDir folder;
};

TEST_F(CustomEventsPage, ANewEventIsTheDefaultWithItsOwnIdentity) {
    const int32_t first = AddCustomEvent();
    const int32_t second = AddCustomEvent();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    for (const CustomEvent& event : CustomEvents) {
        EXPECT_EQ(event.Name, "Event");
        EXPECT_EQ(event.DisplayName, "Event");
        EXPECT_TRUE(event.IdEditable);
        // Adding alone sets no mark.
        EXPECT_FALSE(event.Changed);
        EXPECT_TRUE(event.Parameters.empty());
    }
    EXPECT_FALSE(CustomEvents[0].Id == CustomEvents[1].Id);
    // The identity is made anew for each event; one copied along with the default would be shared
    // by all new events.
    EXPECT_FALSE(CustomEvents[0].Id == DefaultCustomEvent.Id);
}

TEST_F(CustomEventsPage, ParametersAreAddedAsTextAndFollowTheScript) {
    CustomEvent event;
    EXPECT_EQ(AddCustomEventParameter(event), 0);
    EXPECT_EQ(AddCustomEventParameter(event), 1);
    event.Parameters[1].Name = QStringLiteral("Amount");
    EXPECT_EQ(event.Parameters[0].Name, "Parameter");
    EXPECT_EQ(event.Parameters[0].Type, "TEXT");
    // Brings the script's own parameter list in line with the event's, in number and in name
    // symbols. Editing the event's list does not do this by itself, so it is called again after
    // the removals below.
    MatchScriptParameters(event);
    ASSERT_EQ(event.Script.Parameters.size(), 2u);
    EXPECT_EQ(event.Script.Parameters[1].Symbol, InternSymbol(u"Amount"));
    RemoveCustomEventParameter(event, 0);
    // There is no parameter 5; the call has to leave the list alone.
    RemoveCustomEventParameter(event, 5);
    ASSERT_EQ(event.Parameters.size(), 1u);
    EXPECT_EQ(event.Parameters[0].Name, "Amount");
    RemoveCustomEventParameter(event, 0);
    MatchScriptParameters(event);
    EXPECT_TRUE(event.Script.Parameters.empty());
}

TEST_F(CustomEventsPage, NamesBecomeIdentifiersAndMarkTheirEvent) {
    colObjectModel model;
    // Puts Wait among the names the object model already uses, so an event or parameter of that
    // name has to be altered.
    model.Add(QStringLiteral("SYSTEM.Wait"), QStringLiteral("Wait"), ObjectModelStyle::Method, {}, 0);
    for (int k = 0; k < 3; ++k) AddCustomEvent();
    CustomEvents[0].Name = QStringLiteral("My Event");
    CustomEvents[0].Parameters = {{QStringLiteral("Hit Points"), QStringLiteral("NUMBER")},
                                  {QString(), QStringLiteral("TEXT")},
                                  {QStringLiteral("Wait"), QStringLiteral("BOOL:Yes;No")}};
    CustomEvents[1].Name = QStringLiteral("Fine");
    CustomEvents[1].Parameters = {{QStringLiteral("Ok_1"), QStringLiteral("TEXT")}};
    CustomEvents[2].Name = QStringLiteral("Wait");
    // True when at least one name was altered. Blanks become underscores, an empty parameter name
    // becomes "Parameter", and the taken name Wait gets an underscore added.
    EXPECT_TRUE(MakeCustomEventIdentifiers(&model));
    EXPECT_EQ(CustomEvents[0].Name, "My_Event");
    EXPECT_EQ(CustomEvents[0].Parameters[0].Name, "Hit_Points");
    EXPECT_EQ(CustomEvents[0].Parameters[1].Name, "Parameter");
    EXPECT_EQ(CustomEvents[0].Parameters[2].Name, "Wait_");
    EXPECT_EQ(CustomEvents[2].Name, "Wait_");
    EXPECT_TRUE(CustomEvents[0].Changed);
    // Event 1 held only valid identifiers, so it stays unmarked and its file need not be written.
    EXPECT_FALSE(CustomEvents[1].Changed);
    EXPECT_TRUE(CustomEvents[2].Changed);
    // Identifiers stay as they are.
    for (CustomEvent& event : CustomEvents) event.Changed = false;
    // A second pass finds nothing to do. If "Wait_" were altered again, each save would lengthen
    // the name and rewrite the file.
    EXPECT_FALSE(MakeCustomEventIdentifiers(&model));
    EXPECT_FALSE(CustomEvents[0].Changed);
}

TEST_F(CustomEventsPage, SharedScriptingIdsAreNamedOnce) {
    for (const char* name : {"Heal", "Open", "heal", "Close", "HEAL", "Open"}) {
        AddCustomEvent();
        CustomEvents.back().Name = QString::fromLatin1(name);
    }
    // Names are compared without regard to case: Heal, heal and HEAL are one shared name, listed
    // once in the spelling of its second event. Close is used once and is not listed.
    EXPECT_EQ(DuplicateCustomEventIds(), (QStringList{"heal", "Open"}));
    CustomEvents.resize(2);
    EXPECT_TRUE(DuplicateCustomEventIds().isEmpty());
}

TEST_F(CustomEventsPage, SaveWritesOnlyChangedEventsAndClearsTheirMarks) {
    SavedEvents(3);
    EXPECT_EQ(Files(), (QStringList{"0.qce", "1.qce", "2.qce"}));
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(Stored(QStringLiteral("%1.qce").arg(k)), Built(k)) << k;
        EXPECT_FALSE(CustomEvents[k].Changed);
        // Once saved, an event's id is no longer open to editing.
        EXPECT_FALSE(CustomEvents[k].IdEditable);
    }
    const QByteArray before = Stored(QStringLiteral("0.qce"));
    // Event 0 is altered without being marked, so its file must keep the old bytes; the save goes
    // by the mark and does not compare contents.
    CustomEvents[0].DisplayName = QStringLiteral("Unsaved");
    CustomEvents[1].DisplayName = QStringLiteral("Saved");
    CustomEvents[1].Changed = true;
    SaveCustomEvents(folder.path(), nullptr);
    EXPECT_EQ(Stored(QStringLiteral("0.qce")), before);
    EXPECT_EQ(Stored(QStringLiteral("1.qce")), Built(1));
}

TEST_F(CustomEventsPage, RemovingRenumbersFilesAndDeletesEveryFilePastTheEnd) {
    SavedEvents(4);
    // Files a crashed or older save left behind, and files no event owns.
    Touch(QStringLiteral("5.qce"));
    // The extension is matched without regard to case, so this file counts as number 7 and is
    // deleted.
    Touch(QStringLiteral("7.QCE"));
    // No event is stored under a number with a leading zero, so 03.qce is not taken for event 3.
    // The two files after it are not plain numbers either, and all three stay.
    Touch(QStringLiteral("03.qce"));
    Touch(QStringLiteral("notes.qce"));
    Touch(QStringLiteral("1.qce.bak"));
    // E2 moves from file 2 to 1 and E3 from 3 to 2, so both are marked; E0 keeps its place and its
    // file.
    RemoveCustomEvent(1);
    ASSERT_EQ(CustomEvents.size(), 3u);
    EXPECT_FALSE(CustomEvents[0].Changed);
    EXPECT_TRUE(CustomEvents[1].Changed);
    EXPECT_TRUE(CustomEvents[2].Changed);
    // Three events own files 0 to 2, which makes 3.qce surplus. 5.qce is found although there is
    // no 4.qce, so the search may not stop at the first gap.
    EXPECT_EQ(SurplusCustomEventFiles(folder.path(), 3),
              (QStringList{folder.filePath("3.qce"), folder.filePath("5.qce"), folder.filePath("7.QCE")}));
    SaveCustomEvents(folder.path(), nullptr);
    EXPECT_EQ(Files(), (QStringList{"0.qce", "03.qce", "1.qce", "1.qce.bak", "2.qce", "notes.qce"}));
    EXPECT_EQ(CustomEvents[1].Name, "E2");
    EXPECT_EQ(Stored(QStringLiteral("1.qce")), Built(1));
    EXPECT_EQ(Stored(QStringLiteral("2.qce")), Built(2));
    // The event read back from its new file is the moved one.
    const QByteArray stored = Stored(QStringLiteral("2.qce"));
    const CustomEvent read = ReadCustomEventRecord(Bytes(stored.begin(), stored.end()), {}, QStringLiteral("2.qce"));
    EXPECT_EQ(read.Name, "E3");
    EXPECT_EQ(read.Parameters[0].Name, "P3");
}

TEST_F(CustomEventsPage, AFailedWriteRaisesAndKeepsTheMarksAndTheFiles) {
    SavedEvents(2);
    Touch(QStringLiteral("2.qce"));
    // 1.qce cannot be replaced while a folder stands in its place.
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("1.qce"))));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("1.qce")));
    CustomEvents[0].Changed = true;
    CustomEvents[1].Changed = true;
    // Event 0 is written and loses its mark before event 1 fails. Event 1 keeps its mark, so a
    // later save tries it again.
    EXPECT_THROW(SaveCustomEvents(folder.path(), nullptr), Error);
    EXPECT_FALSE(CustomEvents[0].Changed);
    EXPECT_TRUE(CustomEvents[1].Changed);
    // Nothing is deleted after a failed write.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("2.qce"))));
    // With the folder out of the way, the same save succeeds without marking anything again, and
    // only now removes the surplus 2.qce.
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("1.qce")));
    SaveCustomEvents(folder.path(), nullptr);
    EXPECT_EQ(Stored(QStringLiteral("1.qce")), Built(1));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("2.qce"))));
    EXPECT_FALSE(CustomEvents[1].Changed);
}

TEST_F(CustomEventsPage, SaveMakesTheIdentifiersItWrites) {
    SavedEvents(1);
    // Neither rename sets the mark. Making the identifiers does, so that step has to come before
    // the save picks the events to write.
    CustomEvents[0].Name = QStringLiteral("My Event");
    CustomEvents[0].Parameters[0].Name = QStringLiteral("Two Words");
    SaveCustomEvents(folder.path(), nullptr);
    const QByteArray stored = Stored(QStringLiteral("0.qce"));
    const CustomEvent read = ReadCustomEventRecord(Bytes(stored.begin(), stored.end()), {}, QStringLiteral("0.qce"));
    EXPECT_EQ(read.Name, "My_Event");
    EXPECT_EQ(read.Parameters[0].Name, "Two_Words");
}

}  // namespace
}  // namespace tk
