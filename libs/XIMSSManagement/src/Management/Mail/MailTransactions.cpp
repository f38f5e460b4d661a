/*
 * Turns each mail command into an XML request and picks out what the server sends back for it. A
 * transaction's constructor creates its request object and passes it to the Transaction base with
 * a priority, so the request's values are fixed before anything is sent. Submit and append keep
 * their values in members and write them in applyToXML(), while the requests built on
 * AttributeRequest register theirs in the constructor and add only repeated child elements later.
 * Replies arrive in processInMessageCore(), where a cast selects the expected message type and
 * others are passed over.
 */
#include "Mail/MailTransactions.h"

#include "Transactions/CommonInMessages.h"
#include "Transactions/FolderMessages.h"

#include <QXmlStreamWriter>

namespace Kestrune::Mail {

namespace {

// IncludeMail is the base value and the two switches only add to it: encrypt without sign gives
// IncludeMail and Encrypted. Submit and append share this, so both ask the message for its XML in
// the same way.
EMailAttributes mailAttributes(bool encrypt, bool sign)
{
    EMailAttributes attributes = EMailAttribute::IncludeMail;
    if (encrypt) {
        attributes |= EMailAttribute::Encrypted;
    }
    if (sign) {
        attributes |= EMailAttribute::Signed;
    }
    return attributes;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

// messageSubmit

tran_SubmitMail::OutMsg_SubmitMail::OutMsg_SubmitMail(QSharedPointer<EMail> email, bool useDSN,
    const QString& targetMailbox, bool encrypt, bool sign, const QString& contactsBox, const QStringList& addressBooks)
    : OutMessageBase(QStringLiteral("messageSubmit"))
    // The message as it is now, as for an append below.
    , m_email(email ? email->snapshot() : QSharedPointer<EMail>())
    , m_useDSN(useDSN)
    , m_targetMailbox(targetMailbox)
    , m_encrypt(encrypt)
    , m_sign(sign)
    , m_contactsBox(contactsBox)
    , m_addressBooks(addressBooks)
{
}

// The empty target mailbox passed on here makes applyToXML() leave out the attributes for a stored
// copy.
tran_SubmitMail::OutMsg_SubmitMail::OutMsg_SubmitMail(QSharedPointer<EMail> email, bool useDSN, bool encrypt, bool sign)
    : OutMsg_SubmitMail(std::move(email), useDSN, QString(), encrypt, sign, QString(), QStringList())
{
}

void tran_SubmitMail::OutMsg_SubmitMail::applyToXML(XMLNode element) const
{
    AttributeRequest::addAttribute(element, "useDSN", yesNo(m_useDSN));
    AttributeRequest::addAttribute(element, "dataset", QStringLiteral("RecentAddresses"));
    // These three attributes belong to the stored copy, so they are written together or not at
    // all.
    if (!m_targetMailbox.isEmpty()) {
        AttributeRequest::addAttribute(element, "targetMailbox", m_targetMailbox);
        AttributeRequest::addAttribute(element, "flags", QStringLiteral("Seen"));
        AttributeRequest::addAttribute(element, "mailboxClass", QString());
    }
    // A null message stays null through the constructor; the element then carries its attributes
    // but no mail content.
    if (m_email) {
        m_email->applyToXML(element, mailAttributes(m_encrypt, m_sign), m_contactsBox, m_addressBooks);
    }
}

// Two objects are in play: the request holds a snapshot, while email() returns the caller's own
// object, so later changes to it show there but not in the request. The pointer is copied into the
// request, not moved, because m_email is initialised after the base and would otherwise be left
// null.
tran_SubmitMail::tran_SubmitMail(QSharedPointer<EMail> email, bool useDSN, const QString& targetMailbox, bool encrypt,
    bool sign, const QString& contactsBox, const QStringList& addressBooks, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish),
        new OutMsg_SubmitMail(email, useDSN, targetMailbox, encrypt, sign, contactsBox, addressBooks))
    , m_email(email)
{
}

tran_SubmitMail::tran_SubmitMail(
    QSharedPointer<EMail> email, bool useDSN, bool encrypt, bool sign, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_SubmitMail(email, useDSN, encrypt, sign))
    , m_email(email)
{
}

// messageAppend

tran_MessageAppend::OutMsg_MessageAppend::OutMsg_MessageAppend(const QString& folder, QSharedPointer<EMail> email,
    const QString& flags, bool encrypt, bool sign, const QString& contactsBox, const QStringList& addressBooks,
    int replacesUID)
    : OutMessageBase(QStringLiteral("messageAppend"))
    , m_folder(folder)
    , m_flags(flags)
    // The message as it is now: the window that made it may change its object again (a send
    // after a save) before the request is written on the connection's thread.
    , m_email(email ? email->snapshot() : QSharedPointer<EMail>())
    , m_encrypt(encrypt)
    , m_sign(sign)
    , m_contactsBox(contactsBox)
    , m_addressBooks(addressBooks)
    , m_replacesUID(replacesUID)
{
}

// The short form takes the flags from the message itself and, with 0 as replacesUID, replaces
// nothing. The pointer must not be moved here: another argument of the same call reads it, and the
// order of evaluation is not fixed.
tran_MessageAppend::OutMsg_MessageAppend::OutMsg_MessageAppend(const QString& folder, QSharedPointer<EMail> email)
    : OutMsg_MessageAppend(
        folder, email, email ? email->flagsString() : QString(), false, false, QString(), QStringList(), 0)
{
}

void tran_MessageAppend::OutMsg_MessageAppend::applyToXML(XMLNode element) const
{
    AttributeRequest::addAttribute(element, "folder", m_folder);
    AttributeRequest::addAttribute(element, "mailboxClass", QString());
    if (!m_flags.isEmpty()) {
        AttributeRequest::addAttribute(element, "flags", m_flags);
    }
    // With 42 the element gets report "uid" and replacesUID "42"; with 0 or a negative value it
    // gets neither.
    if (m_replacesUID > 0) {
        AttributeRequest::addAttribute(element, "report", QStringLiteral("uid"));
        AttributeRequest::addAttribute(element, "replacesUID", QString::number(m_replacesUID));
    }
    if (m_email) {
        m_email->applyToXML(element, mailAttributes(m_encrypt, m_sign), m_contactsBox, m_addressBooks);
    }
}

tran_MessageAppend::tran_MessageAppend(const QString& folder, QSharedPointer<EMail> email, const QString& flags,
    bool encrypt, bool sign, const QString& contactsBox, const QStringList& addressBooks, int replacesUID,
    QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish),
        new OutMsg_MessageAppend(folder, email, flags, encrypt, sign, contactsBox, addressBooks, replacesUID))
{
}

tran_MessageAppend::tran_MessageAppend(
    const QString& folder, QSharedPointer<EMail> email, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MessageAppend(folder, email))
{
}

void tran_MessageAppend::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    // The cast yields null for other message types, which leaves both members alone. Folder and
    // UID are taken from the same report so that they match; a further report would overwrite
    // both.
    if (const auto added = message.dynamicCast<InMsg_MessageAdded>()) {
        m_folder = added->mailbox();
        m_newUid = added->uid();
    }
}

