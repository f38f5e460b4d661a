#pragma once

// Stand-in of the chat service's "getMessengerInfo" web request, reduced to what the
// account's status reading needs; the chat module (second generation) replaces it with its IHttpApi request.

#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkReply;

namespace ChatV2 {

/// Asks the account's session whether the chat service runs and under which task name
/// (the JSON key "messengerTaskName"). finished() comes once, also after a time-out.
class MessengerInfo : public QObject
{
    Q_OBJECT

public:
    struct Error
    {
        int kind = 0; ///< 0 none, 1 HTTP error, 2 service error
        QString text;
        int code = 0;
    };

    MessengerInfo(const XIMSSConnectionInfo& info, QObject* parent = nullptr);

    void setTimeout(int milliseconds) { m_timeout.setInterval(milliseconds); }
    void start();
    bool hasError() const { return m_error.kind != 0; }
    Error error() const { return m_error; }
    bool chatsAvailable() const { return !m_taskName.isNull(); }
    QString taskName() const { return m_taskName; }

Q_SIGNALS:
    void finished();

private:
    void onFinished();

    XIMSSConnectionInfo m_info;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timeout;
    Error m_error;
    QString m_taskName;
    bool m_done = false;
};

} // namespace ChatV2
