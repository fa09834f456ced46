// The start page's address: the workspace page told the editor's version and
// language, percent-encoded; none while the editor has no workspace address.

#include "editor/project/start_page.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Checks how StartPageAddress joins a workspace address, a version and a language into one URL,
// and that it answers with an empty string when the address is not http or https. Exact strings
// are compared first, then a query is decoded again to show that nothing was lost.
TEST(StartPage, TheAddressCarriesTheVersionAndTheLanguageCode) {
    const QString workspace = QStringLiteral("https://maker.example/workspace");
    EXPECT_EQ(StartPageAddress(workspace, QStringLiteral("1.002.030"), QStringLiteral("English")),
              QStringLiteral("https://maker.example/workspace?version=1.002.030&setlang=en"));
    EXPECT_EQ(StartPageAddress(workspace, QStringLiteral("1.002.030"), QString()),
              QStringLiteral("https://maker.example/workspace?version=1.002.030&setlang=en"));
    // A bare host gets a "/" before the query, and a language code such as "de" passes through,
    // where "English" became "en".
    EXPECT_EQ(StartPageAddress(QStringLiteral("http://maker.example"), QStringLiteral("2.000.001"), QStringLiteral("de")),
              QStringLiteral("http://maker.example/?version=2.000.001&setlang=de"));

    // Left unencoded, "&" would start a new query item and "#" would end the query.
    const QString odd = StartPageAddress(workspace, QStringLiteral("1 &2"), QStringLiteral(u"x y&z=+ü#"));
    EXPECT_EQ(odd, QStringLiteral("https://maker.example/workspace?version=1%20%262&setlang=x%20y%26z%3D%2B%C3%BC%23"));
    const QUrlQuery query{QUrl(odd)};
    EXPECT_EQ(query.queryItemValue(QStringLiteral("setlang"), QUrl::FullyDecoded), QStringLiteral(u"x y&z=+ü#"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("version"), QUrl::FullyDecoded), QStringLiteral("1 &2"));
}

TEST(StartPage, WithoutAWebAddressThereIsNoPage) {
    for (const char* workspace : {"", "file:///home/user/page.html", "ftp://maker.example/", "maker.example"}) {
        EXPECT_EQ(StartPageAddress(QString::fromLatin1(workspace), QStringLiteral("1.000.000"), QStringLiteral("de")),
                  QString())
            << workspace;
    }
}

}  // namespace
}  // namespace tk
