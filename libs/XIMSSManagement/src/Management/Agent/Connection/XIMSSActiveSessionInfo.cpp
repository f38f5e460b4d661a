#include "Agent/Connection/XIMSSActiveSessionInfo.h"

#include "LibAssertion/Assert.h"
#include "Types/Agent/ClientVersion.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

#include <cmath>

bool areSame(double a, double b)
{
    return std::fabs(a - b) <= 2.220446049250313e-16;
}

qint64 toQInt64(double value, bool* ok)
{
    constexpr double lowest = -9223372036854774784.0;
    constexpr double highest = 9223372036854774784.0;
    const bool fits = !(value < lowest || value > highest) && !std::isnan(value);
    if (ok) {
        *ok = fits;
    }
    return fits ? static_cast<qint64>(value) : 0;
}

XIMSSActiveSessionInfo::XIMSSActiveSessionInfo(const QJsonObject& object)
{
    fromQJsonObject(object);
}

XIMSSActiveSessionInfo::XIMSSActiveSessionInfo(const QJsonValue& value)
{
    fromQJsonObject(value.toObject());
}

void XIMSSActiveSessionInfo::setLoginAddress(const QString& address)
{
    m_loginAddress = QHostAddress(address);
}

void XIMSSActiveSessionInfo::setLoginTime(double seconds)
{
    if (areSame(seconds, InvalidLoginTime)) {
        m_loginTime = QDateTime();
        return;
    }
    bool ok = false;
    const qint64 value = toQInt64(seconds, &ok);
    if (!ok) {
        qWarning() << "Active session: login time" << seconds << "is no time, skipped";
    }
    m_loginTime = ok ? QDateTime::fromSecsSinceEpoch(value, Qt::UTC).toLocalTime() : QDateTime();
}

QString XIMSSActiveSessionInfo::deviceModel() const
{
    return m_otherValues.value(QStringLiteral("deviceModel")).toString();
}

QString XIMSSActiveSessionInfo::appVersion() const
{
    return m_otherValues.value(QStringLiteral("appVersion")).toString();
}

QString XIMSSActiveSessionInfo::osVersion() const
{
    return m_otherValues.value(QStringLiteral("osVersion")).toString();
}

QString XIMSSActiveSessionInfo::browser() const
{
    return m_otherValues.value(QStringLiteral("browser")).toString();
}

bool XIMSSActiveSessionInfo::isNull() const
{
    return m_id.isEmpty() && !m_isMySession && m_loginAddress.isNull() && m_loginTime.isNull() && m_protocol.isEmpty()
        && m_clientName.isEmpty() && m_platform.isEmpty() && m_otherValues.isEmpty();
}

bool XIMSSActiveSessionInfo::isMobile() const
{
    return !deviceModel().isEmpty();
}

bool XIMSSActiveSessionInfo::isWeb() const
{
    return !browser().isEmpty();
}

bool XIMSSActiveSessionInfo::isOffline() const
{
    const bool described = !m_clientName.isEmpty() || !appVersion().isEmpty() || !m_platform.isEmpty()
        || !osVersion().isEmpty() || !m_protocol.isEmpty();
    return m_loginAddress.isNull() && m_loginTime.isNull() && described;
}

bool XIMSSActiveSessionInfo::isUnknown() const
{
    return !m_protocol.isEmpty() && m_loginTime.isValid() && !m_loginAddress.isNull() && m_clientName.isEmpty()
        && m_platform.isEmpty() && m_otherValues.isEmpty();
}

bool XIMSSActiveSessionInfo::isDesktop() const
{
    return !isMobile() && !isWeb() && !isOffline() && !isUnknown();
}

void XIMSSActiveSessionInfo::fromQJsonObject(const QJsonObject& object)
{
    m_id = object.value(QStringLiteral("id")).toString();
    m_isMySession = object.value(QStringLiteral("isMySession")).toBool(false);
    setLoginAddress(object.value(QStringLiteral("loginAddress")).toString());
    setLoginTime(object.value(QStringLiteral("loginTime")).toDouble(InvalidLoginTime));
    m_protocol = object.value(QStringLiteral("protocol")).toString();

    const QJsonObject description = object.value(QStringLiteral("sessionInfo")).toObject();
    m_clientName = description.value(QStringLiteral("clientName")).toString();
    m_platform = description.value(QStringLiteral("platform")).toString();
    m_otherValues = description.toVariantMap();
    m_otherValues.remove(QStringLiteral("clientName"));
    m_otherValues.remove(QStringLiteral("platform"));
}

QByteArray XIMSSActiveSessionInfo::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("clientName"), m_clientName);
    object.insert(QStringLiteral("platform"), m_platform);
    object.insert(QStringLiteral("appVersion"), appVersion());
    object.insert(QStringLiteral("osVersion"), osVersion());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QVector<XIMSSActiveSessionInfo> XIMSSActiveSessionInfo::fromJson(const QByteArray& json)
{
    if (json.isEmpty()) {
        qWarning() << "Current JSON is empty!";
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        // The server's answer, not a broken invariant.
        qWarning().noquote()
            << QStringLiteral("Active sessions: JSON does not parse (%1), skipped").arg(error.errorString());
        return {};
    }
    const QJsonObject root = document.object();
    if (root.isEmpty()) {
        qCritical() << "Root json object is empty!";
        return {};
    }
    const QJsonArray sessions = root.value(QStringLiteral("activeSessions")).toArray();
    if (sessions.isEmpty()) {
        qCritical() << "Root array json object with name '" << QStringLiteral("activeSessions") << "' is empty!";
        return {};
    }
    QVector<XIMSSActiveSessionInfo> result;
    result.reserve(sessions.size());
    for (const QJsonValue& value : sessions) {
        result.append(XIMSSActiveSessionInfo(value.toObject()));
    }
    return result;
}

XIMSSActiveSessionInfo XIMSSActiveSessionInfo::current()
{
    XIMSSActiveSessionInfo info;
    info.m_isMySession = true;
    info.m_protocol = QStringLiteral("XIMSS");
    info.m_clientName = QStringLiteral("Maerlune");
    info.m_platform = QSysInfo::productType();
    info.m_otherValues.insert(QStringLiteral("appVersion"), XIMSS::clientVersion());
    info.m_otherValues.insert(QStringLiteral("osVersion"), QSysInfo::productVersion());
    return info;
}
