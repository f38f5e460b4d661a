/*
 * Puts a list of mails into a server folder, one message after the other. For each message the
 * files are written to temporary files and uploaded side by side; each finished upload replaces
 * the matching file part of the message, and after the last one a copy of the message goes into
 * the account's mail cache and is sent by a save command. The end of that command, or giving the
 * message up, starts the next one, and an empty queue emits finished(). The upload tables and the
 * set of failed messages link the asynchronous results back to their message, so an entry must be
 * removed before the code asks whether uploads are left.
 */
#include "Mail/Archiving/EmailImporter.h"

#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/EmailFolderCommands.h"
#include "Mail/MailManager.h"
#include "Utils/FileSystemUtils.h"

#include <QDebug>
#include <QTemporaryFile>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;

namespace {

// Tells whether the data can be Base64 as a whole. The check is needed because
// QByteArray::fromBase64() by default skips characters it does not know and would turn plain file
// bytes into garbage. Line breaks are ignored, other white space is refused. "QUI=" passes with
// four symbols, "QUI" fails with three, and "QQ=A" fails because data follows the padding.
bool isStrictBase64(const QByteArray& data)
{
    int symbols = 0;
    int padding = 0;
    for (const char c : data) {
        if (c == '\r' || c == '\n') {
            continue;
        }
        const bool alphabet
            = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            ++padding;
        } else if (!alphabet || padding > 0) {
            return false; // a stranger, or data after the padding
        }
        ++symbols;
    }
    // Padding counts as a symbol, so "A===" has a valid length and is refused only by the limit of
    // two. Empty data is refused as well.
    return symbols > 0 && symbols % 4 == 0 && padding <= 2;
}

/// The start of a temporary file's name for an attachment: its name made safe, and short
/// enough for any file system (the file is only uploaded; the message keeps the whole name).
QString temporaryNameOf(const QString& name)
{
    constexpr int Longest = 80;
    QString safe = AppUtils::FileSystem::sanitizeAsFilename(name);
    if (safe.size() > Longest) {
        // The cut must not split a surrogate pair: if the 80th UTF-16 unit is the first half of
        // one, only 79 units are kept.
        safe.truncate(safe.at(Longest - 1).isHighSurrogate() ? Longest - 1 : Longest);
    }
    return safe;
}

} // namespace

