#pragma once

// The on-screen message log: the texts shown over the game, each with its
// age. The session adds entries; the frame update ages them and removes
// those past their time; the frame drawer draws them from their glyphs.

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

struct MessageLogEntry {
    // As added, without the repeat count.
    QString Text;
    int32_t Age = 0;  // ms since added or last repeated
    // The shown text (Text, then " x" and Count once repeated) as font 0's
    // glyphs wrapped to the screen width; without a font, its bytes in the
    // logs' code page.
    std::vector<int16_t> Glyphs{};
    int32_t LineCount = 0;
    // How often the text was added while the entry lived.
    int32_t Count = 1;
};

extern std::vector<MessageLogEntry> MessageLog;

}  // namespace tk
