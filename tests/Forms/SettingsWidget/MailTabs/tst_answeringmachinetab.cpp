// The "Answering Machine" tab against the loopback test server, under Mail: the account's
// "#Vacation" rule shown with its start one day later than stored, the switches' logic, a
// save that hands the rule to the rule manager and so to the server, and the clearing of the
// addresses the auto-reply has answered (the dataset through the contacts plug-in, on the server
// and in the account's directory books).

#include "MailTabsTestSupport.h"

#include "Forms/SettingsWidget/SettingsTabs/AnsweringMachine/AnsweringMachineWidget.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Contacts/Books/DirectoryBook.h"
#include "Contacts/ContactsDatabase.h"
#include "Mail/RuleService/MailRuleManager.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTreeView>
#include <XimssTestServer/ServerState.h>

using namespace MainWindowTest;
using namespace MailTabsTest;
using Kestrune::Environment::XIMSSAgent;
using XimssTest::XmlElement;

namespace {

// Follows alice's auto-reply rule from the server's store into the tab's widgets and back through
// Save. Server and sign-in are made once in initTestCase() and init() clears only the request log,
// so the stored rule carries over from test to test. The order of the tests therefore matters:
// those that expect the seeded text run before the one that saves another, and the switching off
// comes after both. form() and serverVacation() turn the tab's state and the server's rule into
// one string each, so a single comparison covers all their parts. Two tests use a bare widget with
// a default rule and need no stored one.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "defaultPrefs": { "EnableDomainBooks": "YES", "LimitAttachSize": "-1" } },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "mailboxes": [ { "name": "INBOX" } ],
          "datasets": { "RepliedAddresses": { "r1": { "addressbook.Email": "bob@example.test" } },
                        "Partners": { "p1": { "addressbook.Email": "p1@partner.test" } } } },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example",
          "mailboxes": [ { "name": "INBOX" } ] }
    ] })";

// The stored bounds exclude the day they name. "Greater than 10 Mar" first holds on the 11th,
// which is the start the tab shows; the end, "less than 20 Mar", is shown as the 20th unchanged.
const QDate March10(2031, 3, 10);
const QDate March20(2031, 3, 20);

// Gives "10 Mar 2031". The locale is fixed because the rule's dates carry English month names,
// whatever language the machine running the test is set to.
QString english(const QDate& date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("dd MMM yyyy"));
}

// Builds a smaller rule than the tab writes: it lacks the "From" condition and the "Remember"
// action on RepliedAddresses, which appear only after a save.
XmlElement vacation(int priority, const QString& text)
{
    // The start and the end are the same kind of condition and differ only in operator and date.
    const auto condition = [](const QString& op, const QString& value) {
        return XmlElement(QStringLiteral("condition"))
            .setAttribute(QStringLiteral("opCode"), QStringLiteral("Current Date"))
            .setAttribute(QStringLiteral("operator"), op)
            .setText(value);
    };
    XmlElement rule(QStringLiteral("rule"));
    rule.setAttribute(QStringLiteral("type"), QStringLiteral("mailIn"))
        .setAttribute(QStringLiteral("name"), QStringLiteral("#Vacation"))
        .setAttribute(QStringLiteral("priority"), QString::number(priority));
    rule.addChild(XmlElement(QStringLiteral("condition"))
                      .setAttribute(QStringLiteral("opCode"), QStringLiteral("Human Generated"))
                      .setAttribute(QStringLiteral("operator"), QStringLiteral("is not")));
    rule.addChild(condition(QStringLiteral("greater than"), english(March10)));
    rule.addChild(condition(QStringLiteral("less than"), english(March20)));
    rule.addChild(XmlElement(QStringLiteral("action"))
                      .setAttribute(QStringLiteral("opCode"), QStringLiteral("Reply with"))
                      .setText(text));
    return rule;
}

