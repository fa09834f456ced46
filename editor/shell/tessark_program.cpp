/*
 * Puts the editor together, runs its start-up and takes it down again. Start first hands the
 * session its providers and gives up if the session reports something missing; then it makes the
 * main window and start page, fills the window's hooks, openers and release steps, registers
 * panels and dialogs, and last runs the start-up steps. Many of these callbacks hold this or
 * pointers to members such as media_ and icons_, so they may run only while the program object
 * lives. Windows shows the session's boxes over the main window, and the destructor unhooks it
 * before the window goes.
 */
#include "editor/shell/tessark_program.h"

#include "editor/map/editor_overlays.h"
#include "editor/map/map_editor_globals.h"
#include "editor/map/marker_textures.h"
#include "editor/dialogs/dialog_globals.h"
#include "editor/dialogs/windows/frm_char.h"
#include "editor/dialogs/windows/frm_field.h"
#include "editor/dialogs/windows/frm_door.h"
#include "editor/dialogs/windows/frm_light.h"
#include "editor/dialogs/windows/frm_pickup.h"
#include "editor/dialogs/windows/frm_spawn.h"
#include "editor/dialogs/windows/frm_speaker.h"
#include "editor/dialogs/windows/frm_zone.h"
#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_test_run.h"
#include "editor/map/map_view_state.h"
#include "editor/map/windows/frm_map.h"
#include "editor/map/windows/frm_mini_map.h"
#include "editor/map/windows/map_panel_parts.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_audio.h"
#include "editor/project/editor_music.h"
#include "editor/project/editor_options.h"
#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/project/genres.h"
#include "editor/project/input_sets_page.h"
#include "editor/project/project_loader.h"
#include "editor/project/project_saving.h"
#include "editor/project/project_state.h"
#include "editor/project/script_editor_kinds.h"
#include "editor/project/spell_checker.h"
#include "editor/project/translation.h"
#include "editor/resources/frm_graphic_logistics.h"
#include "editor/resources/frm_mini_chars.h"
#include "editor/resources/frm_mini_doors.h"
#include "editor/resources/frm_mini_effects.h"
#include "editor/resources/frm_mini_sounds.h"
#include "editor/resources/frm_mini_equipment.h"
#include "editor/resources/frm_mini_fonts.h"
#include "editor/resources/frm_mini_items.h"
#include "editor/resources/frm_mini_resources.h"
#include "editor/resources/frm_mini_tile_sets.h"
#include "editor/resources/frm_music_player.h"
#include "editor/resources/frm_resources_optimize.h"
#include "editor/resources/frm_resources_profiler.h"
#include "editor/resources/frm_resources_unused.h"
#include "editor/resources/frm_sprite_connections.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/resources/module/graphic_logistics.h"
#include "editor/resources/sprite_dialogs.h"
#include "editor/resources/module/capture_render.h"
#include "editor/resources/module/audio_actions.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/script/object_model_loader.h"
#include "editor/script_editor/script_editor_globals.h"
#include "editor/script_editor/windows/frm_script.h"
#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/script_editor/windows/frm_variables.h"
#include "editor/script_editor/windows/node_editing.h"
#include "editor/script_editor/windows/uc_script.h"
#include "editor/shell/canvas_resources.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/frm_bug.h"
#include "editor/shell/frm_mini_actor_templates.h"
#include "editor/shell/frm_mini_controls.h"
#include "editor/shell/frm_mini_custom_events.h"
#include "editor/shell/frm_mini_input.h"
#include "editor/shell/frm_mini_maps.h"
#include "editor/shell/frm_mini_none.h"
#include "editor/shell/frm_mini_party.h"
#include "editor/shell/frm_mini_settings.h"
#include "editor/shell/frm_mini_settings_legacy.h"
#include "editor/shell/frm_mini_settings_main_menu.h"
#include "editor/shell/frm_mini_settings_visual.h"
#include "editor/shell/frm_mini_statistics.h"
#include "editor/shell/frm_mini_system_scripts.h"
#include "editor/shell/frm_mini_variables.h"
#include "editor/shell/frm_mini_teams.h"
#include "editor/shell/frm_build.h"
#include "editor/shell/frm_new.h"
#include "editor/shell/frm_open.h"
#include "editor/shell/frm_options.h"
#include "editor/shell/frm_input_control.h"
#include "editor/shell/frm_update.h"
#include "editor/shell/game_test.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor/shell/resource_reload.h"
#include "editor/shell/tool_tip.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/settings.h"
#include "engine/objects/start_engine.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/loading_screen.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>

