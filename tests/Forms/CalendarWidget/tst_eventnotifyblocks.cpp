// The calendar blocks of the mail reader with alice signed in to the loopback server: the
// invitation mails the server delivers get the answer block whose buttons send the answers,
// and a cancellation removes a stored event only when its organiser sent it.

#include "../../Support/WindowWaits.h"
#include "CalendarTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarEventItem.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/Models/EventModel.h"
#include "Forms/CalendarWidget/EventNotifyBlocks.h"
#include "Mail/MIME.h"
#include "NotifyBlockFactory.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"
#include "Utils/LanguageManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/AbstractButton.h>
#include <XimssTestServer/CalendarMail.h>
#include <XimssTestServer/MailStore.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

using Kestrune::Environment::XIMSSAgent;

namespace {

// Builds one event that invites alice, who has not answered yet. Only the summary is escaped, so a
// caller can pass "<img src=x>Party" and the XML still parses, while the uid and the organiser go
// in as they are and must hold no markup characters. The three values are filled in by a single
// arg() call, so a "%3" inside a summary is not replaced in turn.
QString vevent(const QString& uid, const QString& summary, const QString& organizer)
{
    // The answer test looks for this exact dtstamp in the request to prove that an answer is not
    // stamped with the invitation's time, so the two must change together.
    return QStringLiteral("<vevent><uid>%1</uid><dtstamp>20240301T080000Z</dtstamp>"
                          "<dtstart>20240520T150000Z</dtstart><dtend>20240520T170000Z</dtend>"
                          "<summary>%2</summary><organizer CN=\"Organizer\">MAILTO:%3</organizer>"
                          "<attendee CN=\"Alice\" PARTSTAT=\"NEEDS-ACTION\" ROLE=\"REQ-PARTICIPANT\" RSVP=\"TRUE\">"
                          "MAILTO:alice@example.test</attendee></vevent>")
        .arg(uid, summary.toHtmlEscaped(), organizer);
}

/// Bob's daily series of five, from 3 June 2024 at 09:00 UTC, alice invited.
QString dailySeries()
{
    // Five daily occurrences from 3 June fall on the 3rd, 4th, 5th, 6th and 7th, the days the
    // occurrence test expects to see. The same text serves as the stored series and as the source
    // of the cancellation, so uid and times agree between them.
    return QStringLiteral("<vevent><uid>daily@example.test</uid><dtstamp>20240301T080000Z</dtstamp>"
                          "<dtstart>20240603T090000Z</dtstart><dtend>20240603T093000Z</dtend>"
                          "<xrule freq=\"DAILY\" count=\"5\"/><summary>Daily</summary>"
                          "<organizer CN=\"Bob\">MAILTO:bob@example.test</organizer>"
                          "<attendee CN=\"Alice\" PARTSTAT=\"ACCEPTED\" ROLE=\"REQ-PARTICIPANT\">"
                          "MAILTO:alice@example.test</attendee></vevent>");
}

// Makes the JSON the server starts from. The events are XML inside JSON strings, so each quote in
// them has to reach the JSON parser as \" and is therefore written with its own backslash in the
// C++ literals. dailySeries() is written with plain quotes because it is also used outside JSON,
// and gets its backslashes here.
QString fixture()
{
    // Bob's meeting, already in alice's calendar.
    const QString stored
        = QStringLiteral("<iCalendar><vCalendar version=\\\"2.0\\\" method=\\\"REQUEST\\\">"
                         "<vevent><uid>sync@example.test</uid><dtstamp>20240301T080000Z</dtstamp>"
                         "<dtstart>20240521T150000Z</dtstart><dtend>20240521T160000Z</dtend><summary>Sync</summary>"
                         "<organizer CN=\\\"Bob\\\">MAILTO:bob@example.test</organizer>"
                         "<attendee CN=\\\"Alice\\\" PARTSTAT=\\\"ACCEPTED\\\" ROLE=\\\"REQ-PARTICIPANT\\\">"
                         "MAILTO:alice@example.test</attendee></vevent></vCalendar></iCalendar>");
    // Alice's own meeting, waiting for bob's answer.
    const QString planned = QStringLiteral(
        "<iCalendar><vCalendar version=\\\"2.0\\\" method=\\\"PUBLISH\\\">"
        "<vevent organizer=\\\"yes\\\"><uid>plan@example.test</uid><dtstamp>20240301T080000Z</dtstamp>"
        "<dtstart>20240522T150000Z</dtstart><dtend>20240522T160000Z</dtend><summary>Plan</summary>"
        "<organizer CN=\\\"Alice\\\">MAILTO:alice@example.test</organizer>"
        "<attendee CN=\\\"Bob\\\" PARTSTAT=\\\"NEEDS-ACTION\\\" ROLE=\\\"REQ-PARTICIPANT\\\" RSVP=\\\"TRUE\\\">"
        "MAILTO:bob@example.test</attendee></vevent></vCalendar></iCalendar>");
    // Bob's daily series, in alice's calendar.
    const QString daily = QStringLiteral("<iCalendar><vCalendar version=\\\"2.0\\\" method=\\\"REQUEST\\\">")
        + QString(dailySeries()).replace(QLatin1String("\""), QLatin1String("\\\""))
        + QStringLiteral("</vCalendar></iCalendar>");
    // The tests rely on these names: open() delivers into alice's INBOX, the published meeting is
    // looked for in bob's, and the mailbox "Calendar" is fetched by name on both the client and
    // the server side. Changing a name or a real name here changes what the tests have to expect.
    return QStringLiteral(R"({ "server": { "domain": "example.test" },
        "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example",
            "mailboxes": [ { "name": "INBOX" },
                { "name": "Calendar", "class": "IPF.Appointment", "events": [ "%1", "%2", "%3" ] } ] },
            { "login": "bob", "password": "bob-password", "realName": "Bob Example",
              "mailboxes": [ { "name": "INBOX" } ] } ] })")
        .arg(stored, planned, daily);
}

// Collects the object names of the block's own answer buttons, in the order findChildren() returns
// them. Some callers compare the whole list and not just its contents, so the order in which a
// block creates its buttons matters to them.
QStringList buttonNames(QWidget* block)
{
    QStringList names;
    const auto buttons = block->findChildren<LibUi::AbstractButton*>();
    for (auto* button : buttons) {
        // The reply menus hold buttons of their own.
        bool inMenu = false;
        // Climbs from the button towards the block and notes whether an EventReplyWidget lies
        // between them. The walk ends at the block itself, so a reply widget further out would not
        // count.
        for (QWidget* up = button->parentWidget(); up && up != block; up = up->parentWidget()) {
            inMenu = inMenu || qobject_cast<EventReplyWidget*>(up);
        }
        if (!inMenu) {
            names << button->objectName();
        }
    }
    return names;
}

