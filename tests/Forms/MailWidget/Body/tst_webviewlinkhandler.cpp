/*
 * Feeds links to WebViewLinkHandler and checks which effect follows: a URL passed to the
 * registered handlers, a question to the user, a call, a composer window or a contact card. The
 * first three are caught by recorders that initTestCase() installs once for the whole run; they
 * write into members that init() empties before each test and data row. Composer windows are
 * noticed by comparing MailWriterWidget::openWidgets() before and after a link is handled.
 */
#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"
#include "Forms/MailWidget/WebViewLinkHandler.h"
#include "Forms/UtilityClasses/ContactPreviewWidget.h"

#include "GlobalUrlHandler.h"

#include <QtTest/QTest>
#include <QtWidgets/QWidget>

namespace {

/// Takes every URL offered to the program's URL handlers, so nothing reaches the desktop.
class RecordingUrlHandler : public GlobalUrlHandler::UrlHandler
{
public:
    bool handle(const QUrl& url, QWidget*) const override
    {
        opened.append(url);
        return true;
    }
    // Mutable because handle() is const in the interface and still has to record.
    mutable QList<QUrl> opened;
};

} // namespace

class TestWebViewLinkHandler : public QObject
{
    Q_OBJECT

private:
    // GlobalUrlHandler is given this same object, so the tests can read the list that its handle()
    // fills.
    QSharedPointer<RecordingUrlHandler> m_urls = QSharedPointer<RecordingUrlHandler>::create();
    QList<QUrl> m_asked;
    // What the confirmation callback returns. It is read when the question comes up, so a test can
    // set it long after the callback was installed.
    bool m_answer = false;
    QStringList m_calls;

    // Returns the composer that the link opened, or null unless exactly one more window is open
    // afterwards. The caller deletes it. The local parent dies on return, so the pointer stays
    // valid only as long as the composer is not a child of that parent.
    MailWriterWidget* handleMailto(const QString& link)
    {
        const int before = MailWriterWidget::openWidgets().size();
        QWidget parent;
        WebViewLinkHandler(nullptr).handle(QUrl(link), &parent);
        const QList<MailWriterWidget*> writers = MailWriterWidget::openWidgets();
        return writers.size() == before + 1 ? writers.last() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        GlobalUrlHandler::Register(m_urls);
        WebViewLinkHandler::setConfirmation([this](const QUrl& url, QWidget*) {
            m_asked.append(url);
            return m_answer;
        });
        WebViewLinkHandler::setCallStarter([this](const QString& number, QWidget*) { m_calls.append(number); });
    }

    // Qt Test runs this before each data row too, so a URL or call recorded for one row cannot
    // count for the next.
    void init()
    {
        m_urls->opened.clear();
        m_asked.clear();
        m_calls.clear();
        m_answer = false;
    }

