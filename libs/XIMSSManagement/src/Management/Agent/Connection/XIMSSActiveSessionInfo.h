#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>

/// One session of the account as the server's session administration lists it, and the
/// description this client gives of itself.
class XIMSSActiveSessionInfo
{
public:
    /// The login time value that stands for a missing time.
    static constexpr double InvalidLoginTime = -1.0;

    XIMSSActiveSessionInfo() = default;
    explicit XIMSSActiveSessionInfo(const QJsonObject& object);
    explicit XIMSSActiveSessionInfo(const QJsonValue& value);

    QString id() const { return m_id; }
    void setId(const QString& id) { m_id = id; }
    bool isMySession() const { return m_isMySession; }
    void setIsMySession(bool value) { m_isMySession = value; }
    QHostAddress loginAddress() const { return m_loginAddress; }
    /// Parses the text as an address; an invalid one leaves a null address.
    void setLoginAddress(const QString& address);
    QDateTime loginTime() const { return m_loginTime; }
    /// Seconds since 1970-01-01 UTC, held in local time; -1 gives a null time.
    void setLoginTime(double seconds);
    QString protocol() const { return m_protocol; }
    void setProtocol(const QString& protocol) { m_protocol = protocol; }
    QString clientName() const { return m_clientName; }
    void setClientName(const QString& name) { m_clientName = name; }
    QString platform() const { return m_platform; }
    void setPlatform(const QString& platform) { m_platform = platform; }
    QMap<QString, QVariant> otherValues() const { return m_otherValues; }
    void setOtherValues(const QMap<QString, QVariant>& values) { m_otherValues = values; }

    QString deviceModel() const;
    QString appVersion() const;
    QString osVersion() const;
    QString browser() const;

    bool isNull() const;
    bool isMobile() const;
    bool isWeb() const;
    /// A described session that is not logged in.
    bool isOffline() const;
    /// A live session that gave no description.
    bool isUnknown() const;
    bool isDesktop() const;

    void fromQJsonObject(const QJsonObject& object);
    /// The self-description as compact JSON: clientName, platform, appVersion, osVersion.
    QByteArray toJson() const;

    /// The server's list ("activeSessions"); empty (and logged) when it cannot be read.
    static QVector<XIMSSActiveSessionInfo> fromJson(const QByteArray& json);
    /// The record that describes this client.
    static XIMSSActiveSessionInfo current();

private:
    QString m_id;
    bool m_isMySession = false;
    QHostAddress m_loginAddress;
    QDateTime m_loginTime;
    QString m_protocol;
    QString m_clientName;
    QString m_platform;
    QMap<QString, QVariant> m_otherValues;
};

/// True when the two values differ by at most 2^-52.
bool areSame(double a, double b);
/// The value truncated toward zero, or 0 with @p ok false when it does not fit a signed 64-bit integer.
qint64 toQInt64(double value, bool* ok);

Q_DECLARE_METATYPE(XIMSSActiveSessionInfo)
