/*
 * Checks the storage tree's entries without a server: how names, rights, children and times of
 * files and folders behave when they are set, copied, cloned or read from text. Most tests build
 * their entries on the spot, change them through the public setters and compare what the getters
 * return, and the rights tests turn the list into one line of text first. The table of names the
 * server keeps for itself is a single instance shared by the process. Files and folders that point
 * at each other are taken apart with clearChildren() at the end of a test.
 */
#include "../Support/StorageLogCapture.h"

#include "Storage/ServerSpecialAndVirtualEntries.h"
#include "Storage/StorageBase.h"
#include "Utils/DateUtils.h"

#include <QTimeZone>
#include <QtTest>

using Kestrune::Environment::ACLRecord;
using Kestrune::Environment::DomainType;
using Kestrune::Environment::ObjectState;
using Kestrune::Storage::ServerSpecialAndVirtualEntries;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;
using Entry = QSharedPointer<StorageBase>;

namespace {

// Joins the names in the order given, so one string comparison checks both the contents and the
// order of a list.
QString fullNames(const QVector<Entry>& entries)
{
    QStringList names;
    for (const Entry& entry : entries) {
        names << entry->fullName();
    }
    return names.join(QLatin1Char(' '));
}

// Writes each record as key=rights/type, for example bob=lr/1. The type is the enum's number, and
// the expected texts have 1 for the records of a file and 2 for those of a folder.
QString aclText(const StorageBase& entry)
{
    QStringList parts;
    const auto& data = entry.acl().data();
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        parts << QStringLiteral("%1=%2/%3").arg(it.key(), it.value().toQString()).arg(int(it.value().type()));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestStorageEntries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesFollowFromDirectoryAndName_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<int>("state");
        // An entry with neither directory nor name is the root, and it alone starts as synced; the
        // other rows expect state 0.
        QTest::newRow("root") << ""
                              << ""
                              << ""
                              << "" << int(ObjectState::osSynced);
        QTest::newRow("in a directory") << "Documents"
                                        << "a.txt"
                                        << "Documents/a.txt"
                                        << "a.txt" << 0;
        // A whole path may be passed as the name with an empty directory: the full name stays as
        // given and the short name is what follows the last slash, here a.txt.
        QTest::newRow("path as name") << ""
                                      << "Documents/2024/a.txt"
                                      << "Documents/2024/a.txt"
                                      << "a.txt" << 0;
        QTest::newRow("top level") << ""
                                   << "a.txt"
                                   << "a.txt"
                                   << "a.txt" << 0;
    }
    void namesFollowFromDirectoryAndName()
    {
        QFETCH(QString, directory);
        QFETCH(QString, name);
        const StorageFile file(directory, name);
        QTEST(file.fullName(), "fullName");
        QTEST(file.name(), "shortName");
        QTEST(int(file.objectState()), "state");
        QCOMPARE(file.iid(), 0);
        QVERIFY(file.accessPwd().isEmpty());
        QVERIFY(file.acl().isEmpty());
    }

    void pathHelpers()
    {
        QCOMPARE(StorageBase::shortFileName(QStringLiteral("a.txt")), QStringLiteral("a.txt"));
        QCOMPARE(StorageBase::shortFileName(QStringLiteral("a/b/c")), QStringLiteral("c"));
        // Without a slash there is no parent, which is reported as a null string and not merely as
        // an empty one.
        QVERIFY(StorageBase::parentDirName(QStringLiteral("a.txt")).isNull());
        QCOMPARE(StorageBase::parentDirName(QStringLiteral("a/b/c")), QStringLiteral("a/b"));
        // The tilde marks a shared folder only at the start of the full path, so a folder of that
        // form further down is an ordinary one.
        QVERIFY(StorageFileDir(QString(), QStringLiteral("~bob/photos")).isShared());
        QVERIFY(!StorageFileDir(QString(), QStringLiteral("photos/~bob")).isShared());
    }