namespace tk {

// Each group resets its own variables, and this only calls them in turn. A new group of globals
// has to be added here, or its values carry over to the next program made in the same process.
void TessarkGlobals::Reset() {
    // The editor's core.
    EditorStateGlobals::Reset();
    EditorOptionGlobals::Reset();
    TranslationGlobals::Reset();
    GenreGlobals::Reset();
    ProjectStateGlobals::Reset();
    ProjectSavingGlobals::Reset();
    DefaultRecordGlobals::Reset();
    SpellingGlobals::Reset();
    EditorAudioGlobals::Reset();
    EditorMusicGlobals::Reset();
    InputTriggerClipboardGlobals::Reset();
    // The resource module.
    CaptureGlobals::Reset();
    GraphicActionGlobals::Reset();
    AudioActionGlobals::Reset();
    GraphicLogisticsGlobals::Reset();
    LogisticsClipboardGlobals::Reset();
    // The map editor and its object dialogs.
    MapEditorGlobals::ResetAll();
    EditorDialogGlobals::ResetAll();
    // The script editor.
    ScriptEditorGlobals::ResetAll();
    // Its windows.
    PopupChoiceGlobals::Reset();
    PanelFactories::Reset();
    MapPanelPieces::Reset();
    ObjectDialogs::Reset();
    SpriteDialogs::Reset();
    TriggerEditorGlobals::Reset();
    ScriptCanvasWindowGlobals::Reset();
    NodeEditorWindowGlobals::Reset();
    ScriptEditorWindowGlobals::Reset();
    SpeakerPreviewGlobals::Reset();
    IconListGlobals::Reset();
    InputControlDialogGlobals::Reset();
    CanvasResourceGlobals::Reset();
}

// The engine's boxes and questions, shown by Qt over the main window.
class TessarkProgram::Windows final : public EditorWindows {
public:
    // Keeps the program, not its window: the object is made before Start creates the window. The
    // parent is read when a box opens, and until then it is null, so an early box has no parent.
    explicit Windows(TessarkProgram& program) : program_(program) {}

    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override {
        const QString title = caption.isEmpty() ? QStringLiteral("Tessark") : caption;
        ShowMessageBox(program_.window_, MessageBoxIcon(icon), title, text);
    }
    bool AskYesNo(const QString& question) override {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Tessark"), question,
                        QMessageBox::Yes | QMessageBox::No, program_.window_);
        // Plain text, because QMessageBox otherwise guesses the format and would render a question
        // containing tags as rich text. Escape counts as No here, so it gives false.
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Yes;
    }
    SlowScriptAnswer AskSlowScript(const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::Warning, caption, text,
                        QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, program_.window_);
        box.setTextFormat(Qt::PlainText);
        // Escape presses the box's only reject button, Abort, so dismissing the box that way stops
        // the script. Any result other than Abort or Retry lets it go on.
        switch (box.exec()) {
            case QMessageBox::Abort: return SlowScriptAnswer::Abort;
            case QMessageBox::Retry: return SlowScriptAnswer::Retry;
            default: return SlowScriptAnswer::Ignore;
        }
    }
    void ShowBusyPointer() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Qt keeps override cursors on a stack, and each ShowBusyPointer pushes one. The loop pops
    // them all: after two calls to ShowBusyPointer, one call here brings the normal pointer back.
    void RestorePointer() override {
        while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    }
    void ResetPanelKind() override { PanelKind = 0; }

private:
    TessarkProgram& program_;
};

// Windows is handed *this while later members are still unset, which works because its constructor
// only stores the reference. The default showProjectList is set here, so a caller can replace it
// between construction and Start; the callbacks below go through that member and not straight to
// ShowProjectList, so the replacement reaches them too.
TessarkProgram::TessarkProgram() : session_(QString()), hostWindows_(std::make_unique<Windows>(*this)) {
    session_.OwnHost().SetWindows(hostWindows_.get());
    showProjectList = [this] { ShowProjectList(); };
}

// The list lives on the stack and exec blocks until it closes, so the hooks' this stays valid
// throughout. The feedback server is read at each opening; when it is not set, the bugReport hook
// stays empty.
void TessarkProgram::ShowProjectList() {
    ProjectListHooks hooks;
    hooks.newGame = [this] { ShowNewGame(false); };
    if (ReadFeedbackServer().IsSet()) hooks.bugReport = [](QWidget* owner) { ShowBugReport(owner); };
    frmOpen list(*window_, std::move(hooks), window_);
    list.exec();
}

