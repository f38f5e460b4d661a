/*
 * Holds an account's presence, status message and mail address for password recovery, and passes
 * the trusted-address preferences on to their own object. Values come in from the preferences
 * through update(), and changes made by the user go out through setStatusInfo() or
 * setMailPasswordRecovery() as a transaction and a stored preference. The fields may be read from
 * several threads, so m_mutex guards them.
 */
#include "Agent/AgentSettings.h"

#include "Agent/XIMSSAgent.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TwoFactorRequests.h"

#include <LibAssertion/Assert.h>

#include <QDomDocument>
#include <QMutexLocker>
#include <QXmlStreamWriter>

AgentSettings::AgentSettings(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_trustedAddresses(new TrustedAddresses(agent))
{
    // A queued connection between threads can carry the status only once its type is registered.
    qRegisterMetaType<XIMSS::PeerStatus>("XIMSS::PeerStatus");
    // These are the four names that update() handles, so a new preference has to be added in both
    // places.
    m_parameters = QStringList { QStringLiteral("presence"), QStringLiteral("RecoverPassword"),
        QStringLiteral("CanChangeTrustedAddresses"), QStringLiteral("TrustedAddresses") };
}

XIMSS::PeerStatus AgentSettings::status() const
{
    QMutexLocker locker(&m_mutex);
    return m_status;
}

QString AgentSettings::statusMessage() const
{
    QMutexLocker locker(&m_mutex);
    return m_statusMessage;
}

QString AgentSettings::mailPasswordRecovery() const
{
    QMutexLocker locker(&m_mutex);
    return m_mailPasswordRecovery;
}

// A status without a word gives an empty string that is not null.
QString AgentSettings::toQString(XIMSS::PeerStatus status)
{
    const QString word = XIMSS::peerStatusWord(status);
    return word.isNull() ? QString("") : word;
}

XIMSS::PeerStatus AgentSettings::fromQString(const QString& text)
{
    return XIMSS::peerStatusFromWord(text);
}

// Builds the text that updatePresence() later reads back, so the key names in both must agree. The
// "statusHistory" entry is written without content, and the writer escapes special characters in
// the message.
QString AgentSettings::presenceXml(XIMSS::PeerStatus status, const QString& message)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(QStringLiteral("presence"));
    const auto subKey = [&writer](const QString& key, const QString& text) {
        writer.writeStartElement(QStringLiteral("subKey"));
        writer.writeAttribute(QStringLiteral("key"), key);
        if (!text.isEmpty()) {
            writer.writeCharacters(text);
        }
        writer.writeEndElement();
    };
    subKey(QStringLiteral("presence"), toQString(status));
    subKey(QStringLiteral("status"), message);
    subKey(QStringLiteral("statusHistory"), QString());
    writer.writeEndElement();
    return xml;
}

