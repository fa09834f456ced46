/*
 * Checks the editor's main window by driving its tree, menus and close box against stub panels,
 * with recorders in place of the hooks that would load resources, reset the device or end the
 * program. The fixture builds a fresh window and a small project tree, and the hooks, the start
 * page callback and the stubs all append to one string list, so a test can compare the exact order
 * of what the window asked for. Shared globals such as PanelKind, GameFolder and
 * LoadedResourceKinds carry the editor's state, so they are reset before and after each window.
 * Question boxes are modal, so a test arms its answer before the action that asks. Work the window
 * puts off to a timer shows only once the test lets the event loop run.
 */
#include "editor/shell/mdi_main.h"

#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/panel.h"
#include "editor/shell/popup_menus.h"
#include "editor/shell/warning_dialog.h"
#include "editor_test_support.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/io/ini.h"
#include "engine/load/globals.h"
#include "engine/load/resource_release.h"
#include "engine/session/logs.h"

#include <QAbstractButton>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Lets the event loop run for the time given, as a test's wait does.
void Wait(int milliseconds) {
    // A nested loop lets timers and posted events run, which a plain sleep would not. The tests
    // pass 60 because the window's return timer is set to 50 ms, so it has fired by the time the
    // loop quits.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A panel that records what the main window asks of it.
class StubPanel : public Panel {
public:
    // The side bar starts as a child of the panel and is expected to be moved under picSide when
    // the panel is shown. The event list belongs to the fixture and is only pointed to, so the
    // panel must not outlive it.
    explicit StubPanel(QWidget* parent, QStringList* events) : Panel(parent), events_(events) {
        sideBar = new QWidget(this);
        list = new QWidget(sideBar);
    }
    // Leaves the dirty flag as it was, so a test that needs a clean panel after a save clears the
    // flag itself. The entry in the shared list shows where the save falls among the hook calls.
    void Save() override {
        ++saves;
        events_->append(QStringLiteral("save"));
    }
    bool Dirty() const override { return dirty; }
    void SetDirty(bool value) override { dirty = value; }
    // Counted but kept out of the event list, so the exact lists the tests compare don't mention
    // validation. The same goes for resizing and opening a map.
    void Validate() override { ++validated; }
    void BeforeUnload() override { events_->append(QStringLiteral("before unload")); }
    std::vector<QWidget*> SideBars() override { return {sideBar}; }
    QWidget* ListItems() override { return list; }
    void FormResize() override { ++resized; }
    void MapOpen() override { ++opened; }
    // A fixed name that differs from the tree's texts, so a node given back its loaded name can be
    // told from one that was merely left alone.
    QString LoadedName() const override { return QStringLiteral("Old Name"); }
    void SetParentMap(const QString& name) override { parentMap = name; }

    QWidget* sideBar;
    QWidget* list;
    bool dirty = false;
    int saves = 0;
    int validated = 0;
    int resized = 0;
    int opened = 0;
    // The starting text differs from an empty name, which is what a map moved back into the top
    // folder is given, so a call with an empty name can be told from no call at all.
    QString parentMap = QStringLiteral("<unset>");

private:
    QStringList* events_;
};

// Some tests call TearDown and SetUp themselves to get a new window for each row of a table, so
// both must work any number of times within one test and leave nothing from the row before.
class MainWindow : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        events_.clear();
        asked_.clear();
        releases_.clear();
        clipboard_.clear();
        otherForms_.clear();
        // These globals live as long as the process, not the window. They are cleared before the
        // window is built so that it starts from defaults and not from the last test's project or
        // panel.
        EditorStateGlobals::Reset();
        PopupChoiceGlobals::Reset();
        PanelFactories::Reset();
        SettingsGlobals::Reset();
        LoadGlobals::Reset();
        // A kind missing here has no panel to show. Kind 14 is left out on purpose of the common
        // set and registered by the one test that goes there, while the "teams" node relies on
        // having none and stays on the start page.
        for (int32_t kind : {2, 4, 12, 16, 18, 20, 25, 26})
            PanelFactories::Register(kind, [this](mdiMain&, QWidget* parent) {
                auto* panel = new StubPanel(parent, &events_);
                panels_.push_back(panel);
                return panel;
            });
        main_ = std::make_unique<mdiMain>();
        // The start page is a plain widget whose visibility the tests read directly. The callback
        // is recorded apart from it, since the page can be hidden without the callback being run,
        // as the node table below shows.
        startPage_ = new QWidget;
        main_->SetStartPage(startPage_, [this](bool visible) {
            events_.append(visible ? QStringLiteral("browser on") : QStringLiteral("browser off"));
        });
        MainWindowHooks& hooks = main_->Hooks();
        // Besides recording, this keeps the LoadedResourceKinds mask in step, as bits set here and
        // cleared by the release hook, so code reading the mask sees the effect of its own calls.
        // The numbers in the expected events are such masks: 131007 is 0x1FFBF, and 131006 is the
        // same without its lowest bit.
        hooks.initResources = [this](int32_t kinds) {
            events_.append(QStringLiteral("init %1").arg(kinds));
            LoadedResourceKinds |= kinds;
        };
        hooks.terminateResources = [this](int32_t kinds) {
            events_.append(QStringLiteral("release %1").arg(kinds));
            LoadedResourceKinds &= ~kinds;
        };
        hooks.resetDeviceToStartPage = [this] { events_.append(QStringLiteral("device")); };
        hooks.showLoadingProgress = [this](const QString& text, double) { events_.append(text); };
        hooks.stopAllSounds = [this] { events_.append(QStringLiteral("stop sounds")); };
        hooks.playJukeSong = [this] { events_.append(QStringLiteral("play song")); };
        hooks.rebuildEffectIcons = [this] { events_.append(QStringLiteral("effect icons")); };
        hooks.reloadFontSets = [this] { events_.append(QStringLiteral("fonts read")); };
        hooks.reloadProject = [this] { events_.append(QStringLiteral("project read")); };
        hooks.reloadObjectModel = [this] { events_.append(QStringLiteral("object model")); };
        hooks.initializeData = [this] { events_.append(QStringLiteral("initialize data")); };
        hooks.clearObjectClipboardKind = [this](int32_t kind) { clipboard_.push_back(kind); };
        // Reads the list when called, so a test can name open windows after SetUp has run and
        // still have the closing window see them.
        hooks.loadedForms = [this] { return otherForms_; };
        hooks.endProgram = [this] { events_.append(QStringLiteral("end")); };
        // Only the action of each built-in step is replaced; its name, place and other settings
        // stay, so the order under test is the window's own. The name is copied into the recorder.
        // As the CloseLog step is replaced too, closing the editor leaves a log open, and the
        // tests and TearDown call CloseLog themselves. Steps a test adds later keep their own
        // action.
        for (ReleaseStep& step : main_->ReleaseSteps()) step.run = [this, name = step.name] { releases_ << name; };
        BuildTree();
        // A Qt widget counts as visible only when its ancestors are shown too, so the window and
        // side panel must really be shown before the tests can ask about visibility. The fixed
        // size also gives the layout something definite to divide.
        main_->resize(900, 700);
        main_->picSide->show();
        main_->show();
    }
    void TearDown() override {
        // The window goes first, while the recorders and event list it reaches through its hooks
        // still exist. A second call finds the pointer already empty and does nothing here.
        main_.reset();
        CloseLog();
        // Objects handed to deleteLater are destroyed only when their event is delivered. Sending
        // those events here destroys leftover panels now, before the next window is built and
        // while the event list they point to is alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The registered factories capture this fixture, so they must not stay behind in the
        // global table after it is gone.
        PanelFactories::Reset();
        EditorStateGlobals::Reset();
        PopupChoiceGlobals::Reset();
        SettingsGlobals::Reset();
        LoadGlobals::Reset();
        test::TemporaryHome::TearDown();
    }

    // The first argument is the parent (null for a top node), then the key used for lookup, the
    // shown text and the tag. Cellar sits beneath Town so that dropping a map on its own child can
    // be tried, and Forest stands beside Town as a valid target.
    void BuildTree() {
        QTreeWidgetItem* root = main_->AddNode(nullptr, QStringLiteral("project"), QStringLiteral("Quest"),
                                               QStringLiteral("project"));
        QTreeWidgetItem* maps = main_->AddNode(root, QStringLiteral("maps"), QStringLiteral("Maps"), "maps");
        QTreeWidgetItem* one = main_->AddNode(maps, QStringLiteral("1.qmp"), QStringLiteral("Town"), "map");
        main_->AddNode(one, QStringLiteral("2.qmp"), QStringLiteral("Cellar"), "map");
        main_->AddNode(maps, QStringLiteral("3.qmp"), QStringLiteral("Forest"), "map");
        QTreeWidgetItem* interfaces =
            main_->AddNode(root, QStringLiteral("interfaces"), QStringLiteral("Interfaces"), "interfaces");
        main_->AddNode(interfaces, QStringLiteral("1.qui"), QStringLiteral("Status Bar"), "interface");
        QTreeWidgetItem* resources =
            main_->AddNode(root, QStringLiteral("resources"), QStringLiteral("Resources"), "resources");
        // For these nodes the key and the tag are the same word, so a test can look them up by
        // tag; the shown text is the word in capitals.
        for (const char* tag : {"characters", "fonts", "objects", "sounds", "actors", "manager", "teams"})
            main_->AddNode(resources, QLatin1String(tag), QLatin1String(tag).toString().toUpper(), tag);
        main_->AddNode(root, QStringLiteral("general"), QStringLiteral("General"), "general");
        // Mouse tests press at the centre of a node's rectangle, and Qt gives an empty rectangle
        // for an item inside a collapsed parent.
        main_->treeProject->expandAll();
    }

    // A missing key is reported by name as a test failure, which says more than a later comparison
    // with null would.
    QTreeWidgetItem* Node(const char* key) {
        QTreeWidgetItem* node = main_->FindNode(QLatin1String(key));
        EXPECT_NE(node, nullptr) << key;
        return node;
    }
    // Clears the events after the node is shown, so the test's expected list starts with its own
    // action and leaves out the cost of getting there.
    void Show(const char* key) {
        main_->SelectNode(Node(key), true);
        events_.clear();
    }
    // The cast holds because each factory these tests register makes a StubPanel. With no panel
    // shown the null pointer passes through as null, which callers use to tell the start page from
    // a panel.
    StubPanel* Shown() { return static_cast<StubPanel*>(main_->ActivePanel()); }
    // Answers the next question box with the button and notes its text.
    void Answer(QMessageBox::StandardButton button) {
        // Has to be armed before the action that asks, because the modal box holds that action up
        // until a button is clicked. The noted text lets the test check the question afterwards,
        // outside the box.
        test::OnModal<QMessageBox>([this, button](QMessageBox* box) {
            asked_ << box->text();
            box->button(button)->click();
        });
    }
    // A menu that isn't popped up is itself hidden, so the question is put to the action that
    // stands for it in the menu bar.
    bool Visible(QMenu* menu) const { return menu->menuAction()->isVisible(); }

    std::unique_ptr<mdiMain> main_;
    QWidget* startPage_ = nullptr;
    QStringList events_;
    QStringList asked_;
    // Names of the release steps in the order they ran. An empty list means that the editor has
    // not begun to shut down.
    QStringList releases_;
    QStringList otherForms_;
    std::vector<int32_t> clipboard_;
    std::vector<QPointer<StubPanel>> panels_;
};

