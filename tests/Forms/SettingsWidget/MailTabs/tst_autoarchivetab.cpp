// The "Autoarchive" tab against the loopback test server, under Mail: alice's archiving rules
// shown one row each, created, changed and deleted; Save writes them to the core settings in
// the archiving system's stored form, and Revert brings the stored rows back.

#include "MailTabsTestSupport.h"

#include "Forms/SettingsWidget/SettingsTabs/Mail/Autoarchive/ArchivingRuleWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/Autoarchive/AutoarchiveTab.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Folders/BaseMailboxItem.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Mail/Archiving/EmailArchivationSystem.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailDbProvider.h"

#include <LibUi/Checkbox.h>

#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeView>

using namespace MainWindowTest;
using namespace MailTabsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

// Archive and Old are built from Local, so Local has to stay defined first: within one source file
// such constants are initialised in the order they are written.
const QString Local = BaseMailboxItem::localMailboxName();
const QString Archive = Local + QStringLiteral("/Archive");
const QString Old = Local + QStringLiteral("/Old");
const QString Key = QStringLiteral("alice@example.test/EmailArchivationSystem");

// Only Reports holds a message, and its date in January 2020 lets the last test archive it with an
// age of 30. INBOX/Work is there so that the pickers have a nested folder to show.
QByteArray fixture()
{
    QJsonObject server { { "domain", "example.test" },
        { "defaultPrefs", QJsonObject { { "LimitAttachSize", "-1" } } } };
    QJsonObject alice { { "login", "alice" }, { "password", "alice-password" }, { "realName", "Alice Example" },
        { "mailboxes",
            QJsonArray { QJsonObject { { "name", "INBOX" } }, QJsonObject { { "name", "INBOX/Work" } },
                QJsonObject { { "name", "Projects" } },
                QJsonObject { { "name", "Reports" },
                    { "messages",
                        QJsonArray { QJsonObject { { "lines",
                            QJsonArray { "From: Bob <bob@example.test>", "To: alice@example.test",
                                "Subject: Old report", "Message-ID: <old-report@example.test>",
                                "Date: Mon, 06 Jan 2020 10:00:00 +0000", "", "Figures." } } } } } } } } };
    return QJsonDocument(QJsonObject { { "server", server }, { "accounts", QJsonArray { alice } } }).toJson();
}

// One line per rule keeps a failed comparison readable: INBOX to Old with age 30 and the box
// checked ends in "30 with subfolders". Expected values go through this function too, so the text
// of an empty rule is never spelled out in a test.
QString text(const MailboxArchivationSettings& rule)
{
    return QStringLiteral("%1 -> %2 %3%4")
        .arg(rule.from(), rule.to())
        .arg(rule.interval())
        .arg(rule.subfolders() ? QStringLiteral(" with subfolders") : QString());
}

// Reads the rules from the row widgets, not from the settings, so it gives what the tab would save
// now, unsaved edits included.
QStringList rowTexts(const AutoarchiveTab* tab)
{
    QStringList texts;
    for (const ArchivingRuleWidget* row : tab->rows())
        texts << text(row->rule());
    return texts;
}

/// The full names a picker offers, and which of them can be chosen (marked "*").
QStringList offered(const TreeComboBox* picker, const QModelIndex& parent = QModelIndex())
{
    QStringList names;
    const QAbstractItemModel* model = picker->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        names << index.data(BaseMailboxItemModel::FullNameRole).toString()
                + (index.flags().testFlag(Qt::ItemIsSelectable) ? QStringLiteral("*") : QString());
        // Children follow their parent directly, depth first. The default invalid index starts the
        // walk at the top level, and recursion is what brings in names such as INBOX/Work.
        names << offered(picker, index);
    }
    return names;
}

// Finds the folder at any depth by its full name and stops at the first match. A failed check
// returns from this helper alone, before the empty list is read; the test is marked as failed, but
// its next lines still run.
void pick(TreeComboBox* picker, const QString& fullName)
{
    const QAbstractItemModel* model = picker->model();
    const QModelIndexList found = model->match(
        model->index(0, 0), BaseMailboxItemModel::FullNameRole, fullName, 1, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!found.isEmpty(), qPrintable(fullName));
    picker->selectIndex(found.first());
}

} // namespace

