/*
 * Checks how EMail moves between text, XML and its own fields: filled from a folder report or a
 * details document, written out by applyToXML, copied, and reduced to a one-line preview. The free
 * functions feed XML in and turn the result back into strings or element names that can be
 * compared. Each slot builds its own messages, so the only state the tests share is the
 * application version set before the first one runs. A slot ending in _data supplies rows for the
 * slot of the same name, which Qt Test runs once per row.
 */
#include "Mail/EMail.h"
#include "Mail/MailXml_p.h"
#include "Mail/MessageTag.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

using namespace Kestrune::Mail;

namespace {

// Goes through UTF-8 because parseString takes plain chars; the temporary byte array lives until
// that call has returned.
XMLNode parse(const QString& xml)
{
    return XMLNode::parseString(xml.toUtf8().constData());
}

// Gives applyToXML an empty sendMessage element to fill with attributes and children. The defaults
// stand for a plain submit, neither signed nor encrypted, with no address book named.
QString writeSubmitForm(const EMail& email, EMailAttributes attributes = EMailAttribute::None,
    const QString& box = QString(), const QStringList& books = {})
{
    XMLNode top = XMLNode::createXMLTopNode("sendMessage");
    email.applyToXML(top, attributes, box, books);
    // Written with 0, the text has no line breaks between tags, and the startsWith checks on
    // neighbouring tags such as <sendMessage><EMAIL sign="yes"><From depend on that.
    return Xml::toText(top, 0);
}

QString addresses(const AddressCollection& collection)
{
    return collection.toString();
}

/// The child element names of the message element, in order.
QStringList childNames(const QString& xml, const QString& path = QString())
{
    QDomDocument document;
    document.setContent(xml);
    QDomElement element = document.documentElement();
    // Skipping empty parts matters for the default path: splitting an empty string otherwise
    // yields one empty step, and firstChildElement with an empty name steps into the first child,
    // whatever it is called. A step that isn't found leaves a null element and so an empty list.
    for (const QString& step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        element = element.firstChildElement(step);
    }
    QStringList names;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        names << child.tagName();
    }
    return names;
}

// Shared by several tests that count on its exact values: two To elements, a time shift of 3600
// seconds, two top-level MIME trees, sizes 10 and 5, and a PDF without a partID. Changing one of
// them means changing the expectations in detailsForm too.
const char* kDetails = R"(<EMAIL>
<From realName="Ann">ann@x.org</From>
<To realName="Bob">bob@x.org</To>
<To>carl@x.org</To>
<Subject>Hello</Subject>
<Date timeShift="3600">20240102T030405</Date>
<Disposition-Notification-To>ann@x.org</Disposition-Notification-To>
<Content-Type>multipart/mixed</Content-Type>
<MIME type="text" subtype="plain">ignored first tree</MIME>
<MIME type="multipart" subtype="mixed" partID="2">
  <MIME type="text" subtype="plain" charset="utf-8">Line one

  line   two</MIME>
  <MIME type="application" subtype="pdf" disposition="attachment" Disposition-filename="first.pdf" estimatedSize="10"/>
  <MIME type="image" subtype="data" disposition="attachment" Disposition-filename="second.png" estimatedSize="5"/>
  <copyMIME folder="INBOX-1-VIEW" UID="7" partID="3"/>
</MIME>
</EMAIL>)";

/// An HTML message of one part holding @p html.
QString htmlMail(const QString& html)
{
    // Escaping keeps the HTML as the text of the MIME element; unescaped, its tags would become
    // child elements, and broken markup would make the whole document unreadable as XML. The
    // inserted text isn't searched for place markers again.
    return QStringLiteral("<EMAIL><MIME type=\"text\" subtype=\"html\">%1</MIME></EMAIL>").arg(html.toHtmlEscaped());
}

/// The preview as it was made before: the HTML laid out as a text document, its plain text on
/// one line.
QString laidOutPreview(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    QString text = document.toPlainText();
    // A single line break is only one white space character, so the first branch misses it and
    // needs the second: "Hi\nthere" becomes "Hi there". Runs of two or more characters, line
    // breaks included, shrink to one blank.
    text.replace(QRegularExpression(QStringLiteral("\\s{2,}|\\n")), QStringLiteral(" "));
    return text.trimmed();
}

} // namespace

