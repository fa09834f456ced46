// The legacy settings panel: its boxes show the game settings' flags (an
// old project's defaults among them), a click copies every box into the
// flags, filling the boxes changes nothing, and what it saves is there when
// the game state is read again.

#include "editor/shell/frm_mini_settings_legacy.h"

#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/formats/fields.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/game_state_upgrades.h"
#include "engine/formats/globals.h"
#include "engine/io/byte_stream.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace tk {
namespace {

using Indices = decltype(frmMiniSettingsLegacy::FeatureIndices);
constexpr Indices Features = frmMiniSettingsLegacy::FeatureIndices;

std::array<Flag, LegacyFlagCount> Flags() {
    std::array<Flag, LegacyFlagCount> flags{};
    for (size_t k = 0; k < flags.size(); ++k) flags[k] = GameSettings.*LegacyFlagFields[k];
    return flags;
}

std::array<bool, LegacyFlagCount> Boxes(const frmMiniSettingsLegacy& panel) {
    std::array<bool, LegacyFlagCount> boxes{};
    for (size_t k = 0; k < boxes.size(); ++k) boxes[k] = panel.chkFeature(Features[k])->isChecked();
    return boxes;
}

// Finds the Long in the bytes; the offset of its first byte.
size_t OffsetOf(const Bytes& bytes, int32_t value) {
    for (size_t at = 0; at + sizeof value <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, &value, sizeof value) == 0) return at;
    ADD_FAILURE() << "marker " << value << " not written";
    return 0;
}

// The project form of an empty state as a file of a version from 100528 to
// 100550 stores it: the writer walks that version's fields, and the start
// map and the first four interfaces, which such a file stores by identifier
// only, get their identifiers put in.
Bytes StateOfVersion(int32_t version) {
    GameDataGlobals::ResetAll();
    Statistics.clear();
    EquipmentAreas.clear();
    InputControls.clear();
    Players.clear();
    Teams.clear();
    constexpr int32_t StartXMarker = 0x5A17A17;
    constexpr int32_t StartYMarker = 0x5B17B17;
    GameSettings.StartX = StartXMarker;
    GameSettings.StartY = StartYMarker;
    ByteStream stream;
    FieldWriter writer(stream, FieldForm{version, StoredForm::Project, {}, nullptr});
    DescribeGameState(writer);
    stream.Trim();
    Bytes bytes = stream.buffer;
    std::memcpy(bytes.data(), &version, sizeof version);
    const size_t afterStartY = OffsetOf(bytes, StartYMarker) + sizeof(int32_t);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(afterStartY), 4 * sizeof(UniqueId), uint8_t{0});
    const size_t startX = OffsetOf(bytes, StartXMarker);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(startX), sizeof(UniqueId), uint8_t{0});
    return bytes;
}

// The editor's update files that give states of such versions the system
// scripts they did not store: empty scripts.
void WriteUpdateFiles(const QString& folder) {
    ByteStream stream;
    FieldWriter writer(stream, FieldForm{});
    for (int k = 0; k < 8; ++k) writer.Script("script", EventScript{});
    stream.Trim();
    for (int32_t gate : {100548, 100549, 100560, 100561}) {
        QFile file(folder + QStringLiteral("/update-%1.dat").arg(gate));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(stream.buffer.data()), static_cast<qint64>(stream.buffer.size()));
    }
}

void ReadState(Bytes bytes) {
    GameDataGlobals::ResetAll();
    ByteStream stream(std::move(bytes));
    ReadGameState(stream, false, GameStateFile, true);
}

class LegacyPanel : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        GameDataGlobals::ResetAll();
        SettingsGlobals::Reset();
        FormatGlobals::ResetAll();
    }
    void TearDown() override {
        GameDataGlobals::ResetAll();
        SettingsGlobals::Reset();
        FormatGlobals::ResetAll();
        TemporaryHome::TearDown();
    }
};