EmailImporter::EmailImporter(Kestrune::Environment::XIMSSAgent* agent, const QString& mailboxName,
    const QList<QSharedPointer<EMail>>& emails, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_mailboxName(mailboxName)
    , m_emails(emails)
    , m_total(emails.size())
{
}

// The uploads are created without a parent, so they are released here; the temporary files are
// children of the importer and go with it.
EmailImporter::~EmailImporter()
{
    m_stopped = true;
    for (UploadManager* upload : m_pendingUploads.keys()) {
        upload->deleteLater();
    }
}

// The importer owns itself: it has no parent and is deleted after finished(). The signals are
// connected before start(), because an empty list emits finished() from within that call. The
// returned pointer must not be kept beyond finished().
EmailImporter* EmailImporter::startEmailImport(Kestrune::Environment::XIMSSAgent* agent, const QString& mailboxName,
    const QList<QSharedPointer<EMail>>& emails, bool removeDataOnCompletion)
{
    auto* importer = new EmailImporter(agent, mailboxName, emails);
    if (agent) {
        connect(importer, &EmailImporter::error, agent, &Kestrune::Environment::XIMSSAgent::error);
    }
    connect(importer, &EmailImporter::finished, importer, &QObject::deleteLater);
    importer->setRemoveDataOnCompletion(removeDataOnCompletion);
    importer->start();
    return importer;
}

// Returns the file's own bytes, whether the data holds them directly or as Base64 text; the
// recorded size decides. "QUJD" with size 4 is returned as it is, with size 3 it is decoded to
// "ABC". With size -1, data that passes as Base64 is decoded. If neither length agrees, the data
// is returned unchanged.
QByteArray EmailImporter::fileContent(const EmailAttachment& attachment)
{
    const QByteArray data = attachment.data();
    if (attachment.size() >= 0 && attachment.size() == data.size()) {
        return data; // the row holds the file's own bytes
    }
    if (isStrictBase64(data)) {
        const QByteArray decoded = QByteArray::fromBase64(data);
        if (attachment.size() < 0 || decoded.size() == attachment.size()) {
            return decoded;
        }
    }
    return data;
}

void EmailImporter::start()
{
    m_stopped = false;
    canUploadMore();
}

// Drops the queue and the running uploads without reporting their messages as errors. The flag is
// set first, so that a queued step from giveUp() does not go on, and finished() is emitted before
// this call returns.
void EmailImporter::stop()
{
    m_stopped = true;
    for (UploadManager* upload : m_pendingUploads.keys()) {
        upload->deleteLater();
    }
    m_pendingUploads.clear();
    m_uploadsByEmail.clear();
    m_failedEmails.clear();
    m_emails.clear();
    Q_EMIT finished();
}

void EmailImporter::canUploadMore()
{
    if (m_emails.isEmpty()) {
        Q_EMIT finished();
        return;
    }
    // The message leaves the queue before its work begins, so the progress figure in startImport()
    // already counts it: with 5 messages, the first one leaves 4 and shows 1/5.
    startImport(m_emails.takeFirst());
}

void EmailImporter::startImport(const Email& email)
{
    if (m_stopped) {
        return;
    }
    if (!email) {
        canUploadMore();
        return;
    }
    qDebug().noquote() << QStringLiteral("progress: %1/%2").arg(m_total - m_emails.size()).arg(m_total);
    QVector<QSharedPointer<EmailAttachment>> attachments;
    // With IID -1 the files are taken from the message's own parts; with another IID they are read
    // from the local archive's attachment rows.
    if (email->getIID() == -1) {
        const auto files = std::as_const(*email).getMIME().get([](const MIME& part) { return part.isFile(); });
        for (const MIME& part : files) {
            attachments << QSharedPointer<EmailAttachment>::create(part);
        }
    } else {
        attachments = EmailLocalStorageSystem::instance()->localEmailAttachments(email);
    }
    if (attachments.isEmpty()) {
        importEmail(email);
        return;
    }
    int started = 0;
    for (const auto& attachment : std::as_const(attachments)) {
        if (m_stopped) {
            break;
        }
        // QTemporaryFile removes the file from disk when the object is destroyed, so the object
        // has to outlive the upload that reads it.
        auto* file = new QTemporaryFile(AppUtils::FileSystem::getTemporaryFilePathTemplate(
                                            temporaryNameOf(attachment->name()), QStringLiteral("data")),
            this);
        if (!file->open()) {
            qCritical().noquote() << QStringLiteral("Can`t open tml file ") + file->fileName();
            file->deleteLater();
            // One file that cannot be prepared condemns the whole message, but the loop goes on;
            // the decision falls after the loop or when the uploads already started have ended.
            m_failedEmails.insert(email);
            continue;
        }
        const QByteArray content = fileContent(*attachment);
        // A short write or a failed flush, as on a full disk, counts as a failure, so that no
        // truncated file is uploaded.
        if (file->write(content) != content.size() || !file->flush()) {
            qCritical().noquote() << QStringLiteral("Can`t open tml file ") + file->fileName();
            file->deleteLater();
            m_failedEmails.insert(email);
            continue;
        }
        file->close();
        auto* upload
            = new UploadManager(m_agent ? m_agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>());
        upload->setLocalPath(file->fileName());
        connect(upload, &UploadManager::complete, this, &EmailImporter::onUploadCompleted);
        connect(upload, &UploadManager::exceptionReceived, this, &EmailImporter::onUploadException);
        // The temporary file is released on whichever comes first: success, failure or the
        // destruction of the upload. Repeated deleteLater() calls on one object do no harm.
        connect(upload, &UploadManager::complete, file, &QObject::deleteLater);
        connect(upload, &UploadManager::exceptionReceived, file, &QObject::deleteLater);
        connect(upload, &QObject::destroyed, file, &QObject::deleteLater);
        // Both entries are made before start(), so that a result finds its message however early
        // it arrives.
        m_pendingUploads.insert(upload, qMakePair(email, attachment));
        m_uploadsByEmail.insert(email, upload);
        if (upload->start()) {
            ++started;
        } else {
            // An upload that did not start is taken out of both tables, otherwise the message
            // would wait for its result.
            m_pendingUploads.remove(upload);
            m_uploadsByEmail.remove(email, upload);
            upload->deleteLater();
            m_failedEmails.insert(email);
        }
    }
    if (m_stopped) {
        return;
    }
    const QString unprepared = tr("The files of the message could not be prepared for the upload.");
    // With nothing started no upload signal will arrive, so the message has to be given up here
    // for the queue to move on. With three files of which one cannot be opened, the user is told
    // now, and uploadsOfEmailEnded() gives the message up after the other two.
    if (started == 0) {
        giveUp(email, unprepared);
    } else if (m_failedEmails.contains(email)) {
        // Given up when its other files are up; the user learns why now.
        tellUser(email, unprepared);
    }
}

void EmailImporter::tellUser(const Email& email, const QString& reason)
{
    const QString subject = email ? email->getSubject() : QString();
    Q_EMIT error(NotificationError(tr("The message could not be put into %1").arg(m_mailboxName),
        subject.isEmpty() ? reason : QStringLiteral("%1\n%2").arg(subject, reason)));
}

// Ends the work on a message without importing it and moves on to the next. An empty reason means
// that the user has been told already.
void EmailImporter::giveUp(const Email& email, const QString& reason)
{
    m_failedEmails.remove(email);
    qCritical().noquote() << QStringLiteral("The E-mail is not imported and stays where it was:") << reason;
    if (!reason.isEmpty()) {
        tellUser(email, reason);
    }
    // Queued: a list whose messages all fail at once does not recurse once per message.
    // A stop() in between has ended the import already.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_stopped) {
                canUploadMore();
            }
        },
        Qt::QueuedConnection);
}

