#pragma once

// The fixture of the folder widgets' tests: alice signed in on the loopback server with her
// mail manager (INBOX, Drafts, Sent, Trash, Junk and the folders a test adds), a real mail
// table, and the local archive's folders; plus a helper that answers the next message box.

#include "../../../Support/MailTestSupport.h"

#include "Folders/BaseMailboxItem.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace MailFoldersTest {

using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;
using Kestrune::Environment::ObjectState;
using Kestrune::Mail::Mailbox;

inline const QString Local = BaseMailboxItem::localMailboxName();

inline QSharedPointer<Mailbox> folder(const QString& name, int unseen = 0)
{
    auto mailbox = QSharedPointer<Mailbox>::create(name);
    mailbox->setUnseen(unseen);
    mailbox->setState(Mailbox::Loaded);
    mailbox->setObjectState(name.startsWith(Local) ? ObjectState::osIgnoreSync : ObjectState::osSynced);
    return mailbox;
}

inline QSharedPointer<Mailbox> shared(const QString& name, ACLTypes rights)
{
    auto mailbox = folder(name);
    mailbox->setSharedRights(rights);
    return mailbox;
}

/// alice's folders: the special ones, Archive, Projects, Projects/2026, and @p extra; the
/// local archive's: Old and Old/2020.
inline void useFolders(MailTest::Fixture& f, const QVector<QSharedPointer<Mailbox>>& extra = {})
{
    QVector<QSharedPointer<Mailbox>> folders;
    for (const char* name : { "Archive", "Drafts", "INBOX", "Junk", "Projects", "Projects/2026", "Sent", "Trash" }) {
        folders << folder(name, name == QLatin1String("INBOX") ? 2 : 0);
    }
    folders << extra;
    f.manager->setMailboxes(folders);
    // A folder the manager knows already keeps its object: give it this test's rights and state.
    for (const auto& wanted : extra) {
        const auto known = f.manager->getMailbox(wanted->fullName());
        if (known && known != wanted) {
            known->setSharedRights(wanted->sharedRights());
            known->setObjectState(wanted->getObjectState());
        }
    }
    // INBOX is on the server's list already: the manager keeps its own folder object, whose
    // unseen count its reader keeps; give that object the count.
    f.manager->getMailbox(QStringLiteral("INBOX"))->setUnseen(2);
    MailTest::setLocalFolders({ Local + QStringLiteral("/Old"), Local + QStringLiteral("/Old/2020") });
}

/// Answers the next modal message box: records its title, text and default button's text,
/// then presses @p key on it (Return, Escape) or clicks the button with @p buttonText.
class BoxAnswer
{
public:
    explicit BoxAnswer(int key)
        : m_key(key)
    {
        arm();
    }
    explicit BoxAnswer(const QString& buttonText)
        : m_button(buttonText)
    {
        arm();
    }

private:
    void arm()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || seen) {
                return;
            }
            seen = true;
            title = box->windowTitle();
            text = box->text();
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (!m_button.isEmpty()) {
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == m_button) {
                        button->click();
                        return;
                    }
                }
                box->done(-1);
                return;
            }
            QTest::keyClick(box, Qt::Key(m_key));
            if (m_key == Qt::Key_Escape && box->isVisible()) {
                escapeIgnored = true;
                box->buttons().last()->click();
            }
        });
        m_timer.start();
    }

public:
    bool seen = false;
    bool escapeIgnored = false;
    QString title;
    QString text;
    QString defaultButton;

private:
    int m_key = Qt::Key_Return;
    QString m_button;
    QTimer m_timer;
};

} // namespace MailFoldersTest
