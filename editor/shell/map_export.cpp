/*
 * Draws the open map piece by piece at the size of the view and saves the pieces either as
 * separate PNG files or pasted into one. PlanMapExport fixes the sizes, and ExportMapPictures
 * walks over them, moving the global camera before each call of the capture. While it runs,
 * MapExportInProgress is set, and the camera is given back on every way out.
 */
#include "editor/shell/map_export.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/resources/module/capture_render.h"
#include "editor/resources/module/picture_helpers.h"
#include "engine/base/error.h"
#include "engine/io/project_files.h"
#include "engine/render/drawing_state.h"
#include "engine/session/frame_drawing.h"
#include "engine/world/view_clamp.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(double value) { return int32_t(std::nearbyint(value)); }

// Division rounded up, so a partial piece counts: 1000 pixels in a view of 300 take (1000 + 299) /
// 300 = 4 pieces. A size or view of zero or less gives 0 and avoids dividing by zero.
int32_t PiecesAlong(int32_t size, int32_t view) { return view > 0 && size > 0 ? (size + view - 1) / view : 0; }

void PlaceCamera(const MapExportPlan& plan, int32_t x, int32_t y) {
    // The corner of the piece, nudged by half a pixel's worth on odd views
    // as the view's own centre is.
    const int32_t viewX = x + plan.viewWidth % 2;
    const int32_t viewY = (plan.sideView ? 0 : y) + plan.viewHeight % 2;
    // Side on, the rows run down the Z axis and Y stays at the front. With a height of 480 and a
    // view of 200, the rows at y 0, 200 and 400 look from Z 480, 280 and 80.
    const int32_t viewZ = plan.sideView ? plan.height - y : 0;
    ViewOrigin = Vector3{float(viewX), float(viewY), float(viewZ)};
    ViewOriginRounded = {viewX, viewY, viewZ};
}

void SavePng(FIBITMAP* picture, const QString& path) {
    const std::vector<uint8_t> bytes = EncodePicture(picture, FIF_PNG, PNG_DEFAULT);
    SaveFileAtomic(path, bytes);
}

// The export flag is set for the drawing and the camera given back to the
// scroll bars however the export ends.
class ExportCamera {
public:
    ExportCamera() { MapExportInProgress = true; }
    ~ExportCamera() {
        MapExportInProgress = false;
        UpdateEditorCamera();
    }
    // A copy would clear the flag and move the camera back while the export is still running.
    ExportCamera(const ExportCamera&) = delete;
    ExportCamera& operator=(const ExportCamera&) = delete;
};

}  // namespace

int32_t MapExportPlan::Columns() const { return PiecesAlong(width, viewWidth); }

int32_t MapExportPlan::Rows() const { return PiecesAlong(height, viewHeight); }

// The plan is a snapshot: a later change of zoom or view side doesn't alter the sizes or the
// camera path of an export using it.
MapExportPlan PlanMapExport(int32_t viewWidth, int32_t viewHeight) {
    MapExportPlan plan;
    plan.sideView = SideView;
    plan.width = Rounded(MapExtent.width * double(ViewZoom));
    plan.height = Rounded((SideView ? MapExtent.depth : MapExtent.height) * double(ViewZoom));
    plan.viewWidth = viewWidth;
    plan.viewHeight = viewHeight;
    return plan;
}

QString MapExportQuestion(const MapExportPlan& plan, bool series) {
    const QString question =
        series ? QStringLiteral("Are you sure you wish to produce ") + QString::number(plan.Pieces()) +
                     QStringLiteral(" image(s)?")
               : QStringLiteral("Are you sure you wish to produce an image ") + QString::number(plan.width) +
                     QStringLiteral("x") + QString::number(plan.height) + QStringLiteral("?");
    return question + QStringLiteral(
                          " Depending on many factors, this could take considerable time and seem like the editor is "
                          "frozen. You may want to increase the size of the editor window or reduce zoom level.");
}

QString MapExportBaseName(const QString& chosen) {
    if (chosen.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return chosen.left(chosen.size() - 4);
    return chosen;
}

Bitmap CaptureMapView(int32_t width, int32_t height) {
    std::shared_ptr<gfx::Surface> surface;
    // A call with a size starts the off-screen capture; the one with 0, 0 ends it and hands back
    // the picture. A failed frame has to end it as well before the error goes on.
    CaptureRender(width, height, surface);
    try {
        DrawFrame();
    } catch (...) {
        CaptureRender(0, 0, surface);
        throw;
    }
    return CaptureRender(0, 0, surface);
}

void ExportMapPictures(const MapExportPlan& plan, bool series, const QString& baseName,
                       const MapViewCapture& capture) {
    // The loops below advance by these sizes, so a zero would never reach the end.
    if (plan.viewWidth <= 0 || plan.viewHeight <= 0)
        throw Error(-1, QStringLiteral("The map view has no size to draw the pictures at."));
    ExportCamera camera;
    Bitmap big;
    if (!series) big = NewBitmap(plan.width, plan.height, 32, 0);
    for (int32_t x = 0; x < plan.width; x += plan.viewWidth) {
        for (int32_t y = 0; y < plan.height; y += plan.viewHeight) {
            PlaceCamera(plan, x, y);
            Bitmap frame = capture(plan.viewWidth, plan.viewHeight);
            if (!frame) throw Error(-1, QStringLiteral("The map view could not be drawn into a picture."));
            // The last column and row are usually cut: at width 1000 and a view of 300, the piece
            // at x 900 keeps 100 pixels. The view is still captured whole and then trimmed.
            const int32_t width = std::min(plan.viewWidth, plan.width - x);
            const int32_t height = std::min(plan.viewHeight, plan.height - y);
            const Bitmap piece = SetBitmapCanvas(frame.get(), width, height);
            // The file name counts pieces, not pixels: with a 300 x 200 view, the piece at x 600,
            // y 200 is saved as baseName-2x1.png. A series that fails midway keeps the files
            // already written.
            if (series)
                SavePng(piece.get(), baseName + QLatin1Char('-') + QString::number(x / plan.viewWidth) +
                                         QLatin1Char('x') + QString::number(y / plan.viewHeight) +
                                         QStringLiteral(".png"));
            else
                PasteBitmapRect(big.get(), piece.get(), x, y, 0, 0, width, height);
        }
    }
    // Written only once all pieces are in, so a failed export leaves no half-filled big picture.
    if (!series) SavePng(big.get(), baseName + QStringLiteral(".png"));
}

}  // namespace tk