// Runs after each upload result, once that upload's entry is gone from m_uploadsByEmail; only the
// last result of a message gets past the first check.
void EmailImporter::uploadsOfEmailEnded(const Email& email)
{
    if (m_uploadsByEmail.contains(email)) {
        return; // its other attachments are still travelling
    }
    if (m_failedEmails.contains(email)) {
        // No copy without one of its files reaches the server; the failed upload (or file)
        // has told the user why.
        giveUp(email, QString());
        return;
    }
    // This has to come after the file parts were replaced and before importEmail() copies the
    // message.
    email->rebuildDetails();
    importEmail(email);
}

// Works only inside a slot called by a signal, since sender() is null otherwise. The result is
// null, with a log entry, when the sender is missing or is no upload.
UploadManager* EmailImporter::senderUpload(const char* slot)
{
    Q_UNUSED(slot)
    QObject* object = sender();
    if (!object) {
        qCritical() << "Get sender object failed!";
        return nullptr;
    }
    auto* upload = qobject_cast<UploadManager*>(object);
    if (!upload) {
        qCritical() << "Cast from '"
                    << "QObject"
                    << "' to '"
                    << "RawDataUploadManager"
                    << "' failed!";
    }
    return upload;
}

void EmailImporter::onUploadCompleted(const QString& uploadId, const QString& localPath)
{
    Q_UNUSED(localPath)
    UploadManager* upload = senderUpload("onUploadCompleted");
    if (!upload) {
        return;
    }
    // The upload is still emitting its signal, so it may not be deleted directly.
    upload->deleteLater();
    // stop() clears the table, so a result that arrives later no longer has a message to change.
    if (!m_pendingUploads.contains(upload)) {
        qCritical().noquote() << QStringLiteral("Upload result of an import that was stopped!");
        return;
    }
    // Named values, not a structured binding: a lambda may not capture those before C++20
    // (clang refuses it).
    const auto pending = m_pendingUploads.take(upload);
    const auto& email = pending.first;
    const auto& attachment = pending.second;
    // The part is overwritten by a new one that refers to the upload, so its part id and content
    // id are read first and put back afterwards. The content id loses its angle brackets on the
    // way: "<logo1>" becomes "logo1". The size is that of the decoded bytes, the same content that
    // was written to the temporary file.
    email->getMIME().forEach([&](MIME& part) {
        if (part.partID() == attachment->partId() && part.isFile()) {
            const QString partId = part.partID();
            QString contentId = part.contentID();
            if (contentId.startsWith(QLatin1Char('<')) && contentId.endsWith(QLatin1Char('>'))) {
                contentId = contentId.mid(1, contentId.size() - 2);
            }
            part = MIME::asFile(uploadId, attachment->name(), qint64(fileContent(*attachment).size()));
            part.setPartID(partId);
            part.setContentId(contentId);
        }
    });
    m_uploadsByEmail.remove(email, upload);
    uploadsOfEmailEnded(email);
}

