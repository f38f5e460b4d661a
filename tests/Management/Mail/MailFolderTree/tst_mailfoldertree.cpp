// The mail folder tree against alice's signed-in account on the loopback server: her mail
// manager's folders and settings, a real mail table for dropped messages, and the local
// archive's folder list.

#include "../../../Support/MailTestSupport.h"

#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailClipboard.h"
#include "Mail/MailboxItemModel.h"
#include "Mail/MailboxItemProxyModel.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QAbstractItemModelTester>
#include <QMimeData>

using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;
using Kestrune::Environment::ObjectState;
using Kestrune::Mail::EMail;
using Kestrune::Mail::EmailFormat;
using Kestrune::Mail::Mailbox;

namespace {

// Local folder names begin with this prefix, and the helpers below rely on it. It is initialised
// before main, so no application object exists yet at that point.
const QString Local = BaseMailboxItem::localMailboxName();

// The name decides the sync state: anything below the local root is kept out of synchronisation,
// everything else looks as if the server had already confirmed it.
QSharedPointer<Mailbox> folder(const QString& name, int unseen = 0)
{
    auto mailbox = QSharedPointer<Mailbox>::create(name);
    mailbox->setUnseen(unseen);
    mailbox->setObjectState(name.startsWith(Local) ? ObjectState::osIgnoreSync : ObjectState::osSynced);
    return mailbox;
}

// The rights alone do not give the folder an owner; that comes from the leading "~bob" in the name
// passed in.
QSharedPointer<Mailbox> shared(const QString& name, ACLTypes rights)
{
    auto mailbox = folder(name);
    mailbox->setSharedRights(rights);
    return mailbox;
}

/// The display names below @p parent in the proxy's order, as "name(children...)".
QString outline(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    // Full names are used because display names can differ from them, as INBOX does. A leaf yields
    // an empty inner text and so gets no parentheses: INBOX with one child becomes
    // "INBOX(INBOX/Sub)".
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const QString inner = outline(model, index);
        rows << index.data(BaseMailboxItemModel::FullNameRole).toString()
                + (inner.isEmpty() ? QString() : QStringLiteral("(%1)").arg(inner));
    }
    return rows.join(QLatin1Char(' '));
}

} // namespace

// One signed-in session serves all tests, while the folder lists are set anew before each test and
// each data row. Models are created inside the tests, so none outlives the folders it was built
// for.
class TestMailFolderTree : public QObject
{
    Q_OBJECT

private:
    MailTest::Fixture f;
    // Shallow records carry this name, and they are resolved against the mail table just when it
    // matches the signed-in account.
    QString account;

    /// alice's server folders for the tree, in the mail manager's name order.
    void useFolders(const QVector<QSharedPointer<Mailbox>>& extra = {})
    {
        // The extra folders go to the end. The ones passed in begin with "~", which sorts after
        // the letters in ASCII, so they still come after the server's own folders.
        QVector<QSharedPointer<Mailbox>> folders;
        for (const char* name :
            { "Archive", "Drafts", "INBOX", "INBOX/Sub", "Junk", "Projects", "Sent", "Trash", "inbox" }) {
            // The comparison is exact, so "inbox" in lower case keeps 0 unseen messages and can be
            // told from INBOX.
            folders << folder(name, name == QLatin1String("INBOX") ? 3 : 0);
        }
        folders << extra;
        f.manager->setMailboxes(folders);
        // INBOX is on the server's list already: the manager keeps its own folder object, whose
        // unseen count its reader keeps; give that object the count.
        f.manager->getMailbox(QStringLiteral("INBOX"))->setUnseen(3);
        MailTest::setLocalFolders({ Local + QStringLiteral("/Archive") });
    }

