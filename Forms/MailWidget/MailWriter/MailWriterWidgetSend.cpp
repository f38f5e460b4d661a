// Sending and saving of the composer window: the send checks, the message built from the
// window, its hand-over to the mail service, drafts, and the close and quit prompts.

#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"

#include "Forms/MailWidget/ScheduledMailWidgets/ScheduledMailWriterWidget.h"
#include "RichTextEdit/RichTextEdit.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/XIMSSAgent.h"
#include "Crypto/Certificate.h"
#include "Crypto/CryptoManager.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/EmailCommandSend.h"
#include "Mail/EmailFolderCommands.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/HtmlSqueezer.h"

#include <LibUi/ToolbarButton.h>
#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtMultimedia/QSoundEffect>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

using Kestrune::Environment::ObjectState;
using Kestrune::Mail::AddressCollection;
using Kestrune::Mail::EMail;
using Kestrune::Mail::EMailFlag;
using Kestrune::Mail::MIME;

// Q_INIT_RESOURCE must stand outside any namespace.
static void initComposeResources()
{
    // Resources linked in from a static library are not registered by themselves; this call
    // registers them, and repeating it does no harm.
    Q_INIT_RESOURCE(MailCompose);
}

namespace {

// Counts the calls of playOutgoingSound() in the whole process, across all composer windows, and
// is never reset.
int g_outgoingSoundsStarted = 0;

/// The sound of a message leaving. It belongs to the application, not to the window, as it
/// plays on while the window closes.
void playOutgoingSound()
{
    // The effect is a child of qApp and is deleted with it. The QPointer then turns null instead
    // of dangling, and the next call would build a new effect. Otherwise one effect serves every
    // window.
    static QPointer<QSoundEffect> sound;
    if (!sound) {
        initComposeResources();
        sound = new QSoundEffect(qApp);
        sound->setSource(QUrl(QStringLiteral("qrc:/Resources/Sounds/mail_outgoing.wav")));
    }
    ++g_outgoingSoundsStarted;
    sound->play();
}

/// A text body as the message carries it: lines of at most 998 bytes, UTF-8.
MIME textPart(MimeSubtype subtype, const QString& text)
{
    // Lines are broken with CRLF, the line end of mail bodies, and this happens on the text before
    // it is encoded, so the byte array handed to the part is final.
    const AppUtils::HTML::HtmlSqueezer squeezer(AppUtils::HTML::HtmlSqueezer::DefaultMaxLength, QStringLiteral("\r\n"));
    return MIME::asData(MimeType::Text, subtype, squeezer.squeeze(text).toUtf8(), QStringLiteral("utf-8"));
}

MIME multipart(MimeSubtype subtype)
{
    MIME part;
    part.setType(MimeType::Multipart);
    part.setSubtype(subtype);
    return part;
}

AddressCollection addressesOf(const PeerListSelectorWidget* field)
{
    return AddressCollection(field->getAddresses());
}

} // namespace

// Gives null for a null agent as well, so callers need a single test for "no agent" and "no mail
// service".
MailManager* mailManagerOf(Kestrune::Environment::XIMSSAgent* agent)
{
    return agent ? agent->getPlugin<MailManager>() : nullptr;
}

// Shared gate of onSendClicked() and save(). Failed attachments are dealt with first, as the user
// can drop them at once; running uploads can only be waited for. False means the caller must stop
// and leave the window as it is.
bool MailWriterWidget::attachmentsReady()
{
    if (_attachmentsContainer->hasErrors()) {
        if (StyledMessageBox::question(this, tr("Attachment errors"),
                tr("Some attachments were attached with an error. Remove it?"), QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes)
            != QMessageBox::Yes) {
            return false;
        }
        _attachmentsContainer->removeAllErrors();
    }
    if (_attachmentsContainer->isLoading()) {
        StyledMessageBox::warning(this, tr("Ongoing file upload"),
            tr("Some files are yet to upload. Please wait until they're finished uploading and try again."));
        return false;
    }
    return true;
}

