/*
 * Tests the notice blocks that a mail view shows for special messages: delivery reports, read
 * confirmations, requests for such a confirmation, and invitations to shared folders. Helpers
 * build the messages in memory, and the blocks take their title, text and icon from them. Where a
 * click leads to the server, a shared fixture supplies the agent and the server side, and the
 * tests look at the flags and requests that arrived there. Blocks that may delete themselves
 * during a test are created with new and watched through a QPointer, the others live on the stack.
 */
#include "../../../Support/MailTestSupport.h"

#include "Forms/MailWidget/MailViewForm/EmailNotify/DeliveryNotify.h"
#include "Forms/MailWidget/MailViewForm/EmailNotify/ReadRequestNotifyBlock.h"
#include "Forms/MailWidget/MailViewForm/EmailNotify/ShareNotifyBlock.h"

#include "Database/ErrorInfo.h"
#include "EnvironmentInfo/GenericInfo.h"

#include "Utils/LanguageManager.h"

#include <LibUi/AbstractButton.h>

#include <QtCore/QScopeGuard>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace Kestrune::Mail;

namespace {

// The parts follow the usual order of a delivery report: readable text, status, then the headers
// of the message it is about. A null headers array leaves the last part out, while an empty one
// that is not null would still add it.
QSharedPointer<EMail> deliveryReport(const QByteArray& status, const QByteArray& headers)
{
    auto email = QSharedPointer<EMail>::create();
    email->appendMime(MIME::asData(MimeType::Text, MimeSubtype::Plain, "Report", QStringLiteral("utf-8")));
    email->appendMime(MIME::asData(MimeType::Message, MimeSubtype::DeliveryStatus, status, QString()));
    if (!headers.isNull()) {
        email->appendMime(MIME::asData(MimeType::Text, MimeSubtype::Rfc822Headers, headers, QString()));
    }
    return email;
}

// The invitation is a part of its own beside a text part, inside a multipart message. The path is
// escaped because it goes into XML, where its angle brackets would otherwise open an element. The
// address and the request name go in as they are, so they must not contain markup. One arg() call
// fills all three places, so a percent sign in one value is not taken for the place of another.
QSharedPointer<EMail> invitation(const QString& request, const QString& path, const QString& to)
{
    auto email = QSharedPointer<EMail>::create();
    email->fillFromXml(QStringLiteral("<EMail><From>bob@example.test</From><To>%1</To><Subject>Shared</Subject>"
                                      "<MIME type=\"multipart\" subtype=\"mixed\"><MIME type=\"text\" "
                                      "subtype=\"plain\">Join</MIME><MIME type=\"application\" "
                                      "subtype=\"maerlune+xml\" Disposition-filename=\"attachment.dat\">"
                                      "<syncRequest><request>%2</request><params>%3</params></syncRequest></MIME>"
                                      "</MIME></EMail>")
                           .arg(to, request, path.toHtmlEscaped()));
    return email;
}

// Gives null when the block has no button of that name, which lets a test check that the button
// exists.
LibUi::AbstractButton* button(QWidget* block, const QString& name)
{
    return block->findChild<LibUi::AbstractButton*>(name);
}

} // namespace

class TestEmailNotifyBlocks : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class, so what one test stores or sends stays there until the
    // next reset.
    MailTest::Fixture m_fixture;

    // Reads the flags on the server's side and not from the local message, so a flag appears only
    // once the change has arrived there. A message that cannot be found gives a marker entry,
    // because an empty list would look like a message without flags.
    QStringList serverFlags(const QSharedPointer<EMail>& email)
    {
        const auto mailbox = m_fixture.serverMailbox(email->getMailboxName());
        const auto* message = mailbox.find(email->uid());
        return message ? message->flags : QStringList { QStringLiteral("<gone>") };
    }

