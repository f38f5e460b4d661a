// Composing modes of the composer window: a new message, a reply, a reply to all, a
// forward as attachments or inline, the continuation of a draft, and the recipient setters.

#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"

#include "RichTextEdit/RichTextEdit.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarEvent.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "LibAssertion/Assert.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailManager.h"
#include "Mail/MailModelHelpers.h"
#include "Mail/MailSettings.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/HtmlUtils.h"

#include <LibUi/ToolbarButton.h>
#include <QtCore/QDebug>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <algorithm>

using Kestrune::Mail::Address;
using Kestrune::Mail::AddressCollection;
using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;
using Kestrune::Mail::MimeCollection;

// Fills the composer for each way a message can begin. A typical setter notes the mode and source
// mails, sets subject and recipients, builds HTML for the editor from the source's parts, gives
// the attachment container the parts to carry along, then runs the checks and places the focus.
// Some setters build on others: setReplyAll starts from setReply, and setForward from setNew.
// Where recordBaseline() is called, it comes after the content is in place, so that the prefilled
// text belongs to the baseline. HTML parts are preferred, and plain text is escaped and converted
// only when they hold no text.
AddressCollection identityAddresses(Kestrune::Environment::XIMSSAgent* agent);
MailManager* mailManagerOf(Kestrune::Environment::XIMSSAgent* agent);

namespace {

/// The part's text read as UTF-8 up to its first zero byte.
QString partText(const MIME& part, bool trimmed)
{
    QByteArray bytes = part.value();
    // Trimming comes before the cut at the zero byte, so blanks just before that byte survive: "
    // Hi \0x " is trimmed to "Hi \0x" and then cut to "Hi ".
    if (trimmed) {
        bytes = bytes.trimmed();
    }
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) {
        bytes.truncate(zero);
    }
    return QString::fromUtf8(bytes);
}

// Lower-case e-mail parts in the order of the collection, in the form withoutOwn() expects for its
// second argument.
QStringList peersOf(const AddressCollection& addresses)
{
    QStringList peers;
    for (const Address& address : addresses) {
        peers << address.getPeer().toLower();
    }
    return peers;
}

/// @p addresses without those whose e-mail part is one of @p own (compared in lower case).
AddressCollection withoutOwn(const AddressCollection& addresses, const QStringList& own)
{
    AddressCollection rest;
    for (const Address& address : addresses) {
        // Only the address is lowered here, so an entry of own with capitals would never match.
        if (!own.contains(address.getPeer().toLower())) {
            rest << address;
        }
    }
    return rest;
}

// Without a manager the mail's own parts are used. The mail must not be null, which the callers
// check first.
MimeCollection partsOf(MailManager* manager, const QSharedPointer<EMail>& email)
{
    return manager ? manager->createMimeCollection(email) : email->getMIME();
}

