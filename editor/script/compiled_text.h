#pragma once

// The pieces every line of compiled script text is made of.

#include <QString>

namespace tk {

inline const QString& ScriptLineBreak() {
    static const QString text = QStringLiteral("\r\n");
    return text;
}

// One indentation step.
inline const QString& IndentStep() {
    static const QString text = QStringLiteral("    ");
    return text;
}

// Appends indent, the text and a line break.
inline void AppendLine(QString& out, const QString& indent, const QString& text) {
    out += indent;
    out += text;
    out += ScriptLineBreak();
}

}  // namespace tk