// Going from the start page, characters, fonts and general hide it without the callback or a
// device reset. Actors, the map and the interface go through "browser off" and "device" before
// they load their resources. Kind 0 stands for no panel, and then the start page must still be
// visible.
TEST_F(MainWindow, EachNodeShowsItsPanelWithItsMenusAndResources) {
    struct Case {
        const char* key;
        int32_t kind;
        bool mapMenus;
        bool viewMenu;
        QStringList events;
    };
    const Case cases[] = {
        {"characters", 16, false, false, {"release 2"}},
        {"fonts", 20, false, false, {"release 1"}},
        {"actors", 12, false, false, {"browser off", "device", "init 263"}},
        {"1.qmp", 2, true, true, {"browser off", "device", "init 131007"}},
        {"1.qui", 4, true, false, {"browser off", "device", "init 131007"}},
        {"general", 26, false, false, {}},
        // No panel of their own, or none installed: the start page stays.
        {"maps", 0, false, false, {}},
        {"teams", 0, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each row starts from the start page with nothing loaded; without a new window the events
        // would also hold the leaving of the previous row's panel.
        TearDown();
        SetUp();
        main_->SelectNode(Node(c.key), true);
        EXPECT_EQ(PanelKind, c.kind);
        EXPECT_EQ(Visible(main_->mnuMap), c.mapMenus);
        EXPECT_EQ(Visible(main_->mnuEdit), c.mapMenus);
        EXPECT_EQ(Visible(main_->mnuView), c.viewMenu);
        // The fourth camera mode stays hidden for every row, the map included, even though the map
        // shows the View menu it would belong to.
        EXPECT_FALSE(main_->mnuViewCameraMode[3]->isVisible());
        EXPECT_EQ(events_, c.events);
        EXPECT_EQ(main_->ShownNode, Node(c.key));
        EXPECT_EQ(main_->treeProject->currentItem(), Node(c.key));
        EXPECT_EQ(main_->ActivePanel() != nullptr, c.kind != 0);
        EXPECT_EQ(startPage_->isVisible(), c.kind == 0);
        if (StubPanel* panel = Shown()) {
            EXPECT_EQ(panel->sideBar->parentWidget(), main_->picSide);
            // The same split the window is expected to compute: two thirds of the height in whole
            // pixels, capped at 570. The tree must begin exactly where the side bar ends, and the
            // list stays 33 pixels short of the width and 4 short of the split.
            const int split = std::min(main_->picSide->height() * 2 / 3, 570);
            EXPECT_EQ(panel->sideBar->geometry(), QRect(0, 0, main_->picSide->width(), split));
            EXPECT_EQ(panel->list->geometry(), QRect(0, 0, main_->picSide->width() - 33, split - 4));
            EXPECT_EQ(main_->treeProject->geometry().top(), split);
            EXPECT_GE(panel->resized, 1);
        }
    }
}

// The first event is the arriving panel's own release, 1 for fonts as in the table above, and it
// comes before the old panel is told to unload. The song starts only after that unload. Going back
// to sounds, the playing sounds are stopped before anything is released.
TEST_F(MainWindow, LeavingAPanelReleasesUnloadsThenLoadsAndRunsItsAfterStep) {
    JukeMode = 1;
    Show("sounds");
    QPointer<StubPanel> sounds = Shown();
    main_->SelectNode(Node("fonts"), true);
    EXPECT_EQ(events_, (QStringList{"release 1", "before unload", "play song"}));
    // The old panel is removed by a deferred delete, which needs its event delivered. The QPointer
    // then turns null by itself, proving the panel was destroyed and not just hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sounds.isNull());
    events_.clear();
    main_->SelectNode(Node("sounds"), true);
    EXPECT_EQ(events_, (QStringList{"stop sounds", "release 512", "before unload"}));
}

// The heights sit around the cap: 852 * 2 / 3 is 568, 855 gives exactly 570, and 858 would give
// 572 but is held at 570. For 301 the division drops the remainder and gives 200, which leaves 101
// for the tree.
TEST_F(MainWindow, TheSidePanelSplitsAtTwoThirdsUpTo570) {
    Show("general");
    StubPanel* panel = Shown();
    for (const auto& [height, split] : {std::pair{852, 568}, std::pair{855, 570}, std::pair{858, 570},
                                        std::pair{301, 200}}) {
        SCOPED_TRACE(height);
        main_->picSide->resize(240, height);
        main_->picSide_Resize();
        EXPECT_EQ(panel->sideBar->geometry(), QRect(0, 0, 240, split));
        EXPECT_EQ(panel->list->geometry(), QRect(0, 0, 207, split - 4));
        EXPECT_EQ(main_->treeProject->geometry(), QRect(0, split, 240, height - split));
    }
}

TEST_F(MainWindow, TheShownNodeAgainDoesNothing) {
    QTemporaryDir logs;
    const QString log = logs.filePath(QStringLiteral("log.txt"));
    // The log is opened before the first visit so that this visit is in it. One line for three
    // selections then shows that the two repeats returned early, whatever their second argument.
    ASSERT_TRUE(OpenLog(log));
    Show("general");
    const int resized = Shown()->resized;
    main_->SelectNode(Node("general"), false);
    main_->SelectNode(Node("general"), true);
    // Closed before reading, so that the file is complete when its exact bytes are compared.
    CloseLog();
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Going to node: General.\r\n"));
    EXPECT_EQ(Shown()->resized, resized);
    EXPECT_TRUE(events_.isEmpty());
}

// From the start page a folder changes nothing and raises no event. From a panel it unloads that
// panel and brings the start page back, with the callback run after the unload.
TEST_F(MainWindow, AFolderLeavesTheStartPageAndReplacesAnotherPanel) {
    main_->SelectNode(Node("maps"), false);
    EXPECT_EQ(PanelKind, 0);
    EXPECT_TRUE(events_.isEmpty());
    EXPECT_TRUE(startPage_->isVisible());
    EXPECT_EQ(main_->ActivePanel(), nullptr);

    Show("general");
    EXPECT_FALSE(startPage_->isVisible());
    main_->SelectNode(Node("interfaces"), false);
    EXPECT_EQ(PanelKind, 0);
    EXPECT_EQ(main_->ActivePanel(), nullptr);
    EXPECT_TRUE(startPage_->isVisible());
    EXPECT_EQ(events_, (QStringList{"before unload", "browser on"}));
}

// Maps and interfaces share one panel, which is told to open the new item instead of being built
// again. The count is 1 after the second map, so the first showing isn't counted as an opening.
// Only the move to general replaces the panel and sets QuitRequest.
TEST_F(MainWindow, MapToMapKeepsTheMapPanelAndMapToSettingsUnloadsIt) {
    Show("1.qmp");
    StubPanel* map = Shown();
    main_->SelectNode(Node("3.qmp"), true);
    EXPECT_EQ(Shown(), map);
    EXPECT_EQ(map->opened, 1);
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Map - Forest"));
    main_->SelectNode(Node("1.qui"), true);
    EXPECT_EQ(Shown(), map);
    EXPECT_EQ(PanelKind, 4);
    EXPECT_EQ(map->opened, 2);
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Interface - Status Bar"));
    EXPECT_FALSE(Visible(main_->mnuView));
    main_->SelectNode(Node("general"), true);
    // The old pointer is only compared here and not followed, as its panel may already be gone.
    EXPECT_NE(Shown(), map);
    EXPECT_TRUE(QuitRequest);
    EXPECT_FALSE(Visible(main_->mnuMap));
    EXPECT_FALSE(Visible(main_->mnuEdit));
}

// Qt has moved the tree's current item before the window can ask, so after Cancel the tree and the
// shown panel disagree for a moment. The window doesn't undo the selection at once but starts a 50
// ms timer, and both states are checked: characters current right after the answer, general again
// after the wait.
TEST_F(MainWindow, CancelAtTheSaveQuestionPutsTheSelectionBack) {
    Show("general");
    Shown()->dirty = true;
    Answer(QMessageBox::Cancel);
    main_->treeProject->setCurrentItem(Node("characters"));
    ASSERT_EQ(asked_, (QStringList{"Do you want to save settings before closing?"}));
    EXPECT_EQ(PanelKind, 26);
    EXPECT_EQ(main_->ShownNode, Node("general"));
    EXPECT_EQ(main_->treeProject->currentItem(), Node("characters"));
    EXPECT_TRUE(main_->timerReturn->isActive());
    EXPECT_EQ(main_->timerReturn->interval(), 50);
    EXPECT_TRUE(Shown()->dirty);
    // The panel was validated once before the question was put, so edits still in progress could
    // count toward it.
    EXPECT_EQ(Shown()->validated, 1);
    Wait(60);
    EXPECT_EQ(main_->treeProject->currentItem(), Node("general"));
    EXPECT_EQ(PanelKind, 26);
}

// With Yes the save comes first, then the arriving panel's "release 8" and the unload. With No the
// old panel is unloaded first, and then the edited data is released and read again before the new
// panel's own release. Fonts differ from characters in releasing the lowest bit as well and in
// reading the font sets again.
TEST_F(MainWindow, YesSavesAndNoDiscardsAndReadsTheProjectAgain) {
    struct Case {
        const char* from;
        QMessageBox::StandardButton answer;
        QStringList events;
    };
    const Case cases[] = {
        {"general", QMessageBox::Yes, {"browser off", "device", "Saving data...", "save", "release 8", "before unload"}},
        {"characters",
         QMessageBox::No,
         {"before unload", "browser off", "device", "release 131006", "init 1", "project read", "object model",
          "release 8"}},
        {"fonts",
         QMessageBox::No,
         {"before unload", "browser off", "device", "release 131007", "fonts read", "init 1", "project read",
          "object model", "release 8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        TearDown();
        SetUp();
        // The target is added for this test alone, so its "release 8" can't be confused with a
        // release of the panel being left. Node and factory have to follow SetUp, since each row
        // gets a new tree and TearDown empties the factory table.
        main_->AddNode(nullptr, QStringLiteral("tiles"), QStringLiteral("Tiles"), QStringLiteral("tilesets"));
        PanelFactories::Register(14, [this](mdiMain&, QWidget* parent) { return new StubPanel(parent, &events_); });
        Show(c.from);
        Shown()->dirty = true;
        Answer(c.answer);
        main_->SelectNode(Node("tiles"), false);
        EXPECT_EQ(asked_.size(), 1);
        EXPECT_EQ(events_, c.events);
        EXPECT_EQ(PanelKind, 14);
    }
}

// Refusing to save a map restores only the node's text, taken from the panel's loaded name. The
// project isn't read again, unlike after a No on characters or fonts.
TEST_F(MainWindow, NoOnARenamedMapPutsItsNameBack) {
    Show("1.qmp");
    Node("1.qmp")->setText(0, QStringLiteral("Renamed"));
    Shown()->dirty = true;
    Answer(QMessageBox::No);
    main_->SelectNode(Node("general"), false);
    EXPECT_EQ(Node("1.qmp")->text(0), QStringLiteral("Old Name"));
    EXPECT_EQ(PanelKind, 26);
    EXPECT_FALSE(events_.contains(QStringLiteral("project read")));
}

TEST_F(MainWindow, AFailedReloadIsReportedAndTheProjectClosed) {
    // The folder exists but is empty, so the real reload cannot find the game file and must fail;
    // the report is expected to name that file.
    QTemporaryDir project;
    GameFolder = project.path();
    GameName = QStringLiteral("Quest");
    // The window's own reading of the project, on a folder without its game state.
    mdiMain defaults;
    // SetUp has put a recorder in this hook, so the window's own version is taken from a second
    // window that was never changed.
    main_->Hooks().reloadProject = defaults.Hooks().reloadProject;
    Show("characters");
    Shown()->dirty = true;
    Answer(QMessageBox::No);
    QString report;
    // Two boxes come up during one selection, first the save question and then the failure report,
    // so both answers are armed beforehand.
    test::OnModal<QMessageBox>([&report](QMessageBox* box) {
        report = box->text();
        box->accept();
    });
    main_->SelectNode(Node("general"), false);
    EXPECT_TRUE(report.contains(QStringLiteral("INTRO.qst"))) << report.toStdString();
    EXPECT_EQ(PanelKind, 0);
    EXPECT_TRUE(GameFolder.isEmpty());
    EXPECT_TRUE(GameName.isEmpty());
    EXPECT_TRUE(events_.contains(QStringLiteral("initialize data")));
    EXPECT_FALSE(main_->picSide->isVisible());
    EXPECT_EQ(main_->ActivePanel(), nullptr);
    // Outlasts the return timer to show that a failed reload closes the project but doesn't go on
    // to close the editor.
    Wait(60);
    EXPECT_TRUE(main_->isVisible());
}

// The panels are clean here, so a save command reaches the panel whether or not it is dirty.
// General resets the device and shows progress first, while the map and characters save directly.
// The manager has a panel but is not asked to save. With no panel, as on maps, the start page goes
// off for the save and comes back after it.
TEST_F(MainWindow, SaveGoesToTheShownPanelOnly) {
    struct Case {
        const char* key;
        int saves;
        QStringList events;
        bool startPageAfter;
    };
    const Case cases[] = {
        {"general", 1, {"browser off", "device", "Saving data...", "save"}, false},
        {"1.qmp", 1, {"save"}, false},
        {"characters", 1, {"save"}, false},
        {"manager", 0, {"browser off", "device", "Saving data..."}, false},
        {"maps", 0, {"browser off", "device", "Saving data...", "browser on"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        Show(c.key);
        main_->mnuFileSave->trigger();
        EXPECT_EQ(events_, c.events);
        // The row without a panel has nothing to count, so it is judged by its events and the
        // start page alone.
        if (Shown()) {
            EXPECT_EQ(Shown()->saves, c.saves);
        }
        EXPECT_EQ(startPage_->isVisible(), c.startPageAfter);
    }
}

// The stub is clean, so closing is allowed without any dialog; the guard's count of zero is what
// proves that nothing was asked.
TEST_F(MainWindow, ResourceManagerAsksOnlyAboutPendingImports) {
    Show("manager");
    test::ModalGuard guard;
    EXPECT_TRUE(main_->CloseSafeLoaded(false, QStringLiteral("testing"), false));
    EXPECT_EQ(guard.Shown(), 0);
}

// The manager asks with the editor's own warning dialog and not a message box. Cancel is tried
// first because the panel stays and keeps its dirty flag, so the same question comes up again for
// the second round.
TEST_F(MainWindow, UncommittedImportsAskWithTheWarningAndCancelStaysWithTheManager) {
    Show("manager");
    Shown()->dirty = true;
    QString shown;
    for (bool proceed : {false, true}) {
        test::OnModal<frmWarning>([&shown, proceed](frmWarning* dialog) {
            shown = dialog->lblText->text();
            (proceed ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
        main_->treeProject->setCurrentItem(Node("general"));
        EXPECT_EQ(shown, QStringLiteral("You have some resources that have not been committed yet. Are you sure you "
                                        "want to ignore them when closing?"));
        EXPECT_EQ(PanelKind, proceed ? 26 : 25);
        if (!proceed) {
            // The return timer must put the manager back as the current item before the next
            // round. Otherwise general would still be current, and setting it again would be no
            // change and ask nothing.
            Wait(60);
            EXPECT_EQ(main_->treeProject->currentItem(), Node("manager"));
        }
    }
}

// The press both selects and shows a node, but a node becomes the drag node only if it was already
// selected when pressed. The second half returns to the project node for a given reason, and that
// reason becomes the end of the question: "updating resources" gives "before updating resources?".
// Cancel returns false and keeps the panel.
TEST_F(MainWindow, APressedNodeIsShownAndTheProjectNodeIsReturnedTo) {
    Show("general");
    QTreeWidget* tree = main_->treeProject;
    test::SendMouse(tree->viewport(), QEvent::MouseButtonPress, tree->visualItemRect(Node("characters")).center(),
                    Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(PanelKind, 16);
    EXPECT_EQ(main_->ShownNode, Node("characters"));
    EXPECT_EQ(main_->DragNode(), nullptr);  // it was not selected before the press

    Shown()->dirty = true;
    Answer(QMessageBox::Cancel);
    EXPECT_FALSE(main_->ReturnToProjectNode(QStringLiteral("updating resources")));
    EXPECT_EQ(asked_, (QStringList{"Do you want to save the sprites before updating resources?"}));
    EXPECT_EQ(PanelKind, 16);
    Shown()->dirty = false;
    EXPECT_TRUE(main_->ReturnToProjectNode(QStringLiteral("updating resources")));
    EXPECT_EQ(PanelKind, 0);
    EXPECT_EQ(main_->ShownNode, Node("project"));
    EXPECT_EQ(tree->currentItem(), Node("project"));
}

TEST_F(MainWindow, TutorialsShowOnlyWithALocalHelpFolder) {
    QTemporaryDir share;
    SetEditorShareFolder(share.path());
    // Emitting the signal runs the update that happens when the menu opens, without popping up a
    // menu that would wait for input.
    emit main_->mnuHelp->aboutToShow();
    EXPECT_FALSE(main_->mnuHelpScripting->isVisible());
    ASSERT_TRUE(QDir(share.path()).mkdir(QStringLiteral("Help")));
    emit main_->mnuHelp->aboutToShow();
    EXPECT_TRUE(main_->mnuHelpBeginner->isVisible());
    EXPECT_TRUE(main_->mnuHelpPlatformer->isVisible());
    EXPECT_TRUE(main_->mnuHelpScripting->isVisible());
    EXPECT_EQ(main_->mnuHelpBeginner->shortcut(), QKeySequence(Qt::Key_F1));
    // The share folder is set for the whole process and the fixture doesn't reset it, so it is
    // cleared here before the temporary folder disappears.
    SetEditorShareFolder(QString());
}

// Town may not go to the folder it is already in, onto itself, onto its own child Cellar, which
// would make a loop, or onto anything that isn't a map or the maps folder. Showing the node first
// matters, since only a press on an already selected node starts a drag.
TEST_F(MainWindow, MapNodesDropOnlyWhereTheyMayGo) {
    Show("1.qmp");
    QTreeWidget* tree = main_->treeProject;
    test::SendMouse(tree->viewport(), QEvent::MouseButtonPress, tree->visualItemRect(Node("1.qmp")).center(),
                    Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(main_->DragNode(), Node("1.qmp"));
    EXPECT_FALSE(main_->DropAllowed(Node("maps")));  // its own folder
    EXPECT_FALSE(main_->DropAllowed(Node("1.qmp")));
    EXPECT_FALSE(main_->DropAllowed(Node("2.qmp")));
    EXPECT_FALSE(main_->DropAllowed(Node("interfaces")));
    EXPECT_FALSE(main_->DropAllowed(Node("1.qui")));
    EXPECT_FALSE(main_->DropAllowed(Node("general")));
    EXPECT_TRUE(main_->DropAllowed(Node("3.qmp")));

    // A dirty map has to be saved before its parent can change. Cancel leaves the tree and the
    // save count untouched, while Ok saves exactly once and then moves the node.
    Shown()->dirty = true;
    Answer(QMessageBox::Cancel);
    EXPECT_FALSE(main_->DropOn(Node("3.qmp")));
    EXPECT_EQ(Node("1.qmp")->parent(), Node("maps"));
    EXPECT_EQ(Shown()->saves, 0);

    Answer(QMessageBox::Ok);
    EXPECT_TRUE(main_->DropOn(Node("3.qmp")));
    EXPECT_EQ(asked_, (QStringList{"This must be saved before it may be moved. Proceed?",
                                   "This must be saved before it may be moved. Proceed?"}));
    EXPECT_EQ(Node("1.qmp")->parent(), Node("3.qmp"));
    // The parent is named by its key without the extension, so "3.qmp" becomes "3".
    EXPECT_EQ(Shown()->parentMap, QStringLiteral("3"));
    EXPECT_EQ(Shown()->saves, 1);
    EXPECT_EQ(main_->ShownNode, Node("1.qmp"));

    // Back into the folder: no parent map.
    Shown()->dirty = false;
    test::SendMouse(tree->viewport(), QEvent::MouseButtonPress, tree->visualItemRect(Node("1.qmp")).center(),
                    Qt::LeftButton, Qt::LeftButton);
    // The folder refused earlier is accepted now, because Town's parent is Forest and no longer
    // the folder itself.
    EXPECT_TRUE(main_->DropOn(Node("maps")));
    EXPECT_EQ(Shown()->parentMap, QString());
    test::SendMouse(tree->viewport(), QEvent::MouseButtonRelease, tree->visualItemRect(Node("1.qmp")).center(),
                    Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(main_->DragNode(), nullptr);
}

// DropOn makes the same check as DropAllowed and returns false, so calling it directly can't move
// the node or trigger a save. The maps folder refuses an interface too.
TEST_F(MainWindow, AnInterfaceCannotDropOnAMap) {
    Show("1.qui");
    QTreeWidget* tree = main_->treeProject;
    test::SendMouse(tree->viewport(), QEvent::MouseButtonPress, tree->visualItemRect(Node("1.qui")).center(),
                    Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(main_->DragNode(), Node("1.qui"));
    EXPECT_FALSE(main_->DropAllowed(Node("3.qmp")));
    EXPECT_FALSE(main_->DropOn(Node("3.qmp")));
    EXPECT_FALSE(main_->DropAllowed(Node("maps")));
    EXPECT_EQ(Node("1.qui")->parent(), Node("interfaces"));
    EXPECT_EQ(Shown()->saves, 0);
}

TEST_F(MainWindow, ProjectCommandsAreEnabledOnlyWithAProject) {
    auto none = [](QWidget*) {};
    // Empty openers are enough to make the menu items that need a window appear, which keeps
    // visibility apart from what is tested here: whether the items are enabled.
    main_->SetOpeners({none, none, none, none, none, none, none, none});
    main_->mnuFile_Click();
    main_->mnuGame_Click();
    EXPECT_FALSE(main_->mnuFileClose->isEnabled());
    EXPECT_FALSE(main_->mnuGameTest->isEnabled());
    EXPECT_FALSE(main_->mnuGameBuild->isEnabled());
    EXPECT_TRUE(main_->mnuGameTest->isVisible());
    EXPECT_FALSE(main_->mnuFileSave->isEnabled());
    EXPECT_EQ(main_->mnuFileSave->text(), QStringLiteral("Save"));

    // A folder name that isn't empty is what counts as an open project; the path is not expected
    // to exist. The Save item also depends on the shown node and takes its name into the text.
    GameFolder = QStringLiteral("/projects/Quest");
    Show("general");
    main_->mnuFile_Click();
    main_->mnuGame_Click();
    EXPECT_TRUE(main_->mnuFileClose->isEnabled());
    EXPECT_TRUE(main_->mnuGameTest->isEnabled());
    EXPECT_TRUE(main_->mnuGameBuild->isEnabled());
    EXPECT_TRUE(main_->mnuFileSave->isEnabled());
    EXPECT_EQ(main_->mnuFileSave->text(), QStringLiteral("Save General"));
}

// Without openers or addresses the matching items are hidden, not just disabled. The addresses are
// read again when the Help menu is about to open, so writing them afterwards is enough. The https
// one shows its item, while the file one leaves the forum hidden.
TEST_F(MainWindow, MenusWithoutTheirWindowOrAddressAreHidden) {
    EXPECT_FALSE(main_->mnuFileNew->isVisible());
    EXPECT_FALSE(main_->mnuGameBuild->isVisible());
    EXPECT_FALSE(main_->mnuHelpContact->isVisible());
    EXPECT_FALSE(main_->mnuHelpDocumentation->isVisible());
    EXPECT_FALSE(main_->mnuHelpForum->isVisible());
    EXPECT_FALSE(main_->mnuHelpBeginner->isVisible());
    EXPECT_FALSE(main_->cmdSite[0]->isVisible());
    EXPECT_TRUE(main_->mnuFileExit->isVisible());
    EXPECT_FALSE(Visible(main_->mnuEdit));
    EXPECT_FALSE(Visible(main_->mnuMap));
    EXPECT_FALSE(Visible(main_->mnuView));
    EXPECT_EQ(main_->mnuFileClose->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
    EXPECT_EQ(main_->mnuEditCut->text(), QStringLiteral("Cu&t"));

    WriteIniString(EditorSettingsFile(), QStringLiteral("Addresses"), QStringLiteral("Web Site"),
                   QStringLiteral("https://tessark.example"));
    WriteIniString(EditorSettingsFile(), QStringLiteral("Addresses"), QStringLiteral("Forum"),
                   QStringLiteral("file:///etc/passwd"));
    emit main_->mnuHelp->aboutToShow();
    EXPECT_TRUE(main_->mnuHelpDocumentation->isVisible());
    EXPECT_TRUE(main_->mnuHelpAbout->isVisible());
    EXPECT_FALSE(main_->mnuHelpForum->isVisible());
}

// Before a command runs, the window raises the edit event so that the panel can enable or disable
// the items, and then it goes by that answer. Cut has no event of its own but raises copy and then
// delete, after asking just once.
TEST_F(MainWindow, EditCommandsAskThePanelFirstAndCutIsCopyThenDelete) {
    QStringList raised;
    bool enable = true;
    QObject::connect(main_.get(), &mdiMain::mnuEditEvent, [&] {
        raised << "edit";
        for (QAction* item : {main_->mnuEditCut, main_->mnuEditCopy, main_->mnuEditDelete, main_->mnuEditUndo})
            item->setEnabled(enable);
    });
    QObject::connect(main_.get(), &mdiMain::mnuEditCopyEvent, [&] { raised << "copy"; });
    QObject::connect(main_.get(), &mdiMain::mnuEditDeleteEvent, [&] { raised << "delete"; });
    QObject::connect(main_.get(), &mdiMain::mnuEditUndoEvent, [&] { raised << "undo"; });
    QObject::connect(main_.get(), &mdiMain::mnuEditMoveEvent, [&](int16_t index) { raised << QString::number(index); });
    main_->mnuEditCut->trigger();
    EXPECT_EQ(raised, (QStringList{"edit", "copy", "delete"}));
    EXPECT_FALSE(main_->mnuEditMove->isEnabled());

    raised.clear();
    enable = false;
    // The panel now answers by disabling everything, so cut stops after asking. That answer also
    // disables undo, and Qt doesn't trigger a disabled action, so there is no second "edit" in the
    // list.
    main_->mnuEditCut->trigger();
    main_->mnuEditUndo->trigger();  // disabled by the panel's answer: not even asked
    EXPECT_EQ(raised, (QStringList{"edit"}));

    raised.clear();
    // Added as a second listener that runs after the first, so the move menu is enabled by the
    // time the window looks at it.
    QObject::connect(main_.get(), &mdiMain::mnuEditEvent, [&] { main_->mnuEditMove->setEnabled(true); });
    main_->mnuEditMoveAction[2]->trigger();
    EXPECT_EQ(raised, (QStringList{"edit", "2"}));

    int edits = 0;
    QObject::connect(main_.get(), &mdiMain::mnuEditEditEvent, [&] { ++edits; });
    // The event is posted for later, so the count is still 0 right after the trigger and becomes 1
    // once the loop has run.
    main_->mnuEditEdit->trigger();
    EXPECT_EQ(edits, 0);  // deferred until the menu has closed
    Wait(20);
    EXPECT_EQ(edits, 1);
}

TEST_F(MainWindow, DismissedPopupsLeaveTheirResetChoices) {
    AddActorTemplateValue(main_->mnuActorTemplate, QStringLiteral("Guard"), QStringLiteral("guard7"));
    for (QMenu* menu : {main_->mnuFolder, main_->mnuEditVariables, main_->mnuActorTemplate}) {
        // Running a popup blocks until it closes, so a timer has to be set first to dismiss it
        // without a choice.
        QTimer::singleShot(20, menu, &QMenu::close);
        menu->exec(QPoint(10, 10));
    }
    // The reset values must not collide with a real choice: folder indices start at 0, so -1 means
    // none, while scopes start at 1 and leave 0 free. A template's empty text is also what its
    // Cancel entry leaves.
    EXPECT_EQ(FolderChoice, -1);
    EXPECT_EQ(VariableScopeChoice, 0);
    EXPECT_EQ(ActorTemplateChoice, QString());
    main_->mnuActorTemplate->actions().at(0)->trigger();  // "Cancel"
    EXPECT_EQ(ActorTemplateChoice, QString());

    // Triggering an action directly sets the choice just as a click would. The second folder entry
    // gives 1, while the first scope entry also gives 1, because scopes are numbered from 1.
    main_->mnuFolder->actions().at(1)->trigger();
    main_->mnuEditVariables->actions().at(0)->trigger();
    main_->mnuActorTemplate->actions().last()->trigger();
    EXPECT_EQ(FolderChoice, 1);
    EXPECT_EQ(VariableScopeChoice, 1);
    EXPECT_EQ(ActorTemplateChoice, QStringLiteral("guard7"));

    QList<int16_t> effects;
    QObject::connect(main_.get(), &mdiMain::mnuEffectEvent, [&](int16_t index) { effects << index; });
    for (QAction* item : main_->mnuEffect->actions())
        if (!item->isSeparator()) item->trigger();
    // An index is the item's place in the menu with separators counted, so 1 and 6 are missing.
    // Inserting an entry would shift the numbers that listeners receive.
    EXPECT_EQ(effects, (QList<int16_t>{0, 2, 3, 4, 5, 7}));
}

TEST_F(MainWindow, PopupsCarryTheirItemsAndIndices) {
    // Writes each entry as its text and Index property joined by "=", with "-" for a separator.
    // Cancel has no index, so nothing follows its "=".
    auto layout = [](QMenu* menu) {
        QStringList items;
        for (QAction* item : menu->actions())
            items << (item->isSeparator() ? QStringLiteral("-")
                                          : item->text() + QLatin1Char('=') + item->property("Index").toString());
        return items;
    };
    EXPECT_EQ(layout(main_->mnuEffect), (QStringList{"&Color=0", "-", "Reset &Position=2", "Reset &Scale=3",
                                                      "Reset &Rotation=4", "Reset C&olor=5", "-", "&Delete=7"}));
    EXPECT_EQ(layout(main_->mnuEditVariables), (QStringList{"Local=1", "Global=2"}));
    EXPECT_EQ(layout(main_->mnuFolder), (QStringList{"Default=0", "Browse...=1"}));
    EXPECT_EQ(main_->mnuEditVariables->title(), QStringLiteral("POPUP: Edit Variables"));
    EXPECT_EQ(main_->mnuActorTemplate->title(), QStringLiteral("POPUP: Actor Template"));
    EXPECT_EQ(main_->mnuEffect->actions().last()->objectName(), QStringLiteral("mnuEffectAction"));

    AddActorTemplateValue(main_->mnuActorTemplate, QStringLiteral("Guard"), QStringLiteral("guard7"));
    AddActorTemplateValue(main_->mnuActorTemplate, QStringLiteral("Miner"), QStringLiteral("miner2"));
    // Added templates count from 0, leaving out the two fixed entries before them, so Guard has
    // index 0 but is the third action. Choosing it gives its stored value and not its text, and
    // clearing removes the templates but keeps Cancel and the separator.
    EXPECT_EQ(layout(main_->mnuActorTemplate), (QStringList{"Cancel=", "-", "Guard=0", "Miner=1"}));
    main_->mnuActorTemplate->actions().at(2)->trigger();
    EXPECT_EQ(ActorTemplateChoice, QStringLiteral("guard7"));
    ClearActorTemplateValues(main_->mnuActorTemplate);
    EXPECT_EQ(layout(main_->mnuActorTemplate), (QStringList{"Cancel=", "-"}));
}

// Closing happens in two stages. The first close is refused even when nothing needs saving: it
// closes the project and sets PanelKind to -1, and the return timer then closes the window for
// good. After Cancel the same wait must find the editor, panel and project as they were, with no
// release step run.
TEST_F(MainWindow, TheCloseBoxAsksAndCancelKeepsEditorAndProject) {
    GameFolder = QStringLiteral("/projects/Quest");
    Show("general");
    Shown()->dirty = true;
    Answer(QMessageBox::Cancel);
    main_->close();
    EXPECT_EQ(asked_, (QStringList{"Do you want to save settings before closing?"}));
    Wait(60);
    EXPECT_TRUE(main_->isVisible());
    EXPECT_EQ(PanelKind, 26);
    EXPECT_NE(main_->ActivePanel(), nullptr);
    EXPECT_EQ(GameFolder, QStringLiteral("/projects/Quest"));
    EXPECT_TRUE(releases_.isEmpty());

    Shown()->dirty = false;
    main_->close();
    EXPECT_EQ(PanelKind, -1);
    EXPECT_TRUE(main_->isVisible());  // the return timer closes it
    Wait(60);
    EXPECT_FALSE(main_->isVisible());
    EXPECT_EQ(releases_.size(), 5);
}

TEST_F(MainWindow, ExitClosesTheProjectThenReleasesInOrderAndOffersFeedbackOnce) {
    WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Crash"), QStringLiteral("/q"));
    int feedback = 0;
    // Starts as a real window so that the null found at the end can only have come from the
    // feedback call. By then the main window is closing and isn't passed as an owner.
    QWidget* owner = main_.get();
    MainWindowOpeners openers;
    openers.feedback = [&](QWidget* given) {
        ++feedback;
        owner = given;
    };
    main_->SetOpeners(openers);
    // The extra step goes in front of the named one, so "Fonts" must run just before
    // "TerminateGraphics" in the final list.
    main_->InsertReleaseStep(QStringLiteral("TerminateGraphics"), {QStringLiteral("Fonts"), [&] {
                                                                       releases_ << QStringLiteral("Fonts");
                                                                   }});
    GameFolder = QStringLiteral("/projects/Quest");
    JukeMode = 1;
    JukeSong = 3;
    Show("fonts");
    main_->mnuFileExit->trigger();
    EXPECT_EQ(PanelKind, -1);
    EXPECT_EQ(JukeMode, 0);
    EXPECT_EQ(JukeSong, -1);
    EXPECT_EQ(clipboard_, (std::vector<int32_t>{1, 4, 6, 7, 9, 10, 11, 12}));
    EXPECT_TRUE(events_.contains(QStringLiteral("release 131007")));
    EXPECT_EQ(ReadIniString(EditorSettingsFile(), "Editor", "Crash", "<none>"), QString());
    Wait(60);
    EXPECT_FALSE(main_->isVisible());
    EXPECT_EQ(releases_, (QStringList{"CloseLog", "Fonts", "TerminateGraphics", "ReleaseDirectInput",
                                      "ReleaseDirect3D", "ReleaseDirectX"}));
    EXPECT_EQ(feedback, 1);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(ReadIniInteger(EditorSettingsFile(), "Editor", "Commented", 0), 1);

    // The next editor closes without offering it.
    TearDown();
    SetUp();
    // SetUp has made a new window without openers, so they are given again. The feedback opener is
    // therefore available, and a count still at 1 means it was not called.
    main_->SetOpeners(openers);
    main_->mnuFileExit->trigger();
    Wait(60);
    EXPECT_FALSE(main_->isVisible());
    EXPECT_EQ(feedback, 1);
}

TEST_F(MainWindow, AnotherInstanceNeverClearsTheCrashMark) {
    WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Crash"), QStringLiteral("/q"));
    // Has to be set before the exit. The same command empties the mark in the test above, so the
    // unchanged text here comes from this flag alone.
    main_->SetOtherInstanceRunning(true);
    main_->mnuFileExit->trigger();
    EXPECT_EQ(ReadIniString(EditorSettingsFile(), "Editor", "Crash", "<none>"), QStringLiteral("/q"));
}

TEST_F(MainWindow, OtherWindowsOpenEndTheEditorAtOnceAfterTheLogAndDevices) {
    // The last value marks a step that runs even when other windows are still open. The three
    // ReleaseDirect steps are missing from the expected list, while this one, added after them,
    // runs.
    main_->ReleaseSteps().push_back({QStringLiteral("Audio"), [&] { releases_ << QStringLiteral("Audio"); }, true});
    otherForms_ = {QStringLiteral("frmOptions")};
    QTemporaryDir logs;
    ASSERT_TRUE(OpenLog(logs.filePath(QStringLiteral("log.txt"))));
    main_->mnuFileExit->trigger();
    Wait(60);
    EXPECT_EQ(releases_, (QStringList{"CloseLog", "TerminateGraphics", "Audio"}));
    // The program is ended only after the remaining steps have run, so "end" must be the last
    // event.
    EXPECT_EQ(events_.last(), QStringLiteral("end"));
    CloseLog();
    QFile file(logs.filePath(QStringLiteral("log.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Closing project.\r\nForm still active: frmOptions\r\n"));
}

// Closing the game leaves PanelKind at 0, not the -1 of an exit, so the return timer doesn't end
// the editor and no release step runs. The exit that follows, with no project open, still runs all
// five steps.
TEST_F(MainWindow, CloseGameKeepsTheEditorAndExitThenEndsIt) {
    GameFolder = QStringLiteral("/projects/Quest");
    GameName = QStringLiteral("Quest");
    Show("general");
    main_->mnuFileClose->trigger();
    EXPECT_EQ(PanelKind, 0);
    EXPECT_TRUE(GameFolder.isEmpty());
    EXPECT_TRUE(GameName.isEmpty());
    EXPECT_TRUE(events_.contains(QStringLiteral("initialize data")));
    EXPECT_EQ(main_->ShownNode, nullptr);
    Wait(60);
    EXPECT_TRUE(main_->isVisible());
    EXPECT_TRUE(releases_.isEmpty());
    main_->mnuFileExit->trigger();
    Wait(60);
    EXPECT_FALSE(main_->isVisible());
    EXPECT_EQ(releases_.size(), 5);
}

}  // namespace
}  // namespace tk
