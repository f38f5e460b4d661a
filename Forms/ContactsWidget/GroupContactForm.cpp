/*
 * A pair of line edits whose completers share one slot, so a contact picked in either field fills
 * both. Text typed by hand stays as typed, and the host reads it back through the getters.
 */
#include "Forms/ContactsWidget/GroupContactForm.h"

#include "Forms/UtilityClasses/ContactsModelCompleter.h"

#include "Agent/AgentManager.h"
#include "Types/Contacts/Peer.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>

GroupContactForm::GroupContactForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupContactForm"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("lineEditUser"));
    m_user->setPlaceholderText(tr("User name"));
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("lineEditEmail"));
    m_email->setPlaceholderText(tr("Email"));
    layout->addWidget(m_user, 0, 0);
    layout->addWidget(m_email, 1, 0);
    for (QLineEdit* edit : { m_user, m_email }) {
        auto* completer = new ContactsModelCompleter(edit, edit);
        // The current account is read once, while the row is being built; each of the two fields
        // gets its own completer for it.
        completer->setAgent(AgentManager::instance()->getCurrentAgent());
        edit->setCompleter(completer);
        // Queued: the line edit takes the completion's text first, then both fields are set.
        connect(completer, QOverload<const QString&>::of(&QCompleter::activated), this,
            &GroupContactForm::onCompleterActivated, Qt::QueuedConnection);
    }
}

void GroupContactForm::setUser(const QString& user)
{
    m_user->setText(user);
}

QString GroupContactForm::user() const
{
    return m_user->text();
}

void GroupContactForm::setEmail(const QString& email)
{
    m_email->setText(email);
}

QString GroupContactForm::email() const
{
    return m_email->text();
}

void GroupContactForm::onCompleterActivated(const QString& text)
{
    const QSharedPointer<Peer> peer = Peer::createFrom(text);
    // A completion that gives no address changes neither field, so the text the completer inserted
    // stays.
    if (!peer || peer->getPeer().isEmpty())
        return;
    // Replaces the whole completion text, which until now stands in the field where it was picked.
    m_email->setText(peer->getPeer());
    m_user->setText(peer->getDisplayOrPeerName());
}
