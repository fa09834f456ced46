#pragma once

// The on-screen message log: the texts shown over the game, each with its
// age. The session adds entries; the frame update ages them and removes
// those past their time.

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

struct MessageLogEntry {
    QString Text;
    int32_t Age = 0;  // ms
};

extern std::vector<MessageLogEntry> MessageLog;

}  // namespace tk
