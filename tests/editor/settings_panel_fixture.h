#pragma once

// What the settings panels' tests share: the game data, settings and format
// groups reset around each test, the game state read back from its file, and
// the text of the message box an action shows.

#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/globals.h"
#include "engine/io/byte_stream.h"
#include "engine/model/globals.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <functional>

namespace tk::test {

class SettingsPanelTest : public TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ResetGroups();
    }
    void TearDown() override {
        ResetGroups();
        TemporaryHome::TearDown();
    }
    static void ResetGroups() {
        GameDataGlobals::ResetAll();
        SettingsGlobals::Reset();
        FormatGlobals::ResetAll();
    }
    // Replaces the game data by the folder's game state file; the project
    // folder stays the folder.
    static void ReadStateFile(const QString& folder) {
        QFile file(QDir(folder).filePath(GameStateFile));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        GameDataGlobals::ResetAll();
        ByteStream stream(Bytes(stored.begin(), stored.end()));
        ReadGameState(stream, false, GameStateFile, true);
        GameFolder = folder;
    }
    // The text of the message box the action shows (accepted); empty for none.
    static QString MessageShownBy(const std::function<void()>& action) {
        QString shown;
        OnModal<QMessageBox>([&shown](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        action();
        return shown;
    }
};

}  // namespace tk::test
