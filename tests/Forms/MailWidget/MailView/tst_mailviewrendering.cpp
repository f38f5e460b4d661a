// The message view's body document, its safety against hostile mail, its form
// and its participant frames, without a server.

#include "../../../Support/WindowWaits.h"
#include "MailViewTestSupport.h"

#include "../../../fuzz/HtmlSafety.h"

#include "../../UtilityClasses/ControlsTestSupport.h"

#include "BaseEmailNotifyBlock.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "MailViewForm/EmailParticipant.h"
#include "MailViewForm/FullParticipantFrame.h"
#include "MailViewForm/LimitedFlowLayout.h"
#include "MailViewForm/LimitedParticipantFrame.h"
#include "MailViewForm/MailViewForm.h"
#include "MailViewForm/Ui_MailViewForm.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "EmailTextFactories.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/TallAttachmentWidget.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/TextUtils.h"
#include "WebView/WebView.h"

#include <LibUi/PopupMenu.h>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWebKit/QWebElement>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebPage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

using namespace MailViewTest;
using Kestrune::Mail::Address;

namespace {

/// The index of the installed theme named @p name; -1 when there is none.
int themeIndex(const QString& name)
{
    // The result is an index into this same list, which is what setCurrentTheme() takes, so
    // callers can switch by name.
    const auto& themes = ThemeManager::instance()->themes();
    for (int i = 0; i < themes.size(); ++i) {
        if (themes.at(i).name() == name) {
            return i;
        }
    }
    // Callers test for a negative index before they switch, and skip their test or fall back to
    // theme 0.
    return -1;
}

/// A calendar text factory that accepts every body.
class CalendarText : public EmailTextFactory::Factory
{
public:
    // Accepting anything keeps the calendar row independent of real calendar parsing: its body is
    // a lone "BEGIN:VCALENDAR", which holds no event.
    bool canHandle(const QByteArray&, Context&) const override { return true; }
    // The context is ignored and the paragraph is fixed, so a test can tell exactly which calendar
    // part was handed to the factory.
    QString create(Context) const override { return QStringLiteral("<p>Team meeting</p>"); }
};

// The status value is escaped once for the XML, so its parsed text is "5.1.1 <unknown>". The page
// has to escape it again, and the delivery row checks both that the escaped form is there and that
// a raw "<unknown>" is not.
QByteArray deliveryStatus()
{
    return "<status><Reporting-MTA>dns; mx.example.test</Reporting-MTA>"
           "<recipient><Final-Recipient>rfc822; carol@example.test</Final-Recipient>"
           "<Action>failed</Action><Status>5.1.1 &lt;unknown&gt;</Status></recipient></status>";
}

// As in the status, "&amp;" stands for a plain "&" after parsing, and the row expects it escaped
// anew in the "Subject: Plans &amp; more" line.
QByteArray returnedHeaders()
{
    return "<headers><From>alice@example.test</From><Subject>Plans &amp; more</Subject></headers>";
}

/// A message view shown offscreen whose page's requests are recorded.
struct ShownView
{
    // Declared first: the page's network manager outlives the view that uses it.
    MailViewTest::RecordingNetworkManager network;
    MailViewForm view;
    // Members are initialised in the order of their declaration, so the view exists and has built
    // its children when this lookup runs. The pointer is owned by the view.
    WebView* web = view.findChild<WebView*>(QStringLiteral("emailView"));

    // The recorder goes in before a test can present a message, so the first request of the page
    // is recorded too.
    ShownView()
    {
        web->page()->setNetworkAccessManager(&network);
        view.resize(900, 700);
        view.show();
    }

    /// The addresses the page asked for other than its own bytes and resources.
    QString outsideLoads() const
    {
        // An empty result means that nothing was asked for from outside. Otherwise the joined
        // addresses serve as the failure text of the tests that call this.
        QStringList outside;
        for (const QUrl& url : network.requested()) {
            // Anything that is not one of these two schemes counts as outside, so an unexpected
            // scheme makes a test fail instead of passing unnoticed.
            if (url.scheme() != QLatin1String("data") && url.scheme() != QLatin1String("qrc")) {
                outside << url.toString();
            }
        }
        return outside.join(QLatin1Char(' '));
    }
};

} // namespace

// Each test builds its own view, feeds it a message through presentEmail() and reads back the
// document, the page or the child widgets. What the tests share is process-wide: the settings, the
// text factories and the current theme. A test that changes the theme or the default locale
// therefore puts it back, and init() resets the picture setting. Bodies that are small can be read
// as soon as presentEmail() returns, while large ones are awaited through bodyShown.
class tst_MailViewRendering : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so this reference to the settings file is released before the
    // directory that holds it is removed.
    QSharedPointer<QSettings> m_settings;

    // Writes to the application's settings object, not to a view, so the value stays for later
    // views until it is set again.
    void setShowImages(bool show)
    {
        GuiApplicationSettings::instance()->setValue(QStringLiteral("showAttachImg"), show);
    }

