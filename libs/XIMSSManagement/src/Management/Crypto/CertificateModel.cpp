/*
 * Presents the account's own certificates as a flat table of owner, organisation, expiry and
 * validity. The factory loads the stored rows once and then connects the model to the
 * CryptoManager's signals, which add, refresh and remove rows from there on. The model shares the
 * certificate objects through QSharedPointer and finds a row by the identity of the object, not by
 * the certificate's content.
 */
#include "Crypto/CertificateModel.h"

#include "Agent/XIMSSAgent.h"
#include "Crypto/CertificateDbProvider.h"
#include "Crypto/CryptoManager.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QDateTime>
#include <QDebug>

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->namedOrDefault(QStringLiteral("crypto"));
}

} // namespace

CertificateModel::CertificateModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int CertificateModel::rowCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return m_items.size();
}

int CertificateModel::columnCount(const QModelIndex& parent) const
{
    // This number goes together with the cases in data() and headerData() and with the last column
    // that update() reports.
    Q_UNUSED(parent)
    return 4;
}

QVariant CertificateModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size()) {
        return QVariant();
    }
    // An item may be a null pointer; CertificateRole hands it out as it is, and the display
    // columns fall back to a null certificate below.
    const QSharedPointer<Certificate>& certificate = m_items.at(index.row());
    if (role == CertificateRole) {
        return QVariant::fromValue(certificate);
    }
    if (role != Qt::DisplayRole) {
        return QVariant();
    }
    const QSslCertificate cert = certificate ? certificate->cert() : QSslCertificate();
    switch (index.column()) {
    case 0:
        // A subject can carry several common names, so they are joined into one text.
        return cert.subjectInfo(QSslCertificate::CommonName).join(QStringLiteral("; "));
    case 1: {
        const QStringList organisations = cert.issuerInfo(QSslCertificate::Organization);
        return organisations.isEmpty() ? tr("Undefined organisation") : organisations.join(QStringLiteral("; "));
    }
    case 2:
        // Returned as a date and time, not as text, so the view decides on the format.
        return cert.expiryDate();
    case 3: {
        const QDateTime effective = cert.effectiveDate();
        // Validity here means the dates alone; neither the issuer nor a revocation is looked at.
        // Both ends count as valid, and a missing date gives "No". A certificate that starts
        // tomorrow has notExpired true but started false, so it shows "No".
        const bool started = effective.isValid() && effective <= QDateTime::currentDateTime();
        const QDateTime expiry = cert.expiryDate();
        const bool notExpired = expiry.isValid() && expiry >= QDateTime::currentDateTime();
        return started && notExpired ? tr("Yes") : tr("No");
    }
    default:
        return QVariant();
    }
}

QVariant CertificateModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QVariant();
    }
    switch (section) {
    case 0:
        return tr("Owner");
    case 1:
        return tr("Organisation");
    case 2:
        return tr("Until");
    case 3:
        return tr("Valid");
    default:
        return QVariant();
    }
}

// Returns null when the agent or its CryptoManager is missing, or when the table cannot be
// prepared or read; a half-built model is deleted first. A returned model belongs to the given
// parent.
CertificateModel* CertificateModel::createCertificateModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    auto* manager = agent ? agent->getPlugin<CryptoManager>() : nullptr;
    if (!manager) {
        return nullptr;
    }
    auto* model = new CertificateModel(parent);
    // The account name selects the entries in the secret store from which the key passwords are
    // read.
    const QString account = agent->getConnectionInfo() ? agent->getConnectionInfo()->getUserName() : QString();
    PrivateCertificateDbProvider table(account, manager->getDbEngine());
    if (!table.prepare()) {
        KLOG_CRITICAL(log(), "Prepare failed! {}", DBErrorInfo(table.lastError()).toQString());
        delete model;
        return nullptr;
    }
    // Reading can also write: passwords still held in the table are moved to the secret store
    // during this call.
    const auto rows = table.select();
    if (table.isError()) {
        KLOG_CRITICAL(log(), "Select failed! {}", DBErrorInfo(table.lastError()).toQString());
        delete model;
        return nullptr;
    }
    // The rows are added before the signals are connected, so later changes meet a filled list.
    model->addCertificates(rows);
    connect(manager, &CryptoManager::ownCertificateUpdated, model, &CertificateModel::update);
    connect(manager, &CryptoManager::ownCertificateAdded, model, &CertificateModel::addCertificate);
    connect(manager, &CryptoManager::ownCertificateRemoved, model, &CertificateModel::remove);
    return model;
}

void CertificateModel::setItems(const QVector<QSharedPointer<Certificate>>& items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

// Two pointers are equal when they share one object. A second object with the same certificate
// therefore counts as new and gets its own row.
void CertificateModel::addCertificate(QSharedPointer<Certificate> certificate)
{
    if (m_items.contains(certificate)) {
        qWarning("Current certificate already exists!");
        return;
    }
    beginInsertRows(QModelIndex(), m_items.size(), m_items.size());
    m_items.append(certificate);
    endInsertRows();
}

void CertificateModel::addCertificates(const QVector<QSharedPointer<PrivateCertificate>>& certificates)
{
    if (certificates.isEmpty()) {
        return;
    }
    // Gathered first because beginInsertRows() must be told the exact range before the list
    // changes. The check covers this list as well, so an object that occurs twice in the input is
    // added once.
    QVector<QSharedPointer<Certificate>> added;
    for (const auto& certificate : certificates) {
        const QSharedPointer<Certificate> base = certificate;
        if (m_items.contains(base) || added.contains(base)) {
            qWarning("Current certificate already exists!");
            continue;
        }
        added.append(base);
    }
    // With nothing to add, the range below would end before it starts, which Qt does not accept.
    if (added.isEmpty()) {
        return;
    }
    // The last row is inclusive: with 2 rows held and 3 added, the new ones are 2 to 4.
    beginInsertRows(QModelIndex(), m_items.size(), m_items.size() + added.size() - 1);
    m_items += added;
    endInsertRows();
}

// The signal has to carry the very object the model holds; an unknown one is ignored.
void CertificateModel::remove(QSharedPointer<Certificate> certificate)
{
    const int row = m_items.indexOf(certificate);
    if (row < 0) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

void CertificateModel::update(QSharedPointer<Certificate> certificate)
{
    const int row = m_items.indexOf(certificate);
    if (row < 0) {
        return;
    }
    // The object was changed in place, so views are only told to read the row again. The empty
    // role list stands for all roles.
    Q_EMIT dataChanged(index(row, 0), index(row, 3), {});
}
