/*
 * Turns the catalogue's icon keys into small pictures in two stages. LookOf reads a key's spelling
 * and settles shape, colour, letter family and name; DrawNodeIcons then gives the name the first
 * letters from LetterChoices that its family has not used yet. Drawn paints badge and letters on a
 * transparent canvas, and Flattened turns that into the colour-keyed bitmap. Keys are handled in
 * sorted order, so one set of keys gives the same letters every time, while a new key may shift
 * the letters of later keys in its family.
 */
#include "node_art.h"

#include "icon_files.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QXmlStreamReader>

#include <set>

namespace tk::nodeicons {

namespace {

// Circle, Ring and Start share one disc in Outline; Stack builds its own cards in Drawn, and Blank
// leaves the canvas empty.
enum class Shape { Circle, Square, Diamond, Octagon, Ring, Bubble, Start, Stack, Blank };

struct Look {
    Shape shape = Shape::Square;
    QColor color;
    // Empty for the shapes drawn without letters.
    QString family;  // the letters of one family's icons are told apart
    QString name;    // where the letters come from
};

struct FamilyColor {
    const char* family;
    QRgb color;
};

// The objects and libraries scripts meet most, each a colour of its own;
// the others take one from their name.
constexpr FamilyColor FamilyColors[] = {
    {"Actor", 0xD65A4A},     {"Char", 0xE07B39},      {"CharTeam", 0xB8653A}, {"Vehicle", 0x8D6E63},
    {"Turret", 0x78848F},    {"Object", 0xA1887F},    {"Map", 0x4C9A52},      {"Interface", 0x2A9D8F},
    {"Main", 0x3F6FD8},      {"MsgBox", 0x3A9AD9},    {"Screen", 0x5C63C9},   {"Shop", 0xD9A21B},
    {"Inn", 0xC46F2C},       {"Music", 0xA052B8},     {"Sound", 0xC2588E},    {"Collection", 0x6A9E2F},
    {"Table", 0x8A8F2A},     {"Trigger", 0xC0392B},   {"Structure", 0x5D7380}, {"Door", 0x9C7A4B},
    {"Light", 0xE3B505},     {"Spawn", 0xB0413E},     {"Zone", 0x3C8D7A},     {"Field", 0x7A9A3A},
    {"Speaker", 0xB36AB8},   {"Text", 0x56707E},      {"Math", 0x43566A},     {"Custom", 0x6D4C9F},
};

// Written without an alpha byte: QColor's constructor from a QRgb ignores it and makes the colour
// opaque.
constexpr QRgb ConditionColor = 0xD9761C;
constexpr QRgb GateColor = 0x8E5BC4;
constexpr QRgb LoopColor = 0x3E9E5A;
constexpr QRgb MessageColor = 0x3A9AD9;
constexpr QRgb SetColor = 0x6F7C8A;
constexpr QRgb SubNodeColor = 0x4A5560;
constexpr QRgb StartColor = 0x3BAA4A;

// The same on every build (Qt's string hashes are seeded per process).
uint32_t NameHash(const QString& name) {
    // Overflow is meant to wrap, which uint32_t guarantees. Another start value or factor would
    // recolour every family missing from the table.
    uint32_t hash = 2166136261u;
    for (QChar c : name) hash = (hash ^ c.unicode()) * 16777619u;
    return hash;
}

QColor ColorOfFamily(const QString& family) {
    for (const FamilyColor& entry : FamilyColors)
        if (family == QLatin1String(entry.family)) return QColor(entry.color);
    // The remainder is taken while the hash is still unsigned, so the hue lies in 0 to 359; a cast
    // to int first could make it negative.
    return QColor::fromHsv(int(NameHash(family) % 360), 140, 185);
}

// "Actor(*)" becomes "Actor", so an indexed object shares colour and letters with the plain name.
QString WithoutIndex(QString segment) { return segment.remove(QStringLiteral("(*)")); }

// The built-in nodes by family; the others with the object they act on.
Look BuiltInLook(const QString& key) {
    // The tests run from special to general and the first match wins: a name starting with "If" is
    // a diamond even if it also contains "Loop".
    const QString name = key.mid(1);
    auto rest = [&](const QString& prefix) { return name.mid(prefix.size()); };
    if (key == QStringLiteral("_Start")) return {Shape::Start, QColor(StartColor), {}, {}};
    if (name.startsWith(QStringLiteral("If")))
        return {Shape::Diamond, QColor(ConditionColor), QStringLiteral("_If"), rest(QStringLiteral("If"))};
    if (name.startsWith(QStringLiteral("Gate")))
        return {Shape::Octagon, QColor(GateColor), QStringLiteral("_Gate"), rest(QStringLiteral("Gate"))};
    // The word may stand anywhere: "ForLoop" takes its letters from "For". A bare "Loop" leaves
    // nothing, and LetterChoices answers with "?".
    if (name.contains(QStringLiteral("Loop")))
        return {Shape::Ring, QColor(LoopColor), QStringLiteral("_Loop"), QString(name).remove(QStringLiteral("Loop"))};
    if (name.startsWith(QStringLiteral("MsgBox")) || name == QStringLiteral("InputBox") ||
        name == QStringLiteral("NameMember"))
        return {Shape::Bubble, QColor(MessageColor), QStringLiteral("_Message"), name};
    if (name.startsWith(QStringLiteral("Set")))
        return {Shape::Square, QColor(SetColor), QStringLiteral("_Set"), rest(QStringLiteral("Set"))};
    if (name == QStringLiteral("SubNode")) return {Shape::Square, QColor(SubNodeColor), QStringLiteral("_"), name};
    for (const FamilyColor& entry : FamilyColors) {
        const QString family = QLatin1String(entry.family);
        if (!name.startsWith(family)) continue;
        QString own = rest(family);
        // "_Shop" and "_Shop2" take the object's letters.
        if (own.isEmpty() || own.front().isDigit()) own.prepend(family);
        // The family carries no underscore, unlike "_If" or "_Set", so "_ActorMove" draws its
        // letters from the same pool as the members "Actor.…" that LookOf handles.
        return {Shape::Square, QColor(entry.color), family, own};
    }
    // Here the whole name picks the colour, but all these nodes share the family "_" with SubNode,
    // so their letters still differ where possible.
    return {Shape::Square, ColorOfFamily(name), QStringLiteral("_"), name};
}

Look LookOf(const QString& key) {
    // The two fixed keys come first: split at its dot, "." would give two empty segments, and
    // "Collection" would pass for an ordinary object and become a circle.
    if (key == QStringLiteral(".")) return {Shape::Blank, {}, {}, {}};
    if (key == QStringLiteral("Collection")) return {Shape::Stack, ColorOfFamily(key), {}, {}};
    if (key.startsWith(u'_')) return BuiltInLook(key);
    const QStringList segments = key.split(u'.');
    const QString family = WithoutIndex(segments.front());
    if (segments.size() == 1) return {Shape::Circle, ColorOfFamily(family), QStringLiteral("."), family};
    // Only the first and last segments count: "Actor(*).Items(*)" is a square in Actor's colour
    // with letters from "Items".
    return {Shape::Square, ColorOfFamily(family), family, WithoutIndex(segments.back())};
}

// The letters a name may show, the likeliest first: a digit it ends with
// after its initial, its two first capitals, its first two letters, then its
// initial with each later letter.
QStringList LetterChoices(const QString& name, bool single) {
    // Example: "AddItem2" gives A2, AI, Ad, Ai, At, Ae, Am, in this order and without repeats.
    QString word;
    for (QChar c : name)
        if (c.isLetterOrNumber()) word += c;
    qsizetype end = word.size();
    while (end > 0 && word[end - 1].isDigit()) --end;
    const QString digits = word.mid(end);
    word.truncate(end);
    // A name of digits alone shows its last two, an empty one "?". The list is therefore never
    // empty, which DrawNodeIcons relies on when it takes the front.
    if (word.isEmpty()) return {digits.isEmpty() ? QStringLiteral("?") : digits.right(2)};
    const QString first = word.left(1).toUpper();
    // Circles have this one choice, so two objects with the same initial show the same letter and
    // differ by colour at best.
    if (single) return {first};
    QStringList choices;
    auto add = [&](const QString& letters) {
        if (!choices.contains(letters)) choices.append(letters);
    };
    if (!digits.isEmpty()) add(first + digits.right(1));
    QString capitals;
    for (QChar c : word)
        if (c.isUpper()) capitals += c;
    const bool allCapitals = word == word.toUpper();
    // A short name in capitals such as "HP" is shown whole. A longer one has no telling capitals,
    // so it goes on to its initial with each later letter.
    if (allCapitals && word.size() <= 2) add(word);
    if (!allCapitals && capitals.size() >= 2) add(capitals.left(2));
    for (qsizetype i = 1; i < word.size(); ++i) add(first + word[i].toLower());
    // Reached by a single lower-case letter without digits, which is shown as a capital.
    if (choices.isEmpty()) add(first);
    return choices;
}

// Edges sit half a pixel inside the 16 × 16 canvas, so that a pen one pixel wide covers whole
// pixels instead of blurring over two.
QPainterPath Outline(Shape shape) {
    QPainterPath path;
    switch (shape) {
    case Shape::Circle:
    case Shape::Ring:
    case Shape::Start:
        path.addEllipse(QRectF(0.5, 0.5, 15, 15));
        break;
    case Shape::Diamond:
        // addPolygon does not close a path by itself; the repeated first point does, or the border
        // would lack its last side.
        path.addPolygon(QPolygonF({{8, 0.3}, {15.7, 8}, {8, 15.7}, {0.3, 8}, {8, 0.3}}));
        break;
    case Shape::Octagon:
        path.addPolygon(QPolygonF({{4.5, 0.5}, {11.5, 0.5}, {15.5, 4.5}, {15.5, 11.5}, {11.5, 15.5}, {4.5, 15.5},
                                   {0.5, 11.5}, {0.5, 4.5}, {4.5, 0.5}}));
        break;
    case Shape::Bubble:
        path.addRoundedRect(QRectF(0.5, 0.5, 15, 12), 3.5, 3.5);
        path.addPolygon(QPolygonF({{3, 12}, {3, 15.5}, {7.5, 12}, {3, 12}}));
        // Merges the tail into the bubble; otherwise the border would also be drawn across the
        // place where they overlap.
        path = path.simplified();
        break;
    default:
        path.addRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
        break;
    }
    return path;
}

void Badge(QPainter& painter, const QPainterPath& outline, const QColor& color, qreal edge = 1) {
    // The gradient spans the canvas and not the outline, so each card of a Stack shows the part of
    // it at its own height.
    QLinearGradient shade(0, 0, 0, IconSide);
    shade.setColorAt(0, color.lighter(135));
    shade.setColorAt(1, color.darker(110));
    painter.setPen(QPen(color.darker(160), edge));
    painter.setBrush(shade);
    painter.drawPath(outline);
}

// The letters as large as fit the width, centred in the place.
void Letters(QPainter& painter, const QString& letters, const QRectF& place, qreal width, const QString& family,
             const QColor& behind) {
    QFont font(family);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    int size = letters.size() == 1 ? 11 : 9;
    // Two letters try 9, 8 and 7 pixels, one letter starts at 11. Size 6 is the floor and is used
    // unmeasured, even if the letters are still too wide.
    for (; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(letters) <= width) break;
    }
    // Needed when the loop runs out: size is then 6 while the font still holds 7.
    font.setPixelSize(size);
    painter.setFont(font);
    // Light colours get dark letters: Light's 0xE3B505 has a grey of 169 and takes dark ones,
    // Shop's 0xD9A21B has 159 and takes white.
    painter.setPen(qGray(behind.rgb()) > 165 ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white));
    painter.drawText(place, Qt::AlignCenter, letters);
}

