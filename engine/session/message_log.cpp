/*
 * Keeps the on-screen log as a list with new entries at the end and paints it from the last entry
 * upward. AddSystemMessage builds an entry's glyphs when it is added or repeated, and
 * DrawMessageLog only reads them, together with the line count for the position and the age for
 * the colours.
 */
#include "engine/session/message_log.h"

#include "engine/base/conversions.h"
#include "engine/model/message_log.h"
#include "engine/render/direct3d.h"
#include "engine/render/font_text.h"
#include "engine/session/logs.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

constexpr int32_t LogFont = 0;
constexpr uint32_t TopColour = 0x00FFFFFFu;
constexpr uint32_t BottomColour = 0x00909090u;
constexpr uint32_t ShadowColour = 0x00000000u;
constexpr double FullAlpha = 255.0;
constexpr double ShadowAlpha = 128.0;

QString ShownText(const MessageLogEntry& entry) {
    if (entry.Count <= 1) return entry.Text;
    return entry.Text + QStringLiteral(" x") + QString::number(entry.Count);
}

// Without a font the entry keeps the shown text's bytes in the logs' code
// page, and its line count as it was.
void BuildGlyphs(MessageLogEntry& entry) {
    const QString shown = ShownText(entry);
    if (FontLoaded()) {
        entry.Glyphs = WrapText(LogFont, shown, ScreenWidth, entry.LineCount);
        return;
    }
    entry.Glyphs.clear();
    // Going through uint8_t keeps codes above 127 positive in the 16-bit glyph.
    for (const char32_t c : shown.toUcs4()) entry.Glyphs.push_back(int16_t(uint8_t(EncodeWindows1252(c))));
}

int32_t WithAlpha(uint32_t colour, double alpha) {
    const uint32_t a = uint32_t(std::clamp(std::nearbyint(alpha), 0.0, 255.0));
    // The colour's top byte must be 0, since the alpha is merged in with an OR.
    return int32_t((a << 24) | colour);
}

}  // namespace

void AddSystemMessage(const QString& text, bool merge) {
    if (merge) {
        for (MessageLogEntry& entry : MessageLog) {
            if (entry.Age >= MessageMergeAge || entry.Text != text) continue;
            entry.Age = 0;
            ++entry.Count;
            // The count is part of the shown text and may wrap it onto another line, so glyphs and
            // line count are rebuilt. Text itself stays without the count, so later repeats still
            // match.
            BuildGlyphs(entry);
            return;
        }
    }
    MessageLogEntry entry;
    entry.Text = text;
    BuildGlyphs(entry);
    MessageLog.push_back(std::move(entry));
}

void InstallMessageLogSink() { SetMessageLogSink(AddSystemMessage); }

MessageLogColours MessageLogColoursAt(int32_t age) {
    // At age 12500 half the fade time is over: opacity 0.5 gives the top and bottom colours alpha
    // 128 and the shadow 64.
    const double opacity =
        age < MessageMergeAge ? 1.0 : std::max(0.0, 1.0 - double(age - MessageMergeAge) / MessageFadeTime);
    return {WithAlpha(TopColour, FullAlpha * opacity), WithAlpha(BottomColour, FullAlpha * opacity),
            WithAlpha(ShadowColour, ShadowAlpha * opacity)};
}

void DrawMessageLog(int32_t screenHeight) {
    if (!FontLoaded()) return;
    const int64_t lineHeight = FontLineHeight(LogFont);
    int64_t y = screenHeight;
    for (size_t i = MessageLog.size(); i-- > 0;) {
        const MessageLogEntry& entry = MessageLog[i];
        // Moved up before drawing, because y is the entry's top: on a 480 pixel screen with 16
        // pixel lines, a last entry of two lines starts at 448. Fully faded entries still take
        // their room.
        y -= int64_t(entry.LineCount) * lineHeight;
        const MessageLogColours c = MessageLogColoursAt(entry.Age);
        GlyphRunStyle style{c.top, c.bottom, c.shadow, int32_t(lineHeight)};
        style.textureBound = true;
        DrawGlyphRun(LogFont, entry.Glyphs, 0, int32_t(entry.Glyphs.size()) - 1, 0,
                     int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), style);
    }
}

}  // namespace tk
