#pragma once

// One HTTP POST of multipart form data to the feedback server, for the
// feedback form and the bug report. Qt builds the body with a random
// boundary and the parts' headers, so no typed value can forge a part;
// https is checked against the system's certificates. The reply is kept up
// to a cap and handed back as text.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace tk {

struct FormField {
    QString Name;
    QString Value;  // sent as UTF-8
};

// A file sent after the fields as an attachment, read in chunks of at most
// FileChunkSize bytes.
inline constexpr int64_t FileChunkSize = 4096;
struct FormFile {
    QString Name;      // the part's name ("project")
    QString FileName;  // the name the server is told ("data.qrc")
    QString Path;      // the file read
};

class HttpPost : public QObject {
    Q_OBJECT

public:
    // The most of a reply that is kept; a longer reply fails the post.
    static constexpr int64_t ReplyLimit = 64 * 1024;

    explicit HttpPost(QObject* parent = nullptr);
    ~HttpPost() override;

    // Starts the post, dropping one that runs. A file that cannot be opened
    // fails the post (failed is emitted before Start returns).
    void Start(const QUrl& url, const std::vector<FormField>& fields, const FormFile* file = nullptr);
    // Drops the running post; nothing is emitted for it.
    void Abort();
    bool Running() const { return reply_ != nullptr; }

signals:
    // Bytes of the body sent so far, of total.
    void uploadProgress(int64_t sent, int64_t total);
    // The attachment's bytes read for sending so far, of its length.
    void fileProgress(int64_t read, int64_t length);
    // The whole request has gone out.
    void requestSent();
    // The server answered: the reply's body, whatever its status.
    void answered(const QString& body);
    // No answer: the network's error number and its description.
    void failed(int number, const QString& description);

private:
    void Finish();
    void Fail(int number, const QString& description);

    QNetworkAccessManager* manager_;
    QNetworkReply* reply_ = nullptr;
    QByteArray buffer_;
};

// "Network Error " with the number, ": " and the description: the text of
// the box that reports a failed post, titled NetworkErrorTitle.
inline const QString NetworkErrorTitle = QStringLiteral("Network Error");
QString NetworkErrorText(int number, const QString& description);

}  // namespace tk
