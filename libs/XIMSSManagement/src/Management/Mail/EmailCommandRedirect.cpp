/*
 * Turns the recipients and the redirect mark into JSON for the journal and sends the redirect
 * request from that same text. serverCommand() reads params() back through fromJson() before it
 * builds the transaction, and the finish handler passes the outcome on. Recipients and mark must
 * therefore be set before the command runs.
 */
#include "Mail/EmailCommandRedirect.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/MailTransactions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Kestrune::Mail;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

} // namespace

QString EmailCommandRedirect::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("markRedirected"), m_markRedirected);
    object.insert(QStringLiteral("recipients"), QJsonArray::fromStringList(m_recipients));
    return QString::fromUtf8(QJsonDocument(object).toJson());
}

bool EmailCommandRedirect::fromJson(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // Checked before a member is assigned, so a broken text leaves the recipients and the mark as
    // they were.
    if (parseError.error != QJsonParseError::NoError) {
        KLOG_WARNING(log(), "Parse error at {}:{}", parseError.offset, parseError.errorString());
        return false;
    }
    const QJsonObject object = document.object();
    // A missing or non-boolean value counts as false, and list entries that are not strings are
    // dropped: {"recipients": ["a", 5]} gives the single recipient "a" and no mark.
    m_markRedirected = object.value(QStringLiteral("markRedirected")).toBool(false);
    m_recipients.clear();
    for (const QJsonValue& value : object.value(QStringLiteral("recipients")).toArray()) {
        if (value.isString()) {
            m_recipients.append(value.toString());
        }
    }
    return true;
}

void EmailCommandRedirect::serverCommand()
{
    // What goes out is exactly what the journal holds.
    if (!fromJson(params())) {
        Q_EMIT failed();
        return;
    }
    start(new tran_MessageRedirect(viewName(), email()->uid(), m_recipients, m_markRedirected, this,
        [this](Transaction* t) { onTransactionFinish(t); }));
}

void EmailCommandRedirect::onTransactionFinish(Transaction* transaction)
{
    // The cast serves as a type check only; the result is reported through the base pointer.
    if (!dynamic_cast<tran_MessageRedirect*>(transaction)) {
        KLOG_WARNING(log(), "This method must be called with argument of type 'tran_MessageRedirect *'!");
        return;
    }
    emitResult(transaction);
}
