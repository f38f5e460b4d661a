/*
 * Picks one job from the command-line arguments and carries it out against the accounts database,
 * the contacts databases or the report dialog. The database jobs go through openAccounts, which
 * opens the engine of the shared AgentManager; the table providers are then built on that same
 * engine, so it has to succeed first. Since opening creates a missing file, jobs that care whether
 * it was there test for it beforehand. Failures are logged or shown where they happen, and the
 * caller gets only the exit code.
 */
#include "Jobs.h"

#include "ApplicationArguments.h"
#include "ReportSenterDialog.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Connection/DemoServer.h"
#include "Agent/DatabaseDir.h"
#include "Contacts/Books/LocalAddressBook.h"
#include "Contacts/ContactsDatabase.h"
#include "Database/DatabaseUtils.h"
#include "Database/ErrorInfo.h"
#include "Logging/LoggerRegistry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlError>

#include <algorithm>

namespace Jobs {

namespace {

QString accountsFile()
{
    // No separator is inserted, so DATABASE_DIR has to end with one.
    return QStringLiteral("%1accounts.db").arg(DATABASE_DIR);
}

Kestrune::Logger defaultLogger()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

/// Opens "accounts.db" in the database folder (creating it with its current schema when missing)
/// without starting any account; false when it does not open.
bool openAccounts()
{
    AgentManager* accounts = AgentManager::instance();
    accounts->init(DATABASE_DIR, false);
    // Nothing is taken from init itself; whether it worked is read from the engine's state.
    if (!accounts->dbEngine().isOpen()) {
        qCritical().noquote() << "Open database failed!" << accounts->dbEngine().lastError().text();
        return false;
    }
    return true;
}

QString hostAndPort(const QString& host, int port)
{
    // For the log messages: host "mail" and port 993 give "mail:993".
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

} // namespace

Kind select(const ApplicationArguments& arguments)
{
    // The server rewrite wins even when account or report arguments are given too.
    if (arguments.hasChangeDomainInfo()) {
        return Kind::ServerRewrite;
    }
    // Past this test either the account data is missing or a conversion was asked for. A
    // conversion without account data is not an error: it falls through to the report if there is
    // a log path, else to None. Account data without a conversion skips the block, so a log path
    // given beside it is ignored and the result is AccountEntry.
    if (!arguments.hasAuthorizationInfo() || arguments.convertContacts()) {
        if (arguments.hasAuthorizationInfo() && arguments.convertContacts()) {
            return Kind::ContactsConversion;
        }
        if (!arguments.logPath().isEmpty()) {
            return Kind::Report;
        }
        return Kind::None;
    }
    return Kind::AccountEntry;
}

int rewriteServerName(const ApplicationArguments& arguments)
{
    const QString file = accountsFile();
    // Tested before openAccounts, which would create the missing file and leave an empty database
    // in which there is nothing to rewrite.
    if (!QFileInfo::exists(file)) {
        KLOG_CRITICAL(defaultLogger(), "File '{}' not found!", file);
        return 1;
    }
    if (!openAccounts()) {
        return 1;
    }
    AgentConnectionDbProvider table(AgentManager::instance()->dbEngine());
    const QString from = hostAndPort(arguments.domain(), arguments.domainPort());
    const QString to = hostAndPort(arguments.newDomain(), arguments.newDomainPort());
    // Rows are looked up by the old domain alone; the old port appears only in the messages.
    if (!table.updateDomain(arguments.domain(), arguments.newDomain(), arguments.newDomainPort())) {
        KLOG_CRITICAL(defaultLogger(), "Update old domain '{}' to a new domain '{}' failed!", from, to);
        return 1;
    }
    KLOG_INFO(defaultLogger(), "Update old domain '{}' to a new domain '{}' was successful!", from, to);
    return 0;
}

namespace {

/// False, with the reason said, when the account's password could not go to the secret
/// store (it is then not kept at all: the client asks for it at sign-in).
bool passwordKept(const AgentConnectionDbProvider& table)
{
    if (table.secretStoreError().isEmpty()) {
        return true;
    }
    qCritical().noquote() << AgentConnectionDbProvider::noSecretStoreMessage(table.secretStoreError());
    return false;
}

} // namespace

int enterAccount(const ApplicationArguments& arguments)
{
    // The record serves twice: as the row to insert, and as the server and login to look for among
    // the stored rows.
    auto record = QSharedPointer<XIMSSConnectionInfo>::create();
    record->setServer(arguments.domain());
    record->setLogin(arguments.login());
    record->setPassword(arguments.password());
    record->setRemotePort(arguments.domainPort());
    record->setUserName(arguments.peer());

    const QString file = accountsFile();
    // Has to be read before openAccounts, which creates the file and would make this true in every
    // case.
    const bool existed = QFileInfo::exists(file);
    if (!openAccounts()) {
        return 1;
    }
    AgentConnectionDbProvider table(AgentManager::instance()->dbEngine());
    // A database created just now holds no accounts, so the record is inserted without a search
    // for an earlier row.
    if (!existed) {
        if (!table.insert(record)) {
            qCritical().noquote() << "Adding user failed with an error!" << DBErrorInfo(table.lastError()).toQString();
            return 1;
        }
        // The row is already inserted at this point. Exit code 1 tells the caller that the account
        // exists but its password was not stored; a later run with the password finds the row and
        // goes on to the update.
        if (!passwordKept(table)) {
            return 1;
        }
        qInfo().noquote() << "Adding a new user with login " + arguments.login() + " was successful!";
        return 0;
    }

    const auto rows = table.selectAll();
    // An empty list alone could mean no accounts or a failed query, so the error is checked before
    // the search. Without this, a failed read would lead to a second insert of the same account.
    if (table.lastError().isValid() && table.lastError().type() != QSqlError::NoError) {
        qCritical().noquote() << "Getting user information failed!" << DBErrorInfo(table.lastError()).toQString();
        return 1;
    }
    QSharedPointer<XIMSSConnectionInfo> stored;
    for (const auto& row : rows) {
        // Server and login together identify an account; the peer and the port are not compared,
        // and a difference in them does not update the stored row.
        if (row->getServer() == record->getServer() && row->getLogin() == record->getLogin()) {
            stored = row;
            break;
        }
    }
    if (!stored) {
        if (!table.insert(record)) {
            qCritical().noquote() << "Adding user failed with an error!" << DBErrorInfo(table.lastError()).toQString();
            return 1;
        }
        if (!passwordKept(table)) {
            return 1;
        }
        qInfo().noquote() << "Adding a new user with login " + arguments.login() + " to existing database " + file
                + " was successful!";
        return 0;
    }
    const QString password = arguments.password();
    // There is nothing to store when no password was given or it equals the stored one, and that
    // counts as success. With "a" stored, an empty argument or "a" ends here, while "b" goes on to
    // the update; so does any given password when the stored one is empty.
    if (password.isEmpty() || (!stored->getPassword().isEmpty() && stored->getPassword() == password)) {
        qInfo().noquote() << "User with login " + arguments.login() + " already exists!";
        return 0;
    }
    if (!table.updatePasswordBy(record->getServer(), record->getLogin(), password)) {
        // A failed update has two possible sources. The secret store is asked first, and
        // passwordKept reports its error; only when it has none is the database error the one to
        // show.
        if (!passwordKept(table)) {
            return 1;
        }
        qCritical().noquote() << "Update user password failed with an error!"
                              << DBErrorInfo(table.lastError()).toQString();
        return 1;
    }
    qInfo().noquote() << "Update user password with login " + arguments.login() + " to existing database " + file
            + " was successful!";
    return 0;
}

QString trustDemoServer(const ApplicationArguments& arguments)
{
    if (arguments.demoFile().isEmpty()) {
        return QString();
    }
    // A reading without a server carries its reason in error, which is passed on and nothing is
    // trusted. With a server, the result is whatever trustAuthority returns.
    const DemoServer::Reading reading = DemoServer::read(arguments.demoFile());
    return reading.server ? reading.server->trustAuthority() : reading.error;
}

int convertContacts(const ApplicationArguments& arguments)
{
    LocalAddressBook::instance()->init();
    if (!openAccounts()) {
        return 1;
    }
    // Only a stored account has a contacts database to copy from: opening the file of an
    // unknown one would create an empty database and empty the local address book with it.
    // The account is its row: the domain given is the server's host name or the mail domain of
    // the account's user name (they differ when the server is reached by another name), and
    // its databases are named after the user name the account signed in with.
    AgentConnectionDbProvider accounts(AgentManager::instance()->dbEngine());
    const auto rows = accounts.selectAll();
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [&arguments](const auto& row) {
        return row->getLogin() == arguments.login()
            && (row->getServer() == arguments.domain()
                || row->getUserName().compare(arguments.peer(), Qt::CaseInsensitive) == 0);
    });
    // The row is dereferenced only after the comparison with cend(). The argument's peer stands in
    // when no row matched, which also gives the file name below a value, or when the row has no
    // user name.
    const QString user
        = row != rows.cend() && !(*row)->getUserName().isEmpty() ? (*row)->getUserName() : arguments.peer();
    const QString contactsFile = QStringLiteral("%1%2_%3.db").arg(DATABASE_DIR, user, ContactsDatabase::Name);
    if (row == rows.cend() || !QFileInfo::exists(contactsFile)) {
        qCritical().noquote() << "Converting the domain address book failed! No contacts database of the account"
                              << arguments.peer();
        return 1;
    }
    // Declared outside the block so that the result outlives it. The block ends the life of the
    // QSqlDatabase handle before removeDbConnections runs, because Qt requires that no handle to a
    // connection is left when it is removed.
    bool converted = false;
    {
        QSqlDatabase contacts = AgentManager::instance()->createDbConnection(user, ContactsDatabase::Name);
        if (!contacts.open()) {
            qCritical().noquote() << contacts.lastError().text();
            return 1;
        }
        converted = LocalAddressBook::convertDomainBookToLocal(contacts);
        contacts.close();
    }
    AppUtils::Database::removeDbConnections(QStringLiteral("%1_%2").arg(user, ContactsDatabase::Name));
    if (!converted) {
        return 1;
    }
    qInfo().noquote() << "The domain address book of " + arguments.peer() + " was copied into the local address book.";
    return 0;
}

int sendReport(const ApplicationArguments& arguments, ITolvaneAuditor* auditor)
{
    if (!QFileInfo::exists(arguments.logPath())) {
        QMessageBox::critical(nullptr, QCoreApplication::translate("TolvaneRunner", "Maerlune report"),
            QCoreApplication::translate("TolvaneRunner", "File %1 don`t exists").arg(arguments.logPath()),
            QMessageBox::Ok);
        return 1;
    }
    ReportSenterDialog dialog(arguments, auditor, nullptr);
    // Only NotSent is a failure: a cancelled dialog ends with 0, just like a sent report.
    if (dialog.exec() != ReportSenterDialog::NotSent) {
        return 0;
    }
    const QString text
        = QCoreApplication::translate("TolvaneRunner", "The report was not sent: %1").arg(dialog.failureText());
    // The reason goes both to the log and to a message box, since the dialog has already closed
    // when it is known here.
    qCritical().noquote() << text;
    QMessageBox::critical(
        nullptr, QCoreApplication::translate("TolvaneRunner", "Maerlune report"), text, QMessageBox::Ok);
    return 1;
}

} // namespace Jobs
