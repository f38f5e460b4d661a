/*
 * Stores address book cards as mail messages and removes them again. A card's XML is checked and
 * wrapped in mail headers, with the recipient and subject taken from its address and name, and the
 * resulting message is appended to a mailbox under a new UID. The client request adds checks of
 * rights and optional replacement on top of the same append step that server-side callers use.
 * After a change, mailboxChanged is called for the owner's mailbox. A UID of 0 from the append
 * step means that nothing was stored.
 */
#include "XimssTestServer/ContactStore.h"

#include "Handlers/Mail/MailAccess.h"
#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/Session.h"
#include "XimssTestServer/XmlElement.h"

#include <QDateTime>

namespace XimssTest {

namespace {

// Reads both shapes of a field: <FN><VALUE>Anna</VALUE></FN> and <FN>Anna</FN> both give "Anna". A
// missing field gives an empty string, which lets the caller try the next one.
QString valueOf(const XmlElement& card, const QString& name)
{
    const XmlElement* element = card.firstChild(name);
    if (!element) {
        return QString();
    }
    const XmlElement* value = element->firstChild(QStringLiteral("VALUE"));
    return value ? value->text() : element->text();
}

QByteArray headerText(const QString& text)
{
    // Header values stay on one line; the quoted form keeps any text one phrase.
    QString flat = text;
    // A line break inside a value would end the header and start another one. Each character
    // becomes its own space, so a CR LF pair leaves two.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat.toUtf8();
}

bool isCard(const XmlElement& card)
{
    return card.name() == QLatin1String("vCard") || card.name() == QLatin1String("vCardGroup");
}

// Checks everything that can refuse the request before touching the mailbox, then appends, removes
// the replaced card and answers with the new UID.
void contactAppend(RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString folder = request.attribute(QStringLiteral("folder"));
    QString target = request.attribute(QStringLiteral("targetMailbox"));
    // Without a target mailbox the card goes into the folder itself. The answer names the folder
    // in either case.
    if (target.isEmpty()) {
        target = folder;
    }
    const XmlElement* card = request.firstChild(QStringLiteral("vCard"));
    if (!card) {
        card = request.firstChild(QStringLiteral("vCardGroup"));
    }
    if (!card) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("no card"));
        return;
    }
    const std::optional<MailboxRef> book = resolveMailbox(context, target);
    if (!book) {
        return;
    }
    if (!book->has(QLatin1Char('i')) || book->mailbox->pureFolder) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("no right to insert"));
        return;
    }
    int replaces = 0;
    if (request.hasAttribute(QStringLiteral("replacesUID"))) {
        bool ok = false;
        // Text that is no number is refused, while 0 or a negative number passes and means that
        // nothing is replaced.
        replaces = request.attribute(QStringLiteral("replacesUID")).toInt(&ok);
        if (!ok) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid replacesUID"));
            return;
        }
    }
    // Only with checkOld="yes" is a missing old card an error. Otherwise the new card is simply
    // added.
    const bool checkOld = request.attribute(QStringLiteral("checkOld")) == QLatin1String("yes");
    if (replaces > 0 && checkOld && !book->mailbox->find(replaces)) {
        // Not NotFound (404): the client reads that code as a broken connection.
        context.fail(ServerErrors::BadRequest, QStringLiteral("the card to replace does not exist"));
        return;
    }
    const int uid = appendContact(*book->mailbox, QString::fromUtf8(card->toXml()));
    // The old card goes only after the new one has been appended. Its index is looked up at this
    // point because removal works by position, not by UID.
    if (replaces > 0 && book->mailbox->find(replaces)) {
        book->mailbox->messages.remove(book->mailbox->indexOf(replaces));
    }
    mailboxChanged(context.state(), book->owner->login, book->mailbox->name, context.session());
    context.addData(XmlElement(QStringLiteral("messageAdded"))
                        .setAttribute(QStringLiteral("folder"), folder)
                        .setAttribute(QStringLiteral("UID"), QString::number(uid)));
}

} // namespace

