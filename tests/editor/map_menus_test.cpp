// The main window's Map, View and Tools menus and its spelling pop-up over a
// project of real map files: deleting a map with its backups and its child
// maps, exporting pictures through a capture that stands in for the view,
// the camera modes with their warning and the edited layer's bounds.

#include "editor/map/editor_hooks.h"
#include "editor/map/map_editor_globals.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/project/spell_checker.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/map_export.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor/shell/warning_dialog.h"
#include "editor_test_support.h"
#include "support/project_fixture.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/load/globals.h"
#include "engine/load/map_references.h"
#include "engine/load/resource_release.h"
#include "editor/project/map_entries.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/render/drawing_state.h"
#include "engine/render/globals.h"
#include "engine/session/logs.h"
#include "engine/world/view_clamp.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Each test gets fresh globals, a temporary folder and its own window. Nothing is on disk and no
// map is listed until a test calls OpenCave; tests that skip it set the globals they need by hand,
// and must not use maps_ or caveNode_, which are still null.
class MapMenus : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ResetAll();
        ASSERT_TRUE(root_.isValid());
        // Registered after ResetAll, because that resets PanelFactories as well. The plain Panel
        // gives a selected map node something to open; OpenCave relies on kind 2 for it.
        for (int32_t kind : {2, 4})
            PanelFactories::Register(kind, [](mdiMain&, QWidget* parent) { return new Panel(parent); });
        main_ = std::make_unique<mdiMain>();
        // These two load nothing and only keep the bit mask: with kinds 0b0101 marked, terminating
        // 0b0001 leaves 0b0100. The Tools test reads the mask to see what was asked for.
        main_->Hooks().initResources = [](int32_t kinds) { LoadedResourceKinds |= kinds; };
        main_->Hooks().terminateResources = [](int32_t kinds) { LoadedResourceKinds &= ~kinds; };
    }
    void TearDown() override {
        // The window goes first, while the globals its widgets may look at still hold their
        // values; ResetAll follows once they are gone.
        main_.reset();
        // Objects handed to deleteLater wait for an event loop, and none runs here, so their
        // deletion is delivered by hand. A null receiver stands for all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseLog();
        ResetAll();
        TemporaryHome::TearDown();
    }
    // Runs both before and after each test, so state neither arrives from an earlier test nor
    // leaks into a later one. A test that starts to change another group of globals needs that
    // group's reset added here.
    static void ResetAll() {
        EditorStateGlobals::Reset();
        PopupChoiceGlobals::Reset();
        PanelFactories::Reset();
        SettingsGlobals::Reset();
        LoadGlobals::Reset();
        GameDataGlobals::Reset();
        RenderGlobals::ResetAll();
        MapEditorGlobals::ResetAll();
        SpellingGlobals::Reset();
    }

    // Without a name this is the project folder itself with no trailing slash; "Cave.qmp" gives
    // Quest/Cave.qmp below the temporary root.
    QString Project(const QString& name = {}) const {
        return name.isEmpty() ? root_.filePath(QStringLiteral("Quest"))
                              : root_.filePath(QStringLiteral("Quest/") + name);
    }
    // A file that cannot be opened reads as "<missing>", so a comparison tells an absent file from
    // an empty one.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The folder must exist already, since QFile does not create it; an existing file is
    // overwritten. A failed ASSERT here leaves only this helper, and the calling test goes on.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Parses the saved file rather than looking at MapEntries, so a test can check that a changed
    // parent reached the disk and not just the list in memory.
    GameMap ReadBack(const QString& name) const {
        const QByteArray bytes = Read(Project(name));
        return ReadMapFile(Bytes(bytes.begin(), bytes.end()), name);
    }

    // Quest/: Cave.qmp with its older backup, Cellar.qmp (parent Cave),
    // Deep.qmp (parent Cellar) and Other.qmp; the tree as the project
    // shows them, Cave open in the map panel.
    void OpenCave() {
        for (const auto& [name, parent] : {std::pair{"Cave", ""}, std::pair{"Cellar", "Cave"},
                                           std::pair{"Deep", "Cellar"}, std::pair{"Other", ""}})
            test::WriteFixtureFile(Project(QLatin1String(name) + QStringLiteral(".qmp")),
                                   test::MapFileBytes(QLatin1String(name), QLatin1String(parent)));
        Write(Project(QStringLiteral("Cave.qmp.BAK")), "older backup");
        // Kept for later comparison: after a delete the same bytes must turn up in Cave.qmp.BAK,
        // after a declined one still in Cave.qmp.
        cave_ = Read(Project(QStringLiteral("Cave.qmp")));
        GameFolder = Project();
        CurrentHost = HostProgram::Editor;
        // The call takes no folder, so GameFolder has to be set by now. Five files lie there and
        // four entries are expected: the .BAK does not count as a map.
        ListMapEntries();
        ASSERT_EQ(MapEntries.size(), 4u);
        // The second argument is the key that FindNode looks up later. Map nodes use the file name
        // with its extension as key, while the label drops it.
        QTreeWidgetItem* root = main_->AddNode(nullptr, QStringLiteral("project"), QStringLiteral("Quest"), "project");
        maps_ = main_->AddNode(root, QStringLiteral("maps"), QStringLiteral("Maps"), "maps");
        caveNode_ = main_->AddNode(maps_, QStringLiteral("Cave.qmp"), QStringLiteral("Cave"), "map");
        QTreeWidgetItem* cellar = main_->AddNode(caveNode_, QStringLiteral("Cellar.qmp"), QStringLiteral("Cellar"), "map");
        main_->AddNode(cellar, QStringLiteral("Deep.qmp"), QStringLiteral("Deep"), "map");
        main_->AddNode(maps_, QStringLiteral("Other.qmp"), QStringLiteral("Other"), "map");
        main_->SelectNode(caveNode_, true);
        // Shows that selecting the node really opened the map's panel. As in Write, a failure
        // returns from OpenCave only.
        ASSERT_EQ(PanelKind, 2);
    }

    // Answers the delete question, noting its title and text.
    void AnswerDelete(QMessageBox::StandardButton answer) {
        // Has to be called before the menu item is triggered: the box is modal and holds up
        // trigger() until a button is clicked, so the answer must be waiting for it.
        test::OnModal<QMessageBox>([this, answer](QMessageBox* box) {
            asked_ << box->windowTitle() + QStringLiteral(": ") + box->text();
            box->button(answer)->click();
        });
    }

    // Takes the name without its extension and returns null when no entry matches. The pointer
    // leads into MapEntries, so it is good only until that list changes.
    static const MapEntry* Entry(const QString& name) {
        for (const MapEntry& entry : MapEntries)
            if (entry.FileName == name) return &entry;
        return nullptr;
    }

    QTemporaryDir root_;
    std::unique_ptr<mdiMain> main_;
    // Both nodes belong to the window's tree and are set by OpenCave. Once a delete has gone
    // through, caveNode_ must not be used again, as its node has left the tree.
    QTreeWidgetItem* maps_ = nullptr;
    QTreeWidgetItem* caveNode_ = nullptr;
    QByteArray cave_;
    QStringList asked_;
};