// The checks run from cheap to costly and change nothing in the message, so an early return needs
// no undoing. From disableGui() on, every return that keeps the window open must call enableGui()
// first, or the user is left with a locked window.
void MailWriterWidget::onSendClicked()
{
    if (!attachmentsReady()) {
        return;
    }
    // Text still typed in an address field is a recipient as well.
    for (PeerListSelectorWidget* field : { ui->addressTo, ui->addressCc, ui->addressBcc }) {
        field->commitTypedText();
    }
    // One recipient in any of the three fields is enough, so a message with only Bcc passes. The
    // typed text has to be committed before this test, or an address just typed would count as
    // missing.
    if (!ui->addressTo->hasAddresses() && !ui->addressCc->hasAddresses() && !ui->addressBcc->hasAddresses()) {
        StyledMessageBox::information(
            this, tr("No recipient specified"), tr("You need to specify recipient before sending Email."));
        return;
    }
    if (!recipientsValid()) {
        return;
    }
    // The last two arguments are button numbers: 0 (Send As Is) is the default and 1 (Don't Send)
    // is what Escape gives. Dismissing the box therefore never sends.
    if (ui->lineEditSubject->text().isEmpty()
        && StyledMessageBox::question(this, tr("Empty Email subject"),
               tr("Do you really want to send this Email without a subject?"), tr("Send As Is"), tr("Don't Send"),
               QString(), 0, 1)
            != 0) {
        ui->lineEditSubject->setFocus();
        return;
    }
    if (!checkScheduledTime()) {
        return;
    }
    disableGui();
    _email = performEmail();
    if (!_email) {
        enableGui();
        return;
    }
    // The reply lists the parent's references followed by the parent's own ID, which keeps the
    // thread in order: a parent with references A and B and ID C gives A, B, C. In-Reply-To names
    // only C.
    if (_replyEmail) {
        _email->setReferences(_replyEmail->references() << _replyEmail->getMessageId());
        _email->setInReplyTo({ _replyEmail->getMessageId() });
    }
    // Without the encryption button the request stays at neither signing nor encrypting, with an
    // empty password. The certificate is looked for before the draft question and before anything
    // is stored, so a missing one leaves the message unsent and the draft untouched.
    MailEncryptionInfo request(false, false, QString());
    if (ui->toolButtonEncryption->isChecked()) {
        auto* crypto = _agent ? _agent->getPlugin<CryptoManager>() : nullptr;
        if (!crypto || !crypto->hasOwnCertificate()) {
            StyledMessageBox::critical(this, tr("Certificate is missing"),
                tr("Private Certificate required to sign E-mails is missing. Did you forget to download it?"));
            enableGui();
            return;
        }
        request = MailEncryptionInfo(_sign, _encrypt, crypto->ownCertificate()->privateKeyPassword());
    }
    // The stored draft itself, not a copy: a save of it that is still running gives it the
    // server's new UID, which its removal must name.
    QSharedPointer<EMail> draftToRemove;
    if (_email->getFlags().testFlag(EMailFlag::Draft)) {
        if (_autoSaved) {
            draftToRemove = _email;
            _autoSaved = false;
        } else {
            // Answers by button number: 0 keeps the draft and is the default, 1 deletes it, 2
            // cancels the whole send and is also what Escape gives. A draft made by the automatic
            // save skips the question, as the user never asked for it.
            const int answer = StyledMessageBox::question(this, tr("Removing draft"),
                tr("Do you want to delete the draft after submitting?"), tr("Keep draft"), tr("Delete draft"),
                tr("Cancel"), 0, 2);
            if (answer == 2) {
                enableGui();
                return;
            }
            if (answer == 1) {
                draftToRemove = _email;
            }
        }
    }
    // The outgoing message must be stored before the draft is touched: a failed send returns here
    // with the draft still in place. This call may also replace _email by a copy, which is why
    // draftToRemove was taken earlier.
    if (!doSendEmail(request)) {
        enableGui();
        return;
    }
    // Needs no null test: doSendEmail() returns true only after it has found a manager with
    // settings.
    MailManager* manager = mailManagerOf(_agent);
    if (draftToRemove && draftToRemove->getIID() >= 0) {
        // The capture by value keeps the draft object alive until the removal runs, which may be
        // after this window is gone. The command is created inside the lambda, so it sees the UID
        // the draft has at that moment.
        const auto remove = [manager, draftToRemove] {
            if (auto* command = manager->createEmailCommandT<EmailCommandRemove>(draftToRemove)) {
                command->exec();
            }
        };
        // Removed once the last save of it has its answer: before that the server may already
        // hold the new copy while the draft still names the one it replaced.
        if (_runningSave) {
            // The manager is the context object, not the window: the window closes below, and a
            // connection bound to it could be dropped before the save has finished.
            connect(_runningSave.data(), &AbstractCommand::finished, manager, remove);
        } else {
            remove();
        }
    }
    const auto settings = manager->getSettings();
    // Marks the message that was answered or forwarded. One that is null or has no local row (IID
    // below 0) is skipped, as is one whose folder is not found. The two flags are checked for
    // rights separately, so a folder may accept Seen and refuse the other flag. Seen is added only
    // if it is not yet set and the settings ask for it.
    auto mark = [&](const QSharedPointer<EMail>& email, EMailFlag flag) {
        if (!email || email->getIID() < 0) {
            return;
        }
        const auto folder = manager->getMailbox(email->getMailboxName());
        if (!folder) {
            return;
        }
        if (EmailCommandMark::hasEnoughACLRights(folder, flag)) {
            auto* command = manager->createEmailCommandT<EmailCommandMark>(email);
            command->addFlag(flag);
            command->exec();
        }
        if (EmailCommandMark::hasEnoughACLRights(folder, EMailFlag::Seen)
            && !email->getFlags().testFlag(EMailFlag::Seen) && settings
            && settings->hasMarkAsSeenWhenReplyingOrForwarding()) {
            auto* command = manager->createEmailCommandT<EmailCommandMark>(email);
            command->addFlag(EMailFlag::Seen);
            command->exec();
        }
    };
    mark(_replyEmail, EMailFlag::Answered);
    for (const QSharedPointer<EMail>& email : qAsConst(_forwardEmails)) {
        mark(email, EMailFlag::Redirected);
    }
    playOutgoingSound();
    // Cleared before close(), because closeEvent() and onAboutToQuit() read it: a message already
    // sent must not bring up the question about saving changes.
    _askOnClose = false;
    accept();
    close();
}

