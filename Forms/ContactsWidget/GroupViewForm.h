#pragma once

// The read-only card of a contact group: its picture, name and note, "Delete Group" and the
// table of its members.

#include "Types/Contacts/AddressGroupPeer.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

namespace Kestrune::Environment {
class XIMSSAgent;
}
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class GroupViewForm : public QWidget
{
    Q_OBJECT

public:
    explicit GroupViewForm(QWidget* parent = nullptr);

    void setGroup(QSharedPointer<AddressGroupPeer> group);
    QSharedPointer<AddressGroupPeer> groupPeer() const { return m_group; }
    /// True enables "Delete Group".
    void setReadOnly(bool flag);
    QStandardItemModel* members() const { return m_model; }
    /// The account whose directory and chats the member buttons use (the page's); the
    /// current account's until one is set.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);

public Q_SLOTS:
    void addPeers(QSharedPointer<AddressGroupPeer> group);

Q_SIGNALS:
    void groupDelete();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSharedPointer<AddressGroupPeer> m_group;
    QLabel* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_delete = nullptr;
    QTableView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
};
