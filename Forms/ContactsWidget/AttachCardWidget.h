#pragma once

// The dialog in which the user picks contacts of an account, across folders and searches, to
// attach to a mail as vCards. The picked contacts, not the list's selection, are the result:
// they stay picked when the folder or the search changes.

#include "Types/Contacts/Peer.h"

#include <QtCore/QMap>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QDialog>

namespace Kestrune::Environment {
class XIMSSAgent;
}
class ContactsFolderProxyModel;
class ContactsPeerModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTreeView;

class AttachCardWidget : public QDialog
{
    Q_OBJECT

public:
    AttachCardWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent = nullptr);

    /// The picked contacts in ascending order of their addresses.
    QList<QSharedPointer<Peer>> selected() const { return m_picked.values(); }

    QTreeView* folderTree() const { return m_tree; }
    QListView* contactList() const { return m_list; }
    QLineEdit* searchLine() const { return m_search; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* attachButton() const { return m_attach; }
    ContactsPeerModel* contactModel() const { return m_model; }

public Q_SLOTS:
    void onFolderSelectionChanged(const QModelIndex& index);
    void onSearchTextChanged(const QString& text);
    /// Picks or unpicks the contact of @p index (a row of the list's own model).
    void toggleIndex(const QModelIndex& index);

private:
    void selectIndex(const QModelIndex& index, bool select);
    /// Selects the rows on screen whose address is exactly a picked one.
    void restoreSelection();

    QTreeView* m_tree = nullptr;
    QListView* m_list = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_attach = nullptr;
    ContactsPeerModel* m_model = nullptr;
    ContactsFolderProxyModel* m_folders = nullptr;
    QMap<QString, QSharedPointer<Peer>> m_picked;
};
