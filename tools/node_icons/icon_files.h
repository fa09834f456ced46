#pragma once

// A node icon's file in the icon set: the icon's key with every "*" written
// "#" (file names cannot hold "*", the keys of indexed objects do) and
// ".bmp"; a 16 × 16 bitmap whose magenta 0xFF00FF is transparent.

#include <QColor>
#include <QString>

namespace tk::nodeicons {

inline constexpr int IconSide = 16;
inline const QColor KeyColor{0xFF, 0x00, 0xFF};

inline QString IconFileName(const QString& key) { return QString(key).replace(u'*', u'#') + QStringLiteral(".bmp"); }

// The key of a file name: without its extension, "#" read as "*".
inline QString IconKeyOfFile(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return QString(dot < 0 ? fileName : fileName.left(dot)).replace(u'#', u'*');
}

}  // namespace tk::nodeicons
