// The feed connector over a real chat item: the selection and its transcript, links (the
// internal scheme, the ordinary ones, refused ones), mentions, the first link of a message and
// where an attachment is opened from.

#include "../ChatModelsTestSupport.h"
#include "Forms/ChatV2/DataClasses/File/DownloadTarget.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/MessageTextWindow.h"
#include "GlobalUrlHandler.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest/QtTest>

using namespace ChatModelsTest;

namespace {

// The same address names the chat and the sender of most messages, so the window title, the
// transcript heading and the logged warnings below all expect it.
const QString Bob = QStringLiteral("bob@example.test");

/// Takes every URL the dispatcher is offered.
class RecordingHandler : public GlobalUrlHandler::UrlHandler
{
public:
    // Notes the URL as text and returns true whatever it is, so a test tells what was dispatched
    // from the list alone.
    bool handle(const QUrl& url, QWidget*) const override
    {
        urls << url.toString();
        return true;
    }
    // Mutable because handle() is const in the interface and still has to add to the list.
    mutable QStringList urls;
};

} // namespace

/// Stands in for the desktop: records what it was asked to open.
class Desktop : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    // Has to be a slot: QDesktopServices calls its handler by name through the meta-object.
    // toLocalFile() gives a plain path that compares directly with the paths the tests build; a
    // URL that is not a local file would be noted as an empty string.
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

// One account, chat and connector are made afresh for each test and each data row, while the
// temporary folder and the two recorders last for the whole run. The recorders are therefore
// emptied in init().
class ChatQmlConnectorTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_temp;
    std::unique_ptr<Account> m_account;
    // Points into m_account, so it is valid only between init() and cleanup().
    ChatItem* m_chat = nullptr;
    std::unique_ptr<QWidget> m_pane;
    // Never deleted here: it is made with m_pane as its parent widget and is replaced together
    // with it.
    ChatQmlConnector* m_connector = nullptr;
    QSharedPointer<RecordingHandler> m_dispatch;
    Desktop m_desktop;

    // Puts the message into the current test's chat, so it can be called only after init() has set
    // m_chat.
    void add(const ChatV2::Message& m) { m_chat->messageModel()->createItem(m); }

