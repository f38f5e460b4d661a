/*
 * Searches the directory for one page of entries and turns the XML of a directory record into a
 * DomainPeer, a step DomainBookReader uses as well. readPage() starts the request,
 * processInMessage() gathers the entries in m_results, and finish() hands them out by signal.
 * Records and the end of the request go through the same queue to the reader's thread, so finish()
 * runs after the records that came before it. The results are shared by successive searches, so a
 * new readPage() has to wait for finished().
 */
#include "Contacts/Books/DomainPageReader.h"

#include "Agent/XIMSSAgent.h"
#include "Transactions/DirectoryRequests.h"
#include "Transactions/OwnThread.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Contacts/ExtendedPhone.h"

#include <QDebug>
#include <QXmlStreamReader>

namespace {

/// @p text as an RFC 4515 assertion value: the characters that the filter syntax gives a
/// meaning to are written as a backslash and two hex digits.
QString assertionValue(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // A single pass over the input, so the backslashes it adds are not escaped again: a*(b)
    // becomes a\2a\28b\29. Left as typed, the star would match anything and the brackets would
    // break the filter.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '*':
            escaped += QLatin1String("\\2a");
            break;
        case '(':
            escaped += QLatin1String("\\28");
            break;
        case ')':
            escaped += QLatin1String("\\29");
            break;
        case '\\':
            escaped += QLatin1String("\\5c");
            break;
        case 0:
            escaped += QLatin1String("\\00");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

DomainPageReader::DomainPageReader(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
{
}

// Matches the text anywhere in the address or the name: ann gives (|(mail=*ann*)(cn=*ann*)). An
// empty text gives a null string, not a filter of bare stars.
QString DomainPageReader::searchFilter(const QString& text)
{
    if (text.isEmpty()) {
        return QString();
    }
    const QString value = assertionValue(text);
    return QStringLiteral("(|(mail=*%1*)(cn=*%1*))").arg(value);
}

// Builds an entry from one record, or returns null when the XML is malformed, cut off or empty.
// The cookie is written only on success, so a caller's value survives a bad record.
QSharedPointer<DomainPeer> DomainPageReader::createDomainPeer(const QString& xml, QString& cookie)
{
    auto peer = QSharedPointer<DomainPeer>::create(QString(), QString());
    QString localCookie;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        // Looked for on any element reached here, not just on a field; if several carry one, the
        // last wins.
        if (attributes.hasAttribute(QLatin1String("cookie"))) {
            localCookie = attributes.value(QLatin1String("cookie")).toString();
            qDebug().noquote() << QStringLiteral("Current cookie: ") + localCookie;
        }
        if (reader.name() != QLatin1String("field") || !attributes.hasAttribute(QLatin1String("name"))) {
            continue;
        }
        const QString name = attributes.value(QLatin1String("name")).toString();
        // The name in cn wins over uid in either order: a uid that comes later is skipped here, an
        // earlier one is overwritten below. With cn John Smith and uid jsmith the entry shows John
        // Smith; with cn none it shows jsmith.
        if (name == QLatin1String("uid") && !peer->getDisplayName().isEmpty()) {
            reader.skipCurrentElement();
            continue;
        }
        // Including child elements joins nested text; the default mode would raise an error on a
        // child, and the whole record would be lost. The call also moves the reader to the end of
        // the field.
        const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        if (name == QLatin1String("cn")) {
            if (text != QLatin1String("none")) {
                peer->setDisplayName(text);
            }
        } else if (name == QLatin1String("uid")) {
            peer->setDisplayName(text);
        } else if (name == QLatin1String("givenName")) {
            peer->setFirstName(text);
        } else if (name == QLatin1String("sn")) {
            peer->setLastName(text);
        } else if (name == QLatin1String("o")) {
            peer->setOrganization(text);
        } else if (name == QLatin1String("ou")) {
            peer->setUnit(text);
        } else if (name == QLatin1String("title")) {
            peer->setJobTitle(text);
        } else if (name == QLatin1String("mail")) {
            peer->setPeer(text);
        } else if (name == QLatin1String("mobile") || name == QLatin1String("homePhone")
            || name == QLatin1String("telephoneNumber")) {
            // An empty number adds no phone. Each field that has one adds its own, so an entry can
            // hold several.
            if (!text.isEmpty()) {
                const ExtendedPhone::Type type = name == QLatin1String("mobile") ? ExtendedPhone::Cell
                    : name == QLatin1String("homePhone")                         ? ExtendedPhone::Home
                                                                                 : ExtendedPhone::Work;
                peer->addPhone(ExtendedPhone(type, text));
            }
        } else if (name == QLatin1String("jpegPhoto") || name == QLatin1String("thumbnailPhoto")) {
            // The field's text is passed on as bytes, without decoding it here.
            peer->setAvatar(text.toLatin1());
        }
    }
    if (reader.hasError()) {
        qWarning().noquote() << QStringLiteral("Read xml failed with error '") + reader.errorString()
                + QStringLiteral("'!");
        return {};
    }
    cookie = localCookie;
    return peer;
}

// Without an agent the call only clears the results, and no signal follows, not even finished().
void DomainPageReader::readPage(const QString& baseDn, int limit, const QString& text)
{
    m_results.clear();
    if (!m_agent) {
        return;
    }
    // The answers come on the thread the agent reads on and are handed to the reader's own
    // thread, in order and always queued (a request the engine ends at once ends inside
    // startTransaction()): the entries and the signals are the reader's own there. Only the
    // request's address is shared with that thread, under the lock, for stop(): the engine
    // deletes the request as soon as it completed.
    QPointer<DomainPageReader> self(this);
    auto* request = new tran_ListDirectory(
        baseDn, unsigned(qMax(limit, 0)), searchFilter(text),
        [self](QSharedPointer<InMsg_DirectoryData> data) {
            if (self) {
                laterOnOwnThread(self, [self, data]() { self->processInMessage(data); });
            }
        },
        this, [this](Transaction* transaction) { onTransactionFinish(transaction); });
    // Small searches go ahead of bulk ones: a limit of 20 runs as Normal, one of 2000 as Low.
    request->setPriority(limit <= 100 ? Transaction::Normal : Transaction::Low);
    {
        QMutexLocker locker(&m_mutex);
        // Set before the start, because the request may end inside startTransaction(). Set
        // afterwards, the pointer would bring back a request that onTransactionFinish() had
        // already cleared and the engine deleted.
        m_transaction = request;
    }
    m_agent->startTransaction(request);
}

void DomainPageReader::stop()
{
    // Held through cancel(): onTransactionFinish() on the agent's thread needs the same lock to
    // clear the pointer, so the request is not deleted halfway.
    QMutexLocker locker(&m_mutex);
    if (m_transaction) {
        m_transaction->cancel();
    }
}

void DomainPageReader::processInMessage(QSharedPointer<InMsg_DirectoryData> data)
{
    if (!data) {
        qWarning("Input argument 'data' in null!");
        return;
    }
    QString cookie;
    if (const auto peer = createDomainPeer(data->xml(), cookie)) {
        peer->setObjectState(Kestrune::Environment::osSynced);
        m_results.append(peer);
    }
}

void DomainPageReader::onTransactionFinish(Transaction* transaction)
{
    {
        QMutexLocker locker(&m_mutex);
        m_transaction = nullptr;
    }
    // The outcome is copied now, since the request no longer exists when the queued call runs.
    const bool succeeded = transaction->isSuccess();
    const bool canceled = transaction->isCanceled();
    const TransactionErrorInfo info(transaction);
    laterOnOwnThread(this, [this, succeeded, canceled, info]() { finish(succeeded, canceled, info); });
}

void DomainPageReader::finish(bool succeeded, bool canceled, const TransactionErrorInfo& info)
{
    // Entries that did arrive count as a success even if the request then failed or was cancelled:
    // 30 entries followed by a failure give success() with 30 and no error(). A cancelled search
    // without entries gives finished() alone.
    if (succeeded || !m_results.isEmpty()) {
        Q_EMIT success(m_results);
    } else if (!canceled) {
        qCritical().noquote() << info.toQString();
        Q_EMIT error(info);
    }
    Q_EMIT finished();
}
