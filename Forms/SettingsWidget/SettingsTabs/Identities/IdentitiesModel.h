#pragma once

#include "Types/Mail/Address.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QVector>

class Identities;

/// The identities as a two-column table (real name, address) with a check mark on the current
/// one; rows the server refused carry the warning look until the next reset. Row 0, the own
/// address, cannot be edited or removed. Does not own the identities.
class IdentitiesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit IdentitiesModel(QObject* parent = nullptr);

    void setItems(Identities* identities);
    void clear() { setItems(nullptr); }
    void addItem(const Kestrune::Mail::Address& address);
    void removeItem(int row);
    void setInvalidIdentities(const QVector<Kestrune::Mail::Address>& invalid);
    bool isInvalidRow(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Identities* m_identities = nullptr;
    QVector<Kestrune::Mail::Address> m_invalid;
};
