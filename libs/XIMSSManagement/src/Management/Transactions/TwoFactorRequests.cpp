/*
 * Writes the two-factor and password requests as XIMSS elements and reads the two-factor messages
 * that come back. In each transaction the shorter constructors delegate to one that allocates the
 * request and hands it to Transaction, which owns it. applyToXML() later fills the element from
 * the values stored in that request, so changing a transaction's own copies would not change what
 * is sent. The outcome arrives through the base class as response code and text; two classes add
 * to this by overriding a hook.
 */
#include "Transactions/TwoFactorRequests.h"

#include "Transactions/InMessageStorage.tpp"

namespace {
// The UTF-8 buffer is a temporary that lives until the end of the statement, so the pointer must
// not be kept beyond the call.
void addAttribute(XMLNode& element, const char* name, const QString& value)
{
    element.addAttribute(name, value.toUtf8().constData());
}
} // namespace

void registerTwoFactorMessages(InMessageStorage& storage)
{
    // The names repeat those that the two constructors below pass to InMessageBase and have to
    // stay in step with them. Note the small "a" in "x2auth" and "x2authCompleted", unlike the
    // requests "x2AuthStart" and "x2AuthComplete".
    storage.registerMessage<InMsg_x2auth>(QStringLiteral("x2auth"));
    storage.registerMessage<InMsg_x2AuthCompleted>(QStringLiteral("x2authCompleted"));
}

InMsg_x2auth::InMsg_x2auth(const QString& id)
    : InMessageBase(id, QStringLiteral("x2auth"))
{
}

void InMsg_x2auth::fillFrom(XMLNode element)
{
    m_user = element.isAttributeSet("user");
    m_background = element.isAttributeSet("background");
}

InMsg_x2AuthCompleted::InMsg_x2AuthCompleted(const QString& id)
    : InMessageBase(id, QStringLiteral("x2authCompleted"))
{
}

void InMsg_x2AuthCompleted::fillFrom(XMLNode /*element*/)
{
}

tran_x2AuthStart::OutMsg_x2AuthStart::OutMsg_x2AuthStart(int addressIndex, const QString& method)
    : OutMessageBase(QStringLiteral("x2AuthStart"))
    , m_addressIndex(addressIndex)
    , m_method(method)
{
}

void tran_x2AuthStart::OutMsg_x2AuthStart::applyToXML(XMLNode element) const
{
    // -1 means that no address was chosen, while 0 is a real index and is sent. Index 2 with
    // method "abc" gives index="2" and the text abc; index -1 gives the text alone.
    if (m_addressIndex != -1) {
        addAttribute(element, "index", QString::number(m_addressIndex));
    }
    if (!m_method.isEmpty()) {
        element.addText(m_method.toUtf8().constData());
    }
}

// The last nullptr becomes an empty std::function, so a transaction made this way has neither a
// receiver nor a finish callback.
tran_x2AuthStart::tran_x2AuthStart(int addressIndex, const QString& method)
    : tran_x2AuthStart(addressIndex, method, nullptr, nullptr)
{
}

// Index and method are stored twice: in the request for sending, and here for addressIndex() and
// type(), because outMessage() exposes the request just as an OutMessageBase.
tran_x2AuthStart::tran_x2AuthStart(int addressIndex, const QString& method, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_x2AuthStart(addressIndex, method))
    , m_addressIndex(addressIndex)
    , m_method(method)
{
}

tran_x2AuthStart::tran_x2AuthStart(const QString& method, QObject* receiver, FinishCallback finish)
    : tran_x2AuthStart(-1, method, receiver, std::move(finish))
{
}

// The cast gives null for a message of another class, which then leaves the flags alone; with
// several answers the last one wins. The flags start as false, so false can also mean that no
// answer came. A message callback override takes the messages before they get here, and the flags
// then stay false.
void tran_x2AuthStart::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    if (const auto* answer = dynamic_cast<const InMsg_x2auth*>(message.data())) {
        m_user = answer->isUser();
        m_background = answer->isBackground();
    }
}

tran_x2AuthComplete::OutMsg_x2AuthComplete::OutMsg_x2AuthComplete(const QString& code)
    : OutMessageBase(QStringLiteral("x2AuthComplete"))
    , m_code(code)
{
}

void tran_x2AuthComplete::OutMsg_x2AuthComplete::applyToXML(XMLNode element) const
{
    if (!m_code.isEmpty()) {
        element.addText(m_code.toUtf8().constData());
    }
}

tran_x2AuthComplete::tran_x2AuthComplete()
    : tran_x2AuthComplete(QString(), nullptr, nullptr)
{
}

