#pragma once

// The key by which names from scripts and files are compared: trimmed of
// spaces only and lower-cased. A tab or a line break belongs to the name,
// so a field read from a file and a scripting ID typed in a script meet
// under one key.

#include <QString>

namespace tk {

inline QString NameKey(const QString& name) {
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && name[first] == u' ') ++first;
    while (last > first && name[last - 1] == u' ') --last;
    return name.mid(first, last - first).toLower();
}

}  // namespace tk
