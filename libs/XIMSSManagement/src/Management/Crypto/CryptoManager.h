#pragma once

#include "Agent/IBasePlugin.h"
#include "Crypto/Certificate.h"
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"

#include <QByteArray>
#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QVector>

class Transaction;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The S/MIME plug-in of one account: its crypto database with the certificates of other
/// people ("OtherCertificates", also kept in memory) and the account's own certificate
/// ("OwnCertificates", its key password in the secret store), and the requests that create,
/// unlock and lock the account's S/MIME key on the server.
///
/// Every public operation but the constructor and createDefaultNotifycationDbError holds
/// the manager's recursive lock for its whole run, signals included. Results and failures
/// leave through the signals; failures the user should see through error().
class CryptoManager : public QObject, public IBasePlugin
{
    Q_OBJECT

public:
    /// Opens the account's database "<user name>_crypto.db". A database that exists but
    /// cannot be opened ends the event loop with status 1.
    explicit CryptoManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~CryptoManager() override;

    bool processInMessage(QSharedPointer<InMessageBase> message) override;
    void processConnected() override { }
    void processRestored() override { }
    void processDisconnected() override { }
    AgentModules::Module module() const override { return AgentModules::Module::Crypto; }
    /// Brings the schema up to date and loads the certificates of other people.
    void initialize() override;
    QSqlDatabase moduleDatabase() const override { return getDbEngine(); }

    QSqlDatabase getDbEngine() const;
    QVector<QSharedPointer<Certificate>> getOtherCertificates() const;

    void unlockSmime(const QString& password);
    void lockSmime();
    /// Asks the server for a new key and certificate protected by @p password.
    void createCertificate(const QString& password);
    void onTransactionFinished(Transaction* transaction);

    bool hasOwnCertificate() const;
    QSharedPointer<PrivateCertificate> ownCertificate() const;
    /// Stores the own certificate: inserted into an empty table, otherwise it replaces the
    /// stored row. An empty password is refused: the key is never stored unencrypted.
    void addOwnCertificate(const QSslCertificate& certificate, const QSslKey& key, const QString& password);
    /// Imports the content of a PKCS#12 file (pass phrase: the password in UTF-8). The
    /// content is read in memory; nothing of it is written to a file.
    void addOwnCertificate(const QByteArray& pkcs12, const QString& password);
    void loadOwnCertificate(const QString& fileName, const QString& password);
    void addCertificate(const QSslCertificate& certificate);
    /// Imports a PEM file with a certificate of another person.
    void loadCertificate(const QString& fileName);

    NotificationError createDefaultNotifycationDbError(const DBErrorInfo& info) const;

Q_SIGNALS:
    void error(const NotificationError& error);
    void ownCertificateAdded(QSharedPointer<Certificate> certificate);
    void ownCertificateRemoved(QSharedPointer<Certificate> certificate);
    void ownCertificateUpdated(QSharedPointer<Certificate> certificate);
    void otherCertificateAdded(QSharedPointer<Certificate> certificate);
    void otherCertificateRemoved(QSharedPointer<Certificate> certificate);
    void otherCertificateUpdated(QSharedPointer<Certificate> certificate);
    void successCreate(const QString& password);
    void failCreate();
    void smimeUnlocked();
    void smimeLocked();
    void smimeUnlockFailed();

private:
    QString accountName() const;
    void reportFailure(const QString& header, const QString& text);

    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    mutable QRecursiveMutex m_lock;
    QVector<QSharedPointer<Certificate>> m_otherCertificates;
    QSqlDatabase m_database;
};
