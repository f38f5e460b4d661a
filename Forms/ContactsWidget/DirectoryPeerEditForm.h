#pragma once

// The editor of a directory (dataset) record: its display name and address.

#include "Types/Contacts/DirectoryPeer.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class QLineEdit;

class DirectoryPeerEditForm : public QWidget
{
    Q_OBJECT

public:
    explicit DirectoryPeerEditForm(QWidget* parent = nullptr);

    void setPeer(QSharedPointer<DirectoryPeer> peer);
    QSharedPointer<DirectoryPeer> peer() const { return m_peer; }
    void save();
    void clearFields();

private:
    QSharedPointer<DirectoryPeer> m_peer;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_address = nullptr;
};