private Q_SLOTS:
    // The settings are installed before any view exists, and the calendar factory is registered
    // for the whole run: nothing here removes it, so a calendar part in any of these tests gets
    // its text.
    void initTestCase()
    {
        ControlsTest::setUpApplication();
        // An explicit path with the INI format keeps reads and writes inside the temporary
        // directory and away from the settings of the user who runs the tests.
        m_settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);
        EmailTextFactory::Register(QSharedPointer<CalendarText>::create());
    }

    // Qt Test calls this before each test function and before each data row, so a row that turns
    // pictures on does not change the next one.
    void init() { setShowImages(false); }

    // The form: names, fixed sizes and who takes the free height.
    void formLayout()
    {
        // setupUi() must keep a name that the widget already has; the second half of the test
        // covers a widget without one, which gets the form's default name.
        QWidget named;
        named.setObjectName(QStringLiteral("ReaderPane"));
        Ui_MailViewForm form;
        form.setupUi(&named);
        QCOMPARE(named.objectName(), QStringLiteral("ReaderPane"));

        QWidget plain;
        Ui_MailViewForm second;
        second.setupUi(&plain);
        QCOMPARE(plain.objectName(), QStringLiteral("MailViewForm"));
        // An equal minimum and maximum make the height fixed, so the date line cannot grow when
        // the window does.
        QCOMPARE(second.lblDateTime->minimumHeight(), 22);
        QCOMPARE(second.lblDateTime->maximumHeight(), 22);
        // The page numbers are part of the contract: 0 is the mail, 1 the unlock page and 2 the
        // placeholder, and a new form starts on the mail.
        QCOMPARE(second.stackedWidget->currentIndex(), 0);
        QCOMPARE(second.stackedWidget->widget(0)->objectName(), QStringLiteral("emailView"));
        QCOMPARE(second.stackedWidget->widget(1)->objectName(), QStringLiteral("emailUnlock"));
        QCOMPARE(second.stackedWidget->widget(2)->objectName(), QStringLiteral("emailPlaceholder"));
        // Every item of this layout has to be a widget, because widget() gives null for a spacer
        // or a nested layout and the next line uses it unchecked. Just the stacked widget may have
        // a stretch, which gives it all the free height.
        for (int i = 0; i < second.verticalLayout_2->count(); ++i) {
            QWidget* child = second.verticalLayout_2->itemAt(i)->widget();
            QCOMPARE(child->sizePolicy().verticalStretch(), child == second.stackedWidget ? 1 : 0);
        }
        QCOMPARE(second.lblPlaceholderText->text(), QStringLiteral("E-mail is being downloaded..."));
    }

    // The body document: which parts show and how.
    void bodyDocument_data()
    {
        // "present" and "absent" are substrings of the whole document, head included. An absent
        // word such as "image" must therefore not occur in the view's own head either.
        QTest::addColumn<MimeCollection>("parts");
        QTest::addColumn<bool>("showImages");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The number of delivery notices expected among the view's direct children; these are
        // widgets beside the page and not part of the document.
        QTest::addColumn<int>("deliveryBlocks");

        const MIME plain = text("Plain version");
        const MIME htmlPart = html("<p>HTML version</p>");
        QTest::newRow("alternative shows only html")
            << MimeCollection { part(MimeType::Multipart, MimeSubtype::Alternative, {}, { plain, htmlPart }) } << false
            << QStringList { "<div class=\"multipart alternative\"><div class=\"text html\">", "HTML version" }
            << QStringList { "text plain", "Plain version" } << 0;
        // Here the HTML sits one level deeper, inside a related part. The choice between the
        // alternatives has to look into nested parts, or the plain text would be shown as well.
        QTest::newRow("html inside related still hides plain")
            << MimeCollection { part(MimeType::Multipart, MimeSubtype::Alternative, {},
                   { plain, part(MimeType::Multipart, MimeSubtype::Related, {}, { htmlPart }) }) }
            << false << QStringList { "<div class=\"multipart related\"><div class=\"text html\">" }
            << QStringList { "Plain version" } << 0;
        // One body for three steps: "<b>" must turn into text, the "> " line into a quote and the
        // address into a link. The absent "<b>" has its closing bracket, so the wanted
        // "<blockquote" does not match it.
        QTest::newRow("plain text is escaped, quoted and linked")
            << MimeCollection { text("a <b>bold</b> & co\n> quoted line\nsee https://example.test/x") } << false
            << QStringList { "a &lt;b&gt;bold&lt;/b&gt; &amp; co", "<blockquote", "quoted line",
                   "<a href=\"https://example.test/x\"" }
            << QStringList { "<b>" } << 0;
        // Real picture bytes give a long base64 text, which the link rewriter has to leave alone:
        // a link put inside the src value would break the picture.
        const QByteArray png = imageBytes("PNG").toBase64();
        QTest::newRow("data picture in html stays intact")
            << MimeCollection { html("<img src=\"data:image/png;base64," + png + "\">") } << false
            << QStringList { QStringLiteral("src=\"data:image/png;base64,") + QString::fromLatin1(png) }
            << QStringList { "<a href=\"data:" } << 0;
        // Three addresses in three places: the first is already inside a link and must not be
        // wrapped twice, the second is bare text and gets a link, the third is an attribute value
        // and stays as it is.
        QTest::newRow("links in html text, not in attributes")
            << MimeCollection { html("<a href=\"https://a.test/\">https://a.test/</a> and https://b.test/ "
                                     "<img title=\"https://c.test/\" src=\"data:image/png;base64,AA\">") }
            << false
            << QStringList { "<a href=\"https://b.test/\"", "title=\"https://c.test/\"", ">https://a.test/</a>" }
            << QStringList { "<a href=\"https://c.test/", "<a href=\"https://a.test/\"><a" } << 0;
        // JPEG bytes under a ".png" name, so the rows below can tell whether the type was taken
        // from the content or from the name.
        const QByteArray jpeg = imageBytes("JPEG");
        QTest::newRow("picture without content id, pictures off")
            << MimeCollection { image(QStringLiteral("photo.png"), jpeg) } << false << QStringList {}
            << QStringList { "image", "photo" } << 0;
        // With pictures on, the part gets a caption with its file name and a data address.
        // "image/jpeg" can come only from looking at the bytes, since the name says PNG.
        QTest::newRow("picture without content id, pictures on: its real type")
            << MimeCollection { image(QStringLiteral("photo.png"), jpeg) } << true
            << QStringList { "<div class=\"image data\">", ">photo.png</span>", "data:image/jpeg;base64, " }
            << QStringList { "data:image/png", "data:image/data" } << 0;
        // The part's id carries angle brackets and the reference does not, so they have to be
        // matched without them. The caption's id must be absent: a picture that the HTML already
        // shows is not shown a second time below it.
        QTest::newRow("inline picture through its content id")
            << MimeCollection { part(MimeType::Multipart, MimeSubtype::Related, {},
                   { html("<img src=\"cid:logo@example.test\">"),
                       image(QStringLiteral("logo"), imageBytes("JPEG"), QStringLiteral("<logo@example.test>")) }) }
            << true << QStringList { "src=\"data:image/jpeg;base64, " } << QStringList { "cid:", "maerlune-img" } << 0;
        // Three sibling parts of which the text alone is visible. The absent words cover both the
        // contents of the other two and any wrapper element named after their types.
        QTest::newRow("attached message and pdf show nothing")
            << MimeCollection { text("Body"),
                   part(MimeType::Message, MimeSubtype::Rfc822, {}, { text("Inner message") }),
                   part(MimeType::Application, MimeSubtype::Data, "%PDF-1.4") }
            << false << QStringList { "Body" }
            << QStringList { "Inner message", "PDF", "message rfc822", "application" } << 0;
        // The status and the returned headers are XML, and each field should come out as a "name:
        // value" line, as in "Status: 5.1.1 &lt;unknown&gt;". The same message also brings one
        // delivery notice in the view.
        QTest::newRow("delivery report")
            << MimeCollection { part(MimeType::Multipart, MimeSubtype::Report, {},
                   { text("Delivery failed."), part(MimeType::Message, MimeSubtype::DeliveryStatus, deliveryStatus()),
                       part(MimeType::Text, MimeSubtype::Rfc822Headers, returnedHeaders()) }) }
            << false
            << QStringList { "<div><p style=\"margin: 0em; font-family: monospace;\">Delivery failed.",
                   "<p style=\"margin: 0em; font-family: monospace;\">Reporting-MTA: dns; mx.example.test</p>",
                   "Final-Recipient: rfc822; carol@example.test", "Status: 5.1.1 &lt;unknown&gt;",
                   "Subject: Plans &amp; more", "<div style=\"padding: 0.4em 0em;\">" }
            << QStringList { "<unknown>", "<recipient>" } << 1;
        // The expected string runs across both parts: the fixed paragraph closes the first one,
        // and an empty calendar element follows for the second.
        QTest::newRow("only the first calendar part gets the calendar text")
            << MimeCollection { part(MimeType::Text, MimeSubtype::Calendar, "BEGIN:VCALENDAR"),
                   part(MimeType::Text, MimeSubtype::Calendar, "BEGIN:VCALENDAR") }
            << false << QStringList { "<p>Team meeting</p></div></div><div class=\"text calendar\"></div>" }
            << QStringList { "BEGIN:VCALENDAR" } << 0;
        // The content is markup on purpose. A text subtype without a rendering of its own falls
        // back to escaped text, so the tag is displayed and does not become an element.
        QTest::newRow("other text is shown as text")
            << MimeCollection { part(MimeType::Text, MimeSubtype::Rtf, "<script>alert(1)</script>") } << false
            << QStringList { "&lt;script&gt;" } << QStringList { "<script>" } << 0;
    }

    // The document is read straight after presentEmail(), without an event loop in between. This
    // holds for rows with small bodies; one that is big enough to be prepared on a worker would
    // still be empty here.
    void bodyDocument()
    {
        QFETCH(MimeCollection, parts);
        QFETCH(bool, showImages);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(int, deliveryBlocks);
        // Set before the view is built and the message presented, since the document is made
        // during that call.
        setShowImages(showImages);

        MailViewForm view;
        view.presentEmail(message(parts));
        const QString body = view.bodyHtml();
        QVERIFY(body.startsWith(MailViewForm::bodyHead()));
        for (const QString& expected : present) {
            // The failure text carries the whole document, because the missing substring alone
            // would not show what was rendered in its place.
            QVERIFY2(body.contains(expected), qPrintable(expected + QStringLiteral("\n in \n") + body));
        }
        for (const QString& unexpected : absent) {
            QVERIFY2(!body.contains(unexpected), qPrintable(unexpected + QStringLiteral("\n in \n") + body));
        }
        int blocks = 0;
        // Only direct children are searched, so a notice that was made but put under another
        // parent would not be counted.
        for (auto* block : view.findChildren<BaseEmailNotifyBlock*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Other notices share the base class; the object name picks out the delivery ones.
            blocks += block->objectName() == QLatin1String("DeliveryNotify") ? 1 : 0;
        }
        QCOMPARE(blocks, deliveryBlocks);
    }

    // The header's count and the strip below it name the same attachments: a picture that
    // the HTML shows is part of the text; any other picture is a file of its own.
    void headerCountAndStripAgree_data()
    {
        // "tiles" has to be listed in sorted order, because the test sorts the titles that it
        // finds before comparing.
        QTest::addColumn<MimeCollection>("parts");
        QTest::addColumn<QStringList>("tiles");

        // The 4 is the length of "data", given as the size of the part.
        const auto file = [](MimeType type, const QString& name, const QString& partId) {
            return MIME::asData(type, MimeSubtype::OctetStream, QByteArray("data"), QString(), 4,
                QStringLiteral("attachment"), name, partId, QString(), QString(), QString());
        };
        const MIME pdf = file(MimeType::Application, QStringLiteral("report.pdf"), QStringLiteral("3"));
        const MIME referring = MailViewTest::html("<p>See <img src=\"cid:pic1@example\"></p>");
        // The id matches the "cid:" reference in the HTML above, which is what makes this picture
        // part of the text in the second row.
        const MIME picture = image(QStringLiteral("pic.png"), imageBytes("PNG"), QStringLiteral("<pic1@example>"));

        QTest::newRow("pdf only") << MimeCollection { text("Hello"), pdf } << QStringList { "report.pdf" };
        QTest::newRow("pdf and a picture the html shows")
            << MimeCollection { part(MimeType::Multipart, MimeSubtype::Related, {}, { referring, picture }), pdf }
            << QStringList { "report.pdf" };
        // Nothing in the plain text refers to the picture and it has no content id, so it counts
        // as a file and gets a tile.
        QTest::newRow("inline picture the text does not show")
            << MimeCollection { text("Photo from my phone"), image(QStringLiteral("photo.png"), imageBytes("PNG")) }
            << QStringList { "photo.png" };
        QTest::newRow("two files") << MimeCollection { text("Two"), pdf,
            file(MimeType::Application, QStringLiteral("sheet.xlsx"), QStringLiteral("4")) }
                                   << QStringList { "report.pdf", "sheet.xlsx" };
        QTest::newRow("no file") << MimeCollection { text("Just text") } << QStringList {};
    }

    // Compares three sources that could drift apart: the strip's tiles, the strip's own count and
    // the label in the header.
    void headerCountAndStripAgree()
    {
        QFETCH(MimeCollection, parts);
        QFETCH(QStringList, tiles);

        MailViewForm view;
        auto email = message(parts);
        view.presentEmail(email);
        auto* strip = view.findChild<AttachmentsContainerWidget*>(QStringLiteral("attachmentsWidget"));
        auto* count = view.findChild<QLabel*>(QStringLiteral("lblAttachmentsCount"));
        // Both pointers are used unchecked below; a renamed widget ends the test here and does not
        // crash it.
        QVERIFY(strip && count);
        QStringList shown;
        for (TallAttachmentWidget* tile : strip->tiles())
            shown << tile->title();
        // The order of the strip is not the matter of this test, so it is taken out of the
        // comparison.
        shown.sort();
        QCOMPARE(shown, tiles);
        QCOMPARE(strip->countAttachments(), tiles.size());
        // isHidden() is asked because the view itself is never shown: isVisible() would be false
        // for the label whatever the view did with it.
        QCOMPARE(!count->isHidden(), !tiles.isEmpty());
        if (!tiles.isEmpty())
            QCOMPARE(count->text(), QString::number(tiles.size()));

        // A flag change redraws the header only; the count stays with the strip.
        auto flagged = QSharedPointer<EMail>::create(*email);
        // The flags go onto a second EMail object built from the first, so the view receives the
        // update as an object other than the one it was given.
        flagged->setFlagsString(QStringLiteral("Seen,Flagged"));
        // The slot is called by its name, and a direct connection runs it before this returns.
        // invokeMethod() gives false when the name or the spelled-out argument type does not match
        // the slot, so renaming either fails the test instead of skipping the step.
        QVERIFY(QMetaObject::invokeMethod(
            &view, "onEmailUpdated", Qt::DirectConnection, Q_ARG(QSharedPointer<Kestrune::Mail::EMail>, flagged)));
        // The same expectations as before the update: a message without files must not get a
        // visible count through the header's redraw.
        QCOMPARE(!count->isHidden(), !tiles.isEmpty());
        if (!tiles.isEmpty())
            QCOMPARE(count->text(), QString::number(tiles.size()));
    }

    // Walking a folder in one view: after each message the strip holds that message's
    // files and nothing of the messages shown before it.
    void stripShowsOnlyTheCurrentMessage()
    {
        const auto file = [](const QString& name, const QString& partId) {
            return MIME::asData(MimeType::Application, MimeSubtype::OctetStream, QByteArray("data"), QString(), 4,
                QStringLiteral("attachment"), name, partId, QString(), QString(), QString());
        };
        // Each entry pairs a message with its expected titles, sorted. The message without files
        // comes second, so tiles must also vanish when nothing replaces them.
        const QVector<QPair<MimeCollection, QStringList>> folder {
            { { text("One"), file(QStringLiteral("Quarterly report Q3.pdf"), QStringLiteral("2")) },
                { "Quarterly report Q3.pdf" } },
            { { text("None") }, {} },
            { { text("Two"), file(QStringLiteral("a.txt"), QStringLiteral("2")),
                  file(QStringLiteral("b.txt"), QStringLiteral("3")) },
                { "a.txt", "b.txt" } },
            { { text("Payload"), file(QStringLiteral("payload.bin"), QStringLiteral("2")) }, { "payload.bin" } },
        };
        MailViewForm view;
        auto* strip = view.findChild<AttachmentsContainerWidget*>(QStringLiteral("attachmentsWidget"));
        QVERIFY(strip);
        // The second round adds a case that the first cannot have: the first message shown after
        // the last one, and messages that were shown before.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < folder.size(); ++i) {
                auto email = message(folder.at(i).first, QStringLiteral("Message %1").arg(i));
                // The ids run from 1 to 4 and repeat in the second round, so the view sees four
                // distinct messages that come back, each time as a new object.
                email->setIID(i + 1);
                view.presentEmail(email);
                QStringList shown;
                for (TallAttachmentWidget* tile : strip->tiles())
                    shown << tile->title();
                shown.sort();
                QCOMPARE(shown, folder.at(i).second);
                // The count is compared as well as the titles, because it could keep the number of
                // an earlier message while the tiles are right.
                QCOMPARE(strip->countAttachments(), folder.at(i).second.size());
            }
        }
        // Clearing the view must empty the strip too, without another message to push the old
        // tiles out.
        view.clearEmailContext();
        QVERIFY(strip->tiles().isEmpty());
        QCOMPARE(strip->countAttachments(), 0);
    }

    // The header's date names its month in the interface's language (the default locale the
    // language setting sets), not in the system's.
    void theDateFollowsTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("Russian") << QStringLiteral("ru_RU");
        QTest::newRow("German") << QStringLiteral("de_DE");
        QTest::newRow("English") << QStringLiteral("en_GB");
    }

    void theDateFollowsTheInterfaceLanguage()
    {
        QFETCH(QString, locale);
        // A default-constructed QLocale is the current default, which is what has to come back
        // afterwards.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // The guard also runs when a check fails and leaves the function early, so later tests do
        // not inherit the locale of this row.
        auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        MailViewForm view;
        auto email = message({ text("Body") }, QStringLiteral("Report"));
        email->setIID(7);
        const QDateTime when(QDate(2026, 12, 28), QTime(10, 15));
        email->setDateTime(when);
        view.presentEmail(email);
        auto* date = view.findChild<QLabel*>(QStringLiteral("lblDateTime"));
        QVERIFY(date);
        // "MMM" is spelled in the language of the locale, so each row expects another text. A view
        // that used the system's locale could match one of them at most.
        QCOMPARE(date->text(), QLocale(locale).toString(when, QStringLiteral("HH:mm, dd MMM yyyy")));
    }

    // A message of 10,000 parts: the body shows its first parts and says how many more
    // there are; the strip has tiles for the first attachments and counts the rest.
    void aMessageOfTenThousandParts()
    {
        QString xml
            = QStringLiteral("<EMAIL><From>bulk@example.test</From><MIME type=\"multipart\" subtype=\"mixed\">");
        // Even i makes an attachment and odd i an HTML part, so there are 5000 of each, mixed
        // throughout. The part ids are i + 1, and a single arg() fills all the "%1" places of its
        // string.
        for (int i = 0; i < 10000; ++i) {
            xml += i % 2
                ? QStringLiteral("<MIME type=\"text\" subtype=\"html\" partID=\"%1\">&lt;p&gt;Part %1&lt;/p&gt;"
                                 "</MIME>")
                      .arg(i + 1)
                : QStringLiteral("<MIME type=\"application\" subtype=\"octet-stream\" partID=\"%1\" "
                                 "disposition=\"attachment\" Disposition-filename=\"f%1.bin\" "
                                 "estimatedSize=\"10\"/>")
                      .arg(i + 1);
        }
        xml += QStringLiteral("</MIME></EMAIL>");
        auto email = QSharedPointer<EMail>::create();
        email->setDetails(xml);
        email->setIID(7);
        email->setObjectState(Kestrune::Environment::osIgnoreSync);
        // Makes sure that the XML was parsed into one multipart with all its children; otherwise
        // the numbers below would say nothing about the limits.
        QCOMPARE(email->getMIME().first().children().size(), 10000);

        MailViewForm view;
        // The spy exists before the message is presented, so a body shown during that call is
        // counted as well. The check after it accepts both cases and waits only when none has been
        // shown yet.
        QSignalSpy shown(&view, &MailViewForm::bodyShown);
        view.presentEmail(email);
        // Its many small HTML parts are prepared on a worker.
        QVERIFY(shown.count() == 1 || shown.wait());
        const QString body = view.bodyHtml();
        QCOMPARE(body.count(QStringLiteral("<div class=\"text html\">")), MailViewForm::MaxShownParts);
        // Of the 5000 HTML parts 4975 are reported as left out, which makes 25 shown. The number
        // in this text therefore depends on MaxShownParts and must change with it. Just the end of
        // the long document is printed on failure.
        QVERIFY2(body.contains(QStringLiteral("4975 more part(s) of this message are not shown.")),
            qPrintable(body.right(300)));
        auto* strip = view.findChild<AttachmentsContainerWidget*>(QStringLiteral("attachmentsWidget"));
        // Tiles are made over several turns of the event loop, so their number is polled until it
        // reaches the limit.
        QTRY_COMPARE(strip->tiles().size(), AttachmentsContainerWidget::MaxReadTiles);
        QCOMPARE(
            strip->form().lblAttachmentCount->text(), QString::number(AttachmentsContainerWidget::MaxReadTiles) + "+");
        // The 5000 attachments less the 4900 named here leave 100 tiles, so this text and
        // MaxReadTiles belong together. The label shows that limit with a "+" behind it.
        QCOMPARE(strip->form().lblAttachmentCount->toolTip(),
            QStringLiteral("4900 more attachment(s) of this message are not shown."));

        // The next message starts over.
        view.presentEmail(message({ text("Short") }));
        // Read at once, since a short message is shown during the call. Neither the note about
        // hidden parts nor the tiles and count of the big message may remain.
        QVERIFY(!view.bodyHtml().contains(QStringLiteral("not shown")));
        QVERIFY(strip->tiles().isEmpty());
        QCOMPARE(strip->form().lblAttachmentCount->text(), QStringLiteral("0"));
    }

    // A message of many attachments: the tiles that fill the window come with the message,
    // the others a batch per turn, in the strip's order; the header and the strip's count
    // say the whole number from the start. Another message shown while they are made gets
    // none of them.
    void manyTilesArriveInTurnsAndStopWithTheMessage()
    {
        // Titles run from f0.bin upwards and part ids from 2, so no two files made here share
        // either of them.
        const auto file = [](int i) {
            return MIME::asData(MimeType::Application, MimeSubtype::OctetStream, QByteArray("data"), QString(), 4,
                QStringLiteral("attachment"), QStringLiteral("f%1.bin").arg(i), QString::number(i + 2), QString(),
                QString(), QString());
        };
        MimeCollection many { text("Body") };
        QStringList names;
        for (int i = 0; i < 60; ++i) {
            many << file(i);
            names << QStringLiteral("f%1.bin").arg(i);
        }
        // The picture goes in before all the files, at index 1, which lets the order check below
        // prove that the strip moves it to the end. With it there are 61 attachments.
        many.insert(1, image(QStringLiteral("photo.png"), imageBytes("PNG")));
        names << QStringLiteral("photo.png");
        // By default the titles keep the order of the strip, since several checks here are about
        // that order; sorting is asked for where just the set of names matters.
        const auto titles = [](AttachmentsContainerWidget* strip, bool sorted = false) {
            QStringList shown;
            for (TallAttachmentWidget* tile : strip->tiles())
                shown << tile->title();
            if (sorted)
                shown.sort();
            return shown;
        };
        // The row of a strip whose tiles are all made in one step.
        AttachmentsContainerWidget atOnce;
        // A strip on its own, without a view. finishReadTiles() makes the tiles that are still due
        // right away, which gives the reference order for the strip that fills in turns.
        atOnce.setMimeAttachments(message(many)->getMIME());
        atOnce.finishReadTiles();
        const QStringList row = titles(&atOnce);
        QStringList sorted = row;
        sorted.sort();
        names.sort();
        // Both sides are sorted as strings, where "f10.bin" comes before "f2.bin". The message's
        // own order would not compare equal to a sorted list.
        QCOMPARE(sorted, names);
        // A picture comes after the files in the strip, wherever it is in the message.
        QCOMPARE(row.last(), QStringLiteral("photo.png"));

        MailViewForm view;
        // The width decides how many tiles come at once, so the lower bound on the first batch
        // below is computed from the same 1000.
        view.resize(1000, 700);
        view.show();
        auto* strip = view.findChild<AttachmentsContainerWidget*>(QStringLiteral("attachmentsWidget"));
        auto* count = view.findChild<QLabel*>(QStringLiteral("lblAttachmentsCount"));
        QSignalSpy made(strip, &AttachmentsContainerWidget::readTilesMade);
        view.presentEmail(message(many));
        // Read before the event loop runs again, so these are just the tiles made within
        // presentEmail().
        const int first = int(strip->tiles().size());
        // Integer division makes the lower bound 6. The upper bound requires that some of the 61
        // are still to come, or the rest of the test would have nothing to watch.
        QVERIFY2(first >= 1000 / 152 && first < 61, qPrintable(QString::number(first)));
        QVERIFY(strip->isMakingReadTiles());
        // The first tiles have to be the beginning of the final row, so that later batches append
        // and nothing moves under the reader.
        QCOMPARE(titles(strip), row.mid(0, first));
        QCOMPARE(strip->form().lblAttachmentCount->text(), QStringLiteral("61"));
        const QString total = strip->form().lblTotalSize->text();
        // Sixty files of 4 bytes make 240, plus the bytes of the picture. The total covers the
        // tiles that do not exist yet, and it must read the same once they do.
        QVERIFY2(total == AppUtils::Text::bytesToHuman(60 * 4 + imageBytes("PNG").size()), qPrintable(total));
        QCOMPARE(count->text(), QStringLiteral("61"));
        // isVisibleTo() asks whether the frame would be visible with the view, whatever the state
        // of the window on the screen.
        QVERIFY(view.findChild<QFrame*>(QStringLiteral("attachmentsFrame"))->isVisibleTo(&view));

        // Waiting runs the event loop, which is what lets the remaining batches be made. The
        // signal comes once, after the last batch, and not once for each.
        QVERIFY(made.wait());
        QCOMPARE(made.count(), 1);
        QVERIFY(!strip->isMakingReadTiles());
        QCOMPARE(titles(strip), row);
        QCOMPARE(strip->form().lblAttachmentCount->text(), QStringLiteral("61"));
        QCOMPARE(strip->form().lblTotalSize->text(), total);
        // Each made tile has its menu, as those of the first screenful.
        QVERIFY(!strip->tiles().last()->menu()->actions().isEmpty());

        // Left after the first batches: the next message shows its own tiles only.
        view.presentEmail(message(many));
        // Waits until at least one later batch has arrived. The next line then proves that the
        // work is unfinished, so the following message really interrupts it.
        QTRY_VERIFY(strip->tiles().size() > first);
        QVERIFY(strip->isMakingReadTiles());
        // These names do not occur in the big message, so one left-over tile would show up in the
        // comparison.
        view.presentEmail(message({ text("Short"), file(100), file(101) }));
        QCOMPARE(titles(strip, true), (QStringList { "f100.bin", "f101.bin" }));
        QVERIFY(!strip->isMakingReadTiles());
        QTest::qWait(50); // proves that no batch of the message before follows
        QCOMPARE(titles(strip, true), (QStringList { "f100.bin", "f101.bin" }));
        QCOMPARE(strip->form().lblAttachmentCount->text(), QStringLiteral("2"));
        QCOMPARE(count->text(), QStringLiteral("2"));
        // Still the one signal of the first run: the interrupted run did not report itself as
        // done, and a message whose tiles were all made at once does not report either.
        QCOMPARE(made.count(), 1);
    }

    // Before the body arrives the header counts the message's files by the strip's rule
    // for the parts of the text, so the number does not change when the strip fills.
    void headerCountsBeforeTheBodyWhatTheStripShowsAfter()
    {
        // Three kinds of file: a document, a picture with a content id and a picture without one.
        // Before the body is there, the id is all that can tell the two pictures apart.
        const MIME pdf = MIME::asData(MimeType::Application, MimeSubtype::OctetStream, QByteArray("data"), QString(), 4,
            QStringLiteral("attachment"), QStringLiteral("report.pdf"), QStringLiteral("3"), QString(), QString(),
            QString());
        const MIME picture = image(QStringLiteral("pic.png"), imageBytes("PNG"), QStringLiteral("<pic1@example>"));
        const MIME photo = image(QStringLiteral("photo.png"), imageBytes("PNG"));

        MailViewForm view;
        auto* stack = view.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        auto* count = view.findChild<QLabel*>(QStringLiteral("lblAttachmentsCount"));
        auto* strip = view.findChild<AttachmentsContainerWidget*>(QStringLiteral("attachmentsWidget"));
        QVERIFY(stack && count && strip);

        // Given a message whose files the list knows but whose body is still on its way,
        auto header = message({});
        // The files are given by name while the message has no parts, which is the state between
        // the list and the downloaded body. The placeholder page below confirms it.
        header->setFiles({ { QStringLiteral("pic.png"), picture }, { QStringLiteral("report.pdf"), pdf },
            { QStringLiteral("photo.png"), photo } });
        view.presentEmail(header);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("emailPlaceholder"));
        // the inline picture with a content id is taken for part of the text.
        QVERIFY(!count->isHidden());
        // Three files are known, less the picture with a content id: 2. The HTML that refers to it
        // has not been seen yet.
        QCOMPARE(count->text(), QStringLiteral("2"));

        // When the body arrives, the strip shows the same two files.
        auto full = message({ part(MimeType::Multipart, MimeSubtype::Related, {},
                                  { MailViewTest::html("<p>See <img src=\"cid:pic1@example\"></p>"), picture }),
            pdf, photo });
        // The body comes through the slot for updates and not through a second presentEmail(), so
        // the view has to go from the placeholder to the full message by itself.
        QVERIFY(QMetaObject::invokeMethod(
            &view, "onEmailUpdated", Qt::DirectConnection, Q_ARG(QSharedPointer<Kestrune::Mail::EMail>, full)));
        QStringList shown;
        for (TallAttachmentWidget* tile : strip->tiles())
            shown << tile->title();
        shown.sort();
        // Now the HTML does show the picture, and the strip arrives at the same two files, so the
        // number in the header stays 2.
        QCOMPARE(shown, (QStringList { "photo.png", "report.pdf" }));
        QCOMPARE(count->text(), QStringLiteral("2"));
    }

    // Bodies follow the theme unless their own colours need white paper to be read.
    void paperForBodiesWithTheirOwnColours_data()
    {
        // "paper" is the expected answer for this HTML on this background. The same dark text
        // gives true on the dark background and false on the light one.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("background");
        QTest::addColumn<bool>("paper");
        const QString dark = QStringLiteral("#1e2228");
        const QString light = QStringLiteral("#ffffff");
        QTest::newRow("no colours on dark") << "<p>Hello</p>" << dark << false;
        // #222 is nearly the same as the dark background #1e2228, so the text could not be read
        // there.
        QTest::newRow("dark text on dark") << "<p style=\"color: #222\">Hello</p>" << dark << true;
        QTest::newRow("dark text on light") << "<p style=\"color: #222\">Hello</p>" << light << false;
        // This colour is bright enough for the dark background. Setting a text colour is thus not
        // a reason for paper by itself; its contrast decides.
        QTest::newRow("bright heading on dark") << "<h2 style=\"color: #1f6feb\">Hi</h2>" << dark << false;
        QTest::newRow("font colour attribute") << "<font color=\"black\">Hi</font>" << dark << true;
        // Single quotes and the rgb() form: the colour has to be found in other notations than a
        // double-quoted hex value.
        QTest::newRow("rgb text colour") << "<span style='color: rgb(10, 10, 10)'>Hi</span>" << dark << true;
        QTest::newRow("background colour") << "<td bgcolor=\"#ffffff\">Hi</td>" << dark << true;
        // A background of the mail's own asks for paper even on the light theme, unlike a dark
        // text colour.
        QTest::newRow("background in a style") << "<div style=\"background-color: #fff\">Hi</div>" << light << true;
        // "border-color" ends in "color", so a plain search for that word would take the border
        // for text colour.
        QTest::newRow("border colour only") << "<div style=\"border-color: #000\">Hi</div>" << dark << false;
        // The same words outside a tag are what the sender wrote and do not style anything.
        QTest::newRow("colour words in the text") << "<p>the color: black is nice</p>" << dark << false;
    }

    void paperForBodiesWithTheirOwnColours()
    {
        QFETCH(QString, html);
        QFETCH(QString, background);
        QFETCH(bool, paper);
        // The decision needs just the HTML and a background, so it is tested without a view or a
        // theme.
        QCOMPARE(MailViewForm::needsPaper(html, QColor(background)), paper);
    }

    // In the dark theme a body without colours is drawn in the theme's colours, and one
    // with dark text of its own on white paper; the document itself stays neutral, so
    // that printing it gives white paper.
    void bodyFollowsTheTheme()
    {
        // The theme belongs to the whole process. The test therefore remembers the current one and
        // looks for the dark one first, so that skipping leaves everything as it was.
        ThemeManager* themes = ThemeManager::instance();
        const int dark = themeIndex(QStringLiteral("Space"));
        const int previous = themeIndex(themes->currentTheme());
        if (dark < 0) {
            QSKIP("No dark theme is installed");
        }
        themes->setCurrentTheme(dark);
        // Read after the switch, since color() answers for the current theme.
        const QColor background = themes->color(ColorName::BgLight);

        // The computed colours of the page: the html element's, and the paper's when there is one.
        const auto colours = [](const QByteArray& html) {
            // A new view for each body, made after the theme was switched, so neither an earlier
            // page nor a repaint can colour the result.
            MailViewForm view;
            view.resize(600, 500);
            view.show();
            auto* web = view.findChild<WebView*>(QStringLiteral("emailView"));
            QSignalSpy loaded(web, &QWebView::loadFinished);
            view.presentEmail(message({ MailViewTest::html(html) }));
            // The load may already have finished inside presentEmail(). Waiting then would look
            // for a second signal and lose the full five seconds.
            if (loaded.isEmpty()) {
                loaded.wait(5000);
            }
            const QWebElement root = web->page()->mainFrame()->documentElement();
            const QWebElement paper = root.findFirst(QStringLiteral("div.mailPaper"));
            // The order of the list is what the checks below rely on: 0 is the page's background,
            // 1 its text colour, 2 the paper's background or an empty string without paper, 3 the
            // document itself.
            return QStringList { root.styleProperty(QStringLiteral("background-color"), QWebElement::ComputedStyle),
                root.styleProperty(QStringLiteral("color"), QWebElement::ComputedStyle),
                paper.isNull() ? QString()
                               : paper.styleProperty(QStringLiteral("background-color"), QWebElement::ComputedStyle),
                view.mainFrameHtml() };
        };
        // Computed styles come back as "rgb(r, g, b)" with a space after each comma, so the
        // theme's colours are written the same way for the comparison.
        const auto rgb = [](const QColor& colour) {
            return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
        };
        const QStringList plain = colours("<p>Hello</p>");
        QCOMPARE(plain.at(0), rgb(background));
        QCOMPARE(plain.at(1), rgb(themes->color(ColorName::TxtMain)));
        // Empty here means that no paper element was found, so a body without colours lies
        // directly on the theme's background.
        QVERIFY(plain.at(2).isEmpty());
        // The document itself carries no theme colour: printing it gives white paper.
        QVERIFY(!plain.at(3).contains(background.name(), Qt::CaseInsensitive));
        // #111111 is dark text that the dark background would swallow, so this body must get the
        // paper, in white.
        const QStringList own = colours("<p style=\"color: #111111\">Hello</p>");
        QCOMPARE(own.at(2), QStringLiteral("rgb(255, 255, 255)"));
        // A previous theme that was not found in the list has index -1, and the first theme is
        // used in its place.
        themes->setCurrentTheme(previous < 0 ? 0 : previous);
    }

    // A theme switch on the running program reaches the open message: its background, its
    // sender and its recipients (and their headings) take the new theme's colours.
    void aThemeSwitchReachesTheOpenMessagesHeader()
    {
        ThemeManager* themes = ThemeManager::instance();
        const int dark = themeIndex(QStringLiteral("Space"));
        const int light = themeIndex(themes->currentTheme());
        // Both themes must exist and differ; with a single theme there would be no switch to
        // observe.
        if (dark < 0 || light == dark) {
            QSKIP("No dark theme beside the current one is installed");
        }
        MailViewForm view;
        view.resize(600, 500);
        view.show();
        auto email = message({ MailViewTest::html("<p>Hello</p>") });
        // The copy recipient adds a second row of participants, so more than one list has to take
        // the new colours.
        email->setCc(QStringLiteral("carol@example.test"));
        view.presentEmail(email);
        // colorString() answers for the current theme, so the old colour has to be kept before the
        // switch.
        const QString lightText = themes->colorString(ColorName::TxtMain);

        themes->setCurrentTheme(dark);
        const QString darkText = themes->colorString(ColorName::TxtMain);
        const QString darkBackground = themes->colorString(ColorName::BgLight);
        // With equal text colours the checks below could not tell an updated style sheet from an
        // old one.
        QVERIFY(darkText != lightText);
        // The view may restyle itself after the setter has returned, so this is polled. The checks
        // that follow are not: once the view has its new sheet, the parts of its header must have
        // theirs.
        QTRY_VERIFY(view.styleSheet().contains(darkBackground, Qt::CaseInsensitive));
        QVERIFY(view.findChild<EmailSender*>()->styleSheet().contains(darkText, Qt::CaseInsensitive));
        // The search goes through the whole view, so it finds participants in whichever frame they
        // are, shown or not.
        const QList<EmailParticipant*> participants = view.findChildren<EmailParticipant*>();
        QVERIFY(!participants.isEmpty());
        for (const EmailParticipant* participant : participants) {
            // Asks for the old colour to be gone as well as for the new one to be there, since a
            // sheet that was merely appended to would hold both.
            QVERIFY(!participant->styleSheet().contains(lightText, Qt::CaseInsensitive));
            QVERIFY(participant->styleSheet().contains(darkText, Qt::CaseInsensitive));
        }
        const auto* full = view.findChild<FullParticipantFrame*>();
        QVERIFY(full->form()->lblTo->styleSheet().contains(darkText, Qt::CaseInsensitive));
        // Goes back to the theme that was current before, which tests the other direction and
        // leaves the application as it was found.
        themes->setCurrentTheme(light);
        QTRY_VERIFY(view.findChild<EmailSender*>()->styleSheet().contains(lightText, Qt::CaseInsensitive));
    }

    // A newsletter on its own white background, without a document type, read in the dark
    // theme: the text of its tables is the paper's dark text, and the colours it sets itself
    // (white on its blue heading) stay its own.
    void tablesOnTheirOwnPaperKeepReadableText()
    {
        ThemeManager* themes = ThemeManager::instance();
        const int dark = themeIndex(QStringLiteral("Space"));
        const int previous = themeIndex(themes->currentTheme());
        if (dark < 0) {
            QSKIP("No dark theme is installed");
        }
        themes->setCurrentTheme(dark);
        MailViewForm view;
        view.resize(600, 500);
        view.show();
        auto* web = view.findChild<WebView*>(QStringLiteral("emailView"));
        QSignalSpy loaded(web, &QWebView::loadFinished);
        // In a page without a document type browsers use quirks mode, where a table does not take
        // its text colour from the element around it. Setting the colour on the paper alone would
        // then leave the cells in the theme's light text. The inner table tests this one level
        // further down.
        view.presentEmail(message({ MailViewTest::html(
            "<table width=\"100%\" style=\"background-color:#ffffff\">"
            "<tr><td id=\"heading\" style=\"background:#1e88e5;color:#ffffff\">This month</td></tr>"
            "<tr><td><table><tr><th id=\"what\">What</th><td id=\"cell\">Release 4.8</td></tr></table></td></tr>"
            "</table>") }));
        if (loaded.isEmpty()) {
            loaded.wait(5000);
        }
        const QWebElement root = web->page()->mainFrame()->documentElement();
        // An id that is not in the page gives a null element and an empty colour, so a cell that
        // got lost fails its comparison.
        const auto colour = [&root](const char* id) {
            return root.findFirst(QLatin1Char('#') + QLatin1String(id))
                .styleProperty(QStringLiteral("color"), QWebElement::ComputedStyle);
        };
        QVERIFY(!root.findFirst(QStringLiteral("div.mailPaper")).isNull());
        // rgb(31, 31, 31) is #1f1f1f, the dark text used on paper. The header cell must have it as
        // well as the ordinary one.
        QCOMPARE(colour("cell"), QStringLiteral("rgb(31, 31, 31)"));
        QCOMPARE(colour("what"), QStringLiteral("rgb(31, 31, 31)"));
        // The heading names its colour itself, so the rule that darkens table text must not win
        // over it.
        QCOMPARE(colour("heading"), QStringLiteral("rgb(255, 255, 255)"));
        themes->setCurrentTheme(previous < 0 ? 0 : previous);
    }

    // Hostile mail: nothing runs, nothing loads from outside, values stay text.
    void hostileMail()
    {
        // With pictures off the attached one would not appear, and neither would its caption,
        // whose file name is checked below.
        setShowImages(true);
        // Each way to run something sets the same page title, so a single look at the title covers
        // the script, the load handler and the error handler. Each way to load something names an
        // outside host, which the recorder would see.
        const QByteArray hostile = "<html><head><meta http-equiv=\"refresh\" content=\"0;url=http://evil.test/\">"
                                   "<base href=\"http://evil.test/\"><style>p{background:url(http://evil.test/bg)}"
                                   "</style></head><body onload=\"document.title='pwned'\">"
                                   "<script>document.title='pwned'</script>"
                                   "<img src=\"http://tracker.example/p.gif\" onerror=\"document.title='pwned'\">"
                                   "<iframe src=\"http://evil.test/frame\"></iframe>"
                                   "<object data=\"http://evil.test/o.swf\"></object>"
                                   "<form action=\"http://evil.test/post\"><input name=\"p\"></form>"
                                   "<a id=\"js\" href=\"javascript:document.title='pwned'\">click</a>"
                                   "<a id=\"js2\" href=\" JaVaScRiPt:alert(1)\">click</a>"
                                   "<p>Hello</p></body></html>";
        // The file name tries two things at once: the quote and bracket would end an attribute and
        // open an element, and "%2" would be filled by a later arg() if the name were put into a
        // template first.
        const MimeCollection parts { part(MimeType::Multipart, MimeSubtype::Mixed, {},
            { html(hostile), image(QStringLiteral("\"><b>x</b>%2.png"), imageBytes("PNG")) }) };
        // The subject has the same traps as the file name, markup and place markers, for the
        // header's label.
        auto email = message(parts, QStringLiteral("<b>x</b> %1 %2"));
        email->setFrom(QStringLiteral("mallory@evil.test"), QStringLiteral("<i>Mallory</i>"));

        ShownView shown;
        MailViewForm& view = shown.view;
        WebView* web = shown.web;
        QSignalSpy loaded(web, &QWebView::loadFinished);
        view.presentEmail(email);
        QTRY_VERIFY(web->page()->mainFrame()->toPlainText().contains(QStringLiteral("Hello")));
        // The text can be in the page before loading is done, so both are awaited before the quiet
        // period begins.
        QTRY_VERIFY(!loaded.isEmpty());
        QTest::qWait(200); // proves that nothing runs or loads once the page has loaded

        QWebFrame* frame = web->page()->mainFrame();
        QVERIFY(frame->toPlainText().contains(QStringLiteral("Hello")));
        QVERIFY(frame->title() != QLatin1String("pwned"));
        const QString document = view.mainFrameHtml();
        // The search ignores case and covers the host names too, so a removed element must not
        // leave its address behind somewhere in the document.
        for (const char* removed : { "<script", "onload", "onerror", "<iframe", "<object", "<form", "<meta", "<base",
                 "javascript:", "JaVaScRiPt", "evil.test", "tracker.example" }) {
            QVERIFY2(!document.contains(QLatin1String(removed), Qt::CaseInsensitive), removed);
        }
        QVERIFY2(shown.outsideLoads().isEmpty(), qPrintable(shown.outsideLoads()));
        // The file name is text of the caption, and "%2" in it pulled nothing in.
        const QWebElement caption = frame->findFirstElement(QStringLiteral("span#maerlune-img"));
        QCOMPARE(caption.toPlainText(), QStringLiteral("\"><b>x</b>%2.png"));
        // The name holds a "<b>" pair. No such element in the page means that it stayed text.
        QVERIFY(frame->findAllElements(QStringLiteral("b")).count() == 0);
        // Header values are literal text.
        auto* title = view.findChild<QLabel*>(QStringLiteral("title"));
        QCOMPARE(title->text(), QStringLiteral("<b>x</b> %1 %2"));
        // text() gives back the same string in any format, so the check above cannot tell whether
        // tags are interpreted. Qt's default would guess rich text from a value that looks like
        // markup; the plain format rules that out.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        auto* sender = view.findChild<EmailSender*>(QStringLiteral("lblSender"));
        // The sender's name is shown as it came, and the format is checked for the same reason as
        // that of the title.
        QCOMPARE(sender->text(), QStringLiteral("<i>Mallory</i>"));
        QCOMPARE(sender->textFormat(), Qt::PlainText);
    }

    // A large hostile HTML body: the header shows at once, the body is prepared on a worker
    // and shown when ready, as safe as a small one and with its sheet's styles and links.
    void aLargeBodyFollowsItsHeader()
    {
        QByteArray body
            = "<html><head><style>.x {color:#123456;}</style></head><body onload=\"document.title='pwned'\">"
              "<script>document.title='pwned'</script>"
              "<img src=\"http://127.0.0.1:9/p.gif\" onerror=\"document.title='pwned'\">";
        // Twice the threshold, so that the body clearly goes to the worker and would still do so
        // if clean-up made it somewhat shorter.
        while (body.size() < 2 * MailViewForm::PreparedAsideFrom) {
            body += "<p class=\"x\">Lorem ipsum, see https://example.test/more</p>";
        }
        // The last words of the body show below that it arrived complete.
        body += "<p>closing words</p></body></html>";
        ShownView shown;
        MailViewForm& view = shown.view;
        WebView* web = shown.web;
        QSignalSpy bodyShown(&view, &MailViewForm::bodyShown);
        view.presentEmail(message({ html(body) }, QStringLiteral("Large")));
        // Checked before the event loop has run: the subject is in place while bodyShown has not
        // been emitted and the document is still empty.
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("Large"));
        QCOMPARE(bodyShown.count(), 0);
        QVERIFY(view.bodyHtml().isEmpty());

        QVERIFY(bodyShown.wait());
        const QString document = view.bodyHtml();
        QVERIFY(document.contains(QLatin1String("closing words")));
        // The mail's own style sheet has to survive the worker's preparation, as it does for a
        // body prepared in place.
        QVERIFY(document.contains(QLatin1String("color:#123456")));
        QVERIFY(document.contains(QLatin1String("<a href=\"https://example.test/more\"")));
        // The check starts behind the first "</head>", whose length is the 7, so the view's own
        // head is left out and the body is judged alone.
        const QStringList found = HtmlSafety::findings(document.mid(document.indexOf(QLatin1String("</head>")) + 7));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QTRY_VERIFY(web->page()->mainFrame()->toPlainText().contains(QStringLiteral("closing words")));
        QVERIFY(web->page()->mainFrame()->title() != QLatin1String("pwned"));
        QVERIFY2(shown.outsideLoads().isEmpty(), qPrintable(shown.outsideLoads()));
    }

    // A body still being prepared when another message is opened never replaces that one.
    void aBodyPreparedForAnEarlierMessageIsDropped()
    {
        // The result type is written out so that the lambda returns finished bytes. With Qt's
        // string builder enabled, the sum would otherwise be an expression that refers to the
        // local body.
        const auto large = [](const char* words) -> QByteArray {
            QByteArray body;
            while (body.size() < 2 * MailViewForm::PreparedAsideFrom) {
                body += "<p>Lorem ipsum dolor sit amet</p>";
            }
            return body + "<p>" + words + "</p>";
        };
        auto first = message({ html(large("first message")) }, QStringLiteral("First"));
        auto second = message({ html(large("second message")) }, QStringLiteral("Second"));
        // A different id makes these two distinct messages and not two versions of one.
        second->setIID(first->getIID() + 1);
        MailViewForm view;
        QSignalSpy shown(&view, &MailViewForm::bodyShown);
        view.presentEmail(first);
        // No event loop runs between the two calls, so the result for the first message cannot
        // have been delivered before the second one is opened.
        view.presentEmail(second);
        QVERIFY(shown.wait());
        // One signal for two messages: the dropped body is not announced either, so a listener
        // does not hear of a body that was not shown.
        QCOMPARE(shown.count(), 1);
        QVERIFY(view.bodyHtml().contains(QLatin1String("second message")));
        QVERIFY(!view.bodyHtml().contains(QLatin1String("first message")));

        // A small one shows with its header, and nothing prepared before replaces it.
        view.presentEmail(first);
        auto small = message({ html("<p>small message</p>") }, QStringLiteral("Small"));
        small->setIID(first->getIID() + 2);
        view.presentEmail(small);
        // One signal from before plus one for the small body, which was shown within the call and
        // needed no wait.
        QCOMPARE(shown.count(), 2);
        QVERIFY(view.bodyHtml().contains(QLatin1String("small message")));
        // Opened while work for the first message may still be going on, so a late result has
        // another chance to land in the wrong message; the last check excludes it.
        view.presentEmail(second);
        QVERIFY(shown.wait());
        QVERIFY(view.bodyHtml().contains(QLatin1String("second message")));
        QVERIFY(!view.bodyHtml().contains(QLatin1String("first message")));
    }

    // A long plain text goes into the view a piece at a time: the page shows every line once,
    // in order, with its quotes and links, and the body document holds it whole.
    void aLongPlainTextArrivesInPieces()
    {
        // The first line has markup that must stay text, and the second is a quote, so the first
        // piece already needs the full treatment of plain text.
        QByteArray body = "first line <b>not bold</b>\n> quoted line\n";
        int lines = 0;
        // Six times the size of a piece guarantees several of them, with borders that fall
        // somewhere among the numbered lines.
        while (body.size() < 6 * MailViewForm::PlainPieceSize) {
            ++lines;
            // Its number makes each line and its link unique, so a line that was lost, doubled or
            // moved at the border of two pieces can be recognised.
            body += "line " + QByteArray::number(lines) + " of the text, see https://example.test/l"
                + QByteArray::number(lines) + "\n";
        }
        body += "closing line";
        ShownView shown;
        MailViewForm& view = shown.view;
        WebView* web = shown.web;
        QSignalSpy bodyShown(&view, &MailViewForm::bodyShown);
        view.presentEmail(message({ text(body) }, QStringLiteral("Long")));
        QVERIFY(bodyShown.wait());
        // The signal tells that the whole text is in, so it comes once and not with each piece.
        QCOMPARE(bodyShown.count(), 1);
        const QString page = web->page()->mainFrame()->toPlainText().trimmed();
        QVERIFY2(page.startsWith(QLatin1String("first line <b>not bold</b>")), qPrintable(page.left(80)));
        QVERIFY2(page.endsWith(QLatin1String("closing line")), qPrintable(page.right(80)));
        // The first, the middle and the last line stand for the rest; a count of 1 excludes both a
        // loss and a repetition.
        for (const int line : { 1, lines / 2, lines }) {
            const QString words = QStringLiteral("line %1 of the text").arg(line);
            QCOMPARE(page.count(words + QLatin1Char(',')), 1);
        }
        // The text must have more than 1000 lines for this: a line that is not found has index -1,
        // and the comparison would fail.
        QVERIFY(page.indexOf(QLatin1String("line 10 of")) < page.indexOf(QLatin1String("line 1000 of")));
        const QWebElement frame = web->page()->mainFrame()->documentElement();
        // The link of the last line comes with one of the last pieces, so pieces added later get
        // their links too.
        QCOMPARE(frame.findAll(QStringLiteral("a[href=\"https://example.test/l%1\"]").arg(lines)).count(), 1);
        QCOMPARE(frame.findAll(QStringLiteral("b")).count(), 0);
        // The page was filled in pieces, but bodyHtml() has to give the complete text, with the
        // middle before the end.
        const QString document = view.bodyHtml();
        QVERIFY(document.contains(QLatin1String("closing line")));
        QVERIFY(document.indexOf(QStringLiteral("line %1 of").arg(lines / 2))
            < document.indexOf(QStringLiteral("line %1 of").arg(lines)));

        // Another message opened before the pieces are in: none of them reaches its page.
        auto next = message({ text("short message") }, QStringLiteral("Short"));
        // Sets the short message apart from the long one, whose id is left as it was made.
        next->setIID(42);
        view.presentEmail(message({ text(body) }, QStringLiteral("Long again")));
        view.presentEmail(next);
        QTRY_VERIFY(web->page()->mainFrame()->toPlainText().contains(QLatin1String("short message")));
        // Gives pieces that are still queued the time to arrive, so the check after it can notice
        // one that was not dropped.
        QTest::qWait(200);
        // These words are in each numbered line of the long text and not in the short message, so
        // a single stray piece is enough to fail.
        QVERIFY(!web->page()->mainFrame()->toPlainText().contains(QLatin1String("of the text")));
    }

    // Markup made to slip through the link rewriter or the style filter: the body still
    // runs nothing and loads nothing from outside.
    void hostileMarkupLoadsNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        // An unmatched quote and a "<" in attribute names make a textual scan take the
        // attribute's value for text, and the link it puts there ends the attribute.
        QTest::newRow("attribute broken open by a link")
            << QByteArray("<p>see <img x'y=\"http://127.0.0.1:9/src=http://127.0.0.1:9/t.gif\" b<c=d> and "
                          "https://example.test/x</p>");
        QTest::newRow("attribute broken open into a style")
            << QByteArray("<p><img width=50 height=50 x'y=\"http://127.0.0.1:9/style=background:url(http://127.0.0.1:9/"
                          "s.png)\" b<c=d></p>");
        // Each quoted value contains the other kind of quote. A scan that ends the value at the
        // wrong one would see a src attribute where there is just text.
        QTest::newRow("link inside a quoted title")
            << QByteArray("<p title='http://127.0.0.1:9/ src=http://127.0.0.1:9/u.gif'>http://127.0.0.1:9/v</p>"
                          "<img alt=\"x' src='http://127.0.0.1:9/w.gif\">");
        // The first address is harmless and the second is not, so looking at the first url() of a
        // value is not enough.
        QTest::newRow("data address beside a remote one")
            << QByteArray("<div style=\"width:50px;height:50px;background:url(data:image/png;base64,AAAA), "
                          "url(http://127.0.0.1:9/two.png)\">two</div>");
        // CSS reads a backslash with hex digits as a character: 75, 72 and 6c are u, r and l. In
        // the second form "\r" is simply an r, as it is no hex digit. Both name the url function
        // without containing the word.
        QTest::newRow("escaped url function")
            << QByteArray("<div style=\"width:50px;height:50px;background:\\75\\72\\6c(http://127.0.0.1:9/e.png)\">"
                          "e</div><div style=\"width:50px;height:50px;background-image:u\\rl(http://127.0.0.1:9/r.png)"
                          "\">r</div>");
        // Here the address sits inside another function, so the value does not begin with url().
        QTest::newRow("image set") << QByteArray(
            "<div style=\"width:50px;height:50px;background-image:-webkit-image-set(url(http://127.0.0.1:9/s.png) 1x)"
            "\">s</div>");
        // The blank after "\75" ends the escape and is swallowed, which leaves "url(". The rule
        // stands in the sheet of the mail, and the element with class x is there to make it apply.
        QTest::newRow("style sheet of the mail")
            << QByteArray("<html><head><style>.x{background:\\75 rl(http://127.0.0.1:9/sheet.png)}</style></head>"
                          "<body><div class=\"x\" style=\"width:50px;height:50px\">sheet</div></body></html>");
    }

    // Two independent checks: the recorder proves that the page asked for nothing, and the
    // findings prove that the document itself holds nothing that could ask, even where this engine
    // would have ignored it.
    void hostileMarkupLoadsNothing()
    {
        QFETCH(QByteArray, body);
        ShownView shown;
        MailViewForm& view = shown.view;
        WebView* web = shown.web;
        QSignalSpy loaded(web, &QWebView::loadFinished);
        view.presentEmail(message({ html(body) }));
        QTRY_VERIFY(!loaded.isEmpty());
        QTest::qWait(200); // proves that nothing loads once the page has loaded
        QVERIFY2(shown.outsideLoads().isEmpty(), qPrintable(shown.outsideLoads()));
        const QString document = view.bodyHtml();
        const QStringList found = HtmlSafety::findings(document.mid(document.indexOf(QLatin1String("</head>")) + 7));
        // Prints the document beside the findings, since these rows are about how broken markup
        // was put together again.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n')) + QStringLiteral("\n in \n") + document));
    }

    // A clicked link goes to the view, never to the page itself.
    void linksAreDelegated()
    {
        // No message is presented, so these are the settings that a view has from its construction
        // on, before the first mail can reach it.
        MailViewForm view;
        auto* web = view.findChild<WebView*>(QStringLiteral("emailView"));
        QCOMPARE(web->page()->linkDelegationPolicy(), QWebPage::DelegateAllLinks);
        QVERIFY(!web->page()->settings()->testAttribute(QWebSettings::JavascriptEnabled));
        QVERIFY(!web->page()->settings()->testAttribute(QWebSettings::PluginsEnabled));
    }

    void participantText_data()
    {
        // "shown" is the text without the trailing comma, which the test adds itself for the first
        // of its two checks.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name") << "ann@example.test"
                              << "Ann Lee"
                              << "Ann Lee";
        // One pair of apostrophes around the name is removed. The row with a single apostrophe has
        // no pair, and its name stays as it is.
        QTest::newRow("apostrophes") << "ann@example.test"
                                     << "'Ann'"
                                     << "Ann";
        // The word "none" counts as no name, so the address is shown, just as with an empty name.
        QTest::newRow("none") << "ann@example.test"
                              << "none"
                              << "ann@example.test";
        QTest::newRow("no name") << "ann@example.test"
                                 << ""
                                 << "ann@example.test";
        QTest::newRow("one apostrophe") << "ann@example.test"
                                        << "'"
                                        << "'";
        // Names that could pass for another sender show the real address beside them.
        QTest::newRow("name that is another address") << "eve@evil.test"
                                                      << "ceo@example.test"
                                                      << "ceo@example.test <eve@evil.test>";
        // The address is in the middle of the name, so comparing the whole name with an address
        // would miss it.
        QTest::newRow("name holding an address") << "eve@evil.test"
                                                 << "CEO (ceo@example.test)"
                                                 << "CEO (ceo@example.test) <eve@evil.test>";
        QTest::newRow("name naming another domain") << "eve@evil.test"
                                                    << "PayPal.com Support"
                                                    << "PayPal.com Support <eve@evil.test>";
        // The sender's host lies below the domain that the name mentions, so the two agree and the
        // address is not added.
        QTest::newRow("name naming its own domain") << "help@mail.paypal.com"
                                                    << "PayPal.com Support"
                                                    << "PayPal.com Support";
        // Compared without regard to case, but displayed in the sender's own spelling.
        QTest::newRow("name that is the address itself") << "ann@example.test"
                                                         << "ANN@example.test"
                                                         << "ANN@example.test";
        // U+FF20 looks like "@" to a reader, so it has to count as one when a name is searched for
        // an address.
        QTest::newRow("full-width at sign") << "eve@evil.test" << QStringLiteral("ceo\uFF20example.test")
                                            << QStringLiteral("ceo\uFF20example.test <eve@evil.test>");
    }

    void participantText()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        EmailParticipant participant;
        // The flag adds the comma that separates participants in a row. Setting the same object
        // again without it must replace the text and leave no comma behind.
        participant.setAddress(Address(address, name), true);
        QCOMPARE(participant.text(), shown + QLatin1Char(','));
        participant.setAddress(Address(address, name), false);
        QCOMPARE(participant.text(), shown);
    }

    // The compact frame counts hidden addresses without the hidden headings.
    void compactFrameCountsHiddenAddresses()
    {
        QStringList to;
        for (int i = 0; i < 8; ++i) {
            to << QStringLiteral("person%1@example.test").arg(i);
        }
        auto email = message({ text("x") });
        email->setTo(to.join(QLatin1Char(',')));
        email->setCc(QStringLiteral("cc1@example.test,cc2@example.test"));

        // The 1 allows a single line. Eight recipients and two copies are ten addresses in all,
        // besides the two headings.
        LimitedParticipantFrame frame(1, nullptr);
        frame.setParticipants(email);
        // One line fits the "To:" heading and the first eight addresses only when wide enough.
        frame.resize(2000, 100);
        frame.show();
        // Sizes and visibility of the labels mean something once the window is really on the
        // screen.
        QVERIFY(MaerluneTest::waitForWindowExposed(&frame));
        QVERIFY(frame.spoilerLabel());

        // Narrow: the last addresses and the "CC:" heading go.
        frame.resize(700, 100);
        // The layout reacts to the resize through events, so the link is polled for.
        QTRY_VERIFY(frame.spoilerLabel()->isVisible());
        const QRegularExpression more(QStringLiteral("^and (\\d+) more...$"));
        const QRegularExpressionMatch match = more.match(frame.spoilerLabel()->text());
        QVERIFY2(match.hasMatch(), qPrintable(frame.spoilerLabel()->text()));
        // A lower bound, because the exact number depends on the width of the text in the font of
        // the machine.
        QVERIFY(match.captured(1).toInt() >= 2);

        // A refill with the same count gives the new link its text again.
        frame.setParticipants(email);
        QTRY_VERIFY(frame.spoilerLabel()->isVisible());
        // The refill makes a new link. Its text cannot depend on the hidden count changing,
        // because the count is the same as before.
        QVERIFY(more.match(frame.spoilerLabel()->text()).hasMatch());

        // Everything fits: no link.
        frame.resize(4000, 100);
        QTRY_VERIFY(!frame.spoilerLabel()->isVisible());
    }

    void limitedFlowLayoutKeepsToItsLines_data()
    {
        // "hidden" is the number of boxes that do not fit; the link itself is not counted.
        QTest::addColumn<int>("lineLimit");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("spoiler");
        QTest::addColumn<int>("hidden");
        // Ten boxes of 50 pixels, 10 apart: five to a line of 300 pixels.
        QTest::newRow("everything fits: no link") << 1 << 600 << true << 0;
        // Five boxes take 5 * 50 + 4 * 10 = 290 of the 300 pixels. The link needs the fifth place,
        // so four boxes stay and 10 - 4 = 6 are hidden.
        QTest::newRow("the link takes a place on the last line") << 1 << 300 << true << 6;
        // Two lines hold exactly ten boxes. As nothing is hidden the link is not needed, and the
        // tenth box gets the place that was kept for it.
        QTest::newRow("the last box takes the link's place") << 2 << 300 << true << 0;
        // Without a link all five places go to boxes, so five are hidden and not six.
        QTest::newRow("without a link") << 1 << 300 << false << 5;
    }
    void limitedFlowLayoutKeepsToItsLines()
    {
        QFETCH(int, lineLimit);
        QFETCH(int, width);
        QFETCH(bool, spoiler);
        QFETCH(int, hidden);
        struct Box : QWidget
        {
            using QWidget::QWidget;
            // A fixed size hint keeps the arithmetic of the rows free of fonts and styles.
            QSize sizeHint() const override { return QSize(50, 20); }
        };
        QWidget host;
        auto* layout = new LimitedFlowLayout(lineLimit, 10, 4, &host);
        // Default margins would take part of the width, and five boxes of 290 pixels in all might
        // no longer fit into 300.
        layout->setContentsMargins(0, 0, 0, 0);
        // A QPointer turns null when its widget is destroyed, which is how the end of the test
        // finds out whether the boxes outlived the layout.
        QList<QPointer<QWidget>> boxes;
        QPointer<QWidget> link;
        for (int i = 0; i < 10; ++i) {
            // Set in the middle of the loop on purpose: five boxes are added before the link and
            // five after it.
            if (i == 5 && spoiler) {
                // Boxes added after the link still go before it.
                link = new Box(&host);
                layout->setSpoilerWidget(link);
            }
            boxes << new Box(&host);
            layout->addWidget(boxes.last());
        }
        // The link is kept apart from the boxes, so the content stays at ten. In the row without
        // one, both sides of the next check are null.
        QCOMPARE(layout->contentItems().size(), 10);
        QCOMPARE(layout->spoilerItem() ? layout->spoilerItem()->widget() : nullptr, link.data());
        QSignalSpy reported(layout, &LimitedFlowLayout::hiddenCountChanged);
        host.resize(width, 100);
        host.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&host));
        // Sets the geometry directly, because a window system may give the window another size
        // than the one asked for.
        layout->setGeometry(QRect(0, 0, width, 100));

        QCOMPARE(layout->hiddenCount(), hidden);
        // No signal at all is right when nothing was hidden, so silence is read as 0. Otherwise
        // the last report has to be the final count.
        QCOMPARE(reported.isEmpty() ? 0 : reported.last().first().toInt(), hidden);
        int shown = 0;
        for (const auto& box : boxes) {
            shown += box->isVisible() ? 1 : 0;
        }
        QCOMPARE(shown, 10 - hidden);
        if (link) {
            // The link appears exactly when there is something behind it.
            QCOMPARE(link->isVisible(), hidden > 0);
        }
        // At 600 pixels the ten boxes need 590 and fit on one line; at 300 they need two, cut down
        // to the limit.
        const int lines = qMin(lineLimit, width >= 600 ? 1 : 2);
        // Lines of 20 pixels with 4 between them: one line gives 20, two give 2 * 20 + 4 = 44.
        // Hidden lines take no height.
        QCOMPARE(layout->heightForWidth(width), lines * 20 + (lines - 1) * 4);

        // The layout goes; the widgets stay with their parent.
        delete layout;
        QVERIFY(boxes.first());
        // The link exists still in the rows that had one, so it too belongs to the host and not to
        // the layout.
        QCOMPARE(bool(link), spoiler);
    }

    void fullFrameRows()
    {
        auto email = message({ text("x") });
        email->setTo(QStringLiteral("ann@example.test,bo@example.test"));
        FullParticipantFrame frame;
        frame.setParticipants(email);
        frame.show();
        // Rows without addresses hide their heading and their list, so an empty "Cc" leaves no
        // gap.
        QVERIFY(frame.form()->lblCc->isHidden());
        QVERIFY(frame.form()->frameBccList->isHidden());
        // The link that folds the frame sits in the last row in use. That is "To" here, and it has
        // to move when another row appears below.
        QCOMPARE(frame.hideLabel()->parentWidget(), frame.form()->frameToList);
        const auto labels = frame.form()->frameToList->findChildren<EmailParticipant*>();
        // Two recipients and exactly two labels: the folding link is not one of the participants.
        QCOMPARE(labels.size(), 2);

        email->setBcc(QStringLiteral("eve@example.test"));
        // Filling the same frame again has to show the row that was hidden and bring the folding
        // link along to it.
        frame.setParticipants(email);
        QVERIFY(!frame.form()->lblBcc->isHidden());
        QCOMPARE(frame.hideLabel()->parentWidget(), frame.form()->frameBccList);

        QStringList clicked;
        // The click is made on the inner label but heard on the frame, which has to pass it on
        // together with the address.
        connect(&frame, &FullParticipantFrame::addressClicked, this,
            [&clicked](const Address& address) { clicked << address.getPeer(); });
        auto* eve = frame.form()->frameBccList->findChild<EmailParticipant*>();
        QTest::mouseClick(eve, Qt::LeftButton);
        // Comparing the whole list also proves that one click was reported once.
        QCOMPARE(clicked, QStringList { QStringLiteral("eve@example.test") });
    }
};

// Supplies main() with a widget application. The class is declared in a source file, so its
// generated meta-object code has to be included below.
QTEST_MAIN(tst_MailViewRendering)
#include "tst_mailviewrendering.moc"
