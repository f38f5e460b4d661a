/*
 * Checks how a mail turns into a printed page at three levels: the header rows as HTML, the whole
 * page with the body inserted, and a PDF painted by the dialog. The first two levels call static
 * functions on a sample mail and compare strings. The last one builds a dialog whose body points
 * at a loopback host, checks the composed page, then paints it to a file and reads that back with
 * external tools.
 */
#include "LoopbackHostBody.h"

#include "Forms/MailWidget/MailPrinterDialog.h"

#include "Mail/EMail.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "WebView/WebView.h"

#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWebKit/QWebElement>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

using namespace Kestrune::Mail;

namespace {

// The subject holds a tag, an ampersand and a place marker, so both escaping and QString::arg
// substitution are put to the test. One recipient has no display name and the other has one. A new
// mail is made on each call, so a test may change its own.
QSharedPointer<EMail> message()
{
    auto email = QSharedPointer<EMail>::create();
    email->setSubject(QStringLiteral("<b>Budget</b> & %2 plan"));
    email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob Stone"));
    email->setTo(AddressCollection { Address::create(QStringLiteral("alice@example.test")),
        Address::create(QStringLiteral("carol@example.test"), QStringLiteral("Carol")) });
    email->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    return email;
}

// Joins label and value of each row with a space. A raw angle bracket ends the match, so a row
// with an unescaped value drops out of the list and the caller's comparison fails. Entities stay
// encoded.
QStringList headerRows(const QString& header)
{
    QStringList rows;
    QRegularExpression row(QStringLiteral("<div><a class=\"heading\">([^<]*)</a><a>([^<]*)</a></div>"));
    auto it = row.globalMatch(header);
    while (it.hasNext()) {
        const auto match = it.next();
        rows << match.captured(1) + QLatin1Char(' ') + match.captured(2);
    }
    return rows;
}

} // namespace

class TestMailPrinterDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        GuiApplicationSettings::instance()->installApplicationSettings(QSharedPointer<QSettings>::create(
            QDir::home().filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    }

    void headerRowsAreEscaped()
    {
        auto email = message();
        // The whole list is compared, so a row for the still empty CC or BCC would fail here as
        // well.
        QCOMPARE(headerRows(MailPrinterDialog::headerHtml(*email)),
            (QStringList { "Subject: &lt;b&gt;Budget&lt;/b&gt; &amp; %2 plan",
                "From: Bob Stone &lt;bob@example.test&gt;", "Date: 14:07, 05-Mar-2024",
                "To: alice@example.test, Carol &lt;carol@example.test&gt;" }));

        email->setCc(AddressCollection { Address::create(QStringLiteral("dan@example.test")) });
        email->setBcc(AddressCollection { Address::create(QStringLiteral("erin@example.test")) });
        const QStringList rows = headerRows(MailPrinterDialog::headerHtml(*email));
        // A failed QCOMPARE leaves the test, so mid(4) below always has exactly the two added rows
        // to look at.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.mid(4), (QStringList { "CC: dan@example.test", "BCC: erin@example.test" }));
    }

    void placeholdersInValuesStayText()
    {
        auto email = message();
        // With chained arg calls a marker inside a value would be filled by the next value:
        // "%1|%2" given "%2" and then "B" ends as "B|B". A single BODY shows that this does not
        // happen.
        email->setSubject(QStringLiteral("%2 %1 %3"));
        const QString page = MailPrinterDialog::pageHtml(*email, QStringLiteral("<p id=body>BODY %1</p>"));
        QCOMPARE(page.count(QStringLiteral("BODY")), 1);
        QVERIFY(page.contains(QStringLiteral("<a>%2 %1 %3</a>")));
        QVERIFY(page.contains(QStringLiteral("<p id=body>BODY %1</p>")));
        QVERIFY(page.contains(QStringLiteral("class=\"email-contaner\"")));
    }

    void printsThroughAPdfPrinter()
    {
        LoopbackHost host;
        const QString body = QStringLiteral("<p id=text>Quarterly numbers</p><script>document.title='ran'</script>"
                                            "<img src='%1'>")
                                 .arg(host.url(QStringLiteral("pixel")));
        MailPrinterDialog dialog(message(), body);
        // The dialog is never shown, so isVisible would be false for every child; isHidden is true
        // only for those hidden on purpose.
        QVERIFY(dialog.form().comboBoxColors->isHidden());
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("label_3"))->isHidden());

        // The page was composed once, while the preview was built.
        QWebFrame* frame = dialog.webView()->page()->mainFrame();
        const QString text = frame->toPlainText();
        // Plain text has its entities decoded, so a visible tag here means it was escaped in the
        // HTML. Label and value are adjacent inline elements, hence no space after the colon.
        QVERIFY2(text.contains(QStringLiteral("Subject:<b>Budget</b> & %2 plan")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Date:14:07, 05-Mar-2024")));
        QVERIFY(text.contains(QStringLiteral("Quarterly numbers")));
        QCOMPARE(frame->findAllElements(QStringLiteral("b")).count(), 0);
        QVERIFY(frame->title() != QLatin1String("ran"));
        // The body's image points at this host, so a fetch would show up as a connection.
        QCOMPARE(host.connections(), 0);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("mail.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Carries the dialog's orientation over to the PDF; the landscape check further down
        // depends on it.
        printer.setPageLayout(dialog.printer().pageLayout());
        QSignalSpy started(frame, &QWebFrame::loadStarted);
        dialog.paintPage(&printer);
        QCOMPARE(started.size(), 0); // not composed again
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");

        const QString toText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString toImage = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // QSKIP returns from the test, so the checks that follow need both tools.
        if (toText.isEmpty() || toImage.isEmpty()) {
            QSKIP("pdftotext/pdftoppm are not installed; the page's HTML was checked above");
        }
        QProcess process;
        process.start(toText, { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        QVERIFY(process.waitForFinished(30000));
        const QString printed = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("<b>Budget</b> & %2 plan")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("Bob Stone <bob@example.test>")));
        QVERIFY(printed.contains(QStringLiteral("14:07, 05-Mar-2024")));
        QVERIFY(printed.contains(QStringLiteral("Quarterly numbers")));

        const QString prefix = dir.filePath(QStringLiteral("page"));
        // Renders page one at 40 dpi, where A4 on its side is about 468 by 331 pixels. The
        // singlefile option leaves out the page number, so the file is the prefix plus ".png".
        process.start(toImage,
            { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"),
                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                prefix });
        QVERIFY(process.waitForFinished(30000));
        QImage page(prefix + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        QVERIFY(page.width() > page.height()); // landscape
        // Ink only in the upper part: the header rows and the short body, on white paper.
        int inkTop = 0;
        int inkBottom = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                // Only pixels darker than mid-grey count as ink, so pale antialiased edges are
                // left out.
                if (qGray(page.pixel(x, y)) < 128) {
                    (y < page.height() / 2 ? inkTop : inkBottom)++;
                }
            }
        }
        QVERIFY2(inkTop > 30, qPrintable(QString::number(inkTop)));
        QCOMPARE(inkBottom, 0);
    }
};

QTEST_MAIN(TestMailPrinterDialog)
#include "tst_mailprinterdialog.moc"