/// @p html of @p email with its "cid:" pictures pointing at something the editor loads: the
/// server's address of the part, which the send turns back into the "cid:" reference of the
/// part it carries along, or for a mail of the local archive a data address of its bytes.
QString withLoadablePictures(const QString& html, const QSharedPointer<EMail>& email, const MimeCollection& parts,
    Kestrune::Environment::XIMSSAgent* agent)
{
    AppUtils::MailHelpers::InlineContentSource source;
    // Without an agent there is no server to address, so the mail is treated like one from the
    // local archive.
    source.isLocal = !agent || EmailLocalStorageSystem::isLocalEmail(email);
    const QSharedPointer<XIMSSConnectionInfo> info = agent ? agent->getConnectionInfo() : nullptr;
    const QString view = Kestrune::Mail::Mailbox::fetchViewName(email->getMailboxName());
    const int uid = email->uid();
    // Captures copies of the connection, view and uid, so the function does not depend on the mail
    // staying alive.
    source.serverUrl = [info, view, uid](const AppUtils::MailHelpers::InlinePart& part) {
        QString id = part.contentId;
        // The brackets are dropped only as a pair: "<a@b>" has 5 characters, and mid(1, 3) leaves
        // "a@b". An id with just one of them stays as it is.
        if (id.startsWith(QLatin1Char('<')) && id.endsWith(QLatin1Char('>'))) {
            id = id.mid(1, id.size() - 2);
        }
        // Escaped because the address is placed into HTML, where a bare "&" between query items
        // could be read as the start of an entity.
        return QString::fromLatin1(XIMSS::Urls::contentId(info, view, uid, part.partId, id).toEncoded())
            .toHtmlEscaped();
    };
    const qint64 iid = email->getIID();
    source.storedContent = [iid](const AppUtils::MailHelpers::InlinePart& part) -> std::optional<QByteArray> {
        const auto stored = EmailLocalStorageSystem::instance()->localEmailAttachment(iid, part.partId);
        // No stored attachment and one without data are both reported as no content.
        if (!stored || stored->isNull()) {
            return std::nullopt;
        }
        return stored->data();
    };
    // The parts read for the quote lack the bytes the message itself holds (a mail opened from
    // a file carries them; its stored form keeps only a text reading of them): the message's
    // own bytes are taken, and such a mail needs no server.
    const auto bare = [](QString id) {
        if (id.startsWith(QLatin1Char('<')) && id.endsWith(QLatin1Char('>'))) {
            id = id.mid(1, id.size() - 2);
        }
        return id;
    };
    QVector<AppUtils::MailHelpers::InlinePart> inlineParts = AppUtils::MailHelpers::inlinePartsOf(parts);
    for (const auto& held : AppUtils::MailHelpers::inlinePartsOf(email->getMIME())) {
        const auto same
            = std::find_if(inlineParts.begin(), inlineParts.end(), [&](const AppUtils::MailHelpers::InlinePart& part) {
                  // Both ids are stripped of brackets before comparing, since one source may keep
                  // them and the other not.
                  return bare(part.contentId) == bare(held.contentId);
              });
        // A picture known only to the message itself is added. For one found in both lists, the
        // message's bytes win if it has them, and the subtype moves with them so that type and
        // content stay matched.
        if (same == inlineParts.end()) {
            inlineParts.append(held);
        } else if (!held.value.isEmpty()) {
            same->value = held.value;
            same->subtype = held.subtype;
        }
    }
    if (!source.isLocal) {
        // all_of is true for an empty list, hence the separate test. With two pictures of which
        // one has no bytes, the source stays remote for both.
        source.isLocal = !inlineParts.isEmpty()
            && std::all_of(inlineParts.cbegin(), inlineParts.cend(),
                [](const AppUtils::MailHelpers::InlinePart& part) { return !part.value.isEmpty(); });
    }
    return AppUtils::MailHelpers::replaceInlineLinks(html, inlineParts, source);
}

} // namespace

// Sets the mode and the mails it refers to together. setReplyAll later changes only _mode, so the
// source set by setReply stays.
void MailWriterWidget::setSources(Mode mode, const QList<QSharedPointer<EMail>>& emails)
{
    _mode = mode;
    _sources = emails;
}

QString MailWriterWidget::replyHeader(const QSharedPointer<EMail>& email) const
{
    MailManager* manager = mailManagerOf(_agent);
    const auto settings = manager ? manager->getSettings() : nullptr;
    QString header = settings ? settings->replyHeader() : QString();
    // Used when there is no manager, no settings or no configured header. If the sender has no
    // e-mail part, ^F becomes nothing and the line starts with " at ".
    if (header.isEmpty()) {
        header = QStringLiteral("^F at ^T wrote:^N");
    }
    const Address from = email->getFrom();
    header.replace(QStringLiteral("^T"), email->dateTime().toString(QStringLiteral("hh:mm dd.MM.yyyy")));
    header.replace(QStringLiteral("^N"), QStringLiteral("<br/>"));
    // The sender is escaped because its text form may hold angle brackets, which the editor would
    // take for a tag.
    header.replace(QStringLiteral("^F"),
        from.getPeer().isEmpty() ? QString() : AppUtils::HTML::replaceSpecialSymbolsToHtml(from.toString()));
    header.replace(QStringLiteral("^H"), email->getSubject());
    return header;
}

