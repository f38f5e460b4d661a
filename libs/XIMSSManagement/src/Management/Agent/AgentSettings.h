#pragma once

#include "Agent/TrustedAddresses.h"
#include "Settings/Preferences/PrefsObserver.h"
#include "Transactions/PeerStatus.h"
#include "Transactions/PresenceMessages.h"

#include <LibCore/NonnullOwnPtr.h>

#include <QObject>
#include <QRecursiveMutex>

class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The account-wide values kept in server preferences: the presence status and its text
/// ("presence"), the password-recovery address ("RecoverPassword") and the trusted addresses
/// ("CanChangeTrustedAddresses", "TrustedAddresses"). It follows those preferences as an
/// observer of the account's PrefSettingsManager. Lock order: this object's mutex, then the
/// store's.
class AgentSettings : public QObject, public PrefsObserver
{
    Q_OBJECT

public:
    AgentSettings(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    XIMSS::PeerStatus status() const;
    QString statusMessage() const;
    QString mailPasswordRecovery() const;
    TrustedAddresses& trustedAddresses() { return *m_trustedAddresses; }

    /// The one setter of presence: stores it in "presence" and, when @p send, publishes it.
    void setStatusInfo(XIMSS::PeerStatus status, const QString& message, bool send, tran_SetPresence::Type type);
    void setStatus(XIMSS::PeerStatus status);
    void setStatusMessage(const QString& message);
    /// Stores offline locally only; nothing is sent.
    void setOfflineStatus();
    void setMailPasswordRecovery(const QString& email, const QString& currentPassword);

    void update(const QString& name) override;
    /// The server's preferences have been read (the store's readCustomSettingsCompleted): an
    /// account that keeps no "presence" there never chose one, and a signed-in session is
    /// online, so the status becomes Online (and is told) instead of staying offline.
    void onPreferencesRead();

    /// The presence word of a status 0..9; empty for any other value.
    static QString toQString(XIMSS::PeerStatus status);
    /// Exact, case-sensitive; Null for any other text.
    static XIMSS::PeerStatus fromQString(const QString& text);
    /// The "presence" preference value for a status and its text.
    static QString presenceXml(XIMSS::PeerStatus status, const QString& message);

Q_SIGNALS:
    void statusChanged(XIMSS::PeerStatus status);
    void statusMessageChanged(const QString& message);
    void mailPasswordRecoveryChanged(const QString& value);

private:
    void onSetMailPasswordRecoveryFinished(Transaction* transaction);
    void updatePresence(const QString& value);

    Kestrune::Environment::XIMSSAgent* m_agent;
    mutable QRecursiveMutex m_mutex;
    XIMSS::PeerStatus m_status = XIMSS::PeerStatus::Offline;
    QString m_statusMessage;
    QString m_mailPasswordRecovery;
    LibCore::NonnullOwnPtr<TrustedAddresses> m_trustedAddresses;
};
