/*
 * Finds, counts and deletes the attachment rows of local mails. The constructor ties each column
 * to a setter and a getter of the record, and the queries below select rows by the mail's IID. The
 * overloads that take a mail only check the pointer and pass its IID on to those that take a
 * number. A database error is logged and comes back as false, an empty list or null, so the return
 * value alone does not tell a failed lookup from one that found nothing.
 */
#include "Mail/Archiving/EmailAttachmentDbProvider.h"

#include "Database/ErrorInfo.h"

#include <LibAssertion/Assert.h>

#include <QDebug>

EmailAttachmentDbProvider::EmailAttachmentDbProvider(const QSqlDatabase& db)
    : DbProvider<EmailAttachment>(QStringLiteral("Attachments"), db)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("Id"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &EmailAttachment::setId,
        &EmailAttachment::id);
    mapFieldM(QStringLiteral("Mailbox"), &EmailAttachment::setMailbox, &EmailAttachment::mailbox);
    mapFieldM(QStringLiteral("EmailIid"), &EmailAttachment::setEmailIid, &EmailAttachment::emailIid);
    // An empty part id is written as a typed NULL, not as an empty string. attachment() relies on
    // this, because it looks for such rows with IS NULL.
    mapField(
        QStringLiteral("PartId"), [this](const QVariant& value) { _object->setPartId(value.toString()); },
        [this]() { return _object->partId().isEmpty() ? QVariant(QVariant::String) : QVariant(_object->partId()); });
    // The setter runs on reading too, so the name in a loaded record has been made safe whatever
    // the row holds.
    mapField(
        QStringLiteral("Name"), [this](const QVariant& value) { _object->setName(value.toString()); },
        [this]() { return QVariant(_object->name()); });
    mapFieldM(QStringLiteral("Size"), &EmailAttachment::setSize, &EmailAttachment::size);
    mapFieldM(QStringLiteral("Data"), &EmailAttachment::setData, &EmailAttachment::data);
}

bool EmailAttachmentDbProvider::removeAttachments(int emailIid)
{
    const bool ok = execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE \"EmailIid\" = ?;").arg(_composer.escapedTableName()), { emailIid });
    if (!ok) {
        qCritical().noquote() << DBErrorInfo(lastError()).toQString();
    }
    return ok;
}

bool EmailAttachmentDbProvider::removeAttachments(QSharedPointer<Kestrune::Mail::EMail> email)
{
    LIB_ASSERT(!email.isNull(), "email must be valid!");
    // The pointer is tested again after the assertion, so a null mail gives false where assertions
    // do not end the program.
    return email && removeAttachments(email->getIID());
}

bool EmailAttachmentDbProvider::hasAttachments(int emailIid) const
{
    const qint64 count = selectCount(QStringLiteral("\"EmailIid\" = ?"), { emailIid });
    // A negative count is treated as a failure too, even when no error is set.
    if (isError() || count < 0) {
        qCritical().noquote() << DBErrorInfo(lastError()).toQString();
        return false;
    }
    return count > 0;
}

bool EmailAttachmentDbProvider::hasAttachments(QSharedPointer<Kestrune::Mail::EMail> email) const
{
    LIB_ASSERT(!email.isNull(), "email must be valid!");
    return email && hasAttachments(email->getIID());
}

QVector<QSharedPointer<EmailAttachment>> EmailAttachmentDbProvider::attachments(const qint64& emailIid) const
{
    LIB_ASSERT(emailIid > 0, "emailIid > 0");
    if (emailIid <= 0) {
        return {};
    }
    auto rows = execMultiSelect(_composer.selectAllQuery(QStringLiteral(" WHERE \"EmailIid\" = ?;")), { emailIid });
    if (isError()) {
        qCritical().noquote() << DBErrorInfo(lastError()).toQString();
        return {};
    }
    return rows;
}

QVector<QSharedPointer<EmailAttachment>> EmailAttachmentDbProvider::attachments(
    QSharedPointer<Kestrune::Mail::EMail> email) const
{
    LIB_ASSERT(!email.isNull(), "!email.isNull()");
    return email ? attachments(qint64(email->getIID())) : QVector<QSharedPointer<EmailAttachment>>();
}

QSharedPointer<EmailAttachment> EmailAttachmentDbProvider::attachment(
    const qint64& emailIid, const QString& partId) const
{
    LIB_ASSERT(emailIid > 0, "emailIid > 0");
    if (emailIid <= 0) {
        return {};
    }
    QList<QVariant> params { emailIid };
    // The bound values must match the placeholders in number and order: mail 7 with part "2" gives
    // two placeholders and the values 7 and "2", mail 7 with an empty part id gives one
    // placeholder and the value 7.
    QString filter = QStringLiteral(" WHERE \"EmailIid\" = ? AND %1 ");
    if (partId.isEmpty()) {
        // In SQL a comparison with NULL by "=" is never true, so this case needs its own condition
        // and binds no second value.
        filter = filter.arg(QStringLiteral("\"PartId\" IS NULL"));
    } else {
        filter = filter.arg(QStringLiteral("\"PartId\" = ?;"));
        params << partId;
    }
    auto row = execSingleSelect(_composer.selectAllQuery(filter), params);
    if (isError()) {
        qCritical().noquote() << DBErrorInfo(lastError()).toQString();
        return {};
    }
    return row;
}

QSharedPointer<EmailAttachment> EmailAttachmentDbProvider::attachment(
    QSharedPointer<Kestrune::Mail::EMail> email, const QString& partId) const
{
    LIB_ASSERT(!email.isNull(), "!email.isNull()");
    return email ? attachment(qint64(email->getIID()), partId) : QSharedPointer<EmailAttachment>();
}