    // "answer" is what the user would reply, "asked" whether a question is expected at all. The
    // refused schemes have answer true, so a wrongly asked question would not hide behind a
    // refusal.
    void linksOfEachScheme_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("web page") << "https://example.com/a?b=c" << false << false << true << QStringList();
        QTest::newRow("plain web page") << "http://example.com/" << false << false << true << QStringList();
        // The call starter gets what follows the scheme: "tel:+4930123" gives "+4930123".
        QTest::newRow("phone") << "tel:+4930123" << false << false << false << QStringList { "+4930123" };
        QTest::newRow("callto") << "callto:bob" << false << false << false << QStringList { "bob" };
        QTest::newRow("local file") << "file:///etc/passwd" << true << false << false << QStringList();
        QTest::newRow("data document") << "data:text/html,<b>x</b>" << true << false << false << QStringList();
        QTest::newRow("script") << "javascript:alert(1)" << true << false << false << QStringList();
        QTest::newRow("script, upper case") << "JavaScript:alert(1)" << true << false << false << QStringList();
        QTest::newRow("other scheme, refused by the user")
            << "ftp://example.com/f" << false << true << false << QStringList();
        QTest::newRow("other scheme, agreed") << "xmpp:bob@example.com" << true << true << true << QStringList();
        QTest::newRow("empty") << "" << true << false << false << QStringList();
    }

    void linksOfEachScheme()
    {
        QFETCH(QString, link);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, opened);
        QFETCH(QStringList, calls);
        m_answer = answer;
        const int writers = MailWriterWidget::openWidgets().size();
        QWidget parent;
        WebViewLinkHandler(nullptr).handle(QUrl(link), &parent);
        QCOMPARE(!m_asked.isEmpty(), asked);
        // Compares the whole list, so a link opened twice fails as well.
        QCOMPARE(m_urls->opened, opened ? QList<QUrl> { QUrl(link) } : QList<QUrl>());
        QCOMPARE(m_calls, calls);
        QCOMPARE(MailWriterWidget::openWidgets().size(), writers);
    }

    // The rows name no recipient or two, because a link to a single address shows a contact card
    // instead of a composer.
    void mailtoFillsAComposer_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("cc");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::newRow("subject only") << "mailto:?subject=Hello" << QStringList() << QStringList() << "Hello"
                                      << "";
        QTest::newRow("two recipients") << "mailto:a@example.com,b@example.com?subject=S"
                                        << QStringList { "a@example.com", "b@example.com" } << QStringList() << "S"
                                        << "";
        // The query is split at "&" before its values are decoded, so %26 ends up as text in the
        // subject and cc stays empty.
        QTest::newRow("encoded ampersand stays in its value")
            << "mailto:a@example.com,b@example.com?subject=a%26cc%3Devil%40example.net&body=x"
            << QStringList { "a@example.com", "b@example.com" } << QStringList() << "a&cc=evil@example.net"
            << "x";
        // One decoding turns %2525 into %25; a second would leave "100%".
        QTest::newRow("decoded once") << "mailto:?subject=100%2525" << QStringList() << QStringList() << "100%25"
                                      << "";
        QTest::newRow("encoded recipients decoded once")
            << "mailto:a%40example.com,b%2540example.com?cc=c%40example.com"
            << QStringList { "a@example.com", "b%40example.com" } << QStringList { "c@example.com" } << ""
            << "";
        // The body is HTML, so the decoded "&" is expected as "&amp;".
        QTest::newRow("encoded ampersand cannot add a blind copy")
            << "mailto:a@example.com,b@example.com?body=a%26bcc%3Devil%40example.net"
            << QStringList { "a@example.com", "b@example.com" } << QStringList() << ""
            << "a&amp;bcc=evil@example.net";
        // %3C decodes to "<" and is then escaped to "&lt;", while the line feed %0A becomes
        // "<br/>".
        QTest::newRow("body is text") << "mailto:?body=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E%0Aline" << QStringList()
                                      << QStringList() << ""
                                      << "&lt;img src=x onerror=alert(1)&gt;<br/>line";
    }

    void mailtoFillsAComposer()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, to);
        QFETCH(QStringList, cc);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        MailWriterWidget* writer = handleMailto(link);
        QVERIFY(writer);
        QCOMPARE(writer->to(), to);
        QCOMPARE(writer->cc(), cc);
        QCOMPARE(writer->subject(), subject);
        QCOMPARE(writer->body(), body);
        QVERIFY(writer->isVisible());
        QVERIFY(!writer->parentWidget());
        delete writer;
    }

    void mailtoNeverAttachesLocalFiles()
    {
        // Has to be announced before the link is handled; the test also fails if the warning never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, "Attachments named in a mailto link of a message are ignored");
        MailWriterWidget* writer
            = handleMailto(QStringLiteral("mailto:a@example.com,b@example.com?attachment=/home/u/.ssh/id_rsa,"
                                          "file:///etc/passwd&subject=Invoice"));
        QVERIFY(writer);
        QCOMPARE(writer->attachments(), QStringList());
        // The parameter after the ignored attachment still takes effect.
        QCOMPARE(writer->subject(), QStringLiteral("Invoice"));
        delete writer;
    }

    void mailtoOfOneAddressShowsItsCard()
    {
        const int writers = MailWriterWidget::openWidgets().size();
        QWidget parent;
        WebViewLinkHandler(nullptr).handle(
            QUrl(QStringLiteral("mailto:anna@example.com?subject=Hi&body=a%26bcc%3Devil%40example.net")), &parent);
        QCOMPARE(MailWriterWidget::openWidgets().size(), writers);
        // The card is a child of the parent passed in, so it needs no delete here.
        auto* card = parent.findChild<ContactPreviewWidget*>();
        QVERIFY(card);
        QCOMPARE(card->peer(), QStringLiteral("anna@example.com"));
        // The card gets the link still encoded: it decodes it once more itself.
        QCOMPARE(
            card->mailtoLink(), QStringLiteral("mailto:anna@example.com?subject=Hi&body=a%26bcc%3Devil%40example.net"));
    }
};

QTEST_MAIN(TestWebViewLinkHandler)
#include "tst_webviewlinkhandler.moc"
