// The mail list's preview and the reader's text of task mails: only bodies that hold a task
// are taken, the preview is the deadline or else the description, and the reader's text
// shows the task's fields with everything from the task escaped.

#include "../../../Management/Storage/Support/StorageLogCapture.h"
#include "../../../Support/WindowWaits.h"
#include "EmailTextFactories.h"
#include "Forms/Tasks/Embeds/TaskPreviewFactory.h"
#include "Forms/Tasks/Embeds/TaskTextFactory.h"
#include "Settings/ApplicationSettings.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWebView>
#include <QtTest/QtTest>

using namespace TasksUi;

namespace {

// The wrapper supplies only the uid and the time stamp; summary, dates and people come from inner,
// which is inserted as raw XML and must be escaped by the caller. Non-ASCII text leaves as UTF-8.
QByteArray taskBody(const QString& inner)
{
    return QStringLiteral("<iCalendar><vCalendar method=\"REQUEST\" version=\"2.0\"><vtodo><uid>t-1</uid>"
                          "<dtstamp>20240111T090000Z</dtstamp>%1</vtodo></vCalendar></iCalendar>")
        .arg(inner)
        .toUtf8();
}

// Has both a name and an address, so the expected texts read "Bob"; the address is shown only when
// the name is missing.
const QString Organizer = QStringLiteral("<organizer CN=\"Bob\">MAILTO:bob@example.test</organizer>");

/// What @p Factory makes of @p body; "<not taken>" when it does not take the body.
template <typename Factory>
QString made(const QByteArray& body)
{
    // canHandle() fills the context that create() reads, so create() is called only after a yes.
    // The marker text keeps a refused body apart from a task whose result is empty, as with a
    // preview that has neither deadline nor description.
    Factory factory;
    typename Factory::Context context;
    if (!factory.canHandle(body, context)) {
        return QStringLiteral("<not taken>");
    }
    return factory.create(context);
}

QString text(const QByteArray& body)
{
    return made<TaskTextFactory>(body);
}

QString preview(const QByteArray& body)
{
    return made<TaskPreviewFactory>(body);
}

/// What the reader shows of the text: the subject, then "label value" per row.
QStringList shown(const QString& html)
{
    // Reads the fragment as a rich text document would: tags disappear and entities become
    // characters. An escaped "&lt;b&gt;" therefore comes out as "<b>", while a real tag would be
    // missing from the result. Line breaks of either kind become "|", so a text of two lines fits
    // in one expected string.
    const auto plain = [](const QString& fragment) -> QString {
        QTextDocument document;
        document.setHtml(fragment);
        QString text = document.toPlainText();
        text.replace(QChar::LineSeparator, QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char('|'));
        return text.trimmed();
    };
    QStringList lines;
    // Takes the first paragraph. Without a match the captured text is empty, so the list still
    // starts with a subject entry and the rows keep their positions.
    static const QRegularExpression subject(QStringLiteral("<p [^>]*>(.*?)</p>"));
    lines << plain(subject.match(html).captured(1));
    // Matches only rows of exactly two cells that both carry attributes, with no line break
    // inside. If the factory's table changes shape, rows drop out of the result and this pattern
    // has to change with it.
    static const QRegularExpression row(QStringLiteral("<tr><td [^>]*>(.*?)</td><td [^>]*>(.*?)</td></tr>"));
    auto rows = row.globalMatch(html);
    while (rows.hasNext()) {
        const auto match = rows.next();
        // An empty value would leave a space after its label; trimming turns "Organizer: " into
        // "Organizer:", the form used in the expected lists.
        const QString line = plain(match.captured(1)) + QLatin1Char(' ') + plain(match.captured(2));
        lines << line.trimmed();
    }
    return lines;
}

} // namespace

