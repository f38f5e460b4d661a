// The main window: its page stack and size, the remembered sidebar button, modules
// switched by the account's flags, undocking and docking, the title, the connection
// indicator, badges and exit.

#include "../../Support/WindowWaits.h"
#include "MainWindowTestSupport.h"

#include "ComposeSdk.h"
#include "EmbeddedModuleRegistry.h"
#include "Forms/CalendarWidget/CalendarWidget.h"
#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"
#include "Forms/CalendarWidget/EventNotifyBlocks.h"
#include "Forms/ChatV2/Widgets/ChatV2Bridges.h"
#include "Forms/ChatV2/Widgets/ChatV2Widget.h"
#include "Forms/ContactsWidget/ContactsWidget.h"
#include "Forms/HomeWidget/HomeWidget.h"
#include "Forms/MailWidget/MailWidget.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleEditorDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRulesTab.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/StorageWidget/StorageWidget.h"
#include "Forms/TalkTab/TalkWidget.h"
#include "Forms/Tasks/Bridge/TaskBridges.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/CreateTaskWidget.h"
#include "Forms/Tasks/TaskPageServices.h"
#include "Forms/Tasks/TaskWidget.h"

#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Calendar/CalendarsManager.h"
#include "Chat/DialogsManager.h"
#include "Forms/Notification/NotificationBase.h"
#include "Forms/Notification/NotificationManager.h"
#include "Forms/UtilityClasses/ContactActions.h"
#include "Forms/UtilityClasses/ContactPreviewWidget.h"
#include "SDK/GlobalUrlHandler.h"
#include "Tasks/TaskManager.h"

#include <LibUi/ToolbarButton.h>
#include <QtGui/QCloseEvent>
#include <QtGui/QOpenGLContext>
#include <QtGui/QScreen>
#include <QtQuick/QQuickWindow>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <XimssTestServer/XimssTestServer.h>

#include <memory>

using namespace MainWindowTest;
using Type = MainSidebar::WidgetType;

namespace {

// Reads the type a page carries in its dynamic "WidgetType" property, which may hold the enum
// itself or a plain number; toInt() serves the second form. A page without the property yields an
// invalid QVariant, whose toInt() is 0, so the answer is then the enumerator with the value 0 and
// not an error.
Type typeOf(const QWidget* page)
{
    const QVariant value = page->property("WidgetType");
    return value.userType() == qMetaTypeId<Type>() ? value.value<Type>() : Type(value.toInt());
}

// Goes by the property and not by the widget's class, so a placeholder that stands in for an
// unbuilt page counts as that page. That is why the order can be compared with canonicalOrder both
// before and after a deferred page is built.
QList<Type> stackTypes(const CoreForm& window)
{
    QList<Type> types;
    for (int i = 0; i < window.stackedWidget()->count(); ++i)
        types << typeOf(window.stackedWidget()->widget(i));
    return types;
}

// The task composer is a window of its own, so it is looked for among the application's top-level
// widgets and not below the main window. The first match is returned, and null while there is
// none, which lets a caller poll it with QTRY_VERIFY.
TasksUi::CreateTaskWidget* findComposer()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* composer = qobject_cast<TasksUi::CreateTaskWidget*>(widget))
            return composer;
    return nullptr;
}

// Returns a plain QWidget*, and the tests cast the typed page getters to the same type, so that
// QCOMPARE compares two addresses: the very page object is meant, not just a page of the same
// kind.
QWidget* current(const CoreForm& window)
{
    return window.stackedWidget()->currentWidget();
}

// The result can be null for a page that has no such button; deferredPagesAreBuiltWhenFirstShown
// checks for that before it expects a window of the page's own. The tests that click it use pages
// that have one.
LibUi::ToolbarButton* undockButtonOf(UndockWidget* page)
{
    return page->undockButton();
}

// The order of the stack when every module is on and no page is undocked. Positions follow from
// it: mail is at index 1, calendars at 6. Tests that switch modules off or undock pages write
// their shorter lists out, since the remaining pages close up.
const QList<Type> canonicalOrder = { Type::Home, Type::Mails, Type::Chats, Type::ChatsV2, Type::CallHistory,
    Type::Contacts, Type::Calendars, Type::Files, Type::Tasks, Type::Settings };

} // namespace

