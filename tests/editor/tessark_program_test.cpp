// The editor program as it starts: the engine started as the editor, the
// main window's load composed of every module's step, the window with its
// start page, and its end through File > Exit with the releases in order.

#include "editor/shell/tessark_program.h"

#include "editor/project/default_records.h"
#include "editor/project/editor_audio.h"
#include "editor/project/editor_paths.h"
#include "editor/project/editor_music.h"
#include "editor/project/editor_state.h"
#include "editor/project/genres.h"
#include "editor/project/translation.h"
#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/map_test_run.h"
#include "editor/map/map_view_state.h"
#include "editor/resources/frm_music_player.h"
#include "editor/script_editor/windows/frm_script.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/canvas_resources.h"
#include "editor/shell/frm_mini_none.h"
#include "editor/shell/mdi_main.h"
#include "editor_test_support.h"
#include "program_support.h"
#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/io/ini.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/device_setup.h"
#include "engine/render/globals.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk {
namespace {

using Box = test::RecordedBox;

// The local event loop keeps timers and queued calls running while the test waits; a plain sleep
// would hold them back.
void Wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

class TessarkProgramTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(layout_.isValid());
    }

    // A program whose boxes and questions are recorded.
    TessarkProgram& Program() {
        // Each call replaces the program held by the fixture, so a test calls this once, after
        // preparing its share folder and settings, and keeps the reference for the rest of its
        // body.
        program_ = test::RecordedProgram(boxes);
        return *program_;
    }

    // An install layout of its own: the built one's fonts, and a language.
    QString OwnLayout() {
        // Must run before Start, which reads both the fonts and the language file from the share
        // folder. It fits one call per test: QFile::copy refuses to overwrite, so a second call in
        // the same folder would fail its expectations.
        const QString share = layout_.path();
        for (const QString& name : {QStringLiteral("Node.qfo"), QStringLiteral("NodeComment.qfo")})
            EXPECT_TRUE(QFile::copy(QStringLiteral(TK_SHARE_FOLDER "/") + name, share + u'/' + name));
        EXPECT_TRUE(QDir().mkpath(share + QStringLiteral("/Languages")));
        // The file's base name is the value the Language setting takes: "de" selects
        // Languages/de.txt. Each line is a key, a colon and the text.
        QFile language(share + QStringLiteral("/Languages/de.txt"));
        EXPECT_TRUE(language.open(QIODevice::WriteOnly));
        language.write("windows.mdiMain:Tessark-Editor\r\n"
                       "windows.mdiMain.mnuFile:&Datei\r\n"
                       "windows.mdiMain.genres.Blank.name:Leere Vorlage\r\n");
        // Closing flushes the buffered text to disk; until then a reader could find the file
        // empty.
        language.close();
        SetEditorShareFolder(share);
        return share;
    }

    // The fallback "(none)" tells a key that was never written from one written with an empty
    // value, which is how a test proves that a step did not run.
    QString Setting(const QString& key) const {
        return ReadIniString(EditorSettingsFile(), QStringLiteral("Editor"), key, QStringLiteral("(none)"));
    }

    std::vector<Box> boxes;
    QTemporaryDir layout_;
};