// The environment, the server and alice's session are set up once and shared by the tests; only
// the stored rules are cleared before each one. Mail moved by a test stays moved.
class AutoarchiveTabTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    SettingsTest::LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;

    // Reads through the archiving system itself, so a comparison with this list also proves that
    // the saved form can be read back.
    QList<MailboxArchivationSettings> stored() const
    {
        return EmailArchivationSystem::instance()->readSettings(m_alice);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        EmailArchivationSystem::instance();
        // Old has to exist before a tab is opened: the tests expect it among the targets and pick
        // it by name.
        EmailLocalStorageSystem::instance()->createLocalMailbox(Old);
        QVERIFY(m_live.start(fixture()));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        // The pickers can offer only folders that the account already knows, so no test starts
        // before the fixture's last folder has arrived.
        QVERIFY(waitForAccount(m_alice, QStringLiteral("Reports")));
    }
    void cleanupTestCase()
    {
        SettingsTest::LiveServer::removeAccounts();
        delete m_env;
    }
    // Leaves no rules behind from the test before. A test that needs stored rules writes them
    // itself before it opens the window.
    void init() { EAS::Helpers::writeSettings(m_alice, {}); }

    void withoutRulesThePlaceholderLeadsToANewRow()
    {
        Window<AutoarchiveTab> w(SettingsTabType::Autoarchive);
        QVERIFY(w.tab);
        QCOMPARE(w.widget.treeView()->currentIndex().parent().data().toString(), QStringLiteral("Mail"));
        // Page 0 is the placeholder and page 1 holds the rows; one click on the placeholder's
        // button both switches the page and adds the first row.
        QCOMPARE(w.tab->pages()->currentIndex(), 0);
        QTest::mouseClick(w.tab->createFirstButton(), Qt::LeftButton);
        QCOMPARE(w.tab->pages()->currentIndex(), 1);
        QCOMPARE(w.tab->rows().size(), 1);
        // No source yet, so the row stands for no rule; the target is the first local folder.
        const ArchivingRuleWidget* row = w.tab->rows().first();
        QCOMPARE(row->rule(), MailboxArchivationSettings());
        // The widgets are checked one by one because the empty rule hides them: the target and the
        // age of 180 are already set, yet rule() reports neither until a source is chosen.
        QCOMPARE(row->targetPicker()->selectedData(BaseMailboxItemModel::FullNameRole).toString(), Archive);
        QCOMPARE(row->ageBox()->value(), 180);
        QVERIFY(!row->subfoldersBox()->isChecked());

        // Sources are server folders only, targets local ones only; roots are never chosen.
        const QStringList sources = offered(row->sourcePicker());
        QVERIFY2(sources.contains("INBOX*") && sources.contains("INBOX/Work*") && sources.contains("Projects*"),
            qPrintable(sources.join(' ')));
        // The local root may be listed as long as it lacks the "*"; a name below it fails with or
        // without the mark.
        for (const QString& name : sources)
            QVERIFY2(!name.startsWith(Local + '/') && name != Local + '*', qPrintable(name));
        const QStringList targets = offered(row->targetPicker());
        QVERIFY2(targets.contains(Archive + '*') && targets.contains(Old + '*'), qPrintable(targets.join(' ')));
        // Names outside the local root pass only when they can't be chosen.
        for (const QString& name : targets)
            QVERIFY2(name.startsWith(Local + '/') || !name.endsWith('*'), qPrintable(name));
    }

    void savedRulesAreStoredInOrderAndComeBackOnRevert()
    {
        Window<AutoarchiveTab> w(SettingsTabType::Autoarchive);
        QTest::mouseClick(w.tab->createFirstButton(), Qt::LeftButton);
        QTest::mouseClick(w.tab->createButton(), Qt::LeftButton);
        QTest::mouseClick(w.tab->createButton(), Qt::LeftButton);
        QList<ArchivingRuleWidget*> rows = w.tab->rows();
        QCOMPARE(rows.size(), 3);
        // The spy has to be attached before the pick, or the signal it waits for would be missed.
        QSignalSpy edited(rows.at(0), &ArchivingRuleWidget::edited);
        pick(rows.at(0)->sourcePicker(), QStringLiteral("Projects"));
        QVERIFY(!edited.isEmpty());
        pick(rows.at(1)->sourcePicker(), QStringLiteral("INBOX"));
        pick(rows.at(1)->targetPicker(), Old);
        rows.at(1)->ageBox()->setValue(30);
        QTest::mouseClick(rows.at(1)->subfoldersBox(), Qt::LeftButton);
        // The third row keeps no source: it is saved as the empty rule, in its place.

        QCOMPARE(w.save(), QStringList { QStringLiteral("Success save: Settings have been saved") });
        // Only the source was picked in the first row, so its other values are the defaults of a
        // new row: Archive, 180 and no subfolders.
        const QList<MailboxArchivationSettings> expected { { QStringLiteral("Projects"), Archive, 180, false },
            { QStringLiteral("INBOX"), Old, 30, true }, {} };
        QCOMPARE(stored(), expected);
        // The count is 3, not 2, because the empty rule takes a place of its own.
        QCOMPARE(m_env->settings->value(Key + QStringLiteral("/size")).toInt(), 3);

        // Unsaved changes go on Revert; the stored rows come back in order.
        QTest::mouseClick(rows.at(0)->deleteButton(), Qt::LeftButton);
        // The list was copied before the deletion, so position 1 is still the INBOX row although
        // the tab now has one row fewer.
        rows.at(1)->ageBox()->setValue(99);
        w.revert();
        // The rows are asked for afresh, since Revert may have replaced the widgets held in the
        // earlier list.
        QCOMPARE(rowTexts(w.tab),
            (QStringList { text(expected.at(0)), text(expected.at(1)), text(MailboxArchivationSettings()) }));
    }

    void deletingEveryRowShowsThePlaceholderAndSavesAnEmptyList()
    {
        EAS::Helpers::writeSettings(m_alice, { { QStringLiteral("INBOX"), Archive, 7, false } });
        Window<AutoarchiveTab> w(SettingsTabType::Autoarchive);
        QCOMPARE(w.tab->pages()->currentIndex(), 1);
        QCOMPARE(rowTexts(w.tab), QStringList { text({ QStringLiteral("INBOX"), Archive, 7, false }) });
        QTest::mouseClick(w.tab->rows().first()->deleteButton(), Qt::LeftButton);
        QVERIFY(w.tab->rows().isEmpty());
        QCOMPARE(w.tab->pages()->currentIndex(), 0);
        w.save();
        QVERIFY(stored().isEmpty());
        QCOMPARE(m_env->settings->value(Key + QStringLiteral("/size")).toInt(), 0);
    }

    void aRuleWhoseTargetIsGoneShowsAndSavesTheFirstLocalFolder()
    {
        // The first rule has a missing target and an age of 1200, above the box's limit; the
        // second has a valid target but a source that the account lacks.
        EAS::Helpers::writeSettings(m_alice,
            { { QStringLiteral("Projects"), Local + QStringLiteral("/Gone"), 1200, true },
                { QStringLiteral("Removed"), Old, 10, false } });
        Window<AutoarchiveTab> w(SettingsTabType::Autoarchive);
        // The age is clamped to what the box takes; a missing source leaves no folder chosen.
        QCOMPARE(rowTexts(w.tab),
            (QStringList {
                text({ QStringLiteral("Projects"), Archive, 999, true }), text(MailboxArchivationSettings()) }));
        w.save();
        // Saving without any edit writes what the rows show: 1200 is stored as 999, and the second
        // rule loses its target and age along with its source.
        QCOMPARE(
            stored(), (QList<MailboxArchivationSettings> { { QStringLiteral("Projects"), Archive, 999, true }, {} }));
    }

    void savingArchivesTheLoadedFoldersAtOnce()
    {
        // Given the Reports folder read, with its old message in alice's mail cache,
        MailManager* mail = m_alice->getPlugin<MailManager>();
        // Both conditions are polled for up to 20 seconds: the message must be in the cache and
        // the folder must count as loaded before the rule is saved.
        QTRY_VERIFY_WITH_TIMEOUT(
            MailDbProvider(mail->getDbEngine()).selectByMailbox(QStringLiteral("Reports")).size() == 1
                && mail->getMailbox(QStringLiteral("Reports"))->getState() == Kestrune::Mail::Mailbox::Loaded,
            20000);
        // when a rule for it is saved on the tab,
        Window<AutoarchiveTab> w(SettingsTabType::Autoarchive);
        QTest::mouseClick(w.tab->createFirstButton(), Qt::LeftButton);
        ArchivingRuleWidget* row = w.tab->rows().first();
        pick(row->sourcePicker(), QStringLiteral("Reports"));
        row->ageBox()->setValue(30);
        w.save();
        // then the message moves to the local archive without another reading of the folder.
        const QString target = Archive + QStringLiteral("/Reports");
        // The archive keeps the source's name below the chosen target, hence Archive/Reports. The
        // local copy is awaited first, then the removal from the server.
        QTRY_COMPARE_WITH_TIMEOUT(EmailLocalStorageSystem::instance()->selectTotalEmails(target), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            m_live.server.mailbox(QStringLiteral("alice"), QStringLiteral("Reports"))->messages.isEmpty(), 20000);
    }
};

QTEST_MAIN(AutoarchiveTabTest)
#include "tst_autoarchivetab.moc"
