/*
 * Exercises the search bars for mail, calendar, contacts and storage inside a real, active window:
 * activation by focus, the filter buttons and their flags, the date menu, and the menu for filters
 * that do not fit. The fixture puts a bar above a second field, and moving the focus between the
 * two makes the bar active or inactive, which shows or hides its filters. Tests then act by mouse,
 * keys or setters and read the result from signals, flags and visibility. Button ids are shared by
 * the whole process, so the test that checks their numbers has to run before another bar is
 * created.
 */
#include "../../../Support/WindowWaits.h"
#include "Forms/UtilityClasses/ContextMenuFilteringEmailByDates.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/Menu.h>
#include <LibUi/PopupMenu.h>

#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace {

/// A window with a search bar and another field to move the focus to, wide enough
/// for every filter of the bar unless a test gives another width.
template <typename Bar>
struct Fixture
{
    // The layout makes this window the parent of both widgets below, so they are deleted with it
    // and must not be deleted by hand.
    QWidget window;
    Bar* bar = new Bar;
    QLineEdit* other = new QLineEdit;

    explicit Fixture(int width = 900)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(bar);
        layout->addWidget(other);
        window.resize(width, window.sizeHint().height());
        window.show();
        // Focus changes reach widgets only in an active window, so waiting for mere exposure would
        // not be enough for these tests.
        QVERIFY(MaerluneTest::waitForWindowActive(&window));
        // The focus starts outside the bar, which makes a later click on the bar's field a real
        // focus change.
        other->setFocus();
    }

    // Collects the buttons in the order in which the bar hands them to the callback, hidden ones
    // included.
    QList<QFontIconButton*> filters() const
    {
        QList<QFontIconButton*> buttons;
        bar->processButtons([&buttons](QFontIconButton* button) { buttons.append(button); });
        return buttons;
    }
    // Not the opposite of filtersHidden(): when only some filters are shown, as in a narrow bar,
    // both return false. With no buttons at all both return true.
    bool filtersVisible() const
    {
        const QList<QFontIconButton*> buttons = filters();
        return std::all_of(buttons.cbegin(), buttons.cend(), [](QFontIconButton* b) { return b->isVisible(); });
    }
    bool filtersHidden() const
    {
        const QList<QFontIconButton*> buttons = filters();
        return std::none_of(buttons.cbegin(), buttons.cend(), [](QFontIconButton* b) { return b->isVisible(); });
    }
    // Matches the whole text and returns null if there is no such filter. The date button cannot
    // be found by a name here, because its text is empty until a period is chosen.
    QFontIconButton* filter(const QString& text) const
    {
        for (QFontIconButton* button : filters()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }
};

} // namespace

class TestSearchWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Must stay the first test: Qt Test runs the slots in the order of declaration, and a bar
    // created earlier would already have taken the ids from 0. The mail bar takes 0 to 6, so the
    // calendar bar starts at 7.
    void firstMailBarOfTheProcessGetsIdsFromZero()
    {
        MailSearchWidget first;
        const QStringList texts = { QStringLiteral("Everywhere"), QStringLiteral("From"), QStringLiteral("To"),
            QStringLiteral("Subject"), QStringLiteral("Details"), QStringLiteral("Attachments") };
        for (int id = 0; id < texts.size(); ++id)
            QCOMPARE(first.buttonInstance(id)->text(), texts.at(id));
        QCOMPARE(first.emailFindFlagBy(6), EmailFindDateRange);
        // Id 6 is the date button; it opens a menu instead of switching a flag on or off.
        QVERIFY(!first.buttonInstance(6)->isCheckable());
        CalendarSearchWidget later;
        QCOMPARE(later.buttonInstance(7)->text(), QStringLiteral("Summary"));
        // Has to be announced before the call that logs it, and the test fails if the warning does
        // not come. Id 3 exists, but in the mail bar: a bar finds only its own buttons.
        QTest::ignoreMessage(QtWarningMsg, "No button has found with ButtonId 3!");
        QCOMPARE(later.buttonInstance(3), static_cast<QFontIconButton*>(nullptr));
        QCOMPARE(first.getLineEdit()->placeholderText(), QStringLiteral("Search Mails"));
        QCOMPARE(later.getLineEdit()->placeholderText(), QStringLiteral("Search Events"));
    }

    void focusActivatesTheBar()
    {
        Fixture<ContactsSearchWidget> f;
        QVERIFY(f.filtersHidden());
        QVERIFY(!f.bar->buttonClear()->isVisible());
        QCOMPARE(f.bar->property("active").toBool(), false);
        QSignalSpy received(f.bar, &SearchWidgetBase::focusReceived);
        QSignalSpy lost(f.bar, &SearchWidgetBase::focusLost);

        QTest::mouseClick(f.bar->getLineEdit(), Qt::LeftButton);
        QCOMPARE(received.count(), 1);
        QVERIFY(f.filtersVisible());
        QCOMPARE(f.bar->property("active").toBool(), true);
        auto* find = f.bar->template findChild<QFontIconButton*>(QStringLiteral("buttonFind"));
        QCOMPARE(find->iconSettingsByDefault(AbstractIconToolButton::Normal)->iconColor(),
            ThemeManager::instance()->color(ColorName::TxtMain));

        // In an active window setFocus() delivers the focus events before it returns, so the count
        // can be read without waiting.
        f.other->setFocus();
        QCOMPARE(lost.count(), 1);
        QVERIFY(f.filtersHidden());
    }

    void textFromThePageShowsClearButNotTheFilters()
    {
        Fixture<ContactsSearchWidget> f;
        // Setting the text from code gives the field no focus, so only the clear button appears.
        // The filters follow with an explicit redraw, still without focus.
        f.bar->getLineEdit()->setText(QStringLiteral("abc"));
        QVERIFY(f.bar->buttonClear()->isVisible());
        QVERIFY(f.filtersHidden());
        f.bar->forceRedraw();
        QVERIFY(f.filtersVisible());
    }

    void highlightAndAlwaysActiveFlags()
    {
        Fixture<ContactsSearchWidget> f;
        // With highlighting off, focus alone no longer activates the bar. setAlwaysActive() below
        // overrides that at once, with the focus elsewhere and no redraw requested.
        f.bar->setHighlightOnActive(false);
        QTest::mouseClick(f.bar->getLineEdit(), Qt::LeftButton);
        QVERIFY(!f.bar->isActive());
        QVERIFY(f.filtersHidden());
        f.other->setFocus();
        f.bar->setAlwaysActive(true);
        QVERIFY(f.filtersVisible());
    }

    void escapeClearsThenLeaves()
    {
        Fixture<StorageSearchWidget> f;
        QLineEdit* edit = f.bar->getLineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, QStringLiteral("report"));
        // The first Escape finds text, clears it and keeps the focus; the second finds the field
        // empty and gives the focus up.
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!edit->hasFocus());
    }

    void returnReportsOnlyWithText()
    {
        Fixture<StorageSearchWidget> f;
        QLineEdit* edit = f.bar->getLineEdit();
        QSignalSpy enter(f.bar, &SearchWidgetBase::enterClicked);
        QTest::mouseClick(edit, Qt::LeftButton);
        // Nothing is reported for an empty field. After "x" is typed, Return and the keypad's
        // Enter report once each, which makes two signals.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(enter.count(), 0);
        QTest::keyClicks(edit, QStringLiteral("x"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(enter.count(), 2);
        QCOMPARE(enter.at(0).at(0).toString(), QStringLiteral("x"));
    }

    void clearButtonAlwaysVisibleWaitsForTheNextRedraw()
    {
        Fixture<StorageSearchWidget> f;
        f.bar->setClearButtonAlwaysVisible(true);
        // The setter alone changes nothing on screen; the new rule is applied when the bar is next
        // redrawn.
        QVERIFY(!f.bar->buttonClear()->isVisible());
        f.bar->forceRedraw();
        QVERIFY(f.bar->buttonClear()->isVisible());
    }

    void filterClicksUpdateTheFlags()
    {
        Fixture<CalendarSearchWidget> f;
        f.bar->setAlwaysActive(true);
        QSignalSpy clicked(f.bar, &SearchWidgetBase::filterButtonClicked);
        QTest::mouseClick(f.filter(QStringLiteral("Summary")), Qt::LeftButton);
        QTest::mouseClick(f.filter(QStringLiteral("Attendees")), Qt::LeftButton);
        // The value is a sum of bits: Summary is 1 and Attendees is 4, together 5. Unchecking
        // Summary leaves 4, and as that is a click too, three signals are counted.
        QCOMPARE(int(f.bar->filter()), 5);
        QTest::mouseClick(f.filter(QStringLiteral("Summary")), Qt::LeftButton);
        QCOMPARE(int(f.bar->filter()), 4);
        QCOMPARE(clicked.count(), 3);

        Fixture<ContactsSearchWidget> contacts;
        contacts.bar->setAlwaysActive(true);
        QTest::mouseClick(contacts.filter(QStringLiteral("Everywhere")), Qt::LeftButton);
        QVERIFY(contacts.bar->searchEverywhere());
    }

    void setFilterLeavesOnlyThatFlag()
    {
        Fixture<MailSearchWidget> f;
        f.bar->setAlwaysActive(true);
        QTest::mouseClick(f.filter(QStringLiteral("From")), Qt::LeftButton);
        QTest::mouseClick(f.filter(QStringLiteral("Details")), Qt::LeftButton);
        QVERIFY(f.bar->detailsEnabled());
        // From and Details make up 6 together. Subject is the separate bit 8, so the 8 expected
        // below proves that both were cleared.
        QCOMPARE(int(f.bar->filters()), 6);

        // QSignalSpy is a QObject and cannot be copied into a list, so the spies are held by
        // pointer and deleted at the end of this step.
        QList<QSignalSpy*> buttonSpies;
        for (QFontIconButton* button : f.filters())
            buttonSpies.append(new QSignalSpy(button, &QToolButton::clicked));
        QSignalSpy clicked(f.bar, &SearchWidgetBase::filterButtonClicked);
        f.bar->setFilter(EmailFindSubject);
        QCOMPARE(int(f.bar->filters()), 8);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(f.bar->emailFindFlagBy(clicked.at(0).at(0).value<SearchWidgetBase::ButtonId>()), EmailFindSubject);
        QVERIFY(f.filter(QStringLiteral("Subject"))->isChecked());
        QVERIFY(!f.filter(QStringLiteral("From"))->isChecked());
        QVERIFY(!f.bar->detailsEnabled());
        // The checked states changed without a clicked signal from the buttons themselves; the
        // single report came from the bar. Clicking the buttons in code instead would report
        // several times.
        for (QSignalSpy* spy : buttonSpies)
            QCOMPARE(spy->count(), 0);
        qDeleteAll(buttonSpies);

        f.bar->setFilter(EmailFindFlag(128)); // no such button: nothing changes
        QCOMPARE(int(f.bar->filters()), 8);
    }

    void dateButtonKeepsTheBarActiveWhileItsMenuIsOpen()
    {
        Fixture<MailSearchWidget> f;
        QFontIconButton* date = nullptr;
        // Looked up by its flag, since the button has no text yet.
        for (QFontIconButton* button : f.filters()) {
            if (f.bar->emailFindFlagBy(f.bar->buttonId(button)) == EmailFindDateRange)
                date = button;
        }
        QVERIFY(date);
        QTest::mouseClick(f.bar->getLineEdit(), Qt::LeftButton);
        QTest::mouseClick(date, Qt::LeftButton);
        ContextMenuFilteringEmailByDates* menu = f.bar->dateMenu();
        QVERIFY(menu->isVisible());
        // The offscreen platform may add a frame of a few pixels around the pop-up.
        const QPoint expected = date->mapToGlobal(QPoint(0, date->height() - 1)) + QPoint(5, 5);
        // For a button 20 pixels high the expected corner lies 5 pixels right of and 24 below the
        // button's own. The tolerance is the sum of both axes: 2 and 2 pass, 3 and 2 do not.
        QVERIFY2((menu->pos() - expected).manhattanLength() <= 4,
            qPrintable(QStringLiteral("%1,%2").arg(menu->x()).arg(menu->y())));
        // The focus has left the bar, which would normally make it inactive; the open menu alone
        // keeps it active.
        f.other->setFocus();
        QVERIFY(f.bar->isActive());

        // Closed without a period: the bar is inactive again at once.
        menu->hide();
        QVERIFY(!f.bar->isActive());
        QVERIFY(f.filtersHidden());

        // With a period chosen the bar stays active after the menu closes.
        QSignalSpy range(f.bar, &MailSearchWidget::rangeChanged);
        QTest::mouseClick(date, Qt::LeftButton);
        QTest::mouseClick(menu->findChild<QToolButton*>(QStringLiteral("checkBtnForToday")), Qt::LeftButton);
        // The bar passes the menu's choice on as its own rangeChanged, and the button shows the
        // period's text beside the icon.
        QCOMPARE(range.count(), 1);
        QCOMPARE(date->text(), QStringLiteral("For Today"));
        QCOMPARE(date->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        menu->hide();
        QVERIFY(f.bar->isActive());
    }

    void aNarrowBarOffersTheFiltersThatDoNotFitInItsMenu()
    {
        // The mail page's bar in a 1024-pixel window while a search runs: about 330 pixels.
        Fixture<MailSearchWidget> f(340);
        QTest::mouseClick(f.bar->getLineEdit(), Qt::LeftButton);
        QTest::keyClicks(f.bar->getLineEdit(), QStringLiteral("KÖLN"));
        auto* more = f.bar->template findChild<QFontIconButton*>(QStringLiteral("buttonMoreFilters"));
        QVERIFY(more);
        // The row is laid out again through the event loop, so the button may appear only after a
        // moment.
        QTRY_VERIFY(more->isVisible());

        // What stays in the row is whole: the field keeps room for about ten characters,
        // no button is cut below its text, nothing overlaps, and the date button stays.
        const QLineEdit* field = f.bar->getLineEdit();
        QTRY_VERIFY2(field->width() >= field->fontMetrics().averageCharWidth() * 10,
            qPrintable(QStringLiteral("field %1 px").arg(field->width())));
        QStringList inRow;
        // Each visible button is compared with the rectangles gathered so far and then added,
        // which covers every pair once. geometry() is relative to the parent widget, so this works
        // only for widgets with the same parent.
        QList<QRect> taken = { field->geometry(), more->geometry() };
        for (QFontIconButton* button : f.filters()) {
            if (!button->isVisible())
                continue;
            inRow << button->text();
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            for (const QRect& other : qAsConst(taken))
                QVERIFY2(!button->geometry().intersects(other), qPrintable(button->text()));
            taken << button->geometry();
            QVERIFY(f.bar->rect().contains(button->geometry()));
        }
        QVERIFY(f.bar->rect().contains(more->geometry()));
        QVERIFY(inRow.size() < f.filters().size());
        QVERIFY(inRow.contains(QString())); // the date button has no text

        // The menu lists exactly the filters out of the row; a choice there is a click.
        QSignalSpy clicked(f.bar, &SearchWidgetBase::filterButtonClicked);
        QStringList offered;
        // Queued before the click that opens the menu, so it runs from the event loop once the
        // pop-up is there, even if opening it blocks in a loop of its own. A failed QVERIFY in
        // here leaves only the lambda, not the test.
        QTimer::singleShot(0, [&offered] {
            auto* menu = qobject_cast<LibUi::PopupMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                offered << action->text();
                if (action->text() == QStringLiteral("Attachments"))
                    chosen = action;
            }
            QVERIFY(chosen);
            // The rectangle is in the coordinates of the inner menu, while the events go to the
            // pop-up's window, so the point is converted through global coordinates. The move
            // comes first to put the pointer on the item before the press.
            const QPoint at = menu->menuWidget().actionRect(chosen).center();
            QWindow* window = menu->windowHandle();
            const QPoint local = window->mapFromGlobal(menu->menuWidget().mapToGlobal(at));
            QTest::mouseMove(window, local);
            QTest::mousePress(window, Qt::LeftButton, {}, local);
            QTest::mouseRelease(window, Qt::LeftButton, {}, local);
        });
        QTest::mouseClick(more, Qt::LeftButton);
        // The menu's choice must arrive as exactly one filter click, possibly after mouseClick()
        // has returned.
        QTRY_COMPARE(clicked.count(), 1);
        QStringList all;
        for (QFontIconButton* button : f.filters())
            all << button->text();
        for (const QString& text : qAsConst(offered))
            QVERIFY(!inRow.contains(text));
        // Together with the loop above this proves a clean split: no text is in both lists, and
        // the sizes add up. With seven filters and three in the row, the menu has to offer four.
        QCOMPARE(offered.size() + inRow.size(), all.size());
        // The signal's argument is the button's id, which the bar translates back into its flag.
        QCOMPARE(f.bar->emailFindFlagBy(clicked.first().first().toLongLong()), EmailFindAttachmentNames);
        QVERIFY(f.bar->filters().testFlag(EmailFindAttachmentNames));
        QVERIFY(f.bar->isActive());

        // A wide bar has every filter in its row again.
        f.window.resize(1400, f.window.height());
        QTRY_VERIFY(!more->isVisible());
        QVERIFY(f.filtersVisible());
    }

    void languageChangeEmptiesTheTextAndKeepsTheBarsOwnPlaceholder()
    {
        // The bar's own placeholder and filter texts are set again in the new language (the
        // generic "Find / Ctrl+F" is only for a bar that sets none).
        Fixture<MailSearchWidget> f;
        f.bar->getLineEdit()->setText(QStringLiteral("abc"));
        // sendEvent() delivers at once and does not take ownership, so one event on the stack can
        // serve both bars.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(f.bar, &change);
        QVERIFY(f.bar->getLineEdit()->text().isEmpty());
        QCOMPARE(f.bar->getLineEdit()->placeholderText(), QStringLiteral("Search Mails"));
        // The base class used directly sets no placeholder of its own, so it falls back to the
        // generic one.
        SearchWidgetBase plain;
        QCoreApplication::sendEvent(&plain, &change);
        QCOMPARE(plain.getLineEdit()->placeholderText(), QStringLiteral("Find / Ctrl+F"));
    }
};

QTEST_MAIN(TestSearchWidgets)
#include "tst_searchwidgets.moc"