tran_x2AuthComplete::tran_x2AuthComplete(const QString& code)
    : tran_x2AuthComplete(code, nullptr, nullptr)
{
}

// No message hook is overridden, so isCompleted() rests on the response code alone. That code is
// also 0 before the end, so ask after completion.
tran_x2AuthComplete::tran_x2AuthComplete(const QString& code, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_x2AuthComplete(code))
{
}

// Submits no code, like the default constructor, but reports the end to the receiver.
tran_x2AuthComplete::tran_x2AuthComplete(QObject* receiver, FinishCallback finish)
    : tran_x2AuthComplete(QString(), receiver, std::move(finish))
{
}

tran_RecoverPassword::OutMsg_RevocerPassword::OutMsg_RevocerPassword(const QString& domain, const QString& userName)
    : OutMessageBase(QStringLiteral("recoverPassword"))
    , m_domain(domain)
    , m_userName(userName)
{
}

void tran_RecoverPassword::OutMsg_RevocerPassword::applyToXML(XMLNode element) const
{
    // The constructors that take just a user name pass an empty domain, and the attribute is then
    // left out instead of being sent empty.
    if (!m_domain.isEmpty()) {
        addAttribute(element, "domain", m_domain);
    }
    addAttribute(element, "userName", m_userName);
}

tran_RecoverPassword::tran_RecoverPassword(
    const QString& domain, const QString& userName, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_RevocerPassword(domain, userName))
{
}

tran_RecoverPassword::tran_RecoverPassword(const QString& domain, const QString& userName)
    : tran_RecoverPassword(domain, userName, nullptr, nullptr)
{
}

tran_RecoverPassword::tran_RecoverPassword(const QString& userName)
    : tran_RecoverPassword(QString(), userName, nullptr, nullptr)
{
}

tran_RecoverPassword::tran_RecoverPassword(const QString& userName, QObject* receiver, FinishCallback finish)
    : tran_RecoverPassword(QString(), userName, receiver, std::move(finish))
{
}

tran_ChangePassword::OutMsg_ChangePassword::OutMsg_ChangePassword(
    const QString& oldPassword, const QString& newPassword)
    : OutMessageBase(QStringLiteral("passwordModify"))
    , m_oldPassword(oldPassword)
    , m_newPassword(newPassword)
{
}

// Both attributes are written unconditionally: an empty old password goes out as an empty
// attribute.
void tran_ChangePassword::OutMsg_ChangePassword::applyToXML(XMLNode element) const
{
    addAttribute(element, "oldPassword", m_oldPassword);
    addAttribute(element, "newPassword", m_newPassword);
}

// The new password comes first here, but the request takes the old one first. Both are QString, so
// a swapped pair would still compile.
tran_ChangePassword::tran_ChangePassword(const QString& newPassword, const QString& oldPassword, ResultCallback result,
    QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_ChangePassword(oldPassword, newPassword))
    , m_newPassword(newPassword)
    , m_result(std::move(result))
{
}

// Runs before the finish callback and is not tied to the receiver: the result callback is called
// even when the receiver is gone, and also after a cancel or a network failure. On success the
// record has code 0 and so is not isEmpty(). It is a temporary, so a callback that needs it later
// must copy it.
void tran_ChangePassword::onFinished()
{
    if (m_result) {
        m_result(TransactionErrorInfo(this));
    }
}

// Uses the same element name as OutMsg_ChangePassword; the attribute "recoveryEmail" in place of
// "newPassword" is what sets the two requests apart.
tran_SetMailPasswordRecovery::OutMsg_SetMailPasswordRecovery::OutMsg_SetMailPasswordRecovery(
    const QString& oldPassword, const QString& email)
    : OutMessageBase(QStringLiteral("passwordModify"))
    , m_oldPassword(oldPassword)
    , m_email(email)
{
}

void tran_SetMailPasswordRecovery::OutMsg_SetMailPasswordRecovery::applyToXML(XMLNode element) const
{
    addAttribute(element, "oldPassword", m_oldPassword);
    addAttribute(element, "recoveryEmail", m_email);
}

// Here too the order turns round: the address comes first in this constructor and second in the
// request.
tran_SetMailPasswordRecovery::tran_SetMailPasswordRecovery(
    const QString& email, const QString& oldPassword, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_SetMailPasswordRecovery(oldPassword, email))
    , m_email(email)
{
}

tran_SetMailPasswordRecovery::tran_SetMailPasswordRecovery(const QString& email, const QString& oldPassword)
    : tran_SetMailPasswordRecovery(email, oldPassword, nullptr, nullptr)
{
}
