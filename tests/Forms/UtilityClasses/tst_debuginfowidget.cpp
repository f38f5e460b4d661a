// The developer's inspection window: section layout, appending and closing.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/DebugInfoWidget.h"

#include "Contacts/Models/ContactsFolderModel.h"
#include "Mail/EMail.h"
#include "Mail/MailboxItem.h"
#include "Storage/StorageFileDirItem.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Types/Contacts/Peer.h"
#include "Types/Contacts/RosterPeer.h"
#include "Types/Mail/Mailbox.h"

#include <QtTest/QtTest>

using namespace ControlsTest;

// The tests hand objects of different types to setObject and compare the resulting plain text.
// Section titles are recognised by their "=" padding and sub-titles by "-", so the tests rebuild
// the structure of a dump from the first character of its lines. The layout itself is fixed by the
// first test, and the others rely on it.
class DebugInfoWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }

    void sectionsAreCentredTitlesAndPaddedLabels()
    {
        // The calls are chained, and their order is the order of the lines. The values are a
        // string, a 64-bit number, a bool and a pointer, so each way of formatting is covered.
        const QString text = DebugInfoWidget::Section(QStringLiteral("[ Email ]"))
                                 .line(QStringLiteral("Subject"), QStringLiteral("Hi"))
                                 .line(QStringLiteral("A label longer than twenty-five"), qint64(7))
                                 .line(QStringLiteral("Seen?"), true)
                                 .address(QStringLiteral("Instance"), nullptr)
                                 .subTitle(QStringLiteral("Flags"))
                                 .text();
        const QStringList lines = text.split(QLatin1Char('\n'));
        // A title is centred in 80 columns. "[ Email ]" has 9 characters, which leaves 71: 35 go
        // to the left and the odd one makes 36 on the right.
        QCOMPARE(
            lines.at(0), QString(35, QLatin1Char('=')) + QStringLiteral("[ Email ]") + QString(36, QLatin1Char('=')));
        QCOMPARE(lines.at(0).size(), 80);
        // Labels are padded to 25 characters before the arrow. "Subject" has 7 and gets 18 blanks,
        // plus the one that belongs to the arrow.
        QCOMPARE(lines.at(1), QStringLiteral("Subject                   -> Hi"));
        // A label of 31 characters is neither cut nor padded; its arrow just moves to the right.
        QCOMPARE(lines.at(2), QStringLiteral("A label longer than twenty-five -> 7"));
        QCOMPARE(lines.at(3), QStringLiteral("Seen?                     -> true"));
        // A null pointer is printed as an address and is not left out.
        QCOMPARE(lines.at(4), QStringLiteral("Instance                  -> 0x0"));
        QCOMPARE(lines.at(5).size(), 80);
        QVERIFY(lines.at(5).startsWith(QStringLiteral("-------")));
    }

    void dumpsAccumulateInOrder()
    {
        DebugInfoWidget widget;
        QCOMPARE(widget.windowTitle(), QStringLiteral("Debug Info Display"));
        // A second call appends to the text and does not replace it.
        widget.setObject(QSharedPointer<Peer>::create(QStringLiteral("alice@example.test"), QStringLiteral("Alice")));
        widget.setObject(QSharedPointer<Peer>::create(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        const QString text = widget.text();
        // indexOf gives -1 for a missing text, so the count of two titles below is needed too: it
        // shows that both dumps are there.
        QVERIFY(text.indexOf(QStringLiteral("alice@example.test")) < text.indexOf(QStringLiteral("bob@example.test")));
        QCOMPARE(text.count(QStringLiteral("[ Peer ]")), 2);
        QVERIFY(text.contains(QStringLiteral("Display Name              -> Bob")));
    }

    // The dump goes from the derived type to its base: the card's own fields come first, then the
    // fields it shares with a plain peer.
    void contactCardGivesItsOwnSectionThenThePeerSection()
    {
        DebugInfoWidget widget;
        auto card = QSharedPointer<ExtendedPeer>::create(QStringLiteral("eve@far.test"), QStringLiteral("Eve"));
        card->setIID(12);
        card->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("eve@far.test")));
        card->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("eve@work.test")));
        card->addPhone(ExtendedPhone(ExtendedPhone::Cell, QStringLiteral("+1 555")));
        widget.setObject(card);
        const QString text = widget.text();
        QVERIFY(text.indexOf(QStringLiteral("[ ExtendedPeer ]")) < text.indexOf(QStringLiteral("[ Peer ]")));
        // The line break is part of the expected text, so the value has to end there; "12" would
        // not match "123".
        QVERIFY(text.contains(QStringLiteral("IID                       -> 12\n")));
        QVERIFY(text.contains(QStringLiteral("Avatar?                   -> false\n")));
        // Several addresses share one line, in the order in which they were added.
        QVERIFY(text.contains(QStringLiteral("Emails                    -> eve@far.test, eve@work.test\n")));
        QVERIFY(text.contains(QStringLiteral("Phones                    -> +1 555\n")));
    }

    void contactListItemGivesFivePlainLines()
    {
        DebugInfoWidget widget;
        auto card = QSharedPointer<AddressPeer>::create(QStringLiteral("bo@x.test"), QStringLiteral("Bo"));
        card->setFolderName(QStringLiteral("Contacts"));
        card->setIID(0);
        ContactPeerItem item(card);
        widget.setObject(&item);
        // A list item is dumped without a title or labels: address, name, folder, IID and a
        // closing number that this test does not set. An exact comparison works because nothing
        // else has been added to the window.
        QCOMPARE(widget.text(), QStringLiteral("bo@x.test\nBo\nContacts\n0\n2"));
    }

    void folderItemsAddTheirFolderWhenTheyHaveOne_data()
    {
        QTest::addColumn<bool>("contacts");
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("contact folder without folder") << true << false << QStringList { "[ ContactNodeItem ]" };
        QTest::newRow("contact folder with folder")
            << true << true << QStringList { "[ ContactNodeItem ]", "[ Mailbox ]" };
        QTest::newRow("mail folder without folder") << false << false << QStringList { "[ MailboxItem ]" };
        QTest::newRow("mail folder with folder") << false << true << QStringList { "[ MailboxItem ]", "[ Mailbox ]" };
    }
    void folderItemsAddTheirFolderWhenTheyHaveOne()
    {
        QFETCH(bool, contacts);
        QFETCH(bool, withFolder);
        QFETCH(QStringList, sections);
        DebugInfoWidget widget;
        auto folder = QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Books/Friends"));
        // The count is set on the folder and not on the item, so it can appear in the dump just
        // when the folder's own section is there.
        folder->setUnseen(3);
        // The items live inside the branches and are gone when the text is read below. The widget
        // must therefore turn them into text during setObject and not keep the pointer.
        if (contacts) {
            ContactFolderItem item;
            if (withFolder)
                item.setMailbox(folder);
            widget.setObject(&item);
        } else {
            MailboxItem item(nullptr);
            item.setFullName(QStringLiteral("Books/Friends"));
            if (withFolder)
                item.setMailbox(folder);
            widget.setObject(&item);
        }
        // Collects the section titles: lines that start with "=", with the padding removed, so
        // that a full title line becomes "[ Mailbox ]".
        QStringList titles;
        for (const QString& line : widget.text().split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1Char('=')))
                titles << QString(line).remove(QLatin1Char('='));
        QCOMPARE(titles, sections);
        QCOMPARE(widget.text().contains(QStringLiteral("Unseen count              -> 3")), withFolder);
    }

    void storageRowsAddTheirEntryAsFileOrFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("row without entry") << "none" << QStringList { "[ StorageFileDirItem ]" };
        QTest::newRow("file") << "file"
                              << QStringList { "[ StorageFileDirItem ]", "[ StorageBase ]", "[ StorageFile ]" };
        QTest::newRow("folder") << "folder"
                                << QStringList { "[ StorageFileDirItem ]", "[ StorageBase ]", "[ StorageFileDir ]" };
    }
    void storageRowsAddTheirEntryAsFileOrFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, sections);
        auto root = QSharedPointer<Kestrune::Storage::StorageFileDir>::create();
        // Stays null for the "none" row, which is the case of a row without an entry.
        QSharedPointer<Kestrune::Storage::StorageBase> entry;
        if (kind == QLatin1String("file"))
            entry = QSharedPointer<Kestrune::Storage::StorageFile>::create(QStringLiteral("docs"),
                QStringLiteral("plan.pdf"), root, 4096, QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
        else if (kind == QLatin1String("folder"))
            entry = QSharedPointer<Kestrune::Storage::StorageFileDir>::create(
                QStringLiteral("docs"), QStringLiteral("old"), root);
        // Without an entry the row is a path item: a folder on the way to an entry.
        StorageFileDirItem item(entry);
        if (!entry)
            item.setFullName(QStringLiteral("/a/b"));
        // The widget comes after the item here, so the item outlives it.
        DebugInfoWidget widget;
        widget.setObject(&item);
        QStringList titles;
        for (const QString& line : widget.text().split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1Char('=')))
                titles << QString(line).remove(QLatin1Char('='));
        QCOMPARE(titles, sections);
        // The size belongs to the file section, so 4096 must be missing from both other dumps.
        QCOMPARE(
            widget.text().contains(QStringLiteral("Size                      -> 4096")), kind == QLatin1String("file"));
        // A row without an entry counts as a folder too, so the file is the one case that does not
        // say true.
        QCOMPARE(
            widget.text().contains(QStringLiteral("Is Dir?                   -> true")), kind != QLatin1String("file"));
    }

    void rosterContactShowsItsPresenceFields()
    {
        auto peer = QSharedPointer<RosterPeer>::create(
            QStringLiteral("bob@example.test"), QStringLiteral("Bob"), QStringLiteral("Team"));
        DebugInfoWidget widget;
        widget.setObject(peer);
        const QString text = widget.text();
        // The "=" signs on both sides show that the name stands in a padded title and not
        // somewhere in a value.
        QVERIFY(text.startsWith(QStringLiteral("=")) && text.contains(QStringLiteral("=[ RosterPeer ]=")));
        QVERIFY2(text.contains(QStringLiteral("Group                     -> Team")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Has VCard?                -> false")));
        // The status is printed as the number of the enum value. The test takes that number from
        // the enum, so a renumbering does not break it.
        QVERIFY(text.contains(QStringLiteral("Subscribe Status          -> %1").arg(int(RosterPeer::NotReceived))));
    }

    void mailSectionGroupsItsFields()
    {
        auto mail = QSharedPointer<Kestrune::Mail::EMail>::create(
            QStringLiteral("INBOX"), Kestrune::Mail::Address(QStringLiteral("ann@x.test"), QStringLiteral("Ann")));
        mail->setSubject(QStringLiteral("Plan"));
        // format works without a window, which lets this test look at the text alone.
        const QStringList lines = DebugInfoWidget::format(mail).split(QLatin1Char('\n'));
        QStringList subTitles;
        for (const QString& line : lines)
            if (line.startsWith(QLatin1Char('-')))
                subTitles << QString(line).remove(QLatin1Char('-'));
        QCOMPARE(subTitles, (QStringList { "Data", "Participants", "Email Content", "Flags" }));
        QVERIFY(lines.contains(QStringLiteral("Mailbox Name              -> INBOX")));
        QVERIFY(lines.contains(QStringLiteral("Subject                   -> Plan")));
        QVERIFY(lines.contains(QStringLiteral("Seen?                     -> false")));
        // The text ends with a line break, so splitting leaves an empty last element, and the last
        // real line is the one before it.
        QCOMPARE(lines.last(), QString());
        QVERIFY(lines.at(lines.size() - 2).startsWith(QStringLiteral("Calendar?")));
    }

    void escapeClosesAndDeletesTheWindow()
    {
        // The window deletes itself, so it must come from the heap. The test sets no attribute for
        // this; the behaviour has to come from the widget.
        QPointer<DebugInfoWidget> widget = new DebugInfoWidget;
        widget->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(widget));
        QTest::keyClick(widget, Qt::Key_Escape);
        // Deletion may wait for the event loop, so the pointer is polled until it turns null.
        QTRY_VERIFY(widget.isNull());
    }
};

QTEST_MAIN(DebugInfoWidgetTest)
#include "tst_debuginfowidget.moc"