// Follows one confirmed delete through the four places it changes: the files on disk, MapEntries,
// the parent saved in the children's files, and the tree with its open panel.
TEST_F(MapMenus, DeleteKeepsTheMapAsItsBackupTrashesTheOlderOneAndFreesTheChildren) {
    OpenCave();
    QStringList trashed;
    // Stands in for the system's trash but does move the file, which frees the name Cave.qmp.BAK
    // for the deleted map. QFile::rename does not overwrite, so a second file sent here would make
    // the hook report failure.
    main_->Hooks().moveToTrash = [&trashed, this](const QString& path) {
        trashed << QFileInfo(path).fileName();
        return QFile::rename(path, root_.filePath(QStringLiteral("trashed")));
    };
    AnswerDelete(QMessageBox::Yes);
    main_->mnuMapDelete->trigger();

    EXPECT_EQ(asked_, QStringList{QStringLiteral("Confirm Delete: Are you sure you want to delete Cave.qmp?")});
    EXPECT_FALSE(QFile::exists(Project(QStringLiteral("Cave.qmp"))));
    EXPECT_EQ(Read(Project(QStringLiteral("Cave.qmp.BAK"))), cave_) << "the deleted map is its backup";
    EXPECT_EQ(trashed, QStringList{QStringLiteral("Cave.qmp.BAK")});
    EXPECT_EQ(Read(root_.filePath(QStringLiteral("trashed"))), QByteArray("older backup"));

    ASSERT_EQ(MapEntries.size(), 3u);
    EXPECT_EQ(Entry(QStringLiteral("Cave")), nullptr);
    ASSERT_NE(Entry(QStringLiteral("Cellar")), nullptr);
    // Kind holds the parent's index in MapEntries here, with -1 for a map at the top level.
    EXPECT_EQ(Entry(QStringLiteral("Cellar"))->Parent.Kind, -1);
    // The grandchild keeps its parent, whose index moved down with the list.
    ASSERT_NE(Entry(QStringLiteral("Deep")), nullptr);
    const int32_t parent = Entry(QStringLiteral("Deep"))->Parent.Kind;
    // Stops the test before a -1 is cast to size_t and used as a huge index.
    ASSERT_GE(parent, 0);
    EXPECT_EQ(MapEntries[size_t(parent)].FileName, QStringLiteral("Cellar"));

    EXPECT_TRUE(ReadBack(QStringLiteral("Cellar.qmp")).ParentMap.Name.isEmpty()) << "saved without its parent";
    EXPECT_EQ(ReadBack(QStringLiteral("Deep.qmp")).ParentMap.Name, QStringLiteral("Cellar"));

    EXPECT_EQ(PanelKind, 0);
    // With its map gone the panel closes, and the selection falls back to the node that held the
    // map.
    EXPECT_EQ(main_->ShownNode, maps_);
    EXPECT_EQ(main_->FindNode(QStringLiteral("Cave.qmp")), nullptr);
    QTreeWidgetItem* cellar = main_->FindNode(QStringLiteral("Cellar.qmp"));
    ASSERT_NE(cellar, nullptr);
    // Cellar moves up to where Cave hung and takes its own subtree along.
    EXPECT_EQ(cellar->parent(), maps_);
    EXPECT_EQ(cellar->childCount(), 1) << "Deep stays under Cellar";
}

