// Two views of one map drawn in one frame: every question the map drawer
// asks of the editor's views names the view it is drawing, also around a
// view drawn inside another.

#include "render_fixture.h"

#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/render/field_drawing.h"
#include "engine/render/map_drawing.h"
#include "engine/render/screen_drawing.h"
#include "engine/world/editor_views.h"
#include "engine/world/game_loop.h"
#include "engine/world/view_clamp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk::test {
namespace {

// One question: its name, the phase it was asked under and the view.
struct Question {
    std::string name;
    std::string phase;
    ViewIdentity view;
    bool operator==(const Question&) const = default;
};

void PrintTo(const Question& q, std::ostream* os) {
    const ViewIdentity& v = q.view;
    *os << q.name << " (" << q.phase << ") target " << v.Target << " map " << v.Map << " holder " << v.Holder
        << " field " << v.Field << " at " << v.X << ", " << v.Y << " size " << v.Width << " x " << v.Height;
}

class RecordingViews : public NullEditorViews {
public:
    bool IsLightingShown(const ViewIdentity& view) override { return Note("IsLightingShown", view, true); }
    bool IsWeatherShown(const ViewIdentity& view) override { return Note("IsWeatherShown", view, true); }
    void UpdateViewSize(const ViewIdentity& view) override { Note("UpdateViewSize", view, false); }
    void SetSideView(const ViewIdentity& view, int32_t) override { Note("SetSideView", view, false); }
    bool UpdateEditorCamera(const ViewIdentity& view) override { return Note("UpdateEditorCamera", view, false); }
    int32_t GetLayerTint(const ViewIdentity& view, int32_t, int32_t, int32_t) override {
        Note("GetLayerTint", view, false);
        return 0;
    }
    void StoreViewMatrices(const ViewIdentity& view, const std::array<float, 16>&, const std::array<float, 16>&,
                           const std::array<float, 16>&) override {
        Note("StoreViewMatrices", view, false);
    }
    void MapViewDrawn(const ViewIdentity& view, int32_t, int32_t, int32_t, int32_t) override {
        Note("MapViewDrawn", view, false);
    }
    bool IsBackgroundShown(const ViewIdentity& view) override { return Note("IsBackgroundShown", view, false); }
    bool IsProgressHidden(const ViewIdentity& view) override { return Note("IsProgressHidden", view, false); }

    // The questions in order, a run of equal ones (a tint per row) kept once.
    std::vector<Question> asked;

private:
    bool Note(const char* name, const ViewIdentity& view, bool answer) {
        Question q{name, LoopPhase.toStdString(), view};
        if (asked.empty() || !(asked.back() == q)) asked.push_back(std::move(q));
        return answer;
    }
};

ViewIdentity View(int32_t target, int32_t map, int32_t holder, int32_t field, int32_t x, int32_t y, int32_t width,
                  int32_t height) {
    return {target, map, holder, field, x, y, width, height};
}

// What one drawing of a map through a field asks, in order; lighting is
// asked only outside play.
std::vector<Question> MapQuestions(const ViewIdentity& v, bool playing) {
    std::vector<Question> q;
    if (!playing) q.push_back({"IsLightingShown", "Preparing DirectX", v});
    q.push_back({"UpdateEditorCamera", "Preparing DirectX", v});
    q.push_back({"StoreViewMatrices", "Preparing DirectX", v});
    q.push_back({"GetLayerTint", "Drawing Floor", v});
    q.push_back({"GetLayerTint", "Drawing Medians", v});
    q.push_back({"GetLayerTint", "Drawing Characters", v});
    q.push_back({"MapViewDrawn", "Drawing Clouds", v});
    return q;
}

// Map 0, 20 x 15 cells and two layers, with two actors; interface 1 with two map views of it, each placed
// differently.
class EditorViewsTest : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseDeviceOfSize(800, 600));
        ScreenWidth = 800, ScreenHeight = 600;
        InstallPort(&EnginePorts::views, static_cast<EditorViews*>(&views));
        InstallEmptyMapPasses();
        GameMap map;
        map.UpperX = 19, map.UpperY = 14, map.UpperZ = 1;
        // Outside play both views start at the map's corner, while playing
        // they look at its middle: one actor in each.
        for (const float at : {100.0f, 250.0f}) {
            Actor& actor = map.Actors.emplace_back();
            actor.X = at, actor.Y = at;
        }
        mapIndex = Maps.Append(std::move(map));
        GameMap holder;
        holder.IsInterface = true;
        const struct {
            int32_t x, y, width, height;
        } placed[] = {{10, 20, 300, 200}, {400, 50, 160, 120}};
        for (const auto& p : placed) {
            InterfaceField& f = holder.Fields.emplace_back();
            f.Kind = uint8_t(FieldKind::CameraView);
            f.FocusMap = mapIndex;
            f.CameraMode = 2;
            f.X = p.x, f.Y = p.y, f.Width = p.width, f.Height = p.height, f.FittedHeight = p.height;
        }
        holderIndex = Maps.Append(std::move(holder));
    }

    RecordingViews views;
    int32_t mapIndex = -1, holderIndex = -1;
};

TEST_F(EditorViewsTest, TwoDrawingsOfOneMapEachNameTheirOwnView) {
    CurrentHost = HostProgram::Editor;
    PlayingFlag = false;
    // The panel's view, then a second one of another target (a mini map).
    ViewTarget = 3;
    DrawMap(mapIndex, 10, 20, holderIndex, 0, 300, 200);
    ViewTarget = 5;
    DrawMap(mapIndex, 400, 50, holderIndex, 1, 160, 120);
    std::vector<Question> expected = MapQuestions(View(3, mapIndex, holderIndex, 0, 10, 20, 300, 200), false);
    const std::vector<Question> second = MapQuestions(View(5, mapIndex, holderIndex, 1, 400, 50, 160, 120), false);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(views.asked, expected);
}

TEST_F(EditorViewsTest, AViewDrawnInsideAnotherLeavesTheOuterOneItsName) {
    PlayingFlag = true;
    ViewTarget = 2;
    InstallMapPass(MapPassSlot::Fields, DrawFieldsPass);
    DrawMap(holderIndex, 0, 0, -1, -1, -1, -1);
    // Each field at the place the fields pass gives it in the whole screen.
    std::vector<ViewIdentity> fieldViews;
    for (int32_t f = 0; f < 2; ++f) {
        FieldRect r;
        GetFieldRect(holderIndex, f, 0, 0, 800, 600, r);
        fieldViews.push_back(View(2, mapIndex, holderIndex, f, r.Left, r.Top, r.Width, r.Height));
    }
    ASSERT_NE(fieldViews[0], fieldViews[1]);
    const ViewIdentity screen = View(2, holderIndex, -1, -1, 0, 0, -1, -1);
    std::vector<Question> expected{{"StoreViewMatrices", "Preparing DirectX", screen}};
    for (const ViewIdentity& v : fieldViews) {
        const std::vector<Question> inner = MapQuestions(v, true);
        expected.insert(expected.end(), inner.begin(), inner.end());
    }
    expected.push_back({"MapViewDrawn", "Stopping Fog and Going Into 2D", screen});
    EXPECT_EQ(views.asked, expected);
}

}  // namespace
}  // namespace tk::test