// The user sees the error text at once, which is why uploadsOfEmailEnded() later gives the message
// up without a reason. Other uploads of the same message run on, and the message is settled when
// the last of them ends.
void EmailImporter::onUploadException(const QString& text)
{
    UploadManager* upload = senderUpload("onUploadException");
    if (!upload) {
        return;
    }
    qCritical().noquote() << text;
    Q_EMIT error(NotificationError(text, QString()));
    upload->deleteLater();
    if (m_pendingUploads.contains(upload)) {
        const Email email = m_pendingUploads.take(upload).first;
        m_uploadsByEmail.remove(email, upload);
        m_failedEmails.insert(email);
        uploadsOfEmailEnded(email);
    }
}

void EmailImporter::importEmail(const Email& email)
{
    if (!email) {
        qCritical() << "Input argument '"
                    << "email"
                    << "' is null!";
        return;
    }
    MailManager* manager = m_agent ? m_agent->getPlugin<MailManager>() : nullptr;
    if (!manager) {
        qCritical() << "Get plugin '"
                    << "MailManager"
                    << "' equal nullptr!";
        giveUp(email, tr("The account has no mail service."));
        return;
    }
    // The cache and the save command work on a copy, so that the source keeps its own IID, by
    // which the local archive can remove it later.
    auto copy = QSharedPointer<EMail>::create(*email);
    if (!manager->tryStoreMailLocal(copy, m_mailboxName, MailManager::MessageIdentity::Kept)) {
        qCritical().noquote() << QStringLiteral("Failed to save E-mail to local database!");
        giveUp(email, tr("The message could not be stored in the account's mail cache."));
        return;
    }
    // The copy is the key by which sourceOf() finds the source again when the command ends. The
    // entry is made before the command runs, and taken back if no command can be created.
    m_savedEmails.insert(copy, email);
    auto* command = manager->createEmailCommandT<EmailCommandSave>(copy);
    if (!command) {
        m_savedEmails.remove(copy);
        giveUp(email, tr("The message could not be sent to the server."));
        return;
    }
    connect(command, &AbstractCommand::succeeded, this, &EmailImporter::onEmailSaveCommandSucceeded);
    connect(command, &AbstractCommand::failed, this, &EmailImporter::onEmailSaveCommandFailed);
    command->exec();
}

// Leads from the command that sent a signal to the message it was made from: the command holds the
// copy, and m_savedEmails maps the copy to its source. The entry is still in the table on return,
// so the calling handler has to remove it.
EmailImporter::Email EmailImporter::sourceOf(QObject* object)
{
    if (!object) {
        qCritical() << "Get sender object failed!";
        return {};
    }
    auto* command = qobject_cast<EmailCommandSave*>(object);
    if (!command) {
        qCritical() << "Cast from '"
                    << "QObject"
                    << "' to '"
                    << "EmailCommandSave"
                    << "' failed!";
        return {};
    }
    const Email copy = command->email();
    if (!copy) {
        qCritical() << "Current email from command is null!";
        return {};
    }
    const Email source = m_savedEmails.take(copy);
    if (!source) {
        qCritical() << "Get local email by new email '" << copy->getIID() << "' failed!";
        return {};
    }
    // Keep the copy readable for the success handler.
    m_savedEmails.insert(copy, source);
    return source;
}

void EmailImporter::onEmailSaveCommandSucceeded()
{
    auto* command = qobject_cast<EmailCommandSave*>(sender());
    const Email source = sourceOf(sender());
    if (!source) {
        return;
    }
    const Email copy = command->email();
    m_savedEmails.remove(copy);
    // The local copy goes only once the server has stored the message and named its copy.
    if (m_removeOnCompletion && EmailLocalStorageSystem::isLocalEmail(source) && source->getIID() > 0) {
        // A UID of 0 or less means that the copy has no place on the server that could be named,
        // so the local message stays. This and a failed removal are only logged, and the import
        // goes on.
        if (copy->uid() <= 0) {
            qCritical().noquote() << QStringLiteral("The server named no copy of the E-mail; the local one is kept.");
        } else if (!EmailLocalStorageSystem::instance()->removeLocalEmail(source)) {
            qCritical().noquote() << QStringLiteral("Remove local email failed!");
        }
    }
    canUploadMore();
}

// The source is not touched, so a local message stays in the archive, and the queue goes on with
// the next one. The call to sourceOf() also proves that the sender is a save command with a copy,
// which makes the use of the command below valid.
void EmailImporter::onEmailSaveCommandFailed()
{
    auto* command = qobject_cast<EmailCommandSave*>(sender());
    if (!sourceOf(sender())) {
        return;
    }
    m_savedEmails.remove(command->email());
    canUploadMore();
}