// The bitmap with the colour key: a pixel less than half covered is
// magenta, the others are laid over white, where the icons are mostly shown.
QImage Flattened(const QImage& canvas) {
    QImage icon(IconSide, IconSide, QImage::Format_RGB888);
    const QRgb key = KeyColor.rgb();
    for (int y = 0; y < IconSide; ++y)
        for (int x = 0; x < IconSide; ++x) {
            // pixel() undoes the canvas's premultiplied alpha; the blending below needs the plain
            // channels.
            const QRgb pixel = canvas.pixel(x, y);
            const int alpha = qAlpha(pixel);
            auto over = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha)) / 255; };
            QRgb put = alpha < 128 ? key : qRgb(over(qRed(pixel)), over(qGreen(pixel)), over(qBlue(pixel)));
            // A covered pixel that comes out exactly magenta would turn transparent, so its red is
            // lowered by one.
            if (alpha >= 128 && (put & 0xFFFFFF) == (key & 0xFFFFFF)) put = qRgb(0xFE, 0x00, 0xFF);
            icon.setPixel(x, y, put);
        }
    return icon;
}

QImage Drawn(const Look& look, const QString& letters, const QString& fontFamily) {
    QImage canvas(IconSide, IconSide, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    switch (look.shape) {
    case Shape::Blank:
        break;
    case Shape::Start:
        Badge(painter, Outline(look.shape), look.color);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF({{6, 4}, {12.5, 8}, {6, 12}}));
        break;
    case Shape::Stack:
        // Three cards, the front one last.
        for (int card = 0; card < 3; ++card) {
            QPainterPath outline;
            // The cards start at (5.5, 0.5), (3, 3) and (0.5, 5.5); darker() gets 130, 115 and
            // 100, so the front card keeps the plain colour.
            outline.addRoundedRect(QRectF(5.5 - 2.5 * card, 0.5 + 2.5 * card, 10, 10), 2, 2);
            Badge(painter, outline, look.color.darker(100 + 15 * (2 - card)));
        }
        break;
    default: {
        Badge(painter, Outline(look.shape), look.color, look.shape == Shape::Ring ? 2 : 1);
        const bool bubble = look.shape == Shape::Bubble;
        const qreal width = look.shape == Shape::Diamond ? 11 : 13;
        // The bubble's letters are centred in its body, above the tail, and a diamond's get less
        // width because it narrows away from the middle.
        Letters(painter, letters, QRectF(0, bubble ? -0.5 : 0, IconSide, bubble ? 13 : IconSide), width, fontFamily,
                look.color);
    }
    }
    painter.end();
    return Flattened(canvas);
}

}  // namespace

