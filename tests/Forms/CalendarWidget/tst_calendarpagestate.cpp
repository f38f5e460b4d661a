// What the calendar page keeps and offers beside its views, with alice signed in to the
// loopback server: the calendars the user left expanded (and the current one) across a
// restart, the holiday card button, and what the QML views find in their context.

#include "../../Support/WindowWaits.h"
#include "CalendarPageTestSupport.h"

#include "Agent/AgentManager.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/ShellUi/HolidaysStyle.h"
#include "Calendar/Models/CalendarItemModel.h"
#include "FolderTree/ExpandedFoldersSettings.h"
#include "Forms/CalendarWidget/CalendarWidget.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Forms/UtilityClasses/WidgetFocusHandler.h"
#include "Settings/ApplicationSettings.h"
#include "Utils/Gui/ThemeManager.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace CalendarPageTest;

namespace {

const char* const Fixture = R"({ "server": { "domain": "example.test" },
    "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example",
        "mailboxes": [ { "name": "INBOX" },
            { "name": "Calendar", "class": "IPF.Appointment" },
            { "name": "Work", "class": "IPF.Appointment" },
            { "name": "Work/Projects", "class": "IPF.Appointment" },
            { "name": "Team", "class": "IPF.Appointment" },
            { "name": "Team/Rota", "class": "IPF.Appointment" } ] } ] })";

/// Today (%1) a holiday with a card.
const char* const HolidayConfig = R"({ "English": { "holidays": [ { "date": "%1", "duration": 1,
    "light": { "CardButtonIcon": "Holidays/icon.png", "CardButtonText": "Season's card",
               "CardImage": "Holidays/card.png" }, "dark": {} } ] } })";

QModelIndex calendarIndex(CalendarWidget& page, const QString& fullName)
{
    QAbstractItemModel* model = page.calendarTree()->model();
    const QModelIndexList hits = model->match(model->index(0, 0), BaseMailboxItemModel::FullNameRole, fullName, 1,
        Qt::MatchFlags(Qt::MatchRecursive | Qt::MatchExactly));
    return hits.value(0);
}

/// The page shown once the account's five calendars are in its tree.
bool showPage(CalendarWidget& page)
{
    page.resize(1200, 800);
    page.show();
    return MaerluneTest::waitForWindowExposed(&page)
        && MaerluneTest::waitFor([&page] { return calendarIndex(page, QStringLiteral("Team/Rota")).isValid(); }, 10000);
}

} // namespace

class TestCalendarPageState : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    QTemporaryDir m_dir;
    QString m_holidays;

