// The "Mail" tab against the loopback test server, reached as a person reaches it: the
// settings window's "Mail" entry under Modules, which holds Encryption, Mail Rules and the
// other mail tabs.
// Loading shows each option's cloud button off with the server's default, or on with the
// account's own value; Save writes exactly the own values and resets the rest; Revert brings
// the stored values back.

#include "MailTabsTestSupport.h"

#include "Forms/SettingsContract/ISettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/MailAttachSizeComboBox.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/MailSettingsTab.h"
#include "Forms/UtilityClasses/HintWidget.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/WarningMessageWidget.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Folders/BaseMailboxItem.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Mail/MailSettings.h"

#include <LibUi/Checkbox.h>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>

using namespace MainWindowTest;
using namespace MailTabsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "defaultPrefs": {
        "EnableDomainBooks": "YES", "SentBox": "Sent", "DraftsBox": "Drafts", "JunkBox": "Junk",
        "TrashBox": "Trash", "MarkAsReadTimeout": "5s", "AutoSavePeriod": "2m",
        "ForwardMessagesInline": "YES", "AutoNotifyWhenRead": "NO", "DeleteMode": "Move To Trash",
        "EmailDownloadInterval": "1", "LimitAttachSize": "-1" } },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "prefs": { "DraftsBox": "Projects", "AutoNotifyWhenRead": "YES", "DeleteMode": "Immediately",
                     "LimitAttachSize": "7", "EmailDownloadInterval": "3", "AutoSavePeriod": "30s" },
          "mailboxes": [ { "name": "INBOX" }, { "name": "Sent" }, { "name": "Drafts" }, { "name": "Junk" },
                         { "name": "Trash" }, { "name": "Projects" } ] }
    ] })";

QString selectedFolder(const TreeComboBox* list)
{
    const auto* item = list->selectedData(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>();
    return item ? item->fullName() : QString();
}

/// An option as "own|default: shown value", "disabled" added when its control is off.
QString option(const QFontIconButton* button, const QWidget* control, const QString& shown)
{
    return QStringLiteral("%1: %2%3")
        .arg(button->isChecked() ? QStringLiteral("own") : QStringLiteral("default"), shown,
            control->isEnabled() ? QString() : QStringLiteral(" disabled"));
}

QStringList options(const Ui_MailSettingsTab& ui)
{
    return {
        option(ui.widgetDefaultSentBox, ui.cbMailboxSentName, selectedFolder(ui.cbMailboxSentName)),
        option(ui.widgetDefaultDraftsBox, ui.cbMailboxDraftsName, selectedFolder(ui.cbMailboxDraftsName)),
        option(ui.btnDefaultMarkAsRead, ui.cbMarkAsRead, ui.cbMarkAsRead->currentText()),
        option(ui.btnDefaultAutoSavePeriod, ui.cbAutoSavePeriod, ui.cbAutoSavePeriod->currentText()),
        option(ui.btnDefaultForward, ui.cbForwardInline, ui.cbForwardInline->isChecked() ? "on" : "off"),
        option(ui.btnDefaultNotifyRead, ui.cbNotifyRead, ui.cbNotifyRead->isChecked() ? "on" : "off"),
        option(ui.btnSendMailSigned, ui.cbSendMailSigned, ui.cbSendMailSigned->isChecked() ? "on" : "off"),
        option(ui.widgetDefaultDeleteMenthod, ui.cbMailboxDeleteMethod, ui.cbMailboxDeleteMethod->currentText()),
        option(ui.widgetDefaultLimitSize, ui.comboBoxAttachSize,
            QString::number(ui.comboBoxAttachSize->selectedAttachSize())),
        option(
            ui.toolButtonDefaultDownloadEmail, ui.comboBoxDownloadInterval, ui.comboBoxDownloadInterval->currentText()),
    };
}

} // namespace

class MailSettingsTabTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    SettingsTest::LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;
    std::unique_ptr<MailSettingsTab> m_builtWithoutAccount;

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        // The window may build its tabs before any account is signed in.
        QVERIFY(!AgentManager::instance()->getCurrentAgent());
        m_builtWithoutAccount = std::make_unique<MailSettingsTab>();
        m_builtWithoutAccount->loadSettings();
        QVERIFY(m_live.start(Fixture));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        QVERIFY(waitForAccount(m_alice, QStringLiteral("Projects")));
    }
    void cleanupTestCase()
    {
        m_builtWithoutAccount.reset();
        SettingsTest::LiveServer::removeAccounts();
        delete m_env;
    }
    void init() { m_live.server.clearRequests(); }

    /// The preference writes of this tab's options, sorted (the store sends them in batches; the
    /// window's other tabs write their own).
    QStringList mailWrites() const
    {
        static const QStringList keys { "SentBox", "DraftsBox", "JunkBox", "TrashBox", "MarkAsReadTimeout",
            "MarkAsSeenWhenReplyingOrForwarding", "ForwardMessagesInline", "AutoNotifyWhenRead",
            "AutoNotifyWhenDelivered", "SendMailSigned", "AutoSavePeriod", "DeleteMode", "LimitAttachSize",
            "EmailDownloadInterval" };
        QStringList writes;
        for (const QString& write : prefWrites(m_live.server)) {
            if (keys.contains(write.section(QLatin1Char('='), 0, 0)))
                writes << write;
        }
        writes.sort();
        return writes;
    }

    void theMailEntryStandsUnderModulesAndHoldsTheMailTabs()
    {
        Window<MailSettingsTab> w(SettingsTabType::Mail);
        QVERIFY(w.tab);
        const QModelIndex entry = w.widget.treeView()->currentIndex();
        QCOMPARE(entry.data().toString(), QStringLiteral("Mail"));
        QCOMPARE(entry.parent().data().toString(), QStringLiteral("Modules"));
        QStringList children;
        for (int row = 0; row < w.widget.model()->rowCount(entry); ++row)
            children << w.widget.model()->index(row, 0, entry).data().toString();
        QCOMPARE(children,
            (QStringList { "Signature and font", "Encryption", "Mail Rules", "Message Tags", "Answering Machine",
                "Identities", "Autoarchive" }));
        QVERIFY(w.widget.saveButton()->isVisible());
        QVERIFY(w.widget.hintWidget()->isVisible());
    }

    void aTabBuiltWithoutAccountBindsTheAccountWhenSettingsLoad()
    {
        MailSettingsTab* tab = m_builtWithoutAccount.get();
        tab->loadSettings();
        QTRY_COMPARE_WITH_TIMEOUT(selectedFolder(tab->ui().cbMailboxDraftsName), QStringLiteral("Projects"), 10000);
        QVERIFY(tab->ui().widgetDefaultDraftsBox->isChecked());
    }

    void loadingShowsTheServerDefaultsBehindUncheckedCloudButtons()
    {
        Window<MailSettingsTab> w(SettingsTabType::Mail);
        QTRY_COMPARE_WITH_TIMEOUT(selectedFolder(w.tab->ui().cbMailboxSentName), QStringLiteral("Sent"), 10000);
        QCOMPARE(options(w.tab->ui()),
            (QStringList { "default: Sent disabled", "own: Projects", "default: 5 second(s) disabled",
                "own: 30 second(s)", "default: on disabled", "own: on", "default: off disabled",
                "own: Delete completely", "own: 7", "own: for the last year" }));
        // A 7 MB limit is inserted between the 5 and 10 MB presets, once.
        const MailAttachSizeComboBox* sizes = w.tab->ui().comboBoxAttachSize;
        QCOMPARE(sizes->itemData(1).toInt(), 5);
        QCOMPARE(sizes->itemData(2).toInt(), 7);
        QCOMPARE(sizes->itemData(3).toInt(), 10);
        w.revert();
        QCOMPARE(sizes->findData(7), 2);
        QCOMPARE(sizes->count(), 12);
        // "Delete completely" touches local mail the same way: no warning about it.
        QVERIFY(!w.tab->ui().warningDelWidget->isVisible());
        QCOMPARE(prefWrites(m_live.server), QStringList());
    }

    void saveWritesTheOwnValuesAndResetsTheOthersThenRevertShowsThem()
    {
        Window<MailSettingsTab> w(SettingsTabType::Mail);
        const Ui_MailSettingsTab& ui = w.tab->ui();
        QTRY_COMPARE_WITH_TIMEOUT(selectedFolder(ui.cbMailboxSentName), QStringLiteral("Sent"), 10000);

        // Sent becomes the account's own choice; Drafts goes back to the server's default.
        QTest::mouseClick(ui.widgetDefaultSentBox, Qt::LeftButton);
        QVERIFY(ui.cbMailboxSentName->isEnabled());
        ui.cbMailboxSentName->selectIndex(w.tab->mailboxItemIndex(QStringLiteral("DraftsBox"), true));
        QTest::mouseClick(ui.widgetDefaultDraftsBox, Qt::LeftButton);
        QCOMPARE(selectedFolder(ui.cbMailboxDraftsName), QStringLiteral("Drafts"));
        // Mark-as-read "Disabled" of the account's own; signing on.
        QTest::mouseClick(ui.btnDefaultMarkAsRead, Qt::LeftButton);
        ui.cbMarkAsRead->setCurrentIndex(ui.cbMarkAsRead->findData(-1));
        QTest::mouseClick(ui.btnSendMailSigned, Qt::LeftButton);
        flip(ui.cbSendMailSigned);
        // Auto-save "Disabled"; the removal method back to the default (which shows the warning).
        ui.cbAutoSavePeriod->setCurrentIndex(ui.cbAutoSavePeriod->findData(-1));
        QTest::mouseClick(ui.widgetDefaultDeleteMenthod, Qt::LeftButton);
        QCOMPARE(ui.cbMailboxDeleteMethod->currentText(), QStringLiteral("Move to Trash"));
        QVERIFY(ui.warningDelWidget->isVisible());
        // No attachment limit: "No limit" selected, the list disabled.
        QTest::mouseClick(ui.widgetDefaultLimitSize, Qt::LeftButton);
        QCOMPARE(ui.comboBoxAttachSize->selectedAttachSize(), -1);
        QVERIFY(!ui.comboBoxAttachSize->isEnabled());
        ui.comboBoxDownloadInterval->setCurrentIndex(4);
        flip(ui.checkboxShAttachImg);
        const bool showImages = ui.checkboxShAttachImg->isChecked();

        QCOMPARE(w.save(), QStringList { QStringLiteral("Success save: Settings have been saved") });
        // What the store did not know is written too; an unchanged value is not.
        QTRY_COMPARE_WITH_TIMEOUT(mailWrites(),
            (QStringList { "AutoNotifyWhenDelivered=default", "AutoSavePeriod=default", "DeleteMode=default",
                "DraftsBox=default", "EmailDownloadInterval=4", "LimitAttachSize=-1", "MarkAsReadTimeout=-1s",
                "MarkAsSeenWhenReplyingOrForwarding=NO", "SendMailSigned=YES", "SentBox=Projects" }),
            10000);
        QCOMPARE(GuiApplicationSettings::instance()->value(QStringLiteral("showAttachImg")).toBool(), showImages);

        w.revert();
        QTRY_COMPARE_WITH_TIMEOUT(options(ui),
            // The auto-save setter writes "Disabled" as the word "default", which this session's
            // store keeps as the account's own value.
            (QStringList { "own: Projects", "default: Drafts disabled", "own: Disabled", "own: Disabled",
                "default: on disabled", "own: on", "own: on", "default: Move to Trash disabled", "default: -1 disabled",
                "own: all emails" }),
            10000);
    }

    void theAttachmentSizesKeepAscendingOrder_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("items");
        QTest::newRow("a preset is selected, not added") << QList<int> { 20 } << QList<int> {};
        QTest::newRow("a size between presets") << QList<int> { 7 } << QList<int> { 7 };
        QTest::newRow("the same size twice") << QList<int> { 7, 7 } << QList<int> { 7 };
        QTest::newRow("beyond the presets and below") << QList<int> { 64, 1 } << QList<int> { 1, 64 };
    }
    // In a page narrower than the warning under the removal method (the settings page of a
    // 1024-pixel window) the warning wraps and the lists give way: the one-line warning and the
    // lists' fixed 280 pixels made the page scroll sideways and cut the lists. A wide page keeps
    // the lists at 280.
    void theRemovalWarningWrapsWithinANarrowPage()
    {
        Window<MailSettingsTab> w(SettingsTabType::Mail);
        QComboBox* method = w.tab->ui().cbMailboxDeleteMethod;
        QCOMPARE(method->width(), 280);
        QTRY_VERIFY(method->count() > 2);
        method->setCurrentIndex(Kestrune::Mail::MailSettings::MoveToTrash);
        WarningMessageWidget* warning = w.tab->ui().warningDelWidget;
        QTRY_VERIFY(warning->isVisible());
        auto* area = w.tab->findChild<QScrollArea*>();
        QVERIFY(area);
        QCoreApplication::processEvents();
        // The page is made 60 pixels narrower than the text on one line (about the page of a
        // 1024-pixel window, whatever the fonts here), so that it shows the fault.
        const int oneLine = warning->style().margins.left() + 20 + warning->style().spacing
            + QFontMetrics(warning->style().font).horizontalAdvance(warning->errorText())
            + warning->style().margins.right();
        w.widget.resize(w.widget.width() - (area->viewport()->width() - (oneLine - 60)), 700);
        QTRY_VERIFY2(oneLine > area->viewport()->width() + 40,
            qPrintable(QStringLiteral("%1 in %2").arg(oneLine).arg(area->viewport()->width())));

        QTRY_COMPARE(area->horizontalScrollBar()->maximum(), 0);
        const QRect inViewport(warning->mapTo(area->viewport(), QPoint()), warning->size());
        QVERIFY2(inViewport.left() >= 0 && inViewport.right() < area->viewport()->width(),
            qPrintable(QStringLiteral("right edge %1 of %2").arg(inViewport.right()).arg(area->viewport()->width())));
        // Its lines have the room they need; the lists stand whole in the page.
        QVERIFY(warning->height() >= warning->heightForWidth(warning->width()));
        for (QWidget* list : std::initializer_list<QWidget*> { w.tab->ui().cbMailboxSentName, method,
                 w.tab->ui().comboBoxAttachSize, w.tab->ui().comboBoxDownloadInterval }) {
            const QRect inPage(list->mapTo(area->viewport(), QPoint()), list->size());
            QVERIFY2(list->width() >= 200 && inPage.right() < area->viewport()->width(),
                qPrintable(QStringLiteral("%1: %2 wide to %3 of %4")
                               .arg(list->objectName())
                               .arg(list->width())
                               .arg(inPage.right())
                               .arg(area->viewport()->width())));
        }
        QVERIFY(warning->height() > warning->minimumSizeHint().height());
        method->setCurrentIndex(Kestrune::Mail::MailSettings::Immediately);
        QVERIFY(!warning->isVisible());
    }

    void theAttachmentSizesKeepAscendingOrder()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, items);
        MailAttachSizeComboBox box;
        QCOMPARE(box.count(), 11);
        QCOMPARE(box.itemData(0).toInt(), int(MailAttachSizeComboBox::NoLimit));
        for (int size : sizes) {
            box.setAttachSize(size);
            QCOMPARE(box.selectedAttachSize(), size);
        }
        QList<int> data;
        for (int i = 1; i < box.count(); ++i)
            data << box.itemData(i).toInt();
        QVERIFY(std::is_sorted(data.begin(), data.end()));
        for (int extra : items)
            QVERIFY(data.contains(extra) && extra % 5 != 0);
        QCOMPARE(box.count(), 11 + items.size());
        QCOMPARE(box.insertCustomSize(10), -1);
        QCOMPARE(box.megaBytesToBytes(3), 3LL * 1048576);
        QCOMPARE(box.bytesToMegaBytes(3LL * 1048576 - 1), 2LL);
    }
};

QTEST_MAIN(MailSettingsTabTest)
#include "tst_mailsettingstab.moc"
