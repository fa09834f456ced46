// The map panel in the whole program, offscreen on its one device: the
// generated demo game opened, a map shown live and saved unchanged byte for
// byte, its properties edited through the menu and the dialog, the change
// undone and redone through the Edit menu, a door placed through its dialog
// and taken away again, saved with File > Save and test-played with the Test
// Map tool in a stand-in for the test-play engine, all while the panel's
// loop runs.

#include "editor/dialogs/windows/frm_door.h"
#include "editor/map/edit_commands.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_test_run.h"
#include "editor/map/map_view_state.h"
#include "editor/map/windows/frm_map.h"
#include "editor/map/windows/frm_mini_map.h"
#include "editor/project/editor_paths.h"
#include "editor/script_editor/windows/frm_script.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/mdi_main.h"
#include "editor_test_support.h"
#include "engine/base/settings.h"
#include "engine/load/map_file_loading.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/render/globals.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "program_support.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#if defined(TK_DEMO_PROJECT) && defined(TK_TEST_FAKE_ENGINE)

namespace tk {
namespace {

const QString NewTitle = QStringLiteral("Brightwater at dusk");

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MapPanelProgram : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(root_.isValid());
        record_ = root_.filePath(QStringLiteral("engine.txt"));
        qputenv("TK_FAKE_ENGINE_RECORD", record_.toLocal8Bit());
        qunsetenv("TK_FAKE_ENGINE_MODE");
    }
    void TearDown() override {
        ProgramTest::TearDown();
        qunsetenv("TK_FAKE_ENGINE_RECORD");
    }

    std::vector<test::RecordedBox> boxes_;
    QTemporaryDir root_;
    QString record_;
};

// The steps run one after the other from inside the panel's loop, each once
// the one before has finished; the last returns the panel's node.
struct Steps {
    std::vector<std::function<bool()>> steps;  // true: done, go on
    size_t next = 0;
    bool busy = false;
};