int MailWriterWidget::outgoingSoundsStarted()
{
    return g_outgoingSoundsStarted;
}

// Gathers the bad addresses of all three fields before warning, so one box names them all. The
// focus goes to the first field holding one, in the order To, Cc, Bcc.
bool MailWriterWidget::recipientsValid()
{
    QStringList invalid;
    PeerListSelectorWidget* first = nullptr;
    for (PeerListSelectorWidget* field : { ui->addressTo, ui->addressCc, ui->addressBcc }) {
        for (const Kestrune::Mail::Address& address : field->invalidAddresses()) {
            invalid << address.toString();
            if (!first) {
                first = field;
            }
        }
    }
    if (invalid.isEmpty()) {
        return true;
    }
    // Nothing could be delivered to these: the message does not go out with them.
    StyledMessageBox::warning(this, tr("Invalid recipient"),
        tr("These recipients are not valid E-mail addresses:\n%1\n\nCorrect or remove them before sending.")
            .arg(invalid.join(QStringLiteral("\n"))));
    if (first) {
        first->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

bool MailWriterWidget::checkScheduledTime()
{
    // No scheduling widget, or scheduling switched off, means there is no time to check.
    if (!_scheduledMailWriterWidget || !_scheduledMailWriterWidget->isScheduleSentToggled()) {
        return true;
    }
    const QDateTime chosen = _scheduledMailWriterWidget->scheduledDateTime();
    const QDateTime now = QDateTime::currentDateTime();
    // A delivery time is whole minutes; a chosen moment inside a minute goes to the next one.
    QDateTime rounded = chosen;
    // Setting only hour and minute drops seconds and milliseconds. A chosen 10:15:30 becomes
    // 10:15:00, which is earlier than chosen, so a minute is added and the result is 10:16:00. An
    // exact 10:15:00 stays as it is.
    rounded.setTime(QTime(chosen.time().hour(), chosen.time().minute()));
    if (rounded < chosen) {
        rounded = rounded.addSecs(60);
    }
    // The rounded time is compared, not the chosen one: with 10:15:30 chosen and 10:15:40 on the
    // clock, delivery at 10:16:00 is still ahead and passes. A time equal to now is refused, and
    // so is an invalid one.
    if (!rounded.isValid() || rounded <= now) {
        StyledMessageBox::warning(this, tr("Scheduled delivery"),
            tr("The scheduled delivery time %1 has already passed. Choose a later time or switch scheduling off.")
                .arg(QLocale().toString(rounded, QLocale::ShortFormat)));
        return false;
    }
    return true;
}

// Fills the existing _email again, or creates a new one, from what the window shows now. Plain
// text goes alone; formatted text becomes an alternative of plain and HTML; pictures used in the
// HTML are wrapped with it in a related part; other attachments stand beside the text in a mixed
// part. Null means no message was built: no mail service, no object created, the size warning
// declined, or an attachment error.
QSharedPointer<EMail> MailWriterWidget::performEmail()
{
    MailManager* manager = mailManagerOf(_agent);
    if (!manager) {
        return nullptr;
    }
    // A line break would end the Subject header early, so each one becomes a space: "Offer\r\nMay"
    // is sent as "Offer May".
    const QString subject
        = ui->lineEditSubject->text().replace(QRegularExpression(QStringLiteral("\r?\n")), QStringLiteral(" "));
    const EMail::Priority priority = ui->toolButtonAttention->isChecked() ? 1 : 0;
    QSharedPointer<EMail> email = _email;
    if (email) {
        // The body is built anew on every save and send and appended further down, so the parts of
        // the previous round are removed first.
        email->clearMime();
        email->setSubject(subject);
        email->setPriority(priority);
    } else {
        email = MailManager::createMail(subject, priority, _agent);
        if (!email) {
            // Second attempt, by the chosen From address, when no message could be created through
            // the agent. This form takes no priority, so it is set separately below.
            email = MailManager::createMail(
                Kestrune::Mail::Address::createFrom(ui->comboBoxFrom->currentText()), subject);
        }
        if (!email) {
            return nullptr;
        }
        email->setPriority(priority);
    }
    email->setFrom(Kestrune::Mail::Address::createFrom(ui->comboBoxFrom->currentText()));
    email->setTo(addressesOf(ui->addressTo));
    email->setCc(addressesOf(ui->addressCc));
    email->setBcc(addressesOf(ui->addressBcc));
    email->setDateTime(QDateTime::currentDateTime());
    email->setDeliveryNotification(_deliveryNotification);
    email->setReadNotification(_readNotification);

    const MIME plain = textPart(MimeSubtype::Plain, ui->richTextEdit->toPlainText());
    const bool formatting = ui->richTextEdit->isFormattingEnabled();
    if (_attachmentsContainer->hasAttachments() || _attachmentsContainer->hasInlineAttachments()) {
        MIME mixed = multipart(MimeSubtype::Mixed);
        const auto settings = manager->getSettings();
        const int limit = settings ? settings->maxAttachmentSize() : -1;
        // The limit counts units of 1048576 bytes and a negative one switches the check off. With
        // a limit of 25, uploads above 26214400 bytes bring the warning. The cast to 64 bits comes
        // before the multiplication, as 2048 units would already overflow an int.
        if (limit >= 0 && qint64(limit) * 1048576 < _attachmentsContainer->uploadAttachmentsSize()
            && StyledMessageBox::warning(this, tr("Attachment size limit"),
                   tr("Exceeded attachment size limit (%1Мб), files will be sent as links.").arg(limit),
                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
                != QMessageBox::Ok) {
            return nullptr;
        }
        TransactionErrorInfo error;
        const QList<MIME> newParts = _attachmentsContainer->createNewAttachmentMime(limit, &error);
        const QVector<MIME> copiedParts = _attachmentsContainer->createCopyMimeAttachments();
        // Parts that have a content ID and are marked inline may be pictures of the text. Whether
        // they really are is decided below by looking for them in the HTML.
        QList<MIME> inlineCandidates;
        for (const MIME& part : newParts) {
            if (!part.contentID().isEmpty() && part.isInline()) {
                inlineCandidates << part;
            }
        }
        for (const MIME& part : copiedParts) {
            if (!part.contentID().isEmpty() && part.isInline()) {
                inlineCandidates << part;
            }
        }
        if (!error.isEmpty()) {
            ui->errorWidget->setErrorText(error);
            ui->errorWidget->show();
            return nullptr;
        }
        // The plain text must be the first child: mail readers take the last alternative they can
        // show, so the richer HTML has to follow it.
        MIME alternative = multipart(MimeSubtype::Alternative);
        alternative.appendChild(plain);
        if (formatting) {
            QString html = ui->richTextEdit->toHtml();
            QList<MIME> related;
            const auto connection = _agent->getConnectionInfo();
            for (const MIME& candidate : qAsConst(inlineCandidates)) {
                const QString cid = QStringLiteral("cid:") + candidate.contentID();
                const QString url = XIMSS::Urls::inlineViewFileUrl(connection, candidate.uploadID());
                const QRegularExpression pattern = XIMSS::Urls::regexpContentId(connection, candidate.contentID());
                // A picture can be named in the HTML in three ways: by the server URL of its
                // upload, by a URL holding its content ID, or by a ready "cid:" reference. A part
                // without an upload ID is looked up only by its content ID.
                const bool byUrl = !candidate.uploadID().isEmpty() && html.contains(url);
                // A quoted message keeps the "cid:" references of its own pictures.
                if (byUrl || html.contains(pattern) || html.contains(cid)) {
                    if (byUrl) {
                        html.replace(url, cid);
                    }
                    // The references are rewritten to "cid:" so that the recipient's reader finds
                    // the picture inside the message instead of asking this account's server for
                    // it.
                    html.replace(pattern, cid);
                    related << candidate;
                }
            }
            // Encoded only after the loop, since each matching candidate may have rewritten the
            // HTML.
            const MIME htmlPart = textPart(MimeSubtype::Html, html);
            if (related.isEmpty()) {
                alternative.appendChild(htmlPart);
            } else {
                MIME relatedPart = multipart(MimeSubtype::Related);
                relatedPart.appendChild(htmlPart);
                for (const MIME& part : qAsConst(related)) {
                    relatedPart.appendChild(part);
                }
                alternative.appendChild(relatedPart);
            }
        }
        mixed.appendChild(alternative);
        bool attached = false;
        for (const MIME& part : _attachmentsContainer->createEmailAttachments()) {
            mixed.appendChild(part);
            attached = true;
        }
        for (const MIME& part : copiedParts) {
            // Inline candidates are left out here and in the next loop. Those used by the HTML
            // already sit in the related part and would otherwise arrive twice; those the HTML
            // does not name are not added at all.
            if (!inlineCandidates.contains(part)) {
                mixed.appendChild(part);
                attached = true;
            }
        }
        for (const MIME& part : newParts) {
            if (!inlineCandidates.contains(part)) {
                mixed.appendChild(part);
                attached = true;
            }
        }
        const QVector<MIME> storage = _attachmentsContainer->createStorageMimeAttachments();
        for (const MIME& part : storage) {
            mixed.appendChild(part);
        }
        // The mixed wrapper is used only if something besides the text went into it. When the sole
        // attachment is a picture shown in the HTML, the alternative part goes out by itself.
        email->appendMime(!storage.isEmpty() || attached ? mixed : alternative);
    } else if (formatting) {
        MIME alternative = multipart(MimeSubtype::Alternative);
        alternative.appendChild(plain);
        alternative.appendChild(textPart(MimeSubtype::Html, ui->richTextEdit->toHtml()));
        email->appendMime(alternative);
    } else {
        email->appendMime(plain);
    }
    return email;
}

// Puts the reason in the log and in the window's own error area rather than in a message box, so
// it also suits keepAsDraftAndClose(), where nobody may be there to dismiss one.
void MailWriterWidget::reportNotStored(const QString& text)
{
    qWarning().noquote() << text;
    ui->errorWidget->setErrorText(text);
    ui->errorWidget->show();
}

// True means that the message and its queued send are stored locally and the command was started,
// not that the server has accepted it. On false, _email is again the object it was on entry, so
// the user can go on editing.
bool MailWriterWidget::doSendEmail(const MailEncryptionInfo& info)
{
    MailManager* manager = mailManagerOf(_agent);
    if (!manager || !manager->getSettings()) {
        reportNotStored(tr("The E-mail was not sent: the account's mail service is not available."));
        return false;
    }
    const QString folder = manager->getSettings()->getSentboxName();
    if (!_recallMessageId.isEmpty()) {
        _email->setFlags(EMailFlag::Seen);
        _email->setRecallMessageId(_recallMessageId);
    }
    if (_scheduledMailWriterWidget) {
        QDateTime delay = _scheduledMailWriterWidget->scheduledDateTime();
        if (delay.isValid()) {
            delay = _scheduledMailWriterWidget->roundUpToMinutes(delay);
        }
        // Set even when the time is not valid, so that a delay left on the same object by an
        // earlier attempt is replaced.
        _email->setDelay(delay);
    }
    const QSharedPointer<EMail> stored = _email;
    const auto draftFlags = _email->getFlags();
    if (_email->getIID() >= 0) {
        // A continued draft goes out as a new message of the Sent folder, made from a copy:
        // the stored draft keeps its own row and object until it is removed, and a save of it
        // still running records its answer there, never in the sent message's row.
        _email = QSharedPointer<EMail>::create(*stored);
        // An IID below 0 stands for "no local row" throughout this code. Without the reset the
        // copy would still claim the draft's row and its UID on the server.
        _email->setIID(-1);
        _email->setUID(-1);
    }
    _email->removeFlags(EMailFlag::Draft);
    // The message's row and its queued send are kept together.
    auto* command = manager->createEmailCommandT<EmailCommandSend>(_email);
    if (command && _recallMessageId.isEmpty()) {
        command->setSaveFolder(folder);
        command->setInfo(info);
    }
    if (!manager->storeMailLocalFor(_email, folder, command)) {
        // Undoes the switch to the copy. For a message without a row there was no copy, and the
        // Draft flag was taken off this very object, so the flags are put back too.
        _email = stored;
        _email->setFlags(draftFlags);
        reportNotStored(tr("The E-mail was not sent: it could not be stored in the folder \"%1\". It stays here "
                           "until it is sent or saved.")
                            .arg(folder));
        return false;
    }
    command->exec();
    return true;
}

void MailWriterWidget::onSaveClicked()
{
    save();
}

void MailWriterWidget::onAutoSaveTimeout()
{
    save();
}

// Takes seconds while the timer counts milliseconds: 60 starts it with 60000. The timer is stopped
// first, so a period that switches saving off needs nothing more. save() also calls this to start
// the period afresh.
void MailWriterWidget::onAutoSavePeriodChanged(int seconds)
{
    _autoSaveTimer->stop();
    // A period of 0 or less means no automatic saving (a zero interval would save without pause).
    if (seconds > 0) {
        _autoSaveTimer->start(seconds * 1000);
    }
}

// Serves the button, the timer and closeEvent(), and tells the timer apart by sender() and its
// object name. True means the draft is stored locally with its command run or queued; the server's
// answer comes later.
bool MailWriterWidget::save()
{
    auto* timer = qobject_cast<QTimer*>(sender());
    if (timer && timer->objectName() == QLatin1String("AutoSaveTimer")) {
        // Remembered for onSendClicked(), which removes such a draft without asking.
        _autoSaved = true;
        qInfo() << "Save from auto save timer!";
    } else if (!timer) {
        // A save by the user begins a new period, so the next automatic one does not follow right
        // behind it. A stopped timer stays stopped. Without settings the period is -1, which ends
        // the automatic saving.
        if (_autoSaveTimer->isActive()) {
            MailManager* manager = mailManagerOf(_agent);
            const auto settings = manager ? manager->getSettings() : nullptr;
            onAutoSavePeriodChanged(settings ? settings->autoSavePeriod() : -1);
        }
        qInfo() << "Save from user input!";
    }
    if (!attachmentsReady()) {
        return false;
    }
    // On success nothing is enabled here: doSaveEmail() does it, at once for a draft that already
    // has a row, otherwise when the command finishes.
    disableGui();
    _email = performEmail();
    if (!_email || !doSaveEmail()) {
        enableGui();
        return false;
    }
    return true;
}

bool MailWriterWidget::keepAsDraftAndClose()
{
    // No questions: nobody may be there to answer them (the session ends, the process was
    // told to stop). Files still uploading are left out of the draft.
    _askOnClose = false;
    // Stays true for a window without changes: there was nothing to lose. The dialog is accepted
    // in either case, so the return value is how the caller learns of a loss.
    bool kept = true;
    if (hasChanged()) {
        _autoSaveTimer->stop();
        _email = performEmail();
        kept = _email && doSaveEmail();
        if (kept) {
            // Kept: the other windows' quit questions no longer count this one as changed.
            recordBaseline();
        } else {
            qCritical().noquote() << "An unsaved E-mail could not be kept as a draft:" << subject();
        }
    }
    accept();
    return kept;
}

// A draft without a row is stored together with its command; one with a row is updated in place.
// The server save is then started, or chained behind one still running.
bool MailWriterWidget::doSaveEmail()
{
    MailManager* manager = mailManagerOf(_agent);
    if (!manager || !manager->getSettings()) {
        reportNotStored(tr("The draft was not saved: the account's mail service is not available."));
        return false;
    }
    const QString folder = manager->getSettings()->getDraftsboxName();
    // Set before the message is written, so that the stored row carries the flag.
    _email->addFlags(EMailFlag::Draft);
    auto* command = manager->createEmailCommandT<EmailCommandSaveDraft>(_email);
    command->setDraftUid(_email->uid());
    if (_email->getIID() < 0) {
        // The draft's row and its queued save are kept together.
        if (!manager->storeMailLocalFor(_email, folder, command)) {
            // Stored nowhere, so no draft: sending it later must not offer to delete one.
            _email->removeFlags(EMailFlag::Draft);
            reportNotStored(tr("The draft was not saved: it could not be stored in the folder \"%1\".").arg(folder));
            return false;
        }
    } else {
        MailDbProvider provider(manager->getDbEngine());
        // Both calls must succeed before the command may run; otherwise the server could receive a
        // version the local store does not hold.
        if (!provider.update(_email) || !provider.updateDetails(_email)) {
            qCritical() << provider.lastError().text();
            reportNotStored(
                tr("The draft was not saved: the local mail store refused it (%1).").arg(provider.lastError().text()));
            command->deleteLater();
            return false;
        }
        // The row exists and now holds the new text, so the user may go on at once. What the
        // window shows becomes the baseline, and closing now asks nothing.
        enableGui();
        checkEmpty();
        _mailChanges.setOld(currentMailChangesInfo());
    }
    if (command) {
        // A save whose answer is still on the way gives the draft the UID of its new copy,
        // which this save must replace: naming the copy that one replaced would leave the
        // server with both. So this one is queued now and sent once that answer is in.
        const QPointer<AbstractCommand> earlier = _runningSave;
        _runningSave = command;
        QPointer<MailWriterWidget> self(this);
        connect(command, &AbstractCommand::finished, this, [self, command]() {
            if (self) {
                // Done, though the command is deleted only later.
                if (self->_runningSave == command) {
                    self->_runningSave = nullptr;
                }
                self->enableGui();
                self->checkEmpty();
                self->_mailChanges.setOld(self->currentMailChangesInfo());
            }
        });
        if (!earlier) {
            command->exec();
        } else if (command->offlineChange() || command->journalWith({})) {
            const QSharedPointer<EMail> email = _email;
            // The UID is read when the earlier save finishes, not now: if the draft was 41 and
            // that save made it 42, this one must replace 42. The message is held by its own
            // pointer, as _email may point to another object by then. With the command as context,
            // the link goes away if the command is deleted.
            connect(earlier.data(), &AbstractCommand::finished, command, [command, email] {
                command->setDraftUid(email->uid());
                command->exec();
            });
        }
    }
    return true;
}

void MailWriterWidget::checkError(QSharedPointer<EMail> email)
{
    if (!email) {
        qWarning() << "Input argument 'email' is null!";
        return;
    }
    checkError(QList<QSharedPointer<EMail>> { email });
}

// Only messages in the error state are looked up in the journal, and null entries are passed over.
// Finding no errors hides the error area, which also takes away a text shown there earlier.
void MailWriterWidget::checkError(const QList<QSharedPointer<EMail>>& emails)
{
    if (emails.isEmpty()) {
        qWarning() << "Input argument 'emails' is empty!";
        return;
    }
    MailManager* manager = mailManagerOf(_agent);
    if (!manager) {
        qWarning() << "Internal private field '_agent' equal nullptr!";
        return;
    }
    QVector<TransactionErrorInfo> errors;
    const MailOfflineChangesDbProvider journal(manager->getDbEngine());
    for (const QSharedPointer<EMail>& email : emails) {
        if (email && email->getObjectState() == ObjectState::osError) {
            errors += journal.selectTransactionErrorInfo(email->getIID());
        }
    }
    if (errors.isEmpty()) {
        ui->errorWidget->hide();
    } else {
        ui->errorWidget->setErrorText(errors);
        ui->errorWidget->show();
    }
}

// The state that counts as the user's work. Sender, priority, notification requests and schedule
// are not part of it, so changing only these does not make the window count as changed.
Kestrune::Mail::MailChangesInfo MailWriterWidget::currentMailChangesInfo() const
{
    Kestrune::Mail::MailChangesInfo info;
    info.setSubject(ui->lineEditSubject->text());
    info.setAddressTo(addressesOf(ui->addressTo));
    info.setAddressCc(addressesOf(ui->addressCc));
    info.setAddressBcc(addressesOf(ui->addressBcc));
    info.setHtml(ui->richTextEdit->toHtml());
    info.setAttachments(_attachmentsContainer->currentAttachments());
    return info;
}

// Not const, because it stores the current state as the new side of the comparison. The old side
// is whatever recordBaseline() or the last save put there.
bool MailWriterWidget::hasChanged()
{
    _mailChanges.setNew(currentMailChangesInfo());
    return _mailChanges.hasChanges();
}

void MailWriterWidget::recordBaseline()
{
    _mailChanges.setOld(currentMailChangesInfo());
}

// Sending needs an address; saving needs any content, with attachments counting too. Both stay off
// while the sending animation is shown, so call this after the animation's state has changed.
// Visibility is asked relative to this window, so a window that is itself hidden gives the same
// answer.
void MailWriterWidget::checkEmpty()
{
    bool anyAddress = false;
    for (const PeerListSelectorWidget* field : findChildren<PeerListSelectorWidget*>()) {
        anyAddress = anyAddress || field->hasAddresses();
    }
    const bool busy = ui->labelSendingAnimation->isVisibleTo(this);
    ui->toolButtonSend->setEnabled(anyAddress && !busy);
    const bool empty = ui->lineEditSubject->text().isEmpty() && !anyAddress && ui->richTextEdit->isEmpty();
    ui->toolButtonSave->setEnabled(!busy && (!empty || _attachmentsContainer->hasAttachments()));
}

void MailWriterWidget::closeEvent(QCloseEvent* event)
{
    // Uploads are settled before the question about changes: save() turns back while one is
    // running, and a Yes there could then not succeed.
    if (_attachmentsContainer->isLoading()) {
        if (StyledMessageBox::question(this, tr("Ongoing file upload"),
                tr("Some files are yet to upload. Abort the process?"), QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        _attachmentsContainer->stopLoading();
        qDebug() << "Uploads still running after stop:" << _attachmentsContainer->isLoading();
    }
    if (_askOnClose && hasChanged()) {
        const int answer = StyledMessageBox::question(this, tr("Saving changes"), tr("Save email changes and exit?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // A draft that could not be saved keeps its window open, with the reason shown.
        if ((answer == QMessageBox::Yes && !save()) || (answer != QMessageBox::Yes && answer != QMessageBox::No)) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

void MailWriterWidget::onAboutToQuit()
{
    if (!_askOnClose) {
        // Kept as a draft already, or sent.
        return;
    }
    int changed = 0;
    for (MailWriterWidget* window : openWidgets()) {
        changed += window->hasChanged() ? 1 : 0;
    }
    if (changed != 1) {
        return;
    }
    // Cleared before the question, so that a close event during quitting does not ask the same
    // thing again.
    _askOnClose = false;
    if (StyledMessageBox::question(
            this, tr("Saving changes"), tr("Save email changes and exit?"), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes) {
        save();
        accept();
    }
}
