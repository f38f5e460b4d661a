#include "Mail/EmailCommandSend.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/MailTransactions.h"
#include "Transactions/OwnThread.h"
#include "Transactions/SmimeRequests.h"

#include <QXmlStreamWriter>

using namespace Kestrune::Mail;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

bool isFullDatasetOnly(const Transaction* transaction)
{
    return transaction->responseCode() == 500
        && transaction->responseText() == QLatin1String("too many dataset entries");
}

} // namespace

QString EmailCommandSend::params() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(QStringLiteral("encrypt"));
    if (m_info.isSigned()) {
        writer.writeAttribute(QStringLiteral("isSigned"), QStringLiteral("yes"));
    }
    if (m_info.isEncrypted()) {
        writer.writeAttribute(QStringLiteral("isEncrypted"), QStringLiteral("yes"));
    }
    writer.writeEndElement();
    return text;
}

void EmailCommandSend::serverCommand()
{
    if (m_info.isSigned() || m_info.isEncrypted()) {
        start(
            new tran_SMIMEUnlock(m_info.password(), this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
        return;
    }
    submit();
}

void EmailCommandSend::submit()
{
    start(new tran_SubmitMail(email(), email()->hasDeliveryNotification(), m_saveFolder, m_info.isEncrypted(),
        m_info.isSigned(), contactsBox(), addressBooks(), this,
        [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandSend::onInternalTransactionFinish(Transaction* transaction)
{
    if (dynamic_cast<tran_SMIMEUnlock*>(transaction)) {
        if (transaction->isSuccess()) {
            submit();
            return;
        }
        const TransactionErrorInfo info(transaction);
        KLOG_TRANSACTION_FAILURE(log(), info);
        // The server's refusal to unlock the key (it may keep none: "no S/MIME key") comes
        // with the code of a broken connection, whose errors are only logged; the user must
        // learn that the message has not gone, and why. The row keeps the error and is sent
        // again with the next connection.
        onOwnThread(this, [this, info]() {
            setErrorState(info);
            const QString reason = info.responseText();
            Q_EMIT error(NotificationError(tr("Failed to encrypt email"),
                reason.isEmpty() ? email()->getSubject()
                                 : QStringLiteral("%1 (%2)").arg(email()->getSubject(), reason)));
            Q_EMIT failed();
        });
        return;
    }
    if (dynamic_cast<tran_SubmitMail*>(transaction)) {
        if (transaction->isSuccess() || isFullDatasetOnly(transaction)) {
            emitSucceeded();
            return;
        }
        emitResult(transaction);
    }
}