// Numbers are tried from 1 upward. Cave.qmp.1.BAK is taken, so the older backup becomes
// Cave.qmp.2.BAK, and Cave.qmp can then take the plain .BAK name. No existing backup is
// overwritten.
TEST_F(MapMenus, WithoutATrashTheOlderBackupTakesTheFirstFreeNumber) {
    OpenCave();
    Write(Project(QStringLiteral("Cave.qmp.1.BAK")), "oldest backup");
    // Returning false reports that the file could not be trashed, which sends the delete down its
    // renaming path.
    main_->Hooks().moveToTrash = [](const QString&) { return false; };
    AnswerDelete(QMessageBox::Yes);
    main_->mnuMapDelete->trigger();
    EXPECT_EQ(Read(Project(QStringLiteral("Cave.qmp.BAK"))), cave_);
    EXPECT_EQ(Read(Project(QStringLiteral("Cave.qmp.1.BAK"))), QByteArray("oldest backup"));
    EXPECT_EQ(Read(Project(QStringLiteral("Cave.qmp.2.BAK"))), QByteArray("older backup"));
    EXPECT_EQ(MapEntries.size(), 3u);
}

TEST_F(MapMenus, DeclinedDeleteLeavesTheMapOpenAndItsFiles) {
    OpenCave();
    AnswerDelete(QMessageBox::No);
    main_->mnuMapDelete->trigger();
    // Proves that the question came up; without it, the unchanged files below could also mean that
    // the menu item did nothing.
    EXPECT_EQ(asked_.size(), 1);
    EXPECT_EQ(PanelKind, 2);
    EXPECT_EQ(main_->ShownNode, caveNode_);
    EXPECT_EQ(Read(Project(QStringLiteral("Cave.qmp"))), cave_);
    EXPECT_EQ(Read(Project(QStringLiteral("Cave.qmp.BAK"))), QByteArray("older backup"));
    EXPECT_EQ(MapEntries.size(), 4u);
    EXPECT_FALSE(ReadBack(QStringLiteral("Cellar.qmp")).ParentMap.Name.isEmpty());
}