void TessarkProgram::ShowNewGame(bool fromFileMenu) {
    NewGameHooks hooks;
    hooks.closeProject = [this](const QString& action) {
        // A refused close ends the step here with PanelKind untouched, since the project is still
        // open.
        if (!window_->CloseProject(action)) return false;
        // Closed, not ending: the main window must not take it for its end.
        PanelKind = 0;
        return true;
    };
    // The new project opens through a project list of its own, which shows
    // the progress and goes once the project is open.
    hooks.loadNewProject = [this] {
        // This list is never run with exec: it exists only for the LoadProject call and is
        // destroyed when the hook returns. It gets empty hooks, so it offers no way back into
        // ShowNewGame.
        frmOpen list(*window_, ProjectListHooks{}, window_);
        list.LoadProject(true, true);
    };
    hooks.showProjectList = [this] { showProjectList(); };
    frmNew dialog(std::move(hooks), window_);
    dialog.FromFileMenu = fromFileMenu;
    dialog.exec();
}

// The order matters. Members are destroyed in reverse, hostWindows_ before session_, so the
// session must let go of it first; its boxes would also use window_ as parent. The window is
// deleted while the session is still up, and End comes last. After a refused start window_ is null
// and the delete does nothing.
TessarkProgram::~TessarkProgram() {
    session_.OwnHost().SetWindows(nullptr);
    delete window_;
    session_.End();
}