private Q_SLOTS:
    void initTestCase()
    {
        // On Unix Qt takes its temporary folder from TMPDIR, so this has to come before any code
        // asks for that folder. Files stored there then land in m_temp and vanish with it.
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        m_dispatch = QSharedPointer<RecordingHandler>::create();
        GlobalUrlHandler::Register(m_dispatch);
        // From here on, opening a file: URL through QDesktopServices calls Desktop::open() instead
        // of starting a program. The other schemes are not affected.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_desktop, "open");
    }

    void init()
    {
        m_account = std::make_unique<Account>();
        m_chat = &m_account->add(chat(Bob));
        m_pane = std::make_unique<QWidget>();
        m_connector = new ChatQmlConnector(m_pane.get());
        m_connector->setChat(*m_chat);
        // Both recorders outlive a test; without this, a link opened by an earlier row would count
        // for the next one.
        m_dispatch->urls.clear();
        m_desktop.opened.clear();
    }

    void cleanup()
    {
        // The pane goes before the account, since the connector was given a reference to a chat
        // that lives in the account.
        m_pane.reset();
        m_account.reset();
    }

    void selectingTheSameIdTwiceKeepsOneEntryAndTellsBothTimes()
    {
        QSignalSpy changed(m_connector, &ChatQmlConnector::selectionChanged);
        m_connector->setSelection(5, true);
        m_connector->setSelection(5, true);
        // The signal comes for each call, also for the second one, which changes nothing. The list
        // still holds 5 once, so one deselection is enough to empty it.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(m_connector->messages(), QList<ChatV2::MessageId> { 5 });
        QVERIFY(m_connector->hasSelected());
        m_connector->setSelection(5, false);
        QVERIFY(!m_connector->hasSelected());
        m_connector->setSelection(6, true);
        m_connector->clearMessages();
        // The signal carries the selection as its first argument; after clearing, the last one
        // sent has to carry an empty list.
        QCOMPARE(changed.last().first().value<QList<ChatV2::MessageId>>(), QList<ChatV2::MessageId> {});
        QVERIFY(!m_connector->isSelected(6));
    }

    void threeSelectedMessagesMakeATranscriptInIdOrder()
    {
        // Messages are added as 3, 1, 2 and selected in that same order, so only sorting by id can
        // put "first" at the top.
        add(message(Bob, 3, Bob, QStringLiteral("third")));
        add(message(Bob, 1, QStringLiteral("alice@example.test"), QStringLiteral("first")));
        add(message(Bob, 2, Bob, QStringLiteral("second")));
        for (ChatV2::MessageId id : { 3, 1, 2 }) {
            m_connector->setSelection(id, true);
        }
        const QString text = m_connector->selectionTranscript(2);
        // A blank line parts the messages. None of the three texts has one of its own, so the
        // number of blocks is the number of messages.
        const QStringList blocks = text.split(QStringLiteral("\n\n"));
        QCOMPARE(blocks.size(), 3);
        QVERIFY2(blocks.at(0).endsWith(QStringLiteral("\nfirst")), qPrintable(blocks.at(0)));
        // A block starts with the sender and the date and ends with the text on a new line. The
        // check stops before the time of day.
        QVERIFY(blocks.at(1).startsWith(Bob + QStringLiteral(", 2 Jan 2026 at ")));
        QVERIFY(blocks.at(2).endsWith(QStringLiteral("\nthird")));
        QCOMPARE(text, text.trimmed());
        // With several messages selected, the copy is the whole transcript and not just message 2.
        m_connector->messageCopySelected(2);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    // With one message selected, the menu's message is copied, whichever is selected.
    void oneSelectedMessageCopiesTheMessageTheMenuWasOpenedOn()
    {
        add(message(Bob, 1, Bob, QStringLiteral("selected one")));
        add(message(Bob, 2, Bob, QStringLiteral("under the menu")));
        m_connector->setSelection(1, true);
        // The argument is 2 as in the test above, but with a single message selected it decides
        // what is copied: message 2, although 1 is the selected one.
        m_connector->messageCopySelected(2);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("under the menu"));
    }

    void linksOfMessages_data()
    {
        QTest::addColumn<QString>("link");
        // An invalid QVariant expects no jump at all, while QVariant(0) is valid and expects a
        // jump that carries 0.
        QTest::addColumn<QVariant>("jump"); // the id jumpToMessage carries, or none
        QTest::addColumn<bool>("dispatched"); // handed to the application's URL dispatch
        QTest::addColumn<bool>("refused");
        QTest::newRow("message link") << "mrln://message/42" << QVariant(42) << false << false;
        // "abc" is not a number and becomes 0, and the jump is still signalled. Receivers of
        // jumpToMessage have to cope with the id 0.
        QTest::newRow("message link without a number") << "mrln://message/abc" << QVariant(0) << false << false;
        // An internal link with an unknown host ends quietly: no jump, no dispatch and no refusal.
        QTest::newRow("other internal link") << "mrln://elsewhere/1" << QVariant() << false << false;
        // The internal scheme counts only in lower case. In capitals it is neither internal nor
        // one of the ordinary schemes, so it is refused.
        QTest::newRow("internal scheme in capitals") << "MRLN://message/42" << QVariant() << false << true;
        QTest::newRow("https") << "https://example.org/a?b=1" << QVariant() << true << false;
        QTest::newRow("http") << "http://example.org/" << QVariant() << true << false;
        QTest::newRow("mailto") << "mailto:carol@example.test" << QVariant() << true << false;
        // This row and the two after it are neither internal, web nor mail links. They must reach
        // neither the dispatch nor a jump, only linkRefused.
        QTest::newRow("javascript") << "javascript:alert(1)" << QVariant() << false << true;
        QTest::newRow("local file") << "file:///etc/passwd" << QVariant() << false << true;
        QTest::newRow("smb share") << "smb://server/share" << QVariant() << false << true;
    }

    void linksOfMessages()
    {
        QFETCH(QString, link);
        QFETCH(QVariant, jump);
        QFETCH(bool, dispatched);
        QFETCH(bool, refused);
        QSignalSpy jumps(m_connector, &ChatQmlConnector::jumpToMessage);
        QSignalSpy refusals(m_connector, &ChatQmlConnector::linkRefused);
        if (refused) {
            // Has to be set before the link is opened. It also makes the warning compulsory: Qt
            // Test fails a test whose expected message never comes.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused to open a link")));
        }
        m_connector->openUrl(link);
        QCOMPARE(jumps.count(), jump.isValid() ? 1 : 0);
        if (jump.isValid()) {
            QCOMPARE(jumps.first().first().toLongLong(), jump.toLongLong());
        }
        // Checked for every row, so an internal or refused link that also leaked into the dispatch
        // would fail here.
        QCOMPARE(!m_dispatch->urls.isEmpty(), dispatched);
        QCOMPARE(refusals.count(), refused ? 1 : 0);
    }

    // "Show more" of a 5 MB text: its whole text in a window of its own, in parts bounded in
    // characters and in lines, selectable, the parts together the text, "Copy all" the whole.
    void theWholeTextOfALongMessageOpensInBoundedParts_data()
    {
        QTest::addColumn<QString>("text");
        // Without a single line break, only the limit in characters can cut this text.
        QTest::newRow("5,000,005 characters on one line") << QString(5000005, QLatin1Char('x'));
        // Few characters but very many lines, so here the limit in lines does the cutting.
        QTest::newRow("100,000 line breaks") << QString(100000, QLatin1Char('\n'));
        // Each repeat is 8 UTF-16 units, two of them the surrogate pair of the emoji, which makes
        // 480,000 in all. A cut at a fixed count could land inside a pair.
        QTest::newRow("words and emoji") << QStringLiteral("word \U0001F600 ").repeated(60000);
    }
    void theWholeTextOfALongMessageOpensInBoundedParts()
    {
        QFETCH(QString, text);
        add(message(Bob, 7, Bob, text));
        // Counted first, so that the test can prove that exactly one window was added, and later
        // that it is gone.
        const auto before = QApplication::topLevelWidgets().size();
        m_connector->openUrl(QStringLiteral("mrln://text/7"));
        QWidget* found = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("messageTextWindow")) {
                found = widget;
            }
        }
        QVERIFY(found);
        QCOMPARE(QApplication::topLevelWidgets().size(), before + 1);
        auto* window = qobject_cast<MessageTextWindow*>(found);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), Bob);
        auto* edit = window->findChild<QPlainTextEdit*>(QStringLiteral("messageText"));
        QVERIFY(edit && edit->isReadOnly());
        QVERIFY(edit->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(window->partCount() > 1);
        QString joined;
        for (int part = 0; part < window->partCount(); ++part) {
            // Part 0 is shown on opening; each later part is reached by one click on the button,
            // in order.
            if (part > 0) {
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("nextPart")), Qt::LeftButton);
            }
            QCOMPARE(window->currentPart(), part);
            const QString shown = window->shownText();
            QVERIFY(shown.size() <= MessageTextWindow::PartCharacters);
            QVERIFY(shown.count(QLatin1Char('\n')) <= MessageTextWindow::PartLines);
            // A part that began with a low surrogate would mean that an emoji was cut in two. The
            // test for emptiness comes first because at(0) needs a character.
            QVERIFY(!shown.isEmpty() && !shown.at(0).isLowSurrogate());
            QCOMPARE(edit->toPlainText(), shown);
            joined += shown;
        }
        // The sizes are compared first, as a failure then prints two numbers. The plain == below
        // prints neither of the huge texts.
        QCOMPARE(joined.size(), text.size());
        QVERIFY(joined == text);
        // The last part is on show at this point, yet the copy has to be the whole text.
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("copyAll")), Qt::LeftButton);
        QVERIFY(QGuiApplication::clipboard()->text() == text);
        window->close();
        // topLevelWidgets() counts hidden widgets too, so the number drops only when the closed
        // window is really deleted. That may take a turn of the event loop, hence the wait.
        QTRY_COMPARE(QApplication::topLevelWidgets().size(), before);
    }

    void aShortTextOpensInOnePartAndAnUnknownMessageInNone()
    {
        add(message(Bob, 8, Bob, QStringLiteral("short")));
        // No message has the id 9, so no window is made and null is returned.
        QVERIFY(!m_connector->showWholeText(9));
        MessageTextWindow* window = m_connector->showWholeText(8);
        QVERIFY(window);
        QCOMPARE(window->partCount(), 1);
        QCOMPARE(window->shownText(), QStringLiteral("short"));
        QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("nextPart"))->isVisible());
        // This window is not closed as in the test above, so it is deleted by hand and does not
        // linger into the next tests.
        delete window;
    }

    void aMentionOpensTheCardOfTheUserAtTheSessionsDomain_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("address");
        QTest::newRow("bare user name") << "mrln://mention?userName=carol&displayName=Carol%20C"
                                        << "carol@example.test";
        // An address that already has a domain keeps it, here other.test.
        QTest::newRow("full address") << "mrln://mention?userName=dan@other.test&displayName=Dan"
                                      << "dan@other.test";
    }

    void aMentionOpensTheCardOfTheUserAtTheSessionsDomain()
    {
        QFETCH(QString, link);
        QFETCH(QString, address);
        QSignalSpy cards(m_connector, &ChatQmlConnector::userCardRequested);
        m_connector->openUrl(link);
        QCOMPARE(cards.count(), 1);
        // Only the address, the signal's first argument, is checked; the display name from the
        // link is not.
        QCOMPARE(cards.first().at(0).toString(), address);
    }

    void theFirstLinkOfAMessage()
    {
        ChatV2::Message withMention = message(Bob, 1, Bob, QStringLiteral("hi @carol"));
        // The last two values are start and length in the text: 3 and 6 mark "@carol" in "hi
        // @carol".
        withMention.objects = { { ChatV2::TextObject::mention, QStringLiteral("carol@example.test"), 3, 6 } };
        add(withMention);
        ChatV2::Message withLinks = message(Bob, 2, Bob, QStringLiteral("a b"));
        // The bold range stands before the links, so the first link is not simply the first
        // object. The two links cover "a" and "b".
        withLinks.objects = { { ChatV2::TextObject::bold, QString(), 0, 1 },
            { ChatV2::TextObject::link, QStringLiteral("https://first.example.org/"), 0, 1 },
            { ChatV2::TextObject::link, QStringLiteral("https://second.example.org/"), 2, 1 } };
        add(withLinks);
        // A marker: message 1 has a mention but no link, so copying its link must leave the
        // clipboard as it was.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        m_connector->copyLink(1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        m_connector->copyLink(2);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://first.example.org/"));
        m_connector->openLink(2);
        // A link opened from the menu takes the same dispatch as one clicked in the text.
        QCOMPARE(m_dispatch->urls, QStringList { QStringLiteral("https://first.example.org/") });
    }

    // Another attachment's file of the same name in the temporary folder is never opened in
    // place of this one: the download goes to the attachment's own folder.
    void anAttachmentIsOpenedFromItsOwnFolder()
    {
        ChatV2::Message m = message(Bob, 1, Bob, QStringLiteral("a file"));
        ChatV2::Attachment file;
        file.name = QStringLiteral("report.pdf");
        file.fileId = QStringLiteral("f-1");
        file.size = 10;
        file.type = QStringLiteral("application/pdf");
        m.files = { file };
        add(m);
        // A file with the attachment's name, but from elsewhere, is placed in the storage folder
        // beneath the TMPDIR set in initTestCase().
        QFile other(QDir(m_temp.path()).filePath(QStringLiteral("MaerluneStorage/report.pdf")));
        // Opening a file for writing does not create its folder, so the folder is made first.
        QDir().mkpath(QFileInfo(other).absolutePath());
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("someone else's");
        other.close();
        // Nothing here makes the folder of this path, and the open below fails without one, so
        // pathFor() has to return a path whose folder exists.
        const QString own = DownloadTarget::pathFor(Bob, file);
        QVERIFY(own != other.fileName());
        QFile ownFile(own);
        QVERIFY(ownFile.open(QIODevice::WriteOnly));
        ownFile.write("this one");
        ownFile.close();
        m_connector->fileOpen(1, QStringLiteral("f-1"));
        // The list is compared as a whole: the attachment's own file was opened, once, and nothing
        // else.
        QCOMPARE(m_desktop.opened, QStringList { own });
    }

    void missingMessagesAndAttachmentsAreOnlyLogged()
    {
        add(message(Bob, 1, Bob, QStringLiteral("no files")));
        // The text has to match exactly. The address appears twice in it, once in quotes and once
        // in brackets.
        QTest::ignoreMessage(
            QtWarningMsg, "Message '1' from chat 'bob@example.test' (bob@example.test) has no attachments!");
        m_connector->fileOpen(1, QStringLiteral("x"));
        ChatV2::Message m = message(Bob, 2, Bob);
        ChatV2::Attachment file;
        file.name = QStringLiteral("a.txt");
        file.fileId = QStringLiteral("f-2");
        m.files = { file };
        add(m);
        // Here the message has an attachment, but not the one asked for, which gives a different
        // warning from a message with none.
        QTest::ignoreMessage(QtWarningMsg,
            "Message '2' from chat 'bob@example.test' (bob@example.test) doesn't have attachment with id 'nope'!");
        m_connector->fileDownload(2, QStringLiteral("nope"));
        QVERIFY(m_desktop.opened.isEmpty());
    }
};

QTEST_MAIN(ChatQmlConnectorTest)
#include "tst_chatqmlconnector.moc"