/// What Qt says of a database connection asked for on a thread other than the one that opened
/// it, caught from every thread (the test's own message handler passes everything on).
QMutex threadFaultsLock;
// Filled by the message handler on whichever thread logs, and emptied by takeThreadFaults() on the
// test's thread, so both take threadFaultsLock before touching it.
QStringList threadFaults;
// The handler that was in place before the test's own, set by initTestCase() and put back by
// cleanupTestCase(). It can be null, also for a message that arrives after the new handler is
// installed but before its predecessor is stored here, hence the check before the call.
QtMessageHandler passedOn = nullptr;

// Qt calls this on the thread that writes the message. It records the faults only and passes every
// message on, matching ones included, so the normal test log stays complete.
void catchThreadFaults(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not belong to the calling thread"))) {
        // The lock covers the append alone. It is released at the end of this branch, before the
        // previous handler runs, so output that takes long does not hold up other threads that
        // report a fault.
        const QMutexLocker locked(&threadFaultsLock);
        threadFaults << message;
    }
    if (passedOn) {
        passedOn(type, context, message);
    }
}

/// The faults caught since the last call.
QStringList takeThreadFaults()
{
    const QMutexLocker locked(&threadFaultsLock);
    // Taking the list and leaving an empty one in a single locked step means that a fault is
    // reported once, by the first check after it, and is not charged again to the tests that
    // follow.
    return std::exchange(threadFaults, QStringList());
}

} // namespace

