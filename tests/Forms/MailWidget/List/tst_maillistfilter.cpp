/*
 * Exercises MailListFilter through real Qt controls and checks what reaches a MailTableModel: its
 * sort, flags, find text, dates, tags and the subjects it then lists. Page builds the controls and
 * the filter, and most tests attach a model from the shared account, narrowed to INBOX, before
 * they touch a control. Selections run asynchronously, so a test has to let one end, through
 * settle() or subjects(), before it counts the next start or reads rows. The messages are stored
 * once in initTestCase(), and the expected lists depend on their subjects, dates and flags. The
 * later tests cover saved button states, a filter without a model, and keyboard focus.
 */
#include "../../../Support/WindowWaits.h"
#include "MailListTestSupport.h"

#include "Forms/MailWidget/MailListFilter.h"
#include "Forms/MailWidget/MessageTagLabel.h"
#include "Forms/MailWidget/MessageTagsFilterWidget.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/CheckButton.h"
#include "Forms/UtilityClasses/ContextMenuFilteringEmailByDates.h"
#include "Forms/UtilityClasses/HintWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgets.h"

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAction>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QShortcut>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace MailListTest;
using Kestrune::Mail::MessageTag;

namespace {

/// The page's controls as the mail page holds them.
struct Page
{
    // Declared first because the initializers below take its address. Being first it is also
    // destroyed last, and it deletes the child widgets created here with new.
    QWidget widget;
    MailSearchWidget* search = new MailSearchWidget(&widget);
    QToolButton* attachment = new QToolButton(&widget);
    QToolButton* unseen = new QToolButton(&widget);
    QToolButton* favorite = new QToolButton(&widget);
    QToolButton* priority = new QToolButton(&widget);
    QToolButton* calendar = new QToolButton(&widget);
    QToolButton* sortDirection = new QToolButton(&widget);
    QActionGroup* sortGroup = new QActionGroup(&widget);
    HintDetailsSearch* hint = new HintDetailsSearch(&widget);
    MessageTagsFilterWidget* tags = new MessageTagsFilterWidget(&widget);
    // Stays null until the constructor body runs, as the filter is built from the filled controls
    // structure.
    MailListFilter* filter = nullptr;

    // The controls are made checkable and given their data before the filter is created and
    // connected, so the filter meets them in the state a test starts from: nothing checked, no
    // text.
    Page()
    {
        auto* layout = new QVBoxLayout(&widget);
        for (QWidget* child : std::initializer_list<QWidget*> {
                 search, attachment, unseen, favorite, priority, calendar, sortDirection, hint, tags })
            layout->addWidget(child);
        // setChecked() does nothing on a button that is not checkable, so without this the tests'
        // toggles would emit no signal.
        for (QToolButton* button : { attachment, unseen, favorite, priority, calendar, sortDirection })
            button->setCheckable(true);
        // An action's place in the group equals the column number it carries, which lets a test
        // pick a column with actions().at(column). The group is exclusive by default, so checking
        // one action unchecks the one before.
        for (int column = 0; column < 8; ++column) {
            QAction* action = sortGroup->addAction(QString::number(column));
            action->setCheckable(true);
            action->setData(column);
        }
        // A child that was not hidden explicitly would appear together with the page, and
        // detailsHintFollowsTheFocus() could not tell that from the hint being shown on focus.
        hint->hide();
        MailListFilterControls controls;
        controls.page = &widget;
        controls.searchWidget = search;
        controls.toolButtonFilterAttachment = attachment;
        controls.toolButtonFilterUnseen = unseen;
        controls.toolButtonFilterFavorite = favorite;
        controls.toolButtonFilterPriority = priority;
        controls.btnFilterCalendar = calendar;
        controls.sortGroup = sortGroup;
        controls.btnSortDirection = sortDirection;
        controls.detailsHint = hint;
        controls.tagFilter = tags;
        filter = new MailListFilter(controls, &widget);
        filter->initSearchWidget();
        filter->connectControls();
    }

    // Finds a search field button by its flag. The callback cannot stop the walk, so every visited
    // button is compared and the last match wins. The result is null when no button has the flag,
    // and most callers use it without a check.
    QFontIconButton* field(EmailFindFlag flag) const
    {
        QFontIconButton* found = nullptr;
        search->processButtons([&](QFontIconButton* button) {
            if (search->emailFindFlagBy(search->buttonId(button)) == flag)
                found = button;
        });
        return found;
    }
};

} // namespace

