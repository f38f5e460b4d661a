/*
 * Checks the notification window, its cards and the rules that decide when a card appears. Tests
 * either build a card directly or create a NotificationManager and feed it: some call its slots,
 * others emit the signals of an account, the account registry or a module manager that they have
 * connected to it. What a click asks of the application lands in the shared FakeHost, which is
 * installed once and emptied before each test. Two registered accounts are shared by the whole
 * run, so a test that changes the current account relies on init() to set it back. Errors reported
 * through an account must travel as signals, because the card goes to the account that emitted
 * them.
 */
#include "../../Support/WindowWaits.h"
#include "Forms/Notification/NotificationBase.h"
#include "Forms/Notification/NotificationHost.h"
#include "Forms/Notification/NotificationManager.h"
#include "Forms/Notification/Notifications.h"

#include "../../Support/ThemeTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/EventAlarmController.h"
#include "Chat/DialogsManager.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Mail/EMail.h"
#include "Mail/MailManager.h"
#include "Storage/StorageManager.h"
#include "Transactions/Transaction.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/XIMSSAlert.h"
#include "Types/Mail/Address.h"

#include <QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtSql/QSqlDatabase>
#include <QtTest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

using Kestrune::Calendars::Alarm;
using Kestrune::Calendars::CalendarEvent;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Address;
using Kestrune::Mail::EMail;
using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;

namespace {

// Builds an event whose alarm stands trigger seconds before the start: 300 with a start at 10:05
// means 10:00, and 0 means the start itself. A trigger of -1 stands for an event without an alarm.
// The value is narrowed to int, so only small numbers belong here.
QSharedPointer<CalendarEvent> eventOf(
    const QString& summary, const QDateTime& start, const QDateTime& end, qint64 trigger)
{
    auto event = QSharedPointer<CalendarEvent>::create();
    event->setSummary(summary);
    event->setDateStart(start);
    event->setDateEnd(end);
    event->setAlarm(Alarm(int(trigger)));
    return event;
}

/// Records what the cards ask of the main window.
class FakeHost : public NotificationHost
{
public:
    // Requests in the order they came. Tests compare the whole list, so an unexpected extra
    // request fails them too.
    QStringList calls;
    // The peer whose dialog counts as open before the user. While it is empty no named peer
    // matches, so messages are not held back on its account.
    QString shownDialog;
    bool isTalkDialogShown(const QString& peer) const override { return peer == shownDialog; }
    void activateDialog(const QString& peer) override { calls << QStringLiteral("dialog ") + peer; }
    void activateCoreWindow() override { calls << "core"; }
    void activateMail() override { calls << "mail"; }
    void activateTalk() override { calls << "talk"; }
    void activateChatV2() override { calls << "chat"; }
    void openEmail(XIMSSAgent* agent, QSharedPointer<EMail> email) override
    {
        // Account and subject are both recorded, so a test can tell that the mail was opened for
        // its own account and not for the current one.
        calls << QStringLiteral("open %1 %2").arg(agent->peer(), email->getSubject());
    }
};

// Makes a mail that passes for a new unread one in the inbox from Ann. The id is what the cards
// match on: a second object with the same id stands for the same mail in the update and removal
// tests, even with another subject or none.
QSharedPointer<EMail> mail(int id, const QString& subject, const QString& mailbox = QStringLiteral("INBOX"),
    const Address& from = Address(QStringLiteral("ann@example.test"), QStringLiteral("Ann")))
{
    auto email = QSharedPointer<EMail>::create(mailbox, from);
    email->setIID(id);
    email->setSubject(subject);
    return email;
}

// Makes one message of a talk. The peer is the other side of the talk, or the room, and the sender
// is who wrote this message; the two differ in a room, and the card tests depend on that.
QSharedPointer<DialogHistoryNote> note(
    const QString& peer, const QString& sender, const QString& text, bool fromMe = false)
{
    auto made = QSharedPointer<DialogHistoryNote>::create();
    made->setPeer(peer);
    made->setSender(sender);
    made->setText(text);
    made->setFromMe(fromMe);
    return made;
}

// The position in the list selects the kind, in the order of the parameters. In each number 1 is
// the banner, 2 the sound and 4 the blinking, so 7 turns all three on and 1 gives a silent card.
QList<NotifyFlags> flags(int mail, int message, int friendFlags, int error, int utility)
{
    return { NotifyFlags(mail), NotifyFlags(message), NotifyFlags(friendFlags), NotifyFlags(error),
        NotifyFlags(utility) };
}

/// A transaction error as the request engine reports it.
NotificationError requestError(const QString& header, int code, const QString& text, Transaction::Priority priority)
{
    // The response code and text are set before the error info is built from the transaction,
    // because the info is made from what the transaction holds at that moment. The text is passed
    // a second time as the error's own text.
    Transaction transaction(priority, nullptr);
    transaction.setResponseCode(code);
    transaction.setResponseText(text);
    return NotificationError(header, text, TransactionErrorInfo(&transaction));
}

/// Counts the events of one type that reach the objects it filters.
class EventCounter : public QObject
{
public:
    // The counter starts nothing by itself: it must be installed with installEventFilter() on the
    // object to watch. The int belongs to the caller and has to outlive the filter.
    EventCounter(QEvent::Type type, int* count)
        : m_type(type)
        , m_count(count)
    {
    }

protected:
    // Counts and then hands the event to the base class, which returns false, so the watched
    // object still receives it and behaves as it would without the counter.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type) {
            ++*m_count;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    int* m_count;
};

} // namespace

/// The notification window and its cards on the offscreen platform, with accounts that
/// are registered in a real account registry (no server: their sign-in is reported to it).
class TestNotifications : public QObject
{
    Q_OBJECT

private:
    // Holds the registry's data for the run and is deleted with the test object, so one run leaves
    // no accounts behind for the next.
    QTemporaryDir m_dir;
    XIMSSAgent* m_ann = nullptr;
    XIMSSAgent* m_ben = nullptr;
    FakeHost m_host;

