#pragma once

// The editor of a contact group: its title, description and one row per member. It changes
// the group record only in trySave(); storing the group is the host's business.

#include "Types/Contacts/AddressGroupPeer.h"

#include <QtCore/QMap>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class GroupContactForm;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

class GroupEditForm : public QWidget
{
    Q_OBJECT

public:
    explicit GroupEditForm(QWidget* parent = nullptr);

    void setGroup(QSharedPointer<AddressGroupPeer> group);
    QSharedPointer<AddressGroupPeer> group() const { return m_group; }
    /// The title without leading and trailing blanks.
    QString groupName() const;
    /// Clears the title, the description and every row; the group record is kept.
    void clear();
    /// False, leaving the record as it was, when the title is no valid group name; else the
    /// title, description and the members with an address are written into the record, which
    /// gets a new address in the account's domain.
    bool trySave();
    QList<GroupContactForm*> rows() const;

public Q_SLOTS:
    GroupContactForm* addGroupContact();
    void removeContact();

Q_SIGNALS:
    void groupNameChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showAvatar(const QString& address, const QString& name);

    QSharedPointer<AddressGroupPeer> m_group;
    QMap<QToolButton*, QFrame*> m_rows;
    QLabel* m_avatar = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_description = nullptr;
    QVBoxLayout* m_contacts = nullptr;
};
