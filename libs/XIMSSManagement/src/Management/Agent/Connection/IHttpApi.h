#pragma once

// The client of the server's chat helper page ("/sys/imserver.wtlx"): one POST whose JSON
// body names the session, an operation and its parameters, and whose answer is the result
// itself (a file, an image, a small JSON object). Downloads of more than MaxChunkSize bytes
// are fetched in pieces of that size.
//
// Every download ends with exactly one of success() or fail(code, text), then finished().
// The first error found stays: HTTP and network errors (TLS failures among them; the
// server's certificate is always verified), an error object of the service in the body, a
// piece that brings no bytes while bytes are still due, or the subclass's refusal of the
// result (complete()). Objects live on the GUI thread, where the one shared network manager
// is made on first use; the creator deletes a download (deferred) after finished().

#include "Logging/Logger.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

class IHttpApi : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 MaxChunkSize = 1048576;
    static constexpr qint64 InvalidSize = 0;

    enum class ErrorType { None = 0, Http = 1, Messenger = 2 };
    struct Error
    {
        ErrorType type = ErrorType::None;
        QString text;
        int code = 0;
    };

    /// Copies @p info: later changes of the account do not reach this download.
    IHttpApi(const XIMSSConnectionInfo& info, QObject* parent);
    ~IHttpApi() override;

    /// The network manager every download of the process shares; GUI thread only.
    static QNetworkAccessManager* manager();

    void setSize(qint64 size) { m_expectedSize = size; }
    qint64 expectedSize() const { return m_expectedSize; }
    /// A positive value arms a time-out for every request.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    void start();
    /// Ends a download in flight with fail(0, "Stopped by the client"); otherwise nothing.
    void stop();

    bool hasError() const { return m_error.type != ErrorType::None; }
    Error error() const { return m_error; }
    /// Every byte received so far.
    QByteArray receivedData() const { return m_data; }

    /// The page's address for @p info.
    static QUrl url(const XIMSSConnectionInfo& info);
    /// The compact request body; with @p offset, one piece of MaxChunkSize bytes from there.
    QByteArray payload(std::optional<qint64> offset = std::nullopt) const;

Q_SIGNALS:
    void finished();
    void success();
    void fail(int code, const QString& text);
    void progress(quint64 received, quint64 total);

protected:
    virtual QString operation() const = 0;
    virtual QJsonObject params() const = 0;
    /// Called once all bytes are in, before success(): an error given here fails the download.
    virtual std::optional<Error> complete() { return std::nullopt; }
    const XIMSSConnectionInfo& connectionInfo() const { return m_info; }
    Kestrune::Logger logger() const { return m_logger; }

private:
    void request(std::optional<qint64> offset);
    void onReadyRead();
    void onFinished();
    void end(const Error& error);
    void keepFirstError(const Error& error);

    XIMSSConnectionInfo m_info;
    Kestrune::Logger m_logger;
    QByteArray m_data;
    QPointer<QNetworkReply> m_reply;
    qint64 m_requestStart = 0;
    qint64 m_expectedSize = InvalidSize;
    std::chrono::milliseconds m_timeout { -1 };
    Error m_error;
    bool m_stopped = false;
    bool m_running = false;
};