// messageConfirm

tran_MessageConfirm::OutMsg_MessageConfirm::OutMsg_MessageConfirm(const QString& folder, int uid, Type type)
    : AttributeRequest(QStringLiteral("messageConfirm"))
{
    // Every value is a plain attribute, so this request needs no applyToXML() of its own.
    addAttribute("folder", folder);
    addAttribute("uid", QString::number(uid));
    addAttribute("type", type == Auto ? QStringLiteral("auto") : QStringLiteral("manual"));
}

tran_MessageConfirm::tran_MessageConfirm(
    const QString& folder, int uid, Type type, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_MessageConfirm(folder, uid, type))
{
}

// messageRedirect

tran_MessageRedirect::OutMsg_MessageRedirect::OutMsg_MessageRedirect(
    const QString& folder, int uid, const QStringList& recipients, bool markRedirected)
    : AttributeRequest(QStringLiteral("messageRedirect"))
    , m_recipients(recipients)
{
    addAttribute("folder", folder);
    addAttribute("uid", QString::number(uid));
    addAttribute("markRedirected", yesNo(markRedirected));
}

void tran_MessageRedirect::OutMsg_MessageRedirect::applyToXML(XMLNode element) const
{
    // The attributes registered in the constructor are the base class's to write, so an override
    // has to keep this call.
    AttributeRequest::applyToXML(element);
    // Recipients are written in list order with duplicates kept; an empty list adds no "To" child.
    for (const QString& recipient : m_recipients) {
        addTextChild(element, "To", recipient);
    }
}

