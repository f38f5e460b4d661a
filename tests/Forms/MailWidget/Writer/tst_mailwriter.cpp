// The composer window against the loopback server: a new message and a reply sent through
// the account's mail service, the send checks, offline sending with replay, refusals, and
// drafts saved, replaced and removed.

#include "../../../Support/WindowWaits.h"
#include "WriterTestSupport.h"

#include "../../MainWindow/MainWindowTestSupport.h"

#include "Forms/MailWidget/MailWriter/EmailComposeSdkImplementation.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidgetController.h"
#include "Forms/MailWidget/ScheduledMailWidgets/ScheduledMailWriterWidget.h"
#include "RichTextEdit/RichTextEdit.h"
#include "RichTextEdit/Ui_RichTextEdit.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Calendar/CalendarEvent.h"
#include "Folders/BaseMailboxItem.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/CompactContactSelectionWidget.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"
#include "HtmlEditor/EditWebView.h"
#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailCommandSynchronizer.h"
#include "Mail/MailSettings.h"
#include "Mimetic/EMailFactory.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include "Utils/FileSystemUtils.h"
#include "VCardHandler.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Checkbox.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/PopupWidget.h>
#include <LibUi/ToolbarButton.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFutureInterface>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolButton>
#include <functional>

using Kestrune::Environment::ObjectState;
using Kestrune::Mail::EMail;
using Kestrune::Mail::EMailFlag;
using Kestrune::Mail::Mailbox;
using Kestrune::Mail::MIME;
using Kestrune::Mail::MimeCollection;
using WriterTest::BoxAnswers;

namespace {

/// A message of bob to alice with a text, an attached file (part 2) and an inline picture (part 3),
/// whose bytes are @p picture in base64 (by default only the PNG signature, which no view decodes).
QByteArray withParts(
    const QString& subject, const QString& messageId, const QByteArray& picture = QByteArrayLiteral("iVBORw0KGgo="))
{
    // The three-argument arg() fills %1, %2 and %3 in one pass, so a subject that itself holds
    // "%2" is not filled a second time. The Cc list names alice once more in another letter case,
    // which the reply-to-all test needs to see her left out. The boundary "b1" sets the part order
    // that the rest of the tests count on: HTML is part 1, notes.txt part 2, pic.png part 3.
    return QStringLiteral("From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nCc: Carol <carol@example.test>, "
                          "ALICE@Example.test\r\nSubject: %1\r\nMessage-ID: %2\r\n"
                          "Date: Mon, 01 Jun 2026 10:00:00 +0000\r\nMIME-Version: 1.0\r\n"
                          "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                          "--b1\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                          "<p>See the <b>plan</b> <img src=\"cid:pic1@example.test\"></p>\r\n"
                          "--b1\r\nContent-Type: text/plain; name=\"notes.txt\"\r\n"
                          "Content-Disposition: attachment; filename=\"notes.txt\"\r\n\r\nnotes\r\n"
                          "--b1\r\nContent-Type: image/png\r\nContent-ID: <pic1@example.test>\r\n"
                          "Content-Disposition: inline; filename=\"pic.png\"\r\n"
                          "Content-Transfer-Encoding: base64\r\n\r\n%3\r\n--b1--\r\n")
        .arg(subject, messageId, QString::fromLatin1(picture))
        .toUtf8();
}

MIME filePart(const QString& partId, const QString& name, const QString& disposition, const QString& contentId = {})
{
    // The value stays empty, so the part can only refer to content held elsewhere, by its part id
    // within a stored message. Where the bytes themselves matter, as for the archived mail of the
    // picture test, the caller sets them with setValue().
    MIME part = MIME::asData(MimeType::Text, MimeSubtype::Plain, QByteArray(), QString());
    part.setPartID(partId);
    part.setDisposition(disposition);
    part.setDispositionName(name);
    part.setContentId(contentId);
    if (!contentId.isEmpty()) {
        part.setType(MimeType::Image);
        part.setSubtype(MimeSubtype::Png);
    }
    return part;
}

/// A picture of one colour as a data URL.
QString pngDataUrl(Qt::GlobalColor colour)
{
    // Six by four pixels are enough, since the callers compare addresses and part ids, not the
    // drawn result. Two colours give two different data URLs, which lets a signature hold two
    // distinct pictures. The byte array is declared before the buffer that writes into it, so it
    // outlives the buffer.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

/// Gives alice a "UserFrom" and a "UserFroms" identity while it lives.
class IdentityPrefs
{
public:
    // Needs a signed-in fixture, because the preferences come from a plugin of its agent. The
    // tests build this object before they open a window, so that the From box is filled with the
    // identities already there. The last argument is false here, where HtmlSignaturePrefs passes
    // true to have its values stored on the server.
    explicit IdentityPrefs(WriterTest::Fixture& fixture)
        : m_prefs(fixture.agent->getPlugin<PrefSettingsManager>())
    {
        m_prefs->setValue(QStringLiteral("UserFrom"), QStringLiteral("Alice Work <alice.work@example.test>"), false);
        // The list preference is XML: the angle brackets of the identity arrive escaped.
        m_prefs->setValue(QStringLiteral("UserFroms"),
            QStringLiteral("<UserFroms><subValue>Sales &lt;sales@example.test&gt;</subValue></UserFroms>"), false);
    }
    // Runs at the end of the test's scope, also when a failed check returns early, so the extra
    // identities do not reach the From box of a later test.
    ~IdentityPrefs()
    {
        // Both preferences are emptied, not put back to what they were: a value set before this
        // object was made would be gone afterwards.
        m_prefs->setValue(QStringLiteral("UserFrom"), QString(), false);
        m_prefs->setValue(QStringLiteral("UserFroms"), QString(), false);
    }

private:
    // Borrowed from the agent and not deleted here; the agent has to outlive this object, as the
    // fixture's agent does by staying until cleanupTestCase().
    PrefSettingsManager* m_prefs;
};

/// Makes @p html alice's signature for HTML mail while it lives (stored on the server too,
/// so that a later reading of the preferences keeps it).
class HtmlSignaturePrefs
{
public:
    // Returns once the mail settings show the new signature, so a window made on the next line
    // already starts with it. The preference goes in through one plugin and comes out through the
    // mail manager's settings, and the wait covers the time between the two.
    HtmlSignaturePrefs(WriterTest::Fixture& fixture, const QString& html)
        : m_prefs(fixture.agent->getPlugin<PrefSettingsManager>())
        , m_settings(fixture.manager->getSettings())
    {
        // The switch for HTML composing and the signature text are two separate preferences. Both
        // are set and later both are cleared; a change to one of the pair here needs the same
        // change in the destructor.
        m_prefs->setValue(QStringLiteral("UseHTMLCompose"), QStringLiteral("YES"), true);
        m_prefs->setValue(QStringLiteral("HTMLSignatureData"), html, true);
        // Both halves of the condition are needed: the flag alone could be true for another
        // signature, while the text comparison ties the wait to exactly the one just set.
        QTRY_VERIFY(m_settings->hasHTMLSignature() && m_settings->htmlSignature() == html);
    }
    // Waits until the settings have dropped the signature again. Without the wait the next test
    // could open its window while the old signature was still in force and find it in the body.
    ~HtmlSignaturePrefs()
    {
        m_prefs->setValue(QStringLiteral("UseHTMLCompose"), QString(), true);
        m_prefs->setValue(QStringLiteral("HTMLSignatureData"), QString(), true);
        QTRY_VERIFY(!m_settings->hasHTMLSignature());
    }

private:
    // Borrowed from the agent, like the pointer in IdentityPrefs.
    PrefSettingsManager* m_prefs;
    // A shared pointer, so the settings that the destructor polls stay alive until it has
    // finished, whatever the manager does with its own reference.
    QSharedPointer<Kestrune::Mail::MailSettings> m_settings;
};

} // namespace

// One signed-in account serves the whole class, and init() brings it back to an empty state before
// each test function and each data row, so no test may count on what another left behind. Tests
// drive a real window and then compare three places: the window, the local tables through rows()
// and f.journal(), and the server through bobInbox() and f.serverMailbox(). A composer deletes
// itself when it closes, which is why most tests hold it in a QPointer and wait for that pointer
// to become null.
class TestMailWriter : public QObject
{
    Q_OBJECT

private:
    WriterTest::Fixture f;
    int m_serial = 0;

    // Opens an empty composer without a parent and shows it at once. The caller does not have to
    // delete it: the window goes when it closes, and init() or cleanupTestCase() deletes what is
    // still open. Tests about the caret or the window size do not use this helper, since they must
    // fill the window before it is first shown.
    MailWriterWidget* window()
    {
        MailWriterWidget* writer = MailWriterWidget::createMailWriterWidget(nullptr);
        writer->show();
        return writer;
    }

    /// A message with parts in alice's INBOX on the server, and as the window receives it.
    QSharedPointer<EMail> received(
        const QString& subject, const QByteArray& picture = QByteArrayLiteral("iVBORw0KGgo="))
    {
        // The id is raised before use and written into both the server's raw message and the local
        // mail, so that a reply's In-Reply-To can be compared with it.
        const QString messageId = QStringLiteral("<w%1@example.test>").arg(++m_serial);
        // The server hands out the UID, and the local mail takes it over below. The composer names
        // a stored part by mailbox, UID and part id, so a UID made up here would point at no
        // message.
        const int uid = f.server.server.deliverMessage(
            QStringLiteral("alice"), withParts(subject, messageId, picture), {}, "INBOX");
        // The local mail is put together by hand and not parsed from the raw text. Its subject,
        // addresses, HTML, part ids and content id therefore repeat what withParts() wrote;
        // whoever changes one of the two has to change the other, or the window would quote
        // something the server does not hold.
        auto email = QSharedPointer<EMail>::create();
        email->setMailboxName(QStringLiteral("INBOX"));
        email->setUID(uid);
        email->setSubject(subject);
        email->setMessageId(messageId);
        email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
        email->setTo(QStringLiteral("alice@example.test"));
        email->setCc(QStringLiteral("Carol <carol@example.test>, ALICE@Example.test"));
        email->setDateTime(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
        MIME html = MIME::asData(MimeType::Text, MimeSubtype::Html,
            QByteArrayLiteral("<p>See the <b>plan</b> <img src=\"cid:pic1@example.test\"></p>"),
            QStringLiteral("utf-8"));
        // Part ids follow the order of the parts in the raw message, starting at 1. The picture
        // test builds the address of part "3" from this numbering, and the attached file is asked
        // for as part "2".
        html.setPartID(QStringLiteral("1"));
        email->appendMime(html);
        email->appendMime(filePart(QStringLiteral("2"), QStringLiteral("notes.txt"), QStringLiteral("attachment")));
        email->appendMime(filePart(QStringLiteral("3"), QStringLiteral("pic.png"), QStringLiteral("inline"),
            QStringLiteral("pic1@example.test")));
        // Set before the insert, so the local row starts as a mail the server already has and not
        // as one still waiting to be sent.
        email->setObjectState(ObjectState::osSynced);
        MailDbProvider(f.mail).insert(email);
        return email;
    }

    /// The raw messages of bob's INBOX on the server.
    QList<QByteArray> bobInbox() const
    {
        // Reads the server's own store, so a message found here has really been delivered and is
        // not just noted by the client. The list keeps the mailbox's order; tests rely on that
        // when they take first() for one delivery and last() for the second.
        QList<QByteArray> raws;
        const auto inbox = f.server.server.mailbox(QStringLiteral("bob"), QStringLiteral("INBOX"));
        for (const auto& message : inbox->messages) {
            raws << message.raw;
        }
        return raws;
    }

    // Each row becomes one string with its columns joined by '|', so a whole result compares with
    // a list in one line: a Subject of "Plan for Monday" and an ObjectState of 1 give "Plan for
    // Monday|1". A NULL column reads as an empty string, and a statement that fails gives an empty
    // list, just as one without matches does.
    QStringList rows(const QString& sql) const
    {
        QStringList found;
        QSqlQuery query(f.mail);
        query.exec(sql);
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i) {
                values << query.value(i).toString();
            }
            found << values.join(QLatin1Char('|'));
        }
        return found;
    }

