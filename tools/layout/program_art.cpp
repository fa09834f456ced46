#include "program_art.h"

#include <QLinearGradient>
#include <QPainter>

#include <functional>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace tk::layout {

namespace {

constexpr QRgb Magenta = 0xFFFF00FFu;

QImage Clear(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage Opaque(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// What nothing covers becomes magenta, which the textures key out; partly
// covered edges keep their alpha.
QImage KeyOutClear(const QImage& drawn) {
    QImage keyed = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        std::replace_if(row, row + keyed.width(), [](QRgb p) { return qAlpha(p) == 0; }, Magenta);
    }
    return keyed;
}

// A light grey shaded box with a soft shadow.
QImage NodeBox() {
    QImage image = Clear(256, 128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 48));
    p.drawRoundedRect(QRectF(6, 7, 246, 117), 12, 12);
    QLinearGradient shade(0, 2, 0, 120);
    shade.setColorAt(0, QColor(0xF8, 0xF8, 0xF8));
    shade.setColorAt(1, QColor(0xD2, 0xD2, 0xD2));
    p.setBrush(shade);
    p.setPen(QPen(QColor(0x8C, 0x8C, 0x8C), 1.5));
    p.drawRoundedRect(QRectF(2.5, 2.5, 245, 115), 10, 10);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    p.drawLine(QPointF(12, 5.5), QPointF(238, 5.5));
    p.end();
    return KeyOutClear(image);
}

// A white wedge eight pixels wide at the top, two at the bottom.
QImage ConnectorTick() {
    QImage image = Opaque(8, 8, QColor(Magenta));
    for (int y = 0; y < 8; ++y) {
        const int inset = y / 2;
        for (int x = inset; x < 8 - inset; ++x) image.setPixel(x, y, 0xFFFFFFFFu);
    }
    return image;
}

// Faint ruled paper: a darker line every eighth row.
QImage CanvasBack() {
    QImage image = Opaque(128, 128, QColor(0xF6, 0xF6, 0xF6));
    for (int y = 7; y < 128; y += 8)
        for (int x = 0; x < 128; ++x) image.setPixel(x, y, qRgb(0xEC, 0xEC, 0xEC));
    return image;
}

// An inner shadow: black whose alpha falls from the edges to nothing.
QImage CanvasBorder() {
    constexpr int Side = 128, Reach = 24, EdgeAlpha = 0x45;
    QImage image(Side, Side, QImage::Format_ARGB32);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const int edge = std::min({x, y, Side - 1 - x, Side - 1 - y});
            const double fall = edge >= Reach ? 0.0 : 1.0 - double(edge) / Reach;
            image.setPixel(x, y, qRgba(0, 0, 0, int(std::lround(EdgeAlpha * fall * fall))));
        }
    return image;
}

// A dial whose arrow points up.
QImage Rotation() {
    QImage image = Opaque(45, 45, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 2));
    p.setBrush(QColor(0xEE, 0xF2, 0xFA));
    p.drawEllipse(QRectF(3, 3, 39, 39));
    p.setPen(QPen(QColor(0x20, 0x40, 0x90), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22.5, 34), QPointF(22.5, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x40, 0x90));
    p.drawPolygon(QPolygonF({QPointF(22.5, 5), QPointF(30, 16), QPointF(15, 16)}));
    p.end();
    return image;
}

QPolygonF SwordBlade() {
    return QPolygonF({QPointF(32, 4), QPointF(37, 12), QPointF(37, 40), QPointF(27, 40), QPointF(27, 12)});
}

QImage GenreRpgPro() {
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 64);
    sky.setColorAt(0, QColor(0x1C, 0x2A, 0x5C));
    sky.setColorAt(1, QColor(0x08, 0x0C, 0x20));
    p.fillRect(image.rect(), sky);
    QLinearGradient steel(27, 0, 37, 0);
    steel.setColorAt(0, QColor(0xF0, 0xF4, 0xFA));
    steel.setColorAt(1, QColor(0x88, 0x94, 0xA8));
    p.setPen(QPen(QColor(0x30, 0x38, 0x48), 1));
    p.setBrush(steel);
    p.drawPolygon(SwordBlade());
    p.setBrush(QColor(0xD8, 0xA8, 0x30));
    p.drawRoundedRect(QRectF(18, 40, 28, 5), 2, 2);
    p.setBrush(QColor(0x6A, 0x3C, 0x1C));
    p.drawRect(QRectF(29.5, 45, 5, 11));
    p.setBrush(QColor(0xD8, 0xA8, 0x30));
    p.drawEllipse(QPointF(32, 58.5), 3.5, 3.5);
    p.end();
    return image;
}

// The same sword, flat colours and thick outlines as if painted by hand.
QImage GenreRpgIndie() {
    QImage image = Opaque(64, 64, Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawPolygon(SwordBlade());
    p.setBrush(QColor(0xFF, 0xD8, 0x00));
    p.drawRect(QRect(18, 40, 28, 5));
    p.setBrush(QColor(0x80, 0x40, 0x00));
    p.drawRect(QRect(29, 45, 6, 11));
    p.setBrush(QColor(0xFF, 0xD8, 0x00));
    p.drawEllipse(QPoint(32, 58), 4, 4);
    p.end();
    return image;
}

// Platforms at three heights and a figure jumping between them.
QImage GenrePlatformer() {
    QImage image = Opaque(64, 64, QColor(0x7C, 0xC4, 0xF0));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3C, 0x9C, 0x30));
    for (const QRect& platform : {QRect(0, 54, 22, 10), QRect(26, 40, 16, 6), QRect(46, 24, 18, 6)})
        p.drawRect(platform);
    p.setBrush(QColor(0x7A, 0x4A, 0x20));
    p.drawRect(QRect(0, 58, 22, 6));
    p.setBrush(QColor(0xD8, 0x30, 0x28));
    p.drawRect(QRect(30, 26, 8, 10));
    p.setBrush(QColor(0xF4, 0xC8, 0x98));
    p.drawRect(QRect(31, 20, 6, 6));
    p.end();
    return image;
}