// Qt Test runs the private slots in the order of declaration, after initTestCase(), and pairs a
// slot with the one of the same name ending in _data.
class tst_MailListFilter : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests, while pages and models are made anew in each, so a filter left on in
    // one test does not reach the next.
    Account m_account;

    /// Waits for the model's running selection, so that the next one is reported as started.
    static bool settle(MailTableModel* model)
    {
        // Without this check an idle model would send no signal, and the wait would use up its ten
        // seconds and report a failure.
        if (!model->isSelected())
            return true;
        QSignalSpy finished(model, &MailTableModel::selectFinished);
        return finished.wait(10000);
    }

    /// Subjects of the model's rows, in order, once its selection has ended.
    static QStringList subjects(MailTableModel* model)
    {
        // Lets callers ask for the rows directly after a change, without calling settle() first.
        if (model->isSelected()) {
            QSignalSpy finished(model, &MailTableModel::selectFinished);
            // QVERIFY returns without a value and cannot be used in a function that returns a
            // list. The marker text takes its place and shows up in the caller's comparison as the
            // reason.
            if (!finished.wait(10000))
                return { QStringLiteral("<select did not end>") };
        }
        // The loop below uses each fetched message without a null check, so the rows have to be
        // loaded before it.
        if (!Account::loadAll(model))
            return { QStringLiteral("<rows did not load>") };
        QStringList list;
        for (int row = 0; row < model->rowCount(); ++row)
            list << model->fetchEmail(model->index(row, 0))->getSubject();
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase() makes Qt Test skip the test functions, so none of them runs
        // against an account that did not start.
        QVERIFY(m_account.start());
        // Given the inbox: a read message, an unread one, a flagged one with an
        // attachment, one tagged "Work", a high-priority one, and one in Sent.
        auto read = message(QStringLiteral("Read note"), QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
        // The dates lie one day apart, which leaves a single correct order when the list is sorted
        // by date.
        auto unread = message(QStringLiteral("Unread note"), QDateTime(QDate(2024, 5, 2), QTime(8, 0)));
        unread->setFlagsString(QString());
        auto flagged = message(QStringLiteral("Flagged report"), QDateTime(QDate(2024, 5, 3), QTime(8, 0)));
        flagged->setFlagsString(QStringLiteral("Seen,Flagged"));
        // No file is added: the content type alone has to make the attachment filter find this
        // message.
        flagged->setContentType(QStringLiteral("multipart/mixed"));
        auto tagged = message(QStringLiteral("Tagged work"), QDateTime(QDate(2024, 5, 4), QTime(8, 0)));
        // This keyword is what the second tag chip selects in dateAndTagsReachTheModel().
        tagged->setFlagsString(QStringLiteral("Seen,$label2"));
        auto urgent = message(QStringLiteral("Urgent note"), QDateTime(QDate(2024, 5, 5), QTime(8, 0)));
        urgent->setPriority(1);
        urgent->setFlagsString(QString());
        auto sent = message(QStringLiteral("Sent note"), QDateTime(QDate(2024, 5, 6), QTime(8, 0)));
        // Outside INBOX, so it appears in a result only when the search reaches beyond the chosen
        // mailbox.
        sent->setMailboxName(QStringLiteral("Sent"));
        QVERIFY(m_account.store({ read, unread, flagged, tagged, urgent, sent }));
    }

    // The buttons column holds names separated by spaces, a sortColumn of -1 leaves the sort
    // actions untouched, and listed is the exact order expected, not just the set.
    void quickFiltersAndSort_data()
    {
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("none, by date") << QString() << -1 << false
                                       << QStringList { "Read note", "Unread note", "Flagged report", "Tagged work",
                                              "Urgent note" };
        QTest::newRow("descending") << QString() << -1 << true
                                    << QStringList { "Urgent note", "Tagged work", "Flagged report", "Unread note",
                                           "Read note" };
        QTest::newRow("unseen") << QStringLiteral("unseen") << -1 << false
                                << QStringList { "Unread note", "Urgent note" };
        QTest::newRow("favorite") << QStringLiteral("favorite") << -1 << false << QStringList { "Flagged report" };
        QTest::newRow("attachment") << QStringLiteral("attachment") << -1 << false << QStringList { "Flagged report" };
        QTest::newRow("priority") << QStringLiteral("priority") << -1 << false << QStringList { "Urgent note" };
        // Filters combine by narrowing: "Unread note" is unseen but has no high priority, so only
        // "Urgent note" passes both.
        QTest::newRow("unseen and priority")
            << QStringLiteral("unseen priority") << -1 << false << QStringList { "Urgent note" };
        QTest::newRow("by subject") << QString() << int(MailTableModel::Subject) << false
                                    << QStringList { "Flagged report", "Read note", "Tagged work", "Unread note",
                                           "Urgent note" };
    }

    // Sets the sort first and then turns on the quick filters one at a time, checking that each
    // toggle starts exactly one selection.
    void quickFiltersAndSort()
    {
        QFETCH(QString, buttons);
        QFETCH(int, sortColumn);
        QFETCH(bool, descending);
        QFETCH(QStringList, listed);

        Page page;
        MailTableModel* model = m_account.selectedModel(&page.widget);
        QVERIFY(model);
        model->setMailboxFilter(QStringLiteral("INBOX"));
        page.filter->setModel(model);
        QVERIFY(settle(model));
        if (sortColumn >= 0)
            page.sortGroup->actions().at(sortColumn)->setChecked(true);
        page.sortDirection->setChecked(descending);
        // Whichever selection is running has to end here, or the first filter below might not be
        // reported as a start of its own.
        QVERIFY(settle(model));
        const QMap<QString, QToolButton*> byName { { "unseen", page.unseen }, { "favorite", page.favorite },
            { "attachment", page.attachment }, { "priority", page.priority } };
        for (const QString& name : buttons.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A new spy for each button keeps the expected count at one, however many filters came
            // before.
            QSignalSpy started(model, &MailTableModel::selectStarted);
            // A name missing from the map yields a null pointer, so the data rows may use just
            // these four names.
            byName.value(name)->setChecked(true);
            QCOMPARE(started.count(), 1);
            QVERIFY(settle(model));
        }
        // Applies all controls again in one go. The rows must be the same as those reached through
        // the single toggles.
        page.filter->applyEmailsFilterFromGui();
        // With no sort action checked the model is expected to sort by date.
        QCOMPARE(model->sortColumn(), sortColumn < 0 ? MailTableModel::Date : MailTableModel::Column(sortColumn));
        QCOMPARE(subjects(model), listed);
    }

    void searchTextReloadsEveryCharacterAndFieldsOnlyWithText()
    {
        Page page;
        MailTableModel* model = m_account.selectedModel(&page.widget);
        QVERIFY(model);
        model->setMailboxFilter(QStringLiteral("INBOX"));
        page.filter->setModel(model);
        // Reading the subjects also waits for the selection begun by attaching the model, so the
        // spy created next counts from a quiet state.
        QVERIFY(!subjects(model).isEmpty());
        QSignalSpy started(model, &MailTableModel::selectStarted);

        // With no text, field filters do not reload; a quick filter does.
        QFontIconButton* subject = page.field(EmailFindSubject);
        QFontIconButton* everywhere = page.field(EmailFindEverywhere);
        QVERIFY(subject && everywhere);
        page.search->forceRedraw();
        subject->click();
        everywhere->click();
        QCOMPARE(started.count(), 0);
        // The "everywhere" button is on by now, yet the answer is no: it takes a search text as
        // well. The same check succeeds after the typing below.
        QVERIFY(!page.filter->isEnableFindEverywhere());
        page.calendar->setChecked(true);
        QCOMPARE(started.count(), 1);
        QVERIFY(settle(model));
        // Switched off again so that the calendar filter does not narrow the results of the text
        // search.
        page.calendar->setChecked(false);
        QVERIFY(settle(model));
        started.clear();

        // Typing reloads after every character; the field filters reach the model.
        const QString typed = QStringLiteral("note");
        for (int i = 0; i < typed.size(); ++i) {
            QTest::keyClick(page.search->getLineEdit(), typed.at(i).toLatin1());
            // The four letters of "note" give the counts 1, 2, 3 and 4. The count is read before
            // settle(), so each start must have been reported within the key press.
            QCOMPARE(started.count(), i + 1);
            QVERIFY(settle(model));
        }
        QCOMPARE(model->findString(), QStringLiteral("note"));
        // Both fields were clicked while there was no text. They were remembered and arrive
        // together with the text.
        QCOMPARE(int(model->findFlags()), int(EmailFindSubject | EmailFindEverywhere));
        QVERIFY(page.filter->isEnableFindEverywhere());
        // "Sent note" lies outside INBOX and is listed because of the "everywhere" flag. The other
        // two INBOX messages do not contain "note".
        QCOMPARE(subjects(model), (QStringList { "Read note", "Unread note", "Urgent note", "Sent note" }));

        // With a text, a field filter click reloads once.
        started.clear();
        // The second click turns the field off, so "Sent note" drops out of the list.
        everywhere->click();
        QCOMPARE(started.count(), 1);
        QVERIFY(!page.filter->isEnableFindEverywhere());
        QCOMPARE(subjects(model), (QStringList { "Read note", "Unread note", "Urgent note" }));
    }

    // A subject search started from outside takes the place of the quick filters, the chosen
    // fields and the text, but leaves tags and dates as they are. The test reads the model's
    // criteria, not its rows, so it does not wait for selections.
    void subjectSearchReplacesTheSearch()
    {
        Page page;
        MailTableModel* model = m_account.selectedModel(&page.widget);
        QVERIFY(model);
        model->setMailboxFilter(QStringLiteral("INBOX"));
        page.filter->setModel(model);
        // Given "Filter by unseen" and "Everywhere" on, a tag and a date range chosen.
        page.unseen->setChecked(true);
        page.field(EmailFindEverywhere)->click();
        QTest::mousePress(page.tags->findChildren<MessageTagLabel*>().at(1), Qt::LeftButton);
        // The check button is found by its object name inside the menu, which does not have to be
        // opened.
        page.search->dateMenu()->findChild<CheckButton*>(QStringLiteral("checkBtnPerMonth"))->setChecked(true);
        // Confirms that a date range and a tag are really set. Otherwise the last two checks of
        // this test would prove nothing about keeping them.
        QVERIFY(!model->dateTimeRange().begin().isNull());
        QCOMPARE(model->messageTags().size(), 1);

        page.filter->onSubjectToSearch(QStringLiteral("Tagged work"));
        QVERIFY(!page.unseen->isChecked());
        QCOMPARE(int(model->emailFilter()), 0);
        // Compared for equality, so a leftover "everywhere" flag would fail as well.
        QCOMPARE(int(page.search->filters()), int(EmailFindSubject));
        QCOMPARE(page.search->getLineEdit()->text(), QStringLiteral("Tagged work"));
        QCOMPARE(model->findString(), QStringLiteral("Tagged work"));
        QCOMPARE(int(model->findFlags()), int(EmailFindSubject));
        QCOMPARE(model->messageTags().size(), 1);
        QVERIFY(!model->dateTimeRange().begin().isNull());
    }

    void dateAndTagsReachTheModel()
    {
        Page page;
        MailTableModel* model = m_account.selectedModel(&page.widget);
        QVERIFY(model);
        model->setMailboxFilter(QStringLiteral("INBOX"));
        page.filter->setModel(model);
        QVERIFY(!subjects(model).isEmpty());
        QSignalSpy started(model, &MailTableModel::selectStarted);

        // The date button alone reloads nothing; choosing a period reloads once.
        page.field(EmailFindDateRange)->click();
        QCOMPARE(started.count(), 0);
        auto* between = page.search->dateMenu()->findChild<CheckButton*>(QStringLiteral("checkBtnBetweenDates"));
        auto* begin = page.search->dateMenu()->findChild<QDateEdit*>(QStringLiteral("dateEditBegin"));
        auto* end = page.search->dateMenu()->findChild<QDateEdit*>(QStringLiteral("dateEditEnd"));
        QVERIFY(between && begin && end);
        between->setChecked(true);
        QCOMPARE(started.count(), 1);
        QVERIFY(settle(model));
        started.clear();
        begin->setDate(QDate(2024, 5, 2));
        // The first date's selection must end before the second date is set, so that both are
        // reported and the count reaches two.
        QVERIFY(settle(model));
        end->setDate(QDate(2024, 5, 4));
        QCOMPARE(started.count(), 2);
        // Both ends of the range count: the messages of 2 May and 4 May, each at 08:00, are
        // listed, while those of 1 May and 5 May are not.
        QCOMPARE(subjects(model), (QStringList { "Unread note", "Flagged report", "Tagged work" }));

        // A tag chip narrows the list to the messages that carry it.
        QTest::mousePress(page.tags->findChildren<MessageTagLabel*>().at(1), Qt::LeftButton);
        QCOMPARE(subjects(model), QStringList { "Tagged work" });

        // A new model (another account, or the same one again) gets the date range
        // and the tags at once, not only what the buttons hold.
        MailTableModel* next = m_account.selectedModel(&page.widget);
        QVERIFY(next);
        next->setMailboxFilter(QStringLiteral("INBOX"));
        page.filter->setModel(next);
        QCOMPARE(next->dateTimeRange().begin().date(), QDate(2024, 5, 2));
        QCOMPARE(next->messageTags().size(), 1);
        QCOMPARE(subjects(next), QStringList { "Tagged work" });
    }

    // The four kept quick filters come back as the last page left them, an unchecked one
    // included; the calendar filter is not kept, and restoring toggles nothing.
    void quickFilterStatesSurviveARestart()
    {
        // Keeps the settings in a temporary file, so the test neither reads nor changes those of
        // the user.
        QTemporaryDir dir;
        GuiApplicationSettings* settings = GuiApplicationSettings::instance();
        settings->installApplicationSettings(
            QSharedPointer<QSettings>::create(dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat));
        {
            // The block ends this page before the next one is built, so the states can pass from
            // one to the other through the settings alone.
            Page first;
            for (QToolButton* button : { first.attachment, first.unseen, first.priority, first.calendar })
                button->setChecked(true);
            first.filter->saveQuickFilters();
        }
        QVERIFY(settings->value(QStringLiteral("MailWidget/FilterFlagUnseen")).toBool());
        // The default is true, so a missing key would fail here. The unchecked state has to be
        // written out as false.
        QVERIFY(!settings->value(QStringLiteral("MailWidget/FilterFlagFavorite"), true).toBool());
        {
            Page second;
            QSignalSpy toggled(second.attachment, &QAbstractButton::toggled);
            second.filter->restoreQuickFilters();
            // Restoring checks the button without emitting toggled, so slots connected to that
            // signal do not run.
            QCOMPARE(toggled.count(), 0);
            QVERIFY(second.attachment->isChecked());
            QVERIFY(second.unseen->isChecked());
            QVERIFY(second.priority->isChecked());
            QVERIFY(!second.favorite->isChecked());
            QVERIFY(!second.calendar->isChecked());
            // Saving a second time with one button off shows that an earlier true is overwritten.
            second.unseen->setChecked(false);
            second.filter->saveQuickFilters();
        }
        Page third;
        third.filter->restoreQuickFilters();
        QVERIFY(third.attachment->isChecked());
        QVERIFY(!third.unseen->isChecked());
    }

    // No model is attached here. Both a full apply and a button toggle have to return normally and
    // leave the filter without one.
    void missingModelIsOnlyLogged()
    {
        Page page;
        page.filter->applyEmailsFilterFromGui();
        page.unseen->setChecked(true);
        QVERIFY(!page.filter->model());
    }

    void ctrlFFocusesTheSearchField()
    {
        Page page;
        // Takes the focus first, and receives the key press, so the shortcut has to work from
        // elsewhere on the page.
        auto* other = new QLineEdit(&page.widget);
        page.widget.layout()->addWidget(other);
        page.widget.show();
        page.widget.activateWindow();
        // Keyboard focus and shortcuts need an active window, and activation depends on the window
        // system, hence the wait.
        QVERIFY(MaerluneTest::waitForWindowActive(&page.widget));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QTest::keyClick(other, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(page.search->getLineEdit()->hasFocus());
    }

    void detailsHintFollowsTheFocus()
    {
        Page page;
        auto* other = new QLineEdit(&page.widget);
        page.widget.layout()->addWidget(other);
        page.hint->setDontHaveDetailsCount(3);
        page.widget.show();
        page.widget.activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(&page.widget));
        // Searching in the message text is what enables the details. The hint is then expected to
        // come and go with the focus of the search field.
        page.field(EmailFindMessageText)->click();
        QVERIFY(page.search->detailsEnabled());
        page.search->getLineEdit()->setFocus();
        QTRY_VERIFY(page.hint->isVisible());
        other->setFocus();
        QTRY_VERIFY(!page.hint->isVisible());
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_MailListFilter)
#include "tst_maillistfilter.moc"