// Triggering an item only schedules the work, so the hook must not have run when trigger()
// returns. It runs later, from the event loop.
TEST_F(MapMenus, NewDuplicateAndPropertiesRunInThePanelOnceTheMenuHasClosed) {
    QStringList calls;
    main_->Hooks().mapNew = [&calls](bool fresh) { calls << (fresh ? QStringLiteral("new") : QStringLiteral("copy")); };
    main_->Hooks().mapDuplicate = [&calls] { calls << QStringLiteral("duplicate"); };
    main_->Hooks().mapProperties = [&calls] { calls << QStringLiteral("properties"); };
    for (QAction* item : {main_->mnuMapNew, main_->mnuMapDuplicate, main_->mnuMapProperties}) {
        item->trigger();
        EXPECT_TRUE(calls.isEmpty()) << "deferred";
        QElapsedTimer clock;
        // Events are pumped until the hook reports or two seconds pass, so the test does not
        // depend on the length of the delay. The list is cleared after each item, which keeps the
        // wait and the count of 1 valid for the next.
        clock.start();
        while (calls.isEmpty() && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(calls.size(), 1);
        calls.clear();
    }
    // A timer still active here would run a command again without a click.
    EXPECT_FALSE(main_->timerMapNew->isActive());
}

// The map view's state for a 640 x 480 x 256 map in a 300 x 200 view.
void PlaceExportView(bool sideView) {
    // Sizes are in pixels as x, y and z. Seen from above the picture is x by y, 640 x 480; side on
    // it is x by z, 640 x 256.
    MapExtent = {640, 480, 256};
    MapBoxSize = {300, 200};
    SideView = sideView;
    ViewZoom = 1;
    // No panel is opened; the shown map and the panel kind are set directly to look as if one
    // were.
    ShownMap = EditedMapSlot;
    PanelKind = 2;
}

TEST_F(MapMenus, ExportPlansRoundTheZoomedMapAndCountPiecesUpward) {
    PlaceExportView(false);
    ViewZoom = 0.5;
    // 640 and 480 at half zoom give 320 x 240. In a 300 x 200 view that is 320 / 300 and 240 /
    // 200, both a little over 1, so 2 columns and 2 rows.
    MapExportPlan plan = PlanMapExport(300, 200);
    EXPECT_EQ(plan.width, 320);
    EXPECT_EQ(plan.height, 240);
    EXPECT_EQ(plan.Columns(), 2);
    EXPECT_EQ(plan.Rows(), 2);
    ViewZoom = 1;
    SideView = true;
    // 640 / 300 rounds up to 3 columns and 256 / 300 to 1 row, hence 3 pieces.
    plan = PlanMapExport(300, 300);
    EXPECT_EQ(plan.height, 256) << "side on, the depth";
    EXPECT_EQ(plan.Pieces(), 3);
    // An exact fit must not add an empty extra column or row.
    plan = PlanMapExport(640, 256);
    EXPECT_EQ(plan.Pieces(), 1) << "exactly one view";
    // The second argument picks the wording: true for a series, which names the number of files,
    // false for a single picture, which names its size.
    EXPECT_EQ(MapExportQuestion(plan, true).left(47), QStringLiteral("Are you sure you wish to produce 1 image(s)? De"));
    EXPECT_TRUE(MapExportQuestion(plan, false).startsWith(QStringLiteral("Are you sure you wish to produce an image 640x256? ")));
    // One trailing .png is dropped in whatever case it is written. "Shot.Png.png" loses just the
    // last one, and "Shotpng" has no dot and stays whole.
    for (const auto& [chosen, base] : {std::pair{"Shot.PNG", "Shot"}, std::pair{"Shot.png", "Shot"},
                                       std::pair{"Shot.Png.png", "Shot.Png"}, std::pair{"Shot", "Shot"},
                                       std::pair{"Shotpng", "Shotpng"}})
        EXPECT_EQ(MapExportBaseName(QLatin1String(chosen)), QLatin1String(base)) << chosen;
}

// Adds a fake view and prepared answers to the menu fixture. PlaceExportView, InstallCapture and
// Answer all come before the trigger, because the export has run to its end when trigger()
// returns.
class MapExport : public MapMenus {
protected:
    // A capture that notes where the camera stood and answers a view-sized
    // picture of a colour per piece.
    void InstallCapture() {
        main_->Hooks().captureMapView = [this](int32_t width, int32_t height) {
            origins_.push_back(ViewOrigin);
            // Once false it stays false, so a single check after the export covers every capture.
            exporting_ = exporting_ && MapExportInProgress;
            // The origin has been stored by now, so size() is the piece's number counted from 1:
            // the first picture is 0xFF000001, the ninth 0xFF000009. The tests find a piece again
            // by the low byte of its pixels.
            return NewBitmap(width, height, 32, 0xFF000000u | uint32_t(origins_.size()));
        };
    }
    void Answer(const QString& typed) {
        // Two dialogs follow each other, the warning and then the file name, and both answers are
        // set up in advance for the same reason as in AnswerDelete.
        test::OnModal<frmWarning>([this](frmWarning* warning) {
            question_ = warning->lblText->text();
            warning->cmdOK->click();
        });
        test::OnModal<QFileDialog>([typed](QFileDialog* shown) {
            // Qt's own file dialog prefers a selected row to the typed text, so the selection has
            // to be empty for the name to count.
            for (auto* view : shown->findChildren<QAbstractItemView*>()) view->clearSelection();
            // fileNameEdit is the object name inside Qt's own dialog; a native one has no such
            // child.
            shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // call through the base still runs the file dialog's version.
            static_cast<QDialog*>(shown)->accept();
        });
    }

    std::vector<Vector3> origins_;
    bool exporting_ = true;
    QString question_;
};

TEST_F(MapExport, ASeriesWritesOneCroppedFilePerPieceColumnsOutside) {
    PlaceExportView(false);
    InstallCapture();
    Answer(root_.filePath(QStringLiteral("Shot.PNG")));
    main_->mnuMapExport[0]->trigger();

    EXPECT_TRUE(question_.startsWith(QStringLiteral("Are you sure you wish to produce 9 image(s)?"))) << question_.toStdString();
    // 640 / 300 and 480 / 200 both round up to 3, so 3 columns of 3 rows.
    ASSERT_EQ(origins_.size(), 9u);
    EXPECT_TRUE(exporting_);
    EXPECT_FALSE(MapExportInProgress);
    // Columns outside, rows inside; the view's corner at the piece's.
    EXPECT_EQ(origins_[1], (Vector3{0, 200, 0}));
    // A piece's index is column * 3 + row: 3 is column 1, row 0, and 8 is column 2, row 2, at 2 *
    // 300 and 2 * 200.
    EXPECT_EQ(origins_[3], (Vector3{300, 0, 0}));
    EXPECT_EQ(origins_[8], (Vector3{600, 400, 0}));
    int piece = 0;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row, ++piece) {
            const QString name = QStringLiteral("Shot-%1x%2.png").arg(column).arg(row);
            const QImage image(root_.filePath(name));
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            // The capture is a full view each time, so the last column is cut to 640 - 600 = 40
            // and the last row to 480 - 400 = 80.
            EXPECT_EQ(image.width(), column < 2 ? 300 : 40) << name.toStdString();
            EXPECT_EQ(image.height(), row < 2 ? 200 : 80) << name.toStdString();
            EXPECT_EQ(image.pixel(0, 0) & 0xFF, uint32_t(piece + 1)) << name.toStdString();
        }
    // The typed .PNG must be taken off before the piece's number is added.
    EXPECT_FALSE(QFile::exists(root_.filePath(QStringLiteral("Shot.PNG-0x0.png"))));
}

