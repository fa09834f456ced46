#pragma once

// Small files for the tests of the resource update and the new-game window:
// a resource file's head with a body, written whole (its folder made first)
// and read back.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>

namespace tk::test {

// The version, sixteen identifier bytes all equal to idByte, and a body that
// tells the copies apart.
inline QByteArray ResourceFile(int32_t version, char idByte, const QByteArray& body) {
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes.append(char((uint32_t(version) >> shift) & 0xFF));
    bytes.append(QByteArray(16, idByte));
    return bytes + body;
}

inline void WriteTestFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// "<missing>" when the file cannot be read.
inline QByteArray ReadTestFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace tk::test
