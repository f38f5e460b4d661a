// Replies, forwards and conversions of the e-mail action menu.

#include "Forms/MailWidget/DecomposeEmail.h"
#include "Forms/MailWidget/EmailMenu.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"

#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "ComposeSdk.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"
#include "Mail/Rules/MailRule.h"

#include <LibAssertion/Assert.h>

#include <QtCore/QDebug>
#include <QtGui/QTextDocument>

#include <algorithm>

using Kestrune::Mail::Address;
using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;

// Opens a composer for the selected messages: a mail writer for replies and forwards, an event or
// task composer for conversions and, through a signal, the rule editor. The slots read _emails and
// return without opening anything when it is empty. Replies, inline forwards, conversions and
// rules work on the first message, while onEmailForward() hands over the whole selection.
// forwardButtonAction() picks between the two forwards for onEmailForwardTopBtn().
// DecomposeEmail() flattens one message into plain values for onCreateTask().
std::tuple<QString, int, QString, QString, QVector<Address>, QVector<MIME>> DecomposeEmail(const EMail& email)
{
    // A part's text up to its first zero byte.
    const auto textOf = [](const MIME& part) {
        QByteArray bytes = part.value();
        // indexOf() gives -1 when there is no zero byte, and the part is then kept whole. For the
        // bytes H, i, zero, x the index is 2 and the text becomes Hi.
        const int zero = bytes.indexOf('\0');
        if (zero >= 0) {
            bytes.truncate(zero);
        }
        return QString::fromUtf8(bytes);
    };
    QString body;
    // HTML wins when a message has both kinds of text; QTextDocument drops its markup, so the body
    // is plain text either way. The plain part is read only when there is no HTML part, not when
    // the HTML turns out blank. With neither, body stays empty.
    const auto html = email.getMIME().get(MimeType::Text, MimeSubtype::Html);
    if (!html.isEmpty()) {
        QTextDocument document;
        document.setHtml(textOf(html.first()));
        body = document.toPlainText().trimmed();
    } else if (const auto plain = email.getMIME().get(MimeType::Text, MimeSubtype::Plain); !plain.isEmpty()) {
        // A message of plain text only gives its text as it is.
        body = textOf(plain.first()).trimmed();
    }
    // The sender comes first, then To, Cc and Bcc. Duplicates are not filtered here: a sender who
    // is also in Cc is listed twice.
    QVector<Address> participants { email.getFrom() };
    participants << email.getTo() << email.getCc() << email.getBcc();
    QVector<MIME> attachments;
    for (const auto& file : email.getFiles()) {
        attachments << file.second;
    }
    // onCreateTask() unpacks this by position. Folder, subject and body are all strings, so
    // swapping them here would still compile and fill the wrong fields.
    return { email.getMailboxName(), email.uid(), email.getSubject(), body, participants, attachments };
}

QSharedPointer<EMail> EmailMenu::firstEmail() const
{
    if (_emails.isEmpty()) {
        return nullptr;
    }
    // An empty selection is normal and stays silent, but a null entry is unexpected and gets
    // logged. Both come back as null, so callers need one test.
    if (!_emails.first()) {
        qWarning() << "Current e-mail is null!";
    }
    return _emails.first();
}

void EmailMenu::onEmailReply()
{
    const auto email = firstEmail();
    if (!email) {
        return;
    }
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
    const auto replyTo = email->replyTo();
    // The message's own reply addresses win; the sender is used only when there are none.
    writer->setAddressTo(replyTo.isEmpty() ? Kestrune::Mail::AddressCollection { email->getFrom() } : replyTo);
    writer->setReply(email);
    writer->showNormal();
}

void EmailMenu::onEmailReplyAll()
{
    const auto email = firstEmail();
    if (!email) {
        return;
    }
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
    writer->setReplyAll(email);
    writer->showNormal();
}

