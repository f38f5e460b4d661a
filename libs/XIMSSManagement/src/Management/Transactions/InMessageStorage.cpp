#include "Transactions/InMessageStorage.h"

#include "Transactions/AccountStatusMessages.h"
#include "Transactions/AclRequests.h"
#include "Transactions/CallEventMessages.h"
#include "Transactions/CallSignalRequests.h"
#include "Transactions/CommonInMessages.h"
#include "Transactions/DirectoryRequests.h"
#include "Transactions/FileMessages.h"
#include "Transactions/FolderMessages.h"
#include "Transactions/FolderSearch.h"
#include "Transactions/MailboxMessages.h"
#include "Transactions/MailboxSync.h"
#include "Transactions/MessengerInMessages.h"
#include "Transactions/PreferenceRequests.h"
#include "Transactions/PresenceMessages.h"
#include "Transactions/ReportScriptMessages.h"
#include "Transactions/StorageInMessages.h"
#include "Transactions/TaskServiceMessages.h"
#include "Transactions/TwoFactorRequests.h"

#include <LibAssertion/Assert.h>

#include <QDebug>

#include <atomic>
#include <cstring>
#include <string_view>

namespace {

std::uint64_t nextStorageSerial()
{
    static std::atomic<std::uint64_t> counter { 0 };
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

InMessageStorage::InMessageStorage()
    : m_serial(nextStorageSerial())
{
    // One line per catalogue file; each registers its own classes (see the header).
    registerCommonInMessages(*this);
    registerAccountStatusMessages(*this);
    registerTwoFactorMessages(*this);
    registerPreferenceMessages(*this);
    registerPresenceMessages(*this);
    registerStorageInMessages(*this);
    registerMessengerInMessages(*this);
    registerMailboxMessages(*this);
    registerFolderMessages(*this);
    registerFolderSearchMessages(*this);
    registerMailboxSyncMessages(*this);
    registerAclMessages(*this);
    registerDirectoryMessages(*this);
    registerFileMessages(*this);
    registerTaskServiceMessages(*this);
    registerReportScriptMessages(*this);
    registerCallSignalMessages(*this);
    registerCallEventMessages(*this);
}

InMessageStorage::~InMessageStorage() = default;

QList<QString> InMessageStorage::names() const
{
    QList<QString> names;
    names.reserve(int(m_factories.size()));
    for (const auto& entry : m_factories) {
        names.append(QString::fromStdString(entry.first));
    }
    // The table's byte order is the order of the strings for ASCII tags.
    return names;
}

namespace {

const QString& noId()
{
    static const QString none = QStringLiteral("none");
    return none;
}

/// Whether @p text (@p size bytes of ASCII) is @p id.
bool sameAscii(const char* text, int size, const QString& id)
{
    if (id.size() != size) {
        return false;
    }
    const QChar* units = id.constData();
    for (int i = 0; i < size; ++i) {
        if (units[i].unicode() != static_cast<unsigned char>(text[i])) {
            return false;
        }
    }
    return true;
}

/// The id attribute's text as a string ("none" when it has none): the expected id of that text
/// when there is one. An id is ASCII as a rule (the decimal numbers of our requests): then its
/// bytes are widened as they are, without the UTF-8 decoder's pass; any other text is decoded as
/// UTF-8.
QString idOf(const char* id, ExpectedIds* expected)
{
    if (id == nullptr || *id == '\0') {
        return noId();
    }
    int size = 0;
    while (id[size] != '\0' && static_cast<unsigned char>(id[size]) < 0x80) {
        ++size;
    }
    if (id[size] != '\0') {
        return QString::fromUtf8(id);
    }
    if (expected != nullptr) {
        if (const QString* known = expected->find(id, size)) {
            return *known;
        }
    }
    // ASCII is Latin-1: Qt's own widening.
    return QString::fromLatin1(id, size);
}

} // namespace

const QString* ExpectedIds::find(const char* text, int size)
{
    // Answers come in the order of their requests as a rule: the next one first, then all.
    const int count = m_ids.size();
    for (int tried = 0; tried < count; ++tried) {
        const int at = (m_next + tried) % count;
        if (sameAscii(text, size, m_ids.at(at))) {
            m_next = at + 1 < count ? at + 1 : 0;
            return &m_ids.at(at);
        }
    }
    return nullptr;
}

const InMessageFactoryBase* InMessageStorage::factoryForTag(const char* tag) const
{
    // The answers of a package mostly share one tag: each thread remembers the last tag it
    // found and its factory. That stays true while the storage lives, as a tag keeps its first
    // class (registrations only add tags); unknown tags are not remembered, they may be
    // registered later.
    struct LastFound
    {
        std::uint64_t storage = 0;
        const char* tag = nullptr; // the table's own text of the tag
        const InMessageFactoryBase* factory = nullptr;
    };
    thread_local LastFound last;
    if (last.storage == m_serial && std::strcmp(last.tag, tag) == 0) {
        return last.factory;
    }
    const auto found = m_byTag.find(std::string_view(tag));
    if (found == m_byTag.end()) {
        return nullptr;
    }
    last = { m_serial, found->first.data(), found->second };
    return found->second;
}

QSharedPointer<InMessageBase> InMessageStorage::createFrom(XMLNode element) const
{
    return createFrom(element, nullptr);
}

QSharedPointer<InMessageBase> InMessageStorage::createFrom(XMLNode element, ExpectedIds* expected) const
{
    const char* tag = element.getName();
    const InMessageFactoryBase* factory = tag ? factoryForTag(tag) : nullptr;
    if (factory == nullptr) {
        // Reported as for a name.
        return createFrom(tag ? QString::fromUtf8(tag) : QString(), QString());
    }
    QSharedPointer<InMessageBase> message = factory->create(idOf(element.getAttribute("id"), expected));
    if (message) {
        message->fillFrom(element);
    }
    return message;
}

QSharedPointer<InMessageBase> InMessageStorage::createFrom(const QString& name, const QString& id) const
{
    LIB_ASSERT(!name.isEmpty(), "Incoming message name is empty!");
    const auto found = m_factories.find(name.toStdString());
    if (found == m_factories.end()) {
        qInfo() << "Unknown incoming message with name '" << name << "'!";
        return {};
    }
    return found->second->create(id.isEmpty() ? noId() : id);
}