// Returns an empty array for text that does not parse or is neither kind of card, which
// appendContact takes as a refusal. The body is the parsed card written out again, not the input
// text.
QByteArray contactMessageText(const QString& cardXml)
{
    QString error;
    const XmlElement card = XmlElement::parse(cardXml, &error);
    if (!error.isEmpty() || !isCard(card)) {
        return QByteArray();
    }
    const bool group = card.name() == QLatin1String("vCardGroup");
    // A group has no address of its own, so this fixed word fills its To header. For a single card
    // only the first EMAIL element counts, and without a VALUE the To header is left out.
    QString address = QStringLiteral("GROUP");
    if (!group) {
        const XmlElement* email = card.firstChild(QStringLiteral("EMAIL"));
        const XmlElement* value = email ? email->firstChild(QStringLiteral("VALUE")) : nullptr;
        address = value ? value->text() : QString();
    }
    QByteArray text = QByteArrayLiteral("From: contacts@example.test\r\n");
    if (!address.isEmpty()) {
        text += "To: " + headerText(address) + "\r\n";
    }
    // The card's name: its formatted name, else its filing name, else its given and family
    // names.
    QString name = valueOf(card, QStringLiteral("FN"));
    if (name.isEmpty()) {
        name = valueOf(card, QStringLiteral("X-FILE-AS"));
    }
    if (name.isEmpty()) {
        if (const XmlElement* names = card.firstChild(QStringLiteral("N"))) {
            const XmlElement* given = names->firstChild(QStringLiteral("GIVEN"));
            const XmlElement* family = names->firstChild(QStringLiteral("FAMILY"));
            // Both names go into one arg() call, so a "%2" inside the given name is not expanded.
            // With "Anna" and no family name the result "Anna " is trimmed to "Anna".
            name = QStringLiteral("%1 %2")
                       .arg(given ? given->text() : QString(), family ? family->text() : QString())
                       .trimmed();
        }
    }
    text += "Subject: " + headerText(name) + "\r\n";
    // The empty line at the end separates the headers from the card.
    text += "MIME-Version: 1.0\r\nContent-Type: text/directory; charset=utf-8\r\n"
            "Content-Transfer-Encoding: 8bit\r\n\r\n";
    return text + card.toXml();
}

int appendContact(Mailbox& mailbox, const QString& cardXml)
{
    StoredMessage message;
    message.raw = contactMessageText(cardXml);
    if (message.raw.isEmpty()) {
        return 0;
    }
    message.internalDate = QDateTime::currentDateTimeUtc();
    return mailbox.append(message);
}

// Returns 0 when the account or mailbox is unknown or the card is refused. A non-zero UID implies
// that the account was found, so it can be used below without another check.
int putContact(ServerState& state, const QString& login, const QString& mailboxName, const QString& cardXml)
{
    Account* account = state.findAccount(login);
    Mailbox* mailbox = account ? account->mail.find(mailboxName) : nullptr;
    const int uid = mailbox ? appendContact(*mailbox, cardXml) : 0;
    if (uid != 0) {
        // No session made this change, so null is passed where contactAppend passes its own.
        mailboxChanged(state, account->login, mailboxName, nullptr);
    }
    return uid;
}

bool removeContact(ServerState& state, const QString& login, const QString& mailboxName, int uid)
{
    Account* account = state.findAccount(login);
    Mailbox* mailbox = account ? account->mail.find(mailboxName) : nullptr;
    // The UID must be present before indexOf is used, since its result goes straight into
    // remove().
    if (!mailbox || !mailbox->find(uid)) {
        return false;
    }
    mailbox->messages.remove(mailbox->indexOf(uid));
    mailboxChanged(state, account->login, mailboxName, nullptr);
    return true;
}

void registerContactRequests(HandlerTable& table)
{
    table.add(QStringLiteral("contactAppend"), contactAppend);
}

} // namespace XimssTest
