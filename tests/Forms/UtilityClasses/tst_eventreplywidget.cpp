// The invitation reply menu: its choices, the comment pane and the values the
// caller reads back.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/AppContextWidgets/EventReplyWidget.h"
#include "Utils/DateUtils.h"
#include "Utils/LanguageManager.h"

#include <LibUi/ButtonPrimary.h>
#include <QtCore/QScopeGuard>
#include <QtTest/QtTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTimeEdit>

using namespace ControlsTest;

namespace {

// Finds a choice by the option number in its action's data. Separators and the pane action are
// passed over first, because an action without data converts to 0 and could be taken for the
// option with that value. Hidden choices are still found, since actions() lists them too. The
// callers use the result without a null test, so ask only for options the menu has.
QAction* choice(EventReplyWidget& menu, EventReplyWidget::Option option)
{
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action != menu.paneAction() && action->data().toInt() == int(option))
            return action;
    return nullptr;
}

} // namespace

class EventReplyWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }

    void theMenuListsTheFourChoices()
    {
        // The host is declared before the menu so that it is destroyed after it. In the other
        // order the host would delete a child that lives on the stack.
        QWidget host;
        EventReplyWidget menu(QDateTime(QDate(2026, 2, 3), QTime(10, 40)), &host);
        QStringList texts;
        // Separators become "--" so that the comparison also fixes where the line stands among the
        // choices.
        for (QAction* action : menu.actions())
            if (action != menu.paneAction())
                texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
        QCOMPARE(texts,
            (QStringList { "Do not send a response", "Send the response now", "Response  with comment", "--",
                "Propose new time" }));
        // An option is set before any choice is triggered. The pane's widget exists too while its
        // action is hidden, so the tests can reach it without opening the menu.
        QCOMPARE(menu.option(), EventReplyWidget::SendNow);
        QVERIFY(!menu.paneAction()->isVisible());
        QVERIFY(menu.paneAction()->pane());
    }

    void answeringAtOnceEmitsTheOptionAndNoComment()
    {
        QWidget host;
        EventReplyWidget menu(QDateTime(QDate(2026, 2, 3), QTime(10, 40)), &host);
        QSignalSpy sent(&menu, &EventReplyWidget::sendClicked);
        // Choosing to comment only opens the pane and sends nothing yet. The key events go
        // straight to the editor, so the menu need not be on screen.
        choice(menu, EventReplyWidget::WithComment)->trigger();
        QTest::keyClicks(menu.paneAction()->pane()->commentEdit(), QStringLiteral("See you"));
        QCOMPARE(sent.size(), 0);
        choice(menu, EventReplyWidget::SendNow)->trigger();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().first().value<EventReplyWidget::Option>(), EventReplyWidget::SendNow);
        // The typed "See you" is not handed out, because comment() answers for the option chosen
        // last and SendNow carries none. The same holds for the date, which is invalid unless a
        // time is proposed.
        QCOMPARE(menu.comment(), QString());
        QVERIFY(!menu.dateTime().isValid());
        // A second answer adds a second entry to the spy, hence last() here and first() above.
        choice(menu, EventReplyWidget::DoNotSend)->trigger();
        QCOMPARE(sent.last().first().value<EventReplyWidget::Option>(), EventReplyWidget::DoNotSend);
    }

    void commentAndProposalShowThePaneAndSendFromIt()
    {
        QWidget host;
        EventReplyWidget menu(QDateTime(QDate(2026, 2, 3), QTime(10, 40)), &host);
        QSignalSpy sent(&menu, &EventReplyWidget::sendClicked);
        TimeAndCommentWidget* pane = menu.paneAction()->pane();

        // A comment alone needs no date row, so the pane opens without it.
        choice(menu, EventReplyWidget::WithComment)->trigger();
        QVERIFY(menu.paneAction()->isVisible());
        QVERIFY(!pane->isDateTimeEditVisible());
        QTest::keyClicks(pane->commentEdit(), QStringLiteral("Running late"));

        // Going from one pane choice to the other unchecks the first and adds the date row, but
        // the text already typed stays. The start 10:40 gives 11:00 as the proposal.
        choice(menu, EventReplyWidget::ProposeNewTime)->trigger();
        QVERIFY(pane->isDateTimeEditVisible());
        QVERIFY(!choice(menu, EventReplyWidget::WithComment)->isChecked());
        QCOMPARE(pane->commentEdit()->toPlainText(), QStringLiteral("Running late"));
        QCOMPARE(menu.dateTime(), QDateTime(QDate(2026, 2, 3), QTime(11, 0)));

        // The click is meant for a button on screen, so the menu is really opened. popup() returns
        // at once, and the two waits below give the window time to appear.
        host.show();
        menu.popup(host.mapToGlobal(QPoint(0, 0)));
        QVERIFY(MaerluneTest::waitForWindowExposed(&menu));
        QTRY_VERIFY(pane->sendButton()->isVisible());
        QTest::mouseClick(pane->sendButton(), Qt::LeftButton);
        // A single emission also proves that neither of the two choices triggered before sent
        // anything by itself.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().first().value<EventReplyWidget::Option>(), EventReplyWidget::ProposeNewTime);
        QCOMPARE(menu.comment(), QStringLiteral("Running late"));

        // Unchecking hides the pane but keeps the option.
        choice(menu, EventReplyWidget::ProposeNewTime)->trigger();
        QVERIFY(!menu.paneAction()->isVisible());
        // The caller can still read what was chosen last after the pane has closed.
        QCOMPARE(menu.option(), EventReplyWidget::ProposeNewTime);
    }

    void theProposedTimeIsTheNextFullHour_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("proposed");
        // The minutes are dropped and one hour is added: 10:40 becomes 11:00, not the nearest hour
        // of some other rounding.
        QTest::newRow("morning") << QDateTime(QDate(2026, 2, 3), QTime(10, 40))
                                 << QDateTime(QDate(2026, 2, 3), QTime(11, 0));
        // From 23:15 the next full hour is 0:00 on the following day, so the date has to move
        // along with the time.
        QTest::newRow("before midnight") << QDateTime(QDate(2026, 2, 3), QTime(23, 15))
                                         << QDateTime(QDate(2026, 2, 4), QTime(0, 0));
        // An invalid start stays invalid; no time is made up from the current clock.
        QTest::newRow("no start") << QDateTime() << QDateTime();
    }

    void theProposedTimeIsTheNextFullHour()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, proposed);
        QWidget host;
        EventReplyWidget menu(start, &host);
        QCOMPARE(menu.paneAction()->initialDateTime(), proposed);
        // Without a start only initialDateTime() is compared. A Qt date editor cannot hold an
        // invalid date, so what the editors show says nothing in that case.
        if (proposed.isValid())
            QCOMPARE(menu.paneAction()->dateTime(), proposed);
    }

    // In every interface language the proposed time reads as the program writes dates elsewhere
    // (the event's own start in its view), not in the locale's short form ("1/2/27", "1:00 PM").
    void theProposedTimeIsWrittenAsEveryOtherDate_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("German") << QStringLiteral("German");
        QTest::newRow("Russian") << QStringLiteral("Russian");
    }

    void theProposedTimeIsWrittenAsEveryOtherDate()
    {
        QFETCH(QString, language);
        // A default-constructed QLocale is the default locale of this moment, kept here to be put
        // back.
        const QLocale before;
        QLocale::setDefault(LanguageManager::toLocale(language));
        QWidget host;
        EventReplyWidget menu(QDateTime(QDate(2027, 1, 2), QTime(14, 20)), &host);
        TimeAndCommentWidget* pane = menu.paneAction()->pane();
        const QString shown = pane->dateEdit()->text() + QStringLiteral(", ") + pane->timeEdit()->text();
        // The locale is restored before the comparisons, because a failing QCOMPARE returns from
        // the function and would leave the changed locale to the tests that follow.
        QLocale::setDefault(before);
        // The first comparison ties the pane to the program's own date writer, the second fixes
        // the form itself, so a change made to both still shows. The start 14:20 gives 15:00, and
        // 2 January tells day-first from month-first order.
        QCOMPARE(shown, AppUtils::Date::dateTimeText(QDateTime(QDate(2027, 1, 2), QTime(15, 0))));
        QCOMPARE(shown, QStringLiteral("02/01/2027, 15:00"));
    }

    // A menu kept across a language switch (an invitation block's buttons keep theirs): its
    // choices and its pane speak the new language, and the proposed time still reads as the
    // program writes dates.
    void aKeptMenuFollowsALanguageSwitch()
    {
        QWidget host;
        EventReplyWidget menu(QDateTime(QDate(2027, 1, 2), QTime(14, 20)), &host);
        TimeAndCommentWidget* pane = menu.paneAction()->pane();
        const QString english = QLocale::languageToString(QLocale::English);
        // Put back through a guard, since a failing check leaves the function early and the later
        // tests expect English. Being declared after the menu, the guard runs while the menu still
        // exists.
        const auto backToEnglish = qScopeGuard([&english] { LanguageManager::instance().setCurrentLanguage(english); });
        // English comes last, so the way back from a translation is tested as well.
        for (const QString& language : { QStringLiteral("German"), QStringLiteral("Russian"), english }) {
            LanguageManager::instance().setCurrentLanguage(language);
            const QString propose = QCoreApplication::translate("EventReplyWidget", "Propose new time");
            // Makes sure a translation is really loaded. Without it both sides of the comparisons
            // below would be the untranslated text and the loop would pass without testing
            // anything.
            QVERIFY(language == english || propose != QLatin1String("Propose new time"));
            // The retry lets events run, so a text that changes only through the event queue is
            // accepted. The next choice is compared without waiting and so must have changed
            // together with this one.
            QTRY_COMPARE(choice(menu, EventReplyWidget::ProposeNewTime)->text(), propose);
            QCOMPARE(choice(menu, EventReplyWidget::DoNotSend)->text(),
                QCoreApplication::translate("EventReplyWidget", "Do not send a response"));
            QTRY_COMPARE(
                pane->commentEdit()->placeholderText(), QCoreApplication::translate("TimeAndCommentWidget", "Comment"));
            QCOMPARE(pane->dateEdit()->text() + QStringLiteral(", ") + pane->timeEdit()->text(),
                QStringLiteral("02/01/2027, 15:00"));
        }
    }

    void hidingChoicesKeepsTheOthers()
    {
        QWidget host;
        EventReplyWidget menu(QDateTime(QDate(2026, 2, 3), QTime(10, 40)), &host);
        // Hidden choices keep their actions, which is why choice() still finds them. An action's
        // visibility is its own flag and can be read without opening the menu.
        menu.setOptionsHidden({ EventReplyWidget::DoNotSend, EventReplyWidget::ProposeNewTime });
        QVERIFY(!choice(menu, EventReplyWidget::DoNotSend)->isVisible());
        QVERIFY(!choice(menu, EventReplyWidget::ProposeNewTime)->isVisible());
        QVERIFY(choice(menu, EventReplyWidget::SendNow)->isVisible());
        QVERIFY(choice(menu, EventReplyWidget::WithComment)->isVisible());
        menu.setOptionsHidden({ EventReplyWidget::ProposeNewTime });
        // Setting the hidden options, here for the second time, must not bring up the pane.
        QVERIFY(!menu.paneAction()->isVisible());
    }

    void closingTheMenuHidesThePaneAndClearsTheCheck()
    {
        QWidget host;
        EventReplyWidget menu(QDateTime(QDate(2026, 2, 3), QTime(10, 40)), &host);
        choice(menu, EventReplyWidget::WithComment)->trigger();
        QTest::keyClicks(menu.paneAction()->pane()->commentEdit(), QStringLiteral("kept"));
        // Emitting the signal by hand runs whatever the menu does on closing, without the need to
        // open a window.
        Q_EMIT menu.aboutToHide();
        QVERIFY(!menu.paneAction()->isVisible());
        QVERIFY(!choice(menu, EventReplyWidget::WithComment)->isChecked());
        // Only the display is reset, so the next opening starts with the pane closed. Option and
        // comment survive, and a caller may read them after the menu has gone.
        QCOMPARE(menu.option(), EventReplyWidget::WithComment);
        QCOMPARE(menu.comment(), QStringLiteral("kept"));
    }

    void thePaneSizesToItsRows()
    {
        TimeAndCommentWidget pane(QDateTime(QDate(2026, 2, 3), QTime(11, 0)));
        const int withDate = pane.sizeHint().height();
        QCOMPARE(pane.sizeHint().width(), 256);
        pane.setDateTimeEditVisible(false);
        // Both editors share one row, so the taller one decides its height.
        const int row = qMax(pane.dateEdit()->sizeHint().height(), pane.timeEdit()->sizeHint().height());
        // Hiding the row takes away its height and one gap of 8, and the hint must follow at once.
        QCOMPARE(pane.sizeHint().height(), withDate - row - 8);
        // From top to bottom: margin 8, comment box 72, gap 8, button, margin 8. With a button 24
        // high that makes 120.
        QCOMPARE(pane.sizeHint().height(), 8 + 72 + 8 + pane.sendButton()->sizeHint().height() + 8);
    }
};

QTEST_MAIN(EventReplyWidgetTest)
#include "tst_eventreplywidget.moc"
