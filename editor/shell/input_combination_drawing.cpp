/*
 * Paints an input combination as a row of cells, each put together from a hardware picture, a
 * control's icon, a label and a press or release marker. CombinationCellOf decides what a cell
 * holds and where; the code here supplies the pictures, measures characters for it and paints the
 * result. The stock pictures are drawn by code on first use and kept for the rest of the run.
 */
#include "editor/shell/input_combination_drawing.h"

#include "editor/project/input_steps.h"
#include "editor/resources/module/graphic_previews.h"
#include "engine/model/game_state.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <array>

namespace tk {

namespace {

constexpr int Cell = CombinationCellWidth;
constexpr QRgb Magenta = 0xFFFF00FFu;

// A picture of the cell's width drawn on transparency, outlined in grey
// and filled light unless the drawing says otherwise.
template <typename Draw>
QImage Drawn(int height, Draw draw) {
    QImage picture(Cell, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(236, 236, 236));
    draw(p);
    return picture;
}

// A key cap.
QImage KeyPicture() {
    return Drawn(Cell, [](QPainter& p) {
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(QRectF(1.5, 2.5, 29, 22), 4, 4);
        p.setBrush(QColor(236, 236, 236));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(4, 4, 24, 16), 3, 3);
    });
}

// A mouse seen from above, its buttons at the top.
QImage MousePicture() {
    return Drawn(Cell, [](QPainter& p) {
        p.drawRoundedRect(QRectF(6.5, 1.5, 19, 24), 9, 9);
        p.drawLine(QPointF(6.5, 9.5), QPointF(25.5, 9.5));
        p.drawLine(QPointF(16, 1.5), QPointF(16, 9.5));
    });
}

// A round pad with its button.
QImage JoystickPicture() {
    return Drawn(Cell, [](QPainter& p) {
        p.drawEllipse(QRectF(3.5, 3.5, 25, 21));
        p.setBrush(QColor(160, 40, 40));
        p.drawEllipse(QRectF(22, 1.5, 6, 6));
    });
}

// A clock face under the pause's text.
QImage PausePicture() {
    return Drawn(Cell, [](QPainter& p) {
        p.setBrush(QColor(250, 244, 210));
        p.drawEllipse(QRectF(1.5, 1.5, 28, 25));
        p.drawLine(QPointF(16, 4), QPointF(16, 8));
    });
}

// An arrow in the marker band: down for a press, up for a release.
QImage MarkerPicture(bool down) {
    return Drawn(8, [down](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(down ? QColor(30, 110, 30) : QColor(150, 40, 30));
        // y grows downwards, so a press has its base at y 1 and its tip at y 7, and a release the
        // reverse.
        const qreal tip = down ? 7 : 1, base = down ? 1 : 7;
        p.drawPolygon(QPolygonF({QPointF(11, base), QPointF(21, base), QPointF(16, tip)}));
    });
}

// Slot 0 of both arrays is a null picture, which lets the numbers from 1 upwards index them
// directly.
struct Pictures {
    std::array<QImage, 5> hardware;
    std::array<QImage, 3> action;
};

// A function-local static: the pictures are drawn at the first call and later calls return the
// same objects, so references to them stay valid.
const Pictures& LoadedPictures() {
    static const Pictures pictures{
        {QImage(), KeyPicture(), MousePicture(), JoystickPicture(), PausePicture()},
        {QImage(), MarkerPicture(true), MarkerPicture(false)},
    };
    return pictures;
}

// For the five hardware slots, 1 to 4 give a picture, while -1, 0 and 5 give the shared null one.
// Both cases return a reference to an object with static lifetime, provided the list itself has
// one.
const QImage& Indexed(const auto& list, int32_t index) {
    static const QImage none;
    return index > 0 && index < int32_t(list.size()) ? list[size_t(index)] : none;
}

// The control's icon with its magenta keyed out, its top-left 32 x 32.
void DrawControlIcon(QPainter& painter, const Graphic& icon, int x, int top) {
    QImage picture = GraphicToPicture(icon);
    if (picture.isNull()) return;
    // The copy is Cell by Cell whatever the icon's size: a larger icon is cut off and a smaller
    // one padded. The conversion gives the 32-bit pixels that the QRgb cast below needs.
    picture = picture.copy(0, 0, Cell, Cell).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Only exact, opaque magenta is keyed out; a nearly magenta pixel, such as one from a
        // smoothed edge, stays visible.
        for (int px = 0; px < picture.width(); ++px)
            if (line[px] == Magenta) line[px] = 0;
    }
    painter.drawImage(x, top, picture);
}

void SetFontSize(QPainter& painter, int size) {
    QFont font = painter.font();
    font.setPointSize(size);
    painter.setFont(font);
}

// The text with its top left at the point, as a picture box prints.
void PrintAt(QPainter& painter, int x, int y, const QString& text) {
    // drawText places the baseline at the given y, so the font's ascent is added: with an ascent
    // of 9, a top of 20 draws at baseline 29. The font must be set before this call.
    painter.drawText(QPointF(x, y + QFontMetricsF(painter.font()).ascent()), text);
}

}  // namespace

const QImage& InputHardwarePicture(int32_t index) { return Indexed(LoadedPictures().hardware, index); }

const QImage& InputActionPicture(int32_t index) { return Indexed(LoadedPictures().action, index); }

void DrawInputCombination(QPainter& painter, const std::vector<InputBinding>& steps, int32_t top) {
    // Taken before the loop, because labels without a colour of their own change the pen to black
    // or back to this one.
    const QColor own = painter.pen().color();
    if (steps.empty()) {
        SetFontSize(painter, 8);
        PrintAt(painter, 8, top + 8, QStringLiteral("No combination."));
        return;
    }
    // Measures with a copy of the painter's font at the size asked for, so trying out sizes
    // doesn't change what the painter draws with.
    const CharacterWidth width = [&painter](QChar c, int32_t size) {
        QFont font = painter.font();
        font.setPointSize(size);
        return QFontMetricsF(font).horizontalAdvance(c);
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // The painting order below matters: the label goes over the picture and the icon, and the
        // marker comes last. Each part is optional.
        const CombinationCell cell = CombinationCellOf(steps[i], int32_t(i), top, InputControls, width);
        if (cell.picture != CombinationCell::NoPicture) painter.drawImage(cell.x, top, InputHardwarePicture(cell.picture));
        // The index refers to InputControls, the same list that was handed to CombinationCellOf; a
        // negative one means no icon.
        if (cell.controlIcon >= 0) DrawControlIcon(painter, InputControls[size_t(cell.controlIcon)].Icon, cell.x, top);
        if (!cell.label.isEmpty()) {
            SetFontSize(painter, cell.fontSize);
            // Set for each label, since the cell before may have left the other colour.
            painter.setPen(cell.ownColour ? own : QColor(Qt::black));
            PrintAt(painter, cell.labelX, cell.labelY, cell.label);
        }
        if (cell.marker != CombinationCell::NoMarker)
            painter.drawImage(cell.x, cell.markerY, InputActionPicture(cell.marker));
    }
}

}  // namespace tk
