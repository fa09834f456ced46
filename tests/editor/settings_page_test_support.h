#pragma once

// Helpers of the settings pages' tests: a save that must show nothing, the
// game state read back from the project folder, and a save into a folder
// that cannot be written.

#include "editor/shell/panel.h"
#include "editor/shell/tessark_program.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/globals.h"
#include "engine/io/byte_stream.h"
#include "engine/model/globals.h"

#include <QFile>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace tk::test {

// A fresh user folder, and the editor's, the game data's, the settings' and
// the formats' globals back at their start before and after.
class SettingsPageTest : public TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        TessarkGlobals::Reset();
        GameDataGlobals::ResetAll();
        SettingsGlobals::Reset();
        FormatGlobals::ResetAll();
    }
};

// Saves the page; no message may appear.
inline void SaveQuietly(Panel& page) {
    ModalGuard none;
    page.Save();
    EXPECT_EQ(none.Shown(), 0);
}

// Replaces the game state by what GameFolder's INTRO.qst holds.
inline void ReadSavedState() {
    QFile file(GameFolder + QLatin1Char('/') + GameStateFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    GameDataGlobals::ResetAll();
    ByteStream stream(Bytes(stored.begin(), stored.end()));
    ReadGameState(stream, false, GameStateFile, true);
}

// Points GameFolder below a regular file in the home folder, so that
// nothing can be written there, saves the page and answers the message it
// showed.
inline QString FailedSaveMessage(Panel& page, const QString& home) {
    const QString blocker = home + QStringLiteral("/file");
    QFile file(blocker);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    GameFolder = blocker + QStringLiteral("/Game");
    QString shown;
    OnModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    page.Save();
    return shown;
}

}  // namespace tk::test
