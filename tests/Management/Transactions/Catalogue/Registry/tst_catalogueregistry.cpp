/*
 * Proves that the message registry turns each listed XML tag into an object of the right class.
 * The rows pair a tag with the runtime type name of its class, and the test creates each message
 * twice, once from tag and id and once from a parsed element. It then tries the tag in another
 * letter case, which must be unknown.
 */
#include "Transactions/AclRequests.h"
#include "Transactions/CallSignalRequests.h"
#include "Transactions/DirectoryRequests.h"
#include "Transactions/FileMessages.h"
#include "Transactions/FolderMessages.h"
#include "Transactions/FolderSearch.h"
#include "Transactions/InMessageStorage.h"
#include "Transactions/MailboxMessages.h"
#include "Transactions/MailboxSync.h"
#include "Transactions/ReportScriptMessages.h"
#include "Transactions/TaskServiceMessages.h"

#include <QtTest/QtTest>
#include <memory>
#include <typeinfo>

class TestCatalogueRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tagsBuildTheirClass_data();
    void tagsBuildTheirClass();
};

void TestCatalogueRegistry::tagsBuildTheirClass_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QByteArray>("className");

    // The tag serves as row name and as test value. The text of type.name() depends on the
    // compiler, but both sides of the later comparison come from the same program, so they can be
    // compared.
    const auto row = [](const char* tag, const std::type_info& type) {
        QTest::newRow(tag) << QString::fromLatin1(tag) << QByteArray(type.name());
    };
    row("mailbox", typeid(InMsg_Mailbox));
    row("mailboxSubscription", typeid(InMsg_MailboxSubscription));
    row("mailboxModified", typeid(InMsg_MailboxModified));
    row("folderReport", typeid(InMsg_FolderReport));
    row("folderMessage", typeid(InMsg_FolderMessage));
    row("messageAdded", typeid(InMsg_MessageAdded));
    row("folderSearchResult", typeid(InMsg_FolderSearchResult));
    row("mailboxSyncReport", typeid(InMsg_MailboxSyncReport));
    // The capitals differ between tags and class names, as in accountACL and InMsg_AccountAcl. The
    // tag must be spelled exactly as on the wire, since the lookup respects letter case.
    row("mailboxACL", typeid(InMsg_MailboxACL));
    row("accountACL", typeid(InMsg_AccountAcl));
    row("accountRights", typeid(InMsg_AccountRights));
    row("directoryData", typeid(InMsg_DirectoryData));
    row("datasetSubset", typeid(InMsg_DatasetSubset));
    row("datasetData", typeid(InMsg_DatasetData));
    row("fileInfo", typeid(InMsg_FileInfo));
    row("fileData", typeid(InMsg_FileData));
    row("newUploaded", typeid(InMsg_newUploaded));
    row("taskCreated", typeid(InMsg_TaskCreated));
    row("taskEvent", typeid(InMsg_TaskEvent));
    row("taskMeeting", typeid(InMsg_TaskMeeting));
    row("calendarReport", typeid(InMsg_CalendarReport));
    row("freeBusyData", typeid(InMsg_FreeBusyData));
    // The tag is the singular "rule", although the class name speaks of a list.
    row("rule", typeid(InMsg_MailRuleList));
    row("scriptResult", typeid(InMsg_ScriptResult));
    row("balanceData", typeid(InMsg_BalanceData));
}

void TestCatalogueRegistry::tagsBuildTheirClass()
{
    QFETCH(QString, tag);
    QFETCH(QByteArray, className);

    // Static, so the registry is built once, in the first row, and then shared by all the others.
    static const InMessageStorage storage;
    QVERIFY(storage.isRegistered(tag));
    const QSharedPointer<InMessageBase> empty = storage.createFrom(tag, QStringLiteral("7"));
    QVERIFY(empty);
    // Applying typeid to the dereferenced pointer gives the class of the object itself, not
    // InMessageBase; this needs a polymorphic base and a pointer that is not null, hence the check
    // before it.
    QCOMPARE(QByteArray(typeid(*empty).name()), className);
    QCOMPARE(empty->name(), tag);
    QCOMPARE(empty->id(), QStringLiteral("7"));

    // From an element without an id: the registry names it "none" and fills it.
    const QByteArray element = "<" + tag.toLatin1() + "/>";
    // For the tag "rule" the text is <rule/>, with no attributes or children at all. Filling a
    // message from such a bare element must still return an object.
    const QSharedPointer<InMessageBase> filled = storage.createFrom(XMLNode::parseString(element.constData()));
    QVERIFY(filled);
    QCOMPARE(QByteArray(typeid(*filled).name()), className);
    QCOMPARE(filled->id(), QStringLiteral("none"));

    // Tags are exact: another letter case is unknown.
    const QString other = tag.at(0).isUpper() ? tag.toLower() : tag.at(0).toUpper() + tag.mid(1);
    // The listed tags start with a small letter, so "mailbox" is tried as "Mailbox". The message
    // is expected at info level, with the tag in double quotes inside the single ones, and must be
    // announced before the lookup.
    QTest::ignoreMessage(
        QtInfoMsg, QStringLiteral("Unknown incoming message with name ' \"%1\" '!").arg(other).toUtf8().constData());
    // An unknown tag gives a null pointer, so callers have to test the result.
    QVERIFY(!storage.createFrom(other, QStringLiteral("7")));
}

QTEST_GUILESS_MAIN(TestCatalogueRegistry)
#include "tst_catalogueregistry.moc"
