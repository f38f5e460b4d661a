#pragma once

#include "Transactions/Transaction.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <fmt/format.h>

/// The detached, copyable record of how a server request ended: response
/// code (-1 when no error is recorded), response text, the request's element
/// name and its priority. Stored as JSON with journalled offline changes.
///
/// JSON form: an object with "Name" (string), "Priority" (integer),
/// "ResponseCode" (integer) and "ResponseText" (string), and "Lasting" (true) for a record
/// marked lasting.
class TransactionErrorInfo
{
public:
    /// The empty record: code -1, empty texts, priority Low.
    TransactionErrorInfo();
    TransactionErrorInfo(int code, const QString& text, const QString& name);
    explicit TransactionErrorInfo(const QString& name);
    TransactionErrorInfo(int code, const QString& name);
    /// The empty record, then fromJson(@p json).
    explicit TransactionErrorInfo(const QVariant& json);
    /// The empty record, then fromTransaction(@p transaction).
    explicit TransactionErrorInfo(Transaction* transaction);

    int responseCode() const { return m_responseCode; }
    QString responseText() const { return m_responseText; }
    QString name() const { return m_name; }
    Transaction::Priority priority() const { return m_priority; }
    void setPriority(Transaction::Priority priority) { m_priority = priority; }

    /// Rejects (logs, keeps the field) a value below zero.
    void setResponseCode(int value);
    /// Rejects (logs, keeps the field) an empty value.
    void setResponseText(const QString& value);
    /// Rejects (logs, keeps the field) an empty value.
    void setName(const QString& value);

    /// Code -1 and both texts empty.
    bool isEmpty() const;
    bool isResponseTextEmpty() const { return m_responseText.isEmpty(); }
    /// Code 404 (package failed, connection down) or 499 (stopped), unless marked lasting.
    bool isBreakNetworkError() const;
    /// Code 499: the program stopped the request itself (a reconnection, a stop, a cancel); an
    /// expected event, not a failure of the server or the network.
    bool isStopped() const { return m_responseCode == 499; }
    /// The text of a request the program ended, unsent, because the connection went (code 404).
    static QString disconnectedText() { return QStringLiteral("Break prepare transaction because disconnected"); }
    /// A request that ended unsent because the connection went (a server restart, a new login):
    /// it is sent again once the connection is back, so this is an expected event as well.
    bool isDisconnected() const
    {
        return m_responseCode == 404 && m_responseText.compare(disconnectedText(), Qt::CaseInsensitive) == 0;
    }
    /// The text of a request that was sent and still waited for its answer when a new session
    /// replaced the one it was sent in (code 404): that server forgot it, as at its restart.
    static QString sessionEndedText() { return QStringLiteral("Break awaited transaction because the session ended"); }
    /// A request whose session a new one replaced before it was answered: an expected end of a
    /// server's restart, which the request's owner reads again or sends again as for a
    /// disconnection.
    bool isCutBySessionEnd() const
    {
        return m_responseCode == 404 && m_responseText.compare(sessionEndedText(), Qt::CaseInsensitive) == 0;
    }
    /// Stopped, ended by a disconnection or by the end of its session: an end the program made
    /// itself, which logs tell at info level rather than as a failure.
    bool isEndedByTheProgram() const { return isStopped() || isDisconnected() || isCutBySessionEnd(); }
    /// How the text of a request whose package the network failed begins (code 404): "Network
    /// error(<reply error>): <its text>".
    static QString networkErrorPrefix() { return QStringLiteral("Network error("); }
    /// Ended by the program or by the network under it (the server gone, the connection cut):
    /// never the server's own answer, a 404 "not found" among them. What such a request did or
    /// would have done is read or sent again once the connection is back.
    bool isCutByTheConnection() const
    {
        return isEndedByTheProgram() || (m_responseCode == 404 && m_responseText.startsWith(networkErrorPrefix()));
    }
    /// Writes toQString() through Qt's message routing, for owners that report there: at info
    /// for an end the program made itself, else as a critical.
    void logThroughQt() const;
    /// Marks the record as the server's lasting refusal although its code reads as a broken
    /// connection: the server's own 404 ("not found"), which the caller has told apart (the
    /// server confirmed that the object is gone). Such a change is not sent again.
    void setLasting(bool lasting) { m_lasting = lasting; }
    bool isLasting() const { return m_lasting; }

    /// A null string for an empty record; otherwise
    /// "Transaction '<name>' error occurred with code '<code>' and text '<text>'."
    QString toQString() const;
    QJsonObject toJsonObject() const;
    /// The indented JSON text as UTF-8 bytes in a QVariant (what the journal stores).
    QVariant toJson() const;
    /// Overwrites all four fields; missing or mistyped members give -1, "", "" and 0.
    void fromJsonObject(const QJsonObject& object);
    /// Parses the variant's bytes; a parse error is logged and changes nothing.
    void fromJson(const QVariant& json);
    /// Takes name, text (first letter upper-cased), code and priority of a finished transaction.
    void fromTransaction(Transaction* transaction);

private:
    int m_responseCode = -1;
    QString m_responseText;
    QString m_name;
    Transaction::Priority m_priority = Transaction::Low;
    bool m_lasting = false;
};

Q_DECLARE_METATYPE(TransactionErrorInfo)

template <>
struct fmt::formatter<TransactionErrorInfo> : fmt::formatter<std::string_view>
{
    template <typename FormatContext>
    auto format(const TransactionErrorInfo& value, FormatContext& ctx) const
    {
        const QByteArray utf8 = value.toQString().toUtf8();
        return fmt::formatter<std::string_view>::format(std::string_view(utf8.constData(), size_t(utf8.size())), ctx);
    }
};

/// Logs how a request ended (TransactionErrorInfo::toQString()) on a logger of Logging/Logger.h:
/// at info for a request the program ended itself (stopped, or cut by a disconnection), else as
/// a critical.
#define KLOG_TRANSACTION_FAILURE(logger, errorInfo)                                                                    \
    do {                                                                                                               \
        const TransactionErrorInfo& klog_failure_ = (errorInfo);                                                       \
        KLOG_AT(logger,                                                                                                \
            klog_failure_.isEndedByTheProgram() ? ::Kestrune::LoggerLevel::info : ::Kestrune::LoggerLevel::critical,   \
            "{}", klog_failure_.toQString());                                                                          \
    } while (false)