    // Joins one record per message, as a drag of several rows would. The caller owns the returned
    // object.
    QMimeData* shallow(const QList<QSharedPointer<EMail>>& emails)
    {
        QByteArray records;
        for (const auto& email : emails) {
            records += Kestrune::Mail::EncodeEmail(*email, EmailFormat::Shallow, account);
        }
        auto* data = new QMimeData;
        data->setData(Kestrune::Mail::FormatToString(EmailFormat::Shallow), records);
        return data;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The preference has to be in place before the sign-in, so that the client receives
        // "Incoming" as the INBOX name along with its settings.
        QVERIFY(f.start([](XimssTest::ServerState& state) {
            state.defaultPrefs.insert(QStringLiteral("InboxDisplay"),
                XimssTest::XmlElement(QStringLiteral("InboxDisplay")).setText(QStringLiteral("Incoming")));
        }));
        account = f.agent->getConnectionInfo()->getUserName();
        // Settings arrive asynchronously. Without this wait a test could build its model while
        // INBOX still has another display name.
        QVERIFY(MaerluneTest::waitFor(
            [this]() { return f.manager->getSettings()->getInboxViewName() == QLatin1String("Incoming"); }, 10000));
    }
    void cleanupTestCase() { f.stop(); }
    // QTest calls this before each data row as well, which undoes the extra folders and the
    // renaming done by an earlier test.
    void init() { useFolders(); }

    void buildsTheTree_data()
    {
        QTest::addColumn<bool>("withServerRoot");
        QTest::addColumn<QString>("expected");
        // Both rows share this text: the server folders are the same, and just their parent
        // differs. INBOX/Sub is nested by its name, although the manager's list is flat.
        const QString server = QStringLiteral("Archive Drafts INBOX(INBOX/Sub) Junk Projects Sent Trash inbox");
        // The "~bob" node is in no folder list; the tree makes it up as parent for "~bob/Shared".
        // The two-argument arg() fills both places in one pass and replaces every %2.
        QTest::newRow("server root")
            << true << QStringLiteral("MRLN-SERVER-MAILBOX(%1) ~bob(~bob/Shared) %2(%2/Archive)").arg(server, Local);
        QTest::newRow("server folders at the top")
            << false << QStringLiteral("%1 ~bob(~bob/Shared) %2(%2/Archive)").arg(server, Local);
    }
    void buildsTheTree()
    {
        QFETCH(bool, withServerRoot);
        QFETCH(QString, expected);
        useFolders({ shared(QStringLiteral("~bob/Shared"), ACLType::Lookup) });
        std::unique_ptr<MailboxItemModel> model(
            MailboxItemModel::createMailboxItemModel(f.agent.get(), withServerRoot));
        // The tester checks the model's structure now and on each of its signals. Declared after
        // the model, it is destroyed before it.
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(outline(*model), expected);
        QCOMPARE(model->rootLocalMailbox()->fullName(), Local);
        // The local root is found by its full name but shows a readable one.
        QCOMPARE(model->mailboxItemIndex(Local).data().toString(), QStringLiteral("Local Mailboxes"));
    }

