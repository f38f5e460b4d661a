// The e-mail action menu against the test server's mail store: which actions a selection
// shows, and what the actions send to the server and write to the local tables.

#include "EmailMenuActionsTestSupport.h"

#include "../../../Support/MailTestSupport.h"

#include "Forms/MailWidget/DecomposeEmail.h"
#include "Forms/MailWidget/EmailMenu.h"
#include "Forms/MailWidget/EmailSaveFileName.h"
#include "Forms/MailWidget/FolderPicker/EmailMoveWidget.h"
#include "Forms/MailWidget/MailLabelWidget.h"
#include "Forms/MailWidget/MailRedirectSelectorDialog.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"
#include "Forms/MailWidget/MessageTagWidgetAction.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/FolderRows/MailboxItemDelegate.h"
#include "Forms/UtilityClasses/TallAttachmentWidget.h"
#include "Mail/Archiving/EmailAttachmentDbProvider.h"
#include "Mail/Archiving/EmailExporter.h"
#include "Mail/Archiving/EmailImporter.h"
#include "Mail/MailboxItemProxyModel.h"
#include "Mimetic/EMailFactory.h"

#include "ComposeSdk.h"
#include <QtWidgets/QMenu>

#include "Agent/XIMSSStrings.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailSettings.h"
#include "Mail/Rules/MailRule.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/FileSystemUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtTest>
#include <QtWidgets/QFileDialog>

using namespace EmailMenuTest;
using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;
using Kestrune::Mail::MailSettings;

namespace {

// Tests that need missing rights use this folder. initTestCase() registers it with Lookup, Read,
// Insert and Write and nothing more, so marking as seen and deleting are refused there. Giving it
// further rights would change the expected entries of the shared-folder rows.
const QString SharedFolder = QStringLiteral("~bob/Shared");
// The archive folder that archived() fills and archivedCount() counts. Tests that move or copy
// into the archive use other names under the same "MRLN-LOCAL-MAILBOX/" prefix, so their rows do
// not enter that count.
const QString LocalFolder = QStringLiteral("MRLN-LOCAL-MAILBOX/Archive");

/// A message of @p folder with @p flags, not stored anywhere; local ones in state 7.
QSharedPointer<EMail> message(const QString& folder, const QString& flags = QString(), bool local = false)
{
    auto email = QSharedPointer<EMail>::create();
    email->setMailboxName(folder);
    email->setSubject(QStringLiteral("Report"));
    email->setFlagsString(flags);
    email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
    // The state is set apart from the folder name, and nothing here ties the two together. A
    // caller that passes local as true must therefore also give an archive folder, as archived()
    // does.
    email->setObjectState(local ? Kestrune::Environment::osIgnoreSync : Kestrune::Environment::osSynced);
    return email;
}

/// "folder[:flags][@local]" items separated by ";".
EmailMenu::Emails selection(const QString& text)
{
    // "INBOX;MRLN-LOCAL-MAILBOX/Archive@local" gives a server message and a local one, and
    // "Trash:Seen,Flagged" gives one message in Trash with both flags. An empty text gives an
    // empty selection, because empty parts are skipped; without that it would give one message
    // with an empty folder name.
    EmailMenu::Emails emails;
    for (QString item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The suffix is tested before it is cut off. Cutting it before the folder and the flags
        // are split keeps "@local" out of both.
        const bool local = item.endsWith(QLatin1String("@local"));
        item.remove(QStringLiteral("@local"));
        const QString folder = item.section(QLatin1Char(':'), 0, 0);
        // Section 1 without an end runs to the end of the item, so all flags arrive as one
        // comma-separated string. An item without a colon gives an empty string, which means no
        // flags.
        emails << message(folder, item.section(QLatin1Char(':'), 1), local);
    }
    return emails;
}

/// Answers the next folder picker as a user who creates a folder there: a click on the
/// new-folder row, @p name typed and Return, then OK. Records whether the picker had
/// opened on its server page.
void pickNewFolder(const QString& name, std::shared_ptr<bool> onServerPage)
{
    // This only arms a timer and returns; the function below runs later, inside the event loop of
    // the open picker. So it has to be called before the action is triggered, and the result goes
    // through a shared pointer that outlives this call. The page is noted before the first click,
    // as the clicks could change it.
    whenModal<EmailMoveWidget>([name, onServerPage](EmailMoveWidget* picker) {
        *onServerPage = picker->isRemoteMailbox();
        // The order is that of a user: the row is clicked first, then its editor gets the text,
        // and Return ends the editing before OK is pressed.
        QTest::mouseClick(picker->createFolderRow(), Qt::LeftButton);
        QLineEdit* edit = picker->editor()->lineEdit();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        // The button is found by its object name "btnOk", so renaming it in the picker breaks this
        // helper. A picker that closes on OK has taken the folder; one still visible has not and
        // is rejected below, since otherwise its event loop would keep the triggering test
        // waiting.
        QTest::mouseClick(picker->findChild<QAbstractButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        if (picker->isVisible()) {
            // The typed name was not taken: leave the menu's action with nothing picked.
            picker->reject();
        }
    });
}

// Looks through the application's top-level widgets, so a composer counts as soon as it exists as
// a window of its own, shown or not. One embedded in another widget would not be found. Tests
// compare the size of this list with the number of composers an action should have opened, which
// works because init() deletes those left by earlier tests.
QList<MailWriterWidget*> composers()
{
    QList<MailWriterWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* writer = qobject_cast<MailWriterWidget*>(widget)) {
            found << writer;
        }
    }
    return found;
}

} // namespace

// Drives one EmailMenu, shared by all tests, against one running test server. A test selects
// messages with setEmails(), or hands them straight to moveOrCopyEmails(), runs an action and then
// looks at the requests the server received, its mailboxes and the local tables. Where an action
// opens a dialog, the answer must be armed before trigger(). init() restores settings and stores
// before each test but does not clear the menu's selection, so a test that depends on the
// selection sets its own.
class TestEmailMenu : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase() and brought back by reset() before each test. It gives access
    // to the agent, the mail manager and the test server, so what the client did and what the
    // server received can be compared in one place.
    MailTest::Fixture f;
    QWidget host;
    // Created in initTestCase() and deleted in cleanupTestCase(). Its selection, and changes made
    // to its entries from outside, carry over from one test to the next.
    EmailMenu* menu = nullptr;

    PrefSettingsManager* prefs() const { return f.agent->getPlugin<PrefSettingsManager>(); }

    /// The inbox's row of the message @p uid once the reader has stored it with its files (its
    /// row may be stored before the reader has filled them in); null if that does not come.
    QSharedPointer<EMail> storedWithFiles(int uid)
    {
        // Asks the mail table anew on every poll, and is satisfied only by a row that both exists
        // and lists files. The variable is captured by reference, so after the wait it holds the
        // row read last.
        QSharedPointer<EMail> stored;
        const bool filled = MaerluneTest::waitFor(
            [&] {
                stored = MailDbProvider(f.manager->getDbEngine()).selectByUid(QStringLiteral("INBOX"), uid);
                return stored && !stored->getFiles().isEmpty();
            },
            MaerluneTest::scaledTimeout(10000));
        // After a timeout the variable may still hold a row whose files are missing. Returning
        // null instead makes the caller's QVERIFY fail here and not at a later and less clear
        // check.
        return filled ? stored : QSharedPointer<EMail>();
    }

    // Writes the preference in its text form, then waits up to five seconds until the manager's
    // settings report the new method, since the menu works with those settings. Callers must check
    // the result: going on after false would run the test with the previous method.
    bool setDeleteMethod(MailSettings::DeleteMethod method)
    {
        prefs()->setValue(QStringLiteral("DeleteMode"), MailSettings::DeleteMethodToString(method), false);
        return MaerluneTest::waitFor([&]() { return f.manager->getSettings()->deleteMethod() == method; }, 5000);
    }

    /// A message in alice's local archive.
    QSharedPointer<EMail> archived()
    {
        // Stores the message in the local database and returns the same object. Tests look the row
        // up again by the object's IID, as localFlagsStayLocal() does. A failed insert gives null.
        auto email = message(LocalFolder, QString(), true);
        MailDbProvider provider(EmailLocalStorageSystem::instance()->database());
        if (!provider.insert(email)) {
            return nullptr;
        }
        return email;
    }

    // Counts the rows of LocalFolder alone. init() empties the table, so the number equals what
    // the running test has archived there and not deleted again.
    int archivedCount() const { return EmailLocalStorageSystem::instance()->selectTotalEmails(LocalFolder); }

    // Runs the action as a click would. A dialog opened by the action runs inside this call, so
    // trigger() returns after the dialog is closed, and anything that should answer it must
    // already be waiting. A failed QVERIFY here leaves this helper alone: the failure is recorded,
    // but the calling test goes on with its next line.
    void trigger(EmailMenu::EmailAction type)
    {
        QAction* action = menu->action(type);
        QVERIFY(action);
        action->trigger();
    }

