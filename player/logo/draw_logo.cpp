// Draws the player's logo with shapes alone (no text, so no font and no
// application object are needed), encodes it as PNG and writes the C++
// source that holds those bytes: draw_logo OUTPUT.cpp.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QSaveFile>
#include <QString>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The frame and background follow these two, but the emblem and the bars use fixed coordinates
// that fit 512 x 256, so a new size means changing those as well.
constexpr int Width = 512, Height = 256;

// Later shapes cover earlier ones: the dark disc of radius 76 over the bright one of radius 92
// leaves a ring 16 wide, and the star and its dark centre go on top.
void DrawEmblem(QPainter& painter) {
    const QPointF centre(128, 128);
    QRadialGradient glow(centre, 100);
    glow.setColorAt(0, QColor(255, 214, 120));
    glow.setColorAt(1, QColor(176, 112, 32));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, 92, 92);
    painter.setBrush(QColor(24, 34, 64));
    painter.drawEllipse(centre, 76, 76);
    // A star of eight points inside the ring.
    QPainterPath star;
    // Sixteen corners, 22.5 degrees apart, alternate between radius 64 and 26. Corner 0 lies at
    // (192, 128), corner 1 at about (152, 138).
    for (int i = 0; i < 16; ++i) {
        const double radius = i % 2 == 0 ? 64 : 26;
        const QPointF point = centre + QPointF(radius * std::cos(i * std::numbers::pi / 8), radius * std::sin(i * std::numbers::pi / 8));
        if (i == 0) {
            star.moveTo(point);
        } else {
            star.lineTo(point);
        }
    }
    star.closeSubpath();
    painter.setBrush(glow);
    painter.drawPath(star);
    painter.setBrush(QColor(24, 34, 64));
    painter.drawEllipse(centre, 12, 12);
}

// Rounded bars where a title would stand.
void DrawBars(QPainter& painter) {
    // The bars start at x 240, clear of the ring, which ends at 220; the widest reaches 496,
    // inside the frame's edge at 506.
    const struct {
        int y, width, height;
        QColor colour;
    } bars[] = {
        {72, 256, 36, QColor(236, 240, 248)},
        {124, 208, 20, QColor(150, 196, 232)},
        {156, 232, 20, QColor(150, 196, 232)},
        {188, 144, 20, QColor(150, 196, 232)},
    };
    painter.setPen(Qt::NoPen);
    for (const auto& bar : bars) {
        painter.setBrush(bar.colour);
        painter.drawRoundedRect(QRectF(240, bar.y, bar.width, bar.height), bar.height / 2.0, bar.height / 2.0);
    }
}

QByteArray DrawLogoPng() {
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, Height);
    ground.setColorAt(0, QColor(34, 52, 96));
    ground.setColorAt(1, QColor(12, 20, 40));
    painter.setPen(QPen(QColor(120, 150, 200), 3));
    painter.setBrush(ground);
    // The outline is 3 wide and centred on the rectangle's edge, so it reaches 1.5 pixels outside
    // it; the inset of 6 keeps it whole.
    painter.drawRoundedRect(QRectF(6, 6, Width - 12, Height - 12), 28, 28);
    DrawEmblem(painter);
    DrawBars(painter);
    // Ended explicitly so that the image is saved with no painter active on it.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // An empty array tells main that encoding failed.
    if (!image.save(&buffer, "PNG")) return {};
    return png;
}

QByteArray Source(const QByteArray& png) {
    QByteArray out =
        "// Made at build time by player/logo/draw_logo.cpp.\n\n"
        "#include \"player/player_logo.h\"\n\n"
        "#include <iterator>\n\n"
        "namespace tk {\n\nnamespace {\n\nconst unsigned char LogoBytes[] = {";
    for (qsizetype i = 0; i < png.size(); ++i) {
        out += i % 16 == 0 ? "\n   " : "";
        out += ' ';
        // The cast matters where char is signed: a PNG's first byte is 137 and would otherwise be
        // written as -119, which an unsigned char array does not accept in its initializer.
        out += QByteArray::number(int(uint8_t(png[i])));
        out += ',';
    }
    out += "\n};\n\n}  // namespace\n\n"
           "Bytes PlayerLogoPicture() { return Bytes(std::begin(LogoBytes), std::end(LogoBytes)); }\n\n"
           "}  // namespace tk\n";
    return out;
}

}  // namespace

// Returns 2 for a wrong command line and 1 when drawing or writing fails, so that a build step can
// stop on it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_logo OUTPUT.cpp\n");
        return 2;
    }
    const QByteArray png = DrawLogoPng();
    if (png.isEmpty()) {
        std::fprintf(stderr, "draw_logo: the picture could not be encoded as PNG\n");
        return 1;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed run
    // leaves an earlier output as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(Source(png)) < 0 || !file.commit()) {
        std::fprintf(stderr, "draw_logo: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