// QtTest runs the slots in the order they are declared, and some of them depend on it: the scene
// graph choice and the registered calendar and task plug-ins last for the whole process. The
// OpenGL test therefore has to stay first, the calendar pieces before any test that opens the
// calendar page, and the task pieces last. Apart from that a test starts from a reset environment
// and builds its own CoreForm, which goes when the test's scope ends.
class CoreFormTest : public QObject
{
    Q_OBJECT

private:
    // Owned by the test object from initTestCase to cleanupTestCase. There is one settings file
    // and one temporary folder for the whole run; reset() empties the first and starts a new
    // accounts-N folder in the second.
    Environment* m_env = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        // The string is the name under which Qt finds the type at run time, for example for the
        // arguments of queued signals. It has to be the qualified name, as the alias Type exists
        // for the compiler alone.
        qRegisterMetaType<Type>("MainSidebar::WidgetType");
    }
    void cleanupTestCase() { delete m_env; }
    // Runs before each test and before each row of a data-driven one, so a row starts with no
    // accounts and no remembered button. A test that needs a stored value has to write it itself,
    // before it builds the window.
    void init() { m_env->reset(); }

    // First of all (the choice is made once a process): the window at start probes no OpenGL
    // (a context made and dropped); the first page with a Quick view makes the choice.
    void noOpenGLIsProbedUntilAPageMakesAQuickView()
    {
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        // With the settings just cleared there is no remembered button, and building the window
        // logs this warning. The line has to stand before the constructor, and it also makes the
        // warning a requirement: QtTest fails a test whose announced message does not come. One
        // call covers one message, so a test that builds two such windows needs it twice, and a
        // test that stores a button first leaves it out.
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        // An empty name means that nobody has chosen a backend for Qt Quick so far. The test's own
        // probe further down must not come before this check.
        QVERIFY(QQuickWindow::sceneGraphBackend().isEmpty());
        QTest::mouseClick(window.sidebar()->buttonBy(Type::ChatsV2), Qt::LeftButton);
        QVERIFY(window.findChild<ChatV2Widget*>());
        // The expected value is found by the same probe on the machine that runs the test: where a
        // context can be created the backend stays unnamed, elsewhere it has to be "software". The
        // test thus holds with and without a working OpenGL.
        const QString chosen = QOpenGLContext().create() ? QString() : QStringLiteral("software");
        QCOMPARE(QQuickWindow::sceneGraphBackend(), chosen);
    }

    void calendarPiecesWorkBeforeThePageIsOpened()
    {
        // First: no calendar page of an earlier test has registered anything for the process.
        // The accounts made from here on hold a calendar manager (for the composer).
        CalendarsManager::registerPlugin();
        // The order matters: the plug-in is registered first, because an account gets its managers
        // when it is made. An account added before the registration would have no calendar manager
        // for the composer to work with.
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        QVERIFY(!window.findChild<CalendarWidget*>());

        // The side panes offer "My Calendar" (the mail page's Context button had the task list
        // only until the calendar page was opened once) ...
        QSharedPointer<EmbeddedModuleProvider> calendar;
        // The registry belongs to the process and not to a window, so the provider is picked by
        // its module. If none is registered for the calendar the pointer stays null and the check
        // after the loop fails.
        for (const auto& provider : EmbeddedModuleRegistry::Instance()->providers())
            if (provider->module() == EmbeddedModule::Calendar)
                calendar = provider;
        QVERIFY(calendar);

        // ... and "Convert to event" opens the event composer (it did nothing before).
        EventComposePayload payload;
        payload.subject = QStringLiteral("From a mail");
        EventComposeSdk::Compose(payload);
        QPointer<EventComposerDialog> composer;
        // The dialog may appear some time after Compose() returns, so the search is repeated until
        // a visible one is found. The cast of nullptr gives both return statements of the lambda
        // the same type, without which its return type could not be deduced.
        QTRY_VERIFY((composer = [] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<EventComposerDialog*>(widget); dialog && dialog->isVisible())
                    return dialog;
            return static_cast<EventComposerDialog*>(nullptr);
        }()));
        // The dialog is a top-level widget that the search above would find again, so it is
        // removed here and not left to later tests. The QPointer is cleared by the deletion.
        delete composer.data();
        // findChild() looks without asking for the page. window.getCalendarWidget() would not do
        // for this check, as a getter makes a page that is not built yet.
        QVERIFY(!window.findChild<CalendarWidget*>());
    }

    // Accepting a counter proposal in a mail opens the event over the calendar page, which the
    // window brings forward (built then, when it was not yet).
    void acceptingACounterProposalBringsTheCalendarPageForward()
    {
        CalendarsManager::registerPlugin();
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        // Sets the starting point: the home page is in front, so a calendar page found there
        // afterwards was brought by the handler.
        QCOMPARE(current(window), static_cast<QWidget*>(window.getHomeWidget()));
        // A copy, as the block takes it.
        const EventNotifyBlockFactory::CounterHandler counter = EventNotifyBlockFactory::counterHandler();
        QVERIFY(counter);
        auto event = QSharedPointer<Kestrune::Calendars::CalendarEvent>::create();
        event->setEventUid(QStringLiteral("unknown@example.test"));
        // The event is not in the calendar here: the page says so and opens no composer.
        QTest::ignoreMessage(QtCriticalMsg, "Unable to find event!");
        // The handler does its work before it returns, which is why the next lines compare at once
        // without waiting. The page comes forward even though the event is not found, and the
        // sidebar button has to follow, since nobody clicked it.
        counter(event, QDateTime(QDate(2024, 5, 23), QTime(15, 0)), QDateTime(QDate(2024, 5, 23), QTime(16, 0)));
        QCOMPARE(current(window), static_cast<QWidget*>(window.getCalendarWidget()));
        QVERIFY(window.sidebar()->buttonBy(Type::Calendars)->isChecked());

        // A second proposal, accepted once the page exists and another page is in front, brings
        // the calendar page forward again: the page kept the window's handler.
        QTest::mouseClick(window.sidebar()->buttonBy(Type::Home), Qt::LeftButton);
        QCOMPARE(current(window), static_cast<QWidget*>(window.getHomeWidget()));
        const EventNotifyBlockFactory::CounterHandler again = EventNotifyBlockFactory::counterHandler();
        QVERIFY(again);
        QTest::ignoreMessage(QtCriticalMsg, "Unable to find event!");
        // The times differ from those of the first proposal but the uid is still unknown, so the
        // same critical message is expected and had to be announced a second time.
        again(event, QDateTime(QDate(2024, 5, 24), QTime(9, 0)), QDateTime(QDate(2024, 5, 24), QTime(10, 0)));
        QCOMPARE(current(window), static_cast<QWidget*>(window.getCalendarWidget()));
        QVERIFY(window.sidebar()->buttonBy(Type::Calendars)->isChecked());
    }

    // An "xmpp:" link clicked anywhere opens the talk page, as one from the command line does.
    void anXmppLinkOpensTheTalkPage()
    {
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        // True means that a handler took the link. The page has been switched by the time the call
        // returns, so no waiting is needed before the comparison.
        QVERIFY(GlobalUrlHandler::OpenUrl(QUrl(QStringLiteral("xmpp:bob@example.test")), &window));
        QCOMPARE(current(window), static_cast<QWidget*>(window.getTalkWidget()));
    }

    // Nothing is stored and no account exists, so this shows the window's defaults: home is shown
    // and checked, and the stack and pages() both list the full set in canonicalOrder although
    // most of the pages are still placeholders.
    void aFirstStartShowsTheHomePageInTheCanonicalOrder()
    {
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        QVERIFY(window.isVisible());
        // A size that fits the screen, centred on it.
        const QRect available = window.screen()->availableGeometry();
        // Compared with what firstStartSize() gives for the screen at hand, so the test does not
        // depend on the size of the machine's screen. The function's own numbers are checked in
        // theFirstStartSizeFitsTheScreen.
        QCOMPARE(window.size(), CoreForm::firstStartSize(available.size()));
        QVERIFY(available.contains(window.geometry()));
        // The centre of a QRect is rounded to whole pixels, so the two centres can differ by a
        // pixel in either direction. The Manhattan length adds both differences, hence the limit
        // of 2.
        QVERIFY((window.geometry().center() - available.center()).manhattanLength() <= 2);
        QCOMPARE(window.windowTitle(), QStringLiteral("Maerlune"));
        QCOMPARE(stackTypes(window), canonicalOrder);
        QList<Type> pages;
        for (QWidget* page : window.pages())
            pages << typeOf(page);
        QCOMPARE(pages, canonicalOrder);
        QCOMPARE(current(window), static_cast<QWidget*>(window.getHomeWidget()));
        QVERIFY(window.sidebar()->buttonBy(Type::Home)->isChecked());
        QCOMPARE(window.sidebar()->width(), 80);
    }

    // The expected sizes are written out, so they do not move along with a change in the function.
    // In these rows the width is the screen's up to 1600 and the height stays below the screen's
    // and does not exceed 1000: 1024 x 768 gives the full width and 700, while 2560 x 1440 stops
    // at 1600 x 1000.
    void theFirstStartSizeFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024 x 768") << QSize(1024, 768) << QSize(1024, 700);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1600, 884);
        QTest::newRow("800 x 600") << QSize(800, 600) << QSize(800, 560);
        QTest::newRow("2560 x 1440") << QSize(2560, 1440) << QSize(1600, 1000);
    }
    void theFirstStartSizeFitsTheScreen()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, size);
        QCOMPARE(CoreForm::firstStartSize(available), size);
    }

    // Three pages are opened one after another and the last one, contacts, has to be what is
    // remembered. That shows that each click replaces the stored name and that the first one does
    // not stick.
    void clickingASidebarButtonShowsItsPageAndTheButtonIsRemembered()
    {
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        {
            // The inner scope destroys this window before the setting is read, so the second
            // window starts from the stored value as a new run of the program would. That second
            // window finds a remembered button, hence no warning is announced for it.
            CoreForm window;
            QTest::mouseClick(window.sidebar()->buttonBy(Type::Calendars), Qt::LeftButton);
            QCOMPARE(current(window), static_cast<QWidget*>(window.getCalendarWidget()));
            QTest::mouseClick(window.sidebar()->buttonBy(Type::Settings), Qt::LeftButton);
            QCOMPARE(current(window), static_cast<QWidget*>(window.getSettingsWidget()));
            QTest::mouseClick(window.sidebar()->buttonBy(Type::Contacts), Qt::LeftButton);
            QCOMPARE(current(window), static_cast<QWidget*>(window.getContactsWidget()));
        }
        QCOMPARE(m_env->settings->value(QStringLiteral("MainSidebar/LastToggledButton")).toString(),
            QStringLiteral("Contacts"));
        CoreForm again;
        QVERIFY(again.sidebar()->buttonBy(Type::Contacts)->isChecked());
        QCOMPARE(current(again), static_cast<QWidget*>(again.getContactsWidget()));
    }

    // The rows show how a stored name turns into a page. A name of a known module is taken as it
    // is. For "Plugin" or an unknown name the account decides: with mail it is the mail page,
    // without mail the settings, and with no account at all the home page.
    void theRememberedButtonFallsBackByTheAccountsMail_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("account");
        QTest::addColumn<bool>("hasMail");
        QTest::addColumn<Type>("checked");
        QTest::newRow("a module name") << "Files" << true << true << Type::Files;
        QTest::newRow("plug-in, account with mail") << "Plugin" << true << true << Type::Mails;
        QTest::newRow("plug-in, account without mail") << "Plugin" << true << false << Type::Settings;
        QTest::newRow("unknown name, account with mail") << "Nonsense" << true << true << Type::Mails;
        // The hasMail value has no effect in this row, because the test reads it only when it adds
        // an account.
        QTest::newRow("plug-in, no account") << "Plugin" << false << true << Type::Home;
    }

    void theRememberedButtonFallsBackByTheAccountsMail()
    {
        QFETCH(QString, stored);
        QFETCH(bool, account);
        QFETCH(bool, hasMail);
        QFETCH(Type, checked);
        if (account) {
            AgentModules::Modules modules = allModules();
            // The enumerator is wrapped in Modules so that ~ works on the flag set: the result has
            // every bit but Mail, and &= clears just that one.
            if (!hasMail)
                modules &= ~AgentModules::Modules(Module::Mail);
            m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), modules);
        }
        // Written after init() has cleared the settings and before the window is built, since the
        // window reads the name while it is constructed. As a name is stored here, even an unknown
        // one, no warning is announced.
        m_env->settings->setValue(QStringLiteral("MainSidebar/LastToggledButton"), stored);
        CoreForm window;
        QVERIFY(window.sidebar()->buttonBy(checked)->isChecked());
        // Checks the shown page as well as the button, because the two could drift apart: a
        // checked button over another page would pass the line above.
        QCOMPARE(typeOf(current(window)), checked);
        // The settings page is built for the remembered button, not left to its placeholder.
        if (checked == Type::Settings)
            QVERIFY(qobject_cast<SettingsWidget*>(current(window)));
    }

    // The settings, mail, contacts, files, calendar, chat and talk pages are built when they are first shown, in their
    // place in the stack; the start does without them. A page left undocked at the last
    // exit is built at the start, in its own window.
    void deferredPagesAreBuiltWhenFirstShown_data()
    {
        QTest::addColumn<Type>("type");
        // The class is given by name because a row can carry a string but no type;
        // QObject::inherits() takes it from there. A renamed page class therefore breaks this
        // table at run time and not at compile time.
        QTest::addColumn<QByteArray>("className");
        QTest::newRow("settings") << Type::Settings << QByteArray("SettingsWidget");
        QTest::newRow("mail") << Type::Mails << QByteArray("MailWidget");
        QTest::newRow("contacts") << Type::Contacts << QByteArray("ContactsWidget");
        QTest::newRow("files") << Type::Files << QByteArray("StorageWidget");
        QTest::newRow("calendar") << Type::Calendars << QByteArray("CalendarWidget");
        QTest::newRow("chats") << Type::ChatsV2 << QByteArray("ChatV2Widget");
        QTest::newRow("talk") << Type::Chats << QByteArray("TalkWidget");
        QTest::newRow("tasks") << Type::Tasks << QByteArray("TaskWidget");
        QTest::newRow("call history") << Type::CallHistory << QByteArray("HistoryWidget");
    }
    void deferredPagesAreBuiltWhenFirstShown()
    {
        QFETCH(Type, type);
        QFETCH(QByteArray, className);
        // Collects the widgets of the row's class anywhere below the window. An empty list means
        // not built, and a size of 1 also shows that coming back to the page does not make a
        // second one.
        const auto built = [&className](const CoreForm& window) {
            QList<QWidget*> found;
            for (QWidget* widget : window.findChildren<QWidget*>())
                if (widget->inherits(className.constData()))
                    found << widget;
            return found;
        };
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        {
            CoreForm window;
            QVERIFY(built(window).isEmpty());
            // The stack has its full order while the page is missing, so a placeholder with the
            // right type holds the place. The same comparison after the click shows that the real
            // page took over that very index.
            QCOMPARE(stackTypes(window), canonicalOrder);

            QTest::mouseClick(window.sidebar()->buttonBy(type), Qt::LeftButton);
            QCOMPARE(built(window).size(), 1);
            QWidget* page = built(window).first();
            QCOMPARE(current(window), page);
            QCOMPARE(stackTypes(window), canonicalOrder);
            QVERIFY(window.pages().contains(page));
            // The placeholder is named after the type with "Placeholder" added, such as
            // "FilesPlaceholder" if the type's name is "Files". It must be gone at once, with no
            // wait, or the page would be there twice in the tree.
            QVERIFY(!window.findChild<QWidget*>(MainSidebar::toQString(type) + QStringLiteral("Placeholder")));

            // Another page and back: the same page again.
            QTest::mouseClick(window.sidebar()->buttonBy(Type::Home), Qt::LeftButton);
            QCOMPARE(current(window), static_cast<QWidget*>(window.getHomeWidget()));
            QTest::mouseClick(window.sidebar()->buttonBy(type), Qt::LeftButton);
            QCOMPARE(current(window), page);
            QCOMPARE(built(window).size(), 1);

            // The settings row ends here, as the second half is about pages left undocked. Leaving
            // from the inner scope destroys the window as usual.
            if (type == Type::Settings)
                return;
        }
        // Left undocked at the last exit: the next start builds it at once (to open it in
        // its own window, where the page has an undock button).
        m_env->settings->setValue(UndockWidget::undockWidgetKey(type), true);
        // Another page is shown first (the home page when the mail page is the one undocked).
        const Type shownFirst = type == Type::Mails ? Type::Home : Type::Mails;
        // Both settings are written once the first window is gone, so nothing it stores while it
        // is used or destroyed can replace them.
        m_env->settings->setValue(QStringLiteral("MainSidebar/LastToggledButton"), MainSidebar::toQString(shownFirst));
        CoreForm again;
        QVERIFY(!again.findChild<QWidget*>(MainSidebar::toQString(type) + QStringLiteral("Placeholder")));
        UndockWidget* undockable = nullptr;
        // Looked for in pages() and not in the stack, because an undocked page is no longer in the
        // stack. The pointer also stays null if the page is not an UndockWidget, and the check
        // below then fails.
        for (QWidget* page : again.pages())
            if (page->inherits(className.constData()))
                undockable = qobject_cast<UndockWidget*>(page);
        QVERIFY(undockable);
        // For a page without an undock button the stored flag still has the page built at start,
        // which the checks above have shown, but no separate window is expected.
        if (undockable->undockButton()) {
            QVERIFY(undockable->isWindow());
            QVERIFY(again.undockedWidgets().contains(undockable));
            QVERIFY(again.sidebar()->buttonBy(type)->property("undocked").toBool());
        }
        // Both branches are cast to QWidget* because the conditional operator needs one common
        // type for the two page classes.
        QCOMPARE(current(again),
            shownFirst == Type::Home ? static_cast<QWidget*>(again.getHomeWidget())
                                     : static_cast<QWidget*>(again.getMailWidget()));
    }

    // Of the home and mail pages only the one shown first is built at start (the home page at
    // a first start, the mail page when it was the last one shown); the other is built when
    // first shown.
    void onlyThePageShownFirstIsBuiltAtStart_data()
    {
        // "shown" and "other" are class names, and otherType is the sidebar type of the class in
        // "other", needed to click its button. An empty "remembered" stands for a first start with
        // nothing stored.
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QByteArray>("shown");
        QTest::addColumn<Type>("otherType");
        QTest::addColumn<QByteArray>("other");
        QTest::newRow("first start") << QString() << QByteArray("HomeWidget") << Type::Mails
                                     << QByteArray("MailWidget");
        QTest::newRow("mail remembered") << QStringLiteral("Mails") << QByteArray("MailWidget") << Type::Home
                                         << QByteArray("HomeWidget");
    }
    void onlyThePageShownFirstIsBuiltAtStart()
    {
        QFETCH(QString, remembered);
        QFETCH(QByteArray, shown);
        QFETCH(Type, otherType);
        QFETCH(QByteArray, other);
        // Counts instances and does not just look for one, so that a page built twice is noticed
        // too.
        const auto built = [](const CoreForm& window, const QByteArray& className) {
            int found = 0;
            for (QWidget* widget : window.findChildren<QWidget*>())
                found += widget->inherits(className.constData()) ? 1 : 0;
            return found;
        };
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        // One of two starts is prepared: either nothing is stored and the warning is due, or a
        // button is stored and no warning may be announced, since a message that does not come
        // would fail the test.
        if (remembered.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        else
            m_env->settings->setValue(QStringLiteral("MainSidebar/LastToggledButton"), remembered);
        CoreForm window;
        QCOMPARE(built(window, shown), 1);
        QVERIFY(current(window)->inherits(shown.constData()));
        QCOMPARE(built(window, other), 0);
        QCOMPARE(stackTypes(window), canonicalOrder);

        QTest::mouseClick(window.sidebar()->buttonBy(otherType), Qt::LeftButton);
        QCOMPARE(built(window, other), 1);
        QVERIFY(current(window)->inherits(other.constData()));
        QCOMPARE(stackTypes(window), canonicalOrder);
    }

    void shortcutsAreUniqueAndTheIndicatorTooltipIsPlainLatin()
    {
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        // Holds the key sequences met so far. Qt treats a sequence shared by two active buttons as
        // ambiguous and clicks neither, so a duplicate would silently disable both shortcuts.
        QSet<QString> seen;
        for (QObject* object : window.sidebar()->explicitHotkeys()) {
            const QString keys = qobject_cast<QAbstractButton*>(object)->shortcut().toString();
            QVERIFY2(!keys.isEmpty(), qPrintable(object->objectName()));
            QVERIFY2(!seen.contains(keys), qPrintable(keys + QStringLiteral(" is used twice")));
            seen.insert(keys);
        }
        const QString tooltip = window.sidebar()->buttonBy(Type::ConnectionStatus)->toolTip();
        QCOMPARE(tooltip, QStringLiteral("No Connection to the server"));
        // U+0421 is the Cyrillic capital letter that looks like the Latin C of "Connection". The
        // comparison above would fail on it with two texts that look alike; this line names the
        // cause.
        QVERIFY(!tooltip.contains(QChar(0x0421)));
    }

    void modulesFollowTheCurrentAccountsFlags()
    {
        // The set lacks two modules, not just the one in its name: the talk page (Chats) is off as
        // well. That is why the lists below have neither until the tasks are switched on, and why
        // talk stays away for this account.
        const auto withoutTasks
            = allModules() & ~AgentModules::Modules(Module::Tasks) & ~AgentModules::Modules(Module::Chats);
        // The first account added becomes the current one, so alice's flags shape the window and
        // bob's are there only to be ignored until the switch at the end.
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), withoutTasks);
        auto* bob = m_env->addAccount(QStringLiteral("bob"), QStringLiteral("Bob Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        QCOMPARE(stackTypes(window),
            QList<Type>({ Type::Home, Type::Mails, Type::ChatsV2, Type::CallHistory, Type::Contacts, Type::Calendars,
                Type::Files, Type::Settings }));
        // isHidden() tells whether the button itself was hidden. It does not depend on whether the
        // window around it is on the screen, which isVisible() would.
        QVERIFY(window.sidebar()->buttonBy(Type::Tasks)->isHidden());
        QVERIFY(window.sidebar()->buttonBy(Type::Chats)->isHidden());
        QVERIFY(!window.findChild<TaskWidget*>());

        // Another account's change does nothing to the window.
        Environment::changeModules(bob, allModules() & ~AgentModules::Modules(Module::Home));
        // Home goes missing from bob's modules, yet it stays in the window as alice is current.
        // The change is not lost: it shows at the end of the test, when bob becomes current.
        QCOMPARE(stackTypes(window).first(), Type::Home);

        // The current account gets tasks: the page returns after the storage page, and the page
        // being looked at (home, as the first page after a sign-in) stays.
        Environment::changeModules(alice, withoutTasks | Module::Tasks);
        QCOMPARE(stackTypes(window),
            QList<Type>({ Type::Home, Type::Mails, Type::ChatsV2, Type::CallHistory, Type::Contacts, Type::Calendars,
                Type::Files, Type::Tasks, Type::Settings }));
        QCOMPARE(current(window), static_cast<QWidget*>(window.getHomeWidget()));
        QVERIFY(window.sidebar()->buttonBy(Type::Home)->isChecked());
        QVERIFY(!window.sidebar()->buttonBy(Type::Tasks)->isHidden());

        // A page that was the chosen one when it went comes back as the shown page.
        QTest::mouseClick(window.sidebar()->buttonBy(Type::Tasks), Qt::LeftButton);
        QCOMPARE(current(window), static_cast<QWidget*>(window.getTaskWidget()));
        Environment::changeModules(alice, withoutTasks);
        // The chosen page has left the stack, so another one has to be in front. getTaskWidget()
        // still answers here, which shows that switching a module off takes the page out without
        // destroying it for good.
        QVERIFY(current(window) != static_cast<QWidget*>(window.getTaskWidget()));
        Environment::changeModules(alice, withoutTasks | Module::Tasks);
        QCOMPARE(current(window), static_cast<QWidget*>(window.getTaskWidget()));
        QVERIFY(window.sidebar()->buttonBy(Type::Tasks)->isChecked());

        // Switching to the other account applies its modules: the talk page returns in its
        // place and the home page and its button go.
        AgentManager::instance()->setCurrentAgentPeer(bob->peer());
        // bob has every module but Home, taken from him earlier in this test, so his stack begins
        // with mail, talk and chats. Talk, which alice did not have, is back between the other
        // two.
        QCOMPARE(stackTypes(window).mid(0, 3), QList<Type>({ Type::Mails, Type::Chats, Type::ChatsV2 }));
        QVERIFY(window.sidebar()->buttonBy(Type::Home)->isHidden());
        QVERIFY(!window.sidebar()->buttonBy(Type::Chats)->isHidden());
    }

    void convertToRuleOpensTheRulesPageWithTheEditorOnTheMessage()
    {
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        auto rule = QSharedPointer<MailRule>::create();
        rule->setComment(QStringLiteral("Report"));
        rule->addCondition(
            MailRule::Condition::create(QStringLiteral("Subject"), ConditionOperator::Is, QStringLiteral("Report")));
        rule->addAction(MailRule::Action::create(QStringLiteral("Stop Processing")));
        // Filled in from the timer while the dialog is open and compared after it has closed. If
        // the editor never becomes the active modal window the text stays empty and the comparison
        // fails.
        QString seen;
        QTimer poll;
        // The signal below opens a modal dialog and does not return before it is closed, so the
        // test can only reach it from a timer that runs in the dialog's own event loop. The timer
        // has to be started before the signal is emitted.
        connect(&poll, &QTimer::timeout, this, [&]() {
            if (auto* editor = qobject_cast<MailRuleEditorDialog*>(QApplication::activeModalWidget())) {
                // Stopped before anything else, so that a further tick cannot handle the same
                // dialog again.
                poll.stop();
                seen = QStringLiteral("%1 condition(s), comment %2, settings page %3")
                           .arg(editor->conditionForms().size())
                           .arg(editor->descriptionEdit()->text())
                           .arg(current(window) == static_cast<QWidget*>(window.getSettingsWidget()));
                // Rejecting ends the dialog's event loop, and with that the emit below returns.
                // Without it the test would hang there.
                editor->reject();
            }
        });
        poll.start(20);
        // Asking for the mail page builds it, as this is a first start with the home page in
        // front. The signal is emitted in the page's name, so the test covers the window's side:
        // it goes to the settings, picks the rules tab and opens the editor.
        Q_EMIT window.getMailWidget()->mailRuleRequested(rule);
        QCOMPARE(seen, QStringLiteral("1 condition(s), comment Report, settings page 1"));
        QCOMPARE(window.getSettingsWidget()->currentTab()->tabType(), SettingsTabType::MailRules);
    }

    void undockingAndDockingAPage()
    {
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        MailWidget* mail = window.getMailWidget();
        // The page is put in front directly, so that it has been given its place in the stack
        // before its size is taken as the measure for the undocked window.
        window.stackedWidget()->setCurrentWidget(mail);
        const QSize before = mail->size();
        QTest::mouseClick(undockButtonOf(mail), Qt::LeftButton);

        QVERIFY(mail->isWindow());
        QVERIFY(mail->isVisible());
        QCOMPARE(window.stackedWidget()->indexOf(mail), -1);
        // Undocking moves the page from one list to the other: index -1 says it has left the
        // stack, and undockedWidgets() holds it now. After docking both are the other way round.
        QCOMPARE(window.undockedWidgets(), QVector<UndockWidget*>({ mail }));
        // The new window takes 85 per cent of the docked size in either direction, rounded to
        // whole pixels: a page 1520 wide and 1000 high becomes 1292 by 850.
        QCOMPARE(mail->size(), QSize(qRound(before.width() * 0.85), qRound(before.height() * 0.85)));
        // Measured against the whole screen and not the area free of task bars. The limit of 4
        // leaves room for the halves lost when the centres are rounded.
        QVERIFY((mail->geometry().center() - window.screen()->geometry().center()).manhattanLength() <= 4);
        QAbstractButton* mailButton = window.sidebar()->buttonBy(Type::Mails);
        QVERIFY(mailButton->property("undocked").toBool());
        QCOMPARE(undockButtonOf(mail)->text(), QStringLiteral("Dock"));

        // Its button now shows and hides its window instead of switching the stack.
        QWidget* shown = current(window);
        // The button has to be checked before the click: the click then hides the page's window
        // and the next one shows it again, and the stack's current page stays what it was both
        // times.
        QVERIFY(mailButton->isChecked());
        QTest::mouseClick(mailButton, Qt::LeftButton);
        QVERIFY(!mail->isVisible());
        QCOMPARE(current(window), shown);
        QTest::mouseClick(mailButton, Qt::LeftButton);
        QVERIFY(mail->isVisible());

        // Docking puts it back between home and talk and shows it.
        QTest::mouseClick(undockButtonOf(mail), Qt::LeftButton);
        QVERIFY(!mail->isWindow());
        QCOMPARE(window.stackedWidget()->indexOf(mail), 1);
        QCOMPARE(current(window), static_cast<QWidget*>(mail));
        QVERIFY(window.undockedWidgets().isEmpty());
        QVERIFY(!mailButton->property("undocked").toBool());
    }

    // A page that is docked again must find its place among the pages that are there. Two gaps are
    // made first, one by undocking the chats and one by switching off the tasks, so a fixed index
    // would be wrong.
    void dockingSkipsUndockedAndSwitchedOffPages()
    {
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        QTest::mouseClick(undockButtonOf(window.getChatV2Widget()), Qt::LeftButton);
        window.toggleModule(Type::Tasks, false);
        QTest::mouseClick(undockButtonOf(window.getCalendarWidget()), Qt::LeftButton);
        QVERIFY(window.getCalendarWidget()->isWindow());
        QTest::mouseClick(undockButtonOf(window.getCalendarWidget()), Qt::LeftButton);
        const int contacts = window.stackedWidget()->indexOf(window.getContactsWidget());
        // The place is counted from the neighbour in front. In canonicalOrder the calendar has
        // index 6, but with the chats page out of the stack contacts is at 4, and the calendar
        // belongs at 5.
        QCOMPARE(window.stackedWidget()->indexOf(window.getCalendarWidget()), contacts + 1);
        QCOMPARE(current(window), static_cast<QWidget*>(window.getCalendarWidget()));
        QCOMPARE(stackTypes(window),
            QList<Type>({ Type::Home, Type::Mails, Type::Chats, Type::CallHistory, Type::Contacts, Type::Calendars,
                Type::Files, Type::Settings }));

        // Switching off an undocked page closes its window; switching it on again reopens it.
        window.toggleModule(Type::ChatsV2, false);
        // The window still knows that the page was undocked, although undockedWidgets() is empty
        // while the module is off. That memory is what brings it back as a window of its own and
        // not into the stack.
        QVERIFY(!window.getChatV2Widget()->isVisible());
        QVERIFY(window.undockedWidgets().isEmpty());
        window.toggleModule(Type::ChatsV2, true);
        QVERIFY(window.getChatV2Widget()->isVisible());
        QVERIFY(window.getChatV2Widget()->isWindow());
    }

    void aPageUndockedAtTheLastExitOpensInItsOwnWindow()
    {
        // The key is spelled out here, while deferredPagesAreBuiltWhenFirstShown takes it from
        // undockWidgetKey(). This line therefore pins the stored form: a changed key would make
        // the program forget the users' undocked pages.
        m_env->settings->setValue(QStringLiteral("CoreForm/UndockState/Tasks"), true);
        m_env->settings->setValue(QStringLiteral("MainSidebar/LastToggledButton"), QStringLiteral("Mails"));
        CoreForm window;
        QVERIFY(window.getTaskWidget()->isWindow());
        QVERIFY(window.getTaskWidget()->isVisible());
        QCOMPARE(window.stackedWidget()->indexOf(window.getTaskWidget()), -1);
        QVERIFY(window.sidebar()->buttonBy(Type::Tasks)->property("undocked").toBool());
        // The remembered page is shown in the stack as usual; opening the tasks in their own
        // window does not put them in front of it there.
        QCOMPARE(current(window), static_cast<QWidget*>(window.getMailWidget()));
    }

    void theTitleAndTheConnectionIndicatorFollowTheCurrentAccount()
    {
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        QAbstractButton* indicator = window.sidebar()->buttonBy(Type::ConnectionStatus);
        QCOMPARE(window.windowTitle(), QStringLiteral("Maerlune"));

        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        // The account is added while the window is open, so the title has to follow the change of
        // the current account. It consists of the real name and, in angle brackets, the peer's
        // address.
        QCOMPARE(window.windowTitle(), QStringLiteral("Maerlune | Peer: Alice Example<alice@example.test>"));
        // Registered but not signed in: the account is not connected.
        QVERIFY(indicator->isVisibleTo(&window));
        QVERIFY(!window.sidebar()->buttonProfile()->icon().isNull());

        // bob has no real name, so his address takes its place and appears twice in the title.
        // Being the second account he does not become current by himself, hence the explicit
        // switch.
        auto* bob = m_env->addAccount(QStringLiteral("bob"), QString(), allModules());
        AgentManager::instance()->setCurrentAgentPeer(bob->peer());
        QCOMPARE(window.windowTitle(), QStringLiteral("Maerlune | Peer: bob@example.test<bob@example.test>"));

        // Closing everything leaves the last title.
        AgentManager::instance()->init(QDir::temp().filePath(QStringLiteral("maerlune-none")), false);
        QCOMPARE(window.windowTitle(), QStringLiteral("Maerlune | Peer: bob@example.test<bob@example.test>"));
    }

    void theIndicatorHidesOnceTheAccountIsSignedIn()
    {
        XimssTest::XimssTestServer server;
        QVERIFY(server.loadFixtureJson(R"({ "server": { "domain": "example.test" },
            "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example" } ] })"));
        // The server runs in this process on the loopback address, on a port that is passed on to
        // the stored account. It is declared before the window, so it is destroyed after it.
        QVERIFY(server.listen());
        // A start with a stored account: it is current at once and signs in afterwards.
        auto* agent = Environment::startWithStoredAccount(server.port());
        QVERIFY(agent);

        m_env->settings->setValue(QStringLiteral("MainSidebar/LastToggledButton"), QStringLiteral("Mails"));
        CoreForm window;
        QAbstractButton* indicator = window.sidebar()->buttonBy(Type::ConnectionStatus);
        // The sign-in runs beside the test and may be through before the window is built. The
        // visible indicator can be checked only when it is not, so the line is skipped instead of
        // failing on a fast machine.
        if (agent->state() != Kestrune::Environment::XIMSSAgent::Authorized)
            QVERIFY(indicator->isVisibleTo(&window));
        QTRY_COMPARE_WITH_TIMEOUT(agent->state(), Kestrune::Environment::XIMSSAgent::Authorized, 10000);
        // The sign-in itself hides it, without a change of the profile.
        QTRY_VERIFY(!indicator->isVisibleTo(&window));
        // Moving the manager to another folder closes the signed-in account while the server is
        // still there, so the account does not see its connection break when the server is
        // destroyed.
        AgentManager::instance()->init(AgentManager::instance()->databaseFolder() + QStringLiteral("-after"), false);
    }

    // On a first start (nothing stored yet) the mail badge shows the inbox's unseen messages
    // once the folder list has come, with the home page shown and no mail page made; it showed
    // nothing until the program started again or the mail page was opened.
    void theMailBadgeCountsTheInboxOnAFirstStartWithoutTheMailPage()
    {
        XimssTest::XimssTestServer server;
        // Three messages of which one carries the flag Seen, so the badge has to show 2. A badge
        // that counted the whole inbox would show 3.
        QVERIFY(server.loadFixtureJson(R"({ "server": { "domain": "example.test" },
            "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example",
              "mailboxes": [ { "name": "INBOX", "messages": [
                  { "lines": [ "From: bob@example.test", "Subject: One", "", "1" ] },
                  { "lines": [ "From: bob@example.test", "Subject: Two", "", "2" ] },
                  { "lines": [ "From: bob@example.test", "Subject: Read", "", "3" ], "flags": "Seen" } ] } ] } ] })"));
        QVERIFY(server.listen());
        auto* agent = Environment::startWithStoredAccount(server.port());
        QVERIFY(agent);
        m_env->settings->setValue(QStringLiteral("MainSidebar/LastToggledButton"), QStringLiteral("Home"));
        CoreForm window;
        QLabel* badge = window.sidebar()->buttonBy(Type::Mails)->findChild<QLabel*>(QStringLiteral("unreadCounter"));
        QVERIFY(badge);
        QTRY_COMPARE_WITH_TIMEOUT(badge->text(), QStringLiteral("2"), 15000);
        // Searched by object name below the window, because getMailWidget() would make the page
        // whose absence is to be shown.
        QVERIFY(!window.findChild<QWidget*>(QStringLiteral("MailWidget")));
        AgentManager::instance()->init(AgentManager::instance()->databaseFolder() + QStringLiteral("-after"), false);
    }

    void badgesFollowThePagesOfTheCurrentAccount()
    {
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        // The mail badge counts the unseen messages of the account's inbox, without the mail page.
        MailManager* mail = MailManager::of(alice);
        QVERIFY(mail);
        // The test keeps its own pointer to the mailbox that it hands to the manager, so a later
        // setUnseen() changes the object the manager looks at.
        auto inbox = QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("INBOX"));
        mail->setMailboxes({ inbox });
        // Two steps: the number is set on the mailbox, then the manager is told to work out the
        // inbox count again, which is what reaches the badge.
        auto setMailUnread = [&](int count) {
            inbox->setUnseen(count);
            mail->updateInboxCount();
        };
        setMailUnread(3);
        // The signals are emitted in the services' place, so no server and no page is needed. The
        // test covers the way from the signal to the badge, not the counting.
        Q_EMIT window.chatBridges()->unreadCountChanged(2);
        Q_EMIT window.taskServices()->unreadCountChanged(120);
        // The counters share one object name in the sidebar's buttons, so the search has to start
        // at the button and not at the sidebar.
        auto badge = [&window](Type type) {
            return window.sidebar()->buttonBy(type)->findChild<QLabel*>(QStringLiteral("unreadCounter"));
        };
        QCOMPARE(badge(Type::Mails)->text(), QStringLiteral("3"));
        QVERIFY(badge(Type::Mails)->isVisible());
        QCOMPARE(badge(Type::ChatsV2)->text(), QStringLiteral("2"));
        // Numbers too long for the badge are cut: 120 is shown as "99+". Zero hides the badge
        // altogether, as the lines for talk and mail below show.
        QCOMPARE(badge(Type::Tasks)->text(), QStringLiteral("99+"));
        QVERIFY(!badge(Type::Chats)->isVisible());
        setMailUnread(0);
        QVERIFY(!badge(Type::Mails)->isVisible());
        setMailUnread(7);
        QVERIFY(badge(Type::Mails)->isVisible());
        QCOMPARE(badge(Type::Mails)->text(), QStringLiteral("7"));

        // The talk badge counts the messenger's unread messages without the talk page.
        auto* dialogs = alice->getPlugin<DialogsManager>();
        QVERIFY(dialogs);
        const auto dialog = dialogs->startDialog(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
        QVERIFY(dialog);
        // No account is connected here, so the messenger's count is set directly on a dialog
        // started for the test. The second call with 0 has to hide the badge again.
        dialogs->changeUnreadMessage(dialog, 4);
        QVERIFY(badge(Type::Chats)->isVisible());
        QCOMPARE(badge(Type::Chats)->text(), QStringLiteral("4"));
        dialogs->changeUnreadMessage(dialog, 0);
        QVERIFY(!badge(Type::Chats)->isVisible());
        QVERIFY(!window.findChild<TalkWidget*>());
        QVERIFY(!window.findChild<TaskWidget*>());
        QVERIFY(!window.findChild<QWidget*>(QStringLiteral("MailWidget")));
    }

    void closingMinimisesAndExitTellsOnlyTheDockedPages()
    {
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        QTest::mouseClick(undockButtonOf(window.getTaskWidget()), Qt::LeftButton);
        // Sent by hand so that the answer can be read from the event afterwards: it is not
        // accepted, which means the window refuses to close and is minimised instead.
        QCloseEvent close;
        QCoreApplication::sendEvent(&window, &close);
        QVERIFY(!close.isAccepted());
        QVERIFY(window.isMinimized() || window.windowState().testFlag(Qt::WindowMinimized));

        // The spy has to exist before onExit(), as the signal is emitted during that call. A size
        // of exactly 1 also rules out that the exit is announced twice.
        QSignalSpy quitting(&window, &CoreForm::aboutToQuit);
        window.onExit();
        QCOMPARE(quitting.size(), 1);
        // The docked talk page is told: it lets its dialog go.
        QVERIFY(window.getTalkWidget()->getSelectedDialogPeer().isEmpty());
        // The undocked tasks page is not told (it has no composer open here either).
        QVERIFY(window.getTaskWidget()->isWindow());
        // Until the accounts have finished, a window says the program is ending; the user
        // cannot close it.
        QWidget* finishing = window.finishingWindow();
        QVERIFY(finishing);
        QVERIFY(finishing->isVisible());
        QCOMPARE(finishing->findChild<QLabel*>(QStringLiteral("labelText"))->text(),
            QStringLiteral("Finishing Maerlune..."));
        // close() returns false when the widget ignores the close event, so both the answer and
        // the window's staying visible are checked.
        QVERIFY(!finishing->close());
        QVERIFY(finishing->isVisible());
    }

    void invitationsAndFriendshipRequestsOfEveryAccountGetTheirCards()
    {
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        // Added once the window is open, and not the current account. Its card shows that the
        // window follows accounts that come later and that a card does not depend on which account
        // is in front.
        auto* bob = m_env->addAccount(QStringLiteral("bob"), QString(), allModules());
        NotificationManager* notifications = window.notificationManager();
        // Set by hand so that the outcome does not hang on the stored or default settings, which
        // notificationSettingsApplyFromStartUp deals with.
        notifications->setSettingsFlags(QList<QVariant> { 0, 1, 1, 0, 0 });

        Q_EMIT bob->getPlugin<DialogsManager>()->chatInvite(
            QStringLiteral("team@conference.example.test"), QStringLiteral("dave@example.test"));
        Q_EMIT alice->getPlugin<ContactsManager>()->subscribeRequestBy({}, QStringLiteral("erin@example.test"));
        // The cards are made some time after the signals, so the test waits for them. Counting per
        // account also shows that neither card has gone to the wrong one.
        QTRY_COMPARE(notifications->cardsOf(bob).size(), 1);
        QTRY_COMPARE(notifications->cardsOf(alice).size(), 1);
        QCOMPARE(notifications->cardsOf(bob).first()->text(),
            QStringLiteral("dave@example.test has invited you to join their chatroom."));
        QCOMPARE(notifications->cardsOf(alice).first()->title(), QStringLiteral("erin@example.test"));
        QCOMPARE(notifications->cardsOf(alice).first()->text(), QStringLiteral("Wants to be your friend"));
    }

    void aDamagedMailStoreIsShownUntilTheUserClosesIt_data()
    {
        QTest::addColumn<bool>("windowFirst");
        // The two rows differ in who is first: the window, which then hears the report of the
        // damage, or the account, whose report is over before there is a window to hear it.
        QTest::newRow("signed in while the window is open") << true;
        QTest::newRow("signed in before the window opens") << false;
    }
    void aDamagedMailStoreIsShownUntilTheUserClosesIt()
    {
        QFETCH(bool, windowFirst);
        // The account's mail store holds no database any more.
        const QString store
            = m_env->filePath(QStringLiteral("accounts-%1/alice@example.test_mail.db").arg(m_env->round()));
        {
            // The file has to be there before the account is added, since the store is opened with
            // the account. The folder exists already, as reset() has made it for this round, and
            // the path repeats the name used there.
            QFile file(store);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The content is no database, and the length serves as a mark: the store is checked at
            // the end to have another size than 8192, so a new file has taken the old one's place.
            file.write(QByteArray(8192, 'X'));
        }
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        // A pointer and not a local object, because the row decides whether the window is built
        // before or after the account.
        std::unique_ptr<CoreForm> window;
        if (windowFirst)
            window = std::make_unique<CoreForm>();
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        if (!window) {
            // The account was set up before anyone listened to it.
            QCoreApplication::processEvents();
            // The queued events have been delivered by now, so a notice posted during the sign-in
            // is past. A card can still come only if the window asks what happened before it was
            // there.
            window = std::make_unique<CoreForm>();
        }
        NotificationManager* notifications = window->notificationManager();
        // Filters by title, so another card of the same account neither satisfies nor disturbs the
        // count.
        const auto damageCards = [&]() {
            QList<NotificationBase*> found;
            for (NotificationBase* card : notifications->cardsOf(alice))
                if (card->title() == QLatin1String("The mail store was damaged"))
                    found << card;
            return found;
        };
        // Shown although error banners are switched off, as they are by default.
        QTRY_COMPARE(damageCards().size(), 1);
        NotificationBase* card = damageCards().first();
        // The damaged file is set aside under a name that begins with the store's own, and the
        // card tells the user that name. The rest of the name varies, so the text is searched and
        // not compared.
        QVERIFY2(card->text().contains(QLatin1String("alice@example.test_mail.db.damaged-")), qPrintable(card->text()));
        QVERIFY(card->text().contains(QLatin1String("a new one is filled from the server")));
        QVERIFY(QFileInfo(store).size() != 8192);

        const QString pictures = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        // Pictures are taken only when the environment variable names a folder; an ordinary run
        // skips this. The number in the file name keeps the two rows from writing over each other.
        if (!pictures.isEmpty()) {
            notifications->show();
            QVERIFY(MaerluneTest::waitForWindowExposed(notifications));
            QVERIFY(notifications->grab().save(
                QDir(pictures).filePath(QStringLiteral("damaged-store-%1.png").arg(windowFirst ? 1 : 2))));
        }
        // It stays until closed, and comes once.
        QVERIFY(!card->duration().has_value());
        QVERIFY(!card->timer().isActive());
        QTest::qWait(300); // proves that no second card comes
        QCOMPARE(damageCards().size(), 1);
    }

    // The pop-up cards follow the stored notification settings from start-up, or the
    // notification tab's defaults when none are stored; nothing else has to set them.
    void notificationSettingsApplyFromStartUp_data()
    {
        // The stored values are QVariants so that a row can say "not stored" with an invalid one,
        // which is different from a stored 0.
        QTest::addColumn<QVariant>("storedFlags");
        QTest::addColumn<QVariant>("storedPosition");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<bool>("infoCard");
        QTest::addColumn<int>("position");
        // A first start turns every kind on, friendship requests too.
        QTest::newRow("nothing stored") << QVariant() << QVariant() << QList<int> { 7, 7, 7, 7, 3 } << true
                                        << int(NotificationManager::BottomLeft);
        // In these rows the card for a general notice goes with the fifth number: 0 here means no
        // card, while 3 and 1 in the other rows give one. The corner is stored as a number, and 1
        // has to come back as TopLeft.
        QTest::newRow("stored, utilities off")
            << QVariant(QVariantList { 1, 3, 0, 5, 0 }) << QVariant(1) << QList<int> { 1, 3, 0, 5, 0 } << false
            << int(NotificationManager::TopLeft);
        // The fallback for the corner depends on what else is stored. With nothing stored it is
        // BottomLeft, but with flags stored and no corner it is TopRight.
        QTest::newRow("stored without a corner")
            << QVariant(QVariantList { 0, 0, 0, 0, 1 }) << QVariant() << QList<int> { 0, 0, 0, 0, 1 } << true
            << int(NotificationManager::TopRight);
    }

    void notificationSettingsApplyFromStartUp()
    {
        QFETCH(QVariant, storedFlags);
        QFETCH(QVariant, storedPosition);
        QFETCH(QList<int>, flags);
        QFETCH(bool, infoCard);
        QFETCH(int, position);
        // Writes a key only if the row has a value for it, since the two fallbacks turn on the key
        // being absent. Both have to be written before the window, which reads them at start-up.
        if (storedFlags.isValid())
            m_env->settings->setValue(QStringLiteral("NotificationSettings/Flags"), storedFlags);
        if (storedPosition.isValid())
            m_env->settings->setValue(QStringLiteral("NotificationSettings/Position"), storedPosition);
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        NotificationManager* notifications = window.notificationManager();
        // Turned into plain numbers so that they can be compared with the row's list and a failure
        // can be read.
        QList<int> applied;
        for (NotifyFlags f : notifications->settingsFlags())
            applied << int(f);
        QCOMPARE(applied, flags);
        QCOMPARE(int(notifications->position()), position);

        Q_EMIT alice->genericInfo(GenericInfo(QStringLiteral("Saved"), QStringLiteral("The filter was saved")));
        if (infoCard) {
            QTRY_COMPARE(notifications->cardsOf(alice).size(), 1);
            QCOMPARE(notifications->cardsOf(alice).first()->text(), QStringLiteral("The filter was saved"));
        } else {
            // An absent card cannot be waited for. The pending events are run first, so a card
            // that was queued by mistake has the chance to appear before the count is checked.
            QCoreApplication::processEvents();
            QCOMPARE(notifications->cardsOf(alice).size(), 0);
        }
    }

    // The main window gives the contact card its "E-mail": a composer to the card's address
    // with the extra fields of the link that opened the card.
    void theContactCardsEmailOpensAComposer()
    {
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        ContactPreviewWidget card(alice, Kestrune::Mail::Address::create(QStringLiteral("bob@example.test")));
        // The composer's fields come from two sources: the recipient from the card's address, the
        // copy and the subject from this link. The subject is percent-encoded, so "Lunch%3F" has
        // to arrive as "Lunch?".
        card.setMailtoLink(QStringLiteral("mailto:bob@example.test?cc=carol@example.test&subject=Lunch%3F"));
        card.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&card));
        const auto writers = [] {
            QList<MailWriterWidget*> found;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* writer = qobject_cast<MailWriterWidget*>(top))
                    found << writer;
            return found;
        };
        // With none open beforehand, the one found after the click is certain to be the composer
        // that the click made.
        QVERIFY(writers().isEmpty());
        QTest::mouseClick(card.findChild<QWidget*>(QStringLiteral("btnEmail")), Qt::LeftButton);
        QTRY_COMPARE(writers().size(), 1);
        // The composer is a top-level window, so the test takes it over and deletes it at the end,
        // before the card and the window, which were declared earlier.
        std::unique_ptr<MailWriterWidget> writer(writers().first());
        QCOMPARE(writer->to(), QStringList { QStringLiteral("bob@example.test") });
        QCOMPARE(writer->cc(), QStringList { QStringLiteral("carol@example.test") });
        QCOMPARE(writer->subject(), QStringLiteral("Lunch?"));
    }

    // A call from a contact card or the contacts page (both go through the contact actions the
    // window sets) turns the window to the call history.
    void aCallFromAContactTurnsTheWindowToTheCallHistory()
    {
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        QVERIFY(typeOf(current(window)) != Type::CallHistory);
        // The action is a callable that the window fills in, so it is checked before it is called.
        // It is kept in a shared instance, which is how a contact card reaches the window without
        // knowing it.
        QVERIFY(ContactActions::instance().startCall);
        ContactActions::instance().startCall(
            alice, QSharedPointer<Peer>::create(QStringLiteral("bob@example.test"), QStringLiteral("Bob")), false);
        QTRY_COMPARE(typeOf(current(window)), Type::CallHistory);
    }

    // The window asks for the daily update check once an account exists (the updater
    // remembers the day it checked).
    void theDailyUpdateCheckNeedsAnAccount()
    {
        const QString key = QStringLiteral("Updater/LastUpdateDate");
        {
            // The first half is the counterpart: a window without an account must leave no date
            // behind. Its scope ends before the reset, so the second window starts from cleared
            // settings.
            QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
            CoreForm window;
            QVERIFY(!GuiApplicationSettings::instance()->value(key).isValid());
        }
        m_env->reset();
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        QCOMPARE(GuiApplicationSettings::instance()->value(key).toDate(), QDate::currentDate());
    }

    void theTrayMenuShowsAndHidesAndExits()
    {
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        const auto actions = window.trayMenu()->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Show/Hide Maerlune"));
        QCOMPARE(window.trayMenu()->defaultAction(), actions.at(0));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Exit"));
        // The same action does both: the window is visible after its construction, so the first
        // call hides it and the second shows it again.
        actions.at(0)->trigger();
        QVERIFY(!window.isVisible());
        actions.at(0)->trigger();
        QVERIFY(window.isVisible());
    }

    void taskPiecesWorkBeforeThePageIsOpened()
    {
        // Last: the accounts made from here on hold a task manager.
        Tasks::TaskManager::registerPlugin();
        auto* alice = m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        QVERIFY(!window.findChild<TaskWidget*>());
        // The bridge is looked up by the account's peer and belongs to the window's task services.
        // The page built at the end has to use this same object, or there would be two counts for
        // one account.
        TasksUi::TaskManagerBridge* bridge = window.taskServices()->bridges()->bridge(alice->peer());
        QVERIFY(bridge);

        // The overdue count of the account's bridge reaches the badge and the application's
        // counter with no page.
        Q_EMIT bridge->taskListUpdate(5);
        QLabel* badge = window.sidebar()->buttonBy(Type::Tasks)->findChild<QLabel*>(QStringLiteral("unreadCounter"));
        QCOMPARE(badge->text(), QStringLiteral("5"));

        // The side pane's task list and "Convert to task" are there from the start, on the
        // account's bridge.
        QSharedPointer<EmbeddedModuleProvider> tasks;
        for (const auto& provider : EmbeddedModuleRegistry::Instance()->providers())
            if (provider->module() == EmbeddedModule::Tasks)
                tasks = provider;
        QVERIFY(tasks);
        // The test takes the pane over and deletes it when the slot ends. Making it must not build
        // the task page, which is checked just below.
        std::unique_ptr<QWidget> pane(tasks->widget());
        QVERIFY(pane);
        QVERIFY(!window.findChild<TaskWidget*>());

        // "Convert to task" opens the composer with no page; at quit it is asked about its
        // changes all the same, and what is kept is written before the quit goes on.
        TaskComposePayload payload;
        payload.subject = QStringLiteral("From a mail");
        TaskComposeSdk::Compose(payload);
        QPointer<TasksUi::CreateTaskWidget> composer;
        QTRY_VERIFY((composer = findComposer()));
        // The typed text is the unsaved change that makes the composer ask at quit, and it is
        // looked for in the database afterwards.
        QTest::keyClicks(composer->findChild<QPlainTextEdit*>(QStringLiteral("descriptionTextEdit")),
            QStringLiteral("kept at quit"));
        QTimer answer;
        // prepareQuit() waits in a message box, so the answer has to come from a timer running in
        // that box's event loop. The timer goes on until it is stopped, so a second box would be
        // answered with Yes as well.
        connect(&answer, &QTimer::timeout, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box && box->isVisible())
                    box->button(QMessageBox::Yes)->click();
            }
        });
        answer.start(20);
        window.prepareQuit();
        answer.stop();
        {
            // Read through a connection of its own, which sees what has been committed and not
            // what is still pending on the manager's connection. There is no waiting: the write
            // has to be finished when prepareQuit() returns.
            QSqlDatabase copy
                = QSqlDatabase::cloneDatabase(bridge->manager()->database(), QStringLiteral("quit-check"));
            QVERIFY(copy.open());
            QSqlQuery rows(copy);
            QVERIFY(rows.exec(QStringLiteral("SELECT Subject, Description FROM UserAction_Publish")));
            QStringList kept;
            while (rows.next())
                kept << rows.value(0).toString() + QLatin1Char('/') + rows.value(1).toString();
            // Subject and description are joined with a slash for the comparison. The list must
            // have this one entry, so a task written twice would be noticed as well.
            QCOMPARE(kept, QStringList { QStringLiteral("From a mail/kept at quit") });
        }
        // The braces above end the query and the copied handle first. Qt requires that no
        // QSqlDatabase or query still uses a connection when it is removed, or it warns and the
        // open query stops working.
        QSqlDatabase::removeDatabase(QStringLiteral("quit-check"));
        // The QPointer is null if the composer has already been deleted while quitting, and
        // deleting null does nothing.
        delete composer;
        QVERIFY(!window.findChild<TaskWidget*>());

        // The page, made when first opened, shows the same bridge and counts with it.
        QTest::mouseClick(window.sidebar()->buttonBy(Type::Tasks), Qt::LeftButton);
        TaskWidget* page = window.findChild<TaskWidget*>();
        QVERIFY(page);
        QCOMPARE(page->currentBridge(), bridge);
        // The signal now passes through the page too. The spy expects it once for one update, and
        // the badge moves from 5 to 2, so it goes on following the bridge with the page open.
        QSignalSpy counted(page, &TaskWidget::unreadCountChanged);
        Q_EMIT bridge->taskListUpdate(2);
        QCOMPARE(counted.size(), 1);
        QCOMPARE(badge->text(), QStringLiteral("2"));
    }
};

QTEST_MAIN(CoreFormTest)
#include "tst_coreform.moc"