// The tests pass a body through text() or preview(), which make a new factory for each call. What
// lasts from one test to the next is the settings store, the default locale and, once registered,
// the factories in the two registries.
class TestTaskMailText : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settingsDir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        // The settings go to a temporary file, so writing the zone below leaves the user's own
        // settings alone.
        ApplicationSettings::instance()->installApplicationSettings(QSharedPointer<QSettings>::create(
            m_settingsDir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        // Dates show in the application's zone: here two hours ahead of UTC.
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArray("Africa/Johannesburg"));
        // Fixes month names and the order of the date parts, so the expected texts do not depend
        // on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    // Every calendar mail of the list passes the task recognisers: what holds no to-do at all is
    // passed over quietly; only a to-do that cannot be read is worth a warning.
    void onlyBodiesHoldingATaskAreTaken_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("warned");
        QTest::newRow("plain text") << QByteArray("Hello, see you at nine") << false;
        // Calendar data in the text format and not in XML, and holding an event. It is refused
        // without a warning.
        QTest::newRow("iCalendar text") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\n") << false;
        QTest::newRow("a body not loaded yet") << QByteArray("PGlDYWxlbmRhcj48dkNhbGVuZGFyPg==") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("an event") << QByteArray("<iCalendar><vCalendar method=\"REQUEST\"><vevent><uid>e</uid>"
                                                "<summary>Meeting</summary></vevent></vCalendar></iCalendar>")
                                  << false;
        // The vtodo element is opened and the data then breaks off. This is the one row where a
        // task is evidently meant but cannot be read, so it must be logged.
        QTest::newRow("broken XML") << QByteArray("<iCalendar><vCalendar><vtodo><uid>") << true;
        // The length is passed because a plain string constructor would stop at the zero byte. The
        // body counts only up to that byte, so the intact task behind it is not seen and nothing
        // is logged.
        QTest::newRow("the task after a zero byte") << QByteArray("x\0", 2) + taskBody("<summary>S</summary>") << false;
    }
    void onlyBodiesHoldingATaskAreTaken()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, warned);
        // Created before the factories are called, so it collects what both of them log.
        const StorageTest::LogCapture log;
        QCOMPARE(text(body), QStringLiteral("<not taken>"));
        QCOMPARE(preview(body), QStringLiteral("<not taken>"));
        // Covers both calls together: a quiet row fails if either factory logs, while the row with
        // a warning passes if at least one does.
        QCOMPARE(!log.text().isEmpty(), warned);
    }

    void thePreviewIsTheDeadlineOrTheDescription_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // The task has a description as well, so this shows that the deadline wins. 07:30Z is
        // 09:30 in the zone set above, two hours ahead.
        QTest::newRow("deadline") << taskBody("<summary>S</summary><description>Text</description>"
                                              "<due>20240305T073000Z</due>")
                                  << "5 March 2024, 09:30";
        // The mail list shows the preview as plain text.
        QTest::newRow("no deadline") << taskBody(
            "<summary>S</summary><description>Read &lt;b&gt;it&lt;/b&gt;</description>")
                                     << "Read <b>it</b>";
        // The result is empty, but the body is still taken: a refusal would read "<not taken>".
        QTest::newRow("neither") << taskBody("<summary>S</summary>") << "";
        // The five bytes are the zero byte and "junk". The task stands before them, so it is read
        // as if they were not there.
        QTest::newRow("bytes after a zero byte are ignored")
            << taskBody("<summary>S</summary><description>D</description>") + QByteArray("\0junk", 5) << "D";
    }
    void thePreviewIsTheDeadlineOrTheDescription()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QCOMPARE(preview(body), expected);
    }

    void theTextShowsTheTasksFields_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("expected");
        // Both times move two hours ahead, 08:00Z to 10:00 and 07:30Z to 9:30. The month is short
        // and the hour has no leading zero, unlike in the preview. The second attendee has no name
        // and appears by address, and the line break in the description shows as "|".
        QTest::newRow("every field") << taskBody(
            QStringLiteral("<summary>Quarterly report</summary>%1"
                           "<attendee CN=\"Alice\">MAILTO:alice@example.test</attendee>"
                           "<attendee>MAILTO:carol@example.test</attendee>"
                           "<dtstart>20240301T080000Z</dtstart><due>20240305T073000Z</due>"
                           "<description>Two pages\nno more</description>")
                .arg(Organizer))
                                     << QStringList { "Quarterly report", "Organizer: Bob", "Starts: 1 Mar 2024, 10:00",
                                            "Ends: 5 Mar 2024, 9:30", "Attendees: Alice, carol@example.test",
                                            "Description: Two pages|no more" };
        // The reader hands over the whole message, the task inside its calendar part.
        QTest::newRow("a whole message")
            << QByteArray("<folderMessage UID=\"3\"><EMail><From>bob@example.test</From><Subject>Task</Subject>"
                          "<MIME type=\"multipart\" subtype=\"alternative\"><MIME type=\"text\" subtype=\"plain\">"
                          "Please do it</MIME><MIME type=\"text\" subtype=\"calendar\">")
                + taskBody(QStringLiteral("<summary>Inside</summary>%1").arg(Organizer))
                + QByteArray("</MIME></MIME></EMail></folderMessage>")
            << QStringList { "Inside", "Organizer: Bob", "Attendees:" };
        // The organiser and attendee rows stay, empty; no dates, no date rows.
        QTest::newRow("nothing but a subject")
            << taskBody("<summary>Alone</summary>") << QStringList { "Alone", "Organizer:", "Attendees:" };
        // Without a name the address is shown, with its MAILTO: prefix removed.
        QTest::newRow("organiser by address only")
            << taskBody("<summary>S</summary><organizer>MAILTO:bob@example.test</organizer>")
            << QStringList { "S", "Organizer: bob@example.test", "Attendees:" };
        // Markup in the task's texts is shown as the characters it is made of.
        QTest::newRow("markup in the texts")
            << taskBody("<summary>&lt;b&gt;Bold&lt;/b&gt; &amp; co</summary>"
                        "<organizer CN=\"&lt;i&gt;Eve&lt;/i&gt;\">MAILTO:eve@example.test</organizer>"
                        "<attendee CN=\"&lt;img src=x&gt;\">MAILTO:a@example.test</attendee>"
                        "<description>&lt;script&gt;alert(1)&lt;/script&gt;</description>")
            << QStringList { "<b>Bold</b> & co", "Organizer: <i>Eve</i>", "Attendees: <img src=x>",
                   "Description: <script>alert(1)</script>" };
    }
    void theTextShowsTheTasksFields()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expected);
        const QString html = text(body);
        // Compares what a reader would see, after entities have been decoded.
        QCOMPARE(shown(html), expected);
        // Looks at the raw HTML as well, since shown() works on decoded text. "<img" and "<script"
        // are left open so that a tag with attributes is found too. The factory's own markup must
        // not use these tags either, or the check would fail for harmless texts.
        QVERIFY2(!html.contains(QLatin1String("<b>")) && !html.contains(QLatin1String("<script"))
                && !html.contains(QLatin1String("<img")) && !html.contains(QLatin1String("<i>")),
            qPrintable(html));
    }

    void theTextIsOneElementWithANewIdEachTime()
    {
        const QByteArray body = taskBody("<summary>S</summary>");
        // Anchored at the start, so the div must be the outermost element, with nothing before it.
        // The twelve letters or digits are captured to compare the two results.
        const QRegularExpression start(QStringLiteral("^<div id=\"mrln-event-info-([A-Za-z0-9]{12})\">"));
        const QString first = text(body);
        const QString second = text(body);
        const auto one = start.match(first);
        const auto two = start.match(second);
        QVERIFY2(one.hasMatch() && two.hasMatch(), qPrintable(first));
        // Both texts come from the same body, so the id cannot be derived from the content alone.
        QVERIFY(one.captured(1) != two.captured(1));
        QVERIFY(first.endsWith(QLatin1String("</table></div>")));
        // This body has no line break of its own, so one found here would come from the factory's
        // markup. The row pattern in shown() would not match across it.
        QVERIFY(!first.contains(QLatin1Char('\n')));
    }

    // The registries ask the task factories as the mail list and the reader do.
    void theRegistriesAnswerWithTheTaskFactories()
    {
        // Registration lasts for the rest of the process, so the factories stay known to the
        // registries after this test.
        EmailPreviewFactory::Register(QSharedPointer<TaskPreviewFactory>::create());
        EmailTextFactory::Register(QSharedPointer<TaskTextFactory>::create());
        const QByteArray body = taskBody("<summary>Registered</summary><description>Via registry</description>");
        // The task has no deadline, so the preview falls back to the description.
        QCOMPARE(EmailPreviewFactory::Create(body), QStringLiteral("Via registry"));
        QCOMPARE(shown(EmailTextFactory::Create(body)).value(0), QStringLiteral("Registered"));
        // When no registered factory takes the body, the registry answers with an empty string,
        // not with the marker text that made() uses.
        QCOMPARE(EmailTextFactory::Create("not a task"), QString());
    }

    /// A picture of the text of a task mail in a web view, as the reader shows it, when
    /// MAERLUNE_SCREENSHOT_DIR is set.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        QWebView view;
        // The spy is connected before setHtml(), so a load that finishes quickly is not missed.
        QSignalSpy loaded(&view, &QWebView::loadFinished);
        view.setHtml(text(taskBody(QStringLiteral("<summary>Quarterly report &lt;draft&gt;</summary>%1"
                                                  "<attendee CN=\"Alice\">MAILTO:alice@example.test</attendee>"
                                                  "<attendee>MAILTO:carol@example.test</attendee>"
                                                  "<dtstart>20240301T080000Z</dtstart><due>20240305T073000Z</due>"
                                                  "<description>Two pages\nno more &amp; no less</description>")
                                       .arg(Organizer))));
        // Until loading has finished the view may still be blank, and the picture with it.
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 10000);
        view.resize(640, 360);
        view.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&view));
        QVERIFY(view.grab().save(QDir(folder).filePath(QStringLiteral("task-mail-text.png"))));
    }
};

// The web view is a widget and needs the application object made here, even though most of the
// tests only handle strings.
QTEST_MAIN(TestTaskMailText)
#include "tst_taskmailtext.moc"
