/*
 * Gives the folder commands their shared database work and error texts. A command needs its table,
 * class and folder set before exec(); the row helpers then open a provider on that table for each
 * call. Database failures in them end in failDb(), whose false the helpers return, so a caller
 * only has to stop and need not report again.
 */
#include "Folders/MailboxCommand.h"

#include "Database/DbForeignKey.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Folders/MailboxDbProvider.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <LibAssertion/Assert.h>
#include <QCoreApplication>

using Kestrune::Environment::ObjectState;
using Kestrune::Mail::Mailbox;

MailboxCommand::MailboxCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent)
    : AbstractCommand(agent, db, parent)
{
}

void MailboxCommand::exec()
{
    LIB_ASSERT(!_table.isEmpty(), "The folder table is not set!");
    // Tests for null, not for empty: an empty class is accepted as a value that was set.
    LIB_ASSERT(!_mailboxClass.isNull(), "The folder class is not set!");
    AbstractCommand::exec();
}

void MailboxCommand::setObject(QSharedPointer<Mailbox> folder)
{
    _folder = std::move(folder);
    // The journal takes the table's name as it is now; a later setTable() does not move it.
    setOfflineProvider(new OfflineChangesDbProvider(_table, database(), DbForeignKey()));
}

qint64 MailboxCommand::iid() const
{
    return _folder ? _folder->getIID() : -1;
}

bool MailboxCommand::failDb(const QSqlError& error)
{
    const DBErrorInfo info(error);
    KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(), "{}", info.toQString());
    Q_EMIT this->error(createDefaultNotificationError(info));
    return false;
}

bool MailboxCommand::updateFolder()
{
    MailboxDbProvider provider(_table, database());
    if (!provider.update(_folder)) {
        return failDb(provider.lastError());
    }
    return true;
}

bool MailboxCommand::insertFolder()
{
    MailboxDbProvider provider(_table, database());
    const auto existing = provider.selectByName(_folder->fullName());
    // An empty list alone does not tell a missing row from a failed query, so the error is tested
    // before an insert is decided on.
    if (provider.isError()) {
        return failDb(provider.lastError());
    }
    if (!existing.isEmpty()) {
        // The update finds the row by key, so the folder must take over the existing key first.
        _folder->setIID(existing.first()->getIID());
        return updateFolder();
    }
    if (!provider.insert(_folder)) {
        return failDb(provider.lastError());
    }
    // The row is read back by name because the key is taken from the stored row.
    const auto rows = provider.selectByName(_folder->fullName());
    if (provider.isError() || rows.isEmpty()) {
        return failDb(provider.lastError());
    }
    _folder->setIID(rows.first()->getIID());
    return true;
}

bool MailboxCommand::updateRecord(const ObjectState& state)
{
    if (!_folder) {
        return false;
    }
    // osNew with osChanged stays osNew, while osNew with osSynced becomes osSynced. The row is
    // written in both cases, so other changed fields are still saved.
    if (!(_folder->getObjectState() == ObjectState::osNew && state == ObjectState::osChanged)) {
        _folder->setObjectState(state);
    }
    if (!updateFolder()) {
        return false;
    }
    Q_EMIT folderUpdated(_folder->fullName());
    return true;
}

NotificationError MailboxCommand::createDefaultNotificationError(
    const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const
{
    // The word picks the translation context: "IPF.Contact" gives "AddressBookCommand", and a
    // class not listed here falls back to "MailboxCommand".
    QString word = QStringLiteral("Mailbox");
    if (_mailboxClass == QLatin1String("IPF.Appointment")) {
        word = QStringLiteral("Calendar");
    } else if (_mailboxClass == QLatin1String("IPF.Contact")) {
        word = QStringLiteral("AddressBook");
    }
    const QByteArray context = QStringLiteral("%1Command").arg(word).toUtf8();
    const QByteArray verb = command().toUtf8();
    const QString header = tr("Failed to ") + QCoreApplication::translate(context.constData(), verb.constData());
    QString text = NotificationError::detailsToString(details);
    if (_folder) {
        const QString name = _folder->fullName();
        // Shows the last part of the path: "Work/Plans" gives "Plans". Without a slash
        // lastIndexOf() returns -1, so mid(0) keeps the whole name.
        text = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return NotificationError(header, text, details);
}
