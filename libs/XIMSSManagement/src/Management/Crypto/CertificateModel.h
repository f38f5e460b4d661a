#pragma once

#include "Crypto/Certificate.h"

#include <QAbstractTableModel>
#include <QSharedPointer>
#include <QVector>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The certificates of a list as a table: owner, organisation, expiry and validity. The
/// certificate settings list the account's own certificate through it
/// (createCertificateModel), kept in step with the account's crypto manager. Rows are
/// matched by object, not by row id.
class CertificateModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    /// The role that gives a row's QSharedPointer<Certificate>, for every column.
    static constexpr int CertificateRole = Qt::UserRole + 1;

    explicit CertificateModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// The model of @p agent's own certificates, following its crypto manager; null when the
    /// account has no crypto manager or its table cannot be read. The caller owns it.
    static CertificateModel* createCertificateModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent);

    QVector<QSharedPointer<Certificate>> items() const { return m_items; }
    void setItems(const QVector<QSharedPointer<Certificate>>& items);
    /// The row's certificate; @p row must be a valid row.
    QSharedPointer<Certificate> item(int row) const { return m_items.at(row); }
    void addCertificates(const QVector<QSharedPointer<PrivateCertificate>>& certificates);

public Q_SLOTS:
    void addCertificate(QSharedPointer<Certificate> certificate);
    void remove(QSharedPointer<Certificate> certificate);
    void update(QSharedPointer<Certificate> certificate);

private:
    QVector<QSharedPointer<Certificate>> m_items;
};
