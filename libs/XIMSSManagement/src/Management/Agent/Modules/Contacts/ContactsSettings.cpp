#include "Agent/Modules/Contacts/ContactsSettings.h"

#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QXmlStreamReader>

using Kestrune::Environment::XIMSSAgent;

namespace {

const QString DirectoryBooks = QStringLiteral("DirectoryBooks");
const QString ContactsBox = QStringLiteral("ContactsBox");
const QString ServerSearch = QStringLiteral("ServerSearch");
const QString EnableDomainBooks = QStringLiteral("EnableDomainBooks");

} // namespace

ContactsSettings::ContactsSettings(XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
{
    m_parameters = QStringList { DirectoryBooks, ContactsBox, ServerSearch, EnableDomainBooks };
    auto* prefs = agent ? agent->getPlugin<PrefSettingsManager>() : nullptr;
    if (!prefs) {
        return;
    }
    connect(prefs, &PrefSettingsManager::readCustomSettingsCompleted, this, [prefs]() {
        if (!prefs->contains(EnableDomainBooks)) {
            prefs->setValue(EnableDomainBooks, QStringLiteral("YES"), true);
        }
    });
}

void ContactsSettings::update(const QString& name)
{
    QMutexLocker locker(&m_mutex);
    auto* prefs = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    LIB_ASSERT(prefs, "settings");
    if (!prefs) {
        return;
    }
    if (name == DirectoryBooks) {
        const QSet<DirectoryBookInfo> books
            = parseDirectoryBooks(prefs->defaultValue(name)).unite(parseDirectoryBooks(prefs->value(name)));
        const QSet<DirectoryBookInfo> added = QSet<DirectoryBookInfo>(books).subtract(m_directoryBooks);
        const QSet<DirectoryBookInfo> removed = QSet<DirectoryBookInfo>(m_directoryBooks).subtract(books);
        m_directoryBooks = books;
        for (const DirectoryBookInfo& book : added) {
            Q_EMIT newDirectoryBook(book);
        }
        for (const DirectoryBookInfo& book : removed) {
            Q_EMIT removedDirectoryBook(book);
        }
    } else if (name == ContactsBox) {
        m_contactsBox = prefs->value(name);
    } else if (name == ServerSearch) {
        m_serverSearch = prefs->value(name) == QLatin1String("YES");
    } else if (name == EnableDomainBooks) {
        m_enableDomainBooks = prefs->value(name) == QLatin1String("YES");
    }
    Q_EMIT prefUpdated(name);
}

QString ContactsSettings::contactsBox() const
{
    QMutexLocker locker(&m_mutex);
    return m_contactsBox;
}

QSet<DirectoryBookInfo> ContactsSettings::currentDirectoryBooks() const
{
    QMutexLocker locker(&m_mutex);
    return m_directoryBooks;
}

void ContactsSettings::setCurrentDirectoryBooks(const QVector<DirectoryBookInfo>& books)
{
    QMutexLocker locker(&m_mutex);
    m_directoryBooks = QSet<DirectoryBookInfo>(books.cbegin(), books.cend());
}

QSet<DirectoryBookInfo> ContactsSettings::parseDirectoryBooks(const QString& text)
{
    QSet<DirectoryBookInfo> books;
    if (text.trimmed().isEmpty()) {
        return books;
    }
    QXmlStreamReader reader(text);
    // The reader is at its end after an error too.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("subKey")) {
            continue;
        }
        const QString key = reader.attributes().value(QLatin1String("key")).toString();
        if (key.isEmpty()) {
            continue;
        }
        books.insert(DirectoryBookInfo(key, reader.readElementText()));
    }
    if (reader.hasError()) {
        qWarning().noquote() << QStringLiteral("Read xml failed with error '") + reader.errorString()
                + QStringLiteral("'!");
        return {};
    }
    return books;
}
