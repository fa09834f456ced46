/*
 * Searches a folder tree for entries whose names match a wildcard pattern, and offers the same
 * matching on its own. The search recurses with a growing prefix, while the pattern is tested
 * against the bare name.
 */
#include "editor/shell/file_utilities.h"

#include <QDir>
#include <QFileInfo>

namespace tk {

namespace {

// Iterative matching with one back-track point for the last "*".
bool WildcardMatch(const QString& name, const QString& pattern) {
    // starP is the place of the last "*" and starN the name position where its run currently ends;
    // -1 means no star so far.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            // Lets the last star take one more character and retries. With "aab" and "*ab", "a"
            // matches, "b" fails on the second "a", and the retry from position 1 succeeds.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace

// Both sides are lowered first, because the matcher compares characters exactly.
bool MatchesWildcard(const QString& name, const QString& pattern) { return WildcardMatch(name.toLower(), pattern.toLower()); }

QStringList FindFilesRecursive(const QString& folder, const QString& pattern, bool foldersWanted,
                               const QString& prefix) {
    QStringList found;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const QString relative = prefix.isEmpty() ? name : prefix + QLatin1Char('/') + name;
        const bool isFolder = entry.isDir();
        // Searched whether or not the folder's own name matches, so a pattern limits the results
        // but not the depth.
        if (isFolder && !entry.isSymLink())
            found += FindFilesRecursive(entry.filePath(), pattern, foldersWanted, relative);
        if (isFolder == foldersWanted && MatchesWildcard(name, pattern)) found += relative;
    }
    return found;
}

}  // namespace tk
