#include "testplay/test_start.h"

#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/base/user_folders.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/session/logs.h"
#include "engine/session/menu_settings.h"
#include "engine/session/test_command_line.h"
#include "engine/session/test_session.h"
#include "engine/world/game_loop.h"
#include "player/frm_main.h"
#include "player/frm_start.h"

#include <QDir>

namespace tk {

namespace {

const QString EditorSection = QStringLiteral("Editor");

void WriteFlag(const QString& value) {
    if (!WriteCrashFlag(value)) WriteLog(QStringLiteral("Could not write the crash flag \"%1\".").arg(value));
}

}  // namespace

bool ApplyTestCommandLine(const QString& commandLine, QString& error) {
    SeedRandomFromMachine();
    TestCommandLine parsed;
    if (!ParseTestCommandLine(commandLine, parsed, error)) return false;
    TestMode = parsed.mode;
    TestName = parsed.name;
    TestPositionX = parsed.x;
    TestPositionY = parsed.y;
    TestPositionZ = parsed.z;
    // The editor ends the folder with its separator; the files are found
    // through "/".
    GameFolder = QString(parsed.folder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    GameName = parsed.gameName;
    GameUserFolder = GetGameUserFolder(GameFolder);
    // As in the player, the backup of the running game stays with its game.
    UserFolder = GameUserFolder;
    return true;
}

void ReadTestOptions() {
    const QString file = QDir(GetUserFolder()).filePath(QStringLiteral("SETTINGS.INI"));
    const IniDocument settings = IniDocument::Load(file).value_or(IniDocument());
    TestShowControls = settings.ReadInteger(EditorSection, QStringLiteral("Test Game Show Controls"), 1) != 0;
    TestSoundEnabled = settings.ReadInteger(EditorSection, QStringLiteral("Test Game Enable Sound"), 1) != 0;
}

bool RunTestSession(QString& saveFile, const std::function<void()>& unloaded) {
    frmMain window;
    window.steps.shown = [] { WriteFlag(QStringLiteral("-1")); };
    window.steps.beforeLoop = [] {
        if (TestShowControls) PostControlList();
    };
    // A failed loop leaves "-1" for the editor to find.
    window.steps.dataReleased = [] {
        if (!LoopFailed) WriteFlag(QStringLiteral("0"));
    };
    window.unloaded = [unloaded] {
        WriteLog(QStringLiteral("Destroying debug window."));
        if (TestMode != 0) return;
        WriteLog(QStringLiteral("Restarting starting window."));
        if (unloaded) unloaded();
    };
    window.start(saveFile);
    return window.Played();
}

void MakeTestStartMenu(StartMenuRun& run) {
    run.startSession = RunTestSession;
    run.menuSettings = [] { return FileMenuSettings(FindProjectFile(GameFolder, MenuSettingsEntry)); };
    // The project's SETTINGS.INI holds the crash flag and is packed into
    // released games: it stays where it is.
    run.moveUserFiles = false;
    run.webPanel = TestMode == 0;
    run.activating = [] {
        ReadTestOptions();
        return TestSoundEnabled;
    };
    run.optionButtons = false;
    run.automaticRun = TestMode != 0;
}

}  // namespace tk