TEST_F(MapExport, TheBigPictureJoinsThePiecesSideOnFromTheTop) {
    PlaceExportView(true);
    MapBoxSize = {301, 200};
    InstallCapture();
    Answer(root_.filePath(QStringLiteral("Whole")));
    main_->mnuMapExport[1]->trigger();
    EXPECT_TRUE(question_.startsWith(QStringLiteral("Are you sure you wish to produce an image 640x256?"))) << question_.toStdString();
    // 640 / 301 rounds up to 3 columns and 256 / 200 to 2 rows.
    ASSERT_EQ(origins_.size(), 6u);
    // An odd view is nudged by a pixel; side on, z runs down from the top.
    EXPECT_EQ(origins_[0], (Vector3{1, 0, 256}));
    EXPECT_EQ(origins_[1], (Vector3{1, 0, 56}));
    EXPECT_EQ(origins_[2], (Vector3{302, 0, 256}));
    const QImage image(root_.filePath(QStringLiteral("Whole.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 256));
    EXPECT_EQ(image.pixel(0, 0) & 0xFF, 1u);
    EXPECT_EQ(image.pixel(0, 255) & 0xFF, 2u);
    // The bottom right corner lies in column 2, row 1, which is captured as number 2 * 2 + 1 + 1 =
    // 6.
    EXPECT_EQ(image.pixel(639, 255) & 0xFF, 6u);
}

// The first run stops at the warning, the second at the file name. No capture may happen before
// both are answered.
TEST_F(MapExport, CancellingTheWarningOrTheNameWritesNothing) {
    PlaceExportView(false);
    InstallCapture();
    test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdCancel->click(); });
    main_->mnuMapExport[0]->trigger();
    test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdOK->click(); });
    test::OnModal<QFileDialog>([](QFileDialog* shown) { static_cast<QDialog*>(shown)->reject(); });
    main_->mnuMapExport[0]->trigger();
    EXPECT_TRUE(origins_.empty());
}

