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
    }
    return {};
}

QString ReadAddress(EditorAddress address) {
    return ReadIniString(EditorSettingsFile(), QStringLiteral("Addresses"), AddressKey(address), {}).trimmed();
}

// One value per address, in the order of the list.
static_assert(static_cast<size_t>(EditorAddress::FeedbackServer) + 1 == 7);

EditorAddresses::EditorAddresses() {
    const std::optional<IniDocument> file = IniDocument::Load(EditorSettingsFile());
    if (!file) return;
    for (size_t index = 0; index < values_.size(); ++index)
        values_[index] =
            file->ReadString(QStringLiteral("Addresses"), AddressKey(static_cast<EditorAddress>(index)), {}).trimmed();
}

bool IsOpenableAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

QString AddressPage(const QString& address, const QString& path) {
    if (address.isEmpty()) return {};
    QString base = address;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return path.startsWith(QLatin1Char('/')) ? base + path : base + QLatin1Char('/') + path;
}

}  // namespace tk