void MailWriterWidget::setNew(const QString& body)
{
    // A mode chosen earlier is kept, so this can also be called just to fill the body.
    if (_mode == Mode::None) {
        setSources(Mode::New, {});
    }
    _openedBody = body;
    ui->richTextEdit->setNew(body, body.isEmpty());
    // Inserted before recordBaseline(), so the signature is part of the recorded state and not a
    // change by the user.
    insertSignature();
    checkEmpty();
    recordBaseline();
    placeInitialFocus();
}

// Quotes the mail below an empty answer. The recipient fields are not filled here, and a null mail
// leaves the window untouched.
void MailWriterWidget::setReply(QSharedPointer<EMail> email)
{
    if (!email) {
        qWarning() << "Input argument 'email' is null!";
        return;
    }
    setSources(Mode::Reply, { email });
    _replyEmail = email;
    ui->toolButtonIncludeAttachments->setVisible(!email->getFiles().isEmpty());
    const QString subject = email->getSubject();
    // Only a leading "re:" in any case counts: "RE: Plan" stays, "Plan" becomes "Re: Plan", and
    // "Fwd: Plan" becomes "Re: Fwd: Plan".
    setSubject(
        subject.startsWith(QLatin1String("re:"), Qt::CaseInsensitive) ? subject : QStringLiteral("Re: ") + subject);

    const MimeCollection parts = partsOf(mailManagerOf(_agent), email);
    QString html;
    for (const MIME& part : parts.get(MimeType::Text, MimeSubtype::Html)) {
        html += partText(part, true) + QStringLiteral("<br/>");
    }
    bool hasHtml = false;
    // Asks the parts again, because html gets a "<br/>" for each part and is not empty even when
    // the parts are. One blank HTML part gives "<br/>" but leaves hasHtml false, so the plain text
    // is quoted instead.
    for (const MIME& part : parts.get(MimeType::Text, MimeSubtype::Html)) {
        hasHtml = hasHtml || !partText(part, true).isEmpty();
    }
    _attachmentsContainer->init(_agent, email);
    // Only inline parts are carried along, since the quote shows them. Ordinary files are left to
    // the button made visible above.
    _attachmentsContainer->setCopyMimeAttachments(parts.get([](const MIME& part) { return part.isInline(); }));
    updateAttachmentArea();
    QString plain;
    if (!hasHtml) {
        html.clear();
        for (const MIME& part : parts.get(MimeType::Text, MimeSubtype::Plain)) {
            // Escaping must come first, otherwise the tags made from the quote marks would be
            // escaped too and show up as text.
            plain += AppUtils::HTML::replaceQuotingToHtml(
                AppUtils::HTML::replaceSpecialSymbolsToHtml(partText(part, true)));
        }
    }
    // The three values are filled in one arg() call, so a "%2" inside the quoted mail is not taken
    // for a placeholder. Either the HTML or the plain text is empty here, never both filled.
    const QString quote = QStringLiteral("%1<blockquote type=\"cite\">%2 %3</blockquote>")
                              .arg(replyHeader(email), withLoadablePictures(html, email, parts, _agent), plain);
    ui->richTextEdit->setHtmlBodyWithReply(QString(), quote, true);
    insertSignature();
    checkError(email);
    checkEmpty();
    placeInitialFocus();
}