    XIMSSAgent* registerAccount(const QString& login)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("example.test"), login, QStringLiteral("pw"), 1);
        info->setUserName(login + QStringLiteral("@example.test"));
        XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
        // The spy has to exist before authorized() is emitted, since the registry answers during
        // that emit and an earlier agentAdded would go uncounted.
        QSignalSpy added(AgentManager::instance(), &AgentManager::agentAdded);
        Q_EMIT agent->authorized();
        return added.count() == 1 ? agent : nullptr;
    }

    // Finds a label inside the card by its object name, or gives null when there is none. The
    // names are those set in the card's own code, so renaming a label there breaks these tests.
    static QLabel* label(NotificationBase* card, const char* name)
    {
        return card->findChild<QLabel*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The registry needs its data directory before accounts can be created in it, so this
        // comes first. A failed check here ends the run before the tests, which use both accounts
        // without looking at them again.
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false));
        m_ann = registerAccount(QStringLiteral("ann"));
        m_ben = registerAccount(QStringLiteral("ben"));
        QVERIFY(m_ann && m_ben);
        NotificationHost::setInstance(&m_host);
    }

    // Qt Test calls this before every test function and every data row. Several tests leave m_ben
    // as the current account after a click, while others expect cards without an account of their
    // own to go to m_ann.
    void init()
    {
        m_host.calls.clear();
        m_host.shownDialog.clear();
        AgentManager::instance()->setCurrentAgentPeer(m_ann->peer());
    }

    // The card

    void cardEndsAfterItsDurationAndPausesWhileHovered()
    {
        NotificationBase card(QStringLiteral("Title"), QStringLiteral("Text"));
        QSignalSpy finished(&card, &NotificationBase::finished);
        card.displayWithDefaultTimer();
        QVERIFY(card.timer().isActive());
        // The default display time is ten seconds; the timer counts in milliseconds.
        QCOMPARE(card.timer().interval(), 10000);

        // The argument is in seconds, so 1 gives an interval of 1000 ms. The display is started
        // anew with the short time to keep the test quick.
        card.displayNotification(1);
        // The pointer's arrival and departure are sent as events, so the test does not depend on
        // where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&card, &enter);
        QVERIFY(!card.timer().isActive());
        card.resetTimer(); // paused: nothing restarts
        QVERIFY(!card.timer().isActive());
        QTest::qWait(1300); // longer than the short interval: proves that the paused card stays
        QCOMPARE(finished.count(), 0);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&card, &leave);
        // Leaving starts the full interval again and not the rest of it: 1000 ms, however long the
        // pointer stayed on the card.
        QCOMPARE(card.timer().interval(), 1000);
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(card.isHidden());
        QTest::qWait(1200); // proves that the card does not finish twice
        QCOMPARE(finished.count(), 1);
    }

    // A permanent card has no display time to resume. Entering, leaving and resetTimer() all run
    // through the code that restarts a timed card, and none of them may start the timer here. Only
    // finishNotification() ends the card.
    void permanentCardStaysUntilFinished()
    {
        NotificationBase card;
        QSignalSpy finished(&card, &NotificationBase::finished);
        card.displayPermanently();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&card, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&card, &leave);
        card.resetTimer();
        QVERIFY(!card.timer().isActive());
        card.finishNotification();
        QCOMPARE(finished.count(), 1);
        // Leaving again after the end cannot restart it.
        QApplication::sendEvent(&card, &leave);
        QVERIFY(!card.timer().isActive());
    }

    // Clicks count only once they are accepted, and then only those of the left button. The first
    // two clicks fail on one condition each: the first comes before setAcceptClicks(), the second
    // uses the right button. A single count of 0 covers both.
    void clicksAndPicture()
    {
        NotificationBase card(QStringLiteral("<b>Title</b>"), QStringLiteral("<img src=x>"));
        card.show();
        QSignalSpy clicked(&card, &NotificationBase::clicked);
        QTest::mouseClick(&card, Qt::LeftButton);
        card.setAcceptClicks(true);
        QTest::mouseClick(&card, Qt::RightButton);
        QCOMPARE(clicked.count(), 0);
        QTest::mouseClick(&card, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);

        // Text from outside is shown as it is.
        QCOMPARE(label(&card, "titleLbl")->textFormat(), Qt::PlainText);
        // With plain text the "<img src=x>" given above stays visible characters. Left to guess
        // the format, a QLabel could treat it as rich text and try to load the image.
        QCOMPARE(label(&card, "textLbl")->textFormat(), Qt::PlainText);
        QCOMPARE(card.title(), QStringLiteral("<b>Title</b>"));

        // A picture shows the image label and a null pixmap hides it again, so a card whose
        // picture is taken away keeps no empty space for it.
        QPixmap picture(64, 64);
        picture.fill(Qt::red);
        card.setPixmap(picture);
        QVERIFY(label(&card, "imgLbl")->isVisible());
        card.setPixmap(QPixmap());
        QVERIFY(!label(&card, "imgLbl")->isVisible());
        // The card keeps its size of 340 by 66 after the picture has come and gone. The placement
        // and window height tests reckon with the same two numbers.
        QCOMPARE(card.size(), QSize(340, 66));
    }

    // The kinds

    void unreadMailCard()
    {
        // The manager has no server behind it. The test emits its signals by hand, and the card
        // listens to them to follow changes and removals of the mails it lists.
        MailManager mails(m_ann);
        NotificationUnreadEmailWidget card(&mails);
        // The sender's name is a single space. Such a name counts as missing, so the title falls
        // back to the address.
        card.append(mail(1, QStringLiteral("Lunch?"), QStringLiteral("INBOX"),
            Address(QStringLiteral("joe@x.test"), QStringLiteral(" "))));
        // A null mail is left out of the list and does not count, hence the size of 1.
        card.append(QSharedPointer<EMail>());
        QCOMPARE(card.emails().size(), 1);
        card.updateTitleAndText();
        QCOMPARE(card.title(), QStringLiteral("joe@x.test"));
        QCOMPARE(card.text(), QStringLiteral("Lunch?"));

        // With one mail the card shows its sender and subject. From two on it shows the number in
        // both title and text, here 3.
        card.append(mail(2, QStringLiteral("b")));
        card.append(mail(3, QStringLiteral("c")));
        card.updateTitleAndText();
        QCOMPARE(card.title(), QStringLiteral("3 unread E-mails"));
        QCOMPARE(card.text(), QStringLiteral("You have 3 unread E-mails"));

        // An update without details copies only the headers; title and text wait.
        auto changed = mail(1, QStringLiteral("Lunch at noon"));
        // The update is a different object with id 1. The card finds its own entry by that id and
        // keeps it in first place.
        Q_EMIT mails.emailUpdated(changed);
        QCOMPARE(card.emails().first()->getSubject(), QStringLiteral("Lunch at noon"));
        QCOMPARE(card.title(), QStringLiteral("3 unread E-mails"));

        QSignalSpy finished(&card, &NotificationBase::finished);
        // The removed mail is named by its id alone, its subject being empty. Unlike an update, a
        // removal renews the title at once: 3 less 1 gives 2.
        Q_EMIT mails.emailRemoved(mail(2, QString()));
        QCOMPARE(card.title(), QStringLiteral("2 unread E-mails"));
        // An id the card does not hold changes nothing, so removals of mails read elsewhere cannot
        // end the card early.
        Q_EMIT mails.emailRemoved(mail(99, QString()));
        QCOMPARE(card.emails().size(), 2);
        // Removing the last two empties the card, and an empty card finishes. The count of 1 also
        // shows that it did not finish while one mail was still left.
        Q_EMIT mails.emailRemoved(mail(1, QString()));
        Q_EMIT mails.emailRemoved(mail(3, QString()));
        QCOMPARE(finished.count(), 1);
    }

    // A click on a card with one mail opens that mail and leaves the current account alone. With
    // several mails there is no single one to open, so the click switches to the card's account
    // and shows the mail page.
    void unreadMailClick()
    {
        MailManager mails(m_ben);
        {
            NotificationUnreadEmailWidget card(&mails);
            card.append(mail(1, QStringLiteral("One")));
            card.updateTitleAndText();
            QSignalSpy finished(&card, &NotificationBase::finished);
            // The signal is emitted directly, so this checks only what follows a click and not
            // whether the card accepts the mouse.
            Q_EMIT card.clicked();
            QCOMPARE(m_host.calls, QStringList { QStringLiteral("open ben@example.test One") });
            QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), m_ann->peer());
            QCOMPARE(finished.count(), 1);
        }
        // The record is emptied so that the second half can compare the whole list again.
        m_host.calls.clear();
        NotificationUnreadEmailWidget card(&mails);
        card.append(mail(1, QStringLiteral("One")));
        card.append(mail(2, QStringLiteral("Two")));
        Q_EMIT card.clicked();
        QCOMPARE(m_host.calls, QStringList { QStringLiteral("mail") });
        QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), m_ben->peer());
        // The clicked card gives up its mails, so the next unread mail starts a new count.
        QVERIFY(card.emails().isEmpty());
    }

    // Each note is a list of peer, sender and text, with an optional fourth word for the talk's
    // name. The title depends on the number of different peers: one peer gives a name and the last
    // text, several give the number of notes and the senders' names.
    void chatMessageCardTitles_data()
    {
        QTest::addColumn<QList<QStringList>>("notes"); // peer, sender, text
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Without notes the title is the general one, and the text set before stays as it was.
        QTest::newRow("none") << QList<QStringList>() << "You have new chat message!"
                              << "earlier";
        QTest::newRow("two dialogs") << QList<QStringList> { { "a@x", "A", "1" }, { "b@x", "B", "2" } }
                                     << "2 new messages"
                                     << "A, B";
        // Three notes from two peers: all three count in the title, but A, who wrote twice, is
        // listed once and in the place of the first note.
        QTest::newRow("senders named once")
            << QList<QStringList> { { "a@x", "A", "1" }, { "b@x", "B", "2" }, { "a@x", "A", "3" } } << "3 new messages"
            << "A, B";
        // Both notes belong to one room, so they count as one talk. The title takes the sender of
        // the first note and the text comes from the last.
        QTest::newRow("one peer, several senders")
            << QList<QStringList> { { "room@x", "A", "1" }, { "room@x", "B", "last" } } << "A"
            << "last";
        // A sender is named as the talk feed names him: never "Name <address>".
        QTest::newRow("a live note names its sender without his address")
            << QList<QStringList> { { "bob@x", "Bob Example <bob@x>", "hi" } } << "Bob Example"
            << "hi";
        // The name the talk was started with wins over the one in the sender's own text: "Bob" and
        // not "Bob Example".
        QTest::newRow("the talk's own name for its peer comes first")
            << QList<QStringList> { { "bob@x", "Bob Example <bob@x>", "hi", "Bob" } } << "Bob"
            << "hi";
        QTest::newRow("a history line of the peer takes the talk's name")
            << QList<QStringList> { { "bob@x", "bob@x", "hi", "Bob" } } << "Bob"
            << "hi";
        // The talk is started with the name "none" and the sender has only an address in brackets.
        // The expected title is the bare address, so neither the word nor the brackets reach the
        // card.
        QTest::newRow("an address without a name stays the address")
            << QList<QStringList> { { "bob@x", "<bob@x>", "hi", "none" } } << "bob@x"
            << "hi";
        QTest::newRow("two senders by their names")
            << QList<QStringList> { { "bob@x", "Bob Example <bob@x>", "1" }, { "c@x", "Carol <c@x>", "2" } }
            << "2 new messages"
            << "Bob Example, Carol";
    }

    void chatMessageCardTitles()
    {
        QFETCH(QList<QStringList>, notes);
        QFETCH(QString, title);
        QFETCH(QString, text);
        DialogsManager dialogs(m_ann);
        NotificationChatMessageWidget card(&dialogs);
        // Set before the notes are added, so that the row without notes can show that the text is
        // left alone.
        card.setText(QStringLiteral("earlier"));
        for (const QStringList& each : notes) {
            // The fourth word, when given, is the name the talk was started with.
            const auto dialog = each.size() > 3 ? QSharedPointer<Dialog>::create(ChatType::Chat, each.at(0), each.at(3))
                                                : QSharedPointer<Dialog>();
            // Rows without a fourth word pass a null dialog, and the name then has to come from
            // the note's sender.
            card.append(note(each.at(0), each.at(1), each.at(2)), dialog);
        }
        card.updateTitleAndText();
        QCOMPARE(card.title(), title);
        QCOMPARE(card.text(), text);
    }

    // Follows one account's messages from suppression to the click. Messages make no card without
    // flags, while their dialog is open, or when the user's own note comes first. After that,
    // notes from different dialogs gather in one card until it is clicked.
    void messengerMessagesCollectInOneCard()
    {
        NotificationManager manager;
        DialogsManager dialogs(m_ben);
        // Manager and dialogs live in the same thread, so the slot runs inside the emit and the
        // cards can be checked on the next line.
        connect(&dialogs, &DialogsManager::dialogNewMessage, &manager, &NotificationManager::onDialogMessage);
        auto dialog = QSharedPointer<Dialog>::create(ChatType::Chat, QStringLiteral("a@x"), QString());
        Q_EMIT dialogs.dialogNewMessage(dialog, { note("a@x", "A", "hi") });
        QVERIFY(manager.cardsOf(m_ben).isEmpty()); // no flags

        // Only the banner is on for messages, so the test shows cards without starting a sound.
        manager.setSettingsFlags(flags(0, 1, 0, 0, 0));
        m_host.shownDialog = QStringLiteral("a@x");
        Q_EMIT dialogs.dialogNewMessage(dialog, { note("a@x", "A", "hi") });
        QVERIFY(manager.cardsOf(m_ben).isEmpty()); // the user is reading it
        m_host.shownDialog.clear();
        // The notes are read from the front and reading stops at the first one of the user's own.
        // The note from A behind it therefore makes no card.
        Q_EMIT dialogs.dialogNewMessage(dialog, { note("a@x", "Me", "mine", true), note("a@x", "A", "hi") });
        QVERIFY(manager.cardsOf(m_ben).isEmpty()); // the batch ends at the user's own note

        Q_EMIT dialogs.dialogNewMessage(dialog, { note("a@x", "A", "hi") });
        Q_EMIT dialogs.dialogNewMessage(
            QSharedPointer<Dialog>::create(ChatType::Chat, QStringLiteral("b@x"), QString()),
            { note("b@x", "B", "yo") });
        // Notes from a@x and b@x arrive in two signals and share one card of the account, with 2
        // as the number of notes.
        const auto cards = manager.cardsOf(m_ben);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first()->title(), QStringLiteral("2 new messages"));
        QVERIFY(cards.first()->isVisible());

        // Several peers: the talk page, no dialog; the next message gets a new card.
        QTest::mouseClick(cards.first(), Qt::LeftButton);
        QCOMPARE(m_host.calls, QStringList { QStringLiteral("talk") });
        QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), m_ben->peer());
        // The clicked card has already left the list here, so the next message cannot be added to
        // it.
        QVERIFY(manager.cardsOf(m_ben).isEmpty());
        Q_EMIT dialogs.dialogNewMessage(dialog, { note("a@x", "A", "again") });
        QCOMPARE(manager.cardsOf(m_ben).size(), 1);
        QTest::mouseClick(manager.cardsOf(m_ben).first(), Qt::LeftButton);
        // The list still holds "talk" from the first click, so only the last entry is compared.
        // With one peer in the card the click opens that peer's dialog.
        QCOMPARE(m_host.calls.last(), QStringLiteral("dialog a@x"));
    }

    // Cards with fixed texts. The three link cards differ only in their sentence. An error card
    // ignores clicks by default, while a notice accepts them and ends at the first one.
    void fixedKinds()
    {
        NotificationRevokeLinkWidget revoked(QStringLiteral("a.txt"));
        QCOMPARE(revoked.text(), QStringLiteral("Public link has been revoked."));
        NotificationSharedEntryLinkWidget shared(QStringLiteral("a.txt"));
        QCOMPARE(shared.text(), QStringLiteral("Public link has been generated and copied to the clipboard."));
        NotificationEntryLinkCopyWidget copied(QStringLiteral("a.txt"));
        QCOMPARE(copied.text(), QStringLiteral("Public link has been copied to the clipboard."));
        NotificationErrorWidget error(QStringLiteral("E"), QStringLiteral("e"));
        QVERIFY(!error.acceptClicks());
        NotificationNoticeWidget notice(QStringLiteral("N"), QStringLiteral("n"));
        QSignalSpy finished(&notice, &NotificationBase::finished);
        QVERIFY(notice.acceptClicks());
        notice.show();
        QTest::mouseClick(&notice, Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
    }

    // The window

    void flagsDecideCardsSoundsAndAttention()
    {
        // A new manager has no flags set, so onInfo() shows nothing. showNotice() does not ask the
        // flags and gets its card regardless.
        NotificationManager manager;
        manager.onInfo(QStringLiteral("H"), QStringLiteral("T"), m_ann);
        QVERIFY(manager.cardsOf(m_ann).isEmpty());
        manager.showNotice(m_ann, QStringLiteral("H"), QStringLiteral("T"));
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);

        // The settings arrive as a list of variants in the same order as in flags(): 6 for mail is
        // sound and blinking without the banner, 0 turns friends off and 3 for utility is banner
        // and sound.
        manager.setSettingsFlags(QList<QVariant> { 6, 7, 0, 7, 3 });
        QCOMPARE(manager.settingsFlags(Utility), NotifyFlags(Banner | Sound));
        QVERIFY(!manager.checkFlags(Mail)); // sound and blink without a banner do nothing
        QCOMPARE(manager.soundsStarted(Mail), 0);
        QCOMPARE(manager.attentionRequests(), 0);
        // checkFlags() does more than answer: with blinking on it also asks for the user's
        // attention. Each successful call adds one request, first 1 and then 2.
        QVERIFY(manager.checkFlags(Error));
        QCOMPARE(manager.attentionRequests(), 1);
        QVERIFY(manager.checkFlags(Message));
        QCOMPARE(manager.attentionRequests(), 2);
        // The bound admits no start as well as one, so the test does not depend on a sound really
        // starting where it runs.
        QVERIFY(manager.soundsStarted(Message) <= 1);
        QVERIFY(!manager.checkFlags(Friend));
    }

    // The points follow from the rectangle and size in placement() and a margin of 8. The right
    // edge gives 1920 - 340 - 8 = 1572 and the bottom edge 1040 - 100 - 8 = 932. A number that
    // names no corner, here 9, is treated as bottom left.
    void placement_data()
    {
        QTest::addColumn<int>("corner");
        QTest::addColumn<QPoint>("point");
        QTest::newRow("top right") << int(NotificationManager::TopRight) << QPoint(1572, 8);
        QTest::newRow("top left") << int(NotificationManager::TopLeft) << QPoint(8, 8);
        QTest::newRow("bottom right") << int(NotificationManager::BottomRight) << QPoint(1572, 932);
        QTest::newRow("bottom left") << int(NotificationManager::BottomLeft) << QPoint(8, 932);
        QTest::newRow("unknown") << 9 << QPoint(8, 932);
    }

    // The function is static and gets the screen area as an argument, so the results do not depend
    // on the screen of the machine.
    void placement()
    {
        QFETCH(int, corner);
        QFETCH(QPoint, point);
        QCOMPARE(NotificationManager::positionIn(
                     QRect(0, 0, 1920, 1040), QSize(340, 100), NotificationManager::Position(corner)),
            point);
    }

    void windowStaysInItsCorner()
    {
        NotificationManager manager;
        manager.setPosition(NotificationManager::BottomRight);
        manager.showNotice(m_ann, QStringLiteral("one"), QString());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The window takes its final size only when its layout has run, so the position is waited
        // for. Both sides use QRect's bottomRight(), which lies one pixel inside the true edge,
        // and that pixel cancels out.
        QTRY_COMPARE(manager.geometry().bottomRight(), screen.bottomRight() - QPoint(8, 8));
        manager.showNotice(m_ann, QStringLiteral("two"), QString());
        // The second card makes the window taller. Its lower right corner has to stay put, so the
        // window grows upwards.
        QTRY_COMPARE(manager.geometry().bottomRight(), screen.bottomRight() - QPoint(8, 8));
        // Two cards of 66 each give 132; the frame around them makes the window taller than that.
        QVERIFY(manager.height() > 2 * 66);
    }

    // An error with the same text for the same account adds no second card. The account is part of
    // the comparison, so the same text for m_ben gets a card of its own.
    void repeatedErrorsMerge()
    {
        NotificationManager manager;
        manager.setSettingsFlags(flags(0, 0, 0, 7, 0));
        manager.onError(QStringLiteral("disk full"), NotificationManager::Timed, m_ann);
        manager.onError(QStringLiteral("disk full"), NotificationManager::Timed, m_ann);
        manager.onError(QStringLiteral("disk full"), NotificationManager::Timed, m_ben);
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        QCOMPARE(manager.cardsOf(m_ben).size(), 1);
        QCOMPARE(manager.cardsOf(m_ann).first()->title(), QStringLiteral("An error has occured!"));
    }

    // Columns are the response code, the error text, the priority, the number of cards expected
    // and whether the card stays until closed.
    void systemErrors_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("cards");
        QTest::addColumn<bool>("permanent");
        // The code alone suppresses this one: with a text and high priority it would otherwise
        // stay as a permanent card, as the last row does.
        QTest::newRow("network failure 404") << 404 << "gone" << int(Transaction::High) << 0 << false;
        // Without a text there is nothing to tell the user, so no card appears.
        QTest::newRow("request without text") << 5 << "" << int(Transaction::Normal) << 0 << false;
        QTest::newRow("normal request") << 5 << "refused" << int(Transaction::Normal) << 1 << false;
        QTest::newRow("high priority stays") << 5 << "refused" << int(Transaction::High) << 1 << true;
    }

    void systemErrors()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, priority);
        QFETCH(int, cards);
        QFETCH(bool, permanent);
        NotificationManager manager;
        manager.setSettingsFlags(flags(0, 0, 0, 7, 0));
        // onError() is overloaded, so the slot taking a NotificationError has to be named by its
        // parameter. The error carries no account; the card goes to the account that emitted the
        // signal.
        connect(
            m_ann, &XIMSSAgent::error, &manager, qOverload<const NotificationError&>(&NotificationManager::onError));
        Q_EMIT m_ann->error(requestError(QStringLiteral("Sync"), code, text, Transaction::Priority(priority)));
        // The account outlives this test, so the link made here is taken off again before the
        // manager goes.
        disconnect(m_ann, &XIMSSAgent::error, &manager, nullptr);
        QCOMPARE(manager.cardsOf(m_ann).size(), cards);
        // Rows without a card skip this, since first() must not be called on an empty list. A
        // missing duration is what marks a permanent card.
        if (cards) {
            QCOMPARE(!manager.cardsOf(m_ann).first()->duration().has_value(), permanent);
        }
    }

    // Two errors with one header but different texts share a card, with the texts joined by "; "
    // in the order they came. The second text is not lost, as it would be if only the header were
    // compared.
    void errorsWithTheSameHeaderAppend()
    {
        NotificationManager manager;
        manager.setSettingsFlags(flags(0, 0, 0, 7, 0));
        connect(
            m_ann, &XIMSSAgent::error, &manager, qOverload<const NotificationError&>(&NotificationManager::onError));
        Q_EMIT m_ann->error(requestError(QStringLiteral("Sync"), 5, QStringLiteral("first"), Transaction::Normal));
        Q_EMIT m_ann->error(requestError(QStringLiteral("Sync"), 5, QStringLiteral("second"), Transaction::Normal));
        disconnect(m_ann, &XIMSSAgent::error, &manager, nullptr);
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        QCOMPARE(manager.cardsOf(m_ann).first()->text(), QStringLiteral("first; second"));
    }

    // Neither error has a transaction behind it, and both still get a card. The account's error
    // goes to that account. The registry is no account, so its error goes to the current one,
    // which init() has set to m_ann.
    void errorsThatBelongToNoRequestGetACard()
    {
        NotificationManager manager;
        manager.setSettingsFlags(flags(0, 0, 0, 7, 0));
        // A plain header and text from an account, and the registry's own database error.
        connect(
            m_ben, &XIMSSAgent::error, &manager, qOverload<const NotificationError&>(&NotificationManager::onError));
        connect(AgentManager::instance(), &AgentManager::error, &manager,
            qOverload<const NotificationError&>(&NotificationManager::onError));
        Q_EMIT m_ben->error(NotificationError(QStringLiteral("Mail"), QStringLiteral("cannot store")));
        Q_EMIT AgentManager::instance()->error(AgentManager::instance()->createNotificationError(DBErrorInfo()));
        disconnect(m_ben, &XIMSSAgent::error, &manager, nullptr);
        // The registry is a single object for the whole run, so the connection to it is removed
        // like the ones to the accounts.
        disconnect(AgentManager::instance(), &AgentManager::error, &manager, nullptr);
        QCOMPARE(manager.cardsOf(m_ben).size(), 1);
        QCOMPARE(manager.cardsOf(m_ann).size(), 1); // the current account
        QCOMPARE(manager.cardsOf(m_ann).first()->title(), QStringLiteral("Failed DB operation for account"));
    }

    // A change of the user's that another device overruled is told in a card that stays until
    // he closes it and shows its whole text (a timed card went after 10 s, cut after two lines).
    void aNoticeOfAnotherDeviceStaysWholeUntilClosed()
    {
        NotificationManager manager;
        manager.setSettingsFlags(flags(0, 0, 0, 7, 0));
        connect(
            m_ann, &XIMSSAgent::error, &manager, qOverload<const NotificationError&>(&NotificationManager::onError));
        // The text is long enough to need more than two lines at the card's width, which the last
        // check relies on.
        const QString text = QStringLiteral("Seed 29: this removal was not carried out; the version of another "
                                            "device is kept (Reborn 29), with its phone numbers, its addresses "
                                            "and the notes written there");
        // lasting() makes an error whose card has no duration, so its timer is never started.
        Q_EMIT m_ann->error(NotificationError::lasting(QStringLiteral("Changed on another device"), text));
        disconnect(m_ann, &XIMSSAgent::error, &manager, nullptr);
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        NotificationBase* card = manager.cardsOf(m_ann).first();
        QVERIFY(!card->duration().has_value());
        QVERIFY(!card->timer().isActive());
        // The label can tell how much of its text fits only after it has been laid out, so the
        // window is shown first and the length waited for.
        manager.show();
        auto* shown = card->findChild<ElidedLabel*>(QStringLiteral("textLbl"));
        QVERIFY(shown);
        QTRY_COMPARE(shown->visibleLength(), int(text.size()));
        QVERIFY(!shown->isElided());
        // The card is as tall as its text, inside the window.
        QTRY_VERIFY(card->geometry().bottom() <= manager.height());
        // More than two lines of height shows that the card grew with its text and did not merely
        // report it as complete.
        QVERIFY(shown->height() > 2 * shown->fontMetrics().height());
    }

    // The close button of an account's frame ends all its cards at once. With no cards left the
    // frame hides, and with no frame left the window hides too. The frame is kept and used again
    // for the account's next card.
    void frameCloseButtonEndsItsCards()
    {
        NotificationManager manager;
        for (int i = 0; i < 3; ++i) {
            manager.showNotice(m_ann, QStringLiteral("n%1").arg(i), QString());
        }
        QVERIFY(manager.isVisible());
        QFrame* frame = manager.frameOf(m_ann);
        QCOMPARE(manager.cardsOf(m_ann).size(), 3);
        // The button and the address label share the object name "account", so the type given to
        // findChild() decides which one is found.
        auto* close = frame->findChild<QAbstractButton*>(QStringLiteral("account"));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(manager.cardsOf(m_ann).isEmpty());
        QVERIFY(frame->isHidden());
        QVERIFY(!manager.isVisible());
        // The next card of the account shows its frame and the window again.
        manager.showNotice(m_ann, QStringLiteral("again"), QString());
        // The pointer taken before closing is still the account's frame; it was hidden and not
        // deleted.
        QVERIFY(!frame->isHidden());
        QVERIFY(manager.isVisible());
        auto* address = frame->findChild<QLabel*>(QStringLiteral("account"));
        QCOMPARE(address->text(), m_ann->peer());
        QCOMPARE(address->textFormat(), Qt::PlainText);
    }

    // One information with content makes a card. An empty information and an empty alert add none,
    // so the number stays 1 both times.
    void alertsAndInformation()
    {
        NotificationManager manager;
        manager.setSettingsFlags(flags(0, 0, 0, 0, 1));
        connect(m_ann, &XIMSSAgent::genericInfo, &manager, qOverload<const GenericInfo&>(&NotificationManager::onInfo));
        Q_EMIT m_ann->genericInfo(GenericInfo(QStringLiteral("Quota"), QStringLiteral("90% used")));
        Q_EMIT m_ann->genericInfo(GenericInfo());
        disconnect(m_ann, &XIMSSAgent::genericInfo, &manager, nullptr);
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        manager.alert(XIMSSAlert(), m_ann);
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
    }

    // Module events

    void unreadMailCollectsInOneCard()
    {
        // Unread mails of an account gather in one card whether they arrive singly or as a list.
        // Mails already seen and mails outside the inbox are left out.
        NotificationManager manager;
        MailManager mails(m_ann);
        connect(&mails, &MailManager::emailAdded, &manager, &NotificationManager::onEmail);
        connect(&mails, &MailManager::emailListAdded, &manager, &NotificationManager::onEmailList);
        Q_EMIT mails.emailAdded(mail(1, QStringLiteral("one")));
        QVERIFY(manager.cardsOf(m_ann).isEmpty()); // no flags: nothing

        manager.setSettingsFlags(flags(7, 0, 0, 0, 0));
        Q_EMIT mails.emailAdded(mail(1, QStringLiteral("one")));
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        // All three mail flags are on, so the first card also asks for attention once.
        QCOMPARE(manager.attentionRequests(), 1);
        QCOMPARE(manager.cardsOf(m_ann).first()->title(), QStringLiteral("Ann"));
        // Neither of the next two mails may count: one carries the Seen flag, the other lies in
        // the Sent mailbox. Had one been added, the title would no longer be the single sender's
        // name but a number.
        auto seen = mail(5, QStringLiteral("seen"));
        seen->setFlagsString(QStringLiteral("Seen"));
        Q_EMIT mails.emailAdded(seen);
        Q_EMIT mails.emailAdded(mail(6, QStringLiteral("sent"), QStringLiteral("Sent")));
        QCOMPARE(manager.cardsOf(m_ann).first()->title(), QStringLiteral("Ann"));

        // The list adds two mails to the one already in the card, which makes 3, and no second
        // card.
        Q_EMIT mails.emailListAdded({ mail(2, QStringLiteral("two")), mail(3, QStringLiteral("three")) });
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        QCOMPARE(manager.cardsOf(m_ann).first()->title(), QStringLiteral("3 unread E-mails"));
        // The card still has its display time after the update, so it closes by itself, unlike a
        // reminder.
        QVERIFY(manager.cardsOf(m_ann).first()->timer().isActive());
    }

    // These messages are not gathered: two from the same sender make two cards. The last argument
    // is what to run on a click, and a card that got none does not accept clicks.
    void chatMessagesGetOneCardEach()
    {
        NotificationManager manager;
        manager.setSettingsFlags(flags(0, 1, 0, 0, 0));
        bool called = false;
        manager.onChatV2Message(m_ben, QStringLiteral("Joe"), QStringLiteral("<b>hi</b>"), QPixmap(), {});
        manager.onChatV2Message(
            m_ben, QStringLiteral("Joe"), QStringLiteral("again"), QPixmap(), [&called]() { called = true; });
        const auto cards = manager.cardsOf(m_ben);
        QCOMPARE(cards.size(), 2);
        QVERIFY(!cards.at(0)->acceptClicks());
        // The markup arrives from outside and is kept as it is, not interpreted.
        QCOMPARE(cards.at(0)->text(), QStringLiteral("<b>hi</b>"));
        QVERIFY(cards.at(1)->acceptClicks());
        // The click runs the given function, shows the chat page and switches to the card's
        // account. Only the clicked card goes, so the first one remains.
        QTest::mouseClick(cards.at(1), Qt::LeftButton);
        QVERIFY(called);
        QCOMPARE(m_host.calls, QStringList { QStringLiteral("chat") });
        QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), m_ben->peer());
        QCOMPARE(manager.cardsOf(m_ben).size(), 1);
    }

    // The card's title is the last part of the entry's path: "docs/a.pdf" gives "a.pdf". For
    // "docs/" nothing follows the slash, so there is no name and no card.
    void storageLinks()
    {
        NotificationManager manager;
        manager.setSettingsFlags(flags(0, 0, 0, 0, 1));
        StorageManager storage(m_ann);
        connect(&storage, &StorageManager::revokeLink, &manager, &NotificationManager::onRevokeLink);
        connect(&storage, &StorageManager::sharedLink, &manager, &NotificationManager::onSharedLink);
        Q_EMIT storage.revokeLink(
            QSharedPointer<Kestrune::Storage::StorageFile>::create(QString(), QStringLiteral("docs/")));
        QVERIFY(manager.cardsOf(m_ann).isEmpty()); // an empty entry name
        Q_EMIT storage.sharedLink(
            QSharedPointer<Kestrune::Storage::StorageFile>::create(QString(), QStringLiteral("docs/a.pdf")));
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        QCOMPARE(manager.cardsOf(m_ann).first()->title(), QStringLiteral("a.pdf"));
        // Called directly and without an account, so the card goes to the current one, m_ann. It
        // is added beside the earlier card even though both concern links.
        manager.onCopyLinkToClipboard(
            QSharedPointer<Kestrune::Storage::StorageFile>::create(QString(), QStringLiteral("b.pdf")));
        QCOMPARE(manager.cardsOf(m_ann).size(), 2);
    }

    // The moment is fixed at 10:00 on 2 March 2026 and passed along, so the expected texts hold on
    // whatever day the test runs.
    void reminderTexts_data()
    {
        const QDateTime now(QDate(2026, 3, 2), QTime(10, 0));
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<qint64>("trigger");
        QTest::addColumn<QString>("text");
        // The event began 300 seconds before 10:00 and is still running, so the text gives 09:55
        // and says it has started.
        QTest::newRow("started") << now << now.addSecs(-300) << now.addSecs(3600) << qint64(600)
                                 << "The event is already started \n02.03, at 09:55";
        // 5400 seconds are 90 minutes, and only the whole hour is told. The alarm, ten minutes
        // before the start, is not yet due, but the text does not depend on that.
        QTest::newRow("in 90 minutes") << now << now.addSecs(5400) << now.addSecs(9000) << qint64(600)
                                       << "Starts in 1 hour(s)\n02.03, at 11:30";
        // An empty text means that there is nothing to remind of. This holds for an event without
        // an alarm and, in the next row, for one that ended an hour ago.
        QTest::newRow("no alarm") << now << now.addSecs(600) << now.addSecs(1200) << qint64(-1) << QString();
        QTest::newRow("already over") << now << now.addSecs(-7200) << now.addSecs(-3600) << qint64(0) << QString();
    }

    void reminderTexts()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(qint64, trigger);
        QFETCH(QString, text);
        QCOMPARE(NotificationManager::reminderText(*eventOf(QStringLiteral("S"), start, end, trigger), now), text);
    }

    // An event's summary comes from its organiser: "Carol" U+202E "fdp.exe" U+202C read "Carol exe.pdf".
    void aRemindersTitleReadsInItsStoredOrder()
    {
        // The two direction marks must be gone from the title. U+202E turns the following
        // characters round on display, so the name would read differently from how it is stored.
        NotificationManager manager;
        CalendarsManager calendars(m_ann);
        connect(&calendars, &CalendarsManager::showNotificationUpcommingEvents, &manager,
            &NotificationManager::onUpcommingEvents);
        const QDateTime start = QDateTime::currentDateTime().addSecs(600);
        Q_EMIT calendars.showNotificationUpcommingEvents(
            { eventOf(QStringLiteral("Carol \u202Efdp.exe\u202C"), start, start.addSecs(1800), 900) });
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        QCOMPARE(manager.cardsOf(m_ann).first()->title(), QStringLiteral("Carol fdp.exe"));
    }

    // A reminder shown before its event's start says at the start that the event has started
    // (it kept "Starts in 5 min" after the start).
    void aReminderSaysSoAtTheStart()
    {
        // The start is two seconds away, so the card is made while the event is still ahead and
        // has to change its own text while it is on show. No second signal is sent.
        NotificationManager manager;
        CalendarsManager calendars(m_ann);
        connect(&calendars, &CalendarsManager::showNotificationUpcommingEvents, &manager,
            &NotificationManager::onUpcommingEvents);
        const QDateTime start = QDateTime::currentDateTime().addSecs(2);
        Q_EMIT calendars.showNotificationUpcommingEvents(
            { eventOf(QStringLiteral("Stand-up"), start, start.addSecs(1800), 300) });
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        NotificationBase* card = manager.cardsOf(m_ann).first();
        QVERIFY2(card->text().startsWith(QStringLiteral("Starts in")), qPrintable(card->text()));
        // The change comes about two seconds later; the long limit only allows for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(card->text().startsWith(QStringLiteral("The event is already started")), 15000);
        // Only the first part of the text changes. The date and time of the start stay below it.
        QVERIFY(card->text().endsWith(
            QStringLiteral("%1, at %2")
                .arg(start.toString(QStringLiteral("dd.MM")), start.toString(QStringLiteral("hh:mm")))));
    }

    // Each reminder comes to the top of the windows: another window shown over the cards (the
    // main window, shown after the reminders of a start) hid every card added after it.
    void aNewReminderComesAboveAWindowShownOverTheCards()
    {
        NotificationManager manager;
        CalendarsManager calendars(m_ann);
        connect(&calendars, &CalendarsManager::showNotificationUpcommingEvents, &manager,
            &NotificationManager::onUpcommingEvents);
        const QDateTime start = QDateTime::currentDateTime().addSecs(3600);
        Q_EMIT calendars.showNotificationUpcommingEvents(
            { eventOf(QStringLiteral("Stand-up"), start, start.addSecs(1800), 300) });
        QVERIFY(MaerluneTest::waitForWindowExposed(&manager));
        QWidget over;
        // The other window reaches 20 pixels beyond the cards on each side, so it covers them
        // completely.
        over.setGeometry(manager.geometry().adjusted(-20, -20, 20, 20));
        over.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&over));
        int raised = 0;
        // Qt sends ZOrderChange to a widget when raise() is called on it, which makes the raising
        // countable without looking at the screen. The filter is installed after the first
        // reminder, so only the second can be counted.
        EventCounter counter(QEvent::ZOrderChange, &raised);
        manager.installEventFilter(&counter);
        Q_EMIT calendars.showNotificationUpcommingEvents(
            { eventOf(QStringLiteral("Review"), start, start.addSecs(1800), 600) });
        QCOMPARE(manager.cardsOf(m_ann).size(), 2);
        // Exactly one: the window is raised for the new reminder, and not several times over.
        QCOMPARE(raised, 1);
    }

    // A reminder due at its event's start (an alarm at the start time), shown a moment after
    // the start's minute began, says the event has started; it said "Starts in 0 sec" and kept it.
    void aReminderAtTheStartSaysTheEventHasStarted()
    {
        NotificationManager manager;
        CalendarsManager calendars(m_ann);
        connect(&calendars, &CalendarsManager::showNotificationUpcommingEvents, &manager,
            &NotificationManager::onUpcommingEvents);
        QDateTime start = QDateTime::currentDateTime();
        // Cuts the seconds off, so the start lies between 0 and just under 60 seconds back. With a
        // trigger of 0 the alarm stands at that same moment.
        start.setTime(QTime(start.time().hour(), start.time().minute()));
        Q_EMIT calendars.showNotificationUpcommingEvents(
            { eventOf(QStringLiteral("Sync"), start, start.addSecs(1800), 0) });
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        NotificationBase* card = manager.cardsOf(m_ann).first();
        QTRY_VERIFY2(card->text().startsWith(QStringLiteral("The event is already started")), qPrintable(card->text()));
    }

    // The whole way of a reminder on the desktop: the account's reminder timer runs out over
    // its calendar database, and the pop-up shows with the event's title and start, wired
    // as the main window wires it (queued, from the calendar module's signal).
    void aReminderDueShortlyPopsUpWithItsContent()
    {
        // Joins the real parts: the controller reads the event from an SQLite database, waits for
        // its moment and signals the calendars object, whose signal then reaches the manager
        // through the event loop.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        {
            // The inner block makes sure that every object using this connection is gone before
            // removeDatabase() at the end. Qt requires that no copy of the connection is still in
            // use by then.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reminders"));
            db.setDatabaseName(dir.filePath(QStringLiteral("calendar.db")));
            QVERIFY(db.open());
            QVERIFY(CalendarEventDbProvider(db).prepare());
            // The reminder's clock stands two seconds before a whole minute, the reminder's moment.
            const QDateTime real = QDateTime::currentDateTime();
            // Takes the seconds and milliseconds off and goes on to the next whole minute:
            // 10:15:42.300 gives 10:16:00.
            const QDateTime minute = real.addSecs(-real.time().second()).addMSecs(-real.time().msec()).addSecs(60);
            // The distance from the real time to two seconds before that minute. From 10:15:42.300
            // to 10:15:58 it is 15700 ms. It is negative when the test starts in the last two
            // seconds of a minute, which does no harm.
            const qint64 offset = real.msecsTo(minute.addSecs(-2));
            // The start is 300 seconds after the minute and the trigger is 300, so the alarm falls
            // exactly on the minute, two seconds ahead on the shifted clock.
            auto event = eventOf(QStringLiteral("Design review"), minute.addSecs(300), minute.addSecs(2100), 300);
            event->setEventUid(QStringLiteral("review@example.test"));
            event->setCalendarName(QStringLiteral("Calendar"));
            event->setObjectState(Kestrune::Environment::osSynced);
            event->applyDetails();
            QVERIFY(CalendarEventDbProvider(db).insert(event));

            NotificationManager manager;
            CalendarsManager calendars(m_ann);
            // Queued as in the main window: the card appears only when the event loop runs, not
            // inside the controller's signal.
            connect(&calendars, &CalendarsManager::showNotificationUpcommingEvents, &manager,
                &NotificationManager::onUpcommingEvents, Qt::QueuedConnection);
            EventAlarmController alarms(m_ann, db);
            // The clock has to be replaced before start(), which works out the waiting time from
            // it. It keeps running at normal speed, only moved by the offset, so the wait is about
            // two seconds and not up to a minute.
            alarms.setClock([offset]() { return QDateTime::currentDateTime().addMSecs(offset); });
            connect(&alarms, &EventAlarmController::notifyUpcommingEvent, &calendars,
                &CalendarsManager::showNotificationUpcommingEvents);
            alarms.start();
            // The event counts as pending right after start(), which shows that it was read from
            // the database. No card exists yet.
            QCOMPARE(alarms.pendingEvents().size(), 1);
            QVERIFY(manager.cardsOf(m_ann).isEmpty());

            QTRY_COMPARE_WITH_TIMEOUT(manager.cardsOf(m_ann).size(), 1, 10000);
            NotificationBase* card = manager.cardsOf(m_ann).first();
            QCOMPARE(card->title(), QStringLiteral("Design review"));
            // The event starts five minutes after the alarm, so the text is still about a start
            // ahead, with the real clock as with the shifted one.
            QVERIFY2(card->text().startsWith(QStringLiteral("Starts in")), qPrintable(card->text()));
            QVERIFY2(card->text().endsWith(QStringLiteral("%1, at %2")
                                               .arg(event->dateStart().toString(QStringLiteral("dd.MM")),
                                                   event->dateStart().toString(QStringLiteral("hh:mm")))),
                qPrintable(card->text()));
            QVERIFY(MaerluneTest::waitForWindowExposed(&manager));
            QVERIFY(card->isVisible());
            // It stays until the user closes it: no display time runs (an ordinary card closes
            // when its ten seconds have run, and the pointer leaving it starts them again).
            QCOMPARE(card->duration(), std::optional<int>());
            QVERIFY(!card->timer().isActive());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(card, &leave);
            QVERIFY(!card->timer().isActive());
            QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        }
        // The connection's name is registered for the whole process, so it is removed here, after
        // the block has released the last user of it.
        QSqlDatabase::removeDatabase(QStringLiteral("reminders"));
    }

    // A reminder's card takes the theme's surface and text colours, light and dark alike.
    void aReminderCardTakesTheThemesColours_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << QStringLiteral("Light");
        QTest::newRow("dark") << QStringLiteral("Space");
    }
    void aReminderCardTakesTheThemesColours()
    {
        QFETCH(QString, theme);
        ThemeManager::registerResources();
        ThemeTest::apply(theme);
        // A failed QCOMPARE returns from the function at once. The guard puts the light theme back
        // in that case too, since the theme is shared with the tests that follow.
        auto lightAgain = qScopeGuard([] { ThemeTest::apply(QStringLiteral("Light")); });
        ThemeManager* themes = ThemeManager::instance();
        QCOMPARE(themes->currentTheme(), theme);

        NotificationManager manager;
        CalendarsManager calendars(m_ann);
        connect(&calendars, &CalendarsManager::showNotificationUpcommingEvents, &manager,
            &NotificationManager::onUpcommingEvents);
        // The alarm is five minutes from now, but the manager shows what the signal brings without
        // waiting for it. Deciding when a reminder is due is the controller's task.
        const QDateTime now = QDateTime::currentDateTime();
        Q_EMIT calendars.showNotificationUpcommingEvents(
            { eventOf(QStringLiteral("Stand-up"), now.addSecs(600), now.addSecs(1800), 300) });
        QCOMPARE(manager.cardsOf(m_ann).size(), 1);
        NotificationBase* card = manager.cardsOf(m_ann).first();
        manager.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&manager));

        // The colour is read from the drawn card and not from its style, so a surface painted over
        // by something else would be noticed.
        const QImage picture = card->grab().toImage();
        // Right of the texts, above the bottom line: the card's own surface.
        QCOMPARE(QColor(picture.pixel(card->width() - 4, card->height() / 2)).name(),
            themes->color(ColorName::BgLight).name());
        QLabel* title = label(card, "titleLbl");
        QVERIFY(title);
        // The text colour is taken from the label's palette, because the drawn letters have
        // softened edges and no pixel is sure to have the pure colour.
        QCOMPARE(title->palette().color(title->foregroundRole()).name(), themes->color(ColorName::TxtMain).name());
        // The window around the cards too.
        const QImage window = manager.grab().toImage();
        // Three pixels in from the right and from the top lies the window's margin, outside the
        // cards.
        QCOMPARE(QColor(window.pixel(window.width() - 3, 3)).name(), themes->color(ColorName::BgLight).name());
    }

    // Two of the four events give no reminder text, the first and the third. Each stands before
    // one that does, so the test fails if the manager stops at the first it cannot show.
    void aReminderThatCannotBeShownSkipsOnlyItself()
    {
        NotificationManager manager;
        CalendarsManager calendars(m_ann);
        connect(&calendars, &CalendarsManager::showNotificationUpcommingEvents, &manager,
            &NotificationManager::onUpcommingEvents);
        const QDateTime now = QDateTime::currentDateTime();
        // Every event lasts 1800 seconds, half an hour. The one that began 120 minutes ago
        // therefore ended 90 minutes ago and counts as over.
        auto event = [&](const QString& title, int startMinutes, qint64 trigger) {
            return eventOf(title, now.addSecs(startMinutes * 60), now.addSecs(startMinutes * 60 + 1800), trigger);
        };
        Q_EMIT calendars.showNotificationUpcommingEvents(
            { event(QStringLiteral("no alarm"), 10, -1), event(QStringLiteral("soon"), 10, 600),
                event(QStringLiteral("over"), -120, 600), event(QStringLiteral("later"), 30, 600) });
        const auto cards = manager.cardsOf(m_ann);
        QCOMPARE(cards.size(), 2);
        // The cards keep the order in which the events came in the list.
        QCOMPARE(cards.at(0)->title(), QStringLiteral("soon"));
        QCOMPARE(cards.at(1)->title(), QStringLiteral("later"));
        QVERIFY(!cards.at(0)->duration().has_value()); // reminders stay until closed
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The
// generated file is included below because the class with Q_OBJECT is declared in a source file
// and not in a header.
QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
