/*
 * Sends form fields and an optional file as one request at a time and reports the outcome by
 * signals. Start builds the body and connects the reply, whose data gathers in buffer_ until
 * Finish hands it on or Fail gives up. reply_ is non-null exactly while a post runs, and it is
 * cleared before answered or failed is emitted, so a slot may call Start again.
 */
#include "editor/shell/http_post.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QHttpPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <functional>

namespace tk {

namespace {

constexpr int TransferTimeout = 60000;  // ms without progress

QHttpPart FieldPart(const FormField& field) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(field.Name));
    part.setBody(field.Value.toUtf8());
    return part;
}

// The attachment: reads of at most one chunk, each reported once read.
class ChunkedFile : public QFile {
public:
    ChunkedFile(const QString& path, QObject* parent, std::function<void(int64_t read)> report)
        : QFile(path, parent), report_(std::move(report)) {}

protected:
    // Returning less than was asked is allowed, and the caller reads on: a request for 10000 bytes
    // yields at most 4096. QIODevice moves pos() only after this returns, so at position 4096 a
    // full chunk reports 8192. End of file and errors report nothing.
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 read = QFile::readData(data, std::min<qint64>(maxSize, FileChunkSize));
        if (read > 0) report_(pos() + read);
        return read;
    }

private:
    std::function<void(int64_t read)> report_;
};

}  // namespace

QString NetworkErrorText(int number, const QString& description) {
    return QStringLiteral("Network Error %1: %2").arg(number).arg(description);
}

HttpPost::HttpPost(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

HttpPost::~HttpPost() { Abort(); }

void HttpPost::Abort() {
    if (reply_ == nullptr) return;
    QNetworkReply* reply = reply_;
    // abort() emits finished at once, so reply_ is cleared and the signals are cut first;
    // otherwise Finish would run for a dropped post. deleteLater is needed because Fail can bring
    // control here from one of the reply's own signals.
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void HttpPost::Start(const QUrl& url, const std::vector<FormField>& fields, const FormFile* file) {
    Abort();
    buffer_.clear();
    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const FormField& field : fields) body->append(FieldPart(field));
    if (file != nullptr) {
        // The device is a child of the body and is deleted with it. The length is taken once,
        // before sending starts.
        auto* device = new ChunkedFile(file->Path, body, [this, length = QFileInfo(file->Path).size()](int64_t read) {
            emit fileProgress(read, length);
        });
        // Unbuffered: every read reaches the file, so the reports follow the sending.
        if (!device->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            // No reply owns the body yet, so it is deleted by hand.
            delete body;
            emit failed(-1, QStringLiteral("%1 cannot be read.").arg(file->Path));
            return;
        }
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("attachment; name=\"%1\"; filename=\"%2\"").arg(file->Name, file->FileName));
        part.setRawHeader("Content-Transfer-Encoding", "binary");
        part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-msdownload"));
        part.setBodyDevice(device);
        body->append(part);
    }
    QNetworkRequest request(url);
    // An answer that moves elsewhere is shown, never followed with the body.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(TransferTimeout);
    reply_ = manager_->post(request, body);
    // post() does not take ownership, and the body must last as long as the upload; as the reply's
    // child it goes when the reply goes.
    body->setParent(reply_);
    connect(reply_, &QNetworkReply::uploadProgress, this,
            [this](qint64 sent, qint64 total) { emit uploadProgress(sent, total); });
    connect(reply_, &QNetworkReply::requestSent, this, &HttpPost::requestSent);
    connect(reply_, &QNetworkReply::readyRead, this, [this] {
        // Asks for one byte more than the limit, as that byte proves the reply too long: with
        // 65000 of 65536 held, up to 537 are read. Fail clears reply_, so nothing may use it
        // afterwards.
        buffer_ += reply_->read(ReplyLimit + 1 - buffer_.size());
        if (buffer_.size() > ReplyLimit)
            Fail(-1, QStringLiteral("The server's reply is longer than %1 KB.").arg(ReplyLimit / 1024));
    });
    connect(reply_, &QNetworkReply::finished, this, &HttpPost::Finish);
}

void HttpPost::Fail(int number, const QString& description) {
    Abort();
    emit failed(number, description);
}

void HttpPost::Finish() {
    QNetworkReply* reply = reply_;
    // A reply with an HTTP status is the server's answer, even a refusal.
    const bool answeredByServer = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // A 404 has a status and goes on to answered with its body; a refused connection has none and
    // ends in failed.
    if (reply->error() != QNetworkReply::NoError && !answeredByServer) {
        Fail(static_cast<int>(reply->error()), reply->errorString());
        return;
    }
    // Takes what arrived since the last readyRead, under the same limit.
    buffer_ += reply->read(ReplyLimit + 1 - buffer_.size());
    if (buffer_.size() > ReplyLimit) {
        Fail(-1, QStringLiteral("The server's reply is longer than %1 KB.").arg(ReplyLimit / 1024));
        return;
    }
    reply_ = nullptr;
    reply->disconnect(this);
    // This runs inside the reply's own finished signal, so the reply cannot be deleted directly.
    reply->deleteLater();
    emit answered(QString::fromUtf8(buffer_));
}

}  // namespace tk
