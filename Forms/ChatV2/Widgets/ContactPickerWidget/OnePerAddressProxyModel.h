#pragma once

// The rows of a contact list one per address: a person found in two books (the roster's "Bob"
// and the directory's "Bob Example") is listed once, by the first of his rows. Flat lists only.

#include <QSortFilterProxyModel>

class OnePerAddressProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    /// @p addressRole: the role that holds a row's address (compared without letter case).
    OnePerAddressProxyModel(int addressRole, QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int m_addressRole;
};