/// The form as "main start end | start date, end date | text", switches as 1/0 and "-" when disabled.
QString form(const Ui_AnsweringMachineWidget& ui)
{
    // A switch that is off and disabled gives "0-". isEnabled() is also false when a parent is
    // disabled, so the dash means that the user cannot operate it, whatever the cause.
    const auto state = [](const QWidget* widget, bool on) -> QString {
        return QString(on ? QLatin1Char('1') : QLatin1Char('0'))
            + (widget->isEnabled() ? QString() : QStringLiteral("-"));
    };
    const auto date = [](const QDateEdit* edit) -> QString {
        return edit->date().toString(Qt::ISODate) + (edit->isEnabled() ? QString() : QStringLiteral("-"));
    };
    // All values go into one arg() call, which replaces the places in a single pass, so a "%1"
    // inside the reply text would stay as it is.
    return QStringLiteral("%1 %2 %3 | %4, %5 | %6")
        .arg(state(ui.horizontalSliderAM, ui.horizontalSliderAM->isChecked()),
            state(ui.horizontalSliderStart, ui.horizontalSliderStart->isChecked()),
            state(ui.horizontalSliderEnd, ui.horizontalSliderEnd->isChecked()), date(ui.dateEditStart),
            date(ui.dateEditEnd), ui.plainTextEdit->toPlainText());
}

} // namespace