// Stores the new state first, so status() returns it even when no preferences manager is there to
// save it. A Null status changes nothing. With send off, no transaction starts, and the preference
// is set with the same flag off.
void AgentSettings::setStatusInfo(
    XIMSS::PeerStatus status, const QString& message, bool send, tran_SetPresence::Type type)
{
    QMutexLocker locker(&m_mutex);
    if (status == XIMSS::PeerStatus::Null) {
        LIB_ASSERT(status != XIMSS::PeerStatus::Null, "Unknown peer status!");
        return;
    }
    m_status = status;
    m_statusMessage = message;
    auto* settings = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    if (!settings) {
        LIB_ASSERT(settings, "Current pref settings manager equal nullptr!");
        return;
    }
    const QString xml = presenceXml(status, message);
    if (send) {
        const bool isMobile = m_agent->getConnectionInfo() && m_agent->getConnectionInfo()->getIsMobile();
        m_agent->startTransaction(new tran_SetPresence(status, isMobile, message, type));
    }
    KLOG_DEBUG(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Send presence XML\n{}", xml);
    settings->setValue(QStringLiteral("presence"), xml, send);
}

void AgentSettings::setStatus(XIMSS::PeerStatus status)
{
    // statusMessage() takes the lock and releases it before setStatusInfo() locks again; the
    // current message is kept in the stored XML although only the status is being changed.
    setStatusInfo(status, statusMessage(), true, tran_SetPresence::StatusOnly);
}

void AgentSettings::setStatusMessage(const QString& message)
{
    setStatusInfo(status(), message, true, tran_SetPresence::StatusWithMessage);
}

// Differs from setStatus() in that it sends no presence transaction.
void AgentSettings::setOfflineStatus()
{
    setStatusInfo(XIMSS::PeerStatus::Offline, statusMessage(), false, tran_SetPresence::StatusOnly);
}

// Nothing is stored here. The address takes effect in onSetMailPasswordRecoveryFinished(), after
// the server has accepted it.
void AgentSettings::setMailPasswordRecovery(const QString& email, const QString& currentPassword)
{
    if (email.isEmpty()) {
        LIB_ASSERT(!email.isEmpty(), "Current email for password recovery is empty!");
        return;
    }
    if (!m_agent) {
        return;
    }
    m_agent->startTransaction(new tran_SetMailPasswordRecovery(
        email, currentPassword, this, [this](Transaction* t) { onSetMailPasswordRecoveryFinished(t); }));
}

void AgentSettings::onSetMailPasswordRecoveryFinished(Transaction* transaction)
{
    auto* request = dynamic_cast<tran_SetMailPasswordRecovery*>(transaction);
    if (!request) {
        return;
    }
    // Answered on the agent's worker; the address is stored and told on the settings' thread,
    // where the preferences are changed too.
    const bool success = request->isSuccess();
    // The values are copied out because the function below may run later, when the request can no
    // longer be relied on.
    const QString email = request->email();
    onOwnThread(this, [this, success, email]() {
        if (!success) {
            // An empty address in the signal means failure; the stored address stays as it was.
            Q_EMIT mailPasswordRecoveryChanged(QString());
            return;
        }
        if (auto* settings = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr) {
            settings->setValue(QStringLiteral("RecoverPassword"), email, true);
        }
        {
            // The lock covers just the assignment and ends before the signal, so a slot may call
            // mailPasswordRecovery() at once.
            QMutexLocker locker(&m_mutex);
            m_mailPasswordRecovery = email;
        }
        Q_EMIT mailPasswordRecoveryChanged(email);
    });
}

// Copies one preference into this object; a name other than the four below is ignored.
void AgentSettings::update(const QString& name)
{
    QMutexLocker locker(&m_mutex);
    auto* settings = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    if (!settings) {
        LIB_ASSERT(settings, "settings");
        return;
    }
    const QString value = settings->value(name);
    if (name == QLatin1String("RecoverPassword")) {
        m_mailPasswordRecovery = value;
    } else if (name == QLatin1String("presence")) {
        updatePresence(value);
    } else if (name == QLatin1String("CanChangeTrustedAddresses")) {
        // Only the word YES, in upper or lower case, grants the right; an empty value or "1"
        // denies it.
        m_trustedAddresses->setCanChange({}, value.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0);
    } else if (name == QLatin1String("TrustedAddresses")) {
        m_trustedAddresses->parsePatterns({}, value);
    }
}

// Gives an account without a stored presence the Online status once the preferences have been
// read. A stored one is left for updatePresence() to apply. The default is not written back to the
// preferences.
void AgentSettings::onPreferencesRead()
{
    {
        QMutexLocker locker(&m_mutex);
        auto* settings = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
        if (!settings || !settings->value(QStringLiteral("presence")).trimmed().isEmpty()) {
            return;
        }
        m_status = XIMSS::PeerStatus::Online;
    }
    Q_EMIT statusChanged(XIMSS::PeerStatus::Online);
}

// Expects the caller to hold m_mutex, as update() does, since it writes the fields without
// locking.
void AgentSettings::updatePresence(const QString& value)
{
    if (value.trimmed().isEmpty()) {
        // No stored presence (a new account, or the preference not read yet): the status stays.
        return;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(value, &message, &line, &column)) {
        KLOG_WARNING(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Failed to parse XML! {} at {}:{}", message,
            line, column);
        return;
    }
    const QDomNodeList subKeys = document.elementsByTagName(QStringLiteral("subKey"));
    // Without such a tag the loop below has nothing to walk, so status and message stay as they
    // were.
    if (subKeys.isEmpty()) {
        KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(), "XML doesn't contain 'subKey' tag!");
    }
    // Entries are applied in document order, and other keys such as "statusHistory" are skipped.
    // An unknown presence word ends the whole pass: in the order written by presenceXml() it comes
    // before the message, so the message is not updated either.
    for (int i = 0; i < subKeys.size(); ++i) {
        const QDomElement element = subKeys.at(i).toElement();
        const QString key = element.attribute(QStringLiteral("key"));
        if (key == QLatin1String("presence")) {
            const XIMSS::PeerStatus status = fromQString(element.text());
            if (status == XIMSS::PeerStatus::Null) {
                LIB_ASSERT(status != XIMSS::PeerStatus::Null, "Unknown peer status!");
                return;
            }
            m_status = status;
            Q_EMIT statusChanged(status);
        } else if (key == QLatin1String("status")) {
            m_statusMessage = element.text();
            Q_EMIT statusMessageChanged(m_statusMessage);
        }
    }
}