TEST_F(TessarkProgramTest, StartsToItsMainWindowWithTheStartPage) {
    TessarkProgram& program = Program();
    // An ASSERT, because the window and start page used below exist only after a successful start;
    // on failure the program's own refusal text is printed.
    ASSERT_TRUE(program.Start()) << program.Refusal().toStdString();
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().title.toStdString());

    mdiMain* window = program.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessark ") + EditorVersionText());
    // The entry in the menu bar is the menu's action, so its visibility is what counts.
    // QMenu::isVisible would only tell whether the menu is popped open, which is false for all
    // four here.
    EXPECT_FALSE(window->mnuEdit->menuAction()->isVisible());
    EXPECT_FALSE(window->mnuMap->menuAction()->isVisible());
    EXPECT_FALSE(window->mnuView->menuAction()->isVisible());
    EXPECT_TRUE(window->mnuFile->menuAction()->isVisible());
    ASSERT_NE(program.StartPage(), nullptr);
    EXPECT_EQ(window->StartPage(), program.StartPage());
    EXPECT_TRUE(program.StartPage()->isVisible());
    EXPECT_EQ(program.StartPage()->web, nullptr) << "no workspace address: nothing is loaded";
    // The resting value: Host().ResetPanelKind() comes back to 0 too, while File > Exit sets -1.
    EXPECT_EQ(PanelKind, 0);

    // Each module's step ran.
    QFile log(GetUserFolder() + QStringLiteral("/mapstartup.txt"));
    // Opened without the Text flag, so the bytes arrive untranslated and the search can include
    // the CR LF that ends the log line.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Prepare device.\r\n"));
    // The first start in fresh settings writes 1. A start that fails at the fonts leaves the key
    // missing, so this also shows that start-up got past that step.
    EXPECT_EQ(Setting(QStringLiteral("Runs")), QStringLiteral("1"));
    EXPECT_TRUE(LibraryGraphicsStarted);
    EXPECT_TRUE(SoundEnabled);
    EXPECT_EQ(DefaultTileSet.Name, QStringLiteral("Tile-Set"));
    ASSERT_EQ(Genres.size(), 4u);
    EXPECT_EQ(Genres.back().key, QStringLiteral("Blank"));
    // Negative indices are valid for Fonts; these two entries must have a texture once start-up is
    // over.
    EXPECT_NE(Fonts[-2].Texture, 0);
    EXPECT_NE(Fonts[-3].Texture, 0);
    EXPECT_TRUE(NodeBoxTexture && ConnectorTickTexture && CanvasBackTexture && CanvasBorderTexture);
    EXPECT_EQ(JukeSong, -1);

    // The script editor opens the triggers' scripts and the map test's.
    EXPECT_TRUE(InstalledTriggerEditors.editScript);
    // The hook is called a few lines down, so a missing one has to stop the test here.
    ASSERT_TRUE(MapTestPort.editTestScript);
    QString caption;
    // The handler is set up before the call that opens the editor, because that call does not
    // return until the modal window closes. Cancelling is what makes editTestScript return false.
    test::OnModal<frmScript>([&caption](frmScript* editor) {
        caption = editor->windowTitle();
        editor->buttonCancel_Click();
    });
    EXPECT_FALSE(MapTestPort.editTestScript());
    EXPECT_EQ(caption, QStringLiteral("Test Script"));
}

TEST_F(TessarkProgramTest, TheMainWindowsHooksReachTheStartPageAndTheIconLists) {
    TessarkProgram& program = Program();
    ASSERT_TRUE(program.Start());
    frmMiniNone* page = program.StartPage();
    // Width and height differ on purpose: with a square page, swapped ScreenWidth and ScreenHeight
    // would go unnoticed. The last expectation of this group makes sure the layout did not make
    // them equal after all.
    page->resize(321, 234);
    program.Window()->Hooks().resetDeviceToStartPage();
    EXPECT_EQ(PresentParameters.deviceWindow, program.Media().HandleOf(page));
    EXPECT_EQ(ScreenWidth, page->InnerSize().width());
    EXPECT_EQ(ScreenHeight, page->InnerSize().height());
    EXPECT_NE(ScreenWidth, ScreenHeight);

    // Three templates for three cases: 0 has a real picture, 1 keeps its default empty icon, and 2
    // is marked as a picture although its four bytes spell "none" and cannot be decoded.
    ActorTemplates.resize(3);
    QImage icon(16, 12, QImage::Format_ARGB32);
    icon.fill(QColor(200, 10, 20));
    ActorTemplates[0].Icon = PictureToGraphic(icon, false);
    ActorTemplates[2].Icon.tgKind = calvix::GraphicPicture;
    ActorTemplates[2].Icon.tgPicture = {'n', 'o', 'n', 'e'};
    program.Window()->Hooks().rebuildActorTemplateIcons();
    // The keys are "actortemplate_" plus the template's index, so three templates give 0 to 2 and
    // no 3. The entry "-" is the picture that stands in for a template without a usable icon.
    const ImageList& members = program.Icons().imagesMembers;
    ASSERT_TRUE(members.Contains(QStringLiteral("actortemplate_0")));
    ASSERT_TRUE(members.Contains(QStringLiteral("actortemplate_1")));
    ASSERT_TRUE(members.Contains(QStringLiteral("actortemplate_2")));
    EXPECT_FALSE(members.Contains(QStringLiteral("actortemplate_3")));
    EXPECT_EQ(members.Picture(QStringLiteral("actortemplate_0")), icon) << "the template's icon";
    EXPECT_EQ(members.Picture(QStringLiteral("actortemplate_1")), members.Picture(QStringLiteral("-")))
        << "no icon: the fallback";
    EXPECT_EQ(members.Picture(QStringLiteral("actortemplate_2")), members.Picture(QStringLiteral("-")))
        << "no picture in the icon's bytes: the fallback";
    ActorTemplates.clear();

    // The node icon set loaded at start reaches the small list through the
    // custom events' rebuild, with each custom event's own icon; one without
    // a picture has none.
    EXPECT_TRUE(program.Icons().imagesNodes.Contains(QStringLiteral("Char(*)")));
    // Custom events are keyed by name, "Custom." plus Name, not by index as the templates are.
    CustomEvents.resize(2);
    CustomEvents[0].Name = QStringLiteral("Roll");
    CustomEvents[0].Icon = PictureToGraphic(icon, false);
    CustomEvents[1].Name = QStringLiteral("Plain");
    program.Window()->Hooks().rebuildEventIcons();
    EXPECT_TRUE(program.Icons().imagesSmallNodes.Contains(QStringLiteral("_Start")));
    EXPECT_EQ(program.Icons().imagesNodes.Picture(QStringLiteral("Custom.Roll")), icon);
    // The 16 x 12 icon is expected unchanged in both lists, so neither rebuild may scale or pad
    // it.
    EXPECT_EQ(program.Icons().imagesSmallNodes.Picture(QStringLiteral("Custom.Roll")), icon);
    // Unlike an actor template, an event without an icon gets no fallback entry; code that looks
    // one up must expect the key to be missing.
    EXPECT_FALSE(program.Icons().imagesNodes.Contains(QStringLiteral("Custom.Plain")));
    CustomEvents.clear();
}