// All tests share one server, one signed-in account and one calendar database, and Qt Test runs
// the slots in the order they are declared. What one test changes the next one finds: the "Sync"
// event is gone after theOrganizersCancellationRemovesTheStoredEvent(), and bob's answers to
// "Plan" carry later stamps from test to test (2, 3, then 4 March). Moving a test, or adding one
// that changes these events, can break others.
class TestEventNotifyBlocks : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    // Home of the account databases for this run, so no test touches the user's own accounts. The
    // directory goes away with the test object.
    QTemporaryDir m_dir;
    // Owned by the AgentManager. The restart in anOlderReplyStaysRefusedAfterARestart() makes the
    // account anew and fetches this pointer again, so a copy kept from before a restart must not
    // be used after it.
    XIMSSAgent* m_agent = nullptr;
    // Every block a test opens, for cleanup() to delete. The guarded pointers turn null when a
    // block has already been destroyed some other way, for instance by its parent widget, so
    // nothing is deleted twice.
    QList<QPointer<BaseEmailNotifyBlock>> m_blocks;

    // Looked up on each call instead of being cached, so that after a restart it gives the manager
    // of the new agent.
    CalendarsManager* manager() const { return m_agent->getPlugin<CalendarsManager>(); }

    /// Delivers the mail to alice's INBOX and makes the block the reader would show for its
    /// calendar part (through @p factory when given, else the registered factories).
    QPointer<BaseEmailNotifyBlock> open(const QString& from, const QString& method, const QString& event,
        const NotifyBlockFactory::Factory* factory = nullptr)
    {
        // Set inside withState() while the mail is put into the mailbox and read once that call
        // has returned. It makes the block refer to a message that really exists on the server.
        int uid = 0;
        m_server.withState([&](XimssTest::ServerState& state) {
            uid = XimssTest::putEventMail(state, QStringLiteral("alice"), QStringLiteral("INBOX"), from, method, event);
        });
        NotifyBlockFactory::EmailData email;
        email.from = Kestrune::Mail::Address(from, QString());
        email.mailbox = QStringLiteral("INBOX");
        email.uid = uid;
        // The calendar part is built from the same method and event as the delivered mail, so the
        // block can be made at once, without waiting for the client to fetch the message.
        const QByteArray body = XimssTest::eventMailCalendar(method, event).toUtf8();
        QPointer<BaseEmailNotifyBlock> block;
        if (factory) {
            // A given factory is asked in two steps, first whether it handles the body and then,
            // with the same context, for the block. A refusal gives a null block, which callers
            // catch with QVERIFY.
            NotifyBlockFactory::Factory::Context context { m_agent, email, {} };
            block = factory->canHandle(body, context) ? factory->create(context) : nullptr;
        } else {
            block = NotifyBlockFactory::Create(m_agent, email, body);
        }
        // Registered before the caller checks anything, so that a test that fails early still has
        // its block deleted. A null entry does no harm, since deleting a null pointer does
        // nothing.
        m_blocks.append(block);
        return block;
    }
    QStringList requests(const QString& tag) const
    {
        // One entry for each element named @p tag that the server has received since the last
        // clearRequests(). A single request can carry several elements, hence the inner loop.
        // Every entry is the tag itself, so only the number of entries says anything.
        QStringList out;
        for (const auto& request : m_server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == tag) {
                    out << element.name();
                }
            }
        }
        return out;
    }

    /// The XML of the last request named @p tag.
    QByteArray answerXml(const QString& tag) const
    {
        // Overwritten by each match, so the last one wins, and empty when nothing matched. An
        // empty result satisfies any "does not contain" check, so a test should first make sure
        // that the request was sent, as the answer test does by counting.
        QByteArray out;
        for (const auto& request : m_server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == tag) {
                    out = element.toXml();
                }
            }
        }
        return out;
    }

    /// Bob's answer to alice's meeting "Plan", stamped @p stamp (none when empty).
    static QString bobsReplyToPlan(const QString& partstat, const QString& stamp)
    {
        // With an empty stamp the whole dtstamp element is left out, not written empty:
        // "20240303T090000Z" gives <dtstamp>20240303T090000Z</dtstamp>, and QString() gives
        // nothing between the uid and the start.
        return QStringLiteral("<vevent><uid>plan@example.test</uid>%1"
                              "<dtstart>20240522T150000Z</dtstart><dtend>20240522T160000Z</dtend>"
                              "<organizer CN=\"Alice\">MAILTO:alice@example.test</organizer>"
                              "<attendee CN=\"Bob\" PARTSTAT=\"%2\">MAILTO:bob@example.test</attendee></vevent>")
            .arg(stamp.isEmpty() ? QString() : QStringLiteral("<dtstamp>%1</dtstamp>").arg(stamp), partstat);
    }
    /// Bob's answer in alice's stored "Plan".
    int bobsAnswerToPlan() const
    {
        // Reads the client's own database, not the server, so after an update the value may need
        // some time to arrive and callers poll it.
        const auto stored
            = CalendarEventDbProvider(manager()->getDbEngine()).eventBy(QStringLiteral("plan@example.test"));
        // Also the result when the event is not stored or bob is not among its attendees. The
        // callers therefore wait for some other answer, which cannot come from a failed lookup.
        Kestrune::Calendars::Partstat now = Kestrune::Calendars::NeedsAction;
        if (stored) {
            stored->attendees().tryGetPartstatBy(
                Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")), now);
        }
        // Returned as a number so that QCOMPARE can print both values when they differ.
        return int(now);
    }
    /// Presses the reply block's "Update attendee status" and waits for it to finish.
    static void applyBlock(const QPointer<BaseEmailNotifyBlock>& block)
    {
        // The spy has to exist before the click, because a block may finish while the click is
        // still being handled, and a spy sees only signals sent after it was made.
        QSignalSpy finished(block.data(), &BaseEmailNotifyBlock::notifyFinished);
        Q_EMIT block->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonUpdate"))->clicked();
        // A timeout here returns from this helper alone. The test is marked as failed, but its
        // body runs on to its next check.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
    }

private Q_SLOTS:
    // The order matters. The message handler comes first so that faults during the sign-in are
    // caught too. The plugin and the block factory are registered before the account starts. The
    // server listens before its port is written into the connection.
    void initTestCase()
    {
        passedOn = qInstallMessageHandler(catchThreadFaults);
        CalendarTestSupport::useTestZones();
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        CalendarsManager::registerPlugin();
        EventNotifyBlockFactory::registerOnce();
        QVERIFY(m_server.loadFixtureJson(fixture().toUtf8()));
        QVERIFY(m_server.listen());
        // The agent manager is started twice. The first start, on an empty directory, provides the
        // database into which the connection is inserted; the second, on the same directory, finds
        // that connection, and only then is there a current agent to fetch.
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("accounts")), false));
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), m_server.port());
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        info->setAvailableModules(AgentModules::Modules(AgentModules::Module::Mail) | AgentModules::Module::Calendars);
        QVERIFY(AgentConnectionDbProvider(AgentManager::instance()->dbEngine()).insert(info));
        QVERIFY(AgentManager::instance()->init(AgentManager::instance()->databaseFolder(), true));
        m_agent = AgentManager::instance()->getCurrentAgent();
        QVERIFY(m_agent);
        QTRY_COMPARE_WITH_TIMEOUT(m_agent->state(), XIMSSAgent::Authorized, 10000);
        QVERIFY(manager());
        // Being authorised does not mean that the calendar has been read. The tests that follow
        // look up stored events straight away, so the set-up ends only when a fixture event has
        // reached the client's database.
        QTRY_VERIFY_WITH_TIMEOUT(
            CalendarEventDbProvider(manager()->getDbEngine()).eventBy(QStringLiteral("sync@example.test")), 10000);
    }
    // Qt Test runs this after every test and every data row. It is also called by hand before the
    // account is made anew and after each picture, so it must work at any time and with an empty
    // list.
    void cleanup()
    {
        for (const auto& block : qAsConst(m_blocks)) {
            delete block.data();
        }
        // The list is emptied before the check below, which returns on failure, so that the next
        // test does not start with old entries.
        m_blocks.clear();
        // Every connection is used on the thread that opened it, also across an account's
        // re-initialisation (the restart below).
        const QStringList faults = takeThreadFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void cleanupTestCase()
    {
        // Catches what was reported after the last cleanup(). The previous handler is put back
        // before the check, because a failing check returns at once and would otherwise leave the
        // test's handler installed.
        const QStringList faults = takeThreadFaults();
        qInstallMessageHandler(passedOn);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Accepting and answering tentatively use the same request, calendarAccept. Only the
    // participation status inside it tells them apart, which is why the expected status is a
    // column of its own.
    void anInvitationIsAnsweredFromItsBlock_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("partstat");
        QTest::newRow("accept") << "buttonAccept"
                                << "calendarAccept" << int(Kestrune::Calendars::Accepted);
        QTest::newRow("tentative") << "buttonTentative"
                                   << "calendarAccept" << int(Kestrune::Calendars::Tentative);
        QTest::newRow("decline") << "buttonDecline"
                                 << "calendarDecline" << int(Kestrune::Calendars::Declined);
    }
    void anInvitationIsAnsweredFromItsBlock()
    {
        QFETCH(QString, button);
        QFETCH(QString, request);
        QFETCH(int, partstat);
        const QString uid = QStringLiteral("party-%1@example.test").arg(QTest::currentDataTag());
        // The markup in the summary is deliberate. It travels escaped in the XML, is read back as
        // plain characters, and has to appear in the confirmation exactly like that.
        auto block = open(QStringLiteral("bob@example.test"), QStringLiteral("REQUEST"),
            vevent(uid, QStringLiteral("<img src=x>Party"), QStringLiteral("bob@example.test")));
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("CalendarEventNotifyBlock"));
        QCOMPARE(block->text(), QStringLiteral("Scheduling request"));
        QCOMPARE(buttonNames(block),
            (QStringList {
                QStringLiteral("buttonAccept"), QStringLiteral("buttonTentative"), QStringLiteral("buttonDecline") }));

        // The confirmation shows the summary as text; closing it ends the block.
        QString confirmation;
        // The confirmation is a modal box that nobody is there to close. Every 20 ms the timer
        // looks for it, keeps its text and accepts it. It must be running before the click, since
        // the test may not get control back while the box is open.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&confirmation]() {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                confirmation = box->text();
                box->accept();
            }
        });
        closer.start(20);
        // Drops what was sent during sign-in and by earlier rows, so that the count of one below
        // covers this answer alone.
        m_server.clearRequests();
        QSignalSpy finished(block.data(), &BaseEmailNotifyBlock::notifyFinished);
        auto* answer = block->findChild<LibUi::AbstractButton*>(button);
        QVERIFY(answer);
        Q_EMIT answer->clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        // This check has to come before those on the XML: with no request sent, answerXml() is
        // empty and the checks for absent text would pass.
        QCOMPARE(requests(request).size(), 1);
        // The answer (from which the server writes the organiser's reply) is stamped with its
        // own time, not the invitation's.
        QVERIFY2(!answerXml(request).contains("<dtstamp>20240301T080000Z</dtstamp>"), answerXml(request).constData());
        // Only the day is compared, as the start of the stamp. On 20 May 2024 the text looked for
        // would be "<dtstamp>20240520", whatever the time of day after it.
        QVERIFY2(
            answerXml(request).contains("<dtstamp>" + QDateTime::currentDateTimeUtc().toString("yyyyMMdd").toUtf8()),
            answerXml(request).constData());
        // The box shows plain text: the summary as the sender wrote it, with no markup of ours.
        QVERIFY2(confirmation.contains(QStringLiteral(" <img src=x>Party ")), qPrintable(confirmation));
        // Checks both ways of going wrong: markup added around the title, and a title escaped for
        // HTML in a box that shows plain text, where the user would read "&lt;img".
        QVERIFY2(!confirmation.contains(QStringLiteral("<i>")) && !confirmation.contains(QStringLiteral("&lt;")),
            qPrintable(confirmation));
        // The event sent and the copy alice keeps carry her answer (they said she had not
        // answered, and her calendar offered the answers again).
        const QByteArray status
            = Kestrune::Calendars::PartstatToString(Kestrune::Calendars::Partstat(partstat)).toUtf8();
        QVERIFY2(answerXml(request).contains("PARTSTAT=\"" + status + "\""), answerXml(request).constData());
        QVERIFY2(!answerXml(request).contains("NEEDS-ACTION"), answerXml(request).constData());
        // Lists every attendee of the kept copy with the status, so the comparison fails as well
        // when someone is added or alice appears twice. The "no copy" text makes a timeout say
        // that the event was never stored, as opposed to stored with another answer.
        const auto keptAnswer = [&] {
            const auto kept = CalendarEventDbProvider(manager()->getDbEngine()).eventBy(uid);
            if (!kept) {
                return QStringLiteral("no copy");
            }
            QStringList found;
            for (const auto& attendee : kept->attendees()) {
                found << attendee.getAddress().getPeer() + QLatin1Char(' ')
                        + Kestrune::Calendars::PartstatToString(attendee.getPartstat());
            }
            return found.join(QLatin1Char(','));
        };
        QTRY_COMPARE_WITH_TIMEOUT(
            keptAnswer(), QStringLiteral("alice@example.test ") + QString::fromUtf8(status), 10000);
    }

    // An invitation shown while the language changes: its line and its answer buttons speak the
    // new language (they kept the old one while the menus under them followed).
    void anInvitationsBlockFollowsALanguageSwitch()
    {
        auto block = open(QStringLiteral("bob@example.test"), QStringLiteral("REQUEST"),
            vevent(
                QStringLiteral("switch@example.test"), QStringLiteral("Planning"), QStringLiteral("bob@example.test")));
        QVERIFY(block);
        const QString english = QLocale::languageToString(QLocale::English);
        // Puts English back however the test ends, also when a check returns early. The other
        // tests compare with English texts and share this process.
        const auto backToEnglish = qScopeGuard([&english] { LanguageManager::instance().setCurrentLanguage(english); });
        // translate() looks the text up under the block's class name and returns the source text
        // unchanged when it finds no translation.
        const auto translated
            = [](const char* source) { return QCoreApplication::translate("CalendarEventNotifyBlock", source); };
        // English comes last, so the way back from a translation to the source texts is tested as
        // well.
        for (const QString& language : { QStringLiteral("German"), QStringLiteral("Russian"), english }) {
            LanguageManager::instance().setCurrentLanguage(language);
            // Guards against an empty test: without a loaded translation both sides of the
            // comparisons below would be the English text and would match even if the block never
            // changed.
            QVERIFY(language == english || translated("Tentative") != QLatin1String("Tentative"));
            // Waits, because the change may reach the block through the event loop. The buttons
            // are then compared without waiting, so they have to be updated along with the line.
            QTRY_COMPARE(block->text(), translated("Scheduling request"));
            for (const auto& [name, source] : { std::pair { "buttonAccept", "Accept" },
                     std::pair { "buttonTentative", "Tentative" }, std::pair { "buttonDecline", "Decline" } }) {
                auto* button = block->findChild<LibUi::AbstractButton*>(QString::fromLatin1(name));
                QVERIFY2(button, name);
                QCOMPARE(button->text(), translated(source));
            }
        }
    }

    // The cancellation, counter-proposal and reply blocks stay while the reader shows their
    // message: their lines and buttons take each new language (they kept English).
    void theOtherBlocksFollowALanguageSwitch()
    {
        auto cancel = open(QStringLiteral("bob@example.test"), QStringLiteral("CANCEL"),
            vevent(QStringLiteral("sync@example.test"), QStringLiteral("Sync"), QStringLiteral("bob@example.test")));
        // The common end of the counter-proposal and the reply, including the closing vevent tag.
        // The event texts below must therefore stay open at the point where this is appended.
        const QString attendee = QStringLiteral("<organizer CN=\"Alice\">MAILTO:alice@example.test</organizer>"
                                                "<attendee CN=\"Bob\" PARTSTAT=\"ACCEPTED\">"
                                                "MAILTO:bob@example.test</attendee></vevent>");
        auto counter = open(QStringLiteral("bob@example.test"), QStringLiteral("COUNTER"),
            QStringLiteral("<vevent><uid>plan@example.test</uid><dtstamp>20240301T080000Z</dtstamp>"
                           "<dtstart>20240523T150000Z</dtstart><dtend>20240523T160000Z</dtend><summary>Plan</summary>")
                + attendee);
        // Stamped 2 March. At this point in the run no answer of bob's has been applied, so the
        // block shows its normal line and not the refusal that the later tests expect.
        auto reply = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"),
            QStringLiteral("<vevent><uid>plan@example.test</uid><dtstamp>20240302T080000Z</dtstamp>"
                           "<dtstart>20240522T150000Z</dtstart><dtend>20240522T160000Z</dtend>")
                + attendee);
        QVERIFY(cancel && counter && reply);
        QCOMPARE(reply->objectName(), QStringLiteral("UpdateAttendeePartstatNotifyBlock"));
        const QString english = QLocale::languageToString(QLocale::English);
        const auto backToEnglish = qScopeGuard([&english] { LanguageManager::instance().setCurrentLanguage(english); });
        const auto in
            = [](const char* context, const char* source) { return QCoreApplication::translate(context, source); };
        // Returns a text such as "(no buttonRemove)" when the button is not there, so the
        // comparison fails with a readable message instead of a crash on a null pointer.
        const auto buttonText = [](const QPointer<BaseEmailNotifyBlock>& block, const char* name) {
            auto* button = block->findChild<LibUi::AbstractButton*>(QString::fromLatin1(name));
            return button ? button->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
        };
        for (const QString& language : { QStringLiteral("German"), QStringLiteral("Russian"), english }) {
            LanguageManager::instance().setCurrentLanguage(language);
            QVERIFY(language == english
                || in("CanceledEventNotifyBlock", "Cancellation of meeting")
                    != QLatin1String("Cancellation of meeting"));
            QTRY_COMPARE(cancel->text(), in("CanceledEventNotifyBlock", "Cancellation of meeting"));
            QCOMPARE(buttonText(cancel, "buttonRemove"), in("CanceledEventNotifyBlock", "Remove event from calendar"));
            // The expected line is put together inside the loop because both parts depend on the
            // language: the sentence, and the date text filled in for %2.
            QCOMPARE(counter->text(),
                in("CalendarCounterNotifyBlock", "%1 has proposed a new time %2")
                    .arg(QStringLiteral("bob@example.test"),
                        AppUtils::Date::dateTimeText(QDateTime(QDate(2024, 5, 23), QTime(15, 0), Qt::UTC))));
            QCOMPARE(buttonText(counter, "buttonAccept"), in("CalendarCounterNotifyBlock", "Accept"));
            QCOMPARE(buttonText(counter, "buttonDecline"), in("CalendarCounterNotifyBlock", "Decline"));
            QCOMPARE(reply->text(), in("UpdateAttendeePartstatNotifyBlock", "Updating the status of invitees"));
            QCOMPARE(
                buttonText(reply, "buttonUpdate"), in("UpdateAttendeePartstatNotifyBlock", "Update attendee status"));
        }
    }

    // The second row differs from the stored organiser in upper and lower case only, and must
    // still count as the same address.
    void aCancellationActsOnlyForTheOrganizer_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("claimedOrganizer");
        QTest::addColumn<bool>("offered");
        QTest::newRow("organiser") << "bob@example.test"
                                   << "bob@example.test" << true;
        QTest::newRow("organiser, other case") << "Bob@Example.test"
                                               << "bob@example.test" << true;
        // The mail names its sender as organiser; the stored copy says otherwise.
        QTest::newRow("somebody else") << "mallory@example.test"
                                       << "mallory@example.test" << false;
    }
    // A sender who is not the stored organiser still gets the block and its line; only the remove
    // button is left out. The button is never pressed here, so "Sync" stays in the calendar for
    // each row and for the removal test that follows.
    void aCancellationActsOnlyForTheOrganizer()
    {
        QFETCH(QString, sender);
        QFETCH(QString, claimedOrganizer);
        QFETCH(bool, offered);
        auto block = open(sender, QStringLiteral("CANCEL"),
            vevent(QStringLiteral("sync@example.test"), QStringLiteral("Sync"), claimedOrganizer));
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("CanceledEventNotifyBlock"));
        QCOMPARE(block->text(), QStringLiteral("Cancellation of meeting"));
        QCOMPARE(buttonNames(block).contains(QStringLiteral("buttonRemove")), offered);
    }

    void theOrganizersCancellationRemovesTheStoredEvent()
    {
        auto block = open(QStringLiteral("bob@example.test"), QStringLiteral("CANCEL"),
            vevent(QStringLiteral("sync@example.test"), QStringLiteral("Sync"), QStringLiteral("bob@example.test")));
        QVERIFY(block);
        QSignalSpy finished(block.data(), &BaseEmailNotifyBlock::notifyFinished);
        m_server.clearRequests();
        auto* remove = block->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonRemove"));
        QVERIFY(remove);
        Q_EMIT remove->clicked();
        // Compared without waiting: the block ends within the click itself. The request to the
        // server and the removal from the database come later and are polled.
        QCOMPARE(finished.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(requests(QStringLiteral("calendarCancel")).size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !CalendarEventDbProvider(manager()->getDbEngine()).eventBy(QStringLiteral("sync@example.test")), 10000);
        // The calendar's replay after its next read does not send the cancel again.
        QCOMPARE(requests(QStringLiteral("calendarCancel")).size(), 1);
    }

    // The organiser cancelled one occurrence of a series: the removal asks the server to
    // cancel that occurrence alone, and the series stays with its other occurrences. (The
    // whole series was removed.)
    void aCancelledOccurrenceGoesAloneAndTheSeriesStays()
    {
        // The third of the five occurrences. With days left on both sides, a series cut short at
        // this point or started again from it shows a different list than one with a single day
        // taken out.
        const QString occurrence = QStringLiteral("20240605T090000Z");
        auto block = open(QStringLiteral("bob@example.test"), QStringLiteral("CANCEL"),
            XimssTest::occurrenceVevent(dailySeries(), occurrence));
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("CanceledEventNotifyBlock"));
        // The calendar's views over the account's events.
        std::unique_ptr<EventModel> model(EventModel::create(m_agent));
        QVERIFY(model);
        // 5 June 2024 is a Wednesday and the series runs from Monday to Friday of that week, so
        // the range shown around this date has to take in all five days.
        model->setEventsViewRange(QDate(2024, 6, 5));
        // Collects the day of the month of each item the model shows for the series, sorted
        // because the order of the model's items does not matter here. Other events are skipped by
        // uid. The day number is enough, as the whole series lies in June.
        const auto shownDays = [&model]() {
            QList<int> days;
            for (CalendarEventItem* item : model->events()) {
                if (item->event() && item->event()->eventUid() == QLatin1String("daily@example.test")) {
                    days << item->shownFirstDay().day();
                }
            }
            std::sort(days.begin(), days.end());
            return days;
        };
        // The model reads the stored events on a worker: the series shows once that read is in.
        QTRY_COMPARE(shownDays(), (QList<int> { 3, 4, 5, 6, 7 }));
        m_server.clearRequests();
        auto* remove = block->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonRemove"));
        QVERIFY(remove);
        Q_EMIT remove->clicked();
        // Until the server's copy comes, the views keep the series as it was. (They showed a
        // series of five from the cancelled day on.)
        QCOMPARE(shownDays(), (QList<int> { 3, 4, 5, 6, 7 }));
        QTRY_COMPARE_WITH_TIMEOUT(requests(QStringLiteral("calendarCancel")).size(), 1, 10000);
        // Stays empty when the request carries no recurrenceId, that is, when it names no single
        // occurrence, and then the comparison below fails.
        QString cancel;
        for (const auto& request : m_server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("calendarCancel")) {
                    cancel = element.attribute(QStringLiteral("recurrenceId"));
                }
            }
        }
        QCOMPARE(cancel, occurrence);
        // The server keeps the series without that day; the calendar here keeps the series.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                // Polls the server's own mailbox. One message must hold the series' uid, an
                // exclusion and the cancelled time together; matches spread over different events
                // do not count. Once a message has matched, the remaining ones cannot reset the
                // result.
                bool removed = false;
                m_server.withState([&](XimssTest::ServerState& state) {
                    for (const auto& message :
                        state.findAccount(QStringLiteral("alice"))->mail.find(QStringLiteral("Calendar"))->messages) {
                        removed = removed
                            || (message.raw.contains("daily@example.test") && message.raw.contains("<exdate>")
                                && message.raw.contains(occurrence.toUtf8()));
                    }
                });
                return removed;
            }(),
            10000);
        // Checked after the server has stored its change: the series must still be in the client's
        // database and still repeat. Only the views are waited for, until day 5 disappears from
        // them.
        const auto series
            = CalendarEventDbProvider(manager()->getDbEngine()).eventBy(QStringLiteral("daily@example.test"));
        QVERIFY(series);
        QVERIFY(series->isRecurrent());
        // The server's copy shows the series without that day.
        QTRY_COMPARE_WITH_TIMEOUT(shownDays(), (QList<int> { 3, 4, 6, 7 }), 10000);
    }

    void aCounterProposalOpensTheEventAtTheProposedTimeOrIsDeclined()
    {
        QString openedUid;
        QDateTime openedStart;
        // Takes the place of whatever the program opens for an accepted proposal, and notes what
        // it was given. It writes to the two locals above by reference, so it is taken out again
        // once the block has used it.
        EventNotifyBlockFactory::setCounterHandler([&](const QSharedPointer<Kestrune::Calendars::CalendarEvent>& event,
                                                       const QDateTime& start, const QDateTime&) {
            openedUid = event->eventUid();
            openedStart = start;
        });
        const QString proposal
            = QStringLiteral("<vevent><uid>plan@example.test</uid><dtstamp>20240301T080000Z</dtstamp>"
                             "<dtstart>20240523T150000Z</dtstart><dtend>20240523T160000Z</dtend>"
                             "<summary>Plan</summary>"
                             "<organizer CN=\"Alice\">MAILTO:alice@example.test</organizer>"
                             "<attendee CN=\"Bob\" PARTSTAT=\"NEEDS-ACTION\">"
                             "MAILTO:bob@example.test</attendee></vevent>");
        auto block = open(QStringLiteral("bob@example.test"), QStringLiteral("COUNTER"), proposal);
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("CalendarCounterNotifyBlock"));
        QCOMPARE(buttonNames(block), (QStringList { QStringLiteral("buttonAccept"), QStringLiteral("buttonDecline") }));
        // Without a display name the sender's address names him. The proposed start reads as the
        // program writes dates everywhere (the event view's "23/05/2024, 15:00"), not in the mail
        // header form "Thu, 23 May 2024 15:00:00 GMT", English in every language.
        QCOMPARE(block->text(),
            QStringLiteral("bob@example.test has proposed a new time ")
                + AppUtils::Date::dateTimeText(QDateTime(QDate(2024, 5, 23), QTime(15, 0), Qt::UTC)));
        QSignalSpy finished(block.data(), &BaseEmailNotifyBlock::notifyFinished);
        Q_EMIT block->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonAccept"))->clicked();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(openedUid, QStringLiteral("plan@example.test"));
        // This is the proposed start on 23 May. The stored meeting begins on 22 May at the same
        // hour, so a handler given the old time would show up here.
        QCOMPARE(CalendarTestSupport::utcText(openedStart), QStringLiteral("2024-05-23T15:00:00Z"));
        EventNotifyBlockFactory::setCounterHandler({});

        // Declining tells the user so, with the event's title.
        QStringList notices;
        EventNotifyBlockFactory::setNoticeHandler(
            [&notices](Kestrune::Environment::XIMSSAgent*, const QString& title, const QString& text) {
                notices << title + QStringLiteral(": ") + text;
            });
        // The first block has already finished, so declining needs a second block for the same
        // proposal.
        auto again = open(QStringLiteral("bob@example.test"), QStringLiteral("COUNTER"), proposal);
        QVERIFY(again);
        m_server.clearRequests();
        QSignalSpy declined(again.data(), &BaseEmailNotifyBlock::notifyFinished);
        Q_EMIT again->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonDecline"))->clicked();
        // The block ends and the notice is given during the click, so both are compared at once.
        // The calendarDecline request reaches the server later and is waited for.
        QCOMPARE(declined.size(), 1);
        EventNotifyBlockFactory::setNoticeHandler({});
        QCOMPARE(notices, QStringList { QStringLiteral("Plan: You declined a new time proposal") });
        QTRY_COMPARE_WITH_TIMEOUT(requests(QStringLiteral("calendarDecline")).size(), 1, 10000);
    }

    void aReplyRecordsTheAttendeesAnswer()
    {
        const QString reply
            = QStringLiteral("<vevent><uid>plan@example.test</uid><dtstamp>20240302T080000Z</dtstamp>"
                             "<dtstart>20240522T150000Z</dtstart><dtend>20240522T160000Z</dtend>"
                             "<organizer CN=\"Alice\">MAILTO:alice@example.test</organizer>"
                             "<attendee CN=\"Bob\" PARTSTAT=\"ACCEPTED\">MAILTO:bob@example.test</attendee></vevent>");
        // The mail's display name differs from the attendee's: the address decides.
        auto block = open(QStringLiteral("Bob@example.test"), QStringLiteral("REPLY"), reply);
        QVERIFY(block);
        // The cast confirms the type of the block and gives access to its event(), which the test
        // reads before anything is pressed.
        auto* update = qobject_cast<UpdateAttendeePartstatNotifyBlock*>(block.data());
        QVERIFY(update);
        QCOMPARE(block->text(), QStringLiteral("Updating the status of invitees"));
        // Starts at a value other than the expected one, so a lookup that succeeds without writing
        // the status is noticed.
        Kestrune::Calendars::Partstat status = Kestrune::Calendars::NeedsAction;
        QVERIFY(update->event()->attendees().tryGetPartstatBy(
            Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")), status));
        QCOMPARE(int(status), int(Kestrune::Calendars::Accepted));

        QSignalSpy finished(block.data(), &BaseEmailNotifyBlock::notifyFinished);
        m_server.clearRequests();
        auto* button = block->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonUpdate"));
        QVERIFY(button);
        Q_EMIT button->clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        QCOMPARE(requests(QStringLiteral("calendarUpdate")).size(), 1);
        // The organiser's event, read back from the server, holds bob's answer and keeps what the
        // reply does not repeat.
        QTRY_VERIFY_WITH_TIMEOUT(
            [this]() {
                // The reply has no summary, so finding "Plan" next to the accepted status shows
                // that the answer was merged into the stored event and did not replace it. The
                // stored event is tested first, since it may be null while it is being read again.
                const auto stored
                    = CalendarEventDbProvider(manager()->getDbEngine()).eventBy(QStringLiteral("plan@example.test"));
                Kestrune::Calendars::Partstat now = Kestrune::Calendars::NeedsAction;
                return stored && stored->summary() == QLatin1String("Plan")
                    && stored->attendees().tryGetPartstatBy(
                        Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")), now)
                    && now == Kestrune::Calendars::Accepted;
            }(),
            10000);
    }

    // bob's answers to alice's meeting read out of order: one older (by DTSTAMP) than the answer
    // alice applied is refused (its button disabled, the block says why) and sends nothing; a
    // reply without a stamp (mail of older clients) applies as before. (An older answer took
    // her event back.)
    void anOlderReplyDoesNotTakeTheEventBack()
    {
        // Short names for the helpers this test shares with the restart test. bobsReplyToPlan() is
        // static, so a plain function pointer is enough.
        const auto reply = &TestEventNotifyBlocks::bobsReplyToPlan;
        const auto bobsAnswer = [this]() { return bobsAnswerToPlan(); };
        const auto apply = [this](const QPointer<BaseEmailNotifyBlock>& block) { applyBlock(block); };
        const QString refused = QStringLiteral("A newer answer of this participant has been applied already");

        // The older answer's block is open before the newer one is applied.
        auto older = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"),
            reply(QStringLiteral("TENTATIVE"), QStringLiteral("20240303T090000Z")));
        QVERIFY(older);
        // The newer answer is stamped 10:00 and the older one 09:00 on the same day. Both are
        // later than the 2 March answer applied in the test before, so each could be applied when
        // its block is opened.
        auto newer = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"),
            reply(QStringLiteral("DECLINED"), QStringLiteral("20240303T100000Z")));
        QVERIFY(newer);
        QCOMPARE(newer->text(), QStringLiteral("Updating the status of invitees"));
        apply(newer);
        QTRY_COMPARE_WITH_TIMEOUT(bobsAnswer(), int(Kestrune::Calendars::Declined), 10000);

        m_server.clearRequests();
        auto* button = older->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonUpdate"));
        QVERIFY(button);
        // This block was opened while its answer could still be applied, so the order has to be
        // checked again at the click. After the refusal the button is disabled and the line gives
        // the reason.
        Q_EMIT button->clicked();
        QVERIFY(!button->isEnabled());
        QCOMPARE(older->text(), refused);
        QCOMPARE(requests(QStringLiteral("calendarUpdate")), QStringList());
        // A block opened after the newer answer was applied has to be refused from the start,
        // without a click.
        auto again = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"),
            reply(QStringLiteral("TENTATIVE"), QStringLiteral("20240303T090000Z")));
        QVERIFY(again);
        QCOMPARE(again->text(), refused);
        QVERIFY(!again->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonUpdate"))->isEnabled());
        QCOMPARE(bobsAnswer(), int(Kestrune::Calendars::Declined));

        // Without a stamp nothing tells the order: applied.
        auto unstamped = open(
            QStringLiteral("bob@example.test"), QStringLiteral("REPLY"), reply(QStringLiteral("TENTATIVE"), QString()));
        QVERIFY(unstamped);
        QCOMPARE(unstamped->text(), QStringLiteral("Updating the status of invitees"));
        // The answer without a stamp says TENTATIVE while the stored one is DECLINED, so the
        // change can be seen in the database.
        apply(unstamped);
        QTRY_COMPARE_WITH_TIMEOUT(bobsAnswer(), int(Kestrune::Calendars::Tentative), 10000);
    }

    // The applied answers are kept in the account's calendar database: after alice's client
    // restarts (her account made anew, the reader's blocks by a factory made anew, as at the
    // program's next start), bob's answer older than the one she applied is still refused, and
    // his newer one still applies. The restart before opens her database as the previous version
    // left it (without the record's table), which gets the table. (After a restart the older
    // answer applied and took her event back.)
    void anOlderReplyStaysRefusedAfterARestart()
    {
        const auto reply = &TestEventNotifyBlocks::bobsReplyToPlan;
        const auto bobsAnswer = [this]() { return bobsAnswerToPlan(); };
        const auto apply = [this](const QPointer<BaseEmailNotifyBlock>& block) { applyBlock(block); };
        // Deletes the open blocks first, as they were made for the old agent, then makes the
        // account anew and waits for sign-in and for the calendar mailbox to be loaded. The checks
        // in it leave only the lambda, so each caller looks at currentTestFailed() before it goes
        // on.
        const auto restart = [this]() {
            cleanup();
            QVERIFY(AgentManager::instance()->init(AgentManager::instance()->databaseFolder(), true));
            m_agent = AgentManager::instance()->getCurrentAgent();
            QVERIFY(m_agent);
            QTRY_COMPARE_WITH_TIMEOUT(m_agent->state(), XIMSSAgent::Authorized, 10000);
            QVERIFY(manager());
            // Read again from the server, as the update needs.
            QTRY_VERIFY_WITH_TIMEOUT(manager()->getMailbox(QStringLiteral("Calendar"))
                    && manager()->getMailbox(QStringLiteral("Calendar"))->getState() == Kestrune::Mail::Mailbox::Loaded,
                10000);
        };
        const QString refused = QStringLiteral("A newer answer of this participant has been applied already");

        // This also forgets the answers applied by the earlier tests. The record checked below is
        // thus built from this test's own answers alone: 10:00 is applied, 09:00 refused and 11:00
        // applied.
        QSqlQuery drop(manager()->getDbEngine());
        QVERIFY2(
            drop.exec(QStringLiteral("DROP TABLE IF EXISTS \"AppliedReplies\";")), qPrintable(drop.lastError().text()));
        restart();
        if (QTest::currentTestFailed()) {
            return;
        }
        auto newer = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"),
            reply(QStringLiteral("ACCEPTED"), QStringLiteral("20240304T100000Z")));
        QVERIFY(newer);
        QCOMPARE(newer->text(), QStringLiteral("Updating the status of invitees"));
        apply(newer);
        QTRY_COMPARE_WITH_TIMEOUT(bobsAnswer(), int(Kestrune::Calendars::Accepted), 10000);

        restart();
        if (QTest::currentTestFailed()) {
            return;
        }
        m_server.clearRequests();
        // A new factory has seen none of the applied answers, so a refusal through it can only
        // rest on what the account has stored. The registered factory lives through the restart
        // and would not prove that.
        const EventNotifyBlockFactory nextStart;
        auto older = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"),
            reply(QStringLiteral("DECLINED"), QStringLiteral("20240304T090000Z")), &nextStart);
        QVERIFY(older);
        QCOMPARE(older->text(), refused);
        auto* button = older->findChild<LibUi::AbstractButton*>(QStringLiteral("buttonUpdate"));
        QVERIFY(button && !button->isEnabled());
        // Emitting the signal directly reaches the block even though the button is disabled. So
        // this checks that the block itself refuses, and not just that the button cannot be
        // pressed.
        Q_EMIT button->clicked();
        QCOMPARE(older->text(), refused);
        QCOMPARE(requests(QStringLiteral("calendarUpdate")), QStringList());
        QCOMPARE(bobsAnswer(), int(Kestrune::Calendars::Accepted));

        // One hour later than the last applied answer, and with a different status. It shows that
        // the stored record holds back older answers only and does not lock bob's answer for good.
        auto newest = open(QStringLiteral("bob@example.test"), QStringLiteral("REPLY"),
            reply(QStringLiteral("TENTATIVE"), QStringLiteral("20240304T110000Z")), &nextStart);
        QVERIFY(newest);
        QCOMPARE(newest->text(), QStringLiteral("Updating the status of invitees"));
        apply(newest);
        QTRY_COMPARE_WITH_TIMEOUT(bobsAnswer(), int(Kestrune::Calendars::Tentative), 10000);
    }

    void aPublishedMeetingReachesTheAttendeesInbox()
    {
        auto event = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create();
        event->setSummary(QStringLiteral("Retro <b>now</b>"));
        event->setDateStart(QDateTime(QDate(2024, 5, 23), QTime(9, 30), Qt::UTC));
        event->setDateEnd(QDateTime(QDate(2024, 5, 23), QTime(10, 0), Qt::UTC));
        event->setOrganizer(Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice")));
        event->addAttendee(Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")),
            Kestrune::Calendars::NeedsAction);
        QVERIFY(manager()->tryStoreCalendarLocal(event, manager()->getMailbox(QStringLiteral("Calendar"))));
        auto* publish
            = manager()->createEventCommand<Kestrune::Calendars::CalendarEventPublishCommand>(event, true, QString());
        QVERIFY(publish);
        // The invitation reaches bob's mailbox some time after this call, so the test polls the
        // server's state for it.
        publish->exec();

        // Bob's INBOX gets the invitation from alice, and only he does.
        QByteArray raw;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                m_server.withState([&](XimssTest::ServerState& state) {
                    const auto& inbox
                        = state.findAccount(QStringLiteral("bob"))->mail.mailboxes[QStringLiteral("INBOX")];
                    // Earlier answers put replies there too: the invitation is the one from alice.
                    raw.clear();
                    // Keeps the last mail whose content names the REQUEST method. The buffer is
                    // cleared at the start of each attempt, so it holds only what the current look
                    // at the mailbox found.
                    for (const auto& message : inbox.messages) {
                        if (message.raw.contains("method=REQUEST")) {
                            raw = message.raw;
                        }
                    }
                });
                return !raw.isEmpty();
            }(),
            10000);
        // The name in the header is the account's real name from the fixture, "Alice Example", not
        // the "Alice" set as the event's organiser.
        QVERIFY(raw.contains("From: Alice Example <alice@example.test>\r\n"));
        QVERIFY(raw.contains("method=REQUEST"));
        // Ties the mail to the event created above, as a REQUEST for some other meeting would pass
        // the two checks before.
        QVERIFY(raw.contains(event->eventUid().toUtf8()));

        // Its calendar part gives the invitation block (shown here in alice's session).
        const QByteArray part = raw.mid(raw.indexOf("\r\n\r\n") + 4);
        NotifyBlockFactory::EmailData email;
        email.from = Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QString());
        email.mailbox = QStringLiteral("INBOX");
        // Made without open(), which would deliver another mail first. The block is therefore
        // added to m_blocks here, ahead of the checks, so that it is deleted even if one of them
        // fails.
        QPointer<BaseEmailNotifyBlock> block = NotifyBlockFactory::Create(m_agent, email, part);
        m_blocks.append(block);
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("CalendarEventNotifyBlock"));
        QCOMPARE(block->text(), QStringLiteral("Scheduling request"));
    }

    /// Pictures of the invitation, reply and cancellation blocks, light and dark, when
    /// MAERLUNE_SCREENSHOT_DIR is set.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        // Without the variable the test is skipped and writes no file, so a normal run does not
        // depend on a picture folder.
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            ThemeManager* themes = ThemeManager::instance();
            const auto schemes = themes->themes();
            // Themes are selected by index, so the name is searched for in the list. If no theme
            // has the name, the current one stays.
            for (int i = 0; i < schemes.size(); ++i) {
                if (schemes.at(i).name() == theme) {
                    themes->setCurrentTheme(i);
                }
            }
            // The style sheet and the kit's palette follow the theme just selected, so both are
            // applied after the choice and before the page and its blocks are created.
            qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
            ThemePalette::applyCurrentThemeToKit();
            QWidget page;
            page.setAutoFillBackground(true);
            // The mail view's surface, which the reader gives the blocks.
            QPalette surface = page.palette();
            surface.setColor(QPalette::Window, themes->color(ColorName::BgLight));
            page.setPalette(surface);
            // Style sheet rules can select a widget by its object name, so the page takes the name
            // under which the mail view is styled.
            page.setObjectName(QStringLiteral("mailView"));
            auto* layout = new QVBoxLayout(&page);
            layout->addWidget(open(QStringLiteral("bob@example.test"), QStringLiteral("REQUEST"),
                vevent(QStringLiteral("shot@example.test"), QStringLiteral("Quarterly planning"),
                    QStringLiteral("bob@example.test"))));
            layout->addWidget(open(QStringLiteral("bob@example.test"), QStringLiteral("CANCEL"),
                vevent(
                    QStringLiteral("sync@example.test"), QStringLiteral("Sync"), QStringLiteral("bob@example.test"))));
            layout->addWidget(open(QStringLiteral("mallory@example.test"), QStringLiteral("CANCEL"),
                vevent(QStringLiteral("sync@example.test"), QStringLiteral("Sync"),
                    QStringLiteral("mallory@example.test"))));
            layout->addWidget(open(QStringLiteral("bob@example.test"), QStringLiteral("COUNTER"),
                vevent(QStringLiteral("plan@example.test"), QStringLiteral("Plan"),
                    QStringLiteral("alice@example.test"))));
            layout->addStretch(1);
            page.resize(900, 460);
            page.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&page));
            QTest::qWait(100); // only lets the fonts settle for the picture
            // One file for each theme, for example calendar-blocks-Light.png. An existing picture
            // of the same name is replaced, and a folder that cannot be written to fails the test.
            QVERIFY(page.grab().save(QDir(folder).filePath(QStringLiteral("calendar-blocks-%1.png").arg(theme))));
            // Deletes the blocks while the page that contains them still exists. They take
            // themselves out of it, and the next theme starts with an empty list.
            cleanup();
        }
    }

    // The bodies fail at different stages: two are not an XML document at all, and one is
    // well-formed calendar XML that holds no event.
    void otherDataGivesNoCalendarBlock_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("base64") << QByteArray("PGlDYWxlbmRhcj48L2lDYWxlbmRhcj4=\r\nPGlDYWxlbmRhcj4=");
        QTest::newRow("no event") << QByteArray(
            "<iCalendar><vCalendar method=\"REQUEST\" version=\"2.0\"></vCalendar></iCalendar>");
        QTest::newRow("not xml") << QByteArray("BEGIN:VCALENDAR");
    }
    void otherDataGivesNoCalendarBlock()
    {
        QFETCH(QByteArray, body);
        NotifyBlockFactory::EmailData email;
        email.from = Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QString());
        email.mailbox = QStringLiteral("INBOX");
        // The registered factories must all decline, which leaves a null result. As no block is
        // expected, nothing is added to m_blocks.
        QVERIFY(!NotifyBlockFactory::Create(m_agent, email, body));
    }
};

// Supplies main() with the application object the widgets need and runs the private slots. The
// class is declared in a .cpp file, so its generated meta-object code has to be included below.
QTEST_MAIN(TestEventNotifyBlocks)
#include "tst_eventnotifyblocks.moc"