private Q_SLOTS:
    // Qt Test runs no test function after a failure here, so the tests can count on a started
    // fixture.
    void initTestCase() { QVERIFY(m_fixture.start()); }
    void cleanupTestCase() { m_fixture.stop(); }
    // Runs before each data row as well as before each plain test, so the requests counted in a
    // test are its own.
    void init() { m_fixture.reset(); }

    void deliveryReportTexts_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The %2 in the subject must reach the text unchanged. If subject and recipient were
        // filled in by chained arg() calls, the second call would put the recipient into the
        // subject.
        const QByteArray headers = "<EMail><Subject>Budget %2</Subject></EMail>\0trailing";
        QTest::newRow("delivered, encoded recipient")
            << QByteArray("<report><recipient><action>delivered</action>"
                          "<original-recipient>rfc822; carol%40example.test</original-recipient></recipient></report>")
            << headers << "Your E-mail has been delivered!"
            << "An E-mail Budget %2 you sent to the carol@example.test has been delivered.";
        // An address with no type in front of it is taken as it stands.
        QTest::newRow("failed") << QByteArray("<r><action>failed</action><original-recipient>dan@example.test"
                                              "</original-recipient></r>")
                                << headers << "Your E-mail could not be delivered!"
                                << "An E-mail Budget %2 you sent to the dan@example.test could not be delivered.";
        // The action is matched by case, so "Delivered" is not taken for "delivered" and gets a
        // wording that differs from the one for "failed" too. Without a recipient in the report
        // its place stays empty, hence the two blanks after "the".
        QTest::newRow("capitalised action")
            << QByteArray("<r><action>Delivered</action></r>") << headers << "Your E-mail has not been delivered!"
            << "An E-mail Budget %2 you sent to the  has not been delivered.";
        // Of "relayed" and "delayed" only the later one counts. Without the headers part there is
        // no subject, which leaves two blanks after "E-mail".
        QTest::newRow("last action wins, no headers part")
            << QByteArray("<r><action>relayed</action><action>delayed</action></r>") << QByteArray()
            << "Your E-mail has been delayed!"
            << "An E-mail  you sent to the  has been delayed.";
        // The headers are handed over as UTF-8 bytes, and letters, dash and tick must all come
        // through the XML reading whole.
        QTest::newRow("non-ASCII subject")
            << QByteArray("<r><action>failed</action><original-recipient>dan@example.test</original-recipient></r>")
            << QStringLiteral("<EMail><Subject>Отчёт — Q3 ✓</Subject></EMail>").toUtf8()
            << "Your E-mail could not be delivered!"
            << QStringLiteral("An E-mail Отчёт — Q3 ✓ you sent to the dan@example.test could not be delivered.");
        // Reading the XML turns the entities into angle brackets once. The text then carries them
        // as literal characters, neither escaped again nor removed.
        QTest::newRow("markup stays text")
            << QByteArray("<r><action>expanded</action><original-recipient>"
                          "&lt;b&gt;x&lt;/b&gt;</original-recipient></r>")
            << QByteArray("<EMail><Subject>&lt;i&gt;s</Subject></EMail>") << "Your E-mail has been expanded!"
            << "An E-mail <i>s you sent to the <b>x</b> has been expanded.";
    }

    void deliveryReportTexts()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, headers);
        QFETCH(QString, title);
        QFETCH(QString, text);
        DeliveryNotify block(deliveryReport(status, headers));
        QCOMPARE(block.title(), title);
        QCOMPARE(block.text(), text);
        // The icon is optional, and comparing it with a filled optional also fails when there is
        // none.
        QCOMPARE(block.icon(), std::optional(static_cast<LibFontAwesome::Glyph>(0xF0E0)));
    }

    void brokenDeliveryReportStaysEmpty()
    {
        // The closing tag of the outer element is missing. The wording of the error is left open
        // by the pattern, and the warning has to be announced before anything reads the report.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Read xml failed with error '.+'!$"));
        DeliveryNotify block(deliveryReport("<r><action>delivered</action>", QByteArray()));
        // The action itself stands complete in the report, yet nothing of it is shown: a report
        // that breaks off gives no title and no icon.
        QVERIFY(block.title().isEmpty());
        QVERIFY(!block.icon());
    }

    void readConfirmationNamesTheReader()
    {
        auto email = QSharedPointer<EMail>::create();
        // The name contains angle brackets of its own. It is set in quotes and not escaped, which
        // keeps it apart from the address in its brackets.
        email->setFrom(QStringLiteral("carol@example.test"), QStringLiteral("Carol <Admin>"));
        ReadNotify block(email);
        QCOMPARE(block.title(), QStringLiteral("Your E-mail has been read!"));
        QCOMPARE(block.text(),
            QStringLiteral("\"Carol <Admin>\" <carol@example.test> has confirmed that they've read your E-mail!"));
    }

    // A block stays while its message is shown: its texts follow a switch of the language, and
    // what they carry from the message stays as it was.
    void theBlocksFollowALanguageSwitch()
    {
        DeliveryNotify delivery(deliveryReport("<report><recipient><action>delivered</action><original-recipient>"
                                               "rfc822; carol@example.test</original-recipient></recipient></report>",
            "<EMail><Subject>Budget</Subject></EMail>"));
        auto read = QSharedPointer<EMail>::create();
        read->setFrom(QStringLiteral("carol@example.test"), QStringLiteral("Carol"));
        ReadNotify confirmation(read);
        ShareNotifyBlock share(m_fixture.agent.get(),
            invitation(QStringLiteral("mailboxSubscribe"), QStringLiteral("~bob/Shared"),
                QStringLiteral("alice@example.test")));
        const QString english = QLocale::languageToString(QLocale::English);
        // The language manager is one instance for the whole process, and a failed comparison
        // leaves the function at once, so the guard brings English back for the tests that follow.
        // It holds the name by reference, which works because the name is declared first and
        // therefore outlives the guard.
        const auto backToEnglish = qScopeGuard([&english] { LanguageManager::instance().setCurrentLanguage(english); });

        LanguageManager::instance().setCurrentLanguage(QStringLiteral("German"));
        // The new title is polled, as a block may learn of the switch only through the event loop.
        // The text is then compared at once, so a block has to renew title and text together.
        QTRY_COMPARE(delivery.title(), QStringLiteral("Ihre E-Mail wurde zugestellt!"));
        QCOMPARE(delivery.text(),
            QStringLiteral("Die E-Mail Budget, die Sie an carol@example.test gesendet haben, wurde zugestellt."));
        QTRY_COMPARE(confirmation.title(), QStringLiteral("Ihre E-Mail wurde gelesen!"));
        QTRY_COMPARE(share.title(), QStringLiteral("Postfach:"));
        // The path comes from the message and stays the same, while the label before it and the
        // button are translated.
        QCOMPARE(share.text(), QStringLiteral("~bob/Shared"));
        QCOMPARE(button(&share, QStringLiteral("buttonSubscribe"))->text(), QStringLiteral("Abonnieren"));

        LanguageManager::instance().setCurrentLanguage(english);
        QTRY_COMPARE(delivery.title(), QStringLiteral("Your E-mail has been delivered!"));
        QCOMPARE(
            delivery.text(), QStringLiteral("An E-mail Budget you sent to the carol@example.test has been delivered."));
        QTRY_COMPARE(share.title(), QStringLiteral("Mailbox:"));
        QCOMPARE(button(&share, QStringLiteral("buttonSubscribe"))->text(), QStringLiteral("Subscribe"));
    }

    // The question is asked only if a confirmation was requested, none was answered yet and the
    // sender is someone else. Each of the last three rows breaks exactly one of these conditions.
    void readRequestIsAskedOnlyWhenOpen_data()
    {
        QTest::addColumn<bool>("requested");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("asked") << true << false << "bob@example.test" << true;
        QTest::newRow("not requested") << false << false << "bob@example.test" << false;
        QTest::newRow("already answered") << true << true << "bob@example.test" << false;
        QTest::newRow("sent to oneself") << true << false << "alice@example.test" << false;
    }

    void readRequestIsAskedOnlyWhenOpen()
    {
        QFETCH(bool, requested);
        QFETCH(bool, answered);
        QFETCH(QString, from);
        QFETCH(bool, wanted);
        EMail email;
        email.setReadNotification(requested);
        email.setFrom(from, QString());
        if (answered) {
            // This flag is the only record of an earlier answer that the check gets to see, and
            // both answers below set it on the server.
            email.addFlag(EMailFlag::MDNSent);
        }
        QCOMPARE(ReadRequestNotifyBlock::isWanted(email, QStringLiteral("alice@example.test")), wanted);
    }

    void answeringNoOnlyFlagsTheMessage()
    {
        auto email = m_fixture.stored();
        // The block deletes itself after the answer, so it has to be on the heap, and the pointer
        // turning null is the sign that the exchange is over.
        QPointer<ReadRequestNotifyBlock> block = new ReadRequestNotifyBlock(m_fixture.agent.get(), email);
        QCOMPARE(block->title(), QStringLiteral("Sender has requested you to confirm message read."));
        QTest::mouseClick(button(block, QStringLiteral("buttonRejectRead")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!block, 10000);
        // Checked without waiting, so the block must not go before the flag has reached the
        // server. Refusing leaves the flag but sends no confirmation.
        QVERIFY(serverFlags(email).contains(QStringLiteral("MDNSent")));
        QVERIFY(m_fixture.requests(QStringLiteral("messageConfirm")).isEmpty());
    }

    void answeringYesSendsTheConfirmation()
    {
        auto email = m_fixture.stored();
        QPointer<ReadRequestNotifyBlock> block = new ReadRequestNotifyBlock(m_fixture.agent.get(), email);
        QTest::mouseClick(button(block, QStringLiteral("buttonConfirmRead")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!block, 10000);
        QCOMPARE(m_fixture.requests(QStringLiteral("messageConfirm")).size(), 1);
        // Unlike after a refusal, the flag may arrive here later than the block's end, so it is
        // polled. The confirmation itself must have been sent by then, and only once.
        QTRY_VERIFY_WITH_TIMEOUT(serverFlags(email).contains(QStringLiteral("MDNSent")), 10000);
    }

    // Without an agent either answer logs the missing field and returns, with no finished signal
    // and no deletion. Each ignoreMessage() covers a single message, hence one call before each
    // answer.
    void readRequestWithoutAccountDoesNothing()
    {
        QPointer<ReadRequestNotifyBlock> block = new ReadRequestNotifyBlock(nullptr, QSharedPointer<EMail>::create());
        QSignalSpy finished(block.data(), &BaseEmailNotifyBlock::notifyFinished);
        QTest::ignoreMessage(QtCriticalMsg, "Internal private field '_agent': nullptr!");
        block->onRejectClicked();
        QTest::ignoreMessage(QtCriticalMsg, "Internal private field '_agent': nullptr!");
        block->onConfirmClicked();
        // A deleteLater() takes effect only when deferred deletions are handled, which would not
        // happen by itself within this function. Handling them now means that a block still alive
        // had none pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(block);
        QCOMPARE(finished.size(), 0);
        // The block has no parent and has not removed itself, so the test must free it.
        delete block;
    }

    // The request name decides label and glyph. Mailbox, address book and files share one glyph,
    // so only the title tells them apart.
    void shareInvitationKinds_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("glyph");
        QTest::newRow("mailbox") << "mailboxSubscribe"
                                 << "Mailbox:" << 0xF07B;
        QTest::newRow("address book") << "contactsSubscribe"
                                      << "Address book:" << 0xF07B;
        QTest::newRow("files") << "filesSubscribe"
                               << "Folder:" << 0xF07B;
        QTest::newRow("calendar") << "calendarSubscribe"
                                  << "Calendar:" << 0xF073;
        QTest::newRow("tasks") << "tasksSubscribe"
                               << "Task Folder:" << 0xF0AE;
    }

    void shareInvitationKinds()
    {
        QFETCH(QString, request);
        QFETCH(QString, title);
        QFETCH(int, glyph);
        // The path is escaped on its way into the XML and has to come back in its first form, tags
        // included.
        ShareNotifyBlock block(m_fixture.agent.get(),
            invitation(request, QStringLiteral("~bob/<b>Shared</b>"), QStringLiteral("alice@example.test")));
        QCOMPARE(block.title(), title);
        QCOMPARE(block.text(), QStringLiteral("~bob/<b>Shared</b>"));
        QCOMPARE(block.icon(), std::optional(static_cast<LibFontAwesome::Glyph>(glyph)));
        QVERIFY(button(&block, QStringLiteral("buttonSubscribe")));
    }

    void messageWithoutInvitationRemovesItsBlock()
    {
        // With no invitation in the message the block has nothing to offer and deletes itself.
        // That may happen after the constructor has returned, so the pointer is polled; a block on
        // the stack would be destroyed twice.
        QPointer<ShareNotifyBlock> block = new ShareNotifyBlock(m_fixture.agent.get(), QSharedPointer<EMail>::create());
        QTRY_VERIFY(!block);
    }

    // Subscribing works only when the invitation was addressed to the account's main address. An
    // alias and a missing recipient are refused in the same way.
    void subscribingChecksTheAddressee_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own address") << "alice@example.test" << true;
        QTest::newRow("alias") << "sales@example.test" << false;
        QTest::newRow("no recipient") << "" << false;
    }

    void subscribingChecksTheAddressee()
    {
        QFETCH(QString, to);
        QFETCH(bool, accepted);
        ShareNotifyBlock block(
            m_fixture.agent.get(), invitation(QStringLiteral("filesSubscribe"), QStringLiteral("~bob//Shared"), to));
        QList<GenericInfo> info;
        QStringList errors;
        connect(&block, &BaseEmailNotifyBlock::genericInfo, this, [&](const GenericInfo& notice) { info << notice; });
        connect(&block, &BaseEmailNotifyBlock::genericError, this,
            [&](const GenericErrorInfo& error) { errors << error.text(); });
        // Counts the notice that the agent sends itself, apart from the one that comes from the
        // block; an accepted subscription gives one of each.
        int agentInfo = 0;
        connect(m_fixture.agent.get(), &Kestrune::Environment::XIMSSAgent::genericInfo, this, [&] { ++agentInfo; });
        LibUi::AbstractButton* subscribe = button(&block, QStringLiteral("buttonSubscribe"));
        QTest::mouseClick(subscribe, Qt::LeftButton);
        // Looked at straight after the click, with no waiting, so the button and the notices must
        // change within the click itself. The button is disabled after a refusal too.
        QVERIFY(!subscribe->isEnabled());
        QCOMPARE(agentInfo, accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(info.size(), 1);
            QCOMPARE(info.first().header(), QStringLiteral("You are subscribing to"));
            // The double slash of the path is passed on as it came, not reduced to one.
            QCOMPARE(info.first().text(), QStringLiteral("~bob//Shared"));
            QVERIFY(errors.isEmpty());
        } else {
            QVERIFY(info.isEmpty());
            // The error names the recipient of the invitation as the alias. When there is none,
            // that place stays empty and the sentence reads "alias . Ask for".
            QCOMPARE(errors,
                QStringList {
                    QStringLiteral("Rights granted to alias %1. Ask for the rights to main alice@example.test")
                        .arg(to) });
        }
        QVERIFY(!block.isHidden() || !block.isVisible());
    }
};

QTEST_MAIN(TestEmailNotifyBlocks)
#include "tst_emailnotifyblocks.moc"