TEST_F(TessarkProgramTest, TheToolsMenuOpensTheMusicPlayerWhichStartsTheMusic) {
    TessarkProgram& program = Program();
    ASSERT_TRUE(program.Start());
    QStringList played;
    // The recorder writes down each stop and each sound number in the order they arrive. It is
    // installed after Start, so nothing in start-up can replace it.
    JukeBackend backend;
    backend.stopAllSounds = [&played] { played << QStringLiteral("stop"); };
    backend.play = [&played](int32_t sound) { played << QString::number(sound); };
    SetJukeBackend(backend);
    // Slot 0 keeps its default kind, which makes sound 1, the tracker, the one expected as
    // JukeSong and as the number passed to play.
    Sounds.resize(3);
    Sounds[1].Kind = SoundTracker;
    Sounds[2].Kind = SoundMidi;
    GameFolder = layout_.path();
    EXPECT_TRUE(program.Window()->mnuToolsJuke->isVisible());

    // The map panel's speakers play on: the choice is kept, nothing starts.
    for (const bool speakers : {true, false}) {
        // The speaker case runs first and should add nothing to the list; the second pass, with
        // panel and toggle off, should add "stop" and "1". Had both passes started the music, the
        // check after the loop would find four entries instead of two.
        PanelKind = speakers ? 2 : 0;
        DisplayToggles[size_t(DisplayToggle::Speaker)] = speakers;
        // Queued before the trigger, since the menu action blocks inside the dialog's own event
        // loop, and that loop is what runs this lambda. The dialog is closed by reject, yet the
        // mode and song are expected to hold: the click on the option already stores them.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<frmJuke*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->optionMode[1]->click();
            dialog->reject();
        });
        program.Window()->mnuToolsJuke->trigger();
        EXPECT_EQ(JukeMode, 1);
        EXPECT_EQ(JukeSong, 1);
    }
    EXPECT_EQ(played, (QStringList{"stop", "1"}));
    // Another two entries bring the list from 2 to 4. The check is on the size, so it does not fix
    // which sound is played.
    program.Window()->Hooks().playJukeSong();
    EXPECT_EQ(played.size(), 4) << "the window's hook plays the background music";
    // The backend's lambdas refer to the local list of this test, so the music globals are reset
    // before that list goes out of scope.
    EditorMusicGlobals::Reset();
    Sounds.clear();
}

TEST_F(TessarkProgramTest, TheLanguageOfTheSettingsTranslatesTheWindowAndTheGenres) {
    // Folder and setting are both in place before Start, because the translation is applied while
    // the window is being loaded.
    OwnLayout();
    ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Language"),
                               QStringLiteral("de")));
    TessarkProgram& program = Program();
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(program.Window()->mnuFile->title(), QStringLiteral("&Datei"));
    // The translated window text replaces the name only; the version is still appended by the
    // program.
    EXPECT_EQ(program.Window()->windowTitle(), QStringLiteral("Tessark-Editor ") + EditorVersionText());
    EXPECT_EQ(program.Window()->mnuGame->title(), QStringLiteral("&Game")) << "no translation: designed text";
    ASSERT_EQ(Genres.size(), 4u);
    // Blank is the last of the four genres and the one genre the language file names. Genre 2 has
    // no line there, so it keeps its built-in name.
    EXPECT_EQ(Genres[3].name, QStringLiteral("Leere Vorlage"));
    EXPECT_EQ(Genres[2].name, QStringLiteral("Platformer Game"));
}

TEST_F(TessarkProgramTest, ALanguageChangedWhileRunningAsksForARestartOnly) {
    TessarkProgram& program = Program();
    ASSERT_TRUE(program.Start());
    // Written after Start, so the running program still holds the old language and LoadOptions is
    // the first to meet the new one.
    ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Language"),
                               QStringLiteral("de")));
    QString title;
    test::OnModal<QMessageBox>([&title](QMessageBox* box) {
        title = box->windowTitle();
        box->accept();
    });
    program.LoadOptions();
    EXPECT_EQ(title, QStringLiteral("Restart Program"));
    EXPECT_EQ(program.Window()->mnuFile->title(), QStringLiteral("&File")) << "the texts shown stay as they are";
}

