#pragma once

// The pieces every line of compiled script text is made of.

#include <QString>
#include <QStringView>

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

// The position of the next CR LF at or after from, or -1.
inline qsizetype NextLineBreak(QStringView text, qsizetype from) {
    for (qsizetype at = text.indexOf(u'\r', from); at >= 0; at = text.indexOf(u'\r', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] == u'\n') return at;
    }
    return -1;
}

}  // namespace tk
