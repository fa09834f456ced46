#pragma once

// Adding to the on-screen message log (model/message_log.h): the errors
// ReportError shows while playing, merged with a young entry of the same
// text, and the lines scripts write; and the log drawn over the frame.

#include <QString>

#include <cstdint>

namespace tk {

// An entry younger than this takes a repeat of its text; older ones fade.
inline constexpr int32_t MessageMergeAge = 10000;
inline constexpr int32_t MessageFadeTime = 5000;

// With merge, a repeat of the text of the oldest entry younger than
// MessageMergeAge counts on that entry (its age back to 0, " x" and the
// count after the text); otherwise a new entry at the end.
void AddSystemMessage(const QString& text, bool merge);

// Makes AddSystemMessage the sink of ReportError (StartEngine calls it).
void InstallMessageLogSink();

// The colours an entry of this age is drawn in.
struct MessageLogColours {
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t shadow = 0;
};
MessageLogColours MessageLogColoursAt(int32_t age);

// The log in font 0 from the bottom of the screen upward, the newest entry
// lowest, left-aligned at x 0; nothing without a font. The caller has bound
// font 0's texture.
void DrawMessageLog(int32_t screenHeight);

}  // namespace tk
