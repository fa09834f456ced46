/*
 * Holds the decisions and texts of a bug report as functions that share no state, so the window
 * only passes in what was entered. BugSendRefusal comes first, and later steps lean on what it
 * lets through: AsksNonCrashQuestion on at least one ticked problem, BugInfoText on a user or an
 * e-mail address but not both. Only BugMapChoices reads from disk.
 */
#include "editor/project/bug_report.h"

#include "editor/project/map_entries.h"
#include "engine/base/error.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

// Halves go to the even neighbour in the default rounding mode.
int64_t WholeKilobytes(int64_t bytes) { return static_cast<int64_t>(std::nearbyint(static_cast<double>(bytes) / 1024.0)); }

}  // namespace

QString BugSendRefusal(const BugFormInput& input) {
    // One filled field already counts as an account here. A user name alone is refused for the
    // missing password, and a user name with an e-mail address is refused for giving both.
    const bool account = !input.User.isEmpty() || !input.Password.isEmpty();
    const bool fullAccount = !input.User.isEmpty() && !input.Password.isEmpty();
    if (!fullAccount && input.Email.isEmpty())
        return QStringLiteral(
            "You must either provide your user name and password, or an e-mail address to submit a bug report.");
    if (account && !input.Email.isEmpty())
        return QStringLiteral("You must only specify your user name and password, or an e-mail address, not both.");
    if (!input.ProjectChosen) return QStringLiteral("You must select a project to submit.");
    if (std::none_of(input.Problems.begin(), input.Problems.end(), [](bool ticked) { return ticked; }))
        return QStringLiteral("You must pick a problem from the left.");
    return {};
}

bool AsksNonCrashQuestion(const std::array<bool, BugProblemCount>& problems) {
    // Looks at problems 0 to 3 alone: ticking 5 gives true, 2 and 5 give false. With nothing
    // ticked it is true as well.
    return std::none_of(problems.begin(), problems.begin() + BugErrorProblemCount, [](bool ticked) { return ticked; });
}

QString BugInfoVersion(const QString& versionText) {
    QStringList parts = versionText.split(QLatin1Char('.'));
    // "2.05.1" becomes "2.5.1". A text without exactly three parts is returned as it came.
    if (parts.size() == 3) parts[1] = QString::number(parts[1].toInt());
    return parts.join(QLatin1Char('.'));
}

QString BugInfoText(const BugInfo& info) {
    const QString end = QStringLiteral("\r\n");
    QString text = QStringLiteral("Problem(s):") + end;
    for (const QString& problem : info.Problems) text += problem + end;
    text += end + QStringLiteral("Version:") + end + info.Version + end;
    // Joined without a separator, since a form that passed BugSendRefusal has one of the two
    // empty.
    text += end + QStringLiteral("User:") + end + info.User + info.Email + end;
    text += end + QStringLiteral("Project:") + end + info.Project + end;
    text += end + QStringLiteral("Description:") + end + info.Description + end;
    text += end + QStringLiteral("Map:") + end + info.Map + end;
    text += end + QStringLiteral("Objects:") + end + info.Objects + end + end;
    return text;
}

std::vector<BugMapChoice> BugMapChoices(const QString& projectFolder) {
    std::vector<BugMapChoice> choices;
    const QDir folder(projectFolder);
    // One pass for each pattern keeps all maps ahead of the interfaces; a single listing would mix
    // them by name.
    for (const QString& pattern : {QStringLiteral("*.qmp"), QStringLiteral("*.qui")}) {
        for (const QString& name : folder.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            if (name.contains(QLatin1Char('~'))) continue;
            MapEntry entry;
            QString path = projectFolder;
            try {
                PeekMapHeader(entry, name, path);
            } catch (const Error&) {
                continue;  // a head that cannot be read names nothing to choose
            }
            // Both extensions are four characters long with their dot.
            choices.push_back({name.chopped(4), entry.DisplayName});
        }
    }
    return choices;
}

// 1536 bytes are 1.5 KB and show as 2, and 2560 bytes are 2.5 KB and also show as 2.
QString UploadStatusText(int64_t sent, int64_t length) {
    return QStringLiteral("Sent %1 of %2 KB.").arg(WholeKilobytes(sent)).arg(WholeKilobytes(length));
}

}  // namespace tk
