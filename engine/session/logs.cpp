#include "engine/session/logs.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <memory>

namespace tk {

namespace {

std::unique_ptr<QFile> runLog;

// Writes every byte; false when the file takes no more.
bool WriteAll(QFile& file, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote <= 0) return false;
        done += wrote;
    }
    return true;
}

// The text in the logs' code page: one byte per character (a pair of
// surrogates is one character).
QByteArray EncodeLogText(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text.toUcs4()) bytes.push_back(EncodeWindows1252(c));
    return bytes;
}

}  // namespace

bool OpenLog(const QString& path) {
    CloseLog();
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: each line goes to the system as it is written.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return false;
    runLog = std::move(file);
    return true;
}

void WriteLog(const QString& text) {
    if (!runLog) return;
    WriteAll(*runLog, EncodeLogText(text + QStringLiteral("\r\n")));
}

void CloseLog() { runLog.reset(); }

bool IsLogOpen() { return runLog != nullptr; }

void SetMessageLogSink(MessageLogSink sink) { InstalledMessageLogSink = std::move(sink); }

namespace {

// Empty when the line was appended; otherwise why it was not.
QString AppendToErrorLog(const QString& text) {
    if (GameUserFolder.isEmpty()) return QStringLiteral("The error log cannot be written: no user folder is set.");
    const QString path = QDir(GameUserFolder).filePath(ErrorLogName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return QStringLiteral("The error log \"%1\" cannot be opened: %2").arg(path, file.errorString());
    if (!WriteAll(file, EncodeLogText(text + QStringLiteral("\r\n"))) || !file.flush())
        return QStringLiteral("The error log \"%1\" cannot be written: %2").arg(path, file.errorString());
    return QString();
}

}  // namespace

void ReportError(const QString& text) {
    // Shown first: a disk too full for the save that failed may well be
    // too full for its line in the error log.
    const MessageLogSink& messageLog = InstalledMessageLogSink;
    if (PlayingFlag && messageLog) {
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\u00B6"));
        messageLog(shown, true);
    }
    const QString failure = AppendToErrorLog(text);
    if (failure.isEmpty()) return;
    WriteLog(text);
    Fail(failure);
}

}  // namespace tk