// An empty page with a folded corner.
QImage GenreBlank() {
    QImage image = Opaque(64, 64, QColor(0xE4, 0xE4, 0xE4));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.5));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(14, 6), QPointF(40, 6), QPointF(50, 16), QPointF(50, 58), QPointF(14, 58)}));
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    p.drawPolygon(QPolygonF({QPointF(40, 6), QPointF(40, 16), QPointF(50, 16)}));
    p.end();
    return image;
}

// A closed yellow folder with its tab, on magenta that the project list
// turns into the list's background. Drawn without smoothing, so that no
// edge pixel mixes the folder with the key colour.
QImage Folder() {
    QImage image = Opaque(32, 32, QColor(0xFF, 0x00, 0xFF));
    QPainter p(&image);
    p.setPen(QColor(0x9C, 0x74, 0x10));
    p.setBrush(QColor(0xE8, 0xB8, 0x30));
    p.drawPolygon(QPolygon({QPoint(2, 7), QPoint(12, 7), QPoint(15, 10), QPoint(15, 12), QPoint(2, 12)}));
    p.setBrush(QColor(0xF8, 0xD0, 0x50));
    p.drawRect(QRect(2, 11, 27, 17));
    p.end();
    return image;
}


// The map editor's markers: 32 x 32, drawn over the colour key, which the
// overlays make transparent. Drawn without smoothing, so that no edge pixel
// mixes a marker with the key.
QImage Marker(const std::function<void(QPainter&)>& draw) {
    QImage image = Opaque(32, 32, QColor(0xFF, 0x00, 0xFF));
    QPainter p(&image);
    draw(p);
    p.end();
    return image;
}

// A route's step: an arrow pointing right.
QImage MarkerArrow() {
    return Marker([](QPainter& p) {
        p.setPen(QColor(0x10, 0x40, 0x10));
        p.setBrush(QColor(0x40, 0xE0, 0x40));
        p.drawPolygon(QPolygon({QPoint(4, 12), QPoint(18, 12), QPoint(18, 5), QPoint(28, 16), QPoint(18, 27),
                                QPoint(18, 20), QPoint(4, 20)}));
    });
}

// A light: a bulb with its rays.
QImage MarkerLight() {
    return Marker([](QPainter& p) {
        p.setPen(QColor(0x80, 0x60, 0x00));
        p.setBrush(QColor(0xFF, 0xE0, 0x40));
        p.drawEllipse(QRect(9, 6, 14, 14));
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRect(QRect(12, 20, 8, 6));
        p.drawLine(QPoint(16, 1), QPoint(16, 3));
        p.drawLine(QPoint(3, 13), QPoint(5, 13));
        p.drawLine(QPoint(27, 13), QPoint(29, 13));
    });
}

// A speaker: a cone and two waves.
QImage MarkerSound() {
    return Marker([](QPainter& p) {
        p.setPen(QColor(0x20, 0x20, 0x60));
        p.setBrush(QColor(0x60, 0x80, 0xF0));
        p.drawPolygon(QPolygon({QPoint(4, 12), QPoint(10, 12), QPoint(18, 5), QPoint(18, 27), QPoint(10, 20),
                                QPoint(4, 20)}));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRect(16, 10, 8, 12), -60 * 16, 120 * 16);
        p.drawArc(QRect(16, 6, 14, 20), -60 * 16, 120 * 16);
    });
}

// A spawn point: a ring with a cross.
QImage MarkerSpawn() {
    return Marker([](QPainter& p) {
        p.setPen(QColor(0x80, 0x10, 0x10));
        p.setBrush(QColor(0xF0, 0x60, 0x40));
        p.drawEllipse(QRect(5, 5, 22, 22));
        p.setPen(QColor(0xFF, 0xFF, 0xFF));
        p.drawLine(QPoint(16, 9), QPoint(16, 23));
        p.drawLine(QPoint(9, 16), QPoint(23, 16));
    });
}

}  // namespace

const std::vector<ProgramArt>& ProgramArtList() {
    static const std::vector<ProgramArt> list{
        {QStringLiteral("NODE.bmp"), NodeBox},
        {QStringLiteral("TICK.bmp"), ConnectorTick},
        {QStringLiteral("SCRIPTBG.bmp"), CanvasBack},
        {QStringLiteral("SCRIPTBORDER.bmp"), CanvasBorder},
        {QStringLiteral("ROTATION.png"), Rotation},
        {QStringLiteral("RPGPRO.png"), GenreRpgPro},
        {QStringLiteral("RPGINDIE.png"), GenreRpgIndie},
        {QStringLiteral("PLATFORMER.png"), GenrePlatformer},
        {QStringLiteral("BLANK.png"), GenreBlank},
        {QStringLiteral("FOLDER.png"), Folder},
        {QStringLiteral("ARROW.bmp"), MarkerArrow},
        {QStringLiteral("LIGHT.bmp"), MarkerLight},
        {QStringLiteral("SOUND.bmp"), MarkerSound},
        {QStringLiteral("SPAWN.bmp"), MarkerSpawn},
    };
    return list;
}

}  // namespace tk::layout
