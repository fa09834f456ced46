#pragma once

// The bug report's rules without its window: what Send checks before any
// connection, the report's "info" text, the maps the report may concern and
// the upload's status line.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

inline const QString BugReportPath = QStringLiteral("/client/bug.php");
inline constexpr int BugProblemCount = 7;
// The problems 0 to 3 are errors; a report of 4 to 6 alone is questioned.
inline constexpr int BugErrorProblemCount = 4;

// What Send checks before any connection.
struct BugFormInput {
    QString User;
    QString Password;
    QString Email;
    bool ProjectChosen = false;
    std::array<bool, BugProblemCount> Problems{};
};
// The refusal Send shows in its "Error" box, or empty when it may go on.
QString BugSendRefusal(const BugFormInput& input);
// True when only non-error problems are ticked: Send asks "Hmm..." first.
bool AsksNonCrashQuestion(const std::array<bool, BugProblemCount>& problems);

// The report's "info" field.
struct BugInfo {
    QStringList Problems;  // the captions of the ticked boxes, in order
    QString Version;       // the editor's version, its minor part unpadded
    QString User;
    QString Email;
    QString Project;
    QString Description;
    QString Map;
    QString Objects;
};
QString BugInfoText(const BugInfo& info);
// "major.minor.revision" with the minor version unpadded.
QString BugInfoVersion(const QString& versionText);

// One map or interface of the map list.
struct BugMapChoice {
    QString FileName;  // without its extension
    QString DisplayName;
};
// The maps ("*.qmp") then the interfaces ("*.qui") of the folder, test
// copies ("~" names) and files whose head cannot be read left out.
std::vector<BugMapChoice> BugMapChoices(const QString& projectFolder);

// "Sent <sent> of <length> KB." in whole KB, halves to the even neighbour.
QString UploadStatusText(int64_t sent, int64_t length);

}  // namespace tk