QStringList CatalogueIconKeys(const QByteArray& catalogue, QString* error) {
    std::set<QString> keys;
    QXmlStreamReader reader(catalogue);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            const QString key = reader.attributes().value(QStringLiteral("icon")).toString();
            if (!key.isEmpty()) keys.insert(key);
        }
    // atEnd() is also true after a parse error, so the loop ends either way and only this test
    // tells them apart. Keys gathered before the error are dropped.
    if (reader.hasError()) {
        if (error) *error = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        return {};
    }
    return QStringList(keys.begin(), keys.end());
}

std::map<QString, QImage> DrawNodeIcons(const QStringList& keys, const QString& fontFamily) {
    // The set removes repeats and sorts, so the order of the caller's list has no influence on the
    // letters.
    std::set<QString> all(keys.begin(), keys.end());
    all.insert(QStringLiteral("."));
    all.insert(QStringLiteral("Collection"));
    std::map<QString, std::set<QString>> taken;  // letters by family
    std::map<QString, QImage> icons;
    for (const QString& key : all) {
        const Look look = LookOf(key);
        const QStringList choices = LetterChoices(look.name, look.shape == Shape::Circle);
        std::set<QString>& used = taken[look.family];
        // Stays in force when every choice is taken, and then two icons share letters. Normally
        // the loop finds a free one: "Actor.Mode" gets Mo, and "Actor.Move" after it Mv.
        QString letters = choices.front();
        for (const QString& choice : choices)
            if (!used.contains(choice)) {
                letters = choice;
                break;
            }
        used.insert(letters);
        icons[key] = Drawn(look, letters, fontFamily);
    }
    return icons;
}

}  // namespace tk::nodeicons
