#pragma once

// Pictures of the open map as the map view draws it at the editor's zoom:
// a series of view-sized PNG files, or one big PNG of the whole map, each
// piece drawn with the camera placed at the piece's corner.

#include "editor/imaging/bitmap.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace tk {

// The picture's size (the map's extent at the zoom; side on, its depth
// stands for its height) and the view's, in pixels.
struct MapExportPlan {
    int32_t width = 0;
    int32_t height = 0;
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    bool sideView = false;

    int32_t Columns() const;
    int32_t Rows() const;
    int64_t Pieces() const { return int64_t(Columns()) * Rows(); }
};

// From MapExtent, ViewZoom, SideView and the view's size.
MapExportPlan PlanMapExport(int32_t viewWidth, int32_t viewHeight);

// The export's question for a series or for one big picture.
QString MapExportQuestion(const MapExportPlan& plan, bool series);

// The chosen file name without a ".png" ending of any case.
QString MapExportBaseName(const QString& chosen);

// Draws one frame of the view into a new 32-bit bitmap of the size given,
// the camera as ViewOrigin holds it.
using MapViewCapture = std::function<Bitmap(int32_t width, int32_t height)>;

// The engine's frame drawn into an off-screen surface of the device.
Bitmap CaptureMapView(int32_t width, int32_t height);

// Draws every piece through the capture (the camera at the piece, the
// export flag set meanwhile) and writes the series' files
// baseName-<column>x<row>.png or the big picture baseName.png. The camera
// follows the scroll bars again afterwards, also on failure. Raises
// tk::Error when a piece cannot be made or a file cannot be written.
void ExportMapPictures(const MapExportPlan& plan, bool series, const QString& baseName,
                       const MapViewCapture& capture);

}  // namespace tk
