// The scheduled-mail banner: its texts, and its Cancel, which recalls the message through
// the loopback server. Also the delivery picker against the limit alice's server announces.

#include "../../../Support/MailTestSupport.h"

#include "Forms/MailWidget/ScheduledMailWidgets/ScheduledMailViewWidget.h"
#include "Forms/MailWidget/ScheduledMailWidgets/ScheduledMailWriterWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>

using Kestrune::Mail::EMail;

class ScheduledMailViewWidgetTest : public QObject
{
    Q_OBJECT

private:
    MailTest::Fixture f;

    static QLabel* info(ScheduledMailViewWidget& banner)
    {
        return banner.findChild<QLabel*>(QStringLiteral("labelSheduledInfo"));
    }
    static PrimaryButton* cancel(ScheduledMailViewWidget& banner)
    {
        return banner.findChild<PrimaryButton*>(QStringLiteral("toolButtonCancel"));
    }

    /// A message alice sent with a delivery time, as her Sent folder holds it.
    QSharedPointer<EMail> scheduled()
    {
        auto sent = f.stored(QStringLiteral("Sent"), { QStringLiteral("Seen") }, QStringLiteral("Quarterly figures"));
        sent->setFrom(QStringLiteral("alice@example.test"), QStringLiteral("Alice"));
        sent->setTo(QStringLiteral("bob@example.test"));
        sent->setDelay(QDateTime(QDate(2026, 7, 4), QTime(9, 5)));
        return sent;
    }

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        // alice's server lets her delay delivery by up to two hours.
        QVERIFY(f.start([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))
                ->status.insert(QStringLiteral("MaxPostponeDelay"), QStringLiteral("2h"));
        }));
    }
    void init() { f.reset(); }
    void cleanupTestCase() { f.stop(); }

    void showsWhenTheMessageGoesOut_data()
    {
        QTest::addColumn<QDateTime>("delay");
        QTest::addColumn<QString>("when");
        QTest::newRow("morning") << QDateTime(QDate(2026, 7, 4), QTime(9, 5)) << "04.07.26 at 09:05";
        QTest::newRow("evening, two-digit year")
            << QDateTime(QDate(2031, 12, 31), QTime(23, 59)) << "31.12.31 at 23:59";
        QTest::newRow("no delay") << QDateTime() << " at ";
    }
    void showsWhenTheMessageGoesOut()
    {
        QFETCH(QDateTime, delay);
        QFETCH(QString, when);
        ScheduledMailViewWidget banner;
        QCOMPARE(banner.objectName(), QStringLiteral("ScheduledMailViewWidget"));
        QCOMPARE(cancel(banner)->text(), QStringLiteral("Cancel"));
        auto message = QSharedPointer<EMail>::create();
        message->setDelay(delay);
        banner.setEmail(message);

        const QString colour = ThemeManager::instance()->colorString(ColorName::TxtAlt, false);
        QCOMPARE(info(banner)->textFormat(), Qt::RichText);
        QCOMPARE(info(banner)->text(),
            QStringLiteral("<span style='font: Open Sans; font-size: 12px; font-weight: 400; color: %1'>Sent scheduled "
                           "on</span> <span style='font: Open Sans; font-size: 12px; font-weight: 600; color: %1'>%2"
                           "</span>")
                .arg(colour, when));
        QTextDocument document;
        document.setHtml(info(banner)->text());
        // As the label shows it (rich text collapses the blanks around an empty date and time).
        QCOMPARE(
            document.toPlainText().simplified(), QString(QStringLiteral("Sent scheduled on ") + when).simplified());
    }

    void cancelSendsARecallEachTime()
    {
        const auto sent = scheduled();
        ScheduledMailViewWidget banner;
        banner.setAgent(f.agent.get());
        banner.setEmail(sent);
        QTest::mouseClick(cancel(banner), Qt::LeftButton);

        // Kept in the local Sent folder first, then submitted to the server.
        QTRY_COMPARE(f.requests(QStringLiteral("messageSubmit")).size(), 1);
        QTRY_COMPARE(f.server.server.sentMessages().size(), 1);
        const XimssTest::SentMessage recall = f.server.server.sentMessages().first();
        QCOMPARE(recall.recipients, QStringList { QStringLiteral("bob@example.test") });
        QVERIFY(recall.raw.contains("Subject: Recall: Quarterly figures"));
        QVERIFY(recall.raw.contains(sent->getMessageId().toUtf8()));
        QSqlQuery rows(f.mail);
        QVERIFY(rows.exec(QStringLiteral("SELECT COUNT(*) FROM Mails WHERE Subject = 'Recall: Quarterly figures' "
                                         "AND Mailbox = 'Sent';")));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toInt(), 1);

        // Pressing again recalls again: the banner keeps no state of its own.
        banner.onCancelClicked();
        QTRY_COMPARE(f.server.server.sentMessages().size(), 2);
    }

    void cancelWithoutMessageOrAccountDoesNothing()
    {
        ScheduledMailViewWidget banner;
        banner.setAgent(f.agent.get());
        banner.onCancelClicked(); // no message yet
        ScheduledMailViewWidget withoutAccount;
        withoutAccount.setEmail(scheduled()); // no agent given and no current account
        withoutAccount.onCancelClicked();
        QTest::qWait(300); // proves that nothing is sent
        QCOMPARE(f.requests(QStringLiteral("messageSubmit")), QStringList());
    }

    void pickerFollowsTheAccountsAnnouncedDelay()
    {
        QTRY_COMPARE(f.manager->maxPostponeDelay(), qint64(7200));
        ScheduledMailWriterWidget picker(f.manager);
        QCOMPARE(picker.earliest().secsTo(picker.latest()), qint64(7200));
        QVERIFY(picker.earliest() >= QDateTime::currentDateTime().addSecs(-1));
        QCOMPARE(picker.earliest().time().second(), 0);
    }
};

QTEST_MAIN(ScheduledMailViewWidgetTest)
#include "tst_scheduledmailviewwidget.moc"
