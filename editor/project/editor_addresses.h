#pragma once

// The maker's addresses that the editor opens: its web site, its page on a
// social network, its forum, the online workspace page of the start page and
// the server of feedback posts. Each is a setting of the editor settings
// file (section "Addresses"), empty by default; an empty address hides or
// skips whatever would open it. Only http and https addresses are ever
// opened.

#include <QString>
#include <QUrl>

#include <array>
#include <cstddef>

namespace tk {

enum class EditorAddress {
    WebSite,      // "Web Site": the home page; Help's pages are paths below it
    SiteName,     // "Site Name": the caption of the first link button, "Visit " + name
    SocialPage,   // "Social Page": the maker's page on a social network
    SocialName,   // "Social Name": that network's name, the second link button's caption + " Page"
    Forum,        // "Forum": named in the start-up failure box
    Workspace,    // "Workspace": the start page's online workspace page
    FeedbackServer,  // "Feedback Server": where feedback and bug reports are posted
    FeedbackServerName,  // "Feedback Server Name": its name in the title of its answers, "<name> Says"
};

// The setting's key in section "Addresses".
QString AddressKey(EditorAddress address);
// The setting's value, trimmed; empty when unset.
QString ReadAddress(EditorAddress address);

// Every address from one read of the settings file.
class EditorAddresses {
public:
    EditorAddresses();
    const QString& operator[](EditorAddress address) const { return values_[static_cast<size_t>(address)]; }

private:
    std::array<QString, 8> values_;
};
// True for an address whose scheme is http or https and that has a host.
bool IsOpenableAddress(const QString& address);
// The address followed by the path ("/wiki/"), one "/" between them; empty
// when the address is empty.
QString AddressPage(const QString& address, const QString& path);

// The server that feedback and bug reports are posted to: the scheme, host
// and port of the "Feedback Server" address, and the name its answers are
// shown under. Unset (an empty or unusable address) disables both.
struct FeedbackServer {
    QString Scheme;
    QString Host;
    int Port = -1;  // -1: the scheme's own
    QString Name;
    bool IsSet() const { return !Host.isEmpty(); }
    // The address of the page at the path ("/client/bug.php") on the server.
    QUrl PageUrl(const QString& path) const;
    // The title of a box showing the server's answer: the name (else the
    // host) followed by " Says".
    QString AnswerTitle() const;
};
FeedbackServer ReadFeedbackServer();
FeedbackServer ParseFeedbackServer(const QString& address, const QString& name);

}  // namespace tk
