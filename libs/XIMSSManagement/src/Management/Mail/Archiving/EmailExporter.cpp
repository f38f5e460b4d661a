#include "Mail/Archiving/EmailExporter.h"

#include "Agent/XIMSSAgent.h"
#include "Folders/BaseMailboxItem.h"
#include "Folders/MailboxCommands.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/EmailDownloader.h"
#include "Mail/EmailFolderCommands.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QMetaObject>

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
    MailDbProvider table(manager->getDbEngine());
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
                m_complete = false;
            }
            m_batches << qMakePair(folder->fullName(), emails);
        }
    } else {
        m_batches << qMakePair(m_sourceFolder, QVector<QSharedPointer<EMail>>(m_emails.begin(), m_emails.end()));
    }
    // A message whose text the account has not read yet, or that has files, is downloaded:
    // its text and its files' bytes.
    for (const auto& batch : std::as_const(m_batches)) {
        for (const auto& email : batch.second) {
            if (email->getDetails().isEmpty() || !email->getFiles().isEmpty()) {
                m_downloads << email;
            }
        }
    }
    downloadNext();
}

void EmailExporter::downloadNext()
{
    if (m_downloads.isEmpty() || !m_agent) {
        store();
        return;
    }
    const QSharedPointer<EMail> email = m_downloads.takeFirst();
    auto* downloader = new EmailDownloader(m_agent, email, this);
    connect(downloader, &EmailDownloader::finished, this, [this, downloader, email]() {
        downloader->deleteLater();
        if (!downloader->isSuccess() || email->getDetails().isEmpty()) {
            // The archive gets the message without those bytes; the server keeps it.
            qWarning().noquote() << QStringLiteral("Failed!");
            m_complete = false;
        } else {
            QList<EmailAttachment> files = downloader->attachments();
            // The downloader hands the bytes over as Base64 text; the archive keeps them as
            // they are in the file.
            for (EmailAttachment& file : files) {
                file.setData(QByteArray::fromBase64(file.data()));
                file.setSize(file.data().size());
            }
            m_files.insert(email.data(), files);
        }
        downloadNext();
    });
    downloader->start();
}

void EmailExporter::store()
{
    EmailLocalStorageSystem* archive = EmailLocalStorageSystem::instance();
    for (const auto& batch : std::as_const(m_batches)) {
        const QString target = localNameOf(batch.first);
        archive->createLocalMailbox(target);
        if (!archive->hasLocalMailbox(target)) {
            fail(tr("The local folder %1 cannot be created.").arg(target));
            return;
        }
        QVector<QList<EmailAttachment>> files;
        for (const auto& email : batch.second) {
            files << m_files.value(email.data());
        }
        if (!archive->storeEmails(batch.second, target, files)) {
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
    if (!m_complete) {
        // Copies are kept; the originals stay on the server until they can all be copied.
        fail(tr("Not every E-mail was downloaded; the server copies were kept."));
        return;
    }
    removeServerData();
}

void EmailExporter::keepServerData(const QString& note)
{
    // Everything is in the archive and verified, so nothing is lost: the export stands,
    // and the note tells that the server still holds the originals.
    m_success = true;
    m_error = note;
    qWarning().noquote() << QStringLiteral("Exported to the local archive, server copies kept:") << note;
    finish();
}

void EmailExporter::removeServerData()
{
    MailManager* manager = m_agent ? MailManager::of(m_agent) : nullptr;
    if (!manager) {
        keepServerData(tr("The account has no mail service; the server copies were kept."));
        return;
    }
    // Only the outcome of the removal requests themselves counts. Other failures the mail
    // service reports meanwhile (closing the folder's view before its removal, say) lose
    // nothing and say nothing about the export.
    if (m_root) {
        auto* command = manager->createFolderCommand<MailboxRemove>(m_root);
        if (!command) {
            // A folder never created on the server is removed locally at once.
            m_serverDataRemoved = true;
            m_success = true;
            finish();
            return;
        }
        const QString name = m_root->fullName();
        connect(command, &AbstractCommand::succeeded, this, [this]() {
            m_serverDataRemoved = true;
            m_success = true;
            finish();
        });
        connect(command, &AbstractCommand::failed, this,
            [this, name]() { keepServerData(tr("The folder %1 was not removed from the server.").arg(name)); });
        command->exec();
        return;
    }
    // Single messages: each removed at once (not moved to the trash), by its own folder and
    // UID, so that no other message of the folder is touched.
    QList<EmailCommandRemove*> commands;
    for (const auto& email : std::as_const(m_emails)) {
        if (auto* command = manager->createEmailCommandT<EmailCommandRemove>(email)) {
            command->setRemoveMode(tran_MessageRemove::Immediately);
            commands << command;
        }
    }
    if (commands.isEmpty()) {
        m_serverDataRemoved = true;
        m_success = true;
        finish();
        return;
    }
    auto remaining = QSharedPointer<int>::create(commands.size());
    auto failed = QSharedPointer<int>::create(0);
    const auto settle = [this, remaining, failed](bool removed) {
        if (!removed) {
            ++*failed;
        }
        if (--*remaining > 0) {
            return;
        }
        if (*failed > 0) {
            keepServerData(tr("%n E-mail(s) were not removed from the server.", nullptr, *failed));
            return;
        }
        m_serverDataRemoved = true;
        m_success = true;
        finish();
    };
    for (EmailCommandRemove* command : std::as_const(commands)) {
        connect(command, &AbstractCommand::succeeded, this, [settle]() { settle(true); });
        connect(command, &AbstractCommand::failed, this, [settle]() { settle(false); });
    }
    for (EmailCommandRemove* command : std::as_const(commands)) {
        command->exec();
    }
}
