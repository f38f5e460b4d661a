#pragma once

#include "ACL/ACLRecord.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class CustomAclMenu;
class Peer;
class QGridLayout;
class QLabel;

/// One grantee of the access-rights dialog: avatar, display name, address and the
/// rights control.
class AclUserWidget : public QWidget
{
    Q_OBJECT

public:
    AclUserWidget(QSharedPointer<Peer> peer, const Kestrune::Environment::ACLRecord& record, QWidget* parent = nullptr);

    /// The row's rights, with no domain type and mode null.
    Kestrune::Environment::ACLRecord aclRecord() const;
    QSharedPointer<Peer> peer() const { return m_peer; }
    CustomAclMenu* aclMenu() const { return m_menu; }
    QString displayName() const;
    QString address() const;

Q_SIGNALS:
    void aclChanged();
    void deleted();

private:
    QSharedPointer<Peer> m_peer;
    QGridLayout* m_layout = nullptr;
    QLabel* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_address = nullptr;
    CustomAclMenu* m_menu = nullptr;
};
