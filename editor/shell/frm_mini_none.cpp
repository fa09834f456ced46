/*
 * Fills an otherwise empty panel with the start page, loaded at the first showing or the first
 * SetBrowserVisible call. LoadPanel creates the browser and starts the fetch, and PageAnswered
 * then shows the HTML or removes the browser. web is null whenever there is no page to show, so
 * each use tests it.
 */
#include "editor/shell/frm_mini_none.h"

#include "editor/project/editor_addresses.h"
#include "editor/project/start_page.h"
#include "editor/project/translation.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTextBrowser>

namespace tk {

namespace {

// A page larger than this is not a start page.
constexpr qint64 PageLimit = 8 * 1024 * 1024;

// Shows the page's own text only: nothing it names is fetched or read.
class PageBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The manager is a child of owner and goes with it.
frmMiniNone::PageFetch NetworkFetch(QObject* owner) {
    auto* manager = new QNetworkAccessManager(owner);
    return [manager](const QUrl& address, const frmMiniNone::PageReady& ready) {
        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = manager->get(request);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            // abort also ends in finished, with an error set, so an oversized page reports
            // failure. Exactly 8388608 bytes still pass.
            if (received > PageLimit) reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, ready] {
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError) {
                ready(false, QString());
                return;
            }
            ready(true, QString::fromUtf8(reply->readAll()));
        });
    };
}

}  // namespace

frmMiniNone::frmMiniNone(QWidget* parent, PageFetch fetch) : QWidget(parent), fetch_(std::move(fetch)) {
    setObjectName(QStringLiteral("frmMiniNone"));
}

void frmMiniNone::SetBrowserVisible(bool visible) {
    if (!loaded_) LoadPanel();
    if (web) web->setVisible(visible);
}

void frmMiniNone::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_) LoadPanel();
}

void frmMiniNone::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutBrowser();
}

void frmMiniNone::LoadPanel() {
    // Set before anything can fail, so an empty address or a failed fetch is not tried again.
    loaded_ = true;
    const QString address = StartPageAddress(TranslationLanguage);
    // No workspace address: the editor is offline and the panel stays empty.
    if (address.isEmpty()) return;

    auto* browser = new PageBrowser(this);
    browser->setObjectName(QStringLiteral("web"));
    // Keeps the browser from following links itself; a click only emits anchorClicked.
    browser->setOpenLinks(false);
    const QUrl page(address);
    connect(browser, &QTextBrowser::anchorClicked, this, [page](const QUrl& link) {
        // Relative links are resolved against the page address before the check.
        const QUrl target = page.resolved(link);
        if (IsOpenableAddress(target.toString())) QDesktopServices::openUrl(target);
    });
    web = browser;
    LayOutBrowser();
    web->show();

    if (!fetch_) fetch_ = NetworkFetch(this);
    // The answer may arrive after the panel is destroyed; the QPointer is null by then.
    QPointer<frmMiniNone> self(this);
    fetch_(page, [self](bool ok, const QString& html) {
        if (self) self->PageAnswered(ok, html);
    });
}

void frmMiniNone::LayOutBrowser() {
    if (web) web->setGeometry(contentsRect());
}

void frmMiniNone::PageAnswered(bool ok, const QString& html) {
    if (!web) return;
    if (ok) {
        web->setHtml(html);
        return;
    }
    // A page that cannot be had leaves the panel empty.
    delete web;
    // Later layout and visibility calls test this pointer.
    web = nullptr;
}

}  // namespace tk
