/*
 * Reads the addresses in section "Addresses" of the editor settings file and turns them into
 * something the editor can open. ReadAddress looks up one key, while EditorAddresses loads the
 * file once and fills its array in the enum's order. ReadFeedbackServer passes two of those values
 * to ParseFeedbackServer, which keeps a server only when IsOpenableAddress accepts its address;
 * PageUrl later rebuilds page addresses from the kept parts.
 */
#include "editor/project/editor_addresses.h"

#include "editor/project/editor_paths.h"
#include "engine/io/ini.h"

#include <QUrl>

#include <optional>

namespace tk {

QString AddressKey(EditorAddress address) {
    switch (address) {
        case EditorAddress::WebSite: return QStringLiteral("Web Site");
        case EditorAddress::SiteName: return QStringLiteral("Site Name");
        case EditorAddress::SocialPage: return QStringLiteral("Social Page");
        case EditorAddress::SocialName: return QStringLiteral("Social Name");
        case EditorAddress::Forum: return QStringLiteral("Forum");
        case EditorAddress::Workspace: return QStringLiteral("Workspace");
        case EditorAddress::FeedbackServer: return QStringLiteral("Feedback Server");
        case EditorAddress::FeedbackServerName: return QStringLiteral("Feedback Server Name");
    }
    return {};
}

QString ReadAddress(EditorAddress address) {
    return ReadIniString(EditorSettingsFile(), QStringLiteral("Addresses"), AddressKey(address), {}).trimmed();
}

// One value per address, in the order of the list.
static_assert(static_cast<size_t>(EditorAddress::FeedbackServerName) + 1 == 8);

EditorAddresses::EditorAddresses() {
    const std::optional<IniDocument> file = IniDocument::Load(EditorSettingsFile());
    // A settings file that cannot be loaded leaves every value empty, the same as unset.
    if (!file) return;
    // The index is cast back to the enum, so the enumerators must run from 0 without gaps.
    for (size_t index = 0; index < values_.size(); ++index)
        values_[index] =
            file->ReadString(QStringLiteral("Addresses"), AddressKey(static_cast<EditorAddress>(index)), {}).trimmed();
}

bool IsOpenableAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // Text without a scheme parses as a bare path with no host, so it is refused here.
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

QString AddressPage(const QString& address, const QString& path) {
    if (address.isEmpty()) return {};
    // Every trailing "/" goes: "a//" with "/wiki/" or "wiki/" gives "a/wiki/".
    QString base = address;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return path.startsWith(QLatin1Char('/')) ? base + path : base + QLatin1Char('/') + path;
}

FeedbackServer ParseFeedbackServer(const QString& address, const QString& name) {
    if (!IsOpenableAddress(address)) return {};
    const QUrl url(address, QUrl::StrictMode);
    // Only scheme, host and port are kept; a path in the address is dropped.
    return {url.scheme().toLower(), url.host(), url.port(-1), name};
}

FeedbackServer ReadFeedbackServer() {
    const EditorAddresses addresses;
    return ParseFeedbackServer(addresses[EditorAddress::FeedbackServer], addresses[EditorAddress::FeedbackServerName]);
}

QUrl FeedbackServer::PageUrl(const QString& path) const {
    QUrl url;
    url.setScheme(Scheme);
    url.setHost(Host);
    url.setPort(Port);
    // The path must start with "/" because the URL has a host.
    url.setPath(path);
    return url;
}

QString FeedbackServer::AnswerTitle() const { return (Name.isEmpty() ? Host : Name) + QStringLiteral(" Says"); }

}  // namespace tk