tran_MessageRedirect::tran_MessageRedirect(const QString& folder, int uid, const QStringList& recipients,
    bool markRedirected, QObject* receiver, FinishCallback finish)
    : Transaction(
        High, receiver, std::move(finish), new OutMsg_MessageRedirect(folder, uid, recipients, markRedirected))
{
}

// folderBrowse by UIDs

tran_FolderBrowseByUIDs::OutMsg_FolderBrowse::OutMsg_FolderBrowse(const QString& folder, const QVector<int>& uids)
    : AttributeRequest(QStringLiteral("folderBrowse"))
    , m_uids(uids)
{
    addAttribute("folder", folder);
}

void tran_FolderBrowseByUIDs::OutMsg_FolderBrowse::applyToXML(XMLNode element) const
{
    AttributeRequest::applyToXML(element);
    // The UIDs 7 and 9 become two "UID" children in that order.
    for (const int uid : m_uids) {
        addTextChild(element, "UID", QString::number(uid));
    }
}

// The count is the length of the list as given, repeats included: 7, 7, 9 counts as 3. It says
// nothing about how many reports arrive.
tran_FolderBrowseByUIDs::tran_FolderBrowseByUIDs(
    const QString& folder, const QVector<int>& uids, ReportCallback onReport, QObject* receiver, FinishCallback finish)
    : Transaction(Low, receiver, std::move(finish), new OutMsg_FolderBrowse(folder, uids))
    , m_onReport(std::move(onReport))
    , m_requestedCount(uids.size())
{
}

void tran_FolderBrowseByUIDs::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto report = message.dynamicCast<InMsg_FolderReport>();
    // Calling an empty std::function would throw, hence the test of the callback. The receiver is
    // checked before each report because the callback may use objects that go away with it.
    if (report && m_onReport && checkFinishReceiver()) {
        m_onReport(report);
    }
}

// listKnownValues

tran_ListKnownValues::OutMsg_ListKnownValues::OutMsg_ListKnownValues()
    : OutMessageBase(QStringLiteral("listKnownValues"))
{
}

void tran_ListKnownValues::OutMsg_ListKnownValues::applyToXML(XMLNode element) const
{
    // The command has no parameters, so the element stays as it was created.
    Q_UNUSED(element)
}

// With no receiver or finish callback given, the result is there to be read through knownValues().
tran_ListKnownValues::tran_ListKnownValues()
    : Transaction(High, new OutMsg_ListKnownValues())
{
}

tran_ListKnownValues::tran_ListKnownValues(QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_ListKnownValues())
{
}

void tran_ListKnownValues::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    // Each matching reply replaces the whole set; until one arrives, knownValues() returns a
    // default-constructed value.
    if (const auto values = message.dynamicCast<InMsg_KnownValues>()) {
        m_knownValues = values->knownValues();
    }
}

} // namespace Kestrune::Mail
