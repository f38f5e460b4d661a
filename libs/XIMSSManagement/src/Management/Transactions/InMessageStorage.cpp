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
#include "Types/Xml/XmlNodeUtils.h"

#include <LibAssertion/Assert.h>

#include <QDebug>

InMessageStorage::InMessageStorage()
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

InMessageStorage::~InMessageStorage()
{
    qDeleteAll(m_factories);
    m_factories.clear();
    m_byTag.clear();
}

InMessageBase* InMessageStorage::createFrom(XMLNode element) const
{
    const char* tag = element.getName();
    const auto found = tag ? m_byTag.constFind(QByteArray::fromRawData(tag, int(qstrlen(tag)))) : m_byTag.constEnd();
    if (found == m_byTag.constEnd()) {
        // Reported as for a name.
        return createFrom(tag ? QString::fromUtf8(tag) : QString(), QString());
    }
    const QString id = XmlNodeUtils::attribute(element, "id");
    InMessageBase* message = found.value()->create(id.isEmpty() ? QStringLiteral("none") : id);
    if (message != nullptr) {
        message->fillFrom(element);
    }
    return message;
}

InMessageBase* InMessageStorage::createFrom(const QString& name, const QString& id) const
{
    LIB_ASSERT(!name.isEmpty(), "Incoming message name is empty!");
    const auto found = m_factories.constFind(name);
    if (found == m_factories.constEnd()) {
        qInfo() << "Unknown incoming message with name '" << name << "'!";
        return nullptr;
    }
    return found.value()->create(id.isEmpty() ? QStringLiteral("none") : id);
}
