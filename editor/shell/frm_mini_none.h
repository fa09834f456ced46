#pragma once

// The start page: the panel shown when no editor panel is, holding a browser
// "web" with the maker's online workspace page. Commands that load hide the
// browser and draw their progress into the panel instead.

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QTextBrowser;

namespace tk {

class frmMiniNone : public QWidget {
    Q_OBJECT

public:
    // Hands the page's HTML to the panel, or reports that it failed.
    using PageReady = std::function<void(bool ok, const QString& html)>;
    // Fetches the page at the address and answers through the callback,
    // possibly later (from the event loop).
    using PageFetch = std::function<void(const QUrl& address, PageReady ready)>;

    // The page (for the loaded language) is fetched through the function
    // given; the default fetches it over HTTP (a GET). The answer is shown as
    // HTML without scripts or resources of its own; its links open in the
    // system's browser, web addresses only.
    explicit frmMiniNone(QWidget* parent = nullptr, PageFetch fetch = {});

    // Loads the panel when it was not yet loaded, then shows or hides the
    // browser; nothing more when there is none.
    void SetBrowserVisible(bool visible);

    // The browser; null before the panel is loaded, with no address to show
    // and after a failed load.
    QTextBrowser* web = nullptr;

    // The area the loading screen draws into.
    QSize InnerSize() const { return contentsRect().size(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadPanel();
    void LayOutBrowser();
    void PageAnswered(bool ok, const QString& html);

    PageFetch fetch_;
    bool loaded_ = false;
};

}  // namespace tk
