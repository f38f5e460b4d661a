// The access-rights tab against the loopback test server, reached as a person reaches it:
// the settings window's "Access Control List" entry under General. Loading lists the
// account's grantees with their three rights; Save sends the whole list, deleted grantees
// marked "clear"; the server keeps what was sent, so the next load shows it.

#include "LiveAccountSupport.h"

#include "Forms/SettingsWidget/SettingsTabs/Acl/AccountACLSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Acl/AccountACLWidget.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Utils/LanguageManager.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>
#include <XimssTestServer/Endpoint.h>
#include <XimssTestServer/ScriptedReply.h>

using namespace MainWindowTest;
using namespace SettingsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

// The domain directory's preference is set, so that no tab writes it back after the sign-in
// (a written preference reloads every tab, which would race the saves below).
const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "defaultPrefs": { "EnableDomainBooks": "YES" } },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "accountACL": { "bob@example.test": "lrcx", "carol@example.test": "j" } }
    ] })";

/// A row as "grantee: delegate callControl create" with 1 for a switch that is on.
QString rowText(const AccountACLWidget* row)
{
    return QStringLiteral("%1: %2%3%4")
        .arg(row->peer())
        .arg(int(row->delegateSwitch()->isChecked()))
        .arg(int(row->callControlSwitch()->isChecked()))
        .arg(int(row->createSwitch()->isChecked()));
}

QStringList rowTexts(const AccountACLSettingsTab* tab)
{
    QStringList texts;
    for (const AccountACLWidget* row : tab->rows())
        texts << rowText(row);
    return texts;
}

/// A click in the middle of a switch flips it, as the user does.
void flip(Switcher* switcher)
{
    QTest::mousePress(switcher, Qt::LeftButton, {}, switcher->rect().center());
    QTest::mouseRelease(switcher, Qt::LeftButton, {}, switcher->rect().center());
}

AccountACLWidget* addRow(AccountACLSettingsTab* tab, const QString& grantee)
{
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    AccountACLWidget* row = tab->rows().constLast();
    QTest::keyClicks(row->identifierEdit(), grantee);
    return row;
}

} // namespace

class AccountAclTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;

    struct Window
    {
        Window()
        {
            widget.initialize();
            widget.resize(1100, 700);
            widget.show();
            widget.activateSettingsTab(SettingsTabType::AccountACL);
            tab = static_cast<AccountACLSettingsTab*>(widget.tab(SettingsTabType::AccountACL));
        }
        /// Save, as the user presses it; the window's confirmation is answered.
        void save()
        {
            MessageBoxWatcher boxes;
            QTest::mouseClick(widget.saveButton(), Qt::LeftButton);
            QCOMPARE(boxes.seen, QStringList { QStringLiteral("Success save: Settings have been saved") });
        }
        SettingsWidget widget;
        AccountACLSettingsTab* tab = nullptr;
    };

    QStringList updates() const { return m_live.requestForms(QStringLiteral("accountACLUpdate")); }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        QVERIFY(m_live.start(Fixture));
        // The account's start-up ends with its modules read (after the chat probe), whose
        // announcement reloads the open tabs: the tests begin after it has reached this thread.
        bool modulesAnnounced = false;
        const QMetaObject::Connection announced = connect(AgentManager::instance(), &AgentManager::modulesChanged, this,
            [&modulesAnnounced]() { modulesAnnounced = true; });
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        QTRY_VERIFY_WITH_TIMEOUT(modulesAnnounced, 10000);
        disconnect(announced);
        QTRY_VERIFY_WITH_TIMEOUT(!m_live.server.requests(XimssTest::Endpoint::ChatHelper).isEmpty(), 10000);
        QVERIFY(m_live.server.waitSettled(MaerluneTest::scaledTimeout(10000)));
        QTest::qWait(200); // a fixed wait: what the settled server's last answers set off has run
    }
    void cleanupTestCase()
    {
        LiveServer::removeAccounts();
        delete m_env;
    }
    void init() { m_live.server.clearRequests(); }

    void theTabSitsUnderGeneralAndShowsTheWindowsSaveButtons()
    {
        Window w;
        QVERIFY(w.tab);
        QCOMPARE(w.widget.currentTab(), static_cast<ISettingsTab*>(w.tab));
        const QModelIndex entry = w.widget.treeView()->currentIndex();
        QCOMPARE(entry.data().toString(), QStringLiteral("Access Control List"));
        QCOMPARE(entry.parent().data().toString(), QStringLiteral("General"));
        QVERIFY(w.widget.saveButton()->isVisible());
    }

    void loadingShowsTheThreeRightsAndSaveSendsTheWholeListWithDeletionsCleared()
    {
        Window w;
        // bob's Lookup and Read rights are neither shown nor kept by his row.
        QTRY_COMPARE_WITH_TIMEOUT(rowTexts(w.tab),
            (QStringList { QStringLiteral("bob@example.test: 101"), QStringLiteral("carol@example.test: 010") }),
            10000);
        QCOMPARE(m_live.requestForms(QStringLiteral("accountACLList")).constLast(),
            QStringLiteral("userName=alice@example.test"));

        // carol may now create; bob goes; dave comes with delegation; an empty row is dropped.
        flip(w.tab->rows().at(1)->createSwitch());
        QTest::mouseClick(w.tab->rows().at(0)->deleteButton(), Qt::LeftButton);
        flip(addRow(w.tab, QStringLiteral("dave@example.test"))->delegateSwitch());
        QTest::mouseClick(w.tab->addButton(), Qt::LeftButton);
        QCOMPARE(w.tab->rows().size(), 3);
        w.save();

        QTRY_COMPARE_WITH_TIMEOUT(updates().size(), 1, 10000);
        QCOMPARE(updates().constFirst(),
            QStringLiteral("userName=alice@example.test <pattern=bob@example.test mode=clear>lrcx "
                           "<pattern=carol@example.test>cj <pattern=dave@example.test>x"));
        QTRY_COMPARE_WITH_TIMEOUT(w.tab->rows().size(), 2, 10000);

        // The server kept it: the next showing lists carol and dave.
        w.widget.updateSettings();
        QTRY_COMPARE_WITH_TIMEOUT(rowTexts(w.tab),
            (QStringList { QStringLiteral("carol@example.test: 011"), QStringLiteral("dave@example.test: 100") }),
            10000);
    }

    void aDeletedGranteeIsSentClearedUntilTheNextLoadAndTheLowerOfTwoSameRowsWins()
    {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(!w.tab->rows().isEmpty(), 10000);
        const QString first = w.tab->rows().at(0)->peer();
        // Delete the first grantee and type it again twice: the lower row's rights count.
        QTest::mouseClick(w.tab->rows().at(0)->deleteButton(), Qt::LeftButton);
        addRow(w.tab, first);
        flip(addRow(w.tab, first)->callControlSwitch());
        // A leading blank makes another grantee.
        addRow(w.tab, QStringLiteral(" ") + first);
        w.save();
        QTRY_COMPARE_WITH_TIMEOUT(updates().size(), 1, 10000);
        QVERIFY2(updates().constFirst().contains(QStringLiteral("<pattern=%1>").arg(QStringLiteral(" ") + first)),
            qPrintable(updates().constFirst()));
        QVERIFY2(updates().constFirst().contains(QStringLiteral("<pattern=%1 mode=clear>j").arg(first)),
            qPrintable(updates().constFirst()));

        // Saved again without a load: the cleared mode is sent again.
        w.save();
        QTRY_COMPARE_WITH_TIMEOUT(updates().size(), 2, 10000);
        QCOMPARE(updates().at(1), updates().at(0));
    }

    void aFailedListIsLoggedAndLeavesTheRows()
    {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(!w.tab->rows().isEmpty(), 10000);
        const QStringList shown = rowTexts(w.tab);
        m_live.server.scriptReply(
            QStringLiteral("accountACLList"), XimssTest::ScriptedReply::error(5, QStringLiteral("list unavailable")));
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression(
                QStringLiteral("accountACLList.*list unavailable"), QRegularExpression::CaseInsensitiveOption));
        w.widget.updateSettings();
        QTRY_COMPARE_WITH_TIMEOUT(m_live.requestForms(QStringLiteral("accountACLList")).size(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(w.tab->acl().isEmpty(), 10000);
        QCOMPARE(rowTexts(w.tab), shown);
        m_live.server.clearScriptsAndFaults();
    }

    // The column titles keep their whole text in every language: each word fits its column
    // (a title of two words wraps onto a second line).
    void theColumnTitlesFitInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "English";
        QTest::newRow("German") << "German";
        QTest::newRow("Russian") << "Russian";
    }

    void theColumnTitlesFitInEveryLanguage()
    {
        QFETCH(QString, language);
        LanguageManager& languages = LanguageManager::instance();
        const QString before = languages.currentLanguage();
        languages.setCurrentLanguage(language);
        auto restore = qScopeGuard([&] { languages.setCurrentLanguage(before); });
        Window w;
        QVERIFY(w.tab);
        for (const char* name : { "lbldelegate", "lblCallControl", "lblCreate" }) {
            auto* title = w.tab->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY(title);
            const QStringList words = title->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(title->wordWrap() || words.size() == 1, qPrintable(title->text()));
            for (const QString& word : words)
                QVERIFY2(title->fontMetrics().horizontalAdvance(word) <= title->width(), qPrintable(title->text()));
        }
    }

    void addingScrollsTheListToItsEndOnce()
    {
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(!w.tab->rows().isEmpty(), 10000);
        for (int i = 0; i < 12; ++i)
            QTest::mouseClick(w.tab->addButton(), Qt::LeftButton);
        QScrollBar* bar = w.tab->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }
};

QTEST_MAIN(AccountAclTest)
#include "tst_accountacl.moc"
