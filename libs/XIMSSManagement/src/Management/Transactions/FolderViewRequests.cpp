#include "Transactions/FolderViewRequests.h"

#include "LibAssertion/ArgumentWarning.h"
#include "Transactions/MessageDelivery.h"
#include "Transactions/XmlElementWriter.h"

#include <QDebug>
#include <QXmlStreamWriter>
#include <cmath>

QString folderViewOf(const QSharedPointer<Kestrune::Mail::Mailbox>& mailbox)
{
    if (mailbox.isNull()) {
        LibAssertion::warnInputArgument(QStringLiteral("mailbox"), "' is null!");
        return QString();
    }
    return mailbox->getFetchViewName();
}

OutMsg_FolderOpen::OutMsg_FolderOpen(
    const QString& mailbox, const QString& folder, const QString& mailboxClass, const QList<QString>& fields)
    : OutMsg_FolderOpen(QStringLiteral("folderOpen"), mailbox, folder, mailboxClass, fields)
{
}

OutMsg_FolderOpen::OutMsg_FolderOpen(const QString& elementName, const QString& mailbox, const QString& folder,
    const QString& mailboxClass, const QList<QString>& fields)
    : OutMessageBase(elementName)
    , m_mailbox(mailbox)
    , m_folder(folder)
    , m_mailboxClass(mailboxClass)
    , m_fields(fields)
{
}

void OutMsg_FolderOpen::applyToXML(const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    XmlElementWriter root(writer, name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("mailbox"), m_mailbox);
    writer.writeAttribute(QStringLiteral("folder"), m_folder);
    writer.writeAttribute(QStringLiteral("mailboxClass"), m_mailboxClass);
    writer.writeAttribute(QStringLiteral("sortField"), QStringLiteral("INTERNALDATE"));
    writer.writeAttribute(QStringLiteral("sortOrder"), QStringLiteral("asc"));
    writer.writeAttribute(QStringLiteral("hideDeleted"), QStringLiteral("no"));
    for (const QString& field : m_fields) {
        writer.writeTextElement(QStringLiteral("field"), field);
    }
}

OutMsg_FolderReopen::OutMsg_FolderReopen(
    const QString& mailbox, const QString& folder, const QString& mailboxClass, const QList<QString>& fields)
    : OutMsg_FolderOpen(QStringLiteral("folderReopen"), mailbox, folder, mailboxClass, fields)
{
}

FolderOpenTransactionBase::FolderOpenTransactionBase(QObject* receiver, FinishCallback finish, OutMessageBase* request)
    : Transaction(High, receiver, std::move(finish), request)
{
}

void FolderOpenTransactionBase::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    if (const auto report = message.dynamicCast<InMsg_FolderReport>()) {
        m_messages = report->messages();
        m_uidNext = report->uidNext();
        m_uidValidity = report->uidValidity();
        m_unseen = report->unseen();
        m_rights = report->rights();
    }
}

tran_FolderBrowse::OutMsg_FolderBrowse::OutMsg_FolderBrowse(
    const QString& folder, int from, int till, tran_FolderBrowse::BrowseMethod method)
    : AttributeRequest(QStringLiteral("folderBrowse"))
    , m_from(from)
    , m_till(till)
    , m_method(method)
{
    addAttribute("folder", folder);
}

void tran_FolderBrowse::OutMsg_FolderBrowse::applyToXML(XMLNode element) const
{
    AttributeRequest::applyToXML(element);
    XMLNode range = element.addChild(m_method == ByUID ? "UID" : "index");
    addAttribute(range, "from", QString::number(m_from));
    addAttribute(range, "till", QString::number(m_till));
}

tran_FolderBrowse::tran_FolderBrowse(Priority priority, QSharedPointer<Kestrune::Mail::Mailbox> mailbox, int from,
    int till, BrowseMethod method, ReportCallback onReport, QObject* receiver, FinishCallback finish)
    : Transaction(
        priority, receiver, std::move(finish), new OutMsg_FolderBrowse(folderViewOf(mailbox), from, till, method))
    , m_min(from)
    , m_max(till)
    , m_onReport(std::move(onReport))
{
}

void tran_FolderBrowse::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    MessageDelivery::deliver<InMsg_FolderReport>(*this, message, m_onReport);
}

OutMsg_FolderSync::OutMsg_FolderSync(const QString& folder)
    : AttributeRequest(QStringLiteral("folderSync"))
{
    addAttribute("folder", folder);
}

tran_FolderSync::tran_FolderSync(
    const QString& folder, ReportCallback onReport, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_FolderSync(folder))
    , m_onReport(std::move(onReport))
{
}

void tran_FolderSync::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    MessageDelivery::deliver<InMsg_FolderReport>(*this, message, m_onReport);
}

OutMsg_FolderRead::OutMsg_FolderRead(const QString& folder, int uid, int sizeLimit)
    : AttributeRequest(QStringLiteral("folderRead"))
{
    addAttribute("folder", folder);
    addAttribute("UID", QString::number(uid));
    if (sizeLimit != 0) {
        addAttribute("totalSizeLimit", QString::number(totalSizeLimit(sizeLimit)));
    }
}

void OutMsg_FolderRead::applyToXML(const QString& name, const QString& id, QString& out) const
{
    writeElement(name, id, out);
}

qint64 OutMsg_FolderRead::totalSizeLimit(int sizeLimit)
{
    // 64 bits hold every product of an int and 1.5, so the conversion cannot overflow.
    return static_cast<qint64>(std::ceil(static_cast<float>(sizeLimit) * 1.5F));
}

tran_FolderRead_2::tran_FolderRead_2(
    const QString& folder, int uid, MessageCallback onMessage, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_FolderRead(folder, uid, -1))
    , m_uid(uid)
    , m_onMessage(std::move(onMessage))
{
}

void tran_FolderRead_2::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    MessageDelivery::deliver<InMsg_FolderMessage>(*this, message, m_onMessage);
}

tran_FolderClose::OutMsg_FolderClose::OutMsg_FolderClose(const QString& folder)
    : AttributeRequest(QStringLiteral("folderClose"))
{
    addAttribute("folder", folder);
}

tran_FolderClose::tran_FolderClose(
    QSharedPointer<Kestrune::Mail::Mailbox> mailbox, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_FolderClose(folderViewOf(mailbox)))
{
}

OutMsg_FolderExpunge::OutMsg_FolderExpunge(const QString& folder)
    : AttributeRequest(QStringLiteral("folderExpunge"))
{
    addAttribute("folder", folder);
}

tran_FolderExpunge::tran_FolderExpunge(
    QSharedPointer<Kestrune::Mail::Mailbox> mailbox, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_FolderExpunge(folderViewOf(mailbox)))
{
}
