/*
 * Two line edits are filled from a shared directory record and written back to that same record on
 * request. Typing alone leaves the record untouched: setPeer() loads it first, and save() later
 * copies both fields into it.
 */
#include "Forms/ContactsWidget/DirectoryPeerEditForm.h"

#include <LibUi/TranslatedTexts.h>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

DirectoryPeerEditForm::DirectoryPeerEditForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("directoryPeerEdit"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lineEditDirectoryName"));
    auto* texts = new LibUi::TranslatedTexts(this, "DirectoryPeerEditForm");
    texts->set(m_name, "placeholderText", QT_TR_NOOP("Display Name"));
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("lineEditDirectoryEmail"));
    texts->set(m_address, "placeholderText", QT_TR_NOOP("Email"));
    layout->addWidget(m_name);
    layout->addWidget(m_address);
    layout->addStretch();
}

void DirectoryPeerEditForm::setPeer(QSharedPointer<DirectoryPeer> peer)
{
    // A null record empties both fields and makes save() do nothing.
    m_peer = std::move(peer);
    m_name->setText(m_peer ? m_peer->getDisplayName() : QString());
    m_address->setText(m_peer ? m_peer->getPeer() : QString());
}

void DirectoryPeerEditForm::save()
{
    if (!m_peer)
        return;
    m_peer->setDisplayName(m_name->text());
    m_peer->setPeer(m_address->text());
}

void DirectoryPeerEditForm::clearFields()
{
    // The record stays attached, so a save() right after this writes two empty strings into it.
    m_name->clear();
    m_address->clear();
}