void EmailMenu::onEmailForward()
{
    if (_emails.isEmpty()) {
        return;
    }
    if (_emails.size() > 1) {
        const int answer = StyledMessageBox::question(parentWidget(), tr("Forwarding E-mails"),
            tr("You have selected %n E-mails\nAre you sure you want to forward them?", nullptr, _emails.size()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return;
        }
    }
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
    // One writer takes the whole selection: three messages open one window, not three.
    writer->setForward(QList<QSharedPointer<EMail>>(_emails.cbegin(), _emails.cend()));
    writer->showNormal();
}

void EmailMenu::onEmailForwardInline()
{
    if (_emails.size() != 1) {
        qInfo().noquote()
            << QStringLiteral("Scope variable '': invalid size! Expected '1', received '%1'.").arg(_emails.size());
        return;
    }
    const auto email = firstEmail();
    if (!email) {
        return;
    }
    MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
    writer->setForwardInline(email);
    writer->showNormal();
}

EmailMenu::EmailAction EmailMenu::forwardButtonAction() const
{
    MailManager* manager = _agent ? MailManager::of(_agent) : nullptr;
    const auto settings = manager ? manager->getSettings() : nullptr;
    // The account's setting decides first. Without an account, manager or settings the choice
    // rests on the selection alone: one local mail among five gives ForwardInline, an empty
    // selection gives Forward.
    if (settings && settings->forwardInline())
        return ForwardInline;
    // A local mail has no server copy to attach: it is forwarded inline, its files with it.
    const bool anyLocal = std::any_of(_emails.cbegin(), _emails.cend(),
        [](const QSharedPointer<EMail>& email) { return EmailLocalStorageSystem::isLocalEmail(email); });
    return anyLocal ? ForwardInline : Forward;
}

void EmailMenu::onEmailForwardTopBtn()
{
    if (forwardButtonAction() == ForwardInline) {
        onEmailForwardInline();
    } else {
        onEmailForward();
    }
}

void EmailMenu::onCreateEvent()
{
    if (_emails.isEmpty()) {
        return;
    }
    LIB_ASSERT(_agent, "_agent");
    if (!_agent) {
        return;
    }
    // The calendar registers its composer; without it the conversion opens nothing.
    EventComposeSdk::Payload payload;
    payload.email = _emails.first();
    EventComposeSdk::Compose(std::move(payload));
}

void EmailMenu::onCreateTask()
{
    if (_emails.isEmpty() || !_emails.first()) {
        return;
    }
    const auto [folder, uid, subject, body, participants, attachments] = DecomposeEmail(*_emails.first());
    TaskComposeSdk::Payload payload;
    payload.subject = subject;
    payload.description = body;
    payload.addresses = Kestrune::Mail::AddressCollection(participants);
    // A UID has a meaning only within its folder, so the task needs both to refer to the message.
    payload.mailbox = folder;
    payload.uid = uid;
    payload.files = Kestrune::Mail::MimeCollection(attachments.cbegin(), attachments.cend());
    // The task module registers its composer; without it the conversion opens nothing.
    TaskComposeSdk::Compose(std::move(payload));
}

void EmailMenu::onCreateMailRule()
{
    if (_emails.isEmpty() || !_emails.first()) {
        return;
    }
    const auto email = _emails.first();
    // The rule always carries the actions "Store in" and "Stop Processing", so it is never
    // empty: the rule editor opens even for a message without subject or sender. It has no
    // name: the user gives it one in the editor.
    auto rule = QSharedPointer<MailRule>::create();
    rule->setComment(email->getSubject());
    rule->addCondition(
        MailRule::Condition::create(QStringLiteral("Subject"), ConditionOperator::Is, email->getSubject()));
    rule->addCondition(
        MailRule::Condition::create(QStringLiteral("From"), ConditionOperator::In, email->getFrom().getPeer()));
    QStringList recipients;
    // The recipients become one comma-separated value: a and b give a,b. Without recipients the
    // value is empty, and the condition is still added.
    for (const Kestrune::Mail::Address& recipient : email->getTo()) {
        recipients << recipient.getPeer();
    }
    rule->addCondition(
        MailRule::Condition::create(QStringLiteral("To"), ConditionOperator::In, recipients.join(QLatin1Char(','))));
    rule->addAction(MailRule::Action::create(QStringLiteral("Store in")));
    rule->addAction(MailRule::Action::create(QStringLiteral("Stop Processing")));
    Q_EMIT mailRuleRequested(rule);
}
