/*
 * Tells Qt's type system and QML about the client's types in a single pass. qmlRegistration() does
 * the shell's own part, raises a flag and then runs the registrars collected through add(). The
 * flag decides what add() does with a newcomer: it is stored before the pass and run at once after
 * it. Neither the list nor the flag has a lock, so all of this belongs to one thread.
 */
#include "Application/ShellUi/QmlRegistration.h"

#include "ACL/ACLData.h"
#include "Agent/Connection/TransactionErrorCode.h"
#include "Agent/XIMSSAgent.h"
#include "Application/ShellUi/HolidaysStyle.h"
#include "Application/ShellUi/ShownNames.h"
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Database/OfflineChange.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/DataClasses/File/FileEnums.h"
#include "Forms/ChatV2/MessageStatus.h"
#include "Mail/EMail.h"
#include "Mail/MessageTag.h"
#include "Mail/Rules/MailRule.h"
#include "Settings/ApplicationSettings.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/MessageStore.h"
#include "Transactions/PeerStatus.h"
#include "Transactions/Transaction.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Agent/XIMSSAlert.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Agent/XIMSSX2Auth.h"
#include "Types/Calls/CallHistoryEntry.h"
#include "Types/Calls/SDPObject.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/Peer.h"
#include "Types/Mail/Address.h"
#include "Types/Mail/Mailbox.h"
#include "Types/Settings/PrefSettings.h"
#include "Utils/DateUtils.h"

#include <QMetaType>
#include <QSqlDatabase>
#include <QVariant>
#include <QVector>
#include <QtQml/QQmlEngine>
#include <QtQml/qqml.h>

#include <vector>

namespace {

std::vector<std::function<void()>>& registrars()
{
    // A local static is built on first use, so add() finds a working list even when it is called
    // while other static objects are still being initialised.
    static std::vector<std::function<void()>> list;
    return list;
}

// Raised once and never lowered. It is set after the shell's types are registered and before the
// stored registrars run.
bool g_done = false;

/// The value types of the modules built so far, under the names their signals use.
void registerValueTypes()
{
    // A queued connection copies its arguments and finds their types by the name written in the
    // signal's signature. The text must therefore match that spelling, namespace included; if the
    // name is unknown, Qt warns and does not make the connection.
    qRegisterMetaType<QVector<QVariant>>("QVector<QVariant>");
    qRegisterMetaType<MailRule>("MailRule");
    qRegisterMetaType<QList<MailRule>>("QList<MailRule>");
    qRegisterMetaType<QSharedPointer<MailRule>>("QSharedPointer<MailRule>");
    qRegisterMetaType<Peer>("Peer");
    qRegisterMetaType<Kestrune::Environment::ObjectState>("Kestrune::Environment::ObjectState");
    qRegisterMetaType<Kestrune::Mail::EMail>("Kestrune::Mail::EMail");
    qRegisterMetaType<QList<QSharedPointer<CallHistoryEntry>>>("QList<QSharedPointer<CallHistoryEntry>>");
    qRegisterMetaType<QSharedPointer<AddressPeer>>("QSharedPointer<AddressPeer>");
    qRegisterMetaType<QSharedPointer<CallHistoryEntry>>("QSharedPointer<CallHistoryEntry>");
    qRegisterMetaType<QSharedPointer<InMessageBase>>("QSharedPointer<InMessageBase>");
    qRegisterMetaType<QSharedPointer<OfflineChange>>("QSharedPointer<OfflineChange>");
    qRegisterMetaType<QSharedPointer<Peer>>("QSharedPointer<Peer>");
    qRegisterMetaType<QSharedPointer<Kestrune::Mail::EMail>>("QSharedPointer<Kestrune::Mail::EMail>");
    qRegisterMetaType<QSharedPointer<Kestrune::Mail::Mailbox>>("QSharedPointer<Kestrune::Mail::Mailbox>");
    qRegisterMetaType<QSharedPointer<PrefSettings>>("QSharedPointer<PrefSettings>");
    qRegisterMetaType<QSharedPointer<XIMSSConnectionInfo>>("QSharedPointer<XIMSSConnectionInfo>");
    qRegisterMetaType<QSqlDatabase>("QSqlDatabase");
    qRegisterMetaType<QVector<QSharedPointer<Peer>>>("QVector<QSharedPointer<Peer>>");
    qRegisterMetaType<QVector<QSharedPointer<Kestrune::Mail::EMail>>>("QVector<QSharedPointer<Kestrune::Mail::EMail>>");
    qRegisterMetaType<QVector<Transaction*>>("QVector<Transaction *>");
    qRegisterMetaType<TransactionErrorCode>("TransactionErrorCode");
    qRegisterMetaType<XIMSS::PeerStatus>("XIMSS::PeerStatus");
    qRegisterMetaType<XIMSS::X2Auth>("XIMSS::X2Auth");
    // The registered name has no namespace although the type has one, because the text follows the
    // signal and not the full C++ name.
    qRegisterMetaType<std::vector<Kestrune::Environment::ACLData>>("std::vector<ACLData>");
    qRegisterMetaType<DBErrorInfo>("DBErrorInfo");
    qRegisterMetaType<GenericErrorInfo>("GenericErrorInfo");
    qRegisterMetaType<GenericInfo>("GenericInfo");
    qRegisterMetaType<TransactionErrorInfo>("TransactionErrorInfo");
    qRegisterMetaType<NotificationError>("NotificationError");
    qRegisterMetaType<SDPObject>("SDPObject");
    qRegisterMetaType<AgentModules>("AgentModules");
    qRegisterMetaType<AgentModules::Module>("AgentModules::Module");
    qRegisterMetaType<AgentModules::Modules>("AgentModules::Modules");
    qRegisterMetaType<Kestrune::Mail::Address>("Kestrune::Mail::Address");
    qRegisterMetaType<XIMSSAlert>("XIMSSAlert");
    // Two names of the chat service that are only other names of built-in types.
    qRegisterMetaType<qlonglong>("ChatV2::MessageId");
    // Registering an existing type under a further name adds an alias: the name leads to the type
    // id of QString, and no new type arises.
    qRegisterMetaType<QString>("ChatV2::AttachmentId");
    qRegisterMetaType<MessageStore>("MessageStore");
    qRegisterMetaType<QVector<Kestrune::Mail::Address>>("QVector<Kestrune::Mail::Address>");
    qRegisterMetaType<QDateRange>("QDateRange");
    qRegisterMetaType<QDateTimeRange>("QDateTimeRange");
    qRegisterMetaType<Kestrune::Mail::MessageTag>("Kestrune::Mail::MessageTag");
    qRegisterMetaType<QVector<Kestrune::Mail::MessageTag>>("QVector<Kestrune::Mail::MessageTag>");
}

} // namespace