TEST_F(TessarkProgramTest, TheEnginesBoxesAndQuestionsAreShownOverTheMainWindow) {
    TessarkProgram& program = Program();
    ASSERT_TRUE(program.Start());
    QString title, text;
    // These boxes are real QMessageBox windows, so they are answered through OnModal and not
    // looked up in the recorded boxes. Each handler is set before the call it answers, as the call
    // blocks until the box is closed.
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    // The tags must come back exactly as passed, neither escaped nor stripped, and the empty
    // caption is what brings in the default title.
    Host().ShowMessage(QStringLiteral("<b>plain</b>"), {}, MessageIcon::Error);
    EXPECT_EQ(title, QStringLiteral("Tessark")) << "no caption: the program's title";
    EXPECT_EQ(text, QStringLiteral("<b>plain</b>"));

    test::OnModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(Host().AskYesNo(QStringLiteral("Go on?")));
    test::OnModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    EXPECT_FALSE(Host().AskYesNo(QStringLiteral("Go on?")));
    test::OnModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Retry)->click(); });
    EXPECT_EQ(Host().AskSlowScript(QStringLiteral("Slow"), QStringLiteral("Script")), SlowScriptAnswer::Retry);

    // Start-up leaves 0 here, so another value is set first; otherwise the reset would prove
    // nothing.
    PanelKind = 5;
    Host().ResetPanelKind();
    EXPECT_EQ(PanelKind, 0);
}

TEST_F(TessarkProgramTest, AFailedStepEndsStartUpWithItsBox) {
    SetEditorShareFolder(layout_.path());  // no fonts in it
    TessarkProgram& program = Program();
    EXPECT_FALSE(program.Start());
    // Exactly one box: the failure ends start-up there, with no further step reporting an error of
    // its own. The ASSERT also guards the indexing below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].title.startsWith(QStringLiteral("Critical Error : "))) << boxes[0].title.toStdString();
    // Only the beginning is compared, up to the blank line after the step's name; the detail that
    // follows is left open.
    EXPECT_TRUE(boxes[0].text.startsWith(
        QStringLiteral("Failed to initialize Tessark while performing action: Fonts\n\n")))
        << boxes[0].text.toStdString();
    EXPECT_EQ(Setting(QStringLiteral("Runs")), QStringLiteral("(none)")) << "the steps after it never ran";
}

TEST_F(TessarkProgramTest, ExitReleasesWhatStartUpMadeInOrder) {
    TessarkProgram& program = Program();
    ASSERT_TRUE(program.Start());
    // The names are read before anything runs, so a wrong order is reported even if the exit
    // itself goes wrong.
    std::vector<QString> names;
    for (const ReleaseStep& step : program.Window()->ReleaseSteps()) names.push_back(step.name);
    const std::vector<QString> order{
        "CloseLog",          "ReleaseCanvasResources", "TerminateGraphics", "ReleaseAudio",
        "ReleaseDirectInput", "ReleaseDirect3D",       "ReleaseDirectX",    "ReleaseSpelling"};
    EXPECT_EQ(names, order);

    std::vector<QString> ran;
    // Each step is wrapped in place. The init captures copy the name and the old function before
    // step.run is overwritten, so the inner call reaches the real release and not the wrapper
    // itself. The resources are therefore truly released, which the last expectations rely on.
    for (ReleaseStep& step : program.Window()->ReleaseSteps())
        step.run = [&ran, name = step.name, run = step.run] {
            ran.push_back(name);
            run();
        };
    // With an empty hook for the program's end, the test goes on to its checks after the exit.
    program.Window()->Hooks().endProgram = [] {};
    program.Window()->mnuFileExit_Click();
    EXPECT_EQ(PanelKind, -1);
    // The releases come later, from the event loop, so the test waits in slices of 10 ms for up to
    // 400 ms. The wait ends as soon as one name is recorded; the comparison below therefore needs
    // all eight steps to run in one pass, without a return to the event loop in between.
    for (int i = 0; i < 40 && ran.empty(); ++i) Wait(10);
    EXPECT_EQ(ran, order);
    EXPECT_FALSE(IsLogOpen());
    EXPECT_FALSE(LibraryGraphicsStarted);
    EXPECT_EQ(AudioDevice(), nullptr);
    EXPECT_FALSE(NodeBoxTexture);
    EXPECT_EQ(Setting(QStringLiteral("Commented")), QStringLiteral("1"));
}

}  // namespace
}  // namespace tk
