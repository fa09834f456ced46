// The main window's closing of panels and projects, File > Save, and the
// editor's shut-down.

#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor/shell/warning_dialog.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/game_state_file.h"
#include "engine/io/byte_stream.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/load/linking.h"
#include "engine/load/load_order.h"
#include "engine/load/resource_release.h"
#include "engine/session/logs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

namespace tk {

namespace {

// The map-object kinds whose clipboard slot refers to resources by index.
constexpr int32_t ClipboardKinds[] = {1, 4, 6, 7, 9, 10, 11, 12};

// The project's game state, its sets, its interfaces and the default input
// sets, read again from the project folder.
void ReloadProjectFiles() {
    const QString path = FindProjectFile(GameFolder, GameStateFile);
    QFile file(path);
    // An empty path and a failed open raise the same error. Discard catches it and closes the
    // project, so no caller goes on with records that were only partly read.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw Error(-1, QStringLiteral("The file ") + GameStateFile + QStringLiteral(" could not be read."));
    const QByteArray bytes = file.readAll();
    ByteStream stream(Bytes(bytes.begin(), bytes.end()));
    ReadGameState(stream, false, GameStateFile);
    LoadSets(false);
    LoadInterfaces();
    // Linking comes last, once the sets and interfaces have been read again.
    LinkDefaultInputSets();
}

}  // namespace

void mdiMain::InstallReloadDefaults() {
    // Only these two hooks get a default here. Discard tests each hook before calling it, so a
    // reloadObjectModel that stays empty is simply skipped.
    hooks_.reloadFontSets = [] { LoadFontSets(); };
    hooks_.reloadProject = ReloadProjectFiles;
}

// Returns true when the caller may go on and false when it must stop. With keepOnNo, answering No
// leaves the changed data in memory and returns true, which suits CloseProject because it releases
// everything anyway. Without it, No goes through Discard, which can itself return false.
bool mdiMain::CloseSafeLoaded(bool returnOnCancel, const QString& action, bool keepOnNo) {
    const PanelKindInfo& row = PanelByKind(PanelKind);
    // Every refusal ends here. The result is always false, and the return timer is started only
    // for callers that asked for it.
    auto cancel = [this, returnOnCancel] {
        if (returnOnCancel) timerReturn->start();
        return false;
    };
    // Pending imports get a plain go-on-or-stop question with no offer to save, and going on does
    // not discard anything here.
    if (row.unsaved == UnsavedFlag::PendingImport) {
        if (panel_ && panel_->Dirty() &&
            !frmWarning::Display(QStringLiteral("You have some resources that have not been committed yet. Are "
                                                "you sure you want to ignore them when ") +
                                     action + QStringLiteral("?"),
                                 QString(), this))
            return cancel();
        return true;
    }
    QString thing;
    if (panel_ && row.unsaved != UnsavedFlag::None) {
        // Validate runs before Dirty is read, so a change it makes to the dirty state still counts
        // for the question.
        panel_->Validate();
        if (panel_->Dirty()) thing = QLatin1String(row.thing);
    }
    if (thing.isEmpty()) return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Warning"),
                    QStringLiteral("Do you want to save ") + thing + QStringLiteral(" before ") + action +
                        QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Yes);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) {
        mnuFileSave_Click();
        return true;
    }
    // Closing the box with Escape counts as Cancel, so it lands here too.
    if (answer != QMessageBox::No) return cancel();
    if (keepOnNo) return true;
    return Discard();
}

bool mdiMain::Discard() {
    // For a map panel nothing is closed or read again: only the tree node gets back the name the
    // panel loaded, undoing a rename shown there.
    if (IsMapPanelKind(PanelKind)) {
        if (ShownNode && panel_) ShownNode->setText(0, panel_->LoadedName());
        return true;
    }
    const bool fonts = PanelKind == FontsPanelKind;
    CloseLoaded(false);
    ShowLoadingScreen();
    QString failure;
    try {
        // Panels other than the fonts panel leave the lowest bit out of the release, and they skip
        // the font set reload below.
        if (hooks_.terminateResources) hooks_.terminateResources(fonts ? AllResourceKinds : AllResourceKinds & ~1);
        if (fonts && hooks_.reloadFontSets) hooks_.reloadFontSets();
        if (hooks_.initResources) hooks_.initResources(ResourceFonts);
        // The first step that throws skips the rest. If this one fails, the object model is not
        // reloaded and failure holds the text for the message below.
        if (hooks_.reloadProject) hooks_.reloadProject();
        if (hooks_.reloadObjectModel) hooks_.reloadObjectModel();
    } catch (const Error& error) {
        failure = error.text;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    HideStartPage();
    if (failure.isEmpty()) return true;
    // A project half read again is not kept: it is closed, and the editor
    // stays open without one.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Reload Error"),
                    QStringLiteral("The project could not be read again after discarding the changes:\n\n") +
                        failure + QStringLiteral("\n\nThe project is closed."),
                    QMessageBox::Ok, this);
    // The failure text can come from any exception, so it is shown literally instead of being
    // checked for rich text markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    CloseGame();
    // False even though the project did close, so the caller drops the action it had planned.
    return false;
}

