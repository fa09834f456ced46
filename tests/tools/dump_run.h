#pragma once

// Runs tk-dump on a file, as the tools tests do.

#include "engine/base/types.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace tk {

struct DumpResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline DumpResult Dump(const QString& path) {
    QProcess process;
    process.start(QStringLiteral(TK_DUMP_PATH), {path});
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Writes the bytes to the path first.
inline DumpResult Dump(const QString& path, const Bytes& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    return Dump(path);
}

}  // namespace tk
