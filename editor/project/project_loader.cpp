/*
 * Turns the folder in GameFolder into a project open in the editor. LoadProject reads the state
 * file, lets its version decide on the dialog and on legacy reading, resets the global data, loads
 * the sets, runs the upgrades and lets the window build the tree. The steps share globals such as
 * GameFolder, GameSettings, LoopPhase and StateNeedsSaving, so their order matters. Errors raised
 * during the load end in Abandon, which tells the user and clears what was read.
 */
#include "editor/project/project_loader.h"

#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/project/genres.h"
#include "editor/project/map_entries.h"
#include "editor/project/project_saving.h"
#include "editor/project/project_state.h"
#include "editor/project/project_upgrades.h"
#include "editor/project/state_file_peek.h"
#include "editor/project/translation.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/base/user_folders.h"
#include "engine/formats/game_state_file.h"
#include "engine/io/byte_stream.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/load/data_defaults.h"
#include "engine/load/linking.h"
#include "engine/load/load_order.h"
#include "engine/load/map_references.h"
#include "engine/load/read_context.h"
#include "engine/load/session_port.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/session/logs.h"

#include <QFile>
#include <QRegularExpression>

namespace tk {

namespace {

const QString LineBreak = QStringLiteral("\r\n");
const QString ErrorCaption = QStringLiteral("Error");
constexpr float FacingSouth = 1.5707964f;

// A failure of the load, with the box that tells the user.
struct LoadFailure {
    LoadFailureBox box;
};

Bytes ReadStateFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("The state file ") + path + QStringLiteral(" could not be read: ") + file.errorString() +
             QLatin1Char('.'));
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own and returns whatever it got, so a read broken off
    // halfway shows only here.
    if (file.error() != QFileDevice::NoError)
        Fail(QStringLiteral("The state file ") + path + QStringLiteral(" could not be read: ") + file.errorString() +
             QLatin1Char('.'));
    return Bytes(bytes.begin(), bytes.end());
}

