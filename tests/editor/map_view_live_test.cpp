// The editor's live map view end to end: the program started offscreen on
// its one OpenGL device, the generated demo game opened, one of its maps
// read into the edited slot and shown in the location picker's view, where
// the engine's loop draws it and the editor's overlays over it. A zone and
// a light added to the map show in the next frame and go with them.

#include "editor/map/editor_hooks.h"
#include "editor/map/map_editor_globals.h"
#include "editor/map/map_view_state.h"
#include "editor/map/screen_to_map.h"
#include "editor/map/windows/frm_location.h"
#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor/shell/editor_media.h"
#include "editor_test_support.h"
#include "program_support.h"
#include "engine/base/settings.h"
#include "engine/load/map_file_loading.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/render/drawing_state.h"
#include "engine/render/globals.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/session/resource_loading.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#ifdef TK_DEMO_PROJECT

namespace tk {
namespace {

constexpr uint32_t ZoneFill = 0x5000FFFFu;
constexpr int32_t ZoneHalf = 40;

class MapViewLive : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(root_.isValid());
    }
    void TearDown() override {
        form_.reset();
        ProgramTest::TearDown();
    }

    // The program started and the demo game (a copy) opened without a box.
    void OpenDemo() {
        program_ = test::RecordedProgram(boxes_);
        ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
        ASSERT_NO_FATAL_FAILURE(test::OpenDemoCopy(*program_->Window(), root_.path()));
        ASSERT_TRUE(boxes_.empty()) << boxes_.front().title.toStdString();
        // Every picture a texture and the markers made, as the map panel has them.
        ASSERT_EQ(InitResources(AllResourceKinds), 0);
    }

    // Polls the picker's view every few milliseconds from inside its live
    // loop, handing each new picture to the step until the step is done;
    // Cancel ends the loop afterwards, or after ten seconds without.
    void RunPicker(const LocationPick& pick, std::function<bool(const QImage&)> step) {
        form_ = std::make_unique<FrmLocation>(pick, &program_->Media(), program_->Window());
        QWidget* view = form_->View();
        QTimer poll;
        QElapsedTimer clock;
        clock.start();
        QImage last;
        bool done = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QImage now = program_->Media().Presented(view);
            if (!done && !now.isNull() && now.size() == view->size() && now != last && Picking.valid) {
                last = now;
                done = step(now);
            }
            if (done || clock.elapsed() > 10000) {
                poll.stop();
                test::Find<QPushButton>(form_.get(), "buttonCancel")->click();
            }
        });
        poll.start(5);
        form_->show();
        while (form_->isVisible() && clock.elapsed() < 15000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(form_->isVisible()) << "the live view never ended";
        ASSERT_TRUE(done) << "the view showed too few pictures";
    }

    std::vector<test::RecordedBox> boxes_;
    QTemporaryDir root_;
    std::unique_ptr<FrmLocation> form_;
};

// Each channel of the picture without the fill blended with it.
bool Blended(QRgb under, QRgb over, uint32_t fill) {
    const double a = double(fill >> 24) / 255;
    const auto channel = [&](int shift) {
        const double expected = ((under >> shift) & 0xFF) * (1 - a) + ((fill >> shift) & 0xFF) * a;
        return std::abs(double((over >> shift) & 0xFF) - expected) <= 2;
    };
    return channel(16) && channel(8) && channel(0);
}

int32_t DistinctColours(const QImage& image) {
    std::vector<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (std::find(colours.begin(), colours.end(), image.pixel(x, y)) == colours.end())
                colours.push_back(image.pixel(x, y));
    return int32_t(colours.size());
}

TEST_F(MapViewLive, ADemoMapShowsWithTheOverlaysOfItsZonesAndLights) {
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    LoadMapFile(QStringLiteral("Village"), false, EditedMapSlot, false);
    ASSERT_TRUE(Maps.Contains(EditedMapSlot));
    GameMap& map = Maps[EditedMapSlot];
    ShownMap = EditedMapSlot;
    PanelKind = MapPanelKind;
    MapTool = 12;  // zones stand out
    const LocationPick pick{(map.UpperX + 1) * 16, (map.UpperY + 1) * 16, 0};

    // The pictures: the map alone, with the zone and the light, and alone again.
    std::vector<QImage> pictures;
    QPoint zoneAt, lightAt;
    ASSERT_NO_FATAL_FAILURE(RunPicker(pick, [&](const QImage& picture) {
        // The first frames may come before the map's tiles (a slow build).
        if (pictures.empty() && DistinctColours(picture) <= 8) return false;
        pictures.push_back(picture);
        if (pictures.size() == 1) {
            // A quarter in from either side, clear of the cursor in the middle.
            zoneAt = {picture.width() / 4, picture.height() / 2};
            lightAt = {picture.width() * 3 / 4, picture.height() / 2};
            ScreenToMap(zoneAt.x(), zoneAt.y(), 1, 0);
            const gfx::Vector3 z = MouseMapPos;
            ScreenToMap(lightAt.x(), lightAt.y(), 1, 0);
            const gfx::Vector3 l = MouseMapPos;
            Zone& zone = map.Zones.emplace_back();
            zone.Left = int32_t(z.x) - ZoneHalf, zone.Right = int32_t(z.x) + ZoneHalf;
            zone.Top = int32_t(z.y) - ZoneHalf, zone.Bottom = int32_t(z.y) + ZoneHalf;
            Light& light = map.Lights.emplace_back();
            light.X = l.x, light.Y = l.y, light.Z = 0;
        } else if (pictures.size() == 2) {
            map.Zones.pop_back();
            map.Lights.pop_back();
        }
        return pictures.size() == 3;
    }));
    ASSERT_EQ(pictures.size(), 3u);
    const QImage &plain = pictures[0], &overlaid = pictures[1], &again = pictures[2];
    EXPECT_GT(DistinctColours(plain), 8) << "the map's tiles are drawn";
    EXPECT_EQ(plain, again) << "the overlays leave nothing behind, and time stands still";
    EXPECT_TRUE(Blended(plain.pixel(zoneAt), overlaid.pixel(zoneAt), ZoneFill))
        << std::hex << plain.pixel(zoneAt) << " under " << overlaid.pixel(zoneAt);
    EXPECT_NE(plain.pixel(lightAt), overlaid.pixel(lightAt)) << "the light's marker";
    // The zone covers its box and no more: its outline stands a few pixels
    // out from the probe, nothing of it a zone's width beyond.
    const QPoint beyond = zoneAt + QPoint(int(ZoneHalf * 2 * ViewZoom) + 4, 0);
    EXPECT_EQ(plain.pixel(beyond), overlaid.pixel(beyond));
}

}  // namespace
}  // namespace tk

#endif