    void serverOwnNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isVirtual");
        QTest::addColumn<bool>("isSpecial");
        QTest::newRow("calendar publication") << "pubcal" << true << false;
        // Some names match as bare prefixes: pubcalendar counts as virtual because it begins with
        // pubcal, with no slash needed after it. The row for private/IMAP shows the same for
        // special names.
        QTest::newRow("prefix without separator") << "pubcalendar" << true << false;
        QTest::newRow("virtual name") << "freebusy.wssp" << true << false;
        // The match begins at the top of the path, so the same name inside a folder is not
        // virtual.
        QTest::newRow("virtual name in a folder") << "x/freebusy.wssp" << false << false;
        QTest::newRow("case matters") << "PUBCAL" << false << false;
        QTest::newRow("skins") << "$DomainSkins/a" << true << false;
        QTest::newRow("chat files") << "private/settings/imFiles/x" << false << true;
        QTest::newRow("special prefix without separator") << "private/IMAP" << false << true;
        QTest::newRow("plain private folder") << "private/docs" << false << false;
    }
    void serverOwnNames()
    {
        QFETCH(QString, name);
        auto* entries = ServerSpecialAndVirtualEntries::instance();
        QCOMPARE(entries, ServerSpecialAndVirtualEntries::instance());
        QTEST(entries->isVirtual(name), "isVirtual");
        QTEST(entries->isSpecial(name), "isSpecial");
        // With an empty directory the full name equals the name, so the file has to give the same
        // answer as the table.
        QTEST(StorageFile(QString(), name).isVirtual(), "isVirtual");
    }

    void anEmptyNameIsWarnedAboutAndNotSpecial()
    {
        StorageTest::LogCapture log;
        QVERIFY(!ServerSpecialAndVirtualEntries::instance()->isSpecial(QString()));
        QVERIFY(!ServerSpecialAndVirtualEntries::instance()->isVirtual(QString()));
        // Each of the two calls logs the warning once; the capture has to exist before them to
        // count both.
        QCOMPARE(log.count(QStringLiteral("Input argument 'name' is null or empty!")), 2);
    }

    void serverRightsAreRead_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<QString>("expected");
        const QString bobRead = QStringLiteral("<ACL><subKey key=\"bob\">lr</subKey></ACL>");
        // The start text is read first and the row's text second, into the same entry. Empty text
        // leaves the bob record alone, whereas text that is present but broken, as in the next
        // row, clears it.
        QTest::newRow("empty text keeps the list") << bobRead << "" << false << "bob=lr/1";
        QTest::newRow("not xml empties the list") << bobRead << "<ACL><subKey" << false << "";
        // Two records with one key do not add up: the rights l are replaced by lrw and a single
        // record is left.
        QTest::newRow("later record of a key wins")
            << ""
            << "<ACL><subKey key=\"ann\">l</subKey><subKey key=\"ann\">lrw</subKey></ACL>" << false << "ann=lrw/1";
        // A key without rights is still kept as a record, with an empty rights part, hence ann=/2.
        QTest::newRow("no text gives no rights") << ""
                                                 << "<ACL><subKey key=\"ann\"/></ACL>" << true << "ann=/2";
        QTest::newRow("other elements are ignored")
            << ""
            << "<ACL><other key=\"x\">r</other><subKey key=\"bob\">r</subKey></ACL>" << true << "bob=r/2";
    }
    void serverRightsAreRead()
    {
        QFETCH(QString, start);
        QFETCH(QString, xml);
        QFETCH(bool, isDir);
        QSharedPointer<StorageBase> entry;
        // The kind of entry matters beyond its class, since it decides the type number its records
        // get.
        if (isDir) {
            entry = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("d"));
        } else {
            entry = QSharedPointer<StorageFile>::create(QString(), QStringLiteral("f"));
        }
        entry->parseAcl(start);
        entry->parseAcl(xml);
        QTEST(aclText(*entry), "expected");
    }

    void storedRightsRoundTrip()
    {
        StorageFileDir dir(QString(), QStringLiteral("d"));
        // An entry without rights serializes to a null string, not to an empty list element.
        QVERIFY(dir.serializeAcl().isNull());
        dir.parseAcl(QStringLiteral("<ACL><subKey key=\"bob\">lr</subKey><subKey key=\"ann\">w</subKey></ACL>"));
        const QString stored = dir.serializeAcl();
        // The stored text has a format of its own, with ACLNote in it, and is read back by
        // deserializeAcl(), whereas parseAcl() takes the server's text.
        QVERIFY(stored.contains(QStringLiteral("ACLNote")));

        StorageFileDir read(QString(), QStringLiteral("d"));
        read.deserializeAcl(stored);
        QCOMPARE(aclText(read), aclText(dir));
        // Empty stored text changes nothing, as with parseAcl(). The records come out as ann
        // before bob although bob was read first.
        read.deserializeAcl(QString());
        QCOMPARE(aclText(read), QStringLiteral("ann=w/2 bob=lr/2"));
    }

    void cloneCarriesOnlyTheShape()
    {
        // The originals get an id, a state, a size, times, a password and rights, so that each of
        // these can be seen to be missing from the clone.
        auto dir = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("docs"));
        dir->setIid(7);
        dir->setObjectState(ObjectState::osSynced);
        auto file = QSharedPointer<StorageFile>::create(QStringLiteral("docs"), QStringLiteral("a.pdf"), dir, 1000,
            QDateTime::currentDateTime(), QDateTime::currentDateTime());
        file->setAccessPwd(QStringLiteral("secret"));
        file->parseAcl(QStringLiteral("<ACL><subKey key=\"bob\">r</subKey></ACL>"));
        file->setObjectState(ObjectState::osSynced);
        dir->addChild(file);

        // The clone hangs under the parent passed in, and its children are cloned along with it,
        // each pointing to the cloned folder instead of the original one. The parent's own child
        // list is not checked here.
        auto parent = QSharedPointer<StorageFileDir>::create();
        const auto copy = dir->clone(parent).dynamicCast<StorageFileDir>();
        QVERIFY(copy);
        QCOMPARE(copy->fullName(), QStringLiteral("docs"));
        QCOMPARE(copy->parent(), parent.staticCast<StorageBase>());
        QCOMPARE(copy->iid(), 0);
        QCOMPARE(copy->objectState(), ObjectState::osNone);
        QCOMPARE(copy->getChildren().size(), 1);
        const auto fileCopy = copy->getChildren().first().dynamicCast<StorageFile>();
        QVERIFY(fileCopy);
        QCOMPARE(fileCopy->fullName(), QStringLiteral("docs/a.pdf"));
        QCOMPARE(fileCopy->name(), QStringLiteral("a.pdf"));
        QCOMPARE(fileCopy->parent(), copy.staticCast<StorageBase>());
        QCOMPARE(fileCopy->size(), qint64(0));
        QVERIFY(!fileCopy->timeModified().isValid());
        QVERIFY(fileCopy->accessPwd().isEmpty());
        QVERIFY(fileCopy->acl().isEmpty());
        // A folder holds its children and a child holds its folder through shared pointers, so
        // neither would be freed unless the child list is emptied. The clone has a ring of its own
        // and needs the same.
        dir->clearChildren();
        copy->clearChildren();
    }

    void copiesKeepTheirFieldsButNoChildren()
    {
        StorageFile file(QStringLiteral("d"), QStringLiteral("f"), {}, 42, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
        file.setAccessPwd(QStringLiteral("pw"));
        file.setIid(3);
        // Unlike clone(), the copy constructor takes over the id, size, password and time.
        const StorageFile fileCopy(file);
        QCOMPARE(fileCopy.size(), qint64(42));
        QCOMPARE(fileCopy.accessPwd(), QStringLiteral("pw"));
        QCOMPARE(fileCopy.iid(), 3);
        QCOMPARE(fileCopy.timeModified(), file.timeModified());

        StorageFileDir dir(QString(), QStringLiteral("d"));
        dir.setIid(5);
        dir.addChild(QSharedPointer<StorageFile>::create(QStringLiteral("d"), QStringLiteral("x")));
        const StorageFileDir dirCopy(dir);
        QCOMPARE(dirCopy.iid(), 5);
        QCOMPARE(dirCopy.fullName(), QStringLiteral("d"));
        // The copied folder starts with an empty child list, while the original keeps its child.
        QVERIFY(!dirCopy.hasChildren());
        QVERIFY(dir.hasChildren());
    }

    void childListOperations()
    {
        StorageFileDir dir(QString(), QStringLiteral("d"));
        // Two entries have the same full name d/x and differ only in size, which lets the test
        // tell which of them a removal takes.
        const auto first = QSharedPointer<StorageFile>::create(QStringLiteral("d"), QStringLiteral("x"), Entry(), 1);
        const auto second = QSharedPointer<StorageFile>::create(QStringLiteral("d"), QStringLiteral("x"), Entry(), 2);
        const auto other = QSharedPointer<StorageFile>::create(QStringLiteral("d"), QStringLiteral("y"));
        dir.addChild(first);
        dir.addChild(other);
        dir.addChild(second);
        const auto snapshot = dir.getChildren();

        // Removing by name takes only the first match: from x(1), y, x(2) it leaves y, x(2). An
        // unknown name is ignored.
        dir.removeChild(QStringLiteral("d/x"));
        QCOMPARE(dir.getChildren(), (QVector<Entry> { Entry(other), Entry(second) }));
        dir.removeChild(QStringLiteral("d/none"));
        QCOMPARE(dir.getChildren().size(), 2);
        // Removal by position takes y, now at the front, and leaves the second x.
        dir.removeChild(0);
        QCOMPARE(dir.getChildren(), (QVector<Entry> { Entry(second) }));
        // The list fetched earlier is a copy, so it still has its three entries after the
        // removals; code that walks such a list may remove children meanwhile.
        QCOMPARE(snapshot.size(), 3);
        dir.clearChildren();
        QVERIFY(!dir.hasChildren());
    }

    void allChildrenListsDescendantsBeforeTheirDirectory()
    {
        // The expected order follows from the walk: f comes before its folder x, then y and the
        // empty folder in the order they were added. The starting folder d is not in the list.
        auto d = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("d"));
        auto x = QSharedPointer<StorageFileDir>::create(QStringLiteral("d"), QStringLiteral("x"), d);
        x->addChild(QSharedPointer<StorageFile>::create(QStringLiteral("d/x"), QStringLiteral("f"), x));
        d->addChild(x);
        d->addChild(QSharedPointer<StorageFile>::create(QStringLiteral("d"), QStringLiteral("y"), d));
        d->addChild(QSharedPointer<StorageFileDir>::create(QStringLiteral("d"), QStringLiteral("empty"), d));
        QCOMPARE(fullNames(StorageFileDir::allChildrenOf(d)), QStringLiteral("d/x/f d/x d/y d/empty"));
        x->clearChildren();
        d->clearChildren();
    }

    void modificationTimesAreStoredInTheConfiguredZone()
    {
        // The application follows the system zone; the system's is re-read within a second.
        qputenv("TZ", "Asia/Tokyo");
        // TZ is set for the whole process and is not put back, so a test placed after this one
        // would run in Tokyo time too.
        const QDateTime utc(QDate(2024, 7, 1), QTime(0, 0), Qt::UTC);
        // Tokyo is nine hours ahead of UTC, so midnight reads as 9:00 once the new zone is in
        // effect; the setters are tried only after that.
        QTRY_COMPARE(AppUtils::Date::ConvertToLocalTimeZone(utc).time(), QTime(9, 0));
        // The constructor stores the times as they are given, here still in UTC, and does no
        // conversion.
        StorageFile file(QString(), QStringLiteral("f"), {}, 0, utc, utc);
        QCOMPARE(file.timeModified().timeSpec(), Qt::UTC);

        // The setters do convert. The time compares equal to the UTC one because QDateTime
        // compares instants, so the clock time of 9:00 is checked as well.
        file.setTimeModified(utc);
        file.setLocalTimeModified(utc);
        QCOMPARE(file.timeModified(), utc);
        QCOMPARE(file.timeModified().time(), QTime(9, 0));
        QCOMPARE(file.localTimeModified().time(), QTime(9, 0));
        // An invalid time passes through the conversion and stays invalid, which clears the field.
        file.setTimeModified(QDateTime());
        QVERIFY(!file.timeModified().isValid());
    }
};

QTEST_GUILESS_MAIN(TestStorageEntries)
#include "tst_storageentries.moc"
