#include "Contacts/Books/DomainPageReader.h"

#include "Agent/XIMSSAgent.h"
#include "Transactions/DirectoryRequests.h"
#include "Transactions/OwnThread.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Contacts/ExtendedPhone.h"

#include <QDebug>
#include <QXmlStreamReader>

#include <memory>

namespace {

/// @p text as an RFC 4515 assertion value: the characters that the filter syntax gives a
/// meaning to are written as a backslash and two hex digits.
QString assertionValue(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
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

QString DomainPageReader::searchFilter(const QString& text)
{
    if (text.isEmpty()) {
        return QString();
    }
    const QString value = assertionValue(text);
    return QStringLiteral("(|(mail=*%1*)(cn=*%1*))").arg(value);
}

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
        if (attributes.hasAttribute(QLatin1String("cookie"))) {
            localCookie = attributes.value(QLatin1String("cookie")).toString();
            qDebug().noquote() << QStringLiteral("Current cookie: ") + localCookie;
        }
        if (reader.name() != QLatin1String("field") || !attributes.hasAttribute(QLatin1String("name"))) {
            continue;
        }
        const QString name = attributes.value(QLatin1String("name")).toString();
        if (name == QLatin1String("uid") && !peer->getDisplayName().isEmpty()) {
            reader.skipCurrentElement();
            continue;
        }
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
            if (!text.isEmpty()) {
                const ExtendedPhone::Type type = name == QLatin1String("mobile") ? ExtendedPhone::Cell
                    : name == QLatin1String("homePhone")                         ? ExtendedPhone::Home
                                                                                 : ExtendedPhone::Work;
                peer->addPhone(ExtendedPhone(type, text));
            }
        } else if (name == QLatin1String("jpegPhoto") || name == QLatin1String("thumbnailPhoto")) {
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

void DomainPageReader::readPage(const QString& baseDn, int limit, const QString& text)
{
    QMutexLocker locker(&m_mutex);
    m_results.clear();
    if (!m_agent) {
        return;
    }
    // The entries arrive on the agent's worker and are gathered there, in a list of the
    // request's own; its end hands them to the reader's thread, where they become the
    // reader's and are told (a reader may be deleted as soon as it has finished).
    auto found = std::make_shared<QVector<QSharedPointer<DomainPeer>>>();
    auto* request = new tran_ListDirectory(
        baseDn, unsigned(qMax(limit, 0)), searchFilter(text),
        [found](QSharedPointer<InMsg_DirectoryData> data) {
            if (!data) {
                return;
            }
            QString cookie;
            if (const auto peer = createDomainPeer(data->xml(), cookie)) {
                peer->setObjectState(Kestrune::Environment::osSynced);
                found->append(peer);
            }
        },
        this,
        [this, found](Transaction* transaction) {
            const Outcome outcome { transaction, transaction->isSuccess(), transaction->isCanceled(),
                TransactionErrorInfo(transaction) };
            onOwnThread(this, [this, found, outcome]() { finish(outcome, *found); });
        });
    request->setPriority(limit <= 100 ? Transaction::Normal : Transaction::Low);
    m_transaction = request;
    m_agent->startTransaction(request);
}

void DomainPageReader::stop()
{
    QMutexLocker locker(&m_mutex);
    if (m_transaction) {
        m_transaction->cancel();
    }
}

void DomainPageReader::finish(const Outcome& outcome, const QVector<QSharedPointer<DomainPeer>>& found)
{
    QVector<QSharedPointer<DomainPeer>> results;
    {
        QMutexLocker locker(&m_mutex);
        if (m_transaction == outcome.request) {
            m_transaction = nullptr;
        }
        m_results = found;
        results = m_results;
    }
    if (outcome.success || !results.isEmpty()) {
        Q_EMIT success(results);
    } else if (!outcome.canceled) {
        qCritical().noquote() << outcome.error.toQString();
        Q_EMIT error(outcome.error);
    }
    Q_EMIT finished();
}
