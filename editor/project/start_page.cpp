/*
 * Builds the start page's address by adding version and language to the query of the workspace
 * address, keeping any items already there.
 */
#include "editor/project/start_page.h"

#include "editor/project/editor_addresses.h"
#include "editor/project/editor_paths.h"

#include <QUrl>
#include <QUrlQuery>

namespace tk {

QString StartPageAddress(const QString& workspace, const QString& version, const QString& language) {
    if (!IsOpenableAddress(workspace)) return {};
    QUrl url(workspace);
    // An address with only a host gets "/" before its query.
    if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
    QUrlQuery query(url);
    // Encoded beforehand because QUrlQuery leaves a plus sign as it is, and servers commonly read
    // that as a blank.
    query.addQueryItem(QStringLiteral("version"), QString::fromLatin1(QUrl::toPercentEncoding(version)));
    const QString code =
        language.isEmpty() || language == QLatin1String("English") ? QStringLiteral("en") : language;
    query.addQueryItem(QStringLiteral("setlang"), QString::fromLatin1(QUrl::toPercentEncoding(code)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString StartPageAddress(const QString& language) {
    return StartPageAddress(ReadAddress(EditorAddress::Workspace), EditorVersionText(), language);
}

}  // namespace tk
