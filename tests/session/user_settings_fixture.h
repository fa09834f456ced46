#pragma once

// The user settings file of the game user folder in force, as the tests of
// its readers and writers see it.

#include "engine/session/builtin_boxes.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <gtest/gtest.h>

namespace tk::test {

// Call through ASSERT_NO_FATAL_FAILURE.
inline void WriteUserSettings(const QByteArray& bytes) {
    QFile file(UserSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Empty when the file is missing.
inline QByteArray UserSettingsBytes() {
    QFile file(UserSettingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's key lines in order, without blanks and line ends.
inline QList<QByteArray> UserSettingsKeyLines() {
    QList<QByteArray> lines;
    for (const QByteArray& line : UserSettingsBytes().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith('[')) lines.push_back(trimmed);
    }
    return lines;
}

}  // namespace tk::test