void qmlRegistration()
{
    // Without this check a second call would run the stored registrars again, as the list is not
    // emptied.
    if (g_done) {
        return;
    }
    // The settings store is the process's single one: QML reaches that instance rather
    // than making stores of its own.
    qmlRegisterSingletonType<ApplicationSettings>(
        "ApplicationSettings", 1, 0, "ApplicationSettings", [](QQmlEngine*, QJSEngine*) -> QObject* {
            ApplicationSettings* settings = ApplicationSettings::instance();
            // The engine would otherwise own what this callback returns and delete it on its own
            // destruction, taking the store away from the C++ code and from other engines.
            QQmlEngine::setObjectOwnership(settings, QQmlEngine::CppOwnership);
            return settings;
        });
    // This type and the next are creatable, unlike the singleton above: a QML element of the type
    // makes a new object.
    qmlRegisterType<Kestrune::Environment::XIMSSAgent>("XIMSSAgent", 1, 0, "XIMSSAgent");
    // QML uses the constructor that takes a parent, so such an element reads the holiday file for
    // itself and is not the object from HolidaysStyle::instance().
    qmlRegisterType<HolidaysStyle>("HolidaysStyle", 1, 0, "HolidaysStyle");
    // Every name from others that a QML view draws goes through it.
    ShownNames::registerType();
    registerValueTypes();
    // The chat feed's value lists and the chat view models' types.
    ChatViewModels::registerMetaTypes();
    // These four expose enum values alone; the last argument is the error QML gives when a file
    // tries to create one. "State" and "Error" exist in both modules, so a file that imports the
    // two needs a qualifier to tell them apart.
    qmlRegisterUncreatableMetaObject(FileState::staticMetaObject, "Kestrune.File", 1, 0, "State", "Enum type!");
    qmlRegisterUncreatableMetaObject(FileError::staticMetaObject, "Kestrune.File", 1, 0, "Error", "Enum type!");
    qmlRegisterUncreatableMetaObject(MessageStatus::staticMetaObject, "Kestrune.Message", 1, 0, "State", "Enum type!");
    qmlRegisterUncreatableMetaObject(MessageError::staticMetaObject, "Kestrune.Message", 1, 0, "Error", "Enum type!");
    // The flag must be set before the loop. A registrar may itself call add(), which then runs the
    // newcomer at once; otherwise it would append to the vector being walked and could invalidate
    // the loop's iterators.
    g_done = true;
    // Registrars run in the order they were added, after the shell's types, so they may build on
    // those.
    for (const auto& registrar : registrars()) {
        registrar();
    }
}

namespace QmlRegistration {

void add(std::function<void()> registrar)
{
    // An empty function would throw std::bad_function_call when the pass came to it.
    if (!registrar) {
        return;
    }
    // The pass is over or under way, so a stored registrar might never be run.
    if (g_done) {
        registrar();
        return;
    }
    registrars().push_back(std::move(registrar));
}

bool done()
{
    // This is already true inside a stored registrar, while others may still be waiting.
    return g_done;
}

} // namespace QmlRegistration
