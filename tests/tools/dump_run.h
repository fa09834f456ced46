#pragma once

// Runs tk-dump on a file, as the tools tests do.

#include "engine/base/types.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tk {

struct DumpResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs tk-dump with the arguments, in the folder when one is given.
inline DumpResult RunDump(const QStringList& arguments, const QString& folder = {}) {
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TK_DUMP_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

inline DumpResult Dump(const QString& path) { return RunDump({path}); }

// Writes the bytes to the path first.
inline DumpResult Dump(const QString& path, const Bytes& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    return Dump(path);
}

}  // namespace tk
