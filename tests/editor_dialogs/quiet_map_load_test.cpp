// A destination map read for the location picker: read into its slot
// without a question, a file of another version, a missing, corrupt or
// out-of-folder one refused with a text, and the panel's state untouched.

#include "editor/dialogs/quiet_map_load.h"

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "support/recording_host.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Runs QuietMapLoad against real files in a temporary game folder and watches for side effects.
// The host records each question and answers no, and its ResetPanelKind writes 0, so a stray call
// shows up against the 3 that SetUp stores. The fixture writes the files and lists them in
// MapEntries, whose order gives the entry numbers the tests use. An empty returned text means
// success; any other text is the refusal.
class AskingHost : public NullHost {
public:
    bool AskYesNo(const QString& question) override {
        questions.push_back(question);
        return false;
    }
    void ResetPanelKind() override { PanelKind = 0; }
    std::vector<QString> questions;
};

class QuietMapLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals outlive a single test, so they are cleared before the fixture fills them and
        // again in TearDown, while the host and folder members still exist.
        Reset();
        ASSERT_TRUE(folder.isValid());
        GameFolder = folder.path();
        CurrentHost = HostProgram::Editor;
        InstallPort(&EnginePorts::host, static_cast<HostPort*>(&host));
        Write(QStringLiteral("Cave.qmp"), MapFile(FormatVersion, QStringLiteral("Dark Cave")));
        Write(QStringLiteral("Future.qmp"), MapFile(100712, QStringLiteral("Future")));
        Write(QStringLiteral("Old.qmp"), MapFile(100299, QStringLiteral("Old")));
        // Three bytes cannot even hold the four-byte version at the start of a map file.
        Write(QStringLiteral("Broken.qmp"), Bytes{1, 2, 3});
        // The folder must exist before the write below, since QFile does not create directories.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        Write(QStringLiteral("sub/Cave.qmp"), MapFile(FormatVersion, QStringLiteral("Elsewhere")));
        // Entries 0 to 5 in this order, named without the extension. "Missing" has no file on
        // purpose, and "sub/Cave" has one that must still be refused.
        for (const char* name : {"Cave", "Future", "Old", "Broken", "Missing", "sub/Cave"}) {
            MapEntry entry;
            entry.FileName = QString::fromLatin1(name);
            MapEntries.push_back(entry);
        }
        PanelKind = 3;
        QuitRequest = false;
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        GameDataGlobals::ResetAll();
        EditorStateGlobals::Reset();
        MapEditorGlobals::ResetAll();
        PortGlobals::Reset();
        SettingsGlobals::Reset();
        MapEntries.clear();
        // Resize takes the highest index, not a count, so -1 leaves no slot at all.
        Maps.Resize(-1);
    }
    static Bytes MapFile(int32_t version, const QString& displayName) {
        // The scope object lives until the return, so both preparing and building the map run
        // under it.
        const EditorFormScope editor(false);
        GameMap map;
        map.DisplayName = displayName;
        PrepareMapForSave(map);
        Bytes file = BuildMapFile(map);
        // Overwrites the version in the first four bytes, lowest byte first: 100712 is 0x18968 and
        // becomes 68 89 01 00. The rest stays a well-formed map, so only the version can cause a
        // refusal.
        for (int i = 0; i < 4; ++i) file[size_t(i)] = uint8_t(uint32_t(version) >> (8 * i));
        return file;
    }
    // Returns void because the ASSERT macros need it; a failed one leaves only this function. The
    // file is closed when it goes out of scope, before a test reads it.
    void Write(const QString& name, const Bytes& bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
                  qint64(bytes.size()));
    }

    QTemporaryDir folder;
    AskingHost host;
};

TEST_F(QuietMapLoadTest, AProjectMapIsReadIntoTheSlotWithoutAQuestion) {
    // The slot does not exist yet, so the load has to make room for it.
    ASSERT_FALSE(Maps.Contains(PickerMapSlot));
    EXPECT_EQ(QuietMapLoad(0, PickerMapSlot), QString());
    ASSERT_TRUE(Maps.Contains(PickerMapSlot));
    EXPECT_EQ(Maps[PickerMapSlot].DisplayName, QStringLiteral("Dark Cave"));
    EXPECT_TRUE(host.questions.empty());
    EXPECT_FALSE(QuitRequest);
    EXPECT_EQ(PanelKind, 3);
}

TEST_F(QuietMapLoadTest, RefusalsLeaveTheSlotAndThePanelAsTheyWere) {
    Maps.Resize(PickerMapSlot);
    // A marker name in the slot shows whether a refused load has touched it.
    Maps[PickerMapSlot].DisplayName = QStringLiteral("Before");
    struct Case {
        int32_t entry;
        const char* text;
    };
    const Case cases[] = {
        {1, "The map \"Future\" was made for another version of Tessark."},
        {2, "The map \"Old\" was made for another version of Tessark."},
        {4, "The map file \"Missing.qmp\" could not be found."},
        {5, "The map file \"sub/Cave.qmp\" could not be found."},  // only files of the game folder
        {-1, "The map could not be found."},
        {6, "The map could not be found."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuietMapLoad(c.entry, PickerMapSlot), QString::fromUtf8(c.text)) << c.entry;
        EXPECT_EQ(Maps[PickerMapSlot].DisplayName, QStringLiteral("Before")) << c.entry;
    }
    // A corrupt file reports the reader's error.
    EXPECT_FALSE(QuietMapLoad(3, PickerMapSlot).isEmpty());
    EXPECT_EQ(Maps[PickerMapSlot].DisplayName, QStringLiteral("Before"));
    EXPECT_TRUE(host.questions.empty()) << "no version question is asked";
    EXPECT_FALSE(QuitRequest);
    EXPECT_EQ(PanelKind, 3);
}

}  // namespace
}  // namespace tk