class AnsweringMachineTabTest : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase() and deleted by hand in cleanupTestCase(), after the accounts are
    // gone.
    Environment* m_env = nullptr;
    SettingsTest::LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;

    // Follows the mail plug-in without a null check, so it may be used only once waitForAccount()
    // has succeeded.
    MailRuleManager* rules() const { return m_alice->getPlugin<MailManager>()->mailRuleManager(); }
    // Null when the account's directory book is missing or of another class; initTestCase()
    // verifies it once before the tests rely on it.
    DirectoryBook* directoryBook() const
    {
        return qobject_cast<DirectoryBook*>(m_alice->getPlugin<ContactsManager>()->getDirectoryBook());
    }

    /// The server's "#Vacation" as "priority [opCode operator text]...".
    QString serverVacation()
    {
        // Stays empty when there is no such rule, so a caller can tell a missing rule from one
        // that is switched off.
        QString text;
        m_live.server.withState([&](XimssTest::ServerState& state) {
            const auto& stored = state.findAccount(QStringLiteral("alice"))->mailRules;
            const auto it = stored.find(QStringLiteral("#Vacation"));
            if (it == stored.end())
                return;
            QStringList parts { it->attribute(QStringLiteral("priority")) };
            // An entry without an operator would leave two spaces, which the replacement closes:
            // "[Reply with  Back on Monday.]" becomes "[Reply with Back on Monday.]". A missing
            // text still leaves one space before the bracket, as in "[Human Generated is not ]".
            for (const XmlElement& child : it->children())
                parts << QStringLiteral("[%1 %2 %3]")
                             .arg(child.attribute(QStringLiteral("opCode")),
                                 child.attribute(QStringLiteral("operator")), child.text())
                             .replace(QStringLiteral("  "), QStringLiteral(" "));
            text = parts.join(QLatin1Char(' '));
        });
        return text;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        // Both registrations come before the sign-in, so that they are in place when alice's
        // contacts are set up.
        ContactsDatabase::registerAccountPreparation();
        DirectoryBook::registerBook();
        QVERIFY(m_live.start(Fixture));
        // Stored before alice signs in, so the first listing of her rules already contains it.
        m_live.server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))
                ->mailRules.insert(QStringLiteral("#Vacation"), vacation(2, QStringLiteral("Away until the 20th.")));
        });
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        QVERIFY(waitForAccount(m_alice, QStringLiteral("INBOX")));
        // The rules are listed separately from the preferences and folders awaited above, so they
        // need a wait of their own.
        QTRY_VERIFY_WITH_TIMEOUT(rules()->answeringMachine(), 10000);
        QVERIFY(m_alice->getPlugin<ContactsManager>() && directoryBook());
        // Both datasets must have arrived before a test starts. Otherwise the later check that
        // only "Partners" is left could pass merely because the other had not been loaded yet.
        QTRY_COMPARE_WITH_TIMEOUT(
            directoryBook()->directoryGroups(), (QStringList { "Partners", "RepliedAddresses" }), 10000);
    }
    void cleanupTestCase()
    {
        // The accounts go first, while the environment they were made in still exists.
        SettingsTest::LiveServer::removeAccounts();
        delete m_env;
    }
    // Keeps requests of earlier tests out of requestForms(). The server's rules and datasets are
    // not reset.
    void init() { m_live.server.clearRequests(); }

    void theStoredRuleIsShownWithItsStartOneDayLater()
    {
        Window<AnsweringMachineWidget> w(SettingsTabType::AnsweringMachine);
        // The window's constructor cannot fail the test by itself: its QVERIFY only leaves the
        // constructor. The tab is then still null, as it is when the page has another type, and
        // this line stops the test.
        QVERIFY(w.tab);
        QCOMPARE(w.widget.treeView()->currentIndex().parent().data().toString(), QStringLiteral("Mail"));
        QCOMPARE(form(w.tab->ui()), QStringLiteral("1 1 1 | 2031-03-11, 2031-03-20 | Away until the 20th."));
    }

    void theMainSwitchOffersTheDatesAndTurnsThemOff()
    {
        Window<AnsweringMachineWidget> w(SettingsTabType::AnsweringMachine);
        const Ui_AnsweringMachineWidget& ui = w.tab->ui();
        // Switching off clears and disables both date switches, while the dates and the text keep
        // their values on screen.
        flip(ui.horizontalSliderAM);
        QCOMPARE(form(ui), QStringLiteral("0 0- 0- | 2031-03-11-, 2031-03-20- | Away until the 20th."));
        QVERIFY(!ui.plainTextEdit->isEnabled());
        flip(ui.horizontalSliderAM);
        // Switching on again does not bring the date switches back: they can be used but are off,
        // so their date fields stay disabled until each is switched on. Nothing is saved here, so
        // the stored rule keeps its dates for the next tests.
        QCOMPARE(form(ui), QStringLiteral("1 0 0 | 2031-03-11-, 2031-03-20- | Away until the 20th."));
        QVERIFY(ui.plainTextEdit->isEnabled());
        flip(ui.horizontalSliderStart);
        QVERIFY(ui.dateEditStart->isEnabled());
        QVERIFY(!ui.dateEditEnd->isEnabled());
    }

    // Switched on with nothing else touched, the reply runs from now on (the switch turned both
    // dates on at tomorrow: a start after today and an end before tomorrow, a rule that never
    // replied).
    void switchingTheAutoReplyOnRepliesFromNowWithoutDates()
    {
        AnsweringMachineWidget tab;
        tab.setAnsweringMachine(QSharedPointer<AnsweringMachine>::create());
        flip(tab.ui().horizontalSliderAM);
        const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        // Both places are "%1", so the one argument fills the start and the end.
        QCOMPARE(form(tab.ui()), QStringLiteral("1 0 0 | %1-, %1- | ").arg(tomorrow));
        // Reads the rule back from the widgets. The date fields show tomorrow, but with their
        // switches off the rule must carry neither a start nor an end.
        const QSharedPointer<AnsweringMachine> rule = tab.answeringMachine();
        QVERIFY(rule);
        QVERIFY(rule->isEnabled());
        QVERIFY(!rule->isStartDateTime());
        QVERIFY(!rule->isEndDateTime());
    }

    void savingAnUnchangedRuleStoresTheSameDatesAndTheTextRoundTrips()
    {
        Window<AnsweringMachineWidget> w(SettingsTabType::AnsweringMachine);
        const Ui_AnsweringMachineWidget& ui = w.tab->ui();
        // Only the text is changed, so any shift in the dates below would come from the conversion
        // itself.
        ui.plainTextEdit->setPlainText(QStringLiteral("Back on Monday."));
        QCOMPARE(w.save(), QStringList { QStringLiteral("Success save: Settings have been saved") });
        // The shown start of 11 March must go back as "greater than 10 Mar 2031"; a missing step
        // back would move the start by a day with each save. The priority 2 is kept, and the
        // entries that make the reply skip senders already answered are added.
        QTRY_COMPARE_WITH_TIMEOUT(serverVacation(),
            QStringLiteral("2 [Human Generated is not ] [From not in #RepliedAddresses] "
                           "[Current Date greater than %1] [Current Date less than %2] "
                           "[Remember 'From' in RepliedAddresses] [Reply with Back on Monday.]")
                .arg(english(March10), english(March20)),
            10000);
        // The server's copy comes back through the rule manager and is shown again.
        w.revert();
        QCOMPARE(form(ui), QStringLiteral("1 1 1 | 2031-03-11, 2031-03-20 | Back on Monday."));
    }

    void aStartAfterTheEndWarnsResetsTheDatesAndWritesNothing()
    {
        Window<AnsweringMachineWidget> w(SettingsTabType::AnsweringMachine);
        const Ui_AnsweringMachineWidget& ui = w.tab->ui();
        // 1 April lies after the stored end of 20 March.
        ui.dateEditStart->setDate(QDate(2031, 4, 1));
        const QStringList boxes = w.save();
        // Looks for the warning among the boxes instead of comparing the whole list, so a further
        // box does not fail the test.
        QVERIFY2(boxes.contains(QStringLiteral("Maerlune: Start date time greater then end date time! Current "
                                               "settings of 'Answering machine' is not save!")),
            qPrintable(boxes.join(", ")));
        // The fields go to today and tomorrow and not back to the stored dates.
        QCOMPARE(ui.dateEditStart->date(), QDate::currentDate());
        QCOMPARE(ui.dateEditEnd->date(), QDate::currentDate().addDays(1));
        // Relies on init() having cleared the log, since the test before this one did save a rule.
        QCOMPARE(m_live.requestForms(QStringLiteral("ruleSet")), QStringList());
    }

    void switchingTheAutoReplyOffForgetsTheAnsweredSendersAndClearDoesSoAtAnyTime()
    {
        Window<AnsweringMachineWidget> w(SettingsTabType::AnsweringMachine);
        // The answered sender is entered by hand, so no mail has to be delivered and replied to
        // first.
        m_live.server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))->repliedAddresses = QStringList { "bob@example.test" };
        });
        QTest::mouseClick(w.tab->ui().toolButtonClearContacts, Qt::LeftButton);
        // Comparing the whole list shows that one click sends exactly one removal. It asks only
        // for the answered addresses and accepts that they may not exist.
        QTRY_COMPARE_WITH_TIMEOUT(m_live.requestForms(QStringLiteral("datasetRemove")),
            QStringList { QStringLiteral("dataset=RepliedAddresses ifExists=yes") }, 10000);
        m_live.server.withState([](XimssTest::ServerState& state) {
            const XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            QCOMPARE(alice->repliedAddresses, QStringList());
            QCOMPARE(alice->datasets.keys(), QStringList { "Partners" });
        });
        // The plug-in drops its own copy once the server has answered; the other dataset stays.
        QTRY_COMPARE_WITH_TIMEOUT(directoryBook()->directoryGroups(), QStringList { "Partners" }, 10000);
        QVERIFY(!directoryBook()->folder(QStringLiteral("RepliedAddresses")));
        // Checked again after the local copy has gone, so that dropping it is known not to send a
        // second removal.
        QCOMPARE(m_live.requestForms(QStringLiteral("datasetRemove")).size(), 1);

        flip(w.tab->ui().horizontalSliderAM);
        // The returned boxes are not needed, but save() still has to be used and not a plain
        // click, because it also answers the confirmation.
        w.save();
        // A rule that is switched off stays on the server with priority 0. The check would fail if
        // the rule had been deleted, since the string would then be empty.
        QTRY_VERIFY_WITH_TIMEOUT(serverVacation().startsWith(QStringLiteral("0 ")), 10000);
        // Switched off, the rule keeps no dates.
        QVERIFY(!serverVacation().contains(QStringLiteral("Current Date")));
    }

    void anAccountWithoutAutoReplyShowsItOffWithTomorrowsDates()
    {
        AnsweringMachineWidget tab;
        tab.setAnsweringMachine(QSharedPointer<AnsweringMachine>::create());
        const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        // Differs from the switched-on form only in the switches: the main one is 0 and the other
        // two are disabled as well. The dates are the same.
        QCOMPARE(form(tab.ui()), QStringLiteral("0 0- 0- | %1-, %1- | ").arg(tomorrow));
        // The dates read with the month's name and the whole year.
        const QDate day = QDate::currentDate().addDays(1);
        // The expected month name comes from the default locale and not from english(), because
        // this is what the user reads and not what the rule stores. The day has no leading zero.
        QCOMPARE(tab.ui().dateEditStart->text(),
            QStringLiteral("%1 %2 %3")
                .arg(day.day())
                .arg(QLocale().monthName(day.month(), QLocale::ShortFormat))
                .arg(day.year()));
        QVERIFY(tab.ui().dateEditEnd->text().endsWith(QString::number(day.year())));
    }
};

QTEST_MAIN(AnsweringMachineTabTest)
#include "tst_answeringmachinetab.moc"