void mdiMain::CloseLoaded(bool keepStartPage) {
    // Copied before the unload, because the follow-up at the end is chosen by the kind of the
    // panel that has just gone.
    const int32_t kind = PanelKind;
    if (kind == 0) {
        if (!keepStartPage) HideStartPage();
        return;
    }
    if (IsMapPanelKind(kind)) {
        mnuMap->menuAction()->setVisible(false);
        mnuEdit->menuAction()->setVisible(false);
        if (kind == MapPanelKind) mnuView->menuAction()->setVisible(false);
        QuitRequest = true;
        if (hooks_.resetDeviceWindow) hooks_.resetDeviceWindow();
    }
    if (!panel_) return;
    panel_->BeforeUnload();
    // Unsaved changes are given up here without a question, so callers run CloseSafeLoaded first
    // if the user should be asked.
    panel_->SetDirty(false);
    UnloadPanel();
    const auto call = [](const std::function<void()>& hook) {
        if (hook) hook();
    };
    switch (PanelByKind(kind).afterUnload) {
    case AfterUnload::RebuildEventIcons: call(hooks_.rebuildEventIcons); break;
    case AfterUnload::RebuildActorTemplateIcons: call(hooks_.rebuildActorTemplateIcons); break;
    case AfterUnload::RebuildEffectIcons: call(hooks_.rebuildEffectIcons); break;
    case AfterUnload::PlayJukeSong: call(hooks_.playJukeSong); break;
    case AfterUnload::None: break;
    }
}

bool mdiMain::CloseProject(const QString& action) {
    // The only point where closing can be refused. Nothing has been changed by CloseProject itself
    // yet, and every step below runs to the end.
    if (!CloseSafeLoaded(false, action, true)) return false;
    WriteLog(QStringLiteral("Closing project."));
    // The crash mark is shared through the settings file, so it stays untouched when another
    // editor was running at start-up.
    if (!otherInstance_) WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Crash"), QStringLiteral(""));
    CloseLoaded(true);
    if (hooks_.unloadToolTip) hooks_.unloadToolTip();
    HideStartPage();
    if (hooks_.clearRouteTarget) hooks_.clearRouteTarget();
    PanelKind = -1;
    timerReturn->start();
    picSide->hide();
    ShownNode = nullptr;
    mnuMap->menuAction()->setVisible(false);
    mnuView->menuAction()->setVisible(false);
    if (JukeMode != 0) {
        JukeMode = 0;
        if (hooks_.stopAllSounds) hooks_.stopAllSounds();
    }
    JukeSong = -1;
    // An empty folder means no project is open. CloseGame clears GameFolder only after this call,
    // otherwise the release would be skipped.
    if (!GameFolder.isEmpty() && hooks_.terminateResources) hooks_.terminateResources(AllResourceKinds);
    // The clipboard refers to resources by index, and those indexes mean nothing once the
    // resources are released.
    ClearObjectClipboard();
    return true;
}

void mdiMain::ClearObjectClipboard() {
    if (!hooks_.clearObjectClipboardKind) return;
    for (int32_t kind : ClipboardKinds) hooks_.clearObjectClipboardKind(kind);
}

void mdiMain::mnuFileSave_Click() {
    const PanelKindInfo& row = PanelByKind(PanelKind);
    // Panels that draw themselves stay visible while saving. The others are covered by the loading
    // screen, which is taken down again at the end.
    if (!row.drawsItself) {
        ShowLoadingScreen();
        if (hooks_.showLoadingProgress) hooks_.showLoadingProgress(QStringLiteral("Saving data..."), 0.0);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (row.saves && panel_) panel_->Save();
    QApplication::restoreOverrideCursor();
    if (row.drawsItself) return;
    // The start page was the panel shown: it comes back as it was.
    if (PanelKind == 0)
        ShowStartPage();
    else
        HideStartPage();
}

void mdiMain::CloseGame() {
    if (!CloseProject(QStringLiteral("closing"))) return;
    if (hooks_.initializeData) hooks_.initializeData();
    // Replaces the -1 left by CloseProject. The timer started there fires only from the event
    // loop, so it finds 0 here but -1 after File > Exit.
    PanelKind = 0;
    GameFolder.clear();
    GameName.clear();
}

void mdiMain::mnuFileClose_Click() { CloseGame(); }

void mdiMain::mnuFileExit_Click() { CloseProject(QStringLiteral("closing")); }

void mdiMain::closeEvent(QCloseEvent* event) {
    if (!unloading_) {
        // The user closed the window: the project is closed first, and the
        // return timer closes the window once it went.
        event->ignore();
        CloseProject(QStringLiteral("closing"));
        return;
    }
    event->accept();
    Unload();
}

void mdiMain::Unload() {
    // The releases must not run twice, however often the window is closed.
    if (unloaded_) return;
    unloaded_ = true;
    for (const ReleaseStep& step : releaseSteps_)
        if (step.run) step.run();
    const QString settings = EditorSettingsFile();
    if (ReadIniInteger(settings, QStringLiteral("Editor"), QStringLiteral("Commented"), 0) == 0) {
        // Written before the window is shown, so feedback appears once: a missing entry reads as
        // 0, and later runs read 1.
        WriteIniString(settings, QStringLiteral("Editor"), QStringLiteral("Commented"), QStringLiteral("1"));
        if (openers_.feedback) openers_.feedback(nullptr);
    }
}

void mdiMain::EndEarly() {
    // Other windows are still open, so the window's unload does not run; the
    // log still gets its end and the devices are given back.
    for (const ReleaseStep& step : releaseSteps_)
        if (step.onEarlyEnd && step.run) step.run();
    if (hooks_.endProgram) hooks_.endProgram();
}

}  // namespace tk