TEST_F(MapMenus, TheLayerItemsStopAtTheMapsLayers) {
    // At 32 pixels a layer this gives 8 layers from above, 0 to 7, and 20 side on, 0 to 19. The
    // cases sit on and next to those ends.
    MapExtent = {20 * 32, 20 * 32, 8 * 32};
    struct Case {
        bool side;
        int32_t layer;
        bool up, down;
    };
    for (const Case c : {Case{false, 0, true, false}, Case{false, 6, true, true}, Case{false, 7, false, true},
                         Case{true, 18, true, true}, Case{true, 19, false, true}}) {
        SideView = c.side;
        EditorLayer = c.layer;
        // Emitting the signal brings the items up to date without opening the menu.
        emit main_->mnuView->aboutToShow();
        EXPECT_EQ(main_->mnuViewLayer[0]->isEnabled(), c.up) << c.layer;
        EXPECT_EQ(main_->mnuViewLayer[1]->isEnabled(), c.down) << c.layer;
    }
    SideView = false;
    EditorLayer = 7;
    // The signal is not sent again, so the items keep their state from the last case, up disabled
    // and down enabled, and trigger() on a disabled QAction does nothing. Reordering the cases
    // would change what these two clicks do.
    main_->mnuViewLayer[0]->trigger();
    EXPECT_EQ(EditorLayer, 7) << "the top layer is the last";
    main_->mnuViewLayer[1]->trigger();
    EXPECT_EQ(EditorLayer, 6);
}

TEST_F(MapMenus, FrontOnAStandardMapAsksOnceAndSilentlyOnceSuppressed) {
    Maps.Append(GameMap{});
    // The question depends on the map's own mode: leaving mode 0 for mode 2 asks, as the steps
    // below show.
    Maps[0].ViewMode = 0;
    MapExtent = {640, 480, 256};
    PanelKind = 2;
    int layouts = 0;
    MapPanel.layout = [&layouts] { ++layouts; };
    std::vector<int32_t> shown;
    main_->Hooks().showCameraMode = [&shown](int32_t mode) { shown.push_back(mode); };
    main_->mnuViewCameraMode[0]->setChecked(true);

    int asked = 0;
    test::OnModal<frmWarning>([&asked](frmWarning* warning) {
        ++asked;
        warning->cmdCancel->click();
    });
    main_->mnuViewCameraMode_Click(2);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(main_->mnuViewCameraMode[0]->isChecked()) << "declined: nothing changes";
    EXPECT_FALSE(SideView);

    test::OnModal<frmWarning>([&asked](frmWarning* warning) {
        ++asked;
        warning->chkAgain->setChecked(true);
        warning->cmdOK->click();
    });
    main_->mnuViewCameraMode_Click(2);
    // Declining did not suppress the question, so it came a second time; this time the box is
    // ticked before OK.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(main_->mnuViewCameraMode[2]->isChecked());
    EXPECT_FALSE(main_->mnuViewCameraMode[0]->isChecked());
    EXPECT_TRUE(SideView);
    EXPECT_TRUE(IsToggleOn(DisplayToggle::Layers));
    // Side on the layers are rows of the map: 480 / 32 = 15, numbered 0 to 14.
    EXPECT_EQ(EditorLayer, 14) << "the top row";
    // Half the depth of 256, negated. From above it is half the height instead, 480 / 2 = 240.
    EXPECT_EQ(MapScrollY, -128);
    // The declined click reached neither this hook nor the layout, so each has run just once.
    EXPECT_EQ(shown, std::vector<int32_t>{2});
    EXPECT_EQ(layouts, 1);

    {
        test::ModalGuard guard;
        main_->mnuViewCameraMode_Click(1);  // not from the map's own mode: no question
        EXPECT_FALSE(SideView);
        EXPECT_EQ(EditorLayer, 0);
        EXPECT_EQ(MapScrollY, 240);
        // Returning to mode 0 first makes the next switch the very one that asked before, so
        // silence there is due to the ticked box.
        main_->mnuViewCameraMode_Click(0);
        EXPECT_FALSE(IsToggleOn(DisplayToggle::Layers));
        main_->mnuViewCameraMode_Click(2);  // suppressed
        EXPECT_TRUE(main_->mnuViewCameraMode[2]->isChecked());
        EXPECT_EQ(guard.Shown(), 0);
    }
}