    // Each row names a folder by its full name and gives what the view shows for it. The two roots
    // at the end have no folder behind them, so their priority is an empty QVariant and not one of
    // the enum's values.
    void ranksFoldersAndCountsUnseen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QVariant>("priority");
        QTest::addColumn<int>("unseen");
        // The model returns the priority as a QVariant, so the expected values are wrapped the
        // same way and can share a column with the empty ones.
        const auto p = [](MailboxPriority value) { return QVariant::fromValue(value); };
        QTest::newRow("INBOX shows the settings' name") << "INBOX"
                                                        << "Incoming" << p(MailboxPriority::Inbox) << 3;
        // Only the exact spelling INBOX gets the special rank, the display name and the count of
        // 3.
        QTest::newRow("inbox in lower case is another folder") << "inbox"
                                                               << "inbox" << p(MailboxPriority::Other) << 0;
        QTest::newRow("drafts") << "Drafts"
                                << "Drafts" << p(MailboxPriority::Drafts) << 0;
        QTest::newRow("sent") << "Sent"
                              << "Sent" << p(MailboxPriority::Sent) << 0;
        QTest::newRow("trash") << "Trash"
                               << "Trash" << p(MailboxPriority::Trash) << 0;
        QTest::newRow("junk") << "Junk"
                              << "Junk" << p(MailboxPriority::Junk) << 0;
        QTest::newRow("nested") << "INBOX/Sub"
                                << "Sub" << p(MailboxPriority::Other) << 0;
        QTest::newRow("shared") << "~bob/Shared"
                                << "Shared" << p(MailboxPriority::Shared) << 0;
        // The local archive folder has the same last name part as the server's Archive; its rank
        // comes from the local root above it.
        QTest::newRow("local") << Local + "/Archive"
                               << "Archive" << p(MailboxPriority::Local) << 0;
        QTest::newRow("server root") << "MRLN-SERVER-MAILBOX"
                                     << "Server Mailboxes" << QVariant() << 0;
        QTest::newRow("shared root") << "~bob"
                                     << "~bob" << QVariant() << 0;
    }
    void ranksFoldersAndCountsUnseen()
    {
        QFETCH(QString, name);
        QFETCH(QString, display);
        QFETCH(QVariant, priority);
        QFETCH(int, unseen);
        useFolders({ shared(QStringLiteral("~bob/Shared"), ACLType::Lookup) });
        std::unique_ptr<MailboxItemModel> model(MailboxItemModel::createMailboxItemModel(f.agent.get(), true));
        const QModelIndex index = model->mailboxItemIndex(name);
        QVERIFY(index.isValid());
        QCOMPARE(index.data().toString(), display);
        QCOMPARE(index.data(MailboxItemModel::PriorityRole), priority);
        QCOMPARE(index.data(MailboxItemModel::UnseenRole).toInt(), unseen);
    }

    // Expects the special folders in a fixed order, then the others by name, then shared folders,
    // the shared root and finally the local root. "inbox" comes before "Projects", so names are
    // compared without regard to case.
    void proxyPutsSpecialFoldersFirst()
    {
        useFolders({ shared(QStringLiteral("~bob/Shared"), ACLType::Lookup) });
        std::unique_ptr<MailboxItemModel> model(MailboxItemModel::createMailboxItemModel(f.agent.get(), false));
        // A shared and a local folder among the server's, to see all groups at one level.
        model->addMailbox(shared(QStringLiteral("~carol"), ACLType::Lookup), nullptr);
        model->addMailbox(folder(QStringLiteral("zeta")), nullptr);
        MailboxItemProxyModel proxy;
        proxy.setSourceModel(model.get());
        // Descending order puts the highest rank first, yet folders of equal rank still read from
        // A to Z.
        proxy.sort(0, Qt::DescendingOrder);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(outline(proxy),
            QStringLiteral(
                "INBOX(INBOX/Sub) Drafts Sent Trash Junk Archive inbox Projects zeta ~carol ~bob(~bob/Shared) "
                "%1(%1/Archive)")
                .arg(Local));

        // This model is assembled by hand, with the local root filled first and Sent added before
        // INBOX. The expected order can therefore come from the proxy alone and not from the order
        // of insertion.
        MailboxItemModel rooted(f.agent.get());
        rooted.createRootServerMailbox(QStringLiteral("Server Mailboxes"));
        rooted.createRootLocalMailbox();
        rooted.addLocalMailbox(folder(Local + QStringLiteral("/Old")));
        rooted.addServerMailbox(folder(QStringLiteral("Sent")));
        rooted.addServerMailbox(folder(QStringLiteral("INBOX")));
        // The tester is still attached to the proxy, so the change of source model is checked as
        // well.
        proxy.setSourceModel(&rooted);
        proxy.sort(0, Qt::DescendingOrder);
        QCOMPARE(outline(proxy), QStringLiteral("MRLN-SERVER-MAILBOX(INBOX Sent) %1(%1/Old)").arg(Local));
    }

    // The signals are emitted by hand, so the test shows how the model reacts without any server
    // traffic. Server folders are announced by the manager and local ones by the archive, and the
    // model listens to both.
    void followsTheManagerAndTheArchive()
    {
        std::unique_ptr<MailboxItemModel> model(MailboxItemModel::createMailboxItemModel(f.agent.get(), true));
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

        // The parent is found by the name's path, so the new folder lands below the existing
        // Projects and not at the top level.
        Q_EMIT f.manager->mailboxAdded(folder(QStringLiteral("Projects/2026")));
        QCOMPARE(
            model->mailboxItem(QStringLiteral("Projects/2026"))->parentItem()->fullName(), QStringLiteral("Projects"));
        Q_EMIT EmailLocalStorageSystem::instance()->mailboxAdded(folder(Local + QStringLiteral("/Old")));
        QCOMPARE(model->mailboxItem(Local + QStringLiteral("/Old"))->parentItem(), model->rootLocalMailbox());

        auto email = QSharedPointer<EMail>::create();
        email->setMailboxName(QStringLiteral("INBOX"));
        // An updated message touches just its folder's row: one dataChanged for INBOX. The empty
        // list that follows must not cause another one, so the count stays at 1.
        Q_EMIT f.manager->emailUpdated(email);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().value<QModelIndex>(), model->mailboxItemIndex(QStringLiteral("INBOX")));
        Q_EMIT f.manager->emailListAdded({});
        QCOMPARE(changed.count(), 1);

        auto projects = model->mailboxItem(QStringLiteral("Projects"))->mailbox();
        // The folder object gets its new name before the signal, which carries the old name as
        // second argument; the model needs both to find the item and move it.
        projects->setFullName(QStringLiteral("Archive/Projects"));
        Q_EMIT f.manager->mailboxRenamed(projects, QStringLiteral("Projects"));
        // The child was never renamed itself. Its name follows the parent's, from "Projects/2026"
        // to "Archive/Projects/2026".
        QVERIFY(model->hasMailboxItem(QStringLiteral("Archive/Projects/2026")));
        // Removing a folder takes its subtree along, so no separate signal for the child is
        // needed.
        Q_EMIT f.manager->mailboxRemoved(QStringLiteral("Archive/Projects"));
        QVERIFY(!model->hasMailboxItem(QStringLiteral("Archive/Projects/2026")));
        Q_EMIT EmailLocalStorageSystem::instance()->mailboxRemoved(Local + QStringLiteral("/Old"));
        QVERIFY(!model->hasMailboxItem(Local + QStringLiteral("/Old")));
    }

    // Row -1 is Qt's way of saying that the drop is on the parent item itself; a row of 0 or more
    // means a gap between its children, which is refused because messages have no place in the
    // folder order.
    void acceptsDroppedMessages_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("accepted");
        const int move = Qt::MoveAction;
        QTest::newRow("onto another folder") << "INBOX"
                                             << "Projects" << -1 << move << true;
        QTest::newRow("onto its own folder") << "INBOX"
                                             << "INBOX" << -1 << move << false;
        QTest::newRow("between two rows") << "INBOX"
                                          << "Projects" << 0 << move << false;
        // The server root is just a heading without a mailbox behind it, so there is nothing to
        // put a message into.
        QTest::newRow("onto a root without folder") << "INBOX"
                                                    << "MRLN-SERVER-MAILBOX" << -1 << move << false;
        // The message can be decoded, but its source folder is unknown to the tree, so its rights
        // cannot be looked up there.
        QTest::newRow("from a folder not in the tree") << "Gone"
                                                       << "Projects" << -1 << move << false;
        QTest::newRow("into a shared folder without insert") << "INBOX"
                                                             << "~bob/Read" << -1 << move << false;
        QTest::newRow("into a shared folder with insert") << "INBOX"
                                                          << "~bob/Drop" << -1 << move << true;
        // Moving needs the right to delete in the source, which "~bob/Drop" does not grant. The
        // next row differs just in the action: a copy leaves the source alone and is accepted.
        QTest::newRow("moving out without delete") << "~bob/Drop"
                                                   << "Projects" << -1 << move << false;
        QTest::newRow("copying out without delete") << "~bob/Drop"
                                                    << "Projects" << -1 << int(Qt::CopyAction) << true;
    }
    void acceptsDroppedMessages()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(int, row);
        QFETCH(int, action);
        QFETCH(bool, accepted);
        // The two shared folders differ in the Insert right alone, so the rows that drop into them
        // test exactly that right. Neither grants deletion.
        useFolders({ shared(QStringLiteral("~bob/Read"), ACLType::Lookup | ACLType::Read),
            shared(QStringLiteral("~bob/Drop"), ACLType::Lookup | ACLType::Read | ACLType::Insert) });
        std::unique_ptr<MailboxItemModel> model(MailboxItemModel::createMailboxItemModel(f.agent.get(), true));
        // The message must be in the mail table, because the shallow record made from it holds
        // just an id for the model to look up.
        auto email = f.stored(source);
        std::unique_ptr<QMimeData> data(shallow({ email }));
        const QModelIndex parent = model->mailboxItemIndex(target);
        QVERIFY(parent.isValid());
        QCOMPARE(model->canDropMimeData(data.get(), Qt::DropAction(action), row, 0, parent), accepted);

        // The model does not move anything itself: a successful drop is announced through
        // dropedEmails with the decoded messages and the target's full name, and the receiver does
        // the work. The refused rows end with the check above.
        if (accepted) {
            QSignalSpy dropped(model.get(), &MailboxItemModel::dropedEmails);
            QVERIFY(model->dropMimeData(data.get(), Qt::DropAction(action), row, 0, parent));
            QCOMPARE(dropped.count(), 1);
            const auto emails = dropped.first().first().value<QList<QSharedPointer<EMail>>>();
            QCOMPARE(emails.size(), 1);
            QCOMPARE(emails.first()->getIID(), email->getIID());
            QCOMPARE(dropped.first().at(1).toString(), target);
        }
    }

    void decodesOnlyKnownFormats()
    {
        std::unique_ptr<MailboxItemModel> model(MailboxItemModel::createMailboxItemModel(f.agent.get(), true));
        const QModelIndex projects = model->mailboxItemIndex(QStringLiteral("Projects"));

        // A whole message dragged from a message view: its file parts point at its server folder.
        auto email = f.stored(QStringLiteral("INBOX"));
        // The uid matters here: after the drop the file parts refer to the message on the server,
        // with the folder's view name and "42" in place of the upload id "up" given below.
        email->setUID(42);
        email->appendMime(Kestrune::Mail::MIME(QStringLiteral("up"), QStringLiteral("report.pdf")));
        QMimeData forwarded;
        forwarded.setData(Kestrune::Mail::FormatToString(EmailFormat::Forwarded),
            Kestrune::Mail::EncodeEmail(*email, EmailFormat::Forwarded, account));
        QVERIFY(model->canDropMimeData(&forwarded, Qt::CopyAction, -1, 0, projects));
        // A forwarded message is announced through a signal of its own, with a single message
        // instead of a list.
        QSignalSpy one(model.get(), &MailboxItemModel::dropedEmail);
        QVERIFY(model->dropMimeData(&forwarded, Qt::CopyAction, -1, 0, projects));
        QCOMPARE(one.count(), 1);
        const auto dropped = one.first().first().value<QSharedPointer<EMail>>();
        // The dropped copy comes from the record and not from the table, yet it is marked as
        // synced.
        QCOMPARE(dropped->getObjectState(), ObjectState::osSynced);
        const auto files = dropped->getMIME().get([](const Kestrune::Mail::MIME& part) { return part.isFile(); });
        // Without this check the loop below would pass on an empty list and prove nothing.
        QVERIFY(!files.isEmpty());
        for (const auto& part : files) {
            QCOMPARE(part.folderName(), Mailbox::fetchViewName(QStringLiteral("INBOX")));
            QCOMPARE(part.uploadID(), QStringLiteral("42"));
        }

        QMimeData other;
        // Plain text that happens to be a folder name is not a mail format, so it decodes to
        // nothing and cannot be dropped.
        other.setText(QStringLiteral("INBOX"));
        QVERIFY(model->mailsFromMimeData(&other).isEmpty());
        QVERIFY(!model->canDropMimeData(&other, Qt::MoveAction, -1, 0, projects));
        // IgnoreAction reports success even for data the model cannot read, as there is nothing to
        // do. A real action without a target folder, on the next line, reports failure.
        QVERIFY(model->dropMimeData(&other, Qt::IgnoreAction, -1, 0, projects));
        QVERIFY(!model->dropMimeData(&other, Qt::MoveAction, -1, 0, QModelIndex()));

        // A shallow record of another account is not resolved against this account's table.
        QMimeData foreign;
        // The id in this record does exist in the table, so the foreign account name alone is what
        // keeps it from resolving.
        foreign.setData(Kestrune::Mail::FormatToString(EmailFormat::Shallow),
            Kestrune::Mail::EncodeEmail(*email, EmailFormat::Shallow, QStringLiteral("mallory@example.test")));
        QVERIFY(model->mailsFromMimeData(&foreign).isEmpty());
    }
};

QTEST_MAIN(TestMailFolderTree)
#include "tst_mailfoldertree.moc"
