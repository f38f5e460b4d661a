#include "Mail/Archiving/EmailExporter.h"

#include "Agent/XIMSSAgent.h"
#include "Folders/FolderRequests.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/BaseMailboxItem.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Transactions/FolderViewRequests.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QMetaObject>
#include <QTimer>

using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;

EmailExporter::EmailExporter(Kestrune::Environment::XIMSSAgent* agent, const QString& sourceFolder,
    const QList<QSharedPointer<EMail>>& emails, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_sourceFolder(sourceFolder)
    , m_emails(emails)
{
}

EmailExporter::EmailExporter(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Mailbox> root,
    const QList<QSharedPointer<Mailbox>>& folders, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_root(std::move(root))
    , m_folders(folders)
{
}

void EmailExporter::setPath(const QString& localFullName)
{
    LIB_ASSERT(!localFullName.isEmpty(), "Import path cannot be empty!");
    m_path = localFullName;
}

QString EmailExporter::localNameOf(const QString& serverFolder) const
{
    if (!m_root) {
        return m_path;
    }
    const QString rootName = m_root->fullName();
    const int slash = rootName.lastIndexOf(QLatin1Char('/'));
    return m_path + QLatin1Char('/') + serverFolder.mid(slash + 1);
}

void EmailExporter::fail(const QString& text)
{
    m_success = false;
    m_error = text;
    qCritical().noquote() << QStringLiteral("Export to the local archive failed:") << text;
    finish();
}

void EmailExporter::finish()
{
    // Always after start() has returned, so that the caller has connected.
    QMetaObject::invokeMethod(this, &EmailExporter::finished, Qt::QueuedConnection);
}

void EmailExporter::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    MailManager* manager = m_agent ? MailManager::of(m_agent) : nullptr;
    if (!manager) {
        fail(tr("The account has no mail service."));
        return;
    }
    if (m_path.isEmpty() || !m_path.startsWith(BaseMailboxItem::localMailboxName())) {
        fail(tr("Import path cannot be empty!"));
        return;
    }
    EmailLocalStorageSystem* archive = EmailLocalStorageSystem::instance();
    MailDbProvider table(manager->getDbEngine());

    // What goes where: each server folder's messages, with their whole text.
    QList<QPair<QString, QVector<QSharedPointer<EMail>>>> batches;
    bool complete = true;
    if (m_root) {
        for (const auto& folder : m_folders) {
            if (!folder) {
                continue;
            }
            QVector<QSharedPointer<EMail>> emails;
            for (const auto& email : table.select(qMakePair(QStringLiteral("Mailbox"), QVariant(folder->fullName())))) {
                email->setDetails(table.loadDetails(email));
                emails << email;
            }
            // The account's copy must hold the whole folder, or removing it would lose mail.
            if (emails.size() < folder->getMessages()) {
                complete = false;
            }
            batches << qMakePair(folder->fullName(), emails);
        }
    } else {
        batches << qMakePair(m_sourceFolder, QVector<QSharedPointer<EMail>>(m_emails.begin(), m_emails.end()));
    }
    for (const auto& batch : batches) {
        for (const auto& email : batch.second) {
            if (email->getDetails().isEmpty()) {
                complete = false;
            }
        }
    }

    for (const auto& batch : batches) {
        const QString target = localNameOf(batch.first);
        archive->createLocalMailbox(target);
        if (!archive->hasLocalMailbox(target)) {
            fail(tr("The local folder %1 cannot be created.").arg(target));
            return;
        }
        if (!archive->storeEmails(batch.second, target)) {
            fail(tr("The E-mails of %1 could not be stored locally; nothing was removed from the server.")
                     .arg(batch.first));
            return;
        }
        m_exported += batch.second.size();
    }

    if (!m_removeData) {
        m_success = true;
        finish();
        return;
    }
    if (!complete) {
        // Copies are kept; the originals stay on the server until they can all be copied.
        fail(tr("Not every E-mail was downloaded; the server copies were kept."));
        return;
    }
    removeServerData();
}

void EmailExporter::removeServerData()
{
    MailManager* manager = m_agent ? MailManager::of(m_agent) : nullptr;
    if (!manager) {
        fail(tr("The account has no mail service."));
        return;
    }
    if (m_root) {
        const QString name = m_root->fullName();
        auto* guard = new QObject(this);
        connect(manager, qOverload<const QString&>(&MailManager::mailboxRemoved), guard,
            [this, guard, name](const QString& removed) {
                if (removed == name) {
                    delete guard;
                    m_success = true;
                    finish();
                }
            });
        connect(manager, &MailManager::error, guard, [this, guard](const NotificationError& error) {
            delete guard;
            fail(error.text());
        });
        manager->removeMailbox(m_root);
        return;
    }
    // Single messages: mark them deleted, then purge the folder's deleted messages.
    QList<int> uids;
    for (const auto& email : m_emails) {
        uids << email->uid();
    }
    if (uids.isEmpty() || !m_agent) {
        m_success = true;
        finish();
        return;
    }
    auto remaining = QSharedPointer<int>::create(uids.size());
    auto failed = QSharedPointer<bool>::create(false);
    const QString view = Mailbox::fetchViewName(m_sourceFolder);
    QPointer<EmailExporter> self(this);
    for (const int uid : uids) {
        m_agent->startTransaction(new Kestrune::Mail::tran_MessageMark(
            view, QStringLiteral("Deleted"), uid, nullptr, [self, remaining, failed, view](Transaction* transaction) {
                const bool ok = transaction->isSuccess();
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, remaining, failed, ok]() {
                        if (!self) {
                            return;
                        }
                        *failed = *failed || !ok;
                        if (--*remaining > 0) {
                            return;
                        }
                        if (*failed) {
                            self->fail(tr("Some E-mails could not be removed from the server."));
                            return;
                        }
                        auto folder = QSharedPointer<Mailbox>::create(self->m_sourceFolder);
                        self->m_agent->startTransaction(new tran_FolderExpunge(folder, nullptr, [self](Transaction*) {
                            QMetaObject::invokeMethod(
                                self.data(),
                                [self]() {
                                    if (self) {
                                        self->m_success = true;
                                        self->finish();
                                    }
                                },
                                Qt::QueuedConnection);
                        }));
                    },
                    Qt::QueuedConnection);
            }));
    }
}