private Q_SLOTS:
    // The order matters: the fixture must run before its manager can be given the shared folder,
    // and the menu is created and bound to the agent last, when the folder list is complete.
    void initTestCase()
    {
        QVERIFY(f.start());
        auto shared = QSharedPointer<Mailbox>::create(SharedFolder);
        // Neither the right to mark as seen nor the right to delete is among these four.
        // flagsRespectTheFolderRights() and movingOutOfASharedFolderNeedsTheDeleteRight() build on
        // exactly that gap.
        shared->setSharedRights(ACLTypes(ACLType::Lookup) | ACLType::Read | ACLType::Insert | ACLType::Write);
        // setMailboxes() takes the complete list, so the folders already known are read first and
        // the shared one is added to them. Passing the new folder by itself would leave the
        // manager without INBOX, Trash and the others.
        auto folders = f.manager->mailboxes();
        folders << shared;
        f.manager->setMailboxes(folders);
        menu = EmailMenu::Create(&host);
        menu->updateMenuByAgentChanged(f.agent.get());
    }
    // Qt Test calls this before every test function and again before every data row, so rows of
    // one table do not see each other's messages, requests or composers.
    void init()
    {
        f.reset();
        // Several tests switch to Mark or Immediately. The reset comes after f.reset() and is
        // waited for, so each test starts with MoveToTrash in force.
        QVERIFY(setDeleteMethod(MailSettings::MoveToTrash));
        // Rows of the selection table set other versions, and the menu reads the version to decide
        // about recalling. Without this line the last of those values would stay for the tests
        // that follow.
        f.agent->getConnectionInfo()->setServerVersion(QStringLiteral("6.3"));
        QSqlQuery(EmailLocalStorageSystem::instance()->database()).exec(QStringLiteral("DELETE FROM Mails;"));
        // Composers opened by an earlier test would otherwise be counted by the next one.
        // composers() returns a list of its own, so deleting the windows does not disturb the list
        // being walked.
        qDeleteAll(composers());
    }
    void cleanupTestCase()
    {
        // The menu goes first because it was bound to the fixture's agent, which should still be
        // there while the menu is destroyed.
        delete menu;
        f.stop();
    }

    void catalogueCarriesEveryActionOnce()
    {
        // The loop takes its values from the enum's meta-object and not from a list written here.
        // A value added to EmailAction without an action in the menu therefore fails this test at
        // once, with the key's name as the message.
        const QMetaEnum names = QMetaEnum::fromType<EmailMenu::EmailAction>();
        for (int i = 0; i < names.keyCount(); ++i) {
            const auto type = EmailMenu::EmailAction(names.value(i));
            QAction* action = menu->action(type);
            QVERIFY2(action, names.key(i));
            // menuState() names an entry by this property and falls back to the entry's text when
            // it is missing. A wrong value here would make the expected lines of the selection
            // table name the wrong action.
            QCOMPARE(action->property("EmailActionType").toInt(), int(type));
        }
        // Shortcuts belong to the single actions, so Ctrl+M starts the "MoveToServer" entry inside
        // the "Move email" submenu. Delete answers to two keys, and the comparison fixes their
        // order too.
        QCOMPARE(menu->action(EmailMenu::MoveToServer)->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
        QCOMPARE(menu->action(EmailMenu::Delete)->shortcuts(),
            (QList<QKeySequence> { QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace) }));
    }

    // The emails column is in the notation of selection(), and the expected column is the line
    // menuState() builds. An entry absent from both halves of that line is hidden, which differs
    // from one listed under "off". The order of the names is the order of the menu, so moving an
    // entry changes these rows.
    void selectionDecidesTheActions_data()
    {
        QTest::addColumn<QString>("emails");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        // The column holds an int, and a value streamed into a row must have the column's exact
        // type. The enum is converted once here, and the rows with other methods convert it in
        // place.
        const int trash = MailSettings::MoveToTrash;
        // With nothing selected the entries that depend on a message's flags, such as MarkSeen and
        // MarkFavorite, are in neither half: they are hidden, not disabled. The two spaces after
        // "on:" come from joining an empty list.
        QTest::newRow("empty selection disables everything")
            << QString() << trash << "6.3"
            << "on:  | off: Reply ReplyAll Forward ForwardInline Redirect Tags Move email Copy email Save Print "
               "OpenInternetMessage Delete(Move to trash) CreateEvent CreateTask CreateMailRule SearchBySubject";
        // This row is the base for comparing the others. An unread message without a flag offers
        // MarkSeen and MarkFavorite, and their counterparts MarkUnseen and UnmarkFavorite stay
        // hidden.
        QTest::newRow("one unread server message")
            << "INBOX" << trash << "6.3"
            << "on: Reply ReplyAll Forward ForwardInline Redirect MarkSeen MarkFavorite Tags Move email Copy email "
               "Save Print OpenInternetMessage Delete(Move to trash) CreateEvent CreateTask CreateMailRule "
               "SearchBySubject | off: ";
        // The method is still MoveToTrash, yet the title changes to "Delete" because the message
        // already lies in the Trash. The two flags turn the entries into MarkUnseen and
        // UnmarkFavorite.
        QTest::newRow("a message in the Trash is deleted, not moved")
            << "Trash:Seen,Flagged" << trash << "6.3"
            << "on: Reply ReplyAll Forward ForwardInline Redirect MarkUnseen UnmarkFavorite Tags Move email Copy "
               "email Save Print OpenInternetMessage Delete(Delete) CreateEvent CreateTask CreateMailRule "
               "SearchBySubject | off: ";
        // The line equals that of an INBOX message, so no spam entry is shown.
        // spamReportsRedirectThenMoveToJunk() covers the case in which the server does name an
        // address.
        QTest::newRow("Junk without a spam address offers no report")
            << "Junk" << trash << "6.3"
            << "on: Reply ReplyAll Forward ForwardInline Redirect MarkSeen MarkFavorite Tags Move email Copy email "
               "Save Print OpenInternetMessage Delete(Move to trash) CreateEvent CreateTask CreateMailRule "
               "SearchBySubject | off: ";
        // Under the Mark method a message that already carries Deleted shows UnmarkToDelete in
        // place of the Delete entry, which is hidden.
        QTest::newRow("deleting by mark follows the Deleted flag")
            << "INBOX:Deleted" << int(MailSettings::Mark) << "6.3"
            << "on: Reply ReplyAll Forward ForwardInline Redirect MarkSeen MarkFavorite Tags Move email Copy email "
               "Save Print OpenInternetMessage UnmarkToDelete CreateEvent CreateTask CreateMailRule SearchBySubject "
               "| off: ";
        QTest::newRow("deleting immediately is titled Delete")
            << "INBOX:Seen" << int(MailSettings::Immediately) << "6.3"
            << "on: Reply ReplyAll Forward ForwardInline Redirect MarkUnseen MarkFavorite Tags Move email Copy "
               "email Save Print OpenInternetMessage Delete(Delete) CreateEvent CreateTask CreateMailRule "
               "SearchBySubject | off: ";
        // A missing right disables an entry and leaves it visible: MarkSeen, "Move email" and
        // Delete stand under "off". Copying takes nothing away from the folder, so "Copy email"
        // stays usable.
        QTest::newRow("shared folder without the seen and delete rights")
            << SharedFolder << trash << "6.3"
            << "on: Reply ReplyAll Forward ForwardInline Redirect MarkFavorite Tags Copy email Save Print "
               "OpenInternetMessage CreateEvent CreateTask CreateMailRule SearchBySubject | off: MarkSeen Move email "
               "Delete(Move to trash)";
        // Two effects meet here. The shared message switches off marking as seen, moving and
        // deleting for the INBOX message as well, and a selection of two switches off what needs
        // exactly one message, such as Reply, Save and Print. Tags is hidden, not disabled.
        QTest::newRow("one shared message takes the delete right from the whole selection")
            << "INBOX;" + SharedFolder << trash << "6.3"
            << "on: Forward Redirect MarkFavorite Copy email | off: Reply ReplyAll ForwardInline MarkSeen Move "
               "email Save Print OpenInternetMessage Delete(Move to trash) CreateEvent CreateTask CreateMailRule "
               "SearchBySubject";
        // An unknown folder gives the same line as INBOX. Missing knowledge about a folder's
        // rights must not be taken for missing rights.
        QTest::newRow("a folder the manager does not know changes no right")
            << "Nowhere" << trash << "6.3"
            << "on: Reply ReplyAll Forward ForwardInline Redirect MarkSeen MarkFavorite Tags Move email Copy email "
               "Save Print OpenInternetMessage Delete(Move to trash) CreateEvent CreateTask CreateMailRule "
               "SearchBySubject | off: ";
        // The RECALL flag on a message in Sent is what brings in the Recall entry here; the rows
        // without that flag do not list it.
        QTest::newRow("recallable sent message on an old server")
            << "Sent:Seen,RECALL" << trash << "6.3"
            << "on: Reply ReplyAll Forward ForwardInline Redirect MarkUnseen MarkFavorite Tags Move email Copy "
               "email Save Print OpenInternetMessage Delete(Move to trash) CreateEvent CreateTask CreateMailRule "
               "Recall SearchBySubject | off: ";
        // With two recallable messages the entry moves to the "off" half: it is still shown but
        // cannot be used, as recalling takes one message.
        QTest::newRow("server version for recall with several messages")
            << "Sent:Seen,RECALL;Sent:Seen,RECALL" << trash << "6.4"
            << "on: Forward Redirect MarkUnseen MarkFavorite Move email Copy email Delete(Move to trash) | off: "
               "Reply ReplyAll ForwardInline Save Print OpenInternetMessage CreateEvent CreateTask CreateMailRule "
               "Recall SearchBySubject";
        // Compared as numbers, 6.10 is later than 6.4, while as text it would sort before it. The
        // message carries RECALL but lies in INBOX, and the entry is hidden.
        QTest::newRow("one message outside Sent cannot be recalled on a new server")
            << "INBOX:Seen,RECALL" << trash << "6.10"
            << "on: Reply ReplyAll Forward ForwardInline Redirect MarkUnseen MarkFavorite Tags Move email Copy "
               "email Save Print OpenInternetMessage Delete(Move to trash) CreateEvent CreateTask CreateMailRule "
               "SearchBySubject | off: ";
        // A version that is no number must neither break the decision nor bring in Recall. The
        // line is the usual one for two unread server messages.
        QTest::newRow("an unreadable version counts as old")
            << "INBOX;INBOX" << trash << "unknown"
            << "on: Forward Redirect MarkSeen MarkFavorite Move email Copy email Delete(Move to trash) | off: Reply "
               "ReplyAll ForwardInline Save Print OpenInternetMessage CreateEvent CreateTask CreateMailRule "
               "SearchBySubject";
        // Forward and Save are off for a local message, while ForwardInline and Print stay on.
        // theForwardButtonForwardsALocalMessageInline() relies on the same split between the two
        // ways of forwarding.
        QTest::newRow("one local message")
            << LocalFolder + "@local" << trash << "6.3"
            << "on: Reply ReplyAll ForwardInline MarkFavorite Tags Move email Copy email Print Delete(Move to trash) "
               "CreateEvent CreateMailRule | off: Forward Redirect MarkSeen Save OpenInternetMessage CreateTask "
               "SearchBySubject";
        // What stays enabled is what works for both kinds of message. The flag and the folder
        // operations survive, and Forward goes off although the INBOX message alone would allow
        // it.
        QTest::newRow("local and server messages")
            << "INBOX;" + LocalFolder + "@local" << trash << "6.3"
            << "on: MarkFavorite Move email Copy email Delete(Move to trash) | off: Reply ReplyAll Forward "
               "ForwardInline Redirect MarkSeen Save Print OpenInternetMessage CreateEvent CreateTask CreateMailRule "
               "SearchBySubject";
    }
    void selectionDecidesTheActions()
    {
        QFETCH(QString, emails);
        QFETCH(int, method);
        QFETCH(QString, version);
        QFETCH(QString, expected);
        // Method and version are in place before setEmails(), so that the new selection is judged
        // by them. Set afterwards, the version could leave the menu showing the state for the
        // previous one.
        QVERIFY(setDeleteMethod(MailSettings::DeleteMethod(method)));
        f.agent->getConnectionInfo()->setServerVersion(version);
        menu->setEmails(selection(emails));
        QCOMPARE(menuState(*menu), expected);
    }

    // The entries inside "Move email" and "Copy email" (and so Ctrl+M) are usable exactly
    // when their submenu is, whatever a host set on them before.
    void theMoveAndCopyEntriesFollowTheirSubmenu_data()
    {
        // The enabled column lists the usable entries by enum name, in the order of the list in
        // the test function and separated by single spaces. An empty text means that none of the
        // four may be used.
        QTest::addColumn<QString>("emails");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("nothing selected") << QString() << "";
        QTest::newRow("one server message") << "INBOX"
                                            << "MoveToServer MoveToLocal CopyToServer CopyToLocal";
        QTest::newRow("two messages") << "INBOX;INBOX"
                                      << "MoveToServer MoveToLocal CopyToServer CopyToLocal";
        // Only the two Move entries fall away without the delete right. The Copy entries stay, in
        // line with the "Copy email" submenu in the selection table.
        QTest::newRow("shared folder without the delete right") << SharedFolder << "CopyToServer CopyToLocal";
    }
    void theMoveAndCopyEntriesFollowTheirSubmenu()
    {
        QFETCH(QString, emails);
        QFETCH(QString, enabled);
        // The order here decides the order of the names in the compared text, so it has to match
        // the rows of the data function.
        const QList<EmailMenu::EmailAction> entries { EmailMenu::MoveToServer, EmailMenu::MoveToLocal,
            EmailMenu::CopyToServer, EmailMenu::CopyToLocal };
        // Given entries a host switched off while nothing was selected,
        for (EmailMenu::EmailAction type : entries) {
            // Qt remembers an action that was disabled explicitly, and enabling the submenu around
            // it does not bring it back. So setEmails() has to set the four entries themselves,
            // and a menu that handled just the submenus would fail the rows with a message.
            menu->action(type)->setEnabled(false);
        }
        // a new selection decides them anew.
        menu->setEmails(selection(emails));
        QStringList on;
        const QMetaEnum names = QMetaEnum::fromType<EmailMenu::EmailAction>();
        for (EmailMenu::EmailAction type : entries) {
            if (menu->action(type)->isEnabled()) {
                on << QString::fromLatin1(names.valueToKey(type));
            }
        }
        QCOMPARE(on.join(QLatin1Char(' ')), enabled);
    }

    void deleteModePreferenceRetitlesAtOnce()
    {
        menu->setEmails(selection(QStringLiteral("INBOX")));
        QCOMPARE(menu->action(EmailMenu::Delete)->text(), QStringLiteral("Move to trash"));
        QVERIFY(setDeleteMethod(MailSettings::Immediately));
        // setEmails() is not called again after the change, so the new title must come from the
        // menu following the setting. The retry allows for the menu learning of the change a
        // little later than the manager's settings.
        QTRY_COMPARE(menu->action(EmailMenu::Delete)->text(), QStringLiteral("Delete"));
    }

    void flagsRespectTheFolderRights()
    {
        // Given an unread message in INBOX and one in a shared folder without the Seen right,
        auto inbox = f.stored();
        // The shared message is put first in the selection. A menu that stopped at the first
        // message it may not mark would then send nothing for the INBOX message, and the test
        // would show it.
        auto shared = message(SharedFolder);
        menu->setEmails({ shared, inbox });
        // when both are marked read,
        trigger(EmailMenu::MarkSeen);
        // then only the INBOX message is marked on the server.
        QTRY_COMPARE(f.requests(QStringLiteral("messageMark")).size(), 1);
        // The number of requests does not say which message was marked, so the request is also
        // searched for the UID of the INBOX message.
        const QString mark = f.requests(QStringLiteral("messageMark")).first();
        QVERIFY2(mark.contains(QStringLiteral("[UID:%1]").arg(inbox->uid())), qPrintable(mark));
        QTRY_VERIFY(
            f.serverMailbox(QStringLiteral("INBOX")).find(inbox->uid())->flags.contains(QStringLiteral("Seen")));
    }

    void localFlagsStayLocal()
    {
        // The message must really be in the local database, as the changed flag is read back from
        // there by IID. A message made by message() alone would have no row to update.
        auto local = archived();
        QVERIFY(local);
        menu->setEmails({ local });
        trigger(EmailMenu::MarkFavorite);
        // The row is read anew and not the object in the selection. That shows the flag was
        // written and not just set in memory.
        const auto stored = EmailLocalStorageSystem::instance()->selectLocalEmail(local->getIID());
        QVERIFY(stored && stored->isFlagged());
        QTest::qWait(100); // proves that no mark goes to the server
        QCOMPARE(f.requests(QStringLiteral("messageMark")), QStringList());
    }

    void deleteFollowsTheDeleteMethod_data()
    {
        // The answer is the text of the button to press, and an empty question means that no box
        // may appear. The request column names the kind of request to count, the next one the
        // number expected, and localLeft the archive rows that remain afterwards.
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("server");
        QTest::addColumn<int>("local");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("localLeft");
        // Moving to the Trash asks nothing for server messages. Each message gets a request of its
        // own, so two messages make two messageRemove requests.
        QTest::newRow("two server messages to the Trash ask nothing")
            << int(MailSettings::MoveToTrash) << 2 << 0 << QString() << QString() << "messageRemove" << 2 << 0;
        QTest::newRow("two server messages at once ask with the count")
            << int(MailSettings::Immediately) << 2 << 0 << "Delete"
            << "You have selected 2 E-mails\nAre you sure you want to delete them from server?"
            << "messageRemove" << 2 << 0;
        // The wording differs for a single message, which is named without a count. Cancel must
        // leave the server without any request.
        QTest::newRow("one server message at once, cancelled")
            << int(MailSettings::Immediately) << 1 << 0 << "Cancel"
            << "Are you sure you want to delete this E-mail from server?"
            << "messageRemove" << 0 << 0;
        // Two server messages and one local one make the 3 of the first line. Marking can be
        // undone, and the text has no part about the server; the local message is still removed
        // for good, so the archive ends with 0 rows.
        QTest::newRow("marking with a local message asks the mixed text without the server part")
            << int(MailSettings::Mark) << 2 << 1 << "Delete"
            << "You chose 3 mails for deleting.\n\nThere are 1 local mails among them.\nLocal mails will be deleted "
               "permanently."
            << "messageMark" << 2 << 0;
        // One server and two local messages make 3 again. Under Immediately the box has a second
        // part with the server's share, and one "Delete" covers both kinds.
        QTest::newRow("mixed at once names the server messages too")
            << int(MailSettings::Immediately) << 1 << 2 << "Delete"
            << "You chose 3 mails for deleting.\n\nThere are 2 local mails among them.\nLocal mails will be deleted "
               "permanently.\n\nThere are 1 server E-mails\nAre you sure you want to delete them from server?"
            << "messageRemove" << 1 << 0;
        // MoveToTrash does not apply to the archive: a local message is deleted for good, which is
        // why a box appears although the method would not ask for a server message. No
        // messageRemove may go out.
        QTest::newRow("one local message") << int(MailSettings::MoveToTrash) << 0 << 1 << "Delete"
                                           << "You chose local mail for deleting.\nThis operation cannot be undone."
                                           << "messageRemove" << 0 << 0;
        QTest::newRow("cancelled local messages stay")
            << int(MailSettings::MoveToTrash) << 0 << 2 << "Cancel"
            << "You chose 2 local mails for deleting.\nThis operation cannot be undone."
            << "messageRemove" << 0 << 2;
    }
    void deleteFollowsTheDeleteMethod()
    {
        QFETCH(int, method);
        QFETCH(int, server);
        QFETCH(int, local);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(QString, request);
        QFETCH(int, requests);
        QFETCH(int, localLeft);
        QVERIFY(setDeleteMethod(MailSettings::DeleteMethod(method)));
        EmailMenu::Emails emails;
        for (int i = 0; i < local; ++i) {
            emails << archived();
        }
        for (int i = 0; i < server; ++i) {
            emails << f.stored();
        }
        menu->setEmails(emails);
        auto seen = std::make_shared<SeenBox>();
        // The answer is armed only when a box is expected. Otherwise its timer would go on polling
        // for up to ten seconds and could answer a box that belongs to a later test.
        if (!question.isEmpty()) {
            answerBox(seen, answer);
        }
        trigger(EmailMenu::Delete);
        // This checks both directions, a box that should have come and did not, and the rows that
        // expect none. It can be checked right away because trigger() returns after the box is
        // closed.
        QCOMPARE(seen->shown, !question.isEmpty());
        if (seen->shown) {
            QCOMPARE(seen->title, QStringLiteral("Confirm Deletion"));
            QCOMPARE(seen->text, question);
            QCOMPARE(seen->buttons, (QStringList { QStringLiteral("Delete"), QStringLiteral("Cancel") }));
            // Escape and closing the box must count as Cancel, so that leaving the question
            // unanswered deletes nothing.
            QCOMPARE(seen->escapeButton, QStringLiteral("Cancel"));
        }
        // With 0 expected requests this passes at once and shows little. The wait and the second
        // comparison below carry those rows, and in the others they catch requests beyond the
        // expected number.
        QTRY_COMPARE(f.requests(request).size(), requests);
        QTest::qWait(100); // proves that no further request follows
        QCOMPARE(f.requests(request).size(), requests);
        QCOMPARE(archivedCount(), localLeft);
        // messageMark can set other flags too, so each request is checked for the flag that stands
        // for deletion.
        if (request == QLatin1String("messageMark")) {
            for (const QString& mark : f.requests(request)) {
                QVERIFY2(mark.contains(QStringLiteral("Deleted")), qPrintable(mark));
            }
        }
    }

    void markingADeletedMessageClearsTheFlag()
    {
        QVERIFY(setDeleteMethod(MailSettings::Mark));
        auto email = f.stored(QStringLiteral("INBOX"), { QStringLiteral("Deleted") });
        menu->setEmails({ email });
        // Under the Mark method this action works both ways: it sets Deleted on a message without
        // the flag and clears it on one that has it. The call goes through EmailMenu::Delete
        // although the menu shows UnmarkToDelete for such a message.
        trigger(EmailMenu::Delete);
        QTRY_VERIFY(
            !f.serverMailbox(QStringLiteral("INBOX")).find(email->uid())->flags.contains(QStringLiteral("Deleted")));
    }

    void missingTrashDeletesNothing()
    {
        // The setting now names a folder "Bin" that the account does not have. The test goes on
        // when the manager reports the new name, as the action would otherwise still find "Trash".
        prefs()->setValue(QStringLiteral("TrashBox"), QStringLiteral("Bin"), false);
        QTRY_COMPARE(f.manager->getSettings()->getTrashboxName(), QStringLiteral("Bin"));
        auto email = f.stored();
        menu->setEmails({ email });
        auto seen = std::make_shared<SeenBox>();
        answerBox(seen, QStringLiteral("OK"));
        trigger(EmailMenu::Delete);
        // The name is put back before the first check. A failing check leaves the function at
        // once, and later tests would then run with "Bin". The last line waits until the old name
        // is in force again.
        prefs()->setValue(QStringLiteral("TrashBox"), QStringLiteral("Trash"), false);
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("Removed E-mail Mailbox is not set"));
        QVERIFY(seen->text.contains(QStringLiteral("Mailbox 'Bin' most likely has been renamed or removed.")));
        // The client has no page to choose another folder on.
        QVERIFY(!seen->text.contains(QStringLiteral("settings")));
        QTest::qWait(100); // proves that nothing is removed
        QCOMPARE(f.requests(QStringLiteral("messageRemove")), QStringList());
        QTRY_COMPARE(f.manager->getSettings()->getTrashboxName(), QStringLiteral("Trash"));
    }

    void moveAndCopyBetweenServerFolders()
    {
        auto moved = f.stored();
        auto copied = f.stored();
        auto stays = f.stored(QStringLiteral("Junk"));
        // The message from Junk is already in the target, so just one of the two is moved and one
        // messageMove goes out.
        menu->moveOrCopyEmails({ moved, stays }, QStringLiteral("Junk"), true);
        menu->moveOrCopyEmails({ copied }, QStringLiteral("Junk"), false);
        // Junk ends with its own message, the moved one and the copy, which makes 3. INBOX keeps
        // 1, the original of the copy.
        QTRY_COMPARE(f.serverMailbox(QStringLiteral("Junk")).messages.size(), 3);
        QCOMPARE(f.requests(QStringLiteral("messageMove")).size(), 1);
        QCOMPARE(f.requests(QStringLiteral("messageCopy")).size(), 1);
        QCOMPARE(f.serverMailbox(QStringLiteral("INBOX")).messages.size(), 1);
    }

    void movingOutOfASharedFolderNeedsTheDeleteRight()
    {
        auto shared = message(SharedFolder);
        // With a UID the message looks like one the server stores, so the missing right, and not a
        // missing number, is what holds the move back.
        shared->setUID(7);
        // The call bypasses the menu's disabled entry on purpose of the case: moveOrCopyEmails()
        // has to check the right itself, as a target can reach it without that entry.
        menu->moveOrCopyEmails({ shared }, QStringLiteral("Junk"), true);
        QTest::qWait(200); // proves that no move goes out
        QCOMPARE(f.requests(QStringLiteral("messageMove")), QStringList());
    }

    void movingToANewServerFolderCreatesItFirst()
    {
        auto email = f.stored();
        menu->setEmails({ email });
        auto onServerPage = std::make_shared<bool>(false);
        // Armed before trigger(), which blocks while the picker is open.
        pickNewFolder(QStringLiteral("Projects"), onServerPage);
        trigger(EmailMenu::MoveToServer);
        // trigger() returns with the picker closed, while creating the folder and moving the
        // message go on over the connection. The test waits for the move, the last step, and then
        // checks that one creation was sent, that the move names the new folder and that the
        // manager knows it.
        QTRY_COMPARE(f.requests(QStringLiteral("messageMove")).size(), 1);
        QVERIFY(*onServerPage);
        QCOMPARE(f.requests(QStringLiteral("mailboxCreate")).size(), 1);
        QVERIFY(f.requests(QStringLiteral("messageMove")).first().contains(QStringLiteral("Projects")));
        QVERIFY(f.manager->hasMailbox(QStringLiteral("Projects")));
    }

    // A folder the server lists only as the parent of others ("Teams" above "Teams/Berlin")
    // holds no messages: the picker does not offer it as a target (moving
    // there tried to create it, and the server refused).
    void messagesAreNotOfferedAFolderThatHoldsOnlyFolders()
    {
        const auto before = f.manager->mailboxes();
        auto folders = before;
        // Only the child is added. "Teams" itself is not in the list, and the picker makes a row
        // for it merely to have something to hang "Berlin" under.
        folders << QSharedPointer<Mailbox>::create(QStringLiteral("Teams/Berlin"));
        f.manager->setMailboxes(folders);
        // The guard restores the folders on every way out, including a failed check that returns
        // early. The old list is captured by value, so it does not depend on the changed copy.
        const auto restore = qScopeGuard([this, before]() { f.manager->setMailboxes(before); });
        menu->setEmails({ f.stored() });
        auto rows = std::make_shared<QStringList>();
        whenModal<EmailMoveWidget>([rows](EmailMoveWidget* picker) {
            // A row can be picked only if it is both selectable and enabled. The comparison with
            // the whole mask demands both bits; testing for a non-zero result would accept a row
            // that has just one.
            const Qt::ItemFlags choosable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            // The function calls itself for the children of each row, which needs a std::function
            // with a name. It captures by reference, including itself, and that holds because it
            // is used only inside this handler. It walks the proxy model, the rows the user sees,
            // not the model behind it.
            const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
                for (int row = 0; row < picker->proxyModel()->rowCount(parent); ++row) {
                    const QModelIndex index = picker->proxyModel()->index(row, 0, parent);
                    const QString name = index.data().toString();
                    if (name == QLatin1String("Teams") || name == QLatin1String("Berlin")) {
                        const bool offered = (picker->proxyModel()->flags(index) & choosable) == choosable;
                        *rows << name + (offered ? QStringLiteral(" offered") : QStringLiteral(" not offered"));
                    }
                    walk(index);
                }
            };
            walk(QModelIndex());
            // Closes the picker without a choice once the rows are noted, so that the action moves
            // nothing.
            picker->reject();
        });
        trigger(EmailMenu::MoveToServer);
        // A row is noted before the walk goes down into it, so the parent "Teams" comes before
        // "Berlin". An exact list also fails if a name turns up twice.
        QTRY_COMPARE(*rows, (QStringList { "Teams not offered", "Berlin offered" }));
        QVERIFY(f.requests(QStringLiteral("mailboxCreate")).isEmpty());
    }

    void movingToALocalFolderExportsServerMessages()
    {
        auto server = f.stored();
        auto local = archived();
        const QString target = QStringLiteral("MRLN-LOCAL-MAILBOX/Kept");
        // One call takes both kinds of message, and each goes its own way to the same target. The
        // folder "Kept" is not created beforehand.
        menu->moveOrCopyEmails({ server, local }, target, true);
        // The archived message moves at once; the server's is exported into the archive
        // and then taken off the server.
        QTRY_COMPARE(EmailLocalStorageSystem::instance()->selectTotalEmails(target), 2);
        QTRY_VERIFY(!f.serverMailbox(QStringLiteral("INBOX")).find(server->uid()));
        // A messageMove works between folders of the server. For a move into the archive the
        // server message is stored locally and then removed, so no such request may appear.
        QCOMPARE(f.requests(QStringLiteral("messageMove")), QStringList());
    }

    void archivedAndImportedBackKeepsTextAndFilesByteIdentical()
    {
        // Given a message with a text and a binary file in alice's INBOX, its text not read yet
        QByteArray file;
        // Byte i is (i * 37 + i / 256) % 256, so the file starts with 0, 37, 74. As 37 is odd,
        // each full block of 256 bytes holds every value once, NUL, CR and LF included, and i /
        // 256 shifts the next block by one: byte 256 is 1, not 0. Conversions to text, dropped
        // zeros and swapped blocks would all show.
        for (int i = 0; i < 5000; ++i) {
            file += char((i * 37 + i / 256) % 256);
        }
        // The two accented letters are written as UTF-8 bytes and the text has a CRLF inside, so
        // both a wrong charset and changed line ends would be noticed. It ends without a line
        // break, because the one before the boundary belongs to the boundary.
        const QByteArray text = "Quarterly figures attached.\r\nLine two \xc3\xa9t\xc3\xa9.";
        QByteArray encoded;
        // Mail lines are limited in length, so the Base64 text is cut into lines of 76 characters.
        // 5000 bytes give 6668 characters, that is 87 full lines and a last one of 56. Each ends
        // with CRLF, so the closing boundary starts on a line of its own.
        for (int i = 0; i < file.toBase64().size(); i += 76) {
            encoded += file.toBase64().mid(i, 76) + "\r\n";
        }
        const QByteArray raw = "From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nSubject: Figures\r\n"
                               "Message-ID: <figures@example.test>\r\nDate: Mon, 01 Jun 2026 10:00:00 +0000\r\n"
                               "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"fig\"\r\n\r\n--fig\r\n"
                               "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
            + text
            + "\r\n--fig\r\nContent-Type: application/octet-stream; name=\"figures.bin\"\r\n"
              "Content-Disposition: attachment; filename=\"figures.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
            + encoded + "--fig--\r\n";
        // The raw message is handed to the server itself, so the client has to fetch and take it
        // apart like real mail. The returned UID is how the test finds it again on both sides.
        const int uid = f.server.server.deliverMessage(QStringLiteral("alice"), raw, {}, QStringLiteral("INBOX"));
        const QSharedPointer<EMail> server = storedWithFiles(uid);
        QVERIFY(server);

        // When it is moved to a local folder through the menu
        const QString target = QStringLiteral("MRLN-LOCAL-MAILBOX/RoundTrip");
        menu->moveOrCopyEmails({ server }, target, true);
        // The export includes fetching the file, so it gets ten seconds. The removal from the
        // server is checked after the archive holds the message.
        QTRY_COMPARE_WITH_TIMEOUT(EmailLocalStorageSystem::instance()->selectTotalEmails(target), 1, 10000);
        QTRY_VERIFY(!f.serverMailbox(QStringLiteral("INBOX")).find(uid));
        const auto local = EmailLocalStorageSystem::instance()->selectEmails(target).first();
        const auto rows = EmailLocalStorageSystem::instance()->localEmailAttachments(local);
        // One row is expected: the text part is not kept as an attachment.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->name(), QStringLiteral("figures.bin"));
        QVERIFY(rows.first()->data() == file);

        // and moved back to the server
        menu->moveOrCopyEmails({ local }, QStringLiteral("INBOX"), true);
        // The mailbox's message list is a copy that lives inside the function below, and a pointer
        // into it would dangle after the return. The match is therefore copied to a static object
        // and this pointer refers to that.
        const XimssTest::StoredMessage* back = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                const auto messages = f.serverMailbox(QStringLiteral("INBOX")).messages;
                for (const auto& message : messages) {
                    // The message comes back as a new one with a new UID, so it is recognised by
                    // its subject line.
                    if (message.raw.contains("Subject: Figures")) {
                        static XimssTest::StoredMessage found;
                        found = message;
                        back = &found;
                        return true;
                    }
                }
                return false;
            }(),
            10000);

        // Then the server's copy has the same text and the same file, byte for byte,
        const EMail again = EMailFactory::create(back->raw);
        QStringList bodies;
        QByteArray returned;
        using Kestrune::Mail::MIME;
        // Searches the whole tree, so the nesting of the parts may differ from the original. The
        // file is matched by name first, which keeps it out of the bodies whatever its type; other
        // text parts count as body only when they have no children.
        const std::function<void(const MIME&)> walk = [&](const MIME& part) {
            if (part.dispositionName() == QLatin1String("figures.bin")) {
                returned = part.value();
            } else if (part.type() == MimeType::Text && part.children().isEmpty()) {
                bodies << QString::fromUtf8(part.value());
            }
            for (const MIME& child : part.children()) {
                walk(child);
            }
        };
        walk(again.getMIME().first());
        QVERIFY2(returned == file, qPrintable(QString::number(returned.size())));
        // The text is searched for within the joined bodies and need not equal them, so an added
        // line break at the end does no harm while a changed character does. The file above is
        // held to exact equality.
        QVERIFY2(bodies.join(QString()).contains(QString::fromUtf8(text)), qPrintable(bodies.join(QLatin1Char('|'))));
        // and the local copy is gone with its file.
        QTRY_COMPARE(EmailLocalStorageSystem::instance()->selectTotalEmails(target), 0);
        // The message row is gone, so the file rows are looked up directly by the id it had. Rows
        // left behind would belong to no message.
        QCOMPARE(EmailAttachmentDbProvider(EmailLocalStorageSystem::instance()->database())
                     .attachments(qint64(local->getIID()))
                     .size(),
            0);
    }

    // A message with another message attached (a message/rfc822 part) keeps it in its local
    // copy: the copy lists it among its files and its stored part holds the message, which
    // opens with its own subject and text.
    void aCopyToLocalKeepsTheAttachedMessage()
    {
        const QByteArray inner = "From: Carol <carol@example.test>\r\nTo: bob@example.test\r\nSubject: Inner news\r\n"
                                 "Message-ID: <inner@example.test>\r\nDate: Sun, 31 May 2026 09:00:00 +0000\r\n"
                                 "Content-Type: text/plain; charset=utf-8\r\n\r\nThe inner text.\r\n";
        // The inner message is put in as it is, without an encoding, and its part has no file
        // name. A client that lists only named parts as files would lose it. The inner text ends
        // with CRLF, so the closing boundary begins a new line.
        const QByteArray raw = "From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nSubject: Forwarded\r\n"
                               "Message-ID: <outer@example.test>\r\nDate: Mon, 01 Jun 2026 10:00:00 +0000\r\n"
                               "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"out\"\r\n\r\n--out\r\n"
                               "Content-Type: text/plain; charset=utf-8\r\n\r\nSee the message below.\r\n--out\r\n"
                               "Content-Type: message/rfc822\r\nContent-Disposition: attachment\r\n\r\n"
            + inner + "--out--\r\n";
        const int uid = f.server.server.deliverMessage(QStringLiteral("alice"), raw, {}, QStringLiteral("INBOX"));
        const QSharedPointer<EMail> server = storedWithFiles(uid);
        QVERIFY(server);

        const QString target = QStringLiteral("MRLN-LOCAL-MAILBOX/Copies");
        // The last argument is false, which makes this a copy: the check at the end finds the
        // message still on the server.
        menu->moveOrCopyEmails({ server }, target, false);
        QTRY_COMPARE_WITH_TIMEOUT(EmailLocalStorageSystem::instance()->selectTotalEmails(target), 1, 10000);
        const auto listed = EmailLocalStorageSystem::instance()->selectEmails(target).first();
        // The folder listing is used for the id alone. The files are then checked on the message
        // read by that id, the one that is later given to the attachment strip.
        const auto local = EmailLocalStorageSystem::instance()->selectLocalEmail(listed->getIID());
        QVERIFY(local);
        // Stays null if no file is a message, and the check below then stops the test before the
        // part's id is read. The part is copied, so it does not depend on the list walked here.
        QSharedPointer<Kestrune::Mail::MIME> attached;
        for (const auto& file : local->getFiles()) {
            if (file.second.isEmail()) {
                attached = QSharedPointer<Kestrune::Mail::MIME>::create(file.second);
            }
        }
        QVERIFY2(attached, "the local copy lists no attached message");
        // The reader's attachment strip of the local copy has the attached message's tile,
        const auto partId = attached->partID();
        AttachmentsContainerWidget strip;
        strip.init(f.agent.get(), local);
        strip.setMimeAttachments(local->getMIME());
        const auto tiles = strip.findChildren<TallAttachmentWidget*>();
        // The outer text must not get a tile of its own, so exactly one is expected.
        QCOMPARE(tiles.size(), 1);
        QVERIFY2(tiles.first()->email(), "the tile is not the attached message's");
        QCOMPARE(tiles.first()->email()->getSubject(), QStringLiteral("Inner news"));
        // and the archive keeps the message itself, which opens with its own text.
        const auto row = EmailLocalStorageSystem::instance()->localEmailAttachment(local->getIID(), partId);
        QVERIFY(row);
        const EMail opened = EMailFactory::create(row->data());
        QCOMPARE(opened.getSubject(), QStringLiteral("Inner news"));
        QVERIFY2(row->data().contains("The inner text."), row->data().constData());
        // A copy: the server keeps its message.
        QVERIFY(f.serverMailbox(QStringLiteral("INBOX")).find(uid));
    }

    void aSaveTheServerRefusesKeepsTheLocalCopy()
    {
        // Given a local message with a file, and a server that refuses to store it
        using Kestrune::Mail::MIME;
        auto local = message(QStringLiteral("MRLN-LOCAL-MAILBOX/Refused"), QString(), true);
        // An empty multipart is the container, and its children get the part ids "1" and "2". The
        // numbers 4 and 10 are the lengths of "kept" and "file bytes", so size and content agree.
        MIME root = MIME::asData(MimeType::Multipart, MimeSubtype::Mixed, {}, QString());
        root.appendChild(MIME::asData(MimeType::Text, MimeSubtype::Plain, "kept", QStringLiteral("utf-8"), 4, QString(),
            QString(), QStringLiteral("1"), QString(), QString(), QString()));
        root.appendChild(MIME::asData(MimeType::Application, MimeSubtype::OctetStream, "file bytes", QString(), 10,
            QStringLiteral("attachment"), QStringLiteral("a.bin"), QStringLiteral("2"), QString(), QString(),
            QString()));
        local->appendMime(root);
        EmailLocalStorageSystem::instance()->addEmail(local);
        // Set up before the import starts, so that the save meets the refusal. The upload of the
        // file is left alone, which makes this the case where the error comes at the last step.
        f.server.server.scriptReply(
            QStringLiteral("messageAppend"), XimssTest::ScriptedReply::error(5, QStringLiteral("refused")));

        EmailImporter importer(f.agent.get(), QStringLiteral("INBOX"), { local });
        // The spy exists before start(). wait() below counts a signal that comes after it is
        // called, so the test relies on start() returning before the import ends.
        QSignalSpy finished(&importer, &EmailImporter::finished);
        importer.start();
        QVERIFY(finished.wait(10000));

        // Then the file went up, the server said no, and the local message keeps its file.
        QCOMPARE(f.requests(QStringLiteral("messageAppend")).size(), 1);
        QCOMPARE(
            EmailLocalStorageSystem::instance()->selectTotalEmails(QStringLiteral("MRLN-LOCAL-MAILBOX/Refused")), 1);
        // The message row alone is not enough: an import that gave up the files before the server
        // agreed to the save would leave a message without its file.
        QCOMPARE(EmailLocalStorageSystem::instance()->localEmailAttachments(local).size(), 1);
    }

    void anImportWhoseUploadsFailEndsAndKeepsTheMessage_data()
    {
        // A refused count of -1 stands for every upload, and a positive number for that many
        // uploads from the first on. The last row refuses one and lets the other through, which
        // still must not save the message.
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("refused");
        QTest::newRow("its only file refused") << 1 << -1;
        QTest::newRow("both of its files refused") << 2 << -1;
        QTest::newRow("one of its two files refused") << 2 << 1;
    }

    void anImportWhoseUploadsFailEndsAndKeepsTheMessage()
    {
        QFETCH(int, files);
        QFETCH(int, refused);
        // Given a local message with files whose uploads the server refuses, and after it
        // a local message without files
        using Kestrune::Mail::MIME;
        const QString folder = QStringLiteral("MRLN-LOCAL-MAILBOX/Uploads");
        auto withFiles = message(folder, QString(), true);
        withFiles->setSubject(QStringLiteral("With files"));
        MIME root = MIME::asData(MimeType::Multipart, MimeSubtype::Mixed, {}, QString());
        root.appendChild(MIME::asData(MimeType::Text, MimeSubtype::Plain, "kept", QStringLiteral("utf-8"), 4, QString(),
            QString(), QStringLiteral("1"), QString(), QString(), QString()));
        // Part "1" is the text, so the files take i + 2: f0.bin is part "2" and f1.bin part "3".
        // Distinct ids keep the files apart in the archive.
        for (int i = 0; i < files; ++i) {
            root.appendChild(MIME::asData(MimeType::Application, MimeSubtype::OctetStream, "file bytes", QString(), 10,
                QStringLiteral("attachment"), QStringLiteral("f%1.bin").arg(i), QString::number(i + 2), QString(),
                QString(), QString()));
        }
        withFiles->appendMime(root);
        auto plain = message(folder, QString(), true);
        plain->setSubject(QStringLiteral("Plain"));
        plain->appendMime(MIME::asData(MimeType::Text, MimeSubtype::Plain, "text only", QStringLiteral("utf-8"), 9,
            QString(), QString(), QStringLiteral("1"), QString(), QString(), QString()));
        // The message with files stands first, so the plain one is reached only if the import goes
        // on after a failure.
        EmailLocalStorageSystem::instance()->addEmails({ withFiles, plain });
        // Makes sure that the files are in the archive before the import. Without this the later
        // check that they are still there would say little.
        QCOMPARE(EmailLocalStorageSystem::instance()->localEmailAttachments(withFiles).size(), files);
        // The fault sits on the endpoint that takes the uploads and does not touch messageAppend.
        // The plain message, which has nothing to upload, can therefore still be saved.
        auto fault = XimssTest::Fault::status(500, "Internal Server Error").on(XimssTest::Endpoint::SessionResource);
        f.server.server.injectFault(refused < 0 ? fault.always() : fault.times(refused));

        // When both are moved to the server
        EmailImporter importer(f.agent.get(), QStringLiteral("INBOX"), { withFiles, plain });
        QSignalSpy finished(&importer, &EmailImporter::finished);
        QSignalSpy errors(&importer, &EmailImporter::error);
        importer.start();

        // Then the import ends, the user is told of the refused upload,
        QVERIFY(finished.wait(20000));
        // Cleared as soon as the import has ended, so the faults do not hit requests made after
        // it.
        f.server.server.clearScriptsAndFaults();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!errors.isEmpty());
        QVERIFY(!errors.first().first().value<NotificationError>().header().isEmpty());
        // the message with files is not saved without them and stays local with its files,
        QCOMPARE(f.requests(QStringLiteral("messageAppend")).size(), 1);
        QVERIFY(EmailLocalStorageSystem::instance()->selectLocalEmail(withFiles->getIID()));
        QCOMPARE(EmailLocalStorageSystem::instance()->localEmailAttachments(withFiles).size(), files);
        // and the next message went to the server and left the archive.
        QTRY_VERIFY(!EmailLocalStorageSystem::instance()->selectLocalEmail(plain->getIID()));
        QCOMPARE(EmailLocalStorageSystem::instance()->selectTotalEmails(folder), 1);
    }

    void aFileWithANameTooLongForATemporaryFileGoesUpWithItsMessage()
    {
        // Given a local message whose file has a name of 300 characters (longer than a file
        // name may be on disk)
        using Kestrune::Mail::MIME;
        // 296 letters and the four characters of ".bin" make 300.
        const QString name = QString(296, QLatin1Char('n')) + QStringLiteral(".bin");
        auto local = message(QStringLiteral("MRLN-LOCAL-MAILBOX/Long"), QString(), true);
        MIME root = MIME::asData(MimeType::Multipart, MimeSubtype::Mixed, {}, QString());
        root.appendChild(MIME::asData(MimeType::Text, MimeSubtype::Plain, "kept", QStringLiteral("utf-8"), 4, QString(),
            QString(), QStringLiteral("1"), QString(), QString(), QString()));
        root.appendChild(MIME::asData(MimeType::Application, MimeSubtype::OctetStream, "long bytes", QString(), 10,
            QStringLiteral("attachment"), name, QStringLiteral("2"), QString(), QString(), QString()));
        local->appendMime(root);
        EmailLocalStorageSystem::instance()->addEmail(local);
        // (the archive keeps it as a file name may be, 255 characters with its suffix)
        const QString kept = EmailLocalStorageSystem::instance()->localEmailAttachments(local).value(0)->name();
        // The check is loose on purpose of the rule: the name must still be long and must keep its
        // suffix, while the exact cut is left to the archive. The kept name is then the one
        // expected on the server.
        QVERIFY(kept.size() > 200 && kept.endsWith(QLatin1String(".bin")));

        // When it is moved to the server
        EmailImporter importer(f.agent.get(), QStringLiteral("INBOX"), { local });
        QSignalSpy finished(&importer, &EmailImporter::finished);
        QSignalSpy errors(&importer, &EmailImporter::error);
        importer.start();

        // Then its file went up under that name and the local copy is gone.
        QVERIFY(finished.wait(20000));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(f.requests(QStringLiteral("messageAppend")).size(), 1);
        QTRY_VERIFY(!EmailLocalStorageSystem::instance()->selectLocalEmail(local->getIID()));
        // The uploaded file is recognised by its content, as its name is what is being tested.
        // Comparing whole lists also shows that the file arrived exactly once.
        QStringList uploaded;
        for (const auto& stored : f.serverMailbox(QStringLiteral("INBOX")).messages) {
            for (const auto& file : EMailFactory::create(stored.raw).getAllFiles()) {
                if (file.second.value() == "long bytes") {
                    uploaded << file.second.dispositionName();
                }
            }
        }
        QCOMPARE(uploaded, QStringList { kept });
    }

    // An opened .eml copied to a folder is the same message: replies to it still thread, and
    // an address written without a name gets none.
    void anEmlCopiedToAFolderKeepsItsMessageIdAndAddresses()
    {
        // The message is made from raw text and stored in no table, as with an opened file. Bob
        // and Carol have names, Alice and Dan do not, so both kinds of address pass through the
        // import.
        const auto email = QSharedPointer<EMail>::create(EMailFactory::create(
            "From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nCc: Carol <carol@example.test>, "
            "dan@example.test\r\nSubject: Saved plan\r\nMessage-ID: <plan-1@example.test>\r\n"
            "Date: Mon, 01 Jun 2026 10:00:00 +0000\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nThe plan.\r\n"));

        EmailImporter importer(f.agent.get(), QStringLiteral("INBOX"), { email });
        QSignalSpy finished(&importer, &EmailImporter::finished);
        importer.start();
        QVERIFY(finished.wait(10000));

        // Filled by the poll below with a copy of the stored text, so it stays valid after the
        // mailbox copy is gone. An empty value means that the message has not arrived yet.
        QByteArray raw;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                for (const auto& stored : f.serverMailbox(QStringLiteral("INBOX")).messages) {
                    if (stored.raw.contains("Subject: Saved plan")) {
                        raw = stored.raw;
                    }
                }
                return !raw.isEmpty();
            }(),
            10000);
        const EMail back = EMailFactory::create(raw);
        // The id is compared with its angle brackets. Replies refer to a message by this id, so a
        // new one would cut them off from it.
        QCOMPARE(back.getMessageId(), QStringLiteral("<plan-1@example.test>"));
        QCOMPARE(back.getTo().size(), 1);
        QCOMPARE(back.getTo().first().getPeer(), QStringLiteral("alice@example.test"));
        QCOMPARE(back.getTo().first().getRealName(), QString());
        QCOMPARE(back.getCc().size(), 2);
        QCOMPARE(back.getCc().at(0).getRealName(), QStringLiteral("Carol"));
        QCOMPARE(back.getCc().at(1).getRealName(), QString());
        // The parsed name could be empty while the text still repeats the address in quotes as a
        // display name. The raw text is searched for that form.
        QVERIFY2(!raw.contains("\"alice@example.test\""), raw.constData());
    }

    void anImportThatCannotStartAnyUploadOrSaveEndsAndTellsTheUser()
    {
        // Given messages of no table, one with a file and one without, and an importer whose
        // account is gone (no connection to upload over, no mail service to save with)
        using Kestrune::Mail::MIME;
        auto withFile = message(QStringLiteral("INBOX"));
        // Marks a message that has no row in a table, so the importer has nothing local to read
        // its file from or to delete afterwards.
        withFile->setIID(-1);
        withFile->setSubject(QStringLiteral("With a file"));
        MIME root = MIME::asData(MimeType::Multipart, MimeSubtype::Mixed, {}, QString());
        root.appendChild(MIME::asData(MimeType::Application, MimeSubtype::OctetStream, "file bytes", QString(), 10,
            QStringLiteral("attachment"), QStringLiteral("a.bin"), QStringLiteral("1"), QString(), QString(),
            QString()));
        withFile->appendMime(root);
        auto plain = message(QStringLiteral("INBOX"));
        plain->setIID(-1);
        plain->setSubject(QStringLiteral("Plain"));

        // When they are put on the server
        EmailImporter importer(nullptr, QStringLiteral("INBOX"), { withFile, plain });
        QSignalSpy finished(&importer, &EmailImporter::finished);
        QSignalSpy errors(&importer, &EmailImporter::error);
        importer.start();

        // Then the import ends once, and the user is told of each message, by its subject.
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QStringList told;
        // The first line of each error's text is the subject, cut out by taking section 0 up to
        // the line break. The list keeps the order of the errors, so the messages must be reported
        // in the order given. std::as_const keeps the loop from detaching the spy's list.
        for (const auto& arguments : std::as_const(errors)) {
            const auto error = arguments.first().value<NotificationError>();
            QCOMPARE(error.header(), QStringLiteral("The message could not be put into INBOX"));
            told << error.text().section(QLatin1Char('\n'), 0, 0);
        }
        QCOMPARE(told, (QStringList { QStringLiteral("With a file"), QStringLiteral("Plain") }));
        QCOMPARE(f.requests(QStringLiteral("messageAppend")), QStringList());

        // A stop while the next message waits for its turn ends the import once.
        EmailImporter stopped(nullptr, QStringLiteral("INBOX"), { withFile, plain });
        QSignalSpy stoppedFinished(&stopped, &EmailImporter::finished);
        stopped.start();
        // The stop comes before the event loop runs again, so the queued work of start() is still
        // pending. Processing the events then gives it the chance to end the import a second time,
        // and the count of 1 shows that it does not.
        stopped.stop();
        QCoreApplication::processEvents();
        QCOMPARE(stoppedFinished.count(), 1);
    }

    void importUploadsAStoredFileAsItIs_data()
    {
        // The data column is what the archive row holds, size is what the row says about its
        // length, with -1 for none, and uploaded is what must go to the server. The rows decide
        // when content is stored Base64 to be decoded and when it is the file itself.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("uploaded");
        // The length is given explicitly because the content begins with a zero byte, at which a
        // plain C string would end.
        QTest::newRow("the file's own bytes")
            << QByteArray("\x00\x01binary", 8) << qint64(8) << QByteArray("\x00\x01binary", 8);
        // The last line alone could be Base64, but the spaces and the comma before it could not.
        // The content is judged as a whole and goes up unchanged.
        QTest::newRow("a text whose last line looks like Base64")
            << QByteArray("Dear Ann,\nsee you\nQUJD\n") << qint64(22) << QByteArray("Dear Ann,\nsee you\nQUJD\n");
        // Four Base64 characters would decode to three bytes. The row says 4, the length of the
        // content as it stands, so it is the file itself.
        QTest::newRow("a text that is Base64 throughout, of its own size")
            << QByteArray("QUJD") << qint64(4) << QByteArray("QUJD");
        // Without its line breaks this is eight characters with one padding sign, which decode to
        // 5 bytes. That is the size the row names, so the decoded content goes up.
        QTest::newRow("Base64 of a row that names the decoded size")
            << QByteArray("aGVs\nbG8=\n") << qint64(5) << QByteArray("hello");
        QTest::newRow("Base64 of a row without a size") << QByteArray("aGVsbG8=") << qint64(-1) << QByteArray("hello");
        // The part up to the padding would decode to the 5 bytes that the row names, but more
        // characters follow it. Decoding would drop them, so the content stays as it is.
        QTest::newRow("data after the padding is no Base64")
            << QByteArray("aGVsbG8=QUJD") << qint64(5) << QByteArray("aGVsbG8=QUJD");
    }

    void importUploadsAStoredFileAsItIs()
    {
        QFETCH(QByteArray, data);
        QFETCH(qint64, size);
        QFETCH(QByteArray, uploaded);
        EmailAttachment row(QStringLiteral("a.txt"), data, size);
        row.setSize(size);
        QCOMPARE(EmailImporter::fileContent(row), uploaded);
    }

    void movingToALocalFolderRemovesOnlyTheMovedServerMessage()
    {
        // Given one message to move and one the user marked deleted in the same folder.
        auto moved = f.stored(QStringLiteral("INBOX"), {}, QStringLiteral("Moved"));
        moved->setDetails(QStringLiteral("<folderMessage>Moved</folderMessage>"));
        QVERIFY(MailDbProvider(f.mail).updateDetails(moved));
        // This message is the bystander. It carries Deleted, so emptying the folder of marked
        // messages would take it along with the moved one.
        auto marked = f.stored(QStringLiteral("INBOX"), { QStringLiteral("Deleted") });
        const QString target = QStringLiteral("MRLN-LOCAL-MAILBOX/Moved");

        menu->moveOrCopyEmails({ moved }, target, true);

        // Then the archive holds it, and the server lost that message alone, at once.
        QTRY_COMPARE(EmailLocalStorageSystem::instance()->selectTotalEmails(target), 1);
        // init() has set MoveToTrash, yet the removal must say "Immediately": the message now
        // lives in the archive, and a second copy in the Trash is not wanted. One request for one
        // message is expected.
        QTRY_COMPARE(f.requests(QStringLiteral("messageRemove")).size(), 1);
        const QString removal = f.requests(QStringLiteral("messageRemove")).first();
        QVERIFY2(removal.contains(QStringLiteral("Immediately")), qPrintable(removal));
        QTRY_VERIFY(!f.serverMailbox(QStringLiteral("INBOX")).find(moved->uid()));
        QVERIFY(f.serverMailbox(QStringLiteral("INBOX")).find(marked->uid()));
        // An expunge would remove every message marked Deleted in the folder, the user's own marks
        // included.
        QCOMPARE(f.requests(QStringLiteral("folderExpunge")), QStringList());
    }

    void emlFileNames_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("expected");
        QTest::newRow("colons are left out") << "Re: plan: v2"
                                             << "Re plan v2.eml";
        // Taking out the slashes leaves "....etcpasswd", and the leading dots are then removed as
        // well. No part of the subject can lead to another folder.
        QTest::newRow("path separators") << "../../etc/passwd"
                                         << "etcpasswd.eml";
        QTest::newRow("backslashes") << "a\\b"
                                     << "ab.eml";
        QTest::newRow("reserved characters") << "a*b?c\"d<e>f|g"
                                             << "abcdefg.eml";
        // The zero character is added as a QChar, since it cannot simply stand in the middle of a
        // literal that is read up to its end mark.
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc") + QChar(0) + "d"
                                            << "abcd.eml";
        QTest::newRow("leading dots and spaces") << " ..hidden"
                                                 << "hidden.eml";
        // Dots and spaces are trimmed as one mixed run. Removing just the spaces or just the dots
        // once would leave "name. ." or "name. " behind.
        QTest::newRow("trailing dots and spaces") << "name. . "
                                                  << "name.eml";
        QTest::newRow("empty subject") << ""
                                       << "message.eml";
        // Without the colon and the slash only spaces and a dot remain, and trimming takes those
        // too. The name then falls back to "message", as for an empty subject.
        QTest::newRow("nothing usable") << " .:/ "
                                        << "message.eml";
        QTest::newRow("unicode is kept") << QStringLiteral("Grüße 😀") << QStringLiteral("Grüße 😀.eml");
    }
    void emlFileNames()
    {
        QFETCH(QString, subject);
        QFETCH(QString, expected);
        QCOMPARE(EmailSaveFileName::fromSubject(subject), expected);
    }

    void longSubjectsFitAFileName()
    {
        const char32_t smile = 0x1F600;
        // The single letter shifts the emoji, which take 4 bytes each in UTF-8. The subject has 1
        // + 300 * 4 = 1201 bytes, and with ".eml" counted 251 remain for the stem. 1 + 62 * 4 =
        // 249 fits and 253 does not, so a cut at the bare byte limit would fall inside a
        // character.
        QString subject = QStringLiteral("a");
        for (int i = 0; i < 300; ++i) {
            subject += QString::fromUcs4(&smile, 1);
        }
        const QString name = EmailSaveFileName::fromSubject(subject);
        QVERIFY(name.endsWith(QLatin1String(".eml")));
        // The limit is counted in bytes of UTF-8, not in characters. A name of 255 emoji would be
        // about four times too long for the disk.
        QVERIFY(name.toUtf8().size() <= 255);
        // No surrogate pair is cut in half.
        QCOMPARE(QString::fromUtf8(name.toUtf8()), name);
    }

    void emlSuffixIgnoresCase_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower case") << "/x/a.eml"
                                    << "/x/a.eml";
        QTest::newRow("upper case") << "/x/a.EML"
                                    << "/x/a.EML";
        // A foreign suffix is kept and the new one put behind it. Replacing ".txt" would change a
        // name the user has typed.
        QTest::newRow("other suffix") << "/x/a.txt"
                                      << "/x/a.txt.eml";
        QTest::newRow("no suffix") << "/x/a"
                                   << "/x/a.eml";
    }
    void emlSuffixIgnoresCase()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(EmailSaveFileName::withEmlSuffix(path), expected);
    }

    void savingSeveralMessagesNeverOverwrites()
    {
        // The chosen folder lies in a folder of the test's own: the dialog then shows and
        // watches only that, not the shared temporary folder where other tests come and go.
        QTemporaryDir base;
        QVERIFY(base.isValid());
        QVERIFY(QDir(base.path()).mkdir(QStringLiteral("chosen")));
        const QDir target(base.filePath(QStringLiteral("chosen")));
        // The file takes the name that the subject "Report" would give, and its content tells
        // whether it was overwritten.
        QVERIFY(AppUtils::FileSystem::createFileWithData(target.filePath(QStringLiteral("Report.eml")), "mine"));
        // Both messages have the same subject, so they clash with the existing file and with each
        // other. The names must then become "Report (1).eml" and "Report (2).eml".
        menu->setEmails({ f.stored(), f.stored() });
        const QString folder = target.path();
        whenModal<QFileDialog>([folder](QFileDialog* dialog) {
            // The folder shown, nothing selected: a name typed into a focused name field
            // would not arrive, and the folder shown would be taken.
            dialog->setDirectory(folder);
            // QFileDialog keeps accept() protected. It is a slot, so it can still be called by
            // name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        trigger(EmailMenu::Save);
        const QString first = target.filePath(QStringLiteral("Report (1).eml"));
        const QString second = target.filePath(QStringLiteral("Report (2).eml"));
        QTRY_VERIFY(AppUtils::FileSystem::rawFileContent(first).contains("Subject: Report"));
        QTRY_VERIFY(AppUtils::FileSystem::rawFileContent(second).contains("Subject: Report"));
        QCOMPARE(
            AppUtils::FileSystem::rawFileContent(target.filePath(QStringLiteral("Report.eml"))), QByteArray("mine"));
    }

    void savingOneMessageAppendsTheSuffixWithoutOverwriting()
    {
        QTemporaryDir target;
        QVERIFY(target.isValid());
        // The chosen name "x.txt" is free, and the dialog has no reason to ask about overwriting.
        // The clash appears only once ".eml" is added, so the code that adds the suffix has to
        // look for an existing file itself.
        QVERIFY(AppUtils::FileSystem::createFileWithData(target.filePath(QStringLiteral("x.txt.eml")), "mine"));
        menu->setEmails({ f.stored() });
        const QString chosen = target.filePath(QStringLiteral("x.txt"));
        whenModal<QFileDialog>([chosen](QFileDialog* dialog) {
            dialog->selectFile(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        trigger(EmailMenu::Save);
        // The download is written under a ".part" name first and renamed when complete.
        QString other;
        // Waits until the folder holds exactly two files, one of which is neither the old file nor
        // a ".part" still being written. The new name is not fixed here; what counts is that it
        // differs from the old one and ends in ".eml". The list is cleared on each poll so that a
        // name seen earlier does not linger.
        QTRY_VERIFY([&] {
            const QStringList files = QDir(target.path()).entryList(QDir::Files);
            other.clear();
            for (const QString& file : files) {
                if (file != QLatin1String("x.txt.eml") && !file.endsWith(QLatin1String(".part"))) {
                    other = file;
                }
            }
            return files.size() == 2 && !other.isEmpty();
        }());
        QCOMPARE(
            AppUtils::FileSystem::rawFileContent(target.filePath(QStringLiteral("x.txt.eml"))), QByteArray("mine"));
        QVERIFY(!QFile::exists(chosen));
        QVERIFY2(EmailSaveFileName::hasEmlSuffix(other), qPrintable(other));
        QTRY_VERIFY(AppUtils::FileSystem::rawFileContent(target.filePath(other)).contains("Subject: Report"));
    }

    void recallAsksWithoutADestructiveDefault()
    {
        // The folder Sent and the RECALL flag are both needed for the Recall entry, as the
        // selection table shows.
        auto sent = f.stored(QStringLiteral("Sent"), { QStringLiteral("Seen"), QStringLiteral("RECALL") });
        menu->setEmails({ sent });
        auto seen = std::make_shared<SeenBox>();
        answerBox(seen, QStringLiteral("Cancel"));
        trigger(EmailMenu::Recall);
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("Recall email?"));
        QCOMPARE(seen->buttons, (QStringList { QStringLiteral("Edit"), QStringLiteral("Recall"), "Cancel" }));
        // Both Return and Escape must lead to Cancel, so that closing the box by habit does not
        // take the message back.
        QCOMPARE(seen->defaultButton, QStringLiteral("Cancel"));
        QCOMPARE(seen->escapeButton, QStringLiteral("Cancel"));
        QTest::qWait(100); // proves that nothing is recalled
        QCOMPARE(f.requests(QStringLiteral("messageSubmit")), QStringList());
        QVERIFY(composers().isEmpty());
    }

    void recallEditOpensAReplacement()
    {
        auto sent = f.stored(QStringLiteral("Sent"), { QStringLiteral("Seen"), QStringLiteral("RECALL") });
        menu->setEmails({ sent });
        auto seen = std::make_shared<SeenBox>();
        answerBox(seen, QStringLiteral("Edit"));
        trigger(EmailMenu::Recall);
        // The composer is there as soon as trigger() returns, so no waiting is needed.
        QCOMPARE(composers().size(), 1);
        MailWriterWidget* writer = composers().first();
        QCOMPARE(writer->subject(), QStringLiteral("Recall: Report"));
        // The replacement keeps the id of the sent message, which ties the two together. The mode
        // is New because the user writes a message in place of the old one and does not answer it.
        QCOMPARE(writer->recallMessageId(), sent->getMessageId());
        QCOMPARE(writer->addressTo(), sent->getTo());
        QCOMPARE(writer->mode(), MailWriterWidget::Mode::New);
    }

    void replyAddressesTheReplyToOrTheSender_data()
    {
        QTest::addColumn<QString>("replyTo");
        QTest::addColumn<QString>("expected");
        // Without a Reply-To the reply goes to the sender, name included. With one, its addresses
        // replace the sender altogether, as the second row shows by not listing Bob.
        QTest::newRow("without Reply-To") << QString() << "Bob <bob@example.test>";
        QTest::newRow("with Reply-To") << "list@example.test,carol@example.test"
                                       << "list@example.test,carol@example.test";
    }
    void replyAddressesTheReplyToOrTheSender()
    {
        QFETCH(QString, replyTo);
        QFETCH(QString, expected);
        auto email = message(QStringLiteral("INBOX"));
        if (!replyTo.isEmpty()) {
            email->setReplyTo(replyTo);
        }
        menu->setEmails({ email });
        trigger(EmailMenu::Reply);
        QCOMPARE(composers().size(), 1);
        QCOMPARE(composers().first()->mode(), MailWriterWidget::Mode::Reply);
        QCOMPARE(composers().first()->addressTo().toString(), expected);
    }

    void forwardingSeveralAsksFirst()
    {
        menu->setEmails(selection(QStringLiteral("INBOX;INBOX;INBOX")));
        auto seen = std::make_shared<SeenBox>();
        // The text must match the button's exactly, and that includes the "&" of its keyboard
        // shortcut. With "No" alone answerBox() would find no button and reject the box instead of
        // pressing one.
        answerBox(seen, QStringLiteral("&No"));
        trigger(EmailMenu::Forward);
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("Forwarding E-mails"));
        QVERIFY(seen->text.contains(QLatin1String("You have selected 3 E-mails")));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(composers().isEmpty());

        // No answer is armed this time: one message is forwarded without a question, and the
        // composer is open when trigger() returns.
        menu->setEmails(selection(QStringLiteral("INBOX")));
        trigger(EmailMenu::Forward);
        QCOMPARE(composers().size(), 1);
        QCOMPARE(composers().first()->mode(), MailWriterWidget::Mode::Forward);
    }

    // The tool bars' Forward button: a server message is forwarded as the account says, a
    // local one (no server copy to attach) always inline, and the button can be pressed.
    void theForwardButtonForwardsALocalMessageInline()
    {
        // With this setting a server message is forwarded as an attachment, so ForwardInline for
        // the local message can only come from the message being local.
        prefs()->setValue(QStringLiteral("ForwardMessagesInline"), QStringLiteral("NO"), false);
        QTRY_VERIFY(!f.manager->getSettings()->forwardInline());
        menu->setEmails(selection(QStringLiteral("INBOX")));
        QCOMPARE(menu->forwardButtonAction(), EmailMenu::Forward);
        auto local = archived();
        QVERIFY(local);
        menu->setEmails({ local });
        QCOMPARE(menu->forwardButtonAction(), EmailMenu::ForwardInline);
        QVERIFY(menu->action(menu->forwardButtonAction())->isEnabled());
        // The same slot handles the button whatever is selected, and it must follow
        // forwardButtonAction() rather than the account's setting.
        menu->onEmailForwardTopBtn();
        QCOMPARE(composers().size(), 1);
        QCOMPARE(composers().first()->mode(), MailWriterWidget::Mode::ForwardInline);
    }

    void forwardInlineTakesExactlyOneMessage()
    {
        menu->setEmails(selection(QStringLiteral("INBOX;INBOX")));
        // The slot is called directly and not through its entry, which is disabled for two
        // messages. So it has to check the number of messages itself.
        menu->onEmailForwardInline();
        QVERIFY(composers().isEmpty());
        menu->setEmails(selection(QStringLiteral("INBOX")));
        menu->onEmailForwardInline();
        QCOMPARE(composers().size(), 1);
        QCOMPARE(composers().first()->subject(), QStringLiteral("Fwd: Report"));
    }

    void taskTakesTheMessageApart()
    {
        auto email = message(QStringLiteral("INBOX"));
        email->setTo(QStringLiteral("alice@example.test,carol@example.test"));
        email->setUID(42);
        email->appendMime(Kestrune::Mail::MIME::asData(
            MimeType::Text, MimeSubtype::Plain, QByteArrayLiteral("Plain only."), QStringLiteral("utf-8")));
        // The task module's composer as it registers itself in the compose registry.
        struct TaskComposer : TaskComposeSdk::Factory
        {
            // Keeps what the menu hands over, so the test can look at it after the action. The
            // default value stays if compose() is not called, and the subject check then fails.
            TaskComposeSdk::Payload received;
            void compose(TaskComposeSdk::Payload payload) override { received = std::move(payload); }
        };
        const auto composer = QSharedPointer<TaskComposer>::create();
        TaskComposeSdk::Register(composer);
        menu->setEmails({ email });
        trigger(EmailMenu::CreateTask);
        // Removed before the checks, as a failing one returns at once and would leave this local
        // composer registered for later tests.
        TaskComposeSdk::Remove(composer);
        const TaskComposeSdk::Payload& received = composer->received;
        QCOMPARE(received.subject, QStringLiteral("Report"));
        // A message of plain text only gives its text to the task.
        QCOMPARE(received.description, QStringLiteral("Plain only."));
        QCOMPARE(received.uid, 42);
        QCOMPARE(received.mailbox, QStringLiteral("INBOX"));
        QStringList participants;
        for (const auto& address : received.addresses) {
            participants << address.getPeer();
        }
        // The sender comes first, followed by the recipients in the order of the To field.
        QCOMPARE(participants, (QStringList { "bob@example.test", "alice@example.test", "carol@example.test" }));

        // The zero byte in the middle is part of the test. sizeof minus 1 drops only the
        // terminator, so the array has 29 bytes: 24 of markup, the zero and "tail". The expected
        // "Hello team" shows that the text ends at the zero byte and that the HTML part is
        // preferred to the plain one.
        static const char html[] = "<p>Hello <b>team</b></p>\0tail";
        email->appendMime(Kestrune::Mail::MIME::asData(
            MimeType::Text, MimeSubtype::Html, QByteArray(html, sizeof(html) - 1), QStringLiteral("utf-8")));
        QCOMPARE(std::get<3>(DecomposeEmail(*email)), QStringLiteral("Hello team"));
    }

    void ruleAndSearchComeFromTheFirstMessage()
    {
        auto email = message(QStringLiteral("INBOX"));
        // An empty subject is the edge case here: the rule must still be made and the search still
        // be requested, with an empty text.
        email->setSubject(QString());
        QSignalSpy rules(menu, &EmailMenu::mailRuleRequested);
        QSignalSpy searches(menu, &EmailMenu::subjectToSearch);
        menu->setEmails({ email });
        trigger(EmailMenu::CreateMailRule);
        trigger(EmailMenu::SearchBySubject);
        QCOMPARE(rules.count(), 1);
        // The rule made from the message: its subject, sender and recipients, filed and final,
        // the subject as comment and no name (the user gives one in the editor).
        const auto rule = rules.first().first().value<QSharedPointer<MailRule>>();
        // Turns conditions and actions into one list of words, so that their number, order and
        // content can be compared in a single step.
        QStringList parts;
        for (const auto& condition : rule->conditions()) {
            parts << QStringLiteral("%1 %2 %3")
                         .arg(condition->name(), condition->conditionOperatorInfo().name(), condition->text());
        }
        for (const auto& action : rule->actions()) {
            parts << action->name();
        }
        // The empty subject leaves "Subject is " with its space at the end, and message() sets no
        // recipients, so the To condition ends in the same way. The bar separates the parts: three
        // conditions, then two actions.
        QCOMPARE(parts.join(QLatin1Char('|')),
            QStringLiteral("Subject is |From in %1|To in %2|Store in|Stop Processing")
                .arg(email->getFrom().getPeer(),
                    email->getTo().isEmpty() ? QString() : email->getTo().first().getPeer()));
        QVERIFY(rule->name().isEmpty());
        QCOMPARE(searches.count(), 1);
        QCOMPARE(searches.first().first().toString(), QString());
        // With nothing selected the slot must stay silent. It is called directly, since its entry
        // is disabled then, and the count remains 1.
        menu->setEmails({});
        menu->onSearchBySubject();
        QCOMPARE(searches.count(), 1);
    }

    void redirectSendsToTheChosenRecipients()
    {
        auto email = f.stored();
        menu->setEmails({ email });
        // The text is empty but not null. answerDialog() rejects the dialog for a null text, so
        // QString() would test cancelling, while this accepts the dialog without a recipient.
        answerDialog<MailRedirectSelectorDialog>(QString(""));
        trigger(EmailMenu::Redirect);
        QTest::qWait(100); // proves that an empty answer redirects nothing
        QCOMPARE(f.requests(QStringLiteral("messageRedirect")), QStringList());

        answerDialog<MailRedirectSelectorDialog>(QStringLiteral("carol@example.test"));
        trigger(EmailMenu::Redirect);
        QTRY_COMPARE(f.requests(QStringLiteral("messageRedirect")).size(), 1);
        // The request is compared in full. markRedirected=yes distinguishes a redirect by the user
        // from a spam report, which sends the same request with "no".
        QCOMPARE(f.requests(QStringLiteral("messageRedirect")).first(),
            QStringLiteral("messageRedirect folder=%1 uid=%2 markRedirected=yes [To:carol@example.test]")
                .arg(Mailbox::fetchViewName(QStringLiteral("INBOX")), QString::number(email->uid())));
    }

    void spamReportsRedirectThenMoveToJunk()
    {
        // Given a server that names a spam address but no not-spam address,
        const QString strings = XIMSSStrings::stringsFilePath(f.agent->getConnectionInfo());
        QVERIFY(QDir().mkpath(QFileInfo(strings).absolutePath())); // start-up makes the database folder
        QVERIFY(AppUtils::FileSystem::createFileWithData(
            strings, "<strings><string name=\"SpamFalseNegativeReportEmail\">spam@example.test</string></strings>"));
        auto junk = f.stored(QStringLiteral("Junk"));
        auto inbox = f.stored();
        menu->setEmails({ junk, inbox });
        // The spam entry is offered because one of the two messages lies outside Junk. The
        // not-spam entry stays hidden, as the strings file names no address for it.
        QVERIFY(menu->action(EmailMenu::MarkAsSpam)->isVisible());
        QVERIFY(menu->action(EmailMenu::MarkAsSpam)->isEnabled());
        QVERIFY(!menu->action(EmailMenu::MarkAsNotSpam)->isVisible());
        // when the selection is reported as spam and as not spam,
        trigger(EmailMenu::MarkAsNotSpam);
        // The not-spam action ran first, and it is hidden for lack of an address, so it must not
        // send anything. The single redirect expected below would otherwise become two.
        trigger(EmailMenu::MarkAsSpam);
        // then only the message outside Junk is redirected, unmarked, and then moved to Junk.
        QTRY_COMPARE(f.requests(QStringLiteral("messageMove")).size(), 1);
        // The file is removed before the remaining checks, so that a failing one does not leave
        // the spam address for tests that expect none.
        QFile::remove(strings);
        QCOMPARE(f.requests(QStringLiteral("messageRedirect")),
            QStringList { QStringLiteral("messageRedirect folder=%1 uid=%2 markRedirected=no [To:spam@example.test]")
                              .arg(Mailbox::fetchViewName(QStringLiteral("INBOX")), QString::number(inbox->uid())) });
        // Junk ends with the message it had and the one moved there, which makes 2, and INBOX is
        // empty.
        QTRY_COMPARE(f.serverMailbox(QStringLiteral("Junk")).messages.size(), 2);
        QCOMPARE(f.serverMailbox(QStringLiteral("INBOX")).messages.size(), 0);
    }

    void tagChipsToggleTheTagOfTheFirstMessage()
    {
        const auto chips = menu->messageTagsQWidgetActions();
        const auto tags = f.manager->getSettings()->allMessageTags();
        QCOMPARE(chips.size(), tags.size());
        if (chips.isEmpty()) {
            QSKIP("the account has no tags");
        }
        auto email = f.stored();
        menu->setEmails({ email });
        // A widget action creates its widget when it is added to a menu or another container. The
        // test needs such a holder to have a label whose checked state it can read.
        QMenu holder;
        holder.addAction(chips.first());
        holder.show();
        // Looks the label up on every call, so it also works if the widget has been replaced.
        // Without a label the answer is false.
        const auto hasTag = [&holder] {
            auto* label = holder.findChild<MailLabelWidget*>();
            return label && label->isChecked();
        };
        QVERIFY(!hasTag());
        // The signal is emitted directly, which tests the menu's reaction and not the mouse
        // handling of the chip.
        Q_EMIT chips.first()->clicked();
        QTRY_COMPARE(f.requests(QStringLiteral("messageMark")).size(), 1);
        QVERIFY(f.requests(QStringLiteral("messageMark")).first().contains(tags.first().name()));
        QTRY_VERIFY(email->hasCustomFlag(tags.first()));
        // Selecting the message again makes the menu read its flags anew, and the chip must then
        // show the tag as set.
        menu->setEmails({ email });
        QVERIFY(hasTag());
    }
};

// Supplies main() with a QApplication, which the widgets here need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestEmailMenu)
#include "tst_emailmenu.moc"