void MailWriterWidget::setReplyAll(QSharedPointer<EMail> email)
{
    if (!email) {
        qWarning() << "Input argument 'email' is null!";
        return;
    }
    setReply(email);
    // After setReply, which sets Mode::Reply itself.
    _mode = Mode::ReplyAll;
    const QStringList own = peersOf(identityAddresses(_agent));
    AddressCollection to = email->getTo();
    to << email->getFrom();
    // A Reply-To equal to the sender would repeat an address just added. With To "me, b", From "a"
    // and Reply-To "a, c", the list becomes "me, b, a, c", and without the own address "b, a, c".
    for (const Address& address : email->replyTo()) {
        if (address.getPeer() != email->getFrom().getPeer()) {
            to << address;
        }
    }
    const AddressCollection restTo = withoutOwn(to, own);
    const AddressCollection restCc = withoutOwn(email->getCc(), own);
    const AddressCollection restBcc = withoutOwn(email->getBcc(), own);
    appendTo(restTo);
    // Read back from the field instead of taken from restTo, so the old value has the form the
    // field reports. The same is done for Cc and Bcc.
    _mailChanges.old().setAddressTo(AddressCollection(ui->addressTo->getAddresses()));
    appendCc(restCc);
    _mailChanges.old().setAddressCc(AddressCollection(ui->addressCc->getAddresses()));
    appendBcc(restBcc);
    _mailChanges.old().setAddressBcc(AddressCollection(ui->addressBcc->getAddresses()));
    // The collection overloads of appendCc and appendBcc do not call onAdditionalToToggled, so it
    // is done here once for both.
    if (!restCc.isEmpty() || !restBcc.isEmpty()) {
        onAdditionalToToggled(true);
    }
    checkError(email);
    checkEmpty();
    placeInitialFocus();
}

void MailWriterWidget::setForward(const QList<QSharedPointer<EMail>>& emails)
{
    // Prepares an empty body with the signature first. The mode it may set is replaced by the next
    // call, so setSources has to follow.
    setNew(QString());
    setSources(Mode::Forward, emails);
    // The size is tested before first() is called, which needs a non-empty list. Several mails,
    // none, or a single null one give the bare prefix.
    setSubject(emails.size() == 1 && emails.first() ? QStringLiteral("Fwd: ") + emails.first()->getSubject()
                                                    : QStringLiteral("Fwd: "));
    _forwardEmails = emails;
    _attachmentsContainer->setForwardedEmails(emails);
    updateAttachmentArea();
    if (!emails.isEmpty()) {
        checkError(emails);
    }
    checkEmpty();
    // setNew has already recorded a state without subject and forwarded mails, so it is recorded
    // again with them.
    recordBaseline();
    placeInitialFocus();
}

void MailWriterWidget::setForwardInline(QSharedPointer<EMail> email)
{
    if (!email) {
        qWarning() << "Input argument 'email' is null!";
        return;
    }
    setSources(Mode::ForwardInline, { email });
    setSubject(QStringLiteral("Fwd: %1").arg(email->getSubject()));
    const QString body = withLoadablePictures(
        _composerHelper.forwardInline(email), email, partsOf(mailManagerOf(_agent), email), _agent);
    // Only logged: the window still opens with the signature, the attachments and the subject.
    if (body.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Scope variable %1: is empty!").arg(QStringLiteral("body"));
    }
    ui->richTextEdit->setNew(body, true);
    insertSignature();
    _attachmentsContainer->init(_agent, email);
    // All parts of the mail go along, where setReply hands over only the inline ones.
    _attachmentsContainer->setCopyMimeAttachments(email->getMIME());
    updateAttachmentArea();
    _forwardEmails = { email };
    checkError(email);
    checkEmpty();
    recordBaseline();
    placeInitialFocus();
}