TEST_F(MapPanelProgram, AMapIsOpenedEditedSavedAndTestPlayed) {
    program_ = test::RecordedProgram(boxes_);
    ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
    mdiMain& main = *program_->Window();
    ASSERT_NO_FATAL_FAILURE(test::OpenDemoCopy(main, root_.path()));
    TestEngineProgram = QStringLiteral(TK_TEST_FAKE_ENGINE);
    main.resize(1000, 700);
    main.show();
    QTreeWidgetItem* village = main.FindNode(QStringLiteral("Village.qmp"));
    ASSERT_NE(village, nullptr);
    const QString file = GameFolder + QStringLiteral("/Village.qmp");
    QPointer<frmMiniMap> panel;
    QString oldTitle;
    size_t doors = 0;

    Steps s;
    s.steps = {
        // The map is shown.
        [&] {
            panel = qobject_cast<frmMiniMap*>(main.ActivePanel());
            if (!panel || !panel->LoopRunning()) return false;
            const QImage now = program_->Media().Presented(panel->picMap);
            return !now.isNull() && now.size() == panel->picMap->size();
        },
        // Saved unchanged, the file keeps its bytes.
        [&] {
            const QByteArray before = ReadBytes(file);
            main.mnuFileSave_Click();
            EXPECT_FALSE(before.isEmpty());
            EXPECT_EQ(ReadBytes(file), before);
            return true;
        },
        // Every object of the map opened in its dialog and closed with OK
        // unchanged: saved, the file still keeps its bytes.
        [&] {
            const QByteArray before = ReadBytes(file);
            const GameMap& map = Maps[EditedMapSlot];
            const std::pair<int32_t, size_t> kinds[] = {
                {object_kind::Actor, map.Actors.size()}, {object_kind::Door, map.Doors.size()},
                {object_kind::Light, map.Lights.size()}, {object_kind::Zone, map.Zones.size()}};
            int opened = 0, objects = 0;
            for (const auto& [kind, count] : kinds) {
                panel->ChooseTool(kind);
                for (size_t i = 0; i < count; ++i, ++objects) {
                    test::OnModal<QDialog>([&opened](QDialog* dialog) {
                        ++opened;
                        test::Find<QPushButton>(dialog, "buttonOK")->click();
                    });
                    ObjectListIndex = int32_t(i);
                    EditSelectedObject();
                }
            }
            EXPECT_GT(objects, 0);
            EXPECT_EQ(opened, objects);
            main.mnuFileSave_Click();
            EXPECT_EQ(ReadBytes(file), before);
            return true;
        },
        // Map > Properties: a new display name, OK.
        [&] {
            oldTitle = Maps[EditedMapSlot].DisplayName;
            test::OnModal<frmMap>([](frmMap* dialog) {
                dialog->txtboxTitle->setText(NewTitle);
                dialog->buttonOK->click();
            });
            main.mnuMapProperties->trigger();
            return true;
        },
        [&] { return Maps[EditedMapSlot].DisplayName == NewTitle && panel->Dirty(); },
        // Edit > Undo and Redo.
        [&] {
            main.mnuEdit_Click();
            EXPECT_TRUE(main.mnuEditUndo->isEnabled());
            main.mnuEditUndo->trigger();
            EXPECT_EQ(Maps[EditedMapSlot].DisplayName, oldTitle);
            main.mnuEdit_Click();
            EXPECT_TRUE(main.mnuEditRedo->isEnabled());
            main.mnuEditRedo->trigger();
            EXPECT_EQ(Maps[EditedMapSlot].DisplayName, NewTitle);
            return true;
        },
        // The Door tool on empty ground: its dialog, OK, one door more; Undo takes it away.
        [&] {
            doors = Maps[EditedMapSlot].Doors.size();
            panel->ChooseTool(7);
            test::OnModal<frmDoor>([](frmDoor* dialog) { dialog->buttonOK->click(); });
            const QPoint spot = panel->picMap->rect().center() + QPoint(64, 48);
            test::SendMouse(panel->picMap, QEvent::MouseMove, spot, Qt::NoButton, Qt::NoButton);
            test::SendMouse(panel->picMap, QEvent::MouseButtonPress, spot, Qt::LeftButton, Qt::LeftButton);
            test::SendMouse(panel->picMap, QEvent::MouseButtonRelease, spot, Qt::LeftButton, Qt::NoButton);
            EXPECT_EQ(Maps[EditedMapSlot].Doors.size(), doors + 1);
            main.mnuEdit_Click();
            main.mnuEditUndo->trigger();
            EXPECT_EQ(Maps[EditedMapSlot].Doors.size(), doors);
            return true;
        },
        // File > Save.
        [&] {
            main.mnuFileSave_Click();
            EXPECT_FALSE(panel->Dirty());
            return true;
        },
        // The Test Map tool: a click in the view opens the test script in the
        // script editor; saved, the map plays.
        [&] {
            panel->ChooseTool(14);
            test::OnModal<frmScript>([](frmScript* editor) { editor->buttonOK->click(); });
            const QPoint middle = panel->picMap->rect().center();
            test::SendMouse(panel->picMap, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
            test::SendMouse(panel->picMap, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
            return true;
        },
        [&] {
            main.SelectNode(main.FindNode(QStringLiteral("project")), true);
            return true;
        },
    };
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (s.busy || s.next >= s.steps.size()) return;
        if (clock.elapsed() > 20000) {
            s.next = s.steps.size();
            main.SelectNode(main.FindNode(QStringLiteral("project")), true);
            return;
        }
        s.busy = true;
        if (s.steps[s.next]()) ++s.next;
        s.busy = false;
    });
    poll.start(5);
    main.SelectNode(village, true);
    while (s.next < s.steps.size() && clock.elapsed() < 25000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    poll.stop();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(s.next, s.steps.size()) << "stopped before step " << s.next;
    EXPECT_FALSE(panel) << "the panel goes once its loop has returned";
    EXPECT_TRUE(boxes_.empty()) << boxes_.front().title.toStdString() << ": " << boxes_.front().text.toStdString();

    // The saved file holds the new name.
    LoadMapFile(QStringLiteral("Village"), false, 3, false);
    EXPECT_EQ(Maps[3].DisplayName, NewTitle);
    // The engine played a copy of the map from where the tool was clicked.
    QFile record(record_);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly)) << "the engine was not started";
    const QStringList lines = QString::fromUtf8(record.readAll()).split(u'\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("/maptest"));
    EXPECT_EQ(lines[4], QStringLiteral("test~Village"));
    EXPECT_EQ(lines[5], QStringLiteral("/test"));
    EXPECT_TRUE(lines.contains(QStringLiteral("test~Village.qmp"))) << "the copy lay in the folder while it ran";
    EXPECT_FALSE(QFile::exists(GameFolder + QStringLiteral("/test~Village.qmp"))) << "and is gone after";
    EXPECT_TRUE(QFile::exists(file));
}

}  // namespace
}  // namespace tk

#endif
