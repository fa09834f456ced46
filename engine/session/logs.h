#pragma once

// The run log ("log.txt": the steps of one play session, recreated by each
// session) and the error log ("ERROR.LOG" in GameUserFolder: the errors of
// every session, never emptied).
//
// Both hold text in the single-byte code page of the projects' files,
// Windows-1252: a character it cannot hold is written as one "?".

#include <QString>

#include <functional>

namespace tk {

inline const QString RunLogName = QStringLiteral("log.txt");
inline const QString ErrorLogName = QStringLiteral("ERROR.LOG");

// Creates the file at path for the run log, replacing an old one; a log
// already open is closed first. Every line is handed to the system as it is
// written, so a crash keeps what came before it. False when the file cannot
// be created: then no log is open and WriteLog does nothing.
bool OpenLog(const QString& path);
// Appends the text and CR LF to the open run log, all of it; nothing when
// no log is open. A line the disk refuses is dropped: the run log never
// stops the session.
void WriteLog(const QString& text);
// Closes the run log; afterwards no log is open.
void CloseLog();
bool IsLogOpen();

// Where ReportError shows a text while playing: the on-screen message log,
// with merging (the same text repeated soon after is counted). Set by the
// message log when it is built; without one the text goes only to the file.
// It belongs to the session's group of globals (SessionGlobals), whose Reset
// takes it away.
using MessageLogSink = std::function<void(const QString& text, bool merge)>;
void SetMessageLogSink(MessageLogSink sink);

// Written only by SetMessageLogSink (declared here for SessionGlobals' list).
extern MessageLogSink InstalledMessageLogSink;

// Appends the text and CR LF to ERROR.LOG in GameUserFolder (created when
// missing; line breaks in the text make it span several lines) and, while
// playing, shows it in the message log with each CR LF replaced by "¶".
// When ERROR.LOG cannot be opened or written the text is still shown, and
// goes to the run log instead; then tk::Error is raised with the reason.
void ReportError(const QString& text);

}  // namespace tk