// Restores recipients, flags, body and attachments from the stored message. Unlike the reply and
// forward modes it does not insert a signature.
void MailWriterWidget::setDraft(QSharedPointer<EMail> draft)
{
    if (!draft) {
        qWarning() << "Input argument 'draft' is null!";
        return;
    }
    setSources(Mode::Draft, { draft });
    // A separate object, so that the uid update at the end is made on the window's own mail while
    // _sources keeps the one passed in.
    _email = QSharedPointer<EMail>::create(*draft);
    setSubject(draft->getSubject());
    const int from = ui->comboBoxFrom->findText(draft->getFrom().toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText() gives -1 when no entry matches the sender exactly, and then the current choice
    // stays.
    if (from >= 0) {
        ui->comboBoxFrom->setCurrentIndex(from);
    }
    ui->addressBcc->clear();
    ui->addressCc->clear();
    ui->addressTo->clear();
    appendBcc(draft->getBcc());
    appendCc(draft->getCc());
    appendTo(draft->getTo());
    _readNotification = draft->hasReadNotification();
    _deliveryNotification = draft->hasDeliveryNotification();
    updateNotificationButton();
    ui->richTextEdit->clearContent();
    // A state of 0 reads the parts straight from the draft, without asking the manager.
    const MimeCollection parts
        = draft->getObjectState() != 0 ? partsOf(mailManagerOf(_agent), draft) : draft->getMIME();
    QString body;
    bool hasHtml = false;
    for (const MIME& part : parts.get(MimeType::Text, MimeSubtype::Html)) {
        // Not trimmed, unlike in setReply, so leading and trailing blanks the user typed come
        // back.
        const QString text = partText(part, false);
        hasHtml = hasHtml || !text.isEmpty();
        body += text + QStringLiteral("<br/>");
    }
    // Decided by hasHtml and not by body, which holds a "<br/>" for each HTML part even if all of
    // them are empty.
    if (!hasHtml) {
        body.clear();
        for (const MIME& part : parts.get(MimeType::Text, MimeSubtype::Plain)) {
            // The innermost call escapes the text first. Quote marks and links are turned into
            // tags afterwards, so those tags stay intact.
            body += AppUtils::HTML::replaceLinksToHtml(AppUtils::HTML::replaceQuotingToHtml(
                        AppUtils::HTML::replaceSpecialSymbolsToHtml(partText(part, false))))
                + QStringLiteral("<br/>");
        }
    }
    _attachmentsContainer->init(_agent, draft);
    _attachmentsContainer->setCopyMimeAttachments(draft->getMIME());
    updateAttachmentArea();
    ui->richTextEdit->setHtmlBody(body);
    ui->toolButtonAttention->setChecked(draft->getPriority() == 1);
    checkError(draft);
    checkEmpty();
    // Last of the filling steps, after body, recipients and priority, so that a reopened draft
    // starts from its stored content.
    recordBaseline();
    placeInitialFocus();
    if (MailManager* manager = mailManagerOf(_agent)) {
        _agentConnections << connect(manager, &MailManager::emailUpdated, this, [this](QSharedPointer<EMail> email) {
            // Follows the same mail, by its IID, to a higher uid only: holding 40, an update with
            // 45 is taken and one with 38 ignored. The connection is kept in _agentConnections
            // with the others tied to the agent.
            if (_email && email && email->getIID() == _email->getIID() && email->uid() > _email->uid()) {
                _email->setUID(email->uid());
            }
        });
    }
}

void MailWriterWidget::setEvent(QSharedPointer<Kestrune::Calendars::CalendarEvent> event)
{
    LibAssertion::Assert(
        _agent != nullptr, "_agent", "Agent must be set before calling this method!", LIBASSERTION_LOCATION);
    // Checked again at run time, because peer() is called on the agent below even if the assertion
    // lets execution go on.
    if (!_agent) {
        qWarning().noquote() << QStringLiteral("Agent must be set before calling this method!");
        return;
    }
    if (!event) {
        qWarning() << "Input argument 'event' is null!";
        return;
    }
    setSources(Mode::Event, {});
    setSubject(event->summary());
    AddressCollection recipients = event->attendees().toAddressCollection();
    recipients << event->organizer();
    const QString own = _agent->peer();
    AddressCollection to;
    for (const Address& address : qAsConst(recipients)) {
        // Leaves out entries without an e-mail part and the user's own address, so an organizer
        // does not write to himself.
        if (!address.getPeer().isEmpty() && address.getPeer() != own) {
            to << address;
        }
    }
    setAddressTo(to);
    // The description is plain text: it is escaped before its line feeds become breaks.
    const QString body = AppUtils::HTML::replaceSpecialSymbolsToHtml(event->description())
                             .replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    ui->richTextEdit->setNew(body, body.isEmpty());
    _attachmentsContainer->init(_agent, event);
    _attachmentsContainer->setCopyMimeAttachments(event->mimes());
    updateAttachmentArea();
    ui->toolButtonAttention->setChecked(event->priority() == Kestrune::Calendars::PriorityHigh);
    insertSignature();
    checkEmpty();
    placeInitialFocus();
}

void MailWriterWidget::setFiles(const QString& folder, long long uid, const MimeCollection& parts)
{
    // Nothing to carry leaves the container's mailbox and uid as they were. Otherwise both are set
    // before the parts they belong to.
    if (parts.isEmpty()) {
        return;
    }
    _attachmentsContainer->setMailbox(folder);
    _attachmentsContainer->setUid(uid);
    _attachmentsContainer->setCopyMimeAttachments(parts);
    updateAttachmentArea();
}

void MailWriterWidget::setAddressTo(const QString& address)
{
    ui->addressTo->clear();
    ui->addressTo->setAddress(address);
}

void MailWriterWidget::setAddressTo(const Address& address)
{
    ui->addressTo->clear();
    ui->addressTo->setAddress(address);
}

void MailWriterWidget::setAddressTo(const AddressCollection& addresses)
{
    ui->addressTo->clear();
    ui->addressTo->setAddresses(addresses);
}

namespace {
// Replaces the field's content, but an empty list leaves it alone, so a caller cannot clear a
// field this way.
void replaceUnlessEmpty(PeerListSelectorWidget* field, const QStringList& addresses)
{
    if (addresses.isEmpty()) {
        qWarning().noquote() << "Input argument 'addresses' is empty!";
        return;
    }
    field->clear();
    // Each entry is one address, even one whose text holds a comma.
    for (const QString& text : addresses) {
        field->addAddress(Address::createFrom(text));
    }
}

// Here an empty collection does clear the field, unlike with the string lists above.
void replaceAddresses(PeerListSelectorWidget* field, const AddressCollection& addresses)
{
    field->clear();
    field->setAddresses(addresses);
}
} // namespace

// Replaces the recipients already in the field, despite the name. The other overloads do so too.
void MailWriterWidget::appendTo(const QStringList& addresses)
{
    replaceUnlessEmpty(ui->addressTo, addresses);
}

void MailWriterWidget::appendCc(const QStringList& addresses)
{
    replaceUnlessEmpty(ui->addressCc, addresses);
    // Asks the field and not the argument, so addresses that stayed because the list was empty
    // also count.
    if (ui->addressCc->hasAddresses()) {
        onAdditionalToToggled(true);
    }
}

void MailWriterWidget::appendBcc(const QStringList& addresses)
{
    replaceUnlessEmpty(ui->addressBcc, addresses);
    if (ui->addressBcc->hasAddresses()) {
        onAdditionalToToggled(true);
    }
}

void MailWriterWidget::appendTo(const AddressCollection& addresses)
{
    replaceAddresses(ui->addressTo, addresses);
}

// Leaves onAdditionalToToggled to the caller, as setReplyAll does.
void MailWriterWidget::appendCc(const AddressCollection& addresses)
{
    replaceAddresses(ui->addressCc, addresses);
}

void MailWriterWidget::appendBcc(const AddressCollection& addresses)
{
    replaceAddresses(ui->addressBcc, addresses);
}

void MailWriterWidget::setSubject(const QString& subject)
{
    ui->lineEditSubject->setText(subject);
}

QString MailWriterWidget::getBody() const
{
    return ui->richTextEdit->getHtmlBody();
}

// Read from the field on each call, so it reflects what the user has edited since the mode was
// set.
QStringList MailWriterWidget::to() const
{
    return AddressCollection(ui->addressTo->getAddresses()).toStringList();
}

QStringList MailWriterWidget::cc() const
{
    return AddressCollection(ui->addressCc->getAddresses()).toStringList();
}

QStringList MailWriterWidget::bcc() const
{
    return AddressCollection(ui->addressBcc->getAddresses()).toStringList();
}

QString MailWriterWidget::subject() const
{
    return ui->lineEditSubject->text();
}

AddressCollection MailWriterWidget::addressTo() const
{
    return AddressCollection(ui->addressTo->getAddresses());
}