class tst_EMail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Has to run before any message is written, because the X-Mailer text carries the application
    // version and submitForm looks for 9.8.7 in it.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7")); }

    // Flags -------------------------------------------------------------------------

    void flagsText_data()
    {
        // The columns are the text given, the standard flags as a number, the words left over as
        // custom flags, and the text written back. Names and types must match the QFETCH lines in
        // flagsText.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("custom");
        QTest::addColumn<QString>("written");
        QTest::newRow("standard and custom") << "Seen,Flagged,Work" << int(EMailFlag::Seen | EMailFlag::Flagged)
                                             << QStringList { "Work" } << "Seen,Flagged,Work";
        // Words are split at the comma without trimming, so " Flagged" doesn't match the flag name
        // and stays a custom word with its blank. Joined again with a bare comma, the text comes
        // out as it went in.
        QTest::newRow("blank after comma is kept")
            << "Seen, Flagged" << int(EMailFlag::Seen) << QStringList { " Flagged" } << "Seen, Flagged";
        QTest::newRow("Empty is a custom word") << "Empty" << 0 << QStringList { "Empty" } << "Empty";
        // Standard flags are written first, in the order of their values, and custom words after
        // them, so the order of the input is lost: Deleted,$label1,Seen comes back as
        // Seen,Deleted,$label1.
        QTest::newRow("order follows flag values")
            << "Deleted,$label1,Seen" << int(EMailFlag::Seen | EMailFlag::Deleted) << QStringList { "$label1" }
            << "Seen,Deleted,$label1";
        QTest::newRow("case counts") << "seen" << 0 << QStringList { "seen" } << "seen";
    }
    void flagsText()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(QStringList, custom);
        QFETCH(QString, written);
        EMail email;
        email.setFlagsString(text);
        QCOMPARE(int(email.getFlags()), flags);
        QCOMPARE(email.customFlags(), custom);
        QCOMPARE(email.flagsString(), written);
    }

    void emptyFlagsTextKeepsCustomFlags()
    {
        EMail email;
        email.setFlagsString(QStringLiteral("Seen,Work"));
        // An empty text clears the standard flags but leaves the custom list alone, so Seen goes
        // and Work stays.
        email.setFlagsString(QString());
        QCOMPARE(int(email.getFlags()), 0);
        QCOMPARE(email.customFlags(), QStringList { QStringLiteral("Work") });
        // These calls return a null string, not just an empty one, when there is nothing to write:
        // no flags at all, or a flag such as Recent that has no negative form.
        QVERIFY(flagsToString(EMailFlags(), {}).isNull());
        QVERIFY(flagToNegativeString(EMailFlag::Recent).isNull());
        QCOMPARE(flagToNegativeString(EMailFlag::Seen), QStringLiteral("Unseen"));
        // Adding or removing a flag in allFlags changes this count.
        QCOMPARE(allFlags().size(), 13);
    }

    // Numbers and names don't map one to one. Both 3 here and 4 in submitFormHeadersInOrder are
    // written as Low, and 2 is written as High but High is read back as 1. Priority 0 has no name
    // going out, while Normal coming in gives 0.
    void priorityOnTheWire()
    {
        QCOMPARE(EMail::toXimss(3), QStringLiteral("Low"));
        QCOMPARE(EMail::toXimss(2), QStringLiteral("High"));
        QVERIFY(EMail::toXimss(0).isNull());
        // Starts at 3 so that the 0 read from Normal can't be mistaken for a value left untouched.
        int priority = 3;
        EMail::fromXimss(QStringLiteral("Normal"), priority);
        QCOMPARE(priority, 0);
        EMail::fromXimss(QStringLiteral("High"), priority);
        QCOMPARE(priority, 1);
    }

    void tagsAsCustomFlags()
    {
        EMail email;
        email.setFlagsString(QStringLiteral("Seen,$customtag1"));
        const MessageTag tag(QStringLiteral("$CustomTag1"), Qt::red, QStringLiteral("Mine"));
        // The lookup ignores case: the tag $CustomTag1 is found although the message holds
        // $customtag1.
        QVERIFY(email.hasCustomFlag(tag));
        email.addCustomFlag(tag);
        // Adding compares exact spelling, unlike the lookup, so the second spelling joins the
        // first and the list grows from 1 to 2.
        QCOMPARE(email.customFlags().size(), 2);
        // A tag named Draft leaves the custom list at 2 entries.
        email.addCustomFlag(MessageTag(QStringLiteral("Draft"), Qt::red, QString()));
        QCOMPARE(email.customFlags().size(), 2);
        // Removing goes by exact spelling as well, so the lower-case word from the flags text
        // remains.
        email.removeCustomFlag(tag);
        QCOMPARE(email.customFlags(), QStringList { QStringLiteral("$customtag1") });
    }

    // Copies ------------------------------------------------------------------------

    void copyLeavesTransientFields()
    {
        EMail source;
        // A single application/pkcs7-mime part is enough for isEncrypted to report true.
        source.fillFromXml(QStringLiteral("<EMAIL><MIME type=\"application\" subtype=\"pkcs7-mime\"/></EMAIL>"));
        source.setSubject(QStringLiteral("S"));
        source.setReferences({ QStringLiteral("<r>") });
        source.setDelay(QDateTime::currentDateTimeUtc());
        QVERIFY(source.isEncrypted());
        const EMail copy(source);
        QCOMPARE(copy.getSubject(), QStringLiteral("S"));
        QVERIFY(copy.references().isEmpty());
        QVERIFY(!copy.hasDelay());
        QVERIFY(!copy.isEncrypted());
        EMail assigned;
        assigned.setReferences({ QStringLiteral("<own>") });
        assigned = source;
        // Assignment leaves the target's own references as they were instead of clearing them or
        // taking the source's.
        QCOMPARE(assigned.references(), QStringList { QStringLiteral("<own>") });
        // The two messages differ in references, <own> against <r>, and still compare equal, so
        // equality can't be used to detect a change in that field.
        QVERIFY(assigned == source);
    }

    void copyHeadersKeepsBody()
    {
        EMail cached;
        cached.setDetails(QString::fromUtf8(kDetails));
        EMail report;
        report.setSubject(QStringLiteral("New subject"));
        report.setFlagsString(QStringLiteral("Seen"));
        // Takes subject and flags from a fresh listing report while the details text and the parts
        // already read stay in place, so a header update doesn't cost a cached message its body.
        cached.copyHeaders(report);
        QCOMPARE(cached.getSubject(), QStringLiteral("New subject"));
        QVERIFY(cached.isSeen());
        QVERIFY(!cached.getDetails().isEmpty());
        QVERIFY(!cached.getMIME().isEmpty());
        // Copying a message onto itself has to get through without trouble; no value is compared
        // afterwards.
        cached.copyHeaders(cached);
    }

    void textRecipientsNeedAnAddress()
    {
        EMail email;
        email.setTo(QStringLiteral("a@x.org"));
        // Text without a single address, whether only commas or null, is ignored and the earlier
        // recipient stays.
        email.setTo(QStringLiteral(",,"));
        email.setTo(QString());
        QCOMPARE(addresses(email.getTo()), QStringLiteral("a@x.org"));
    }

    // Header form ----------------------------------------------------------------------

    void headerForm()
    {
        EMail email;
        // Subject and To are both set beforehand and both missing from the report, yet they fare
        // differently: the subject is kept, while the To list is emptied.
        email.setSubject(QStringLiteral("kept"));
        email.setTo(AddressCollection { Address(QStringLiteral("old@x"), QString()) });
        email.fillFromHeaderXml(
            parse(QStringLiteral(
                "<folderReport UID=\"12\"><E-From realName=\"Ann\">ann@x.org</E-From><FLAGS>Seen,Deleted,Work</FLAGS>"
                "<SIZE>2048</SIZE><INTERNALDATE>20240102T030405Z</INTERNALDATE><Pty>High</Pty>"
                "<X-Special-Delivery> recall &lt;id@x&gt;</X-Special-Delivery>"
                "<E-Cc>c1@x</E-Cc><E-Cc realName=\"C2\">c2@x</E-Cc><References>&lt;a&gt;</References></folderReport>")),
            QTimeZone::utc());
        QCOMPARE(email.uid(), 12);
        QCOMPARE(email.getSubject(), QStringLiteral("kept"));
        QVERIFY(email.getTo().isEmpty());
        QCOMPARE(addresses(email.getCc()), QStringLiteral("c1@x,C2 <c2@x>"));
        // An E-Cc without a realName attribute gives a null name, not an empty one, and such an
        // address is printed bare, as c1@x.
        QVERIFY(email.getCc().first().getRealName().isNull());
        QCOMPARE(int(email.getFlags()), int(EMailFlag::Seen | EMailFlag::Deleted));
        QCOMPARE(email.customFlags(), QStringList { QStringLiteral("Work") });
        QCOMPARE(email.size(), 2048);
        QCOMPARE(email.getPriority(), 1);
        // The word recall and the blanks around it are stripped from the header, which leaves only
        // the message id in angle brackets.
        QCOMPARE(email.recallMessageId(), QStringLiteral("<id@x>"));
        QCOMPARE(email.dateTime().toUTC(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
        QCOMPARE(email.references(), QStringList { QStringLiteral("<a>") });
    }

    void headerFormWithoutNumbers()
    {
        // A report without UID or without a SIZE text does not turn them into garbage.
        EMail email;
        // Set first so that a missing UID attribute read as 0 would show up as a change from 5.
        email.setUID(5);
        email.fillFromHeaderXml(parse(QStringLiteral("<folderReport><SIZE/></folderReport>")), QTimeZone::utc());
        QCOMPARE(email.uid(), 5);
        QCOMPARE(email.size(), 0);
        QCOMPARE(int(email.getFlags()), 0);
    }

    // Details form --------------------------------------------------------------------

    void detailsForm()
    {
        EMail email;
        email.setDetails(QString::fromUtf8(kDetails));
        QCOMPARE(email.getFrom(), Address(QStringLiteral("ann@x.org"), QStringLiteral("Ann")));
        // Repeated To elements add up to one list in document order, joined by a comma without a
        // blank; only the address with a realName gets angle brackets.
        QCOMPARE(addresses(email.getTo()), QStringLiteral("Bob <bob@x.org>,carl@x.org"));
        QVERIFY(email.hasReadNotification());
        // The shift is in seconds ahead of UTC: 03:04:05 less 3600 seconds is 02:04:05 UTC.
        QCOMPARE(email.dateTime().toUTC(), QDateTime(QDate(2024, 1, 2), QTime(2, 4, 5), Qt::UTC));
        // The second MIME child wins; the copy part comes first.
        const MimeCollection parts = email.getMIME();
        // The copyMIME element is lifted out of the multipart and placed before it at the top
        // level, which makes two parts here and leaves three children in the multipart.
        QCOMPARE(parts.size(), 2);
        QVERIFY(parts.at(0).isCopyMime());
        QCOMPARE(parts.at(0).partID(), QStringLiteral("3"));
        QCOMPARE(parts.at(1).children().size(), 3);
        // The PDF has no partID of its own, so it gets one from its parent's id and its place
        // counted from 1: second child of part 2 gives 2-2.
        QCOMPARE(parts.at(1).children().at(1).partID(), QStringLiteral("2-2"));
        // The second file is listed first; the copied part counts as a file too.
        const EMail::Files files = email.getFiles();
        QCOMPARE(files.size(), 3);
        QCOMPARE(files.at(0).first, QStringLiteral("second.png"));
        QCOMPARE(files.at(1).first, QStringLiteral("first.pdf"));
        QVERIFY(files.at(2).second.isCopyMime());
        // 10 for the PDF plus 5 for the picture; the copied part states no size and adds nothing.
        QCOMPARE(email.totalFilesSize(), qint64(15));
        // The preview folds the line breaks and runs of blanks inside the text part into single
        // blanks.
        QCOMPARE(email.getPlainText(), QStringLiteral("Line one line two"));
        QVERIFY(email.hasAttachments());
    }

    void detailsKeepTheListingsDate()
    {
        // A message the folder listing dated keeps that date when its details arrive, so that
        // the list shows and sorts one date before and after the details are read.
        EMail listed;
        listed.fillFromHeaderXml(
            parse(
                QStringLiteral("<folderReport UID=\"3\"><INTERNALDATE>20240105T100000Z</INTERNALDATE></folderReport>")),
            QTimeZone::utc());
        listed.setDetails(QString::fromUtf8(kDetails));
        // The details carry 2 January and the listing 5 January, so the two sources can't be
        // confused. Only the date is held back; the subject does come from the details.
        QCOMPARE(listed.dateTime().toUTC(), QDateTime(QDate(2024, 1, 5), QTime(10, 0), Qt::UTC));
        QCOMPARE(listed.getSubject(), QStringLiteral("Hello"));
    }

    void detailsWithoutTextParts()
    {
        EMail email;
        email.setDetails(QStringLiteral("<EMAIL><MIME type=\"text\" subtype=\"plain\" disposition=\"attachment\" "
                                        "Disposition-filename=\"a.txt\">x</MIME></EMAIL>"));
        // A text part marked as an attachment isn't taken as the message's text, so the preview
        // falls back to this fixed sentence.
        QCOMPARE(email.getPlainText(), QStringLiteral("E-mail has no text contents."));
        EMail html;
        html.setDetails(
            QStringLiteral("<EMAIL><MIME type=\"text\" "
                           "subtype=\"html\">&lt;p&gt;Hi&lt;/p&gt;&lt;p&gt;there&lt;/p&gt;</MIME></EMAIL>"));
        QCOMPARE(html.getPlainText(), QStringLiteral("Hi there"));
        QString longText(250, QLatin1Char('a'));
        html.setPlainText(longText);
        // The annotation is the preview cut to 200 characters, here from 250.
        QCOMPARE(html.getAnnotation().size(), 200);
    }

    // The preview of an HTML message is read from the markup, without a layout: for the usual
    // markup it is the text the laid-out document gave.
    void htmlPreviewIsTheLaidOutText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("paragraphs") << QStringLiteral("<p>Hi</p><p>there</p>");
        // Each cell must end a word even without white space between the tags, so the first row
        // reads "a b" and not "ab".
        QTest::newRow("table cells") << QStringLiteral(
            "<table><tr><td>a</td><td>b</td></tr>\n<tr><td><b>Item 1</b></td><td><a href=\"https://x.test/\">Read "
            "more</a></td></tr></table><p>after</p>");
        QTest::newRow("line breaks") << QStringLiteral("one<br>two<br/>three");
        // Entities have to be decoded by name, decimal or hexadecimal number, and no-break spaces
        // come out as ordinary blanks, as they do in the text taken from QTextDocument.
        QTest::newRow("entities and no-break spaces")
            << QStringLiteral("Tom&nbsp;&amp;&nbsp;Jerry &lt;3 &eacute;t&eacute; &#x263A; &hellip;");
        QTest::newRow("head, style and script") << QStringLiteral(
            "<html><head><title>Title</title><style>p { color: red }</style></head><body><script>var x = 1;</script>"
            "<p>Body</p></body></html>");
        QTest::newRow("white space runs") << QStringLiteral("  a \t\n  b   c  \r\n d");
        QTest::newRow("inline markup") << QStringLiteral(
            "<b>bold</b><i>italic</i> <a href=\"x\">link</a><span style=\"color:#333\"> and</span>  <u>under</u>");
        QTest::newRow("lists") << QStringLiteral("<ul><li>one</li><li>two</li></ul><ol><li>three</li></ol>end");
        QTest::newRow("headings and quotes")
            << QStringLiteral("<h1>Title</h1><blockquote>quoted <p>words</p></blockquote>text<hr>below");
        QTest::newRow("broken markup") << QStringLiteral("<p>open <b>bold <i>both</p> after <td>cell");
        QTest::newRow("text before the first tag") << QStringLiteral("plain words <p>then a paragraph</p>");
        QTest::newRow("non-Latin text") << QStringLiteral("<p>Привет, мир</p><p>日本語のテキスト</p>");
        // A comment vanishes without leaving a gap, so the text on both sides of the first one
        // joins to "ab".
        QTest::newRow("comment") << QStringLiteral("a<!-- hidden -->b <!-- x -->c");
        // The declared charset must have no effect: the markup is already decoded text, and
        // decoding it again would spoil the umlauts.
        QTest::newRow("declared charset") << QStringLiteral(
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>"
            "<body><p>Grüße</p></body></html>");
        QTest::newRow("newsletter") << QStringLiteral(
            "<html><head><style>p{margin:4px}</style></head><body><table width=\"100%\"><tr><td "
            "style=\"color:#333\"><b>Item 1</b></td><td><a href=\"https://x.test/1\">Read more</a></td></tr></table>"
            "<p style=\"font-family:Arial\">Lorem ipsum dolor sit amet, consectetur 1.</p><table><tr><td><b>Item "
            "2</b></td></tr></table><p>closing words</p></body></html>");
    }

    void htmlPreviewIsTheLaidOutText()
    {
        QFETCH(QString, html);
        EMail email;
        email.setDetails(htmlMail(html));
        // The expected value is computed with QTextDocument and not written down, so it follows
        // the layout rules of the Qt in use.
        QCOMPARE(email.getPlainText(), laidOutPreview(html));
    }

    // Where the laid-out document put a placeholder character or showed markup a browser hides,
    // the preview keeps to the words the reader sees.
    void htmlPreviewShowsOnlyTheWords_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("preview");
        // A picture adds neither a character nor a gap, and its alt text isn't shown: a and b
        // join, while the blank typed before the second picture stays.
        QTest::newRow("pictures") << QStringLiteral("a<img src=\"x.png\">b <img alt=\"logo\">c")
                                  << QStringLiteral("ab c");
        // The laid-out document ran the text after a nested block into that block's last word.
        QTest::newRow("text after a nested block")
            << QStringLiteral("<div><div>a</div>b<div><div>c</div></div></div>d") << QStringLiteral("a b c d");
        // Markup that yields no words counts as having no text, so the reader gets the fixed
        // sentence and not an empty preview.
        QTest::newRow("only markup") << QStringLiteral("<p><br></p><img src=\"x.png\">")
                                     << QStringLiteral("E-mail has no text contents.");
    }

    void htmlPreviewShowsOnlyTheWords()
    {
        QFETCH(QString, html);
        QFETCH(QString, preview);
        EMail email;
        email.setDetails(htmlMail(html));
        QCOMPARE(email.getPlainText(), preview);
    }

    void forwardedMessageWithoutName()
    {
        EMail email;
        email.setDetails(QStringLiteral("<EMAIL><MIME type=\"multipart\" subtype=\"mixed\"><MIME type=\"message\" "
                                        "subtype=\"rfc822\"><EMail><From>a@x</From></EMail></MIME></MIME></EMAIL>"));
        QCOMPARE(email.getFiles().size(), 1);
        // The forwarded message has a sender but no subject, and its file gets this fixed name.
        // With both present the name is built as sender, hyphen, subject, as deeplyNestedForwards
        // shows.
        QCOMPARE(email.getFiles().first().first, QStringLiteral("fwd E-Mail.eml"));
    }

    // 80 messages, each forwarding the next (about 800 kB): the part tree holds only the
    // first levels; each forwarded part keeps its message whole, to be read when opened;
    // the name of a forwarded file comes from its headers alone.
    void deeplyNestedForwards()
    {
        const int levels = 80;
        const QString padding = QString(9000, QLatin1Char('x'));
        QString xml = QStringLiteral("<MIME type=\"text\" subtype=\"plain\">last</MIME>");
        // Builds from the inside out: level 80 wraps the last text first and level 1 ends up
        // outermost. The level number fills each %1 first; padding and inner XML then go in
        // together in one pass, so nothing inside them is taken for a place marker.
        for (int level = levels; level >= 1; --level) {
            xml = QStringLiteral(
                "<EMail><From realName=\"Sender %1\">s%1@example.test</From><Subject>Level %1</Subject>"
                "<MIME type=\"multipart\" subtype=\"mixed\"><MIME type=\"text\" subtype=\"plain\" "
                "partID=\"1\">%2</MIME><MIME type=\"message\" subtype=\"rfc822\" partID=\"2\" "
                "disposition=\"attachment\">%3</MIME></MIME></EMail>")
                      .arg(level)
                      .arg(padding, xml);
        }
        // Only the outermost element is renamed to EMAIL, the root the other details texts use;
        // the messages inside keep EMail, which the loop over the forwards checks.
        xml.replace(0, int(qstrlen("<EMail>")), QStringLiteral("<EMAIL>"));
        xml.replace(xml.size() - int(qstrlen("</EMail>")), int(qstrlen("</EMail>")), QStringLiteral("</EMAIL>"));
        // 80 paddings of 9000 characters alone make 720000, so this guards the test's own input
        // against shrinking unnoticed.
        QVERIFY(xml.size() > 700000);

        EMail email;
        email.setDetails(xml);
        QCOMPARE(email.getSubject(), QStringLiteral("Level 1"));
        // The parts of the first messages inside it are read; the next one stays whole.
        const MimeCollection forwards = email.getMIME().get(MimeType::Message, MimeSubtype::Rfc822);
        // The collection gathers forwards from all levels of the tree. The extra one is the
        // forward at the limit: it is in the tree, but its message hasn't been split into parts.
        QCOMPARE(forwards.size(), EMail::MaxNestedMails + 1);
        int unread = 0;
        for (const MIME& forward : forwards) {
            QVERIFY(forward.value().startsWith("<EMail"));
            unread += forward.children().isEmpty() ? 1 : 0;
        }
        // Exactly one forward has no children, the one where reading stopped; more would mean that
        // reading ended too early.
        QCOMPARE(unread, 1);
        // The first forward is a file named by its own headers, and it holds its message whole.
        const EMail::Files files = email.getFiles();
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().first, QStringLiteral("Sender 2 <s2@example.test>-Level 2.eml"));
        // The value of the forward is a complete message with EMail as its root, and makeFromXML
        // reads it like any other. Its own forward, Level 3, then appears as its first file.
        const QSharedPointer<EMail> second
            = EMail::makeFromXML(QString::fromUtf8(files.first().second.value()), QStringLiteral("INBOX"), 1);
        QCOMPARE(second->getSubject(), QStringLiteral("Level 2"));
        QCOMPARE(second->getFiles().first().first, QStringLiteral("Sender 3 <s3@example.test>-Level 3.eml"));
    }

    void syncRequestAttachment()
    {
        EMail email;
        email.setDetails(QStringLiteral(
            "<EMAIL><MIME type=\"multipart\" subtype=\"mixed\"><MIME type=\"application\" subtype=\"vellix+xml\" "
            "Disposition-filename=\"attachment.dat\"><syncRequest><request>calendarSubscribe</request>"
            "<params>~bob/Calendar</params></syncRequest></MIME></MIME></EMAIL>"));
        // The request is found inside the multipart by its syncRequest element: calendarSubscribe
        // gives type 4 and the params text becomes the shared URL.
        QCOMPARE(email.requestType(), 4);
        QCOMPARE(email.sharedUrl(), QStringLiteral("~bob/Calendar"));
    }

    void unparsableDetailsResetOnly()
    {
        EMail email;
        email.setSubject(QStringLiteral("s"));
        email.setDetails(QStringLiteral("<EMAIL><unclosed>"));
        // The old fields are cleared before the outcome of parsing matters, so a broken text never
        // leaves a former subject behind. The raw text itself is still kept and returned.
        QVERIFY(email.getSubject().isNull());
        QCOMPARE(email.getDetails(), QStringLiteral("<EMAIL><unclosed>"));
    }

    void calendarTest()
    {
        EMail email;
        email.setContentType(QStringLiteral("text/calendar; method=REQUEST"));
        // A calendar type with a method parameter counts as a calendar message; the bare type
        // below doesn't.
        QVERIFY(email.isCalendarMessage());
        email.setContentType(QStringLiteral("TEXT/CALENDAR"));
        QVERIFY(!email.isCalendarMessage());
    }

    // Submit form ------------------------------------------------------------------------

    void submitForm_data()
    {
        QTest::addColumn<bool>("withAttachment");
        QTest::addColumn<QStringList>("children");
        // Both rows expect one MIME child because wrapping puts the two parts under a single
        // multipart. What tells the rows apart is the mixed subtype, checked separately in
        // submitForm.
        QTest::newRow("text and attachment are wrapped")
            << true << QStringList { "From", "To", "Subject", "Message-ID", "X-Mailer", "MIME" };
        QTest::newRow("one part is not wrapped")
            << false << QStringList { "From", "To", "Subject", "Message-ID", "X-Mailer", "MIME" };
    }
    void submitForm()
    {
        QFETCH(bool, withAttachment);
        QFETCH(QStringList, children);
        EMail email(Address(QStringLiteral("ann@x.org"), QString()));
        email.setTo(AddressCollection { Address(QStringLiteral("bob@x.org"), QStringLiteral("Bob")) });
        email.appendMime(MIME::asData(MimeType::Text, MimeSubtype::Plain, "hi", QStringLiteral("utf-8")));
        if (withAttachment) {
            email.appendMime(MIME::asFile(QStringLiteral("u1"), QStringLiteral("a.bin")));
        }
        const QString xml = writeSubmitForm(email);
        // Subject and Message-ID are written although neither was set, whereas Date, Cc and Pty
        // are left out when they have no value.
        QCOMPARE(childNames(xml), children);
        QCOMPARE(xml.contains(QStringLiteral("subtype=\"mixed\"")), withAttachment);
        QVERIFY(xml.contains(QStringLiteral("<X-Mailer>MaerluneQt 9.8.7</X-Mailer>")));
        // A sender without a name still gets the realName attribute, with an empty value.
        QVERIFY(xml.contains(QStringLiteral("<From realName=\"\">ann@x.org</From>")));
    }

    void submitFormHeadersInOrder()
    {
        EMail email(Address(QStringLiteral("ann@x.org"), QStringLiteral("Ann")));
        email.setCc(AddressCollection { Address(QStringLiteral("c@x"), QString()) });
        email.setBcc(AddressCollection { Address(QStringLiteral("b@x"), QString()) });
        email.setReplyTo(AddressCollection { Address(QStringLiteral("r@x"), QString()) });
        email.setDateTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
        email.setRecallMessageId(QStringLiteral("<old@x>"));
        email.setReferences({ QStringLiteral("<a>") });
        email.setInReplyTo({ QStringLiteral("<b>") });
        email.setReadNotification(true);
        email.setPriority(4);
        const QString xml = writeSubmitForm(email);
        // The order of the elements is fixed by applyToXML and not by the order of the setter
        // calls above. The extra parentheses keep the commas of the list from splitting the
        // macro's arguments.
        QCOMPARE(childNames(xml),
            (QStringList { "From", "Cc", "Bcc", "Reply-To", "Subject", "Date", "X-Special-Delivery", "Message-ID",
                "References", "In-Reply-To", "Disposition-Notification-To", "X-Mailer", "Pty" }));
        // The date is written twice, as the internalDate attribute here and as a Date element
        // among the children.
        QVERIFY(xml.startsWith(QStringLiteral("<sendMessage internalDate=\"20240506T070809Z\">")));
        QVERIFY(xml.contains(QStringLiteral("<X-Special-Delivery> recall &lt;old@x&gt;</X-Special-Delivery>")));
        QVERIFY(xml.contains(QStringLiteral("<Pty>Low</Pty>")));
        // Read back, the recall id survives.
        EMail back;
        back.setDetails(xml);
        QCOMPARE(back.recallMessageId(), QStringLiteral("<old@x>"));
    }

    void encryptedAndSigned()
    {
        EMail email(Address(QStringLiteral("ann@x.org"), QString()));
        email.appendMime(MIME::asData(MimeType::Text, MimeSubtype::Plain, "hi", QString()));
        const QString xml = writeSubmitForm(email, EMailAttribute::Encrypted | EMailAttribute::Signed,
            QStringLiteral("Contacts"), { QStringLiteral("Team"), QStringLiteral("(My Domain)") });
        // Three fixed books come first, then the ones passed in. Team gets square brackets, while
        // a name already in round brackets is written as it is, so (My Domain) appears a second
        // time as the fifth book.
        QVERIFY(xml.startsWith(
            QStringLiteral("<sendMessage encrypt=\"yes\" addressBook=\"Contacts\" addressBook1=\"(Both)\" "
                           "addressBook2=\"(My Domain)\" "
                           "addressBook3=\"(Whole Server)\" addressBook4=\"[Team]\" addressBook5=\"(My Domain)\">")));
        // With encryption the outer element carries only a few headers; the mailer, the parts and
        // the sign attribute go into the inner EMail.
        QCOMPARE(childNames(xml), (QStringList { "From", "Subject", "Message-ID", "EMail" }));
        QCOMPARE(childNames(xml, QStringLiteral("EMail")),
            (QStringList { "From", "Subject", "Message-ID", "X-Mailer", "MIME" }));
        QVERIFY(xml.contains(QStringLiteral("<EMail sign=\"yes\">")));
    }

    void signedOnlyAndMissingBooks()
    {
        EMail email(Address(QStringLiteral("ann@x.org"), QString()));
        // Both messages must be announced before the call that logs them, and the test fails if
        // either one doesn't appear. The missing box and books are only logged; the form is still
        // written.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Contacts box needed")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Address books needed")));
        const QString xml = writeSubmitForm(email, EMailAttribute::Signed | EMailAttribute::IncludeMail);
        // With IncludeMail and no encryption the message is wrapped in EMAIL instead of EMail, the
        // signature request sits on that wrapper, and sendMessage has no attributes.
        QVERIFY(xml.startsWith(QStringLiteral("<sendMessage><EMAIL sign=\"yes\"><From")));
    }

    void rebuildDetails()
    {
        EMail email(Address(QStringLiteral("ann@x.org"), QString()));
        email.setDateTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
        email.appendMime(MIME::asData(MimeType::Text, MimeSubtype::Plain, "body text", QString()));
        // No details were ever set here; the text is put together from the date and the part that
        // were.
        QVERIFY(email.getDetails().startsWith(QStringLiteral("<EMAIL internalDate=\"20240506T070809Z\">")));
        QVERIFY(email.getDetails().contains(QStringLiteral("<Date>20240506T070809Z</Date>")));
        QCOMPARE(email.getPlainText(), QStringLiteral("body text"));
        // Folder and UID aren't in the details text, so they're handed over separately, while the
        // parts and the date survive the round trip through the XML.
        const QSharedPointer<EMail> back = EMail::makeFromXML(email.getDetails(), QStringLiteral("Drafts"), 3);
        QCOMPARE(back->uid(), 3);
        QCOMPARE(back->getMailboxName(), QStringLiteral("Drafts"));
        QCOMPARE(back->getMIME().size(), 1);
        QCOMPARE(back->dateTime(), email.dateTime());
    }

    void clearAttachmentsKeepsShownImages()
    {
        EMail email;
        // The HTML refers to pic@1, the Content-ID given to the picture below; this link is what
        // makes the picture part of the shown text and not a plain attachment.
        MIME html = MIME::asData(MimeType::Text, MimeSubtype::Html, "<img src=\"cid:pic@1\">", QString());
        MIME shown = MIME::asData(MimeType::Image, MimeSubtype::Png, "PNG", QString());
        shown.setContentId(QStringLiteral("pic@1"));
        MIME file = MIME::asData(MimeType::Application, MimeSubtype::Data, "BIN", QString(), 3,
            QStringLiteral("attachment"), QStringLiteral("a.bin"));
        // An attached message's body is its XML, which the reader shows it from.
        MIME attached = MIME::asData(MimeType::Message, MimeSubtype::Rfc822, "<EMail><Subject>In</Subject></EMail>",
            QString(), 36, QStringLiteral("attachment"), QString());
        email.setMimes(MimeCollection { html, shown, file, attached });
        email.clearAttachmentsInDetails();
        QCOMPARE(email.getMIME().at(1).value(), QByteArray("PNG"));
        // Only the ordinary file loses its body. The part itself stays in the list, so the indexes
        // of the parts after it don't move.
        QVERIFY(email.getMIME().at(2).value().isEmpty());
        QCOMPARE(email.getMIME().at(3).value(), QByteArray("<EMail><Subject>In</Subject></EMail>"));
    }
};

// QTextDocument needs a GUI application object for its fonts, so the variant of this macro without
// a GUI won't do. The moc include after it is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_MAIN(tst_EMail)
#include "tst_email.moc"