// Runs at start-up and again from the options dialog. The two notices are independent: a changed
// language shows the restart box, while a translation is loaded only when LoadEditorOptions asks
// for it. Before the window exists, the box would have no parent.
void TessarkProgram::LoadOptions() {
    const EditorOptionsNotice notice = LoadEditorOptions();
    if (notice.languageChanged) {
        QMessageBox box(QMessageBox::Information, RestartLanguageTitle, RestartLanguageMessage, QMessageBox::Ok,
                        window_);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    if (notice.loadTranslation) LoadLanguageWithNotice(CurrentLanguage, window_);
}

// Only collects the steps; apart from reading the feedback server, nothing here runs until
// RunEditorStartup is given the result. The lambdas read window_ at the time they run, so Start
// must have made the window by then.
StartupSteps TessarkProgram::Steps() {
    StartupSteps steps;
    steps.loadOptions = [this] { LoadOptions(); };
    steps.translateWindow = [this] { window_->Translate(TranslateForm); };
    steps.specials = [this] {
        // The designed caption, as translated, then the version.
        window_->setWindowTitle(window_->windowTitle() + QLatin1Char(' ') + EditorVersionText());
        // The menu's action is hidden, not the menu: that takes its title out of the menu bar,
        // whereas QMenu's own visibility concerns the popup.
        window_->mnuEdit->menuAction()->setVisible(false);
        window_->mnuMap->menuAction()->setVisible(false);
        window_->mnuView->menuAction()->setVisible(false);
    };
    steps.defaultRecords = [] { BuildDefaultRecords(); };
    steps.fonts = [] { LoadCanvasFonts(); };
    steps.resources = [] { LoadCanvasTextures(); };
    steps.juke = [] { JukeSong = -1; };
    steps.genres = [] { AddStandardGenres(); };
    // The null test keeps a second run from making another tip window. The unloadToolTip hook sets
    // toolTip_ back to null, after which this step can make a new one.
    steps.toolTip = [this] {
        if (toolTip_ == nullptr) toolTip_ = new frmToolTip(window_);
    };
    steps.openProjectList = [this] { showProjectList(); };
    if (ReadFeedbackServer().IsSet()) steps.openBugReport = [](QWidget* owner) { ShowBugReport(owner); };
    return steps;
}

namespace {

// The script object model from objects.xml in the install layout, with the
// settings' quick-event overrides and the loaded translation.
void ReloadObjectModel() { LoadEditorObjectModel(); }

// The pictures of effects are not made yet: each takes
// its list's fallback icon.
QImage NoPicture() { return {}; }

// The script editor's canvas follows the main window's Edit menu while it is
// open: a map panel that follows it is detached meanwhile.
bool WithMapPanelDetached(mdiMain* main, const std::function<bool()>& edit) {
    // A null main, no active panel or a panel of another class all give null here, and the edit
    // then runs without detaching anything. QPointer is used because edit may run a dialog with
    // its own event loop: should the panel be deleted meanwhile, the pointer turns null and the
    // test before AttachPanel skips it.
    const QPointer<frmMiniMap> panel = main ? qobject_cast<frmMiniMap*>(main->ActivePanel()) : nullptr;
    const bool attached = panel && panel->Attached();
    if (attached) panel->DetachPanel();
    const bool accepted = edit();
    if (attached && panel) panel->AttachPanel();
    return accepted;
}

// Script editing is reached from trigger lists, the map dialogs and the test run, and each route
// goes through WithMapPanelDetached. The inner lambdas may capture by reference, as they are
// called before the outer one returns. mapOpeners is only filled here; the caller must install it
// afterwards.
void InstallScriptEditor(mdiMain* main, EditorMedia* media, MapDialogOpeners& mapOpeners) {
    UseScriptEditorMedia(media);
    InstalledTriggerEditors.editScript = [main](EventScript& script, int32_t kind, int32_t event, QWidget* owner) {
        return WithMapPanelDetached(main, [&] { return EditScript(script, kind, event, owner); });
    };
    mapOpeners.editScript = [main](EventScript& script, int32_t event, QWidget* owner) {
        return WithMapPanelDetached(main, [&] { return EditScript(script, ScriptKindMap, event, owner); });
    };
    MapTestPort.editTestScript = [main] {
        return WithMapPanelDetached(main, [main] { return EditCurrentScript(ScriptKindTest, -1, main); });
    };
}

}  // namespace

void TessarkProgram::InstallHooks() {
    MainWindowHooks& hooks = window_->Hooks();
    hooks.playJukeSong = PlayJukeSong;
    MapPanel.playJukeSong = PlayJukeSong;
    // The start page is the loading screen the device draws into.
    hooks.resetDeviceToStartPage = [this] {
        // The device is pointed at the start page's window first, then the screen size is taken
        // from the page's inner area, for example 800 by 600 for an area of that size. The
        // resetDeviceWindow hook below does only the first part and leaves ScreenWidth and
        // ScreenHeight as they are.
        ResetDeviceWindow(media_.HandleOf(startPage_));
        ScreenWidth = startPage_->InnerSize().width();
        ScreenHeight = startPage_->InnerSize().height();
    };
    hooks.resetDeviceWindow = [this] { ResetDeviceWindow(media_.HandleOf(startPage_)); };
    hooks.showLoadingProgress = [](const QString& text, double progress) { ShowLoadingProgress(text, progress); };
    hooks.rebuildActorTemplateIcons = [this] {
        // A template without an icon picture takes the list's fallback icon.
        RebuildActorTemplateIcons(icons_, [](const ActorTemplate& actorTemplate) {
            return GraphicToPicture(actorTemplate.Icon);
        });
    };
    hooks.rebuildEffectIcons = [this] { RebuildEffectIcons(icons_, [](const Effect&) { return NoPicture(); }); };
    // A custom event's node shows its icon; one without a picture has none.
    hooks.rebuildEventIcons = [this] {
        RebuildEventIcons(icons_, [](const CustomEvent& event) { return GraphicToPicture(event.Icon); });
    };
    hooks.reloadObjectModel = ReloadObjectModel;
    // Deleting a null pointer is harmless, so this may run twice or before any tip window was
    // made. Clearing the pointer is what lets the toolTip step create it again.
    hooks.unloadToolTip = [this] {
        delete toolTip_;
        toolTip_ = nullptr;
    };
}

// Collects the menu commands in a local set and hands it to the window in one go at the end. New
// and Open ignore the owner they are given, because their dialogs open over window_. New passes
// true, while the project list's own hook passes false, which tells the dialog where it came from.
void TessarkProgram::InstallOpeners() {
    MainWindowOpeners openers;
    openers.newGame = [this](QWidget*) { ShowNewGame(true); };
    openers.openGame = [this](QWidget*) { showProjectList(); };
    // Applying options goes through the same LoadOptions as the start-up, so a language change
    // made in the dialog brings up the same restart notice. A project counts as open while
    // GameFolder is not empty.
    openers.options = [this](QWidget* owner) {
        OptionsDialogHooks hooks;
        hooks.loadOptions = [this] { LoadOptions(); };
        hooks.loadObjectModel = ReloadObjectModel;
        hooks.projectOpen = [] { return !GameFolder.isEmpty(); };
        hooks.translateForm = TranslateForm;
        frmOptions dialog(hooks, owner);
        dialog.exec();
    };
    // The reload callback is set before Load, so it is in place for whatever the window does from
    // then on. When Load gives false, the window is never shown.
    openers.updateResources = [this](QWidget* owner) {
        frmUpdate window(owner);
        window.reloadResources = [this] { ReloadResources(*window_); };
        if (window.Load()) window.exec();
    };
    openers.buildGame = [](QWidget* owner) {
        frmBuild window(owner);
        window.exec();
    };
    openers.unusedResources = [](QWidget* owner) {
        frmResourcesUnused dialog(owner);
        dialog.exec();
    };
    openers.optimizeResources = [this](QWidget* owner) {
        frmResourcesOptimize window(*window_, owner);
        window.exec();
    };
    // In speakersPlaying the brackets around the two panel kinds are needed, since && binds
    // tighter than ||: without them kind 2 would count as playing with the toggle off. With them,
    // kind 4 with the toggle on gives true, and kind 5 gives false either way.
    openers.musicPlayer = [](QWidget* owner) {
        MusicPlayerHooks hooks;
        // The map or interface panel plays its speakers.
        hooks.speakersPlaying = [] { return (PanelKind == 2 || PanelKind == 4) && IsToggleOn(DisplayToggle::Speaker); };
        frmJuke dialog(std::move(hooks), owner);
        dialog.exec();
    };
    openers.resourceProfiler = ShowResourceProfiler;
    // This has to come before the bugReport test below, which looks at what it may have added. The
    // opener is copied into MapTestPort, so the later move of openers does not empty that copy.
    AddFeedbackOpeners(openers);
    openers.testGame = [this](QWidget*) { RunGameTest(*window_); };
    // The crash question of a test run offers the bug report only when one can be sent.
    if (openers.bugReport)
        MapTestPort.openBugReport = [this, open = openers.bugReport] { open(window_); };
    window_->SetOpeners(std::move(openers));
}

// Places are given by step name, as text, so the compiler will not notice when a name here and the
// window's own step names drift apart.
void TessarkProgram::InstallReleases() {
    window_->InsertReleaseStep(QStringLiteral("TerminateGraphics"),
                               {QStringLiteral("ReleaseCanvasResources"), [] { ReleaseCanvasResources(); }});
    window_->InsertReleaseStep(QStringLiteral("ReleaseDirectInput"),
                               {QStringLiteral("ReleaseAudio"), [] { ReleaseEditorAudio(); }, true});
    window_->InsertReleaseStep({}, {QStringLiteral("ReleaseSpelling"), [] { SpellChecker.Release(); }});
}

// The sequence is fixed by what each part needs: the session before the window, the window before
// the hooks and dialogs that take it, and every registration before the start-up steps, which may
// already open panels and the project list.
bool TessarkProgram::Start() {
    EditorProviders providers = session_.OwnProviders();
    session_.OwnHost().markers = {[] { LoadMarkerTextures(); }, [] { ReleaseMarkerTextures(); }};
    WaitTimeText = [](int32_t milliseconds) { return FormatDuration(milliseconds); };
    // The session's own providers are kept except for these three, which point at members of this
    // program. The members must stay where they are, which fits with the class not being copyable.
    providers.views = &views_;
    providers.loop = &loop_;
    providers.media = &media_.Platform();
    // The list names what the session lacks. When it is not empty, Start returns before the window
    // exists, so Window and StartPage stay null. refusal_ is set only here: if a start-up step
    // fails later, Start also gives false but leaves Refusal empty, and that is how a caller tells
    // the two apart.
    const std::vector<QString> missing = session_.Start(providers);
    if (!missing.empty()) {
        refusal_ = StartRefusal(missing);
        return false;
    }
    window_ = new mdiMain;
    startPage_ = new frmMiniNone(window_);
    window_->SetStartPage(startPage_, [this](bool visible) { startPage_->SetBrowserVisible(visible); });
    window_->SetOtherInstanceRunning(instance_.AnotherInstanceRunning());
    LoadFixedMemberIcons(icons_.imagesMembers);
    LoadNodeIcons(icons_.imagesNodes, EditorShareFolder() + QStringLiteral("/Nodes"));
    InstallHooks();
    InstallOpeners();
    InstallReleases();
    // Panels are registered under a number, and the order of these lines does not matter as long
    // as the numbers differ. Makers that need only the main window and parent are passed directly;
    // those that also need the media or icon list are wrapped in a lambda holding this.
    PanelFactories::Register(28, [](mdiMain&, QWidget* parent) { return new frmMiniSettingsLegacy(parent); });
    PanelFactories::Register(10, frmMiniInput::Make);
    PanelFactories::Register(12, [this](mdiMain& m, QWidget* p) {
        return frmMiniActorTemplates::Make(m, &media_, &icons_.imagesMembers, p);
    });
    PanelFactories::Register(11, frmMiniCustomEvents::Make);
    PanelFactories::Register(13, frmMiniControls::Make);
    PanelFactories::Register(22, frmMiniStatistics::Make);
    PanelFactories::Register(21, [this](mdiMain& m, QWidget* p) {
        return frmMiniParty::Make(m, &media_, &icons_.imagesMembers, p);
    });
    PanelFactories::Register(5, [](mdiMain&, QWidget* parent) { return new frmMiniSettingsMainMenu(parent); });
    // Numbers 1 and 3 share one maker, so a change to it affects both panels.
    PanelFactories::Register(1, MakeMapsFolderPage);
    PanelFactories::Register(3, MakeMapsFolderPage);
    PanelFactories::Register(9, [](mdiMain&, QWidget* parent) { return new frmMiniSystemScripts(parent); });
    PanelFactories::Register(8, [](mdiMain&, QWidget* parent) { return new frmMiniVariables(parent); });
    PanelFactories::Register(7, [](mdiMain&, QWidget* parent) { return new frmMiniSettingsVisual(parent); });
    // The settings panel is given a MainResourceWindows of its own through the unique_ptr, while
    // media_ stays with the program.
    PanelFactories::Register(26, [this](mdiMain& main, QWidget* parent) {
        return new frmMiniSettings(std::make_unique<MainResourceWindows>(main), &media_, parent);
    });
    PanelFactories::Register(24, frmMiniTeams::Make);
    PanelFactories::Register(16, [this](mdiMain& m, QWidget* p) { return frmMiniChars::Make(m, &media_, p); });
    PanelFactories::Register(14, [this](mdiMain& m, QWidget* p) { return frmMiniTileSets::Make(m, &media_, p); });
    PanelFactories::Register(17, [this](mdiMain& m, QWidget* p) { return frmMiniEffects::Make(m, &media_, p); });
    PanelFactories::Register(19, frmMiniItems::Make);
    PanelFactories::Register(15, frmMiniDoors::Make);
    PanelFactories::Register(20, frmMiniFonts::Make);
    PanelFactories::Register(18, frmMiniSounds::Make);
    PanelFactories::Register(23, frmMiniEquipment::Make);
    PanelFactories::Register(25, frmMiniResources::Make);
    RegisterMapPanels(&media_);
    InstallMapPanelParts(*window_, &icons_.imagesMembers);
    RegisterGraphicLogisticsDialog(*window_, &media_);
    RegisterDoorDialog(&media_);
    RegisterPickUpDialog(&media_);
    RegisterSpawnDialog();
    RegisterLightDialog();
    RegisterSpeakerDialog();
    RegisterZoneDialog(&media_);
    RegisterActorDialog(&media_);
    RegisterFieldDialog(&media_);
    RegisterSpriteConnectionsDialog();
    ucTriggerList::SetMainWindow(window_);
    InstallNodeEditor(&icons_, &media_);
    // Filled in three places before it is installed: the media, the variable editor, and
    // editScript from InstallScriptEditor. SetMapDialogOpeners takes it by move, so anything added
    // after that call would be lost.
    MapDialogOpeners mapOpeners;
    // The map properties' scrolling-rectangle picker shows its live view.
    mapOpeners.media = &media_;
    mapOpeners.editVariables = [](std::vector<ObjectVariable>& list, const QString& title, QWidget* owner) {
        EditObjectVariables(list, title, owner);
    };
    InstallScriptEditor(window_, &media_, mapOpeners);
    SetMapDialogOpeners(std::move(mapOpeners));
    StartupServices services = SystemStartupServices(window_, media_, instance_);
    // Comes after the system's services are filled in, so a test can replace single answers and
    // keep the rest. Being an empty function by default, it must be tested before the call.
    if (adjustServices) adjustServices(services);
    return RunEditorStartup(window_, Steps(), services);
}

}  // namespace tk