private Q_SLOTS:
    void initTestCase()
    {
        // The calendar tests' zones first: "today" below is the day the page sees, which in
        // the evening of the system zone is not the day in UTC.
        CalendarTestSupport::useTestZones();
        // Today is a holiday with a card: the configuration beside the program is read once,
        // when the holiday look is first asked for.
        m_holidays = QCoreApplication::applicationDirPath() + QStringLiteral("/Holidays");
        QVERIFY(QDir().mkpath(m_holidays));
        QImage icon(26, 26, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        QVERIFY(icon.save(m_holidays + QStringLiteral("/icon.png")));
        QVERIFY(icon.save(m_holidays + QStringLiteral("/card.png")));
        QFile config(m_holidays + QStringLiteral("/HolidaysConfigFile.json"));
        QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(QString::fromLatin1(HolidayConfig)
                         .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))
                         .toUtf8());
        config.close();
        GuiApplicationSettings::instance()->setValue(QStringLiteral("Language"), QStringLiteral("English"));
        GuiApplicationSettings::instance()->setValue(QStringLiteral("HolidaysStyle"), true);

        QVERIFY(m_server.loadFixtureJson(Fixture));
        QVERIFY(m_server.listen());
        QVERIFY(CalendarPageTest::signIn(m_server, m_dir.filePath(QStringLiteral("accounts"))));
    }
    void cleanupTestCase() { QDir(m_holidays).removeRecursively(); }

    // The tree opens as the user left it: only the calendars he expanded are expanded, and the
    // one he chose is current again; collapsing one is kept as well.
    void theExpandedAndCurrentCalendarsAreKeptAcrossARestart()
    {
        {
            CalendarWidget page;
            QVERIFY(showPage(page));
            QTreeView* tree = page.calendarTree();
            // Nothing was left expanded before: the tree does not open itself.
            QVERIFY(!tree->isExpanded(calendarIndex(page, QStringLiteral("Work"))));
            QVERIFY(!tree->isExpanded(calendarIndex(page, QStringLiteral("Team"))));
            tree->setFocus();
            tree->setCurrentIndex(calendarIndex(page, QStringLiteral("Work")));
            QTest::keyClick(tree, Qt::Key_Right);
            QVERIFY(tree->isExpanded(calendarIndex(page, QStringLiteral("Work"))));
            tree->setCurrentIndex(calendarIndex(page, QStringLiteral("Team")));
        }
        {
            CalendarWidget again;
            QVERIFY(showPage(again));
            QTreeView* tree = again.calendarTree();
            QVERIFY(tree->isExpanded(calendarIndex(again, QStringLiteral("Work"))));
            QVERIFY(!tree->isExpanded(calendarIndex(again, QStringLiteral("Team"))));
            QCOMPARE(tree->currentIndex().data(BaseMailboxItemModel::FullNameRole).toString(), QStringLiteral("Team"));
            // Collapsed again with the keyboard.
            tree->setFocus();
            tree->setCurrentIndex(calendarIndex(again, QStringLiteral("Work")));
            QTest::keyClick(tree, Qt::Key_Left);
            QVERIFY(!tree->isExpanded(calendarIndex(again, QStringLiteral("Work"))));
        }
        CalendarWidget third;
        QVERIFY(showPage(third));
        QVERIFY(!third.calendarTree()->isExpanded(calendarIndex(third, QStringLiteral("Work"))));
        QCOMPARE(third.calendarTree()->currentIndex().data(BaseMailboxItemModel::FullNameRole).toString(),
            QStringLiteral("Work"));
    }

    // A calendar the account learns of while the page is open comes in as the user left it.
    void aCalendarThatComesLaterOpensAsItWasLeft()
    {
        {
            CalendarWidget page;
            QVERIFY(showPage(page));
            page.calendarTree()->expand(calendarIndex(page, QStringLiteral("Team")));
        }
        CalendarWidget page;
        QVERIFY(showPage(page));
        QVERIFY(page.calendarTree()->isExpanded(calendarIndex(page, QStringLiteral("Team"))));
        // The account's calendars come again (as after a new listing): the keeper expands them.
        page.calendarItemModel()->deleteMailbox(QStringLiteral("Team"));
        QVERIFY(!calendarIndex(page, QStringLiteral("Team")).isValid());
        CalendarsManager* manager = AgentManager::instance()->getCurrentAgent()->getPlugin<CalendarsManager>();
        QVERIFY(manager);
        page.calendarItemModel()->addMailboxes(manager->mailboxes());
        QTRY_VERIFY(calendarIndex(page, QStringLiteral("Team/Rota")).isValid());
        QVERIFY(page.calendarTree()->isExpanded(calendarIndex(page, QStringLiteral("Team"))));
    }

    // On a holiday the folder toolbar shows the card button, whose click shows the card.
    void theHolidayCardButtonShowsOnAHoliday()
    {
        QVERIFY(HolidaysStyle::instance()->isActivated());
        CalendarWidget page;
        QVERIFY(showPage(page));
        auto* gift = page.findChild<QToolButton*>(QStringLiteral("toolButtonHolidayGift"));
        QVERIFY(gift);
        QVERIFY(gift->isVisible());
        QCOMPARE(gift->text(), QStringLiteral("Season's card"));
        QCOMPARE(gift->parentWidget()->objectName(), QStringLiteral("frameFolderToolbar"));
        const auto shownCards = [&page] {
            int shown = 0;
            for (OverlayWidget* overlay : page.findChildren<OverlayWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                shown += overlay->isVisible() ? 1 : 0;
            }
            return shown;
        };
        const int before = shownCards();
        QTest::mouseClick(gift, Qt::LeftButton);
        QTRY_COMPARE(shownCards(), before + 1);
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            QVERIFY(page.grab().save(folder + QStringLiteral("/calendar-page-holiday.png")));
        }
    }

    // The views find the account's avatars, the settings, the theme and the focus handler in
    // their context, and the handler tells when the views' widget loses the focus.
    void theViewsFindWhatTheirContextPromises()
    {
        CalendarWidget page;
        QVERIFY(showPage(page));
        QQmlEngine* engine = page.quickWidget()->engine();
        QVERIFY(engine->imageProvider(QStringLiteral("avatar")));
        QQmlContext* context = engine->rootContext();
        QCOMPARE(context->contextProperty(QStringLiteral("appSettings")).value<QObject*>(),
            static_cast<QObject*>(ApplicationSettings::instance()));
        QCOMPARE(context->contextProperty(QStringLiteral("$ThemeManager")).value<QObject*>(),
            static_cast<QObject*>(ThemeManager::instance()));
        QCOMPARE(
            context->contextProperty(QStringLiteral("calendarWidget")).value<QObject*>(), static_cast<QObject*>(&page));
        auto* focus = qobject_cast<WidgetFocusHandler*>(
            context->contextProperty(QStringLiteral("$FocusHandler")).value<QObject*>());
        QVERIFY(focus);
        QSignalSpy changes(focus, &WidgetFocusHandler::focusChanged);
        page.activateWindow();
        page.quickWidget()->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        page.calendarTree()->setFocus();
        QTRY_VERIFY(!changes.isEmpty() && !changes.last().first().toBool());
    }
};

QTEST_MAIN(TestCalendarPageState)
#include "tst_calendarpagestate.moc"