    /// Fills a new window for bob and presses Send.
    QPointer<MailWriterWidget> sendNew(const QString& subject, const QString& body)
    {
        // The recipient has to be in place before the click: Send is disabled without one, and
        // click() on a disabled button does nothing. The returned pointer may already be null or
        // become null soon, because a successful send closes and deletes the window, so callers
        // test it before they use it.
        QPointer<MailWriterWidget> writer = window();
        writer->setNew(body);
        writer->appendTo(QStringList { QStringLiteral("Bob <bob@example.test>") });
        writer->setSubject(subject);
        writer->form().toolButtonSend->click();
        return writer;
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions, so none of them needs to check that
    // the account is signed in.
    void initTestCase() { QVERIFY(f.startAsCurrent()); }
    // Qt Test calls this before each test function and again for each row of a data-driven one, so
    // every row starts with empty mailboxes and no open composer.
    void init()
    {
        f.resetAll();
        // Scripted refusals and injected faults belong to the server, not to a test. One that was
        // set up but not used up would otherwise answer the first request of the next test.
        f.server.server.clearScriptsAndFaults();
        // Minus one switches automatic saving off. autoSaveFollowsTheAccountsPeriod() leaves the
        // period at 120 seconds, and a timer running in a later test could add drafts that the
        // test does not expect.
        f.manager->getSettings()->setAutoSavePeriod(-1);
        // Deleted and not closed: close() on a window with unsaved changes opens the "Saving
        // changes" question, and nothing here would answer it.
        qDeleteAll(MailWriterWidget::openWidgets());
    }
    void cleanupTestCase()
    {
        // init() does not run after the last test, so the windows that test left open are removed
        // here, while the account they use still exists.
        qDeleteAll(MailWriterWidget::openWidgets());
        // The account registry keeps the account to the end.
        f.agent.release();
    }

    void windowIsBoundToTheCurrentAccount()
    {
        // The name and address expected below come from the account record that startAsCurrent()
        // filled in before the sign-in. The window finds the account by itself as the current one;
        // nothing is passed to it.
        MailWriterWidget* writer = window();
        QCOMPARE(writer->agent(), f.agent.get());
        QCOMPARE(writer->form().comboBoxFrom->currentText(), QStringLiteral("Alice Example <alice@example.test>"));
        QCOMPARE(writer->form().comboBoxFrom->currentData().toString(), QStringLiteral("alice@example.test"));
        QCOMPARE(writer->autoSaveTimer()->objectName(), QStringLiteral("AutoSaveTimer"));
        QVERIFY(!writer->form().frameCC->isVisible());
        // No recipient has been entered yet, and that alone keeps Send disabled.
        // sendChecksStopInOrder() goes round the button with a shortcut for this reason.
        QVERIFY(!writer->form().toolButtonSend->isEnabled());
        // One click opens both further address rows and takes the button itself away, so from the
        // window there is no second click that would hide the rows again.
        writer->form().toolButtonAdditionalTo->click();
        QVERIFY(writer->form().frameCC->isVisible() && writer->form().frameBCC->isVisible());
        QVERIFY(!writer->form().toolButtonAdditionalTo->isVisible());
        writer->form().lineEditSubject->setText(QStringLiteral("Plan"));
        // The title follows the subject while it is being typed, and an empty subject falls back
        // to a fixed title instead of leaving the title bar blank.
        QCOMPARE(writer->windowTitle(), QStringLiteral("Plan"));
        writer->form().lineEditSubject->clear();
        QCOMPARE(writer->windowTitle(), QStringLiteral("Maerlune"));
        // No own certificate: the security option is off and says why.
        QVERIFY(!writer->form().toolButtonEncryption->isEnabled());
        QCOMPARE(writer->form().toolButtonEncryption->toolTip(),
            QStringLiteral("This option is disabled because no certificates are installed."));
    }

    void sendsANewMessageThroughTheServer()
    {
        // A body line far beyond the limit of a mail line, with text outside ASCII.
        const QString longLine = QStringLiteral("Grüße ") + QString(1500, QLatin1Char('x')) + QStringLiteral(" €nd");
        // In UTF-8 the line takes 1514 bytes: 8 for the opening word and its blank, 1500 for the
        // run of x, and 6 for the end with its three-byte euro sign. With a limit of 998 it cannot
        // travel as one line, and the x run offers no blank to break at.
        QPointer<MailWriterWidget> writer = window();
        writer->setNew(QStringLiteral("<p>%1</p>").arg(longLine));
        writer->appendTo(QStringList { QStringLiteral("Bob <bob@example.test>") });
        // A line break inside a header value would end the header, so the subject has to leave as
        // one line. The break becomes a blank, which is checked both in the local Sent row and in
        // the raw message that bob receives.
        writer->setSubject(QStringLiteral("Plan\nfor Monday"));
        // A file of a stored message attached by reference.
        const auto source = received(QStringLiteral("Files"));
        // The file is named by mailbox, UID and part id, and filePart() gives it no bytes. The
        // source message must therefore exist on the server, which received() has seen to in the
        // line before.
        writer->setFiles(QStringLiteral("INBOX"), source->uid(),
            MimeCollection {
                filePart(QStringLiteral("2"), QStringLiteral("notes.txt"), QStringLiteral("attachment")) });
        QVERIFY(writer->attachmentsContainer()->isVisibleTo(writer));

        // The counter belongs to the class and keeps growing from test to test, so the check
        // compares with the value read just before the click and not with a fixed number.
        const int sounds = MailWriterWidget::outgoingSoundsStarted();
        writer->form().toolButtonSend->click();
        QCOMPARE(MailWriterWidget::outgoingSoundsStarted(), sounds + 1);
        QFile sound(QStringLiteral(":/Resources/Sounds/mail_outgoing.wav"));
        QVERIFY(sound.open(QIODevice::ReadOnly));
        // A WAV file opens with "RIFF", four bytes of length and "WAVE", twelve bytes in all. That
        // is why the same twelve bytes are tested at their start and at their end, with the length
        // left out.
        const QByteArray header = sound.read(12);
        QVERIFY(header.startsWith("RIFF") && header.endsWith("WAVE"));
        // Before the server has answered, the message is in the local Sent folder, new.
        QCOMPARE(rows("SELECT Subject, ObjectState FROM Mails WHERE Mailbox = 'Sent'"),
            QStringList { QStringLiteral("Plan for Monday|1") });
        // The window closes at once.
        QTRY_VERIFY(!writer);
        QTRY_COMPARE(f.requests(QStringLiteral("messageSubmit")).size(), 1);
        // The submission itself names the mailbox for the sender's copy.
        // recallIsSentWithoutACopyInSent() is the counterpart, where the same field has to be
        // absent.
        QVERIFY(f.requests(QStringLiteral("messageSubmit")).first().contains(QStringLiteral("targetMailbox=Sent")));
        QTRY_COMPARE(bobInbox().size(), 1);
        const QByteArray raw = bobInbox().first();
        // Inside "multipart/mixed" the first child is the message text in its two forms and the
        // last "text/plain" is notes.txt. Without an attached file the outer level would not be
        // there, as the reply test shows.
        QCOMPARE(WriterTest::mimeTree(raw),
            QStringLiteral("multipart/mixed[multipart/alternative[text/plain,text/html],text/plain]"));
        QVERIFY(raw.contains("Subject: Plan for Monday"));

        // The submitted text parts: UTF-8, no line above 998 bytes, nothing lost.
        QStringList texts;
        // Looks through the requests the server received, not the delivered message, because the
        // limit applies to the text parts as the client sends them.
        for (const auto& request : f.server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("messageSubmit")) {
                    WriterTest::mimeTexts(element, texts);
                }
            }
        }
        // Two means the plain text and the HTML. mimeTexts() passes over elements without text, so
        // the file that is attached by reference does not count.
        QCOMPARE(texts.size(), 2);
        for (const QString& text : qAsConst(texts)) {
            for (const QString& line : text.split(QStringLiteral("\r\n"))) {
                // Measured in UTF-8 bytes and not in characters; a line with umlauts or a euro
                // sign has more bytes than characters.
                QVERIFY2(line.toUtf8().size() <= 998, qPrintable(QString::number(line.toUtf8().size())));
            }
            // The breaks put in to keep the limit are taken out again, and then the long line must
            // be found in one piece. This shows that the folding neither loses nor adds a
            // character, also around the letters of more than one byte.
            QVERIFY(QString(text).remove(QStringLiteral("\r\n")).contains(longLine));
        }
        // The journal holds commands that the server has not confirmed. It runs empty after the
        // answer, so the wait also keeps this send from reaching into the next test.
        QTRY_COMPARE(f.journal(), QStringList());
        QTRY_COMPARE(f.serverMailbox(QStringLiteral("Sent")).messages.size(), 1);
    }

    void replyQuotesThreadsAndMarksTheMessage()
    {
        const auto source = received(QStringLiteral("Budget"));
        QPointer<MailWriterWidget> writer = window();
        // The recipient is set before setReply(), in the order the reply action uses. The tests of
        // a plain reply that do not send leave this step out.
        writer->setAddressTo(Kestrune::Mail::AddressCollection { source->getFrom() });
        writer->setReply(source);
        QCOMPARE(writer->subject(), QStringLiteral("Re: Budget"));
        QCOMPARE(writer->windowTitle(), QStringLiteral("Re: Budget"));
        const QString body = writer->getBody();
        // The expected line is built from what received() sets: sender Bob, 1 June 2026, 10:00.
        // The time comes first, then day, month and year with dots, and the address is escaped
        // because the quote is HTML. The quoted markup itself, such as the bold word, stays as it
        // was.
        QVERIFY2(body.contains(QStringLiteral("Bob &lt;bob@example.test&gt; at 10:00 01.06.2026 wrote:<br>")
                     + QStringLiteral("<blockquote type=\"cite\"><p>See the <b>plan</b>")),
            qPrintable(body));
        // The attachment of the source stays behind unless asked for; its picture comes along.
        QVERIFY(writer->form().toolButtonIncludeAttachments->isVisibleTo(writer) == !source->getFiles().isEmpty());
        // The two checks separate the source's parts by kind: pic.png is inline and belongs to the
        // quoted text, while notes.txt is an attachment and is left out until the user asks for
        // it.
        QVERIFY(writer->attachmentsContainer()->hasInlineAttachments());
        QVERIFY(!writer->attachmentsContainer()->hasAttachments());
        // A reply counts as changed from the start.
        QVERIFY(writer->hasChanged());

        writer->form().toolButtonSend->click();
        QTRY_VERIFY(!writer);
        QTRY_COMPARE(bobInbox().size(), 1);
        const QByteArray raw = bobInbox().first();
        // No "multipart/mixed" level appears, because nothing is attached. The picture sits with
        // the HTML in "multipart/related", so the plain text alternative stands apart from it.
        QCOMPARE(WriterTest::mimeTree(raw),
            QStringLiteral("multipart/alternative[text/plain,multipart/related[text/html,image/png]]"));
        // Carries the id that received() gave the source. Mail programs use this header to place
        // the answer in its conversation.
        QVERIFY(raw.contains("In-Reply-To: " + source->getMessageId().toUtf8()));
        QVERIFY(raw.contains("cid:pic1@example.test"));
        // The replied message is marked answered on the server.
        QTRY_VERIFY(
            f.serverMailbox(QStringLiteral("INBOX")).messages.first().flags.contains(QStringLiteral("Answered")));
    }

    // The quoted or forwarded text's pictures show in the editor: "cid:" points nowhere a web
    // view can load. A mail on the server names its part's address, which the send turns back
    // into the "cid:" of the picture it carries; a mail of the local archive gives the bytes.
    void quotedPicturesLoadInTheEditorAndTravelAsTheirParts_data()
    {
        // Two independent choices: how the source is quoted, and whether its picture's bytes are
        // at hand locally. The last two rows have the same values and differ only in their names,
        // which the test reads to choose where the mail comes from.
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("local");
        QTest::newRow("reply") << false << false;
        QTest::newRow("inline forward") << true << false;
        QTest::newRow("reply to an archived mail") << false << true;
        QTest::newRow("reply to a mail opened from a file") << false << true;
    }
    void quotedPicturesLoadInTheEditorAndTravelAsTheirParts()
    {
        QFETCH(bool, forward);
        QFETCH(bool, local);
        auto source = received(QStringLiteral("Pictures"));
        // The row's tag has to end in exactly these words; renaming the row in the data function
        // without changing this line would send it down the archive branch.
        if (QByteArray(QTest::currentDataTag()).endsWith("from a file")) {
            // An opened file's mail carries its pictures' bytes itself.
            source = QSharedPointer<EMail>::create(EMailFactory::create(
                "From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nSubject: Pictures\r\n"
                "Message-ID: <file@example.test>\r\nDate: Mon, 01 Jun 2026 10:00:00 +0000\r\nMIME-Version: 1.0\r\n"
                "Content-Type: multipart/related; boundary=\"r1\"\r\n\r\n"
                "--r1\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                "<p>See the <b>plan</b> <img src=\"cid:pic1@example.test\"></p>\r\n"
                "--r1\r\nContent-Type: image/png\r\nContent-ID: <pic1@example.test>\r\n"
                "Content-Disposition: inline; filename=\"pic.png\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                + QByteArrayLiteral("PNGBYTES").toBase64() + "\r\n--r1--\r\n"));
        } else if (local) {
            // The archive keeps the picture's bytes in its attachment table, not in the mail.
            QList<EmailAttachment> files;
            for (MIME part : source->getMIME()) {
                // Part 3 is the picture. Its bytes are handed to the archive as a separate file
                // next to the mail, so the window has to fetch them from there when it quotes the
                // stored mail.
                if (part.partID() == QLatin1String("3")) {
                    part.setValue(QByteArrayLiteral("PNGBYTES"));
                    files << EmailAttachment(part);
                }
            }
            const QString archive = BaseMailboxItem::localMailboxName() + QStringLiteral("/Pictures");
            QVERIFY(EmailLocalStorageSystem::instance()->storeEmails({ source }, archive, { files }));
            // From here on the test works with the mail as the archive returns it and no longer
            // with the one it stored. The state check after it confirms that this is a local mail,
            // which takes no part in syncing.
            const auto stored = EmailLocalStorageSystem::instance()->selectEmails(archive);
            QCOMPARE(stored.size(), 1);
            source = stored.first();
            QCOMPARE(source->getObjectState(), ObjectState::osIgnoreSync);
        }
        QPointer<MailWriterWidget> writer = window();
        writer->appendTo(QStringList { QStringLiteral("Bob <bob@example.test>") });
        if (forward) {
            writer->setForwardInline(source);
        } else {
            writer->setReply(source);
        }
        const QString body = writer->getBody();
        // The quote mark in front of "cid:" limits the check to attribute values. In every row the
        // editor's HTML must name something that a web view can load.
        QVERIFY2(!body.contains(QStringLiteral("\"cid:")), qPrintable(body));
        if (local) {
            // The bytes "PNGBYTES" are not a picture; they only have to come back unchanged, as
            // the base64 text "UE5HQllURVM=". The type is matched loosely and the blank after the
            // comma is part of the expected form. The encoded text has no character with a special
            // meaning in a regular expression, so it can go into the pattern unescaped.
            QVERIFY2(body.contains(
                         QRegularExpression(QStringLiteral("src=\"data:image/[a-z]+;base64, %1\"")
                                                .arg(QString::fromLatin1(QByteArrayLiteral("PNGBYTES").toBase64())))),
                qPrintable(body));
            // A local mail has no part on the server, so the checks of the address and of the sent
            // message apply only to the first two rows.
            return;
        }
        // Names mailbox view, UID, part id and content id, so it leads to one part of one stored
        // message. The comparison below escapes it, since inside an HTML attribute a character
        // such as "&" is written as an entity.
        const QString address = QString::fromLatin1(
            XIMSS::Urls::contentId(f.agent->getConnectionInfo(), Mailbox::fetchViewName(QStringLiteral("INBOX")),
                source->uid(), QStringLiteral("3"), QStringLiteral("pic1@example.test"))
                .toEncoded());
        QVERIFY2(body.contains(address.toHtmlEscaped()), qPrintable(body));
        writer->form().toolButtonSend->click();
        QTRY_VERIFY(!writer);
        QTRY_COMPARE(bobInbox().size(), 1);
        const QByteArray raw = bobInbox().first();
        // The address that served the editor belongs to alice's session and would be useless to
        // bob. On the way out it has to turn back into the content id of the picture that travels
        // with the message, and no trace of the session address may stay in the text.
        QVERIFY2(raw.contains("src=\"cid:pic1@example.test\""), raw.constData());
        QVERIFY(!raw.contains("/Session/"));
        // The closing bracket is left out on purpose of the match: it asks that the picture
        // follows the HTML in the related group, and leaves open what else the message contains,
        // since the rows reply and forward differently.
        QVERIFY(WriterTest::mimeTree(raw).contains(QStringLiteral("multipart/related[text/html,image/png")));
    }

    // What the user sees: the quoted original's inline picture is drawn in the editor, loaded
    // from the account's own copy of the part, not shown as a broken image.
    void quotedPictureIsDrawnInTheEditor_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("reply") << "reply";
        QTest::newRow("reply all") << "reply all";
        QTest::newRow("inline forward") << "forward";
    }
    void quotedPictureIsDrawnInTheEditor()
    {
        QFETCH(QString, mode);
        // A real picture is needed here, because the default bytes of received() are only a PNG
        // signature, which cannot be drawn. Its width of 6 is the number the editor has to report
        // in the end.
        QImage picture(6, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));
        const auto source = received(QStringLiteral("Photo"), png.toBase64());
        QPointer<MailWriterWidget> writer = window();
        if (mode == QLatin1String("reply")) {
            writer->setReply(source);
        } else if (mode == QLatin1String("reply all")) {
            writer->setReplyAll(source);
        } else {
            writer->setForwardInline(source);
        }
        writer->show();
        QWebFrame* frame = writer->form().richTextEdit->form().webView->page()->mainFrame();
        // The script tells three states apart: -1 when no image has an address with "/MIME/" in
        // it, 0 while such an image is still loading, and the picture's natural width once it is
        // complete. A broken image counts as complete with a width of 0, so the value 6 is reached
        // only by a picture that was fetched and decoded.
        const QString width
            = QStringLiteral("(function() { var shown = -1; for (var i = 0; i < document.images.length; ++i)"
                             " if (document.images[i].src.indexOf('/MIME/') >= 0)"
                             " shown = document.images[i].complete ? document.images[i].naturalWidth"
                             " : 0; return shown; })()");
        // Asked again and again, because the editor loads the picture after the quote has been put
        // in; the first answers may well be 0.
        QTRY_COMPARE_WITH_TIMEOUT(frame->evaluateJavaScript(width).toInt(), picture.width(), 5000);
        delete writer;
    }

    void replySubjects_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("expected");
        // The rows fix the rule for the prefix: "Re:" is recognised at the start of the subject,
        // in any letter case and with or without a blank after it, and is then not added again.
        // Further along in the subject it does not count, so "Budget Re: x" becomes "Re: Budget
        // Re: x". An empty subject gives the bare prefix.
        QTest::newRow("plain") << "Budget"
                               << "Re: Budget";
        QTest::newRow("has prefix") << "Re: Budget"
                                    << "Re: Budget";
        QTest::newRow("upper case, no blank") << "RE:Budget"
                                              << "RE:Budget";
        QTest::newRow("prefix later") << "Budget Re: x"
                                      << "Re: Budget Re: x";
        QTest::newRow("empty") << ""
                               << "Re: ";
    }
    void replySubjects()
    {
        QFETCH(QString, subject);
        QFETCH(QString, expected);
        // Has neither a body nor a row in the local tables; setReply() must cope with both, and
        // the subject is all that is compared.
        auto email = QSharedPointer<EMail>::create();
        email->setSubject(subject);
        email->setFrom(QStringLiteral("bob@example.test"), QString());
        MailWriterWidget* writer = window();
        writer->setReply(email);
        QCOMPARE(writer->subject(), expected);
    }

    void plainReplyIsQuotedAsText()
    {
        auto email = QSharedPointer<EMail>::create();
        email->setSubject(QStringLiteral("Numbers"));
        // The display name contains angle brackets of its own. In the quote line they have to be
        // escaped, or the editor would take "<Boss>" for a tag; the last check of this test looks
        // for the raw form.
        email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob <Boss>"));
        // Nine hours and five minutes were chosen for their single digits: the quote line has to
        // write them as "09:05".
        email->setDateTime(QDateTime(QDate(2026, 6, 1), QTime(9, 5)));
        // An empty HTML part does not count; the plain text is quoted, escaped.
        email->appendMime(
            MIME::asData(MimeType::Text, MimeSubtype::Html, QByteArrayLiteral("  "), QStringLiteral("utf-8")));
        // Markup inside a plain text message is just text. After escaping, "<script>" must show up
        // as characters in the quote and may not appear as an element in the editor's HTML.
        email->appendMime(MIME::asData(MimeType::Text, MimeSubtype::Plain,
            QByteArrayLiteral("a < b & <script>x</script>"), QStringLiteral("utf-8")));
        MailWriterWidget* writer = window();
        writer->setReply(email);
        const QString body = writer->getBody();
        QVERIFY2(body.contains(QStringLiteral("a &lt; b &amp; &lt;script&gt;x&lt;/script&gt;")), qPrintable(body));
        QVERIFY(!body.contains(QStringLiteral("<script>")));
        QVERIFY2(body.contains(QStringLiteral("at 09:05 01.06.2026 wrote:<br><blockquote type=\"cite\">")),
            qPrintable(body));
        QVERIFY(!body.contains(QStringLiteral("Bob <Boss>")));
    }

    void plainTextMessageCarriesOnlyItsText()
    {
        QPointer<MailWriterWidget> writer = window();
        writer->setNew(QStringLiteral("Just text"));
        // Turning formatting off asks first: it cannot be undone.
        WriterTest::BoxAnswers confirm({ QStringLiteral("OK") });
        // The question is modal, so this call comes back only after it has been answered. The
        // helper's timer does that every 20 ms from within the box's own event loop, which is why
        // the helper has to exist before the call.
        writer->form().richTextEdit->setFormattingEnable(false);
        QVERIFY(!writer->form().richTextEdit->isFormattingEnabled());
        writer->appendTo(QStringList { QStringLiteral("bob@example.test") });
        writer->setSubject(QStringLiteral("Plain"));
        writer->form().toolButtonSend->click();
        QTRY_COMPARE(bobInbox().size(), 1);
        // With formatting off there is a single form of the text, so the message is neither
        // "multipart/alternative" nor anything else with parts.
        QCOMPARE(WriterTest::mimeTree(bobInbox().first()), QStringLiteral("text/plain"));
    }

    void recallIsSentWithoutACopyInSent()
    {
        QPointer<MailWriterWidget> writer = window();
        writer->setNew(QString());
        // This id is what makes the message a recall of an earlier one. Everything else is filled
        // in as for any new message, so the missing copy in Sent must come from this call.
        writer->setRecallMessageId(QStringLiteral("<old@example.test>"));
        writer->setAddressTo(
            Kestrune::Mail::AddressCollection { Kestrune::Mail::Address::create(QStringLiteral("bob@example.test")) });
        writer->setSubject(QStringLiteral("Recall: Old"));
        writer->form().toolButtonSend->click();
        // Waits for the request first, because the check after it takes the first entry of the
        // list, and that is not allowed on an empty one.
        QTRY_COMPARE(f.requests(QStringLiteral("messageSubmit")).size(), 1);
        QVERIFY2(!f.requests(QStringLiteral("messageSubmit")).first().contains(QStringLiteral("targetMailbox")),
            qPrintable(f.requests(QStringLiteral("messageSubmit")).first()));
    }

    void replyToAllLeavesOutOwnAddresses()
    {
        const auto source = received(QStringLiteral("Team"));
        // Changes only the mail object in memory. With a Reply-To present, its two addresses make
        // up the To row.
        source->setReplyTo(QStringLiteral("Bob <bob@example.test>, list@example.test"));
        MailWriterWidget* writer = window();
        writer->setReplyAll(source);
        QStringList to = writer->to();
        // Sorted because the test is about who gets the reply and not about the order of the
        // entries.
        to.sort();
        QCOMPARE(to, (QStringList { QStringLiteral("Bob <bob@example.test>"), QStringLiteral("list@example.test") }));
        QCOMPARE(writer->cc(), QStringList { QStringLiteral("Carol <carol@example.test>") });
        QVERIFY(writer->form().frameCC->isVisibleTo(writer));
        QCOMPARE(writer->mode(), MailWriterWidget::Mode::ReplyAll);
    }

    void forwardSubjects()
    {
        const auto one = received(QStringLiteral("Fwd: Report"));
        MailWriterWidget* writer = window();
        writer->setForwardInline(one);
        // Unlike "Re:", the forward prefix is added even when the subject already begins with it.
        QCOMPARE(writer->subject(), QStringLiteral("Fwd: Fwd: Report"));
        QVERIFY(writer->getBody().contains(QStringLiteral("Forwarded E-mail")));
        // A forward counts as unchanged when it opens, so closing it straight away loses nothing
        // the user wrote. A reply and a mail about an event are treated the other way round.
        QVERIFY(!writer->hasChanged());

        MailWriterWidget* two = window();
        two->setForward({ one, received(QStringLiteral("Other")) });
        // With more than one mail there is no single subject to take over, so only the prefix is
        // set, and the mails are held as forwarded messages by the attachment container.
        QCOMPARE(two->subject(), QStringLiteral("Fwd: "));
        QCOMPARE(two->attachmentsContainer()->forwardedEmails().size(), 2);
        QVERIFY(!two->hasChanged());
    }

    void aMailAboutAnEventGoesToItsParticipants()
    {
        using namespace Kestrune::Calendars;
        using Kestrune::Mail::Address;
        using Kestrune::Mail::AddressCollection;
        auto event = QSharedPointer<CalendarEvent>::create();
        event->setSummary(QStringLiteral("Planning"));
        event->setDescription(QStringLiteral("Agenda:\n<b>budget</b>"));
        event->setOrganizer(Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")));
        // Alice is among the attendees on purpose: she is the account's own address and has to be
        // missing from the recipients later. The organizer is set apart from the attendees and
        // comes after them in To.
        event->setAttendees(AttendeeCollection(AddressCollection { Address(QStringLiteral("alice@example.test"), {}),
            Address(QStringLiteral("carol@example.test"), QStringLiteral("Carol")) }));
        // The event's high priority is expected to reappear as the pressed Important button of the
        // composer.
        event->setPriority(PriorityHigh);
        const auto source = received(QStringLiteral("Calendar item"));
        // Calendar name and UID point at the message that received() has just stored on the
        // server. The file below is only described by its part id, so sending it depends on these
        // two values being right.
        event->setCalendarName(QStringLiteral("INBOX"));
        event->setUid(int(source->uid()));
        event->setMimes(MimeCollection {
            filePart(QStringLiteral("2"), QStringLiteral("notes.txt"), QStringLiteral("attachment")) });

        // The calendar reaches the composer through the mail module's compose entry.
        EmailComposePayload payload;
        payload.event = event;
        EmailComposeSdkImplementation().compose(payload);
        // The entry point returns no window, so it is looked up among the open ones. That works
        // because init() has closed whatever was open before; the count of one guards the lookup
        // that follows.
        QCOMPARE(MailWriterWidget::openWidgets().size(), 1);
        QPointer<MailWriterWidget> writer = MailWriterWidget::openWidgets().first();
        QVERIFY(writer->isVisible());
        QCOMPARE(writer->mode(), MailWriterWidget::Mode::Event);
        QCOMPARE(writer->subject(), QStringLiteral("Planning"));
        // The attendees and then the organizer, without the account's own address.
        QCOMPARE(writer->to(),
            (QStringList { QStringLiteral("Carol <carol@example.test>"), QStringLiteral("Bob <bob@example.test>") }));
        // The description is text: its markup is shown, not applied.
        QVERIFY2(writer->getBody().contains(QStringLiteral("Agenda:<br>&lt;b&gt;budget&lt;/b&gt;")),
            qPrintable(writer->getBody()));
        QVERIFY(writer->form().toolButtonAttention->isChecked());
        QVERIFY(writer->attachmentsContainer()->isVisibleTo(writer));
        // Nothing of it is the user's yet, but closing asks all the same.
        QVERIFY(writer->hasChanged());

        writer->form().toolButtonSend->click();
        QTRY_VERIFY(!writer);
        QTRY_COMPARE(bobInbox().size(), 1);
        const QByteArray raw = bobInbox().first();
        // The event's summary has become the subject, and the delivered message shows that it
        // survived the send.
        QVERIFY(raw.contains("Subject: Planning"));
        // The event's file travels as a copy of the stored message's part.
        QVERIFY(raw.contains("notes.txt"));
        QVERIFY(!raw.contains("To: alice@example.test"));
        // The send is over, its copy in Sent, before the next test starts from a clean server.
        QTRY_COMPARE(f.journal(), QStringList());
        QTRY_COMPARE(f.serverMailbox(QStringLiteral("Sent")).messages.size(), 1);
    }

    void sendChecksStopInOrder_data()
    {
        // Each row gives the recipient entry, the text still in the To input and the subject, then
        // the buttons to press and the boxes expected, in order. The boxes have the form
        // "title|text" that BoxAnswers records, so a changed wording in the program shows up here.
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("typed"); ///< text left in the To input
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("sent");
        // The placeholder takes the bad entries, one per line: "not an address" and "nor this"
        // become two lines between the fixed sentences.
        const QString invalid = QStringLiteral("Invalid recipient|These recipients are not valid E-mail addresses:\n%1"
                                               "\n\nCorrect or remove them before sending.");
        QTest::newRow("no recipient")
            << ""
            << ""
            << "Hi" << QStringList { "OK" }
            << QStringList { "No recipient specified|You need to specify recipient before sending Email." } << false;
        QTest::newRow("empty subject, don't send")
            << "bob@example.test"
            << ""
            << "" << QStringList { "Don't Send" }
            << QStringList { "Empty Email subject|Do you really want to send this Email without a subject?" } << false;
        QTest::newRow("empty subject, send as is")
            << "bob@example.test"
            << ""
            << "" << QStringList { "Send As Is" }
            << QStringList { "Empty Email subject|Do you really want to send this Email without a subject?" } << true;
        // Two blanks are enough to pass: the question is asked for an empty subject only, so this
        // row expects no box at all.
        QTest::newRow("blank subject is a subject") << "bob@example.test"
                                                    << ""
                                                    << "  " << QStringList() << QStringList() << true;
        QTest::newRow("an address left typed in To is a recipient") << ""
                                                                    << "bob@example.test"
                                                                    << "Hi" << QStringList() << QStringList() << true;
        // Recipients that are no address stop the send before anything else is asked.
        QTest::newRow("text left typed in To is no address")
            << "bob@example.test"
            << "Bob at the office"
            << "" << QStringList { "OK" } << QStringList { invalid.arg(QStringLiteral("Bob at the office")) } << false;
        QTest::newRow("two entries that are no address")
            << "not an address"
            << "nor this"
            << "Hi" << QStringList { "OK" } << QStringList { invalid.arg(QStringLiteral("not an address\nnor this")) }
            << false;
    }
    void sendChecksStopInOrder()
    {
        QFETCH(QString, to);
        QFETCH(QString, typed);
        QFETCH(QString, subject);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, boxes);
        QFETCH(bool, sent);
        QPointer<MailWriterWidget> writer = window();
        writer->setNew(QStringLiteral("Text"));
        if (!to.isEmpty()) {
            writer->appendTo(QStringList { to });
        }
        // Written straight into the input and not confirmed with Return, so it is still loose text
        // when the send starts. The check has to look at it as well: a valid address there is
        // enough to send, and other text stops the message.
        writer->form().addressTo->form().lineEdit->setText(typed);
        writer->setSubject(subject);
        // Made before the shortcut is pressed, since the first box may open during that key event.
        // It lives to the end of the test, so it also answers a box that comes later.
        BoxAnswers answer(answers);
        const int sounds = MailWriterWidget::outgoingSoundsStarted();
        // Send stays disabled without a recipient; the shortcut reaches the same checks.
        QTest::keyClick(writer, Qt::Key_Return, Qt::ControlModifier);
        // Compares the whole list, so a box too many fails as well as one missing. In the row with
        // a bad entry and an empty subject a single box is expected, which fixes the order:
        // recipients first, subject second.
        QTRY_COMPARE(answer.seen, boxes);
        // The sound of a message leaving comes with the send only.
        QCOMPARE(MailWriterWidget::outgoingSoundsStarted(), sounds + (sent ? 1 : 0));
        if (sent) {
            QTRY_COMPARE(f.requests(QStringLiteral("messageSubmit")).size(), 1);
            QTRY_VERIFY(!writer);
        } else {
            // A stopped send leaves everything as it was: the window is open, nothing was
            // submitted, no row was written to Sent, and the message can still be saved as a
            // draft.
            QVERIFY(writer && writer->isVisible());
            QCOMPARE(f.requests(QStringLiteral("messageSubmit")), QStringList());
            QCOMPARE(rows("SELECT IID FROM Mails WHERE Mailbox = 'Sent'"), QStringList());
            QVERIFY(writer->form().toolButtonSave->isEnabled());
        }
    }

    void offlineSendWaitsInSentAndGoesOutAfterReconnect()
    {
        auto sent = f.manager->getMailbox(QStringLiteral("Sent"));
        // While the Sent folder counts as loading, the message is not submitted at once; it is
        // stored locally and queued. The test uses this to get the offline case without taking the
        // server away.
        sent->setState(Mailbox::Loading);
        QPointer<MailWriterWidget> writer = sendNew(QStringLiteral("Offline"), QStringLiteral("Written on a train"));
        QTRY_VERIFY(!writer);
        const QStringList local = rows("SELECT IID, ObjectState FROM Mails WHERE Mailbox = 'Sent'");
        QCOMPARE(local.size(), 1);
        // The row reads like "12|1"; the part before the bar is the local id. The journal entry
        // has to begin with the same id followed by "send", which ties the queued command to this
        // one message.
        const QString iid = local.first().section(QLatin1Char('|'), 0, 0);
        QTRY_COMPARE(f.journal().size(), 1);
        QVERIFY(f.journal().first().startsWith(iid + QStringLiteral(" send")));
        QCOMPARE(f.requests(QStringLiteral("messageSubmit")), QStringList());

        // The connection is back and the folder has been read again.
        sent->setState(Mailbox::Loaded);
        // Replays what is queued for the folder. The state has to be back to loaded first, since
        // the loading state is what held the message back.
        f.manager->synchronizer()->syncEmailCommands(sent);
        QTRY_COMPARE(f.requests(QStringLiteral("messageSubmit")).size(), 1);
        QTRY_COMPARE(bobInbox().size(), 1);
        // An empty journal together with one request and one message in bob's INBOX shows that the
        // replay neither lost the message nor sent it twice.
        QTRY_COMPARE(f.journal(), QStringList());
    }

    void refusedSendKeepsTheMessageWithItsError()
    {
        // The server answers the submission with an error instead of carrying it out. The reply is
        // scripted before the window is filled, so it is in place when the request arrives.
        f.server.server.scriptReply(
            QStringLiteral("messageSubmit"), XimssTest::ScriptedReply::error(500, "recipient unknown"));
        QPointer<MailWriterWidget> writer = sendNew(QStringLiteral("Refused"), QStringLiteral("Text"));
        QTRY_VERIFY(!writer);
        // The window closes as after any send; the refusal arrives later and is recorded on the
        // row in Sent, so the message is not lost although bob has nothing.
        QTRY_COMPARE(rows("SELECT ObjectState FROM Mails WHERE Mailbox = 'Sent'"), QStringList { "8" });
        QCOMPARE(bobInbox().size(), 0);
        const int iid = rows("SELECT IID FROM Mails WHERE Mailbox = 'Sent'").first().toInt();
        QCOMPARE(f.journal().size(), 1);

        // Opened again, the message shows the server's error.
        auto stored = QSharedPointer<EMail>::create();
        // Carries only the local id and the state, no error text. What the window shows must
        // therefore have been looked up by that id.
        stored->setIID(iid);
        stored->setObjectState(ObjectState::osError);
        MailWriterWidget* again = window();
        again->checkError(stored);
        QVERIFY(again->form().errorWidget->isVisibleTo(again));
        // The first letter is left out of the comparison, so the text matches whether or not it is
        // shown with a capital.
        QVERIFY2(again->form().errorWidget->errorText().contains(QStringLiteral("ecipient unknown")),
            qPrintable(again->form().errorWidget->errorText()));
    }

    // The toolbar as a person meets it: its buttons and texts in order, the option menus
    // with their items that stay open while toggled, and a Send icon that shows a
    // scheduled delivery.
    void toolbarButtonsAndOptionMenus()
    {
        // Seven days in seconds, 604800. A delay of 0 leaves the window without its scheduling
        // part, and the end of this test needs that part, so the value has to be set before the
        // window is made.
        f.manager->setMaxPostponeDelay(7 * 86400);
        QPointer<MailWriterWidget> writer = window();
        writer->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(writer));
        QStringList buttons;
        QLayout* row = writer->form().toolbar->layout();
        // Goes through the layout in its own order, which is the order on screen. Stretches and
        // other kinds of widget drop out at the cast, and a hidden button is still listed, as
        // "Include Attachments" is in a new message.
        for (int i = 0; i < row->count(); ++i)
            if (auto* button = qobject_cast<LibUi::ToolbarButton*>(row->itemAt(i)->widget()))
                buttons << button->text();
        QCOMPARE(
            buttons, (QStringList { "Save", "Attachments", "Include Attachments", "Secure", "Notification", "Send" }));
        QCOMPARE(writer->form().toolButtonAttention->text(), QStringLiteral("Important"));

        const auto items = [](LibUi::PopupMenu* menu) {
            QStringList texts;
            for (QAction* action : menu->actions())
                texts << action->text();
            return texts;
        };
        LibUi::PopupMenu* security = writer->form().toolButtonEncryption->menu();
        QCOMPARE(items(security), (QStringList { "Encrypt the email", "Sign the email" }));
        QVERIFY(!security->closeOnTrigger());
        QVERIFY(writer->form().toolButtonEncryption->isMenuButtonDecorative());

        LibUi::PopupMenu* notification = writer->form().toolButtonNotification->menu();
        QCOMPARE(items(notification), (QStringList { "Delivery Notification", "Read Notification" }));
        QVERIFY(!notification->closeOnTrigger());
        QVERIFY(!writer->form().toolButtonNotification->isChecked());
        // The second entry is the read notification. Triggering it twice has to switch it on and
        // off again, and the toolbar button shows as pressed exactly while it is on; the delivery
        // notification must not move with it.
        notification->actions().at(1)->trigger();
        QVERIFY(writer->isReadNotificationEnabled());
        QVERIFY(!writer->isDeliveryNotificationEnabled());
        QVERIFY(writer->form().toolButtonNotification->isChecked());
        notification->actions().at(1)->trigger();
        QVERIFY(!writer->isReadNotificationEnabled());
        QVERIFY(!writer->form().toolButtonNotification->isChecked());

        LibUi::ToolbarButton* send = writer->form().toolButtonSend;
        // A picture of the button serves as the comparison: it must change when scheduling is
        // ticked and be identical again when the tick is removed. Nothing else may alter the
        // button in between, or the last comparison fails.
        const QImage now = send->grab().toImage();
        auto* tick = writer->scheduledMailWriterWidget()->findChild<LibUi::Checkbox*>(QStringLiteral("cbScheduleSent"));
        QVERIFY(tick);
        tick->setChecked(true);
        QVERIFY(send->grab().toImage() != now);
        tick->setChecked(false);
        QCOMPARE(send->grab().toImage(), now);
        delete writer.data();
    }

    // Beside each address row a contact picker button appears while the row has focus;
    // contacts chosen in the picker go to the row that had focus last.
    void contactPickerFillsTheFocusedRow()
    {
        QPointer<MailWriterWidget> writer = window();
        writer->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(writer));
        // The Cc and Bcc rows are hidden in a new window. They have to be shown first, because a
        // hidden row cannot take the focus that makes its picker appear.
        writer->form().toolButtonAdditionalTo->click();
        // One button for each address row, in the order To, Cc, Bcc; the indexes 0, 1 and 2 below
        // follow it.
        const QList<QFontIconButton*> pickers = writer->contactPickerButtons();
        QCOMPARE(pickers.size(), 3);

        // Only the row with the focus shows its picker (a new message starts in To).
        writer->form().addressCc->setFocus();
        QTRY_VERIFY(pickers.at(1)->isVisible());
        QVERIFY(!pickers.at(0)->isVisible());
        QVERIFY(!pickers.at(2)->isVisible());
        QTest::mouseClick(pickers.at(1), Qt::LeftButton);
        QTRY_VERIFY(writer->contactSelectionPopup()->isVisible());
        // Sends the signal that a choice in the picker would send. By now the popup has been
        // opened, so the window has to remember which row had the focus before; the contact must
        // land in Cc, and To must stay empty.
        Q_EMIT writer->contactSelection()->selected(
            { Kestrune::Mail::Address(QStringLiteral("carol@example.test"), QStringLiteral("Carol")) });
        QCOMPARE(writer->cc().size(), 1);
        QVERIFY2(writer->cc().first().contains(QStringLiteral("carol@example.test")), qPrintable(writer->cc().first()));
        QVERIFY(writer->to().isEmpty());
        writer->contactSelectionPopup()->close();
        delete writer.data();
    }

    // The attachment button offers the computer's files and the file storage, and the
    // contacts module's cards once it is there.
    void attachmentMenuOffersItsSources()
    {
        QPointer<MailWriterWidget> writer = window();
        const auto items = [](LibUi::PopupMenu* menu) {
            QStringList texts;
            for (QAction* action : menu->actions())
                texts << action->text();
            return texts;
        };
        // Checked before any contacts handler is installed, which is what makes the list two
        // entries long.
        QCOMPARE(
            items(writer->form().toolButtonAttachments->menu()), (QStringList { "Local Computer", "File Storage" }));
        delete writer.data();

        // Plays the contacts module for the menu: once installed, it makes the third entry appear,
        // and when asked it hands over the path of a card file that the test has written.
        struct Cards : VCardHandler::Handler
        {
            QString path;
            bool openFromFile(const QString&) override { return false; }
            QFuture<QStringList> saveToFile(QWidget&) override
            {
                // The future is complete when it is returned. The order of the calls matters: a
                // result reported after reportFinished() would be ignored, and without
                // reportFinished() whoever waits for the future would wait for good.
                QFutureInterface<QStringList> saved;
                saved.reportStarted();
                saved.reportResult(QStringList { path });
                saved.reportFinished();
                return saved.future();
            }
        };
        QTemporaryDir folder;
        auto cards = QSharedPointer<Cards>::create();
        cards->path = folder.filePath(QStringLiteral("Carol.vcf"));
        // The card has to exist as a real file, since the composer attaches it by its path, and it
        // is closed first so that its content is on disk when it is read.
        QFile card(cards->path);
        QVERIFY(card.open(QIODevice::WriteOnly));
        card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Carol\r\nEND:VCARD\r\n");
        card.close();
        VCardHandler::Instance().installHandler(cards);
        // A new window is opened because the entry is expected in a menu made after the handler
        // was installed; the first window was deleted before that.
        writer = window();
        LibUi::PopupMenu* menu = writer->form().toolButtonAttachments->menu();
        QCOMPARE(items(menu), (QStringList { "Local Computer", "File Storage", "Contact" }));
        menu->actions().at(2)->trigger();
        // Two waits for two steps: the path is taken over once the handler's future delivers it,
        // and the container then shows the file as an attachment.
        QTRY_COMPARE(writer->attachments(), QStringList { cards->path });
        QTRY_VERIFY(writer->attachmentsContainer()->hasAttachments());
        // The handler registry is shared by the whole program. Left installed, the handler would
        // add the "Contact" entry to the windows of later tests and name a file that is gone with
        // its folder.
        VCardHandler::Instance().removeHandler(cards);
        delete writer.data();
    }

    void scheduledTimeInThePastIsRefused()
    {
        // A server that allows no delay gives a window without the scheduling part; the value is
        // read when the window is made, so the limit is raised before the next one.
        f.manager->setMaxPostponeDelay(0);
        QVERIFY(!window()->scheduledMailWriterWidget());
        f.manager->setMaxPostponeDelay(7 * 86400);
        QPointer<MailWriterWidget> writer = window();
        writer->setNew(QStringLiteral("Later"));
        writer->appendTo(QStringList { QStringLiteral("bob@example.test") });
        writer->setSubject(QStringLiteral("Later"));
        ScheduledMailWriterWidget* picker = writer->scheduledMailWriterWidget();
        QVERIFY(picker);
        // The composer stayed open for two hours: the moment picked then has passed by now.
        picker->startAt(QDateTime::currentDateTime().addSecs(-7200));
        // One hour ago lies after the picker's start of two hours ago, so the picker itself
        // accepts it. The refusal must then come from the check made at the time of sending.
        const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
        picker->findChild<QDateEdit*>(QStringLiteral("dateEdit"))->setDate(past.date());
        picker->findChild<QTimeEdit*>(QStringLiteral("timeEdit"))->setTime(past.time());
        // Setting a date and a time is enough to switch scheduling on; the tick itself is not
        // touched here.
        QVERIFY(picker->isScheduleSentToggled());
        BoxAnswers answer({ QStringLiteral("OK") });
        writer->form().toolButtonSend->click();
        QTRY_COMPARE(answer.seen.size(), 1);
        QVERIFY(answer.seen.first().startsWith(QStringLiteral("Scheduled delivery|The scheduled delivery time")));
        // The refused send keeps the window and writes no row to Sent, so the same window can be
        // given a new time and sent below.
        QVERIFY(writer);
        QCOMPARE(rows("SELECT IID FROM Mails WHERE Mailbox = 'Sent'"), QStringList());

        // A future time inside a minute goes out with the next whole minute as its delay.
        const QDateTime future = QDateTime::currentDateTime().addSecs(7200);
        // Two hours ahead is well inside the seven days allowed above, so neither limit gets in
        // the way of this second try.
        picker->findChild<QDateEdit*>(QStringLiteral("dateEdit"))->setDate(future.date());
        picker->findChild<QTimeEdit*>(QStringLiteral("timeEdit"))->setTime(future.time());
        writer->form().toolButtonSend->click();
        QTRY_VERIFY(!writer);
        QTRY_COMPARE(f.requests(QStringLiteral("messageSubmit")).size(), 1);
        QString delay;
        for (const auto& request : f.server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("messageSubmit")) {
                    // attributeBelow() searches the element and everything under it, so the test
                    // does not depend on where in the request the delay is written. If there is
                    // none, the string stays empty and the next check fails.
                    delay = WriterTest::attributeBelow(element, QStringLiteral("delay"));
                }
            }
        }
        // Whole minutes in UTC: "yyyyMMddThhmm00Z"; never earlier than the chosen moment.
        QVERIFY2(delay.endsWith(QStringLiteral("00Z")), qPrintable(delay));
        // Reads the value back in the exact form expected, for example "20260601T101500Z". The
        // letters T and Z stand in quotes because they are literal text, not date fields.
        const QDateTime sentDelay = QDateTime::fromString(delay, QStringLiteral("yyyyMMdd'T'hhmmss'Z'"));
        QVERIFY(sentDelay.isValid());
    }

    void draftsAreSavedReplacedAndRemoved()
    {
        QPointer<MailWriterWidget> writer = window();
        writer->setNew(QStringLiteral("First words"));
        // Text handed over by setNew() is the starting point and not a change. The recipient and
        // the subject added next are what turn the window into a changed one.
        QVERIFY(!writer->hasChanged());
        writer->appendTo(QStringList { QStringLiteral("bob@example.test") });
        writer->setSubject(QStringLiteral("Draft"));
        QVERIFY(writer->hasChanged());
        writer->form().toolButtonSave->click();
        // The waits follow the path of a save: the copy appears on the server first, the window
        // then learns of it and counts as unchanged, and the button is enabled again. The local id
        // is read only after that.
        QTRY_COMPARE(f.serverMailbox(QStringLiteral("Drafts")).messages.size(), 1);
        QTRY_VERIFY(!writer->hasChanged());
        QTRY_VERIFY(writer->form().toolButtonSave->isEnabled());
        // Kept to show that the window and the single row in the local Drafts folder are about the
        // same mail.
        const int iid = writer->currentEmail()->getIID();
        QCOMPARE(rows("SELECT IID FROM Mails WHERE Mailbox = 'Drafts'"), QStringList { QString::number(iid) });

        // A second save replaces the server copy and keeps the one local row.
        writer->setSubject(QStringLiteral("Draft 2"));
        writer->form().toolButtonSave->click();
        QTRY_VERIFY(!writer->hasChanged());
        // Still one message: the new copy takes the place of the first on the server, and locally
        // the same row carries the new subject.
        QTRY_COMPARE(f.serverMailbox(QStringLiteral("Drafts")).messages.size(), 1);
        QCOMPARE(rows("SELECT Subject FROM Mails WHERE Mailbox = 'Drafts'"), QStringList { "Draft 2" });

        // Sending it asks whether to keep the draft; deleting removes it here and there.
        BoxAnswers answer({ QStringLiteral("Delete draft") });
        // Opens the question about the draft, because this draft was saved by hand.
        // autoSavedDraftIsRemovedWithoutAsking() covers the other case.
        writer->form().toolButtonSend->click();
        QTRY_VERIFY(!writer);
        QCOMPARE(answer.seen,
            QStringList { QStringLiteral("Removing draft|Do you want to delete the draft after submitting?") });
        QTRY_COMPARE(bobInbox().size(), 1);
        // The draft is removed once the submission is answered: on a loaded machine that came
        // later than QTRY's five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(f.serverMailbox(QStringLiteral("Drafts")).messages.size(), 0, 20000);
    }

    // Sent while the answer to its last save is still on the way: the server already holds the
    // new copy of the draft, so the removal must wait for that answer and name the new copy; and
    // the answer belongs to the draft, never to the sent message's row.
    void aDraftSentWhileItsSaveIsAnsweredIsRemovedAndTheSentRowKeepsItsUid()
    {
        QPointer<MailWriterWidget> writer = window();
        writer->setNew(QStringLiteral("First words"));
        writer->appendTo(QStringList { QStringLiteral("bob@example.test") });
        writer->setSubject(QStringLiteral("Draft"));
        writer->form().toolButtonSave->click();
        QTRY_COMPARE(f.serverMailbox(QStringLiteral("Drafts")).messages.size(), 1);
        QTRY_VERIFY(writer->form().toolButtonSave->isEnabled());
        // The UID is the yardstick for the rest of the test: a later copy gets a higher one, so
        // comparing UIDs tells the copies apart even when only one exists at a time.
        const int firstUid = f.serverMailbox(QStringLiteral("Drafts")).messages.first().uid;
        // The server has the copy before the client has processed the answer. Waiting here makes
        // sure that the first save is complete and that the delay set next hits the second one
        // only.
        QTRY_COMPARE(writer->currentEmail()->uid(), firstUid);

        // Holds back the answer for 1.5 seconds while the server does the work at once. In that
        // gap the server has the new copy and the window still knows the old UID, which is the
        // state the test is about.
        f.server.server.injectFault(XimssTest::Fault::delay(1500).forTag(QStringLiteral("messageAppend")));
        writer->setSubject(QStringLiteral("Draft 2"));
        writer->form().toolButtonSave->click();
        // value(0) and not first(), because the mailbox may be empty for a moment while one copy
        // replaces the other; it then gives a default message instead of failing.
        QTRY_VERIFY(f.serverMailbox(QStringLiteral("Drafts")).messages.value(0).uid > firstUid);
        QCOMPARE(writer->currentEmail()->uid(), firstUid); // the answer is still held back

        BoxAnswers answer({ QStringLiteral("Delete draft") });
        // Pressed while the answer to the save is outstanding. The send must go through without
        // waiting for it, while the removal of the draft has to come after it.
        writer->form().toolButtonSend->click();
        QTRY_VERIFY(!writer);
        QTRY_COMPARE(bobInbox().size(), 1);
        // Longer than the usual five seconds, as the removal comes only after the delayed answer
        // and the submission.
        QTRY_COMPARE_WITH_TIMEOUT(f.serverMailbox(QStringLiteral("Drafts")).messages.size(), 0, 10000);
        QTRY_COMPARE(rows("SELECT IID FROM Mails WHERE Mailbox = 'Drafts'"), QStringList());
        // The sent message's row carries the UID of the Sent copy, not the draft's.
        QTRY_COMPARE(f.serverMailbox(QStringLiteral("Sent")).messages.size(), 1);
        // Drafts and Sent number their messages separately, so the row's UID is compared with what
        // the server's Sent folder really holds.
        const QString sentUid = QString::number(f.serverMailbox(QStringLiteral("Sent")).messages.first().uid);
        QTRY_COMPARE(rows("SELECT UID FROM Mails WHERE Mailbox = 'Sent'"), QStringList { sentUid });
    }

    // A save made while the answer to the draft's last save is still on the way (an automatic
    // save one period after the first, on a slow link) replaces the copy that save makes: the
    // server keeps one draft, the last one, and the send removes it. Before, the second save
    // named the copy the first one replaced, so the server kept both and the send removed only
    // the second.
    void aSaveMadeWhileTheLastIsUnansweredReplacesTheCopyItMakes()
    {
        QPointer<MailWriterWidget> writer = window();
        writer->setNew(QStringLiteral("Words"));
        writer->appendTo(QStringList { QStringLiteral("bob@example.test") });
        writer->setSubject(QStringLiteral("First save"));
        // Holds the answers to two saves until the test lets them go, which gives it control over
        // the order of events that a timed delay would not.
        f.server.server.injectFault(XimssTest::Fault::hold().forTag(QStringLiteral("messageAppend")).times(2));
        writer->form().toolButtonSave->click();
        // Once a reply is held, the server has carried out the first save and the client cannot
        // know it yet. Only then is the second save started.
        QTRY_COMPARE_WITH_TIMEOUT(f.server.server.heldReplies(), 1, 10000);
        writer->setSubject(QStringLiteral("Second save"));
        // Calls what the timer would call, so the test does not have to wait for a period to pass.
        writer->onAutoSaveTimeout();
        f.server.server.releaseHeldReplies();
        // The second save goes once the first is answered, and its queued row names the copy the
        // first one made: a replay after a restart replaces that copy and is not taken for done.
        QTRY_VERIFY(writer->currentEmail()->uid() > 0);
        // The UID that the first save produced, learned from the answer released above. The second
        // save has to replace exactly this copy.
        const QString firstCopy = QString::number(writer->currentEmail()->uid());
        // (the server holds the second one's answer, having made its copy)
        QTRY_VERIFY(f.serverMailbox(QStringLiteral("Drafts")).messages.value(0).uid > firstCopy.toInt());
        QCOMPARE(f.server.server.heldReplies(), 1);
        QCOMPARE(writer->currentEmail()->uid(), firstCopy.toInt());
        // The queued command stores the UID of the copy it replaces. It has to be that of the
        // first save, which did not exist yet when the second save was asked for, so the value
        // must have been filled in after the first answer.
        QCOMPARE(rows("SELECT Param FROM Mails_OfflineChanges WHERE Command = 'saveDraft'"), QStringList { firstCopy });
        // Lets the answer to the second save through; from here on nothing is held and the window
        // can catch up.
        f.server.server.releaseHeldReplies();

        // Lists the server's drafts by their content, as "Second save" or "First save", so that
        // the comparison below shows both how many copies there are and which one is left.
        const auto drafts = [this] {
            QStringList subjects;
            for (const auto& message : f.serverMailbox(QStringLiteral("Drafts")).messages)
                subjects << (message.raw.contains("Second save") ? QStringLiteral("Second save")
                                                                 : QStringLiteral("First save"));
            return subjects;
        };
        QTRY_VERIFY(writer->form().toolButtonSend->isEnabled());
        QTRY_VERIFY(drafts().contains(QStringLiteral("Second save")));
        // Both answers are in once the draft names the server's last copy.
        QTRY_COMPARE(writer->currentEmail()->uid(), f.serverMailbox(QStringLiteral("Drafts")).messages.last().uid);
        // One entry, the last one: the copy made by the first save has been replaced and not left
        // beside it.
        QCOMPARE(drafts(), QStringList { QStringLiteral("Second save") });
        // The row comes to the last content (the folder's report of the copies may come after).
        QTRY_COMPARE(rows("SELECT Subject FROM Mails WHERE Mailbox = 'Drafts'"), QStringList { "Second save" });

        BoxAnswers answer({ QStringLiteral("Delete draft") });
        // Ends the test the way a user would; an empty Drafts folder afterwards shows that no
        // stray copy was out of the send's reach.
        writer->form().toolButtonSend->click();
        QTRY_VERIFY(!writer);
        QTRY_COMPARE(bobInbox().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(f.serverMailbox(QStringLiteral("Drafts")).messages.size(), 0, 20000);
    }

    void autoSavedDraftIsRemovedWithoutAsking()
    {
        QPointer<MailWriterWidget> writer = window();
        writer->setNew(QStringLiteral("Words"));
        writer->appendTo(QStringList { QStringLiteral("bob@example.test") });
        writer->setSubject(QStringLiteral("Auto"));
        // One second, so that a real timer run fits into the test. The draft that appears next was
        // made without a press on Save.
        writer->onAutoSavePeriodChanged(1);
        QVERIFY(writer->autoSaveTimer()->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(f.serverMailbox(QStringLiteral("Drafts")).messages.size(), 1, 5000);
        // Stops the timer before the send, or another automatic save could start in the middle of
        // the checks.
        writer->onAutoSavePeriodChanged(-1);
        QTRY_VERIFY(writer->form().toolButtonSend->isEnabled());
        // An empty list of answers presses nothing, so a question would stay open and the window
        // with it. That the window closes shows that none was asked.
        BoxAnswers answer({});
        writer->form().toolButtonSend->click();
        QTRY_VERIFY(!writer);
        QCOMPARE(answer.seen, QStringList());
        QTRY_COMPARE(f.serverMailbox(QStringLiteral("Drafts")).messages.size(), 0);
    }

    void autoSavePeriods_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("active");
        // Periods are in seconds, and anything from zero down means off. Zero needs the rule most:
        // a timer with an interval of 0 fires on every pass of the event loop and would save
        // without end.
        QTest::newRow("off") << -1 << false;
        QTest::newRow("zero is off, not a busy loop") << 0 << false;
        QTest::newRow("negative") << -5 << false;
        QTest::newRow("thirty seconds") << 30 << true;
    }
    void autoSavePeriods()
    {
        QFETCH(int, seconds);
        QFETCH(bool, active);
        MailWriterWidget* writer = window();
        writer->onAutoSavePeriodChanged(seconds);
        QCOMPARE(writer->autoSaveTimer()->isActive(), active);
        if (active) {
            // The period is in seconds and the timer in milliseconds, so the row with 30 expects
            // 30000.
            QCOMPARE(writer->autoSaveTimer()->interval(), seconds * 1000);
        }
    }

    void autoSaveFollowsTheAccountsPeriod()
    {
        MailWriterWidget* writer = window();
        QVERIFY(!writer->autoSaveTimer()->isActive());
        // Changed while the window is already open: the window has to follow the account's setting
        // by itself. init() sets the period back before the next test.
        f.manager->getSettings()->setAutoSavePeriod(120);
        QTRY_VERIFY(writer->autoSaveTimer()->isActive());
        QCOMPARE(writer->autoSaveTimer()->interval(), 120000);
    }

    void signatureIsTheAccountsAndShownAsText()
    {
        auto* prefs = f.agent->getPlugin<PrefSettingsManager>();
        prefs->setValue(QStringLiteral("Signature"), QStringLiteral("Alice <b>&</b>\nExample"), false);
        // The preference reaches the mail settings a little later, and a window made before that
        // would still have no signature.
        QTRY_COMPARE(f.manager->getSettings()->plainSignature(), QStringLiteral("Alice <b>&</b>\nExample"));
        MailWriterWidget* writer = window();
        writer->setNew(QStringLiteral("<p>Hi</p>"));
        // The plain signature goes into an HTML body, so its tags and its ampersand are escaped
        // and its line break becomes "<br>". The check after it makes sure the raw form is not
        // there as well.
        QVERIFY2(writer->getBody().contains(QStringLiteral("Alice &lt;b&gt;&amp;&lt;/b&gt;<br>Example")),
            qPrintable(writer->getBody()));
        QVERIFY(!writer->getBody().contains(QStringLiteral("<b>&</b>")));
        // Cleared and waited for, since the signature is an account setting that init() does not
        // touch and that would show up in the bodies of later tests.
        prefs->setValue(QStringLiteral("Signature"), QString(), false);
        QTRY_COMPARE(f.manager->getSettings()->plainSignature(), QString());
    }

    void foreignDomainBanner()
    {
        MailWriterWidget* writer = window();
        QVERIFY(!writer->form().warningWidget->isVisibleTo(writer));
        // The account is in example.test, and so is bob: an address of the same domain brings no
        // warning.
        writer->form().addressTo->addAddress(Kestrune::Mail::Address::create(QStringLiteral("bob@example.test")));
        QVERIFY(!writer->form().warningWidget->isVisibleTo(writer));
        // One address of another domain is enough, even in the Bcc row, which is not shown at this
        // point. The user is warned about recipients that are easy to overlook.
        writer->form().addressBcc->addAddress(Kestrune::Mail::Address::create(QStringLiteral("eve@elsewhere.example")));
        QVERIFY(writer->form().warningWidget->isVisibleTo(writer));
        Q_EMIT writer->form().warningWidget->closed();
        QVERIFY(!writer->form().warningWidget->isVisibleTo(writer));
    }

    // ---- sender identities

    void fromBoxOffersTheIdentitiesAndKeepsTheDefaultOne_data()
    {
        QTest::addColumn<QString>("to");
        QTest::newRow("new message") << QString();
        // A reply starts from the account's default identity too, whatever address it was sent to.
        QTest::newRow("reply to a message sent to another identity") << "Sales <sales@example.test>";
    }
    void fromBoxOffersTheIdentitiesAndKeepsTheDefaultOne()
    {
        QFETCH(QString, to);
        // Made before the window, so that the From box already has the two extra identities when
        // the test reads it.
        IdentityPrefs identities(f);
        MailWriterWidget* writer = window();
        QComboBox* box = writer->form().comboBoxFrom;
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            // Joins what the user sees with the data behind it. The three entries differ in their
            // text but share the same data, since the identities belong to one account.
            items << box->itemText(i) + QLatin1Char('|') + box->itemData(i).toString();
        }
        QCOMPARE(items,
            QStringList({ QStringLiteral("Alice Example <alice@example.test>|alice@example.test"),
                QStringLiteral("Alice Work <alice.work@example.test>|alice@example.test"),
                QStringLiteral("Sales <sales@example.test>|alice@example.test") }));
        if (to.isEmpty()) {
            writer->setNew(QString());
        } else {
            auto email = QSharedPointer<EMail>::create();
            email->setSubject(QStringLiteral("Offer"));
            email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
            email->setTo(to);
            writer->setReply(email);
        }
        // Neither a new message nor the address the source was sent to moves the selection: the
        // first entry stays chosen. The mail to "Sales" in the second row is there to show this.
        QCOMPARE(box->currentText(), QStringLiteral("Alice Example <alice@example.test>"));
        QCOMPARE(writer->agent(), f.agent.get());
    }

    void chosenIdentityIsTheSentMessagesSender()
    {
        IdentityPrefs identities(f);
        auto email = QSharedPointer<EMail>::create();
        email->setSubject(QStringLiteral("Offer"));
        email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
        email->setTo(QStringLiteral("sales@example.test"));
        email->appendMime(MIME::asData(MimeType::Text, MimeSubtype::Plain, "Price?", QStringLiteral("utf-8")));
        QPointer<MailWriterWidget> writer = window();
        writer->setAddressTo(email->getFrom());
        writer->setReply(email);
        // Chosen by hand for the reply.
        writer->form().comboBoxFrom->setCurrentIndex(2);
        // Index 2 is the "UserFroms" entry of IdentityPrefs, after the account's own name and the
        // "UserFrom" one. The text is compared so that a changed order is noticed here and not in
        // the sent message.
        QCOMPARE(writer->form().comboBoxFrom->currentText(), QStringLiteral("Sales <sales@example.test>"));
        writer->form().toolButtonSend->click();
        QTRY_VERIFY(!writer);
        // "From" is a keyword in SQL and has to be quoted to be read as a column. The column has
        // the bare address; the name is found in the header of the delivered message.
        QCOMPARE(rows("SELECT \"From\" FROM Mails WHERE Mailbox = 'Sent'"),
            QStringList { QStringLiteral("sales@example.test") });
        QTRY_COMPARE(f.requests(QStringLiteral("messageSubmit")).size(), 1);
        QTRY_COMPARE(bobInbox().size(), 1);
        QVERIFY2(bobInbox().first().contains("From: Sales <sales@example.test>\r\n"), bobInbox().first().constData());

        // Picked by hand in a new message.
        writer = window();
        writer->setNew(QStringLiteral("<p>Hello</p>"));
        writer->form().comboBoxFrom->setCurrentIndex(1);
        // Another identity does not mean another account: the message still goes out through the
        // same agent.
        QCOMPARE(writer->agent(), f.agent.get());
        writer->appendTo(QStringList { QStringLiteral("Bob <bob@example.test>") });
        writer->setSubject(QStringLiteral("From work"));
        writer->form().toolButtonSend->click();
        QTRY_VERIFY(!writer);
        QTRY_COMPARE(bobInbox().size(), 2);
        // The first message of this test is still in bob's INBOX, so the new one is the last of
        // two.
        QVERIFY2(bobInbox().last().contains("From: Alice Work <alice.work@example.test>\r\n"),
            bobInbox().last().constData());
    }

    // ---- signature pictures

    void signaturePicturesTravelAsInlineParts()
    {
        // Two colours make two different pictures, so mixing them up or uploading one of them
        // twice would show in the ids.
        const QString first = pngDataUrl(Qt::red);
        const QString second = pngDataUrl(Qt::blue);
        HtmlSignaturePrefs signature(
            f, QStringLiteral("<div>Alice\n  Example</div><img src=\"%1\"> <img src=\"%2\">").arg(first, second));
        const QDir temporary(AppUtils::FileSystem::getTemporaryDirectory());
        // The directory is shared with whatever else runs, so the list is taken beforehand and
        // compared afterwards, instead of asking for no such file at all.
        const QStringList before = temporary.entryList({ QStringLiteral("signature-*.png") }, QDir::Files);

        QPointer<MailWriterWidget> writer = window();
        writer->setNew(QStringLiteral("<p>Hi</p>"));
        // Reads the container anew at each call, which lets the waits below use it as a condition.
        // The ids are sorted because the uploads may finish in either order.
        const auto inlineIds = [&writer]() {
            QStringList ids;
            for (const auto& upload : writer->attachmentsContainer()->uploadAttachments()) {
                if (upload.isInline) {
                    ids << upload.uploadId;
                }
            }
            ids.sort();
            return ids;
        };
        // Put in once both pictures are on the server, each as a link to its upload.
        QTRY_COMPARE(inlineIds().size(), 2);
        QTRY_COMPARE(writer->getBody().count(QStringLiteral("/DOWNLOAD/$UPLOAD$/")), 2);
        QString body = writer->getBody();
        // The signature was written with a line break and two blanks between the words; in the
        // editor they are joined by a single blank.
        QVERIFY2(body.contains(QStringLiteral("Alice Example")), qPrintable(body));
        QVERIFY(!body.contains(QStringLiteral("data:image")));
        for (const QString& id : inlineIds()) {
            QVERIFY2(body.contains(QStringLiteral("/DOWNLOAD/$UPLOAD$/") + id), qPrintable(body));
        }
        // The private copies are gone once uploaded.
        QTRY_COMPARE(temporary.entryList({ QStringLiteral("signature-*.png") }, QDir::Files), before);

        // Formatting off drops the pictures; on again uploads them anew.
        const QStringList firstIds = inlineIds();
        {
            // The helper lives in its own block, so it is gone before the later steps. The box
            // count is read at once, which works because the call returns only after the question
            // is closed.
            BoxAnswers answers({ QStringLiteral("OK") });
            writer->form().richTextEdit->setFormattingEnable(false);
            QCOMPARE(answers.seen.size(), 1);
        }
        QVERIFY(inlineIds().isEmpty());
        QVERIFY(!writer->getBody().contains(QStringLiteral("<img")));
        // Turning formatting on does not ask anything. It starts the uploads again, so the waits
        // after it are the same as for the first signature.
        writer->form().richTextEdit->setFormattingEnable(true);
        QTRY_COMPARE(inlineIds().size(), 2);
        QTRY_COMPARE(writer->getBody().count(QStringLiteral("/DOWNLOAD/$UPLOAD$/")), 2);
        for (const QString& id : inlineIds()) {
            QVERIFY(!firstIds.contains(id));
        }

        // The message carries them as its own inline parts, referred to by "cid:".
        writer->appendTo(QStringList { QStringLiteral("Bob <bob@example.test>") });
        writer->setSubject(QStringLiteral("Signed"));
        // Builds the message as a send would, but hands it back instead of submitting it, so its
        // parts can be looked at directly.
        const QSharedPointer<EMail> email = writer->performEmail();
        QVERIFY(email);
        QString html;
        QStringList pictures;
        // A lambda cannot name itself, so it is held in a std::function, which it captures by
        // reference to go down into the children. The walk gathers the HTML text and, for each
        // picture, its upload id and content id as "upload|content".
        std::function<void(const MimeCollection&)> walk = [&](const MimeCollection& parts) {
            for (const MIME& part : parts) {
                if (part.type() == MimeType::Text && part.subtype() == MimeSubtype::Html) {
                    html += QString::fromUtf8(part.value());
                } else if (part.type() == MimeType::Image) {
                    pictures << part.uploadID() + QLatin1Char('|') + part.contentID();
                }
                walk(part.children());
            }
        };
        walk(email->getMIME());
        QCOMPARE(pictures.size(), 2);
        for (const QString& picture : qAsConst(pictures)) {
            // The part before the bar must be one of the uploads in the window. The part after it
            // must occur in the HTML as a "cid:" reference, so each picture is carried by the
            // message and also used by it.
            QVERIFY(inlineIds().contains(picture.section(QLatin1Char('|'), 0, 0)));
            QVERIFY2(html.contains(QStringLiteral("cid:") + picture.section(QLatin1Char('|'), 1)), qPrintable(html));
        }
        // The upload links work in the editor only; none may be left in the text that goes out.
        QVERIFY(!html.contains(QStringLiteral("$UPLOAD$")));
    }

    void signaturePictureThatCannotBeUploadedStaysAsData()
    {
        // A picture whose data decodes to nothing cannot become a file: the signature goes
        // in at once, picture and all, and nothing waits for an upload.
        HtmlSignaturePrefs signature(f, QStringLiteral("<div>Alice</div><img src=\"data:image/png;base64,====\">"));
        MailWriterWidget* writer = window();
        writer->setNew(QStringLiteral("<p>Hi</p>"));
        // The signature may come in a little after setNew(), so its text is waited for, and only
        // then is it meaningful that no upload is running.
        QTRY_VERIFY(writer->getBody().contains(QStringLiteral("Alice")));
        QVERIFY(!writer->attachmentsContainer()->isLoading());
        QVERIFY(writer->attachmentsContainer()->uploadAttachments().isEmpty());
    }

    void continuedDraftKeepsItsFields()
    {
        auto draft = f.draft();
        draft->setCc(QStringLiteral("carol@example.test"));
        // Priority 1 is expected to come back as the pressed Important button, the same sign that
        // an event of high priority gives.
        draft->setPriority(1);
        draft->setFlagsString(QStringLiteral("Draft"));
        MailWriterWidget* writer = window();
        writer->setDraft(draft);
        QCOMPARE(writer->subject(), QStringLiteral("Plan"));
        QCOMPARE(writer->to(), QStringList { QStringLiteral("bob@example.test") });
        QCOMPARE(writer->cc().size(), 1);
        QVERIFY2(writer->cc().first().contains(QStringLiteral("carol@example.test")), qPrintable(writer->cc().first()));
        QVERIFY(writer->form().toolButtonAttention->isChecked());
        QVERIFY2(writer->getBody().startsWith(QStringLiteral("See you.<br>")), qPrintable(writer->getBody()));
        // Filling the fields from a stored draft is not a change, so opening and closing it asks
        // nothing.
        QVERIFY(!writer->hasChanged());
        // The window goes on with the same local row, so a later save updates the draft and does
        // not add a second one.
        QCOMPARE(writer->currentEmail()->getIID(), draft->getIID());
    }

    void closePromptSavesOrKeepsTheWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("drafts");
        // Only "Cancel" keeps the window. "Yes" and "No" both close it and differ in whether a
        // draft reaches the server.
        QTest::newRow("yes saves") << "Yes" << true << 1;
        QTest::newRow("no discards") << "No" << true << 0;
        QTest::newRow("cancel stays") << "Cancel" << false << 0;
    }
    void closePromptSavesOrKeepsTheWindow()
    {
        QFETCH(QString, button);
        QFETCH(bool, closed);
        QFETCH(int, drafts);
        QPointer<MailWriterWidget> writer = window();
        writer->setNew(QString());
        writer->setSubject(QStringLiteral("Unsaved"));
        // In place before close(), because the question opens inside that call and blocks until a
        // button is pressed.
        BoxAnswers answer({ button });
        writer->close();
        QTRY_COMPARE(answer.seen, QStringList { QStringLiteral("Saving changes|Save email changes and exit?") });
        // A closed window is deleted, so a null pointer means closed. Waiting on the comparison
        // serves both outcomes: the deletion may come a moment after the call.
        QTRY_COMPARE(writer.isNull(), closed);
        QTRY_COMPARE(f.serverMailbox(QStringLiteral("Drafts")).messages.size(), drafts);
    }

    void theCaretStartsInTheFirstFieldToFill_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("field");
        QTest::newRow("new message: To") << "new"
                                         << "to";
        QTest::newRow("recipient given: the subject") << "to"
                                                      << "subject";
        QTest::newRow("reply: the body") << "reply"
                                         << "body";
    }
    void theCaretStartsInTheFirstFieldToFill()
    {
        QFETCH(QString, mode);
        QFETCH(QString, field);
        // As the entry points do: made, filled, then shown.
        QPointer<MailWriterWidget> writer = MailWriterWidget::createMailWriterWidget(nullptr);
        if (mode == QLatin1String("reply")) {
            // The reply's recipient is given first, as the reply action does.
            writer->appendTo(QStringList { QStringLiteral("bob@example.test") });
            writer->setReply(received(QStringLiteral("Question")));
        } else {
            writer->setNew(QString());
            if (mode == QLatin1String("to")) {
                writer->appendTo(QStringList { QStringLiteral("bob@example.test") });
            }
        }
        writer->show();
        // An address row hands its focus on to an input inside it, so the proxy is what is
        // compared. The cast gives the branches of the conditional expression a common type, which
        // a line edit and a web view do not have by themselves.
        QWidget* expected = field == QLatin1String("to") ? writer->form().addressTo->focusProxy()
            : field == QLatin1String("subject")          ? static_cast<QWidget*>(writer->form().lineEditSubject)
                                                         : writer->form().richTextEdit->form().webView;
        // Asks the window for its focus widget and not the application, so the result does not
        // depend on the window being the active one. On failure the message names the widget that
        // has the focus instead.
        QTRY_VERIFY2(writer->focusWidget() == expected,
            qPrintable(writer->focusWidget() ? writer->focusWidget()->objectName() + QLatin1Char(' ')
                        + QLatin1String(writer->focusWidget()->metaObject()->className())
                                             : QStringLiteral("none")));
    }

    void ctrlTabLeavesTheBodyWhereTabIsTyped()
    {
        // Filled before it is shown: the caret starts in the body.
        QPointer<MailWriterWidget> writer = MailWriterWidget::createMailWriterWidget(nullptr);
        writer->setNew(QString());
        writer->appendTo(QStringList { QStringLiteral("bob@example.test") });
        writer->setSubject(QStringLiteral("Keys"));
        writer->show();
        // QApplication::focusWidget() knows a widget only in the active window, so the window is
        // activated and the test waits for that before it looks at the focus.
        writer->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(writer));
        QWidget* body = writer->form().richTextEdit->form().webView;
        QTRY_VERIFY2(QApplication::focusWidget() == body,
            QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        // Ctrl+Shift+Tab goes back to the subject, Return there comes back to the body.
        QTest::keyClick(body, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        // Tab on its own is a character in the body, so the combination with Ctrl is the way out
        // by keyboard. Backwards the target is fixed, the subject.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(writer->form().lineEditSubject));
        QTest::keyClick(writer->form().lineEditSubject, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), body);
        // Ctrl+Tab moves on out of the body.
        QTest::keyClick(body, Qt::Key_Tab, Qt::ControlModifier);
        // Which widget comes after the body is left open; it must be another one and still inside
        // this window, so that the focus does not get lost.
        QTRY_VERIFY(QApplication::focusWidget() != body);
        QVERIFY(writer->isAncestorOf(QApplication::focusWidget()));
    }

    // An address typed in To and Return: it becomes a chip and the caret goes on to the subject.
    void returnInAnAddressFieldKeepsTheTypedAddress()
    {
        QPointer<MailWriterWidget> writer = MailWriterWidget::createMailWriterWidget(nullptr);
        writer->setNew(QString());
        writer->show();
        writer->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(writer));
        // Keys have to be sent to the inner input that really receives them, not to the row around
        // it.
        QWidget* to = writer->form().addressTo->focusProxy();
        to->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), to);
        QTest::keyClicks(to, QStringLiteral("carol@example.test"));
        QTest::keyClick(to, Qt::Key_Return);
        QTRY_VERIFY2(QApplication::focusWidget() == writer->form().lineEditSubject,
            QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName() + QLatin1Char(' ')
                + QLatin1String(QApplication::focusWidget()->metaObject()->className()))
                                        : "none");
        QStringList chips;
        // Reads the finished entries of the row and not the text of its input. Exactly one entry
        // shows that Return took the address over once and did not drop it when the focus moved
        // on.
        for (const auto& address : writer->form().addressTo->getAddresses())
            chips << address.toString();
        QCOMPARE(chips, QStringList { QStringLiteral("carol@example.test") });
    }

    void theWindowFitsItsScreen()
    {
        // Every row shown: Cc and Bcc, the banner and the error strip; the body keeps only a
        // small minimum, so the window is never taller than the screen's free area.
        QPointer<MailWriterWidget> writer = MailWriterWidget::createMailWriterWidget(nullptr);
        writer->setNew(QString());
        // Opens the Cc and Bcc rows as the button would. Together with the banner and the error
        // strip this is the tallest form of the window, the one that would first outgrow a small
        // screen.
        writer->onAdditionalToToggled(true);
        writer->form().warningWidget->show();
        writer->form().errorWidget->setErrorText(QStringLiteral("A stored error"));
        writer->form().errorWidget->show();
        // Larger than the test screen in both directions, so the size must be cut down when the
        // window is shown.
        writer->resize(2000, 2000);
        writer->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(writer));
        const QRect available = writer->screen()->availableGeometry();
        // The minimum is checked apart from the actual height: if the rows alone demanded too
        // much, no resizing could make the window fit.
        QVERIFY2(
            writer->minimumSizeHint().height() < 500, qPrintable(QString::number(writer->minimumSizeHint().height())));
        QVERIFY2(writer->height() <= available.height(), qPrintable(QString::number(writer->height())));
        // As wide as the screen, unless the row of tools needs more (the test screen is 800 wide).
        QVERIFY2(writer->width() <= qMax(available.width(), writer->minimumWidth()),
            qPrintable(QStringLiteral("%1 %2").arg(writer->width()).arg(available.width())));
        // The top left corner must lie on the screen too, or the title bar could not be reached.
        QVERIFY(available.contains(writer->geometry().topLeft()));
    }

    void keptAsDraftWithoutAQuestion()
    {
        QPointer<MailWriterWidget> changed = window();
        changed->setNew(QString());
        changed->setSubject(QStringLiteral("Kept"));
        QPointer<MailWriterWidget> clean = window();
        clean->setNew(QString());
        changed->show();
        clean->show();
        WriterTest::BoxAnswers none({});
        QVERIFY(changed->keepAsDraftAndClose());
        // Both calls return true, yet one draft is expected: the window without changes has
        // nothing to keep and just closes.
        QVERIFY(clean->keepAsDraftAndClose());
        QTRY_VERIFY(changed.isNull() && clean.isNull());
        QTRY_COMPARE(f.serverMailbox(QStringLiteral("Drafts")).messages.size(), 1);
        QCOMPARE(none.seen, QStringList());
    }

    // What a signal's quit does with composers whose files are still uploading: it waits for
    // them, so that the drafts keep the files, for as long as its patience lasts.
    void keptAsDraftOnceItsUploadsAreIn()
    {
        MailWriterWidgetController controller;
        QTemporaryDir folder;
        // Writes a small file and returns its full path. The file object ends with the lambda,
        // which closes the file, so the upload finds its whole content.
        const auto writeFile = [&folder](const QString& name) {
            QFile file(folder.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write("The figures of the quarter\n");
            return file.fileName();
        };
        // Records what the callback reports. The count starts at 0 to tell how often it ran, and
        // "lost" starts at -1 so that a report of 0 can be told from no report.
        struct Kept
        {
            int calls = 0;
            int lost = -1;
        };
        // The callback writes into the given object through a reference, so that object has to
        // stay alive until the call has been made.
        const auto keepAll = [&controller](int patienceMs, Kept& kept) {
            controller.keepAllAsDraftsOnceUploaded(patienceMs, [&kept](int lost) {
                ++kept.calls;
                kept.lost = lost;
            });
        };
        const auto openWithFile = [this](const QString& subject, const QString& path) {
            QPointer<MailWriterWidget> writer = window();
            writer->setNew(QString());
            writer->setSubject(subject);
            writer->addAttachment(path);
            return writer;
        };
        // Finds a draft on the server by a text in it and gives its raw form, or an empty array
        // when there is none yet, which the waits below use as "not there".
        const auto draftWith = [this](const QString& subject) {
            for (const auto& message : f.serverMailbox(QStringLiteral("Drafts")).messages) {
                if (message.raw.contains(subject.toUtf8()))
                    return message.raw;
            }
            return QByteArray();
        };

        // The upload's answer comes late: the window stays until it has, and its draft has the file.
        f.server.server.injectFault(XimssTest::Fault::delay(1500).on(XimssTest::Endpoint::SessionResource).always());
        QPointer<MailWriterWidget> writer = openWithFile(QStringLiteral("Quarter"), writeFile("quarter.txt"));
        // The request is made only once the upload is really under way; otherwise the controller
        // would have nothing to wait for and finish at once.
        QTRY_VERIFY(writer->attachmentsContainer()->isUploading());
        Kept late;
        // A patience of one minute against an answer that takes 1.5 seconds: the end must come
        // from the upload and not from the time limit. Directly after the call nothing may have
        // been reported and the window must still be there.
        keepAll(60000, late);
        QCOMPARE(late.calls, 0);
        QVERIFY(writer);
        QTRY_COMPARE_WITH_TIMEOUT(late.calls, 1, 20000);
        QCOMPARE(late.lost, 0);
        QVERIFY(!writer || !writer->isVisible());
        QTRY_VERIFY(draftWith(QStringLiteral("Quarter")).contains("quarter.txt"));
        // The file's 27 bytes make 36 base64 characters, short enough for a single line, so the
        // encoded content can be searched for in one piece.
        QVERIFY(draftWith(QStringLiteral("Quarter")).contains(QByteArray("The figures of the quarter\n").toBase64()));

        // An upload that never ends: past the patience the draft is kept without the file.
        f.server.server.clearScriptsAndFaults();
        // The earlier delay was cleared first, so this fault alone decides: the upload gets no
        // answer at all and only the patience of 300 ms can end the wait.
        f.server.server.injectFault(XimssTest::Fault::noAnswer().on(XimssTest::Endpoint::SessionResource).always());
        writer = openWithFile(QStringLiteral("Stuck"), writeFile("stuck.txt"));
        QTRY_VERIFY(writer->attachmentsContainer()->isUploading());
        Kept patient;
        keepAll(300, patient);
        QCOMPARE(patient.calls, 0);
        QTRY_COMPARE(patient.calls, 1);
        // The draft itself was kept, so it does not count as lost, although the file that never
        // arrived is missing from it.
        QCOMPARE(patient.lost, 0);
        QTRY_VERIFY(!draftWith(QStringLiteral("Stuck")).isEmpty());
        QVERIFY(!draftWith(QStringLiteral("Stuck")).contains("stuck.txt"));

        // Asked again while it waits (a second signal): both end at once.
        writer = openWithFile(QStringLiteral("Twice"), writeFile("twice.txt"));
        QTRY_VERIFY(writer->attachmentsContainer()->isUploading());
        Kept first;
        Kept second;
        // The upload still gets no answer, as the fault is in force for this window too. The first
        // request is therefore sure to be waiting when the second comes in.
        keepAll(60000, first);
        QCOMPARE(first.calls, 0);
        keepAll(60000, second);
        // Checked without waiting: the second request ends the first and itself within the call,
        // and each callback runs once. Whoever asks twice does not have to sit out the patience.
        QCOMPARE(first.calls, 1);
        QCOMPARE(second.calls, 1);
        QTRY_VERIFY(!draftWith(QStringLiteral("Twice")).isEmpty());

        // Nothing uploading: kept at once.
        Kept none;
        keepAll(60000, none);
        // With no upload running the callback comes before the call returns, so a caller must be
        // ready for it at that moment.
        QCOMPARE(none.calls, 1);
        QCOMPARE(none.lost, 0);
        f.server.server.clearScriptsAndFaults();
    }

    void quitPromptOfOneChangedWindow()
    {
        QPointer<MailWriterWidget> changed = window();
        changed->setNew(QString());
        changed->setSubject(QStringLiteral("Quit"));
        QPointer<MailWriterWidget> clean = window();
        clean->setNew(QString());
        BoxAnswers answer({ QStringLiteral("No"), QStringLiteral("No") });
        for (MailWriterWidget* writer : MailWriterWidget::openWidgets()) {
            writer->onAboutToQuit();
        }
        QTRY_COMPARE(answer.seen.size(), 2);
        // Answered once, the window does not ask again when it closes.
        BoxAnswers none({});
        changed->close();
        QTRY_VERIFY(!changed);
        QCOMPARE(none.seen, QStringList());

        // With two changed windows, the windows leave the question to the controller.
        QPointer<MailWriterWidget> a = window();
        a->setNew(QString());
        a->setSubject(QStringLiteral("A"));
        // This window was the unchanged one until now. Its new subject makes it the second changed
        // window, and with two of them neither asks for itself.
        clean->setSubject(QStringLiteral("B"));
        BoxAnswers two({});
        a->onAboutToQuit();
        clean->onAboutToQuit();
        QTest::qWait(100); // proves that no window asks
        QCOMPARE(two.seen, QStringList());
    }

    // Pictures of the composer for looking at, light and dark, into $MAERLUNE_SCREENSHOT_DIR
    // (scripts/screenshots-composer.sh): the toolbar with its Notification menu open, the
    // attachment menu, the contact picker below the To row, and a scheduled Send.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        // Without the folder there is nowhere to put the pictures, so an ordinary run skips this
        // test instead of failing it.
        if (folder.isEmpty())
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        // The icons are drawn from the embedded icon font, which the program loads at its start.
        LibFontAwesome::InitializeResources();
        // Needed for the last picture, as a window made without an allowed delay has no scheduling
        // part to tick.
        f.manager->setMaxPostponeDelay(7 * 86400);
        // Takes the whole screen and not just the window, because menus and popups are windows of
        // their own and would be missing from a picture of the composer. Pending events are
        // handled first, so that the last change has been painted.
        const auto shoot = [&folder](const QString& name) {
            QCoreApplication::processEvents();
            QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name)));
        };
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            MainWindowTest::setTheme(theme);
            const QString prefix = theme == QLatin1String("Light") ? QStringLiteral("light-") : QStringLiteral("dark-");
            QPointer<MailWriterWidget> writer = window();
            writer->setNew(QStringLiteral("<p>Hello Bob,</p><p>the plan for Monday is attached.</p>"));
            writer->appendTo(QStringList { QStringLiteral("Bob <bob@example.test>") });
            writer->setSubject(QStringLiteral("Plan for Monday"));
            writer->move(40, 40);
            writer->resize(900, 640);
            writer->show();
            QVERIFY(MaerluneTest::waitForWindowExposed(writer));

            LibUi::ToolbarButton* notification = writer->form().toolButtonNotification;
            LibUi::PopupMenu* menu = notification->menu();
            // popup() returns at once, where exec() would block until the menu was closed and
            // leave no moment for the picture.
            menu->popup(notification->mapToGlobal(QPoint(0, notification->height())));
            QTRY_VERIFY(menu->isVisible());
            // Ticks the read notification so the picture shows a menu with a chosen entry; the
            // menu must stay open for it.
            menu->actions().at(1)->trigger();
            QVERIFY(menu->isVisible());
            shoot(prefix + QStringLiteral("composer-notification-menu.png"));
            menu->close();

            LibUi::PopupMenu* attach = writer->form().toolButtonAttachments->menu();
            attach->popup(writer->form().toolButtonAttachments->mapToGlobal(
                QPoint(0, writer->form().toolButtonAttachments->height())));
            QTRY_VERIFY(attach->isVisible());
            shoot(prefix + QStringLiteral("composer-attachment-menu.png"));
            attach->close();

            // The picker button exists for the row with the focus only, so the focus is given and
            // the button waited for before the click.
            writer->form().addressTo->setFocus();
            QTRY_VERIFY(writer->contactPickerButtons().first()->isVisible());
            QTest::mouseClick(writer->contactPickerButtons().first(), Qt::LeftButton);
            QTRY_VERIFY(writer->contactSelectionPopup()->isVisible());
            shoot(prefix + QStringLiteral("composer-contact-picker.png"));
            writer->contactSelectionPopup()->close();

            writer->scheduledMailWriterWidget()
                ->findChild<LibUi::Checkbox*>(QStringLiteral("cbScheduleSent"))
                ->setChecked(true);
            shoot(prefix + QStringLiteral("composer-scheduled.png"));
            // Deleted before the next theme is set, so each round starts with a window made under
            // its own theme; deleting also avoids the question about unsaved changes.
            delete writer.data();
        }
        // The theme holds for the whole program, so the light one is put back for whatever runs
        // afterwards.
        MainWindowTest::setTheme(QStringLiteral("Light"));
    }
};

// Creates the QApplication that widgets need and runs the test functions. The class is declared in
// a .cpp file and uses Q_OBJECT, so the generated .moc file has to be included after it.
QTEST_MAIN(TestMailWriter)
#include "tst_mailwriter.moc"