TEST_F(LegacyPanel, OldProjectShowsItsOldBehavioursTicked) {
    EditorProgramFolder = Home();
    WriteUpdateFiles(Home());
    ReadState(StateOfVersion(100531));
    frmMiniSettingsLegacy panel;
    // Stable lighting and the turn on a movement change came later; jumping
    // when disabled was the old behaviour's opposite.
    EXPECT_TRUE(panel.chkFeature(0)->isChecked());
    EXPECT_TRUE(panel.chkFeature(1)->isChecked());
    EXPECT_FALSE(panel.chkFeature(11)->isChecked());
    EXPECT_EQ(panel.chkFeature(0)->text(), QStringLiteral("Use stable lighting system (no shader usage)."));

    // From that version the file stores the flag, here false.
    ReadState(StateOfVersion(100532));
    frmMiniSettingsLegacy newer;
    EXPECT_FALSE(newer.chkFeature(0)->isChecked());
    EXPECT_TRUE(newer.chkFeature(1)->isChecked());
    EXPECT_EQ(GameSettings.StartX, 0x5A17A17);
}

TEST_F(LegacyPanel, BoxesFollowTheFlagsInStoredOrderAndAClickCopiesThemAll) {
    for (size_t k = 0; k < LegacyFlagCount; ++k) GameSettings.*LegacyFlagFields[k] = (k % 3 == 0) ? -1 : 0;
    const auto before = Flags();
    frmMiniSettingsLegacy panel;
    EXPECT_EQ(panel.chkFeature(8), nullptr);
    EXPECT_EQ(panel.chkFeature(16), nullptr);
    for (size_t k = 0; k < LegacyFlagCount; ++k)
        EXPECT_EQ(panel.chkFeature(Features[k])->isChecked(), k % 3 == 0) << Features[k];
    // Filling the boxes marks nothing changed.
    EXPECT_FALSE(panel.Dirty());
    EXPECT_EQ(Flags(), before);

    // A box set without a click changes nothing yet; the next click takes it too.
    panel.chkFeature(18)->setChecked(true);
    EXPECT_EQ(Flags(), before);
    panel.chkFeature(9)->click();
    EXPECT_TRUE(panel.Dirty());
    auto expected = before;
    expected[16] = -1;  // box 18
    expected[8] = -1;   // box 9
    EXPECT_EQ(Flags(), expected);

    panel.chkFeature(7)->setTristate(true);
    panel.chkFeature(7)->setCheckState(Qt::PartiallyChecked);
    panel.chkFeature(0)->click();
    expected[7] = -1;
    expected[0] = 0;
    EXPECT_EQ(Flags(), expected);
}

TEST_F(LegacyPanel, SavedBoxesAreThereWhenTheProjectIsReadAgain) {
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    GameFolder = game.path();
    frmMiniSettingsLegacy panel;
    for (size_t k = 0; k < LegacyFlagCount; k += 2) panel.chkFeature(Features[k])->click();
    const auto boxes = Boxes(panel);
    const auto flags = Flags();
    ASSERT_TRUE(panel.Dirty());
    {
        test::ModalGuard none;
        panel.Save();
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_FALSE(panel.Dirty());

    QFile file(game.filePath(GameStateFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    ReadState(Bytes(stored.begin(), stored.end()));
    EXPECT_EQ(Flags(), flags);
    frmMiniSettingsLegacy reopened;
    EXPECT_EQ(Boxes(reopened), boxes);
    EXPECT_FALSE(reopened.Dirty());
}

TEST_F(LegacyPanel, FailedSaveIsReportedAndKeepsTheChanges) {
    // The project folder lies below a regular file: nothing can be written there.
    const QString blocker = Home() + QStringLiteral("/file");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    GameFolder = blocker + QStringLiteral("/Game");

    frmMiniSettingsLegacy panel;
    panel.chkFeature(3)->click();
    ASSERT_TRUE(panel.Dirty());
    QString shown;
    test::OnModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    panel.Save();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(panel.Dirty());
    EXPECT_EQ(GameSettings.LegacyBulletsFromFirearmPose, -1);
}

}  // namespace
}  // namespace tk
