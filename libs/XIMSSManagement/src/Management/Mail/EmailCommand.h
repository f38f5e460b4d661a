#pragma once

#include "Agent/AbstractCommand.h"
#include "Mail/EMail.h"

#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A change of one message on the server (send, save, mark, move, ...), journalled in
/// "Mails_OfflineChanges" before it runs and replayed from there when the server or the
/// message's folder was not ready. Commands come from MailManager::createEmailCommandT;
/// the caller sets the command's own values and calls exec(); the command deletes itself
/// when it has finished.
///
/// Finish handlers run on the thread that completes the transaction (see AbstractCommand).
class EmailCommand : public AbstractCommand
{
    Q_OBJECT

public:
    EmailCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db,
        QSharedPointer<Kestrune::Mail::EMail> email, QObject* parent = nullptr);

    QSharedPointer<Kestrune::Mail::EMail> email() const { return m_email; }

    qint64 iid() const override;
    QString command() const override = 0;
    QString params() const override { return QString(); }
    /// Connected, the account has its mail manager, and the message's folder is loaded.
    bool isServerReady() const override;
    /// Sets the state on the message and its row; a message only stored locally (state 1)
    /// stays so when asked for state 3.
    bool updateRecord(const Kestrune::Environment::ObjectState& state) override;
    /// "Failed to " and the command's name, the message's subject as text.
    NotificationError createDefaultNotificationError(
        const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const override;
    /// Not for a change that the replay carries out still (a broken connection, a server
    /// restart): that one is logged only.
    bool tellsOfFailure(const TransactionErrorInfo& info) const override;

Q_SIGNALS:
    void emailRemoved(QSharedPointer<Kestrune::Mail::EMail> email);
    void emailUpdated(QSharedPointer<Kestrune::Mail::EMail> email);

protected:
    /// The server view name of the message's folder.
    QString viewName() const;
    /// Writes @p uid, a UID the server gave the message, into the message and its row
    /// (nothing for 0 or less); false on a database failure, which is reported.
    bool storeUid(int uid);
    /// After a failed request on the message: asks the server with a browse of the message's
    /// UID in its folder's view whether the message is still there. @p done gets true only
    /// when the browse succeeded without listing it; it runs where the browse completes.
    void checkGoneFromFolder(std::function<void(bool gone)> done);
    /// Deletes the message's row and its journal rows in one transaction through its folder's
    /// reader, which corrects the folder's counters and reports a database failure; false when
    /// the folder has no reader, and nothing was done.
    bool removeLocalCopy();
    /// The account's contacts box and directory groups, used for server-side encryption
    /// and signing; empty while the account has no contacts module that knows them.
    QString contactsBox() const;
    QStringList addressBooks() const;
    /// Hands @p transaction to the account's agent.
    void start(Transaction* transaction);

private:
    QSharedPointer<Kestrune::Mail::EMail> m_email;
};
