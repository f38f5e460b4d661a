// The demo's mailbox as scripts/run.sh serves it (its quota, its folders, a few thousand
// messages, bob's shared folder), read through the real windows: alice signs in over TLS and
// opens the demo's messages at a small and a large screen's size, and nothing of the
// reading pane lies beyond the window's right edge.

#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../Support/MailPageWalk.h"
#include "../Support/WindowWalkSupport.h"

#include "Application/Startup/StartupSteps.h"
#include "Forms/Authorization/AuthFormLogin.h"
#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "MailViewForm/MailViewForm.h"
#include "MailWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Folders/BaseMailboxItem.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Mail/MailManager.h"
#include "Mail/MailTableModel.h"
#include "Mail/MailboxItemModel.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtCore/QDir>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <QtXml/QDomDocument>

namespace {

/// Generous: the machine that runs the suite may be busy with other builds.
constexpr int Patience = 60000;

const QString Inbox = QStringLiteral("INBOX");

} // namespace

class tst_DemoMailbox : public QObject
{
    Q_OBJECT

private:
    XimssTest::XimssTestServer m_server;
    QTemporaryDir m_dir;
    QSharedPointer<QSettings> m_settings;
    MailWidget* m_page = nullptr;
    int m_shot = 0;

    QAbstractItemView* listView() const { return MailPageWalk::listView(m_page); }
    QModelIndex rowOf(const QString& subject) const { return MailPageWalk::rowOf(m_page, subject); }
    QModelIndex folderIndex(const QString& folder) const { return MailPageWalk::folderIndex(m_page, folder); }

private Q_SLOTS:
    void initTestCase()
    {
        // The program's own fonts: the widths at a small screen are those a person sees.
        QCOMPARE(StartupSteps::loadFonts(), 0);
        MailManager::registerPlugin();
        ThemeManager::registerResources();
        m_settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);
        StartupSteps::applyTheme();