TEST_F(MapMenus, TheToolsNeedAProjectAndTheMusicPlayerNotTheSoundsPanel) {
    QStringList opened;
    MainWindowOpeners openers;
    openers.unusedResources = [&opened](QWidget*) { opened << QStringLiteral("unused"); };
    openers.resourceProfiler = [&opened](QWidget*) { opened << QStringLiteral("profiler"); };
    openers.musicPlayer = [&opened](QWidget*) { opened << QStringLiteral("juke"); };
    EXPECT_FALSE(main_->mnuToolsUnused->isVisible());
    // An item shows once its window has an opener; whether it can be used is decided separately,
    // by the project and the panel.
    main_->SetOpeners(openers);
    EXPECT_TRUE(main_->mnuToolsUnused->isVisible());
    EXPECT_FALSE(main_->mnuToolsOptimize->isVisible()) << "no window installed";

    main_->mnuToolsUnused->trigger();
    main_->mnuToolsJuke->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(main_->mnuToolsProfiler->isEnabled());

    // A path in GameFolder is enough to count as an open project here; the folder itself is not
    // created in this test.
    GameFolder = Project();
    PanelKind = 18;
    emit main_->mnuTools->aboutToShow();
    EXPECT_TRUE(main_->mnuToolsProfiler->isEnabled());
    EXPECT_FALSE(main_->mnuToolsJuke->isEnabled());
    PanelKind = 0;
    main_->mnuToolsUnused->trigger();
    main_->mnuToolsProfiler->trigger();
    main_->mnuToolsJuke->trigger();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("unused"), QStringLiteral("profiler"), QStringLiteral("juke")}));
    EXPECT_EQ(LoadedResourceKinds, AllResourceKinds) << "the profiler weighs every kind";
}

TEST_F(MapMenus, ASuggestionBecomesTheWordAndAddingTwiceWritesTwice) {
    const QString folder = root_.filePath(QStringLiteral("dictionary"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Write(folder + QStringLiteral("/en_US.aff"), "SET UTF-8\n");
    // A .dic file starts with its number of words. Gruel is left out, so IsKnown can become true
    // only by adding it.
    Write(folder + QStringLiteral("/en_US.dic"), "1\nhouse\n");
    ASSERT_TRUE(SpellChecker.Open(SpellingLanguage, {folder}));

    main_->SetSpellingSuggestions({QStringLiteral("Grue"), QStringLiteral("Gruel")});
    const QList<QAction*> items = main_->mnuSpelling->actions();
    // Two suggestions, a separator and the Add item. With no suggestions a single "Words" entry
    // takes their place, which makes 3.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1]->text(), QStringLiteral("Gruel"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3], main_->mnuSpellingAdd);
    // Choosing a suggestion stores it in SpellingWord, and that is the word the Add item writes.
    items[1]->trigger();
    EXPECT_EQ(SpellingWord, QStringLiteral("Gruel"));

    main_->mnuSpellingAdd->trigger();
    main_->mnuSpellingAdd->trigger();
    EXPECT_TRUE(SpellChecker.IsKnown(QStringLiteral("Gruel")));
    EXPECT_EQ(Read(UserWordFile(SpellingLanguage)), QByteArray("Gruel\nGruel\n"));
    main_->SetSpellingSuggestions({});
    ASSERT_EQ(main_->mnuSpelling->actions().size(), 3);
    EXPECT_EQ(main_->mnuSpelling->actions()[0]->text(), QStringLiteral("Words"));
}

}  // namespace
}  // namespace tk