// Resource files are numbered: one to three digits, a dot, an extension.
bool IsNumberedFile(const QString& name) {
    // "7.qc1" and "012.qit" match; "1234.qc1" and "s0.bmp" do not. The expression is static, so it
    // is built only once.
    static const QRegularExpression numbered(QStringLiteral("^[0-9]{1,3}\\..*$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return numbered.match(name).hasMatch();
}

// The text includes GameFolder, so it has to be built before Abandon clears that name.
LoadFailure OtherFailure(const Error& error) {
    return {{QStringLiteral("Could not open the project ") + GameFolder + QLatin1Char(':') + LineBreak + LineBreak +
                 error.text,
             ErrorCaption}};
}

// The list window back and whatever was loaded closed again.
void Abandon(const LoadFailure& failure, ProjectLoaderWindow& window) {
    WriteLog(failure.box.text);
    window.ShowMessage(failure.box.text, failure.box.caption, MessageIcon::Error);
    window.RestoreControls();
    // Called while GameFolder and GameName are still set; they are cleared below. The result is
    // not used, so the cleanup goes on whatever the answer.
    window.CloseProject(QStringLiteral("closing"));
    // Nothing of the half-read project stays for a later save or test.
    InitializeData(true);
    MapEntries.clear();
    InterfaceEntries.clear();
    GameFolder.clear();
    GameName.clear();
    PanelKind = 0;
}

// Depends on the genre, so it must run after the state file is read and a new project's chosen
// genre is put back.
void SetDefaultFacing() { ActorDefaults.Direction = GenreHasTag(QStringLiteral("Platformer")) ? 0.0f : FacingSouth; }

void LoadSetsOrFail(int32_t stateVersion) {
    // LoopPhase is passed to the failure box as the file being read. Clearing it keeps a name left
    // from an earlier load from being blamed.
    LoopPhase.clear();
    try {
        LoadSets(stateVersion < LegacySetsBefore);
    } catch (const Error& error) {
        // Rethrown as LoadFailure so that LoadProject shows this specific box and not the general
        // one of OtherFailure.
        throw LoadFailure{SetLoadingFailureBox(error.number, error.text, LoopPhase)};
    }
}

void ShowObjectModelMessages(ProjectLoaderWindow& window) {
    for (const ObjectModelMessage& message : LoadEditorObjectModel())
        window.ShowMessage(message.text, message.title, MessageIcon::Error);
}

}  // namespace

LoadFailureBox SetLoadingFailureBox(int32_t number, const QString& description, const QString& file) {
    // For "12.qc3" the box names that file in the project folder, and the description appears only
    // in the caption, and only when the number is -1. Any other name, or none, gets the general
    // text with the description in it.
    if (IsNumberedFile(file)) {
        return {QStringLiteral("Could not load the following resource, as it is corrupt:") + LineBreak + LineBreak +
                    GameFolder + QLatin1Char('/') + file + LineBreak + LineBreak +
                    QStringLiteral("Removing this file, and renaming other files appropriately, will resolve this "
                                   "issue."),
                number == -1 ? ErrorCaption + QStringLiteral(": ") + description : ErrorCaption};
    }
    const QString where = file.isEmpty() ? QString() : QStringLiteral(" (") + file + QLatin1Char(')');
    return {QStringLiteral("Could not load the resources of the project") + where + QLatin1Char(':') + LineBreak +
                LineBreak + description,
            ErrorCaption};
}

// Shows nothing itself: the caller gets the messages and decides how to present them.
std::vector<ObjectModelMessage> LoadEditorObjectModel() {
    ObjectModelSources sources;
    sources.folder = EditorShareFolder();
    sources.quickEventOverrides = ReadQuickEventOverrides(EditorSettingsFile());
    sources.translate = TranslateOrDefault;
    return LoadObjectModel(sources);
}

void LoadProject(bool newFromTemplate, bool autoClose, ProjectLoaderWindow& window) {
    PanelKind = 0;
    Sounds.clear();
    // The genre a new project was made with, which its template's state
    // file does not hold.
    const QString chosenGenre = GameSettings.GenreKey;
    // No folder is no project (never the working folder).
    const QString statePath = GameFolder.isEmpty() ? QString() : FindProjectFile(GameFolder, GameStateFile);
    if (statePath.isEmpty()) {
        window.ShowMessage(QStringLiteral("Could not load default state file properly.  Make sure INTRO.qst is "
                                          "located in ") +
                               GameFolder + QLatin1Char('.'),
                           QStringLiteral("State File Error"), MessageIcon::Error);
        // Both names are cleared so that the folder without a state file does not remain as the
        // open project.
        GameFolder.clear();
        GameName.clear();
        window.HideTip();
        return;
    }
    try {
        StateNeedsSaving = false;
        const Bytes state = ReadStateFile(statePath);
        // The version is taken from the raw bytes because the dialog must be answered before
        // InitializeData resets the global data and the real read begins.
        const int32_t stateVersion = PeekStateVersion(state);
        // Version 100655 asks but does not use the legacy set reading, which starts below 100654;
        // version 100653 does both.
        if (stateVersion < WhatsNewBefore) {
            if (!window.ShowWhatsNew()) {
                window.HideTip();
                return;
            }
            StateNeedsSaving = true;
        }
        window.PrepareRenderTarget();
        ForgetMapHeads();
        InitializeData(true);
        // Written before the long part of the load, so the folder's name is already in the
        // settings file if the process dies during it.
        WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Crash"), GameFolder);
        CloseLog();
        OpenLog(GetGameUserFolder() + QStringLiteral("/maplog.txt"));
        window.BeginBusy();

        // Parses the bytes already in memory, so the version peeked at and the state loaded come
        // from the same read.
        ByteStream stream(state);
        ReadGameState(stream, false, GameStateFile, false, SessionReadContext());
        // Reading the state has just replaced the genre with the template's. It must be put back
        // before SetDefaultFacing uses it.
        if (newFromTemplate) GameSettings.GenreKey = chosenGenre;
        SetDefaultFacing();
        ListMapEntries();
        LoadFontSets();
        Session().InitResources(1);
        LoadSetsOrFail(stateVersion);
        LoadInterfaces();
        LinkDefaultInputSets();
        ShowObjectModelMessages(window);

        const ProjectUpgradeResult upgrades = RunProjectUpgrades(stateVersion, window);
        // A new project is saved at once because its chosen genre so far exists only in memory;
        // the state file still has the template's.
        if (StateNeedsSaving || upgrades.oldMapsNoticeShown || newFromTemplate) SaveProjectState();
        window.EndBusy();
        window.BuildProjectTree(newFromTemplate);
    } catch (const LoadFailure& failure) {
        Abandon(failure, window);
        return;
    } catch (const Error& error) {
        Abandon(OtherFailure(error), window);
        return;
    }
    // Reached only after a complete load, since both handlers return. After a failure the list
    // window therefore stays open even with autoClose.
    if (autoClose) window.Unload();
}

}  // namespace tk