        QString error;
        QVERIFY2(m_server.loadFixture(QStringLiteral(DEMO_FIXTURE), &error), qPrintable(error));
        XimssTest::TestCertificates& certificates = AgentTest::Server::certificates();
        QVERIFY2(certificates.isValid() || certificates.generate(&error), qPrintable(error));
        certificates.trustByDefault();
        QVERIFY(m_server.listenTls(certificates.serverCertificate(), certificates.serverKey()));
        // The program's own accounts folder, as a first start finds it: empty.
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), true));
    }

    void signInAndOpenTheInbox()
    {
        QVERIFY(
            MailPageWalk::signIn(m_server.port(), QStringLiteral("alice"), QStringLiteral("alice-password"), Patience));

        m_page = MailPageWalk::openMailPage(QSize(1280, 800), Patience);
        QVERIFY(m_page);
        // The demo's folders, bob's shared one among them, are all in the tree.
        for (const QString& folder : { Inbox, QStringLiteral("Projects/Maerlune"), QStringLiteral("~bob/Shared") }) {
            QTRY_VERIFY2_WITH_TIMEOUT(folderIndex(folder).isValid(), qPrintable(folder), Patience);
        }
        auto* tree = child<QTreeView>(m_page, "treeViewFolders");
        tree->expandAll();
        const QModelIndex inbox = folderIndex(Inbox);
        tree->scrollTo(inbox);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(inbox).center());
        QTRY_VERIFY_WITH_TIMEOUT(m_page->selectedItem() && m_page->selectedItem()->fullName() == Inbox, Patience);
    }

    // The demo account's default message tags come from the demo server, as from a real one,
    // and the account's recovery address is its preference: the settings pages show both.
    void theDemoServerGivesItsDefaultTagsAndTheRecoveryAddress()
    {
        Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
        QVERIFY(agent);
        auto* mail = agent->getPlugin<MailManager>();
        QVERIFY(mail && mail->getSettings());
        QStringList titles;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                titles.clear();
                for (const auto& tag : mail->getSettings()->defaultMessageTags()) {
                    titles << tag.title();
                }
                return titles.size() == 5;
            }(),
            Patience);
        QCOMPARE(titles, (QStringList { "Important", "Work", "Personal", "To Do", "Later" }));
        // A tag of alice's own leaves the defaults as the server gives them.
        mail->getSettings()->setCustomMessageTags({ Kestrune::Mail::MessageTag(
            QStringLiteral("$label6"), QColor(0x12, 0x34, 0x56), QStringLiteral("Demo")) });
        QTRY_COMPARE_WITH_TIMEOUT(mail->getSettings()->customMessageTags().size(), 1, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(mail->getSettings()->defaultMessageTags().size(), 5, Patience);
        mail->getSettings()->removeCustomMessageTags(mail->getSettings()->customMessageTags());
        QTRY_COMPARE_WITH_TIMEOUT(
            agent->settings()->mailPasswordRecovery(), QStringLiteral("alice@recovery.example"), Patience);
        // Its calendar defaults too: the Calendar tab shows the working week from 9:00 to 18:00
        // (without them it showed no day and 00:00 to 00:00, and each read of the days failed).
        auto* prefs = agent->getPlugin<PrefSettingsManager>();
        QVERIFY(prefs);
        QTRY_COMPARE_WITH_TIMEOUT(
            prefs->defaultValue(QStringLiteral("WorkDayStart")), QStringLiteral("32400"), Patience);
        QCOMPARE(prefs->defaultValue(QStringLiteral("WorkDayEnd")), QStringLiteral("64800"));
        QDomDocument days;
        QVERIFY(days.setContent(prefs->defaultValue(QStringLiteral("WorkDays"))));
        QCOMPARE(days.documentElement().childNodes().count(), 5);
    }

    // A reminder picked in the demo fires: the program's own reminders are on for its
    // accounts, and both have a task list to assign tasks in.
    void theDemoAccountsHaveRemindersOnAndATaskList()
    {
        Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
        QVERIFY(agent);
        auto* prefs = agent->getPlugin<PrefSettingsManager>();
        QVERIFY(prefs);
        QTRY_COMPARE_WITH_TIMEOUT(
            prefs->value(QStringLiteral("CalendarAlarmMaerlune")), QStringLiteral("YES"), Patience);
        for (const QString& login : { QStringLiteral("alice"), QStringLiteral("bob") }) {
            const auto tasks = m_server.mailbox(login, QStringLiteral("Tasks"));
            QVERIFY2(tasks, qPrintable(login));
        }
        QVERIFY(!m_server.mailbox(QStringLiteral("alice"), QStringLiteral("Tasks"))->messages.isEmpty());
    }

    // The demo's plain, HTML and outside-domain messages, after a window of either size.
    void theReadingPaneFitsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("banner");
        const QString newsletter = QStringLiteral("This month at Maerlune");
        QTest::newRow("1024x768, the HTML newsletter from outside the domain")
            << QSize(1024, 768) << newsletter << true;
        QTest::newRow("1920x1080, the newsletter") << QSize(1920, 1080) << newsletter << true;
        // The program scales by the screen's density: 1024 pixels at 100 dpi are 983 of its own.
        QTest::newRow("1024x768 at 100 dpi, the newsletter") << QSize(983, 737) << newsletter << true;
        QTest::newRow("1024x768 after 1920x1080, a plain reply from bob")
            << QSize(1024, 768) << QStringLiteral("Re: Welcome") << false;
    }

    void theReadingPaneFitsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(QString, subject);
        QFETCH(bool, banner);
        QVERIFY(m_page);
        CoreForm* window = CoreForm::instance();
        window->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(window->size(), size, Patience);
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(subject).isValid(), Patience);
        QAbstractItemView* view = listView();
        view->scrollTo(rowOf(subject));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(rowOf(subject)).center());
        auto* reader = child<MailViewForm>(m_page, "widgetEmailContent");
        QTRY_VERIFY_WITH_TIMEOUT(
            reader->isVisible() && reader->email() && reader->email()->getSubject() == subject, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(child<QWidget>(reader, "warningWidget")->isVisible(), banner, Patience);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect shown(reader->mapTo(window, QPoint()), reader->size());
        QVERIFY2(shown.right() < window->width(),
            qPrintable(QStringLiteral("the reading pane ends at %1 in a window %2 wide; %3")
                           .arg(shown.right())
                           .arg(window->width())
                           .arg(MailPageWalk::widestMinimum(m_page))));
        // With MAERLUNE_SCREENSHOT_DIR set, a picture of the window.
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            const QString name = QStringLiteral("demo-%1-%2x%3.png").arg(++m_shot).arg(size.width()).arg(size.height());
            QVERIFY(window->grab().save(QDir(folder).filePath(name)));
        }
    }
};

QTEST_MAIN(tst_DemoMailbox)
#include "tst_demomailbox.moc"
