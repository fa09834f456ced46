/*
 * Checks that a game can be started and plays it in a separate engine while the main window is
 * disabled. RunGameTest passes through ConfirmTestable first, then wraps the run in paired steps:
 * resources released and loaded, window disabled and enabled.
 */
#include "editor/shell/game_test.h"

#include "editor/map/map_test_run.h"
#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor/shell/frm_mini_settings.h"
#include "editor/shell/mdi_main.h"
#include "engine/base/settings.h"
#include "engine/io/ini.h"
#include "engine/load/resource_release.h"
#include "engine/model/game_state.h"

#include <QComboBox>
#include <QMessageBox>

namespace tk {

namespace {

// A handler set in MapTestPort replaces the real box. Without one, an icon other than Error or
// Information is shown as a warning.
void ShowBox(mdiMain& main, const QString& title, const QString& text, MessageIcon icon) {
    if (MapTestPort.showMessage) {
        MapTestPort.showMessage(title, text, icon);
        return;
    }
    const QMessageBox::Icon shown = icon == MessageIcon::Error         ? QMessageBox::Critical
                                    : icon == MessageIcon::Information ? QMessageBox::Information
                                                                       : QMessageBox::Warning;
    QMessageBox(shown, title, text, QMessageBox::Ok, &main).exec();
}

// Either one is enough: statements in global script 0, or a start map, whose Kind is negative when
// none is set.
bool GameCanStart() {
    return !GlobalScripts[0].Statements.empty() || GameSettings.StartMap.Kind >= 0;
}

}  // namespace

bool ConfirmTestable(mdiMain& main, const QString& action) {
    if (!main.CloseSafeLoaded(false, action, false)) return false;
    if (GameCanStart()) return true;
    if (QTreeWidgetItem* general = main.FindNode(QStringLiteral("general"))) main.SelectNode(general, true);
    // The cast gives null when selecting the node did not bring up the settings page; the focus is
    // then left alone.
    if (auto* settings = dynamic_cast<frmMiniSettings*>(main.ActivePanel())) settings->lstMaps->setFocus();
    ShowBox(main, QStringLiteral("Error"), QStringLiteral("You must set-up a starting map and location before using "
                                                          "this feature."),
            MessageIcon::Information);
    return false;
}

void RunGameTest(mdiMain& main) {
    if (RunningTestEngine || GameFolder.isEmpty()) return;
    if (!ConfirmTestable(main, QStringLiteral("testing"))) return;
    // Kept from before the run so that releasing and reloading are decided by the same answer.
    const bool reloads = IsMapPanelKind(PanelKind);
    const MainWindowHooks& hooks = main.Hooks();
    if (reloads && hooks.terminateResources) hooks.terminateResources(AllResourceKinds);
    main.setEnabled(false);
    WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Test"), QString());
    // Cleared before the start, so a flag found afterwards comes from this run.
    ClearTestCrashFlag();
    const QString program = TestEngineProgramPath();
    // The engine is given the folder with a closing slash: "C:/Game" becomes "C:/Game/".
    const QString folder = GameFolder.endsWith(QLatin1Char('/')) ? GameFolder : GameFolder + QLatin1Char('/');
    const bool started = PlayInTestEngine(program, {folder});
    main.setEnabled(true);
    main.raise();
    main.activateWindow();
    if (!started)
        ShowBox(main, QStringLiteral("Test Error"),
                QStringLiteral("Could not start the test-play engine ") + program + QLatin1Char('.'), MessageIcon::Error);
    else if (TestCrashFlagSet())
        AskAboutTestCrash();
    // Reached after a failed start too; otherwise the panel would stay without the resources
    // released above.
    if (reloads && hooks.initResources) hooks.initResources(AllResourceKinds);
}

}  // namespace tk
