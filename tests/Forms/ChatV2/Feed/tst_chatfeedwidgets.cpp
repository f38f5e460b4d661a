// The conversation pane's smaller widgets offscreen: the chat header's status line and search
// field, the pinned-message pane, the delivery information panel, and the picture viewers
// against the loopback server (Save all under safe, unique names; closing the group photo viewer
// leaves the shared photo download running).

#include "FeedPaneTestSupport.h"

#include "../ChatModelsTestSupport.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/Widgets/BasicComponentWidgets/GroupPhotoViewerWindow.h"
#include "Forms/ChatV2/Widgets/BasicComponentWidgets/MediaViewerWindowChatV2.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatHeaderWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/MessageInfoWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/PinListWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/SelectionBar/MessageActionsWidget.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"

#include <LibUi/ToolbarButton.h>

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// Runs the header, the pinned pane and the delivery panel over chat items built in memory, and the
// picture viewers over an account signed in to a test server. The helpers before the class make
// the input: delivery records, encoded pictures, a server fixture and a queued answer to a file
// dialog. Slots with a _data twin run once per row of its table, which holds the input and the
// texts expected. Each test makes its own account or server, so the only state they share is what
// initTestCase sets for the process. Most checks read a widget right after a signal or call; the
// ones that depend on the server wait with QTRY macros.
ChatV2::MessageInfoAtom atom(const QString& user, qint32 state, const QString& realName = QString())
{
    ChatV2::MessageInfoAtom a;
    a.user = ChatV2::User(user, realName);
    a.state = state;
    return a;
}

/// Answers the next modal file dialog with @p path.
void answerFileDialog(const QString& path)
{
    // The zero timer fires once an event loop runs, which is the dialog's own while the caller is
    // blocked in it. So this has to be called before the call that opens the dialog, not after.
    QTimer::singleShot(0, [path]() {
        QFileDialog* dialog = nullptr;
        // The timer can fire before the dialog is up, so it is polled for; the condition itself
        // fills in the pointer used below.
        const bool opened = MaerluneTest::waitFor([&dialog]() {
            // Another modal widget, or none, gives null here and the wait goes on.
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr;
        });
        // When no file dialog comes, nothing is answered and the caller's own checks have to fail.
        if (opened && dialog) {
            dialog->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own accept() still runs.
            static_cast<QDialog*>(dialog)->accept();
        }
    });
}

// Encodes a picture of one colour in memory. PNG loses nothing, so a pixel read back has exactly
// this colour, which the save test checks.
QByteArray png(const QColor& colour, const QSize& size = QSize(30, 20), QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    // A new QImage of a given size holds undefined pixels until it is filled.
    image.fill(colour);
    // Declared before the buffer that writes into it, so that it outlives the buffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// A picture of 16 bits a channel, which no shown picture (8 bits) writes again as it came.
QByteArray greenPicture()
{
    // The save test calls this again to compare with the saved file, so the same call has to give
    // the same bytes.
    return png(Qt::green, QSize(80, 60), QImage::Format_RGBA64);
}

/// bob sends three pictures (one named with a path, two with the same name) and a text file.
QByteArray picturesFixture()
{
    // JSON has no type for raw bytes, so the contents travel as base64 text.
    const auto file = [](const QString& name, const QString& type, const QByteArray& bytes) {
        return QJsonObject { { QStringLiteral("name"), name }, { QStringLiteral("type"), type },
            { QStringLiteral("base64"), QString::fromLatin1(bytes.toBase64()) } };
    };
    // The order matters to the save test: the text file at index 2 makes file and page numbers
    // differ. Red, green and blue are files 0, 1 and 3 but pages 0, 1 and 2.
    const QJsonArray files { file(QStringLiteral("../../evil/pic.png"), QStringLiteral("image/png"), png(Qt::red)),
        file(QStringLiteral("pic.png"), QStringLiteral("image/png"), greenPicture()),
        file(QStringLiteral("notes.txt"), QStringLiteral("text/plain"), "not a picture"),
        file(QStringLiteral("pic.png"), QStringLiteral("image/png"), png(Qt::blue)) };
    // The password is made from the login: "alice" gets "alice-password".
    const auto account = [](const QString& login, const QString& name) {
        return QJsonObject { { QStringLiteral("login"), login },
            { QStringLiteral("password"), QString(login + QStringLiteral("-password")) },
            { QStringLiteral("realName"), name } };
    };
    // The chat's single message, which the save test reads back as message 1.
    const QJsonObject message { { QStringLiteral("from"), QStringLiteral("bob") },
        { QStringLiteral("body"), QStringLiteral("Pictures") }, { QStringLiteral("files"), files } };
    const QJsonObject chat { { QStringLiteral("users"), QJsonArray { QStringLiteral("alice"), QStringLiteral("bob") } },
        { QStringLiteral("messages"), QJsonArray { message } } };
    const QJsonObject root { { QStringLiteral("server"),
                                 QJsonObject { { QStringLiteral("domain"), QStringLiteral("example.test") },
                                     { QStringLiteral("messengerTaskName"), QStringLiteral("messenger") } } },
        { QStringLiteral("accounts"),
            QJsonArray { account(QStringLiteral("alice"), QStringLiteral("Alice Example")),
                account(QStringLiteral("bob"), QStringLiteral("Bob Example")) } },
        { QStringLiteral("chats"), QJsonArray { chat } } };
    return QJsonDocument(root).toJson();
}

} // namespace

// Qt Test calls the private slots: initTestCase first, then each test. A slot ending in _data is
// no test but fills the table for the slot of the same name.
class TestChatFeedWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any widget is made, so that texts depending on the default locale do not vary
        // with the machine's settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        FeedPaneTest::initProcess();
    }

    void headerStatusLine_data()
    {
        // kind selects the state that the test sets up; an empty page means that the status line
        // has to be hidden.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::newRow("chat with oneself: no status line") << "self"
                                                           << ""
                                                           << "";
        QTest::newRow("group: member count") << "group"
                                             << "pageMemberInfo"
                                             << "3 member(s)"; // no translation loaded: %n is replaced
        // The test makes bob type in this row as well, so the row proves which of the two states
        // is shown.
        QTest::newRow("history loading wins over typing") << "syncing"
                                                          << "pageLoading"
                                                          << "Chat history is loading";
        QTest::newRow("history incomplete: a notice, after typing") << "incomplete"
                                                                    << "pageHistoryIncomplete"
                                                                    << "Not all messages loaded";
        // The name begins with "incomplete" on purpose: the test matches that prefix for the sync
        // state and the full name for bob's typing.
        QTest::newRow("typing wins over the incomplete notice") << "incompleteTyping"
                                                                << "pageTyping"
                                                                << "typing";
        // Here bob is typing while carol is recording, and the recording is shown.
        QTest::newRow("recording wins over typing") << "recording"
                                                    << "pageRecording"
                                                    << "recording voice message";
        QTest::newRow("dialog: typing peer") << "typing"
                                             << "pageTyping"
                                             << "typing";
        // The test reports carol first and bob second, so the names expected are not in order of
        // arrival.
        QTest::newRow("group: names typing") << "groupTyping"
                                             << "pageTyping"
                                             << "bob@example.test, carol@example.test";
        QTest::newRow("dialog: online") << "online"
                                        << "pageOnlineStatus"
                                        << "Online";
    }
    void headerStatusLine()
    {
        QFETCH(QString, kind);
        QFETCH(QString, page);
        QFETCH(QString, text);
        ChatModelsTest::Account account;
        // True for both "group" and "groupTyping".
        const bool group = kind.startsWith(QLatin1String("group"));
        // The chat's name makes the case: the user's own address gives the chat with oneself,
        // bob's address a dialog.
        const QString name = kind == QLatin1String("self") ? QStringLiteral("alice@example.test")
            : group                                        ? QStringLiteral("team")
                                                           : QStringLiteral("bob@example.test");
        ChatV2::ChatInfo info = ChatModelsTest::chat(
            name, group ? ChatV2::ChatType::Group : ChatV2::ChatType::Dialog, QStringLiteral("Team"));
        // Set for dialogs too, where the expected texts show no count.
        info.setMemberCount(3);
        account.context().createChatContext(info);
        ChatItem& chat = account.add(info);
        account.context().setChat(&chat);
        if (kind == QLatin1String("syncing")) {
            chat.setSyncState(ChatItem::Syncing);
        }
        // Covers "incomplete" and "incompleteTyping".
        if (kind.startsWith(QLatin1String("incomplete"))) {
            chat.setSyncState(ChatItem::Incomplete);
        }
        // States are kept in the account's context under the chat's name, not on the chat item.
        const auto state = [&](const QString& user, ChatV2::State what) {
            account.context().setState(name, ChatV2::ChatState(ChatV2::User(user), 30, what));
        };
        if (kind == QLatin1String("syncing") || kind == QLatin1String("typing") || kind == QLatin1String("recording")
            || kind == QLatin1String("incompleteTyping")) {
            state(QStringLiteral("bob@example.test"), ChatV2::State::Typing);
        }
        if (kind == QLatin1String("recording")) {
            state(QStringLiteral("carol@example.test"), ChatV2::State::Recording);
        }
        // The reverse of the order in which the status line has to name them.
        if (kind == QLatin1String("groupTyping")) {
            state(QStringLiteral("carol@example.test"), ChatV2::State::Typing);
            state(QStringLiteral("bob@example.test"), ChatV2::State::Typing);
        }
        if (kind == QLatin1String("online")) {
            account.context().setStatus(QStringLiteral("bob@example.test"), ChatV2::UserStatus(true));
        }
        // Made only after the states are set: this checks what setChat reads from an existing
        // state, not how the header follows later changes.
        ChatHeaderWidget header;
        header.setContext(&account.context());
        header.setChat(&chat);
        QCOMPARE(header.chatNameText(), chat.displayName());
        QCOMPARE(header.isStatusVisible(), !page.isEmpty());
        // While the line is hidden, its page and text are left unchecked.
        if (!page.isEmpty()) {
            QCOMPARE(header.statusPage(), page);
            QCOMPARE(header.statusText(), text);
        }
    }

    // Names from others read in their stored order: "Carol" U+202E "fdp.exe" U+202C read "Carol exe.pdf".
    void headerNamesReadInTheirStoredOrder()
    {
        ChatModelsTest::Account account;
        // U+202E turns the letters after it right to left and U+202C ends that. Both marks have to
        // go while the letters stay, giving "Carol fdp.exe".
        ChatV2::ChatInfo info = ChatModelsTest::chat(
            QStringLiteral("team"), ChatV2::ChatType::Group, QStringLiteral("Carol \u202Efdp.exe\u202C"));
        account.context().createChatContext(info);
        ChatItem& chat = account.add(info);
        account.context().setChat(&chat);
        // This address has an opening mark without a closing one, so the mark has to be dropped
        // even when unpaired. The chat is a group because a group's typing line names the user.
        account.context().setState(QStringLiteral("team"),
            ChatV2::ChatState(ChatV2::User(QStringLiteral("\u202Emoc.elpmaxe@bob")), 30, ChatV2::State::Typing));
        ChatHeaderWidget header;
        header.setContext(&account.context());
        header.setChat(&chat);
        QCOMPARE(header.chatNameText(), QStringLiteral("Carol fdp.exe"));
        QCOMPARE(header.statusPage(), QStringLiteral("pageTyping"));
        QCOMPARE(header.statusText(), QStringLiteral("moc.elpmaxe@bob"));
    }

    void headerSearchAndClicks()
    {
        ChatModelsTest::Account account;
        ChatItem& chat = account.add(ChatModelsTest::chat(QStringLiteral("bob@example.test")));
        ChatHeaderWidget header;
        // Attached before the header has a chat, so that a click sent too early would be counted.
        QSignalSpy clicks(&header, &ChatHeaderWidget::clicked);
        // Before it has a context and a chat the header does nothing.
        QTest::mouseClick(&header, Qt::LeftButton);
        QCOMPARE(clicks.size(), 0);
        header.setContext(&account.context());
        header.setChat(&chat);
        // Only the left button counts as a click on the header.
        QTest::mouseClick(&header, Qt::RightButton);
        QCOMPARE(clicks.size(), 0);
        QTest::mouseClick(&header, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);

        QSignalSpy starts(&header, &ChatHeaderWidget::searchStart);
        QSignalSpy closes(&header, &ChatHeaderWidget::searchClosed);
        header.closeSearch(); // already closed: closed once more, nothing searched
        QCOMPARE(closes.size(), 1);
        QCOMPARE(starts.size(), 0);
        header.show();
        header.searchButton()->click();
        QVERIFY(header.isSearchOpen());
        QTest::keyClicks(header.searchField()->getLineEdit(), QStringLiteral("abc"));
        QTest::keyClick(header.searchField()->getLineEdit(), Qt::Key_Return);
        QStringList texts;
        // The text searched for is the signal's first argument.
        for (const auto& args : starts) {
            texts << args.at(0).toString();
        }
        // Each key searches for the text so far, and Return searches for the full text once more,
        // hence "abc" twice.
        QCOMPARE(texts, QStringList({ "a", "ab", "abc", "abc" }));
        header.closeSearch();
        // Closing an open search sends one more searchStart, with an empty text; closing the one
        // already closed sent none.
        QCOMPARE(starts.last().at(0).toString(), QString());
        // One from the close before the search was opened and one from this close.
        QCOMPARE(closes.size(), 2);
        QVERIFY(!header.isSearchOpen());

        // A null chat leaves the previous one shown and no longer follows it.
        header.setChat(nullptr);
        // Emitted by hand without renaming the chat: a header still connected to it would now show
        // "Renamed".
        Q_EMIT chat.displayNameChanged(QStringLiteral("Renamed"));
        QCOMPARE(header.chatNameText(), QStringLiteral("bob@example.test"));
    }

    void thePinnedPaneClosesWithTheLastPinAndReportsSelections()
    {
        ChatModelsTest::Account account;
        ChatV2::ChatInfo info = ChatModelsTest::chat(QStringLiteral("bob@example.test"));
        // The pinned ids in the chat's info and the messages in its pinned model are separate, so
        // the test fills both with the same two ids.
        info.setPinnedMessages({ 3, 7 });
        ChatItem& chat = account.add(info);
        for (qint64 id : { 3, 7 }) {
            ChatV2::Message m = ChatModelsTest::message(chat.chatName(), id, QStringLiteral("bob@example.test"));
            m.pinned = true;
            chat.pinnedModel()->createItem(m);
        }
        PinListWidget pane;
        pane.setChat(chat);
        QCOMPARE(pane.counterText(), QStringLiteral("2 Pinned Message(s)"));
        QVERIFY(!pane.isSearchButtonVisible());
        QVERIFY(!pane.isActionBarShown());

        QSignalSpy forwards(&pane, &PinListWidget::forwardMessages);
        QSignalSpy removes(&pane, &PinListWidget::removeMessages);
        // Emitting the connector's signals plays the part of the pinned feed. The pane has to pass
        // each single id on as a list of one.
        Q_EMIT pane.connector()->messageForward(7);
        Q_EMIT pane.connector()->messageRemove(3);
        QCOMPARE(forwards.last().at(0).value<ChatV2::MessageIds>(), ChatV2::MessageIds({ 7 }));
        QCOMPARE(removes.last().at(0).value<ChatV2::MessageIds>(), ChatV2::MessageIds({ 3 }));
        // Any selection brings the action bar and an empty one takes it away.
        Q_EMIT pane.connector()->selectionChanged({ 7, 3 });
        QVERIFY(pane.isActionBarShown());
        Q_EMIT pane.connector()->selectionChanged({});
        QVERIFY(!pane.isActionBarShown());

        // The delivery item of the pinned feed gets its answer at once (there are no records here).
        QSignalSpy answered(pane.connector(), &ChatQmlConnector::messageInfoReceived);
        Q_EMIT pane.connector()->getMessageInfo(7);
        // Checked with no wait: the answer has to come within the emit itself.
        QCOMPARE(answered.size(), 1);

        QSignalSpy closes(&pane, &PinListWidget::requestClose);
        // The chat is changed before the signal is sent, so that a slot which reads the chat finds
        // no pins. Both steps together may ask for closing only once.
        info.setPinnedMessages({});
        chat.setChat(info);
        Q_EMIT chat.pinnedMessagesChanged({});
        QCOMPARE(closes.size(), 1);
        // With the last pin gone the pane asks to be closed and leaves its old count, instead of
        // showing zero.
        QCOMPARE(pane.counterText(), QStringLiteral("2 Pinned Message(s)"));
    }

    void deliveryInformationLists_data()
    {
        QTest::addColumn<QList<ChatV2::MessageInfoAtom>>("atoms");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("delivered");
        QTest::addColumn<bool>("deliveredShown");
        using A = ChatV2::MessageInfoAtom;
        // a@x has a record of each kind and is listed as read only.
        QTest::newRow("read beats delivered")
            << QList<A> { atom("a@x", A::Read), atom("b@x", A::Delivered), atom("a@x", A::Delivered) }
            << QStringList { "a@x" } << QStringList { "b@x" } << true;
        // Leaving out a@x's delivery empties the delivered list, and since someone has read the
        // message the section is hidden.
        QTest::newRow("everyone read: no delivered section")
            << QList<A> { atom("a@x", A::Read), atom("a@x", A::Delivered) } << QStringList { "a@x" } << QStringList {}
            << false;
        // An empty delivered list alone does not hide the section: with no reader either, it stays
        // and shows its placeholder.
        QTest::newRow("nothing at all") << QList<A> {} << QStringList {} << QStringList {} << true;
        QTest::newRow("letter case tells users apart") << QList<A> { atom("A@x", A::Read), atom("a@x", A::Delivered) }
                                                       << QStringList { "A@x" } << QStringList { "a@x" } << true;
        // Ordered by address these would be w, y, z; by name, Anna, bert, carl, they are y, z, w.
        QTest::newRow("ordered by display name, any case")
            << QList<A> { atom("z@x", A::Read, "bert"), atom("y@x", A::Read, "Anna"), atom("w@x", A::Read, "carl") }
            << QStringList { "y@x", "z@x", "w@x" } << QStringList {} << false;
    }
    void deliveryInformationLists()
    {
        QFETCH(QList<ChatV2::MessageInfoAtom>, atoms);
        QFETCH(QStringList, read);
        QFETCH(QStringList, delivered);
        QFETCH(bool, deliveredShown);
        MessageInfoWidget panel(atoms);
        QCOMPARE(panel.readUsers(), read);
        QCOMPARE(panel.deliveredUsers(), delivered);
        QCOMPARE(panel.isDeliveredSectionShown(), deliveredShown);
        // The read list shows a placeholder exactly when it has no users.
        QCOMPARE(panel.readPlaceholder().isEmpty(), !read.isEmpty());
        if (atoms.isEmpty()) {
            QCOMPARE(panel.readPlaceholder(), QStringLiteral("No one has read your message yet"));
            QCOMPARE(panel.deliveredPlaceholder(), QStringLiteral("No one has received your message yet"));
        }
    }

    void deliveryInformationSearch()
    {
        using A = ChatV2::MessageInfoAtom;
        MessageInfoWidget panel({ atom("anna@x", A::Read, "Anna Smith"), atom("bob@x", A::Delivered, "Bob"),
            atom("carl@x", A::Read, "Carl") });
        // Matches "Anna Smith" whatever the letter case; her address does not contain these
        // letters.
        panel.searchField()->getLineEdit()->setText(QStringLiteral("SMI"));
        QCOMPARE(panel.readUsers(), QStringList({ "anna@x" }));
        QCOMPARE(panel.deliveredUsers(), QStringList());
        // A list emptied by the search shows the same placeholder as one that had no users to
        // begin with.
        QCOMPARE(panel.deliveredPlaceholder(), QStringLiteral("No one has received your message yet"));
        // The @ occurs only in the address, so this shows that addresses are searched as well as
        // names.
        panel.searchField()->getLineEdit()->setText(QStringLiteral("bob@"));
        QCOMPARE(panel.deliveredUsers(), QStringList({ "bob@x" }));
        panel.searchField()->getLineEdit()->clear();
        // Clearing the field brings back both readers, anna and carl.
        QCOMPARE(panel.readUsers().size(), 2);
    }

    void saveAllNeverOverwritesAndKeepsNamesInsideTheFolder()
    {
        // bob sends three pictures: one named with a path, two with the same name.
        const QByteArray fixture = picturesFixture();
        XimssTest::XimssTestServer server;
        QVERIFY(server.loadFixtureJson(fixture));
        QVERIFY(server.listen());
        FeedPaneTest::Account alice(server);
        alice.start();
        QVERIFY(alice.signIn());
        ChatItem& bob = alice.chat(FeedPaneTest::user(QStringLiteral("bob")));
        // The message comes from the server, so its arrival needs the event loop to run.
        QTRY_VERIFY(!bob.message(1).isNull());

        // Opens on the green picture. The viewer is made with new because it deletes itself after
        // close(), which the guard below observes by turning null.
        auto* viewer = new MediaViewerWindowChatV2(bob, bob.message(1), bob.message(1).toMessage().files.at(1).fileId);
        QPointer<MediaViewerWindowChatV2> guard(viewer);
        QCOMPARE(viewer->pageCount(), 3); // the text file is no picture
        // Pages count from 0, so this is the picture whose file id was passed in.
        QCOMPARE(viewer->currentPage(), 1);
        QSignalSpy finished(viewer, &MediaViewerWindowChatV2::downloadsFinished);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);

        QTemporaryDir target;
        const QByteArray existing = "keep me";
        // Takes the plain name in the target folder before the pictures are saved.
        QFile kept(target.filePath(QStringLiteral("pic.png")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write(existing);
        kept.close();
        QSignalSpy saved(viewer, &MediaViewerWindowChatV2::saved);
        // Queued first, because onDownloadAll returns only after its dialog has been answered.
        answerFileDialog(target.path());
        viewer->onDownloadAll();
        QCOMPARE(saved.size(), 1);
        const QStringList paths = saved.at(0).at(0).toStringList();
        QCOMPARE(paths.size(), 3);
        for (const QString& path : paths) {
            // "../../evil/pic.png" must lose its folders: each file has to lie directly in the
            // chosen one.
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(target.path()).absoluteFilePath());
        }
        // Each of the three pictures wants "pic.png", which the file made above holds. The first
        // takes number 2, the next finds 2 taken and gets 3, the last gets 4.
        QCOMPARE(QFileInfo(paths.at(0)).fileName(), QStringLiteral("pic (2).png"));
        QCOMPARE(QFileInfo(paths.at(1)).fileName(), QStringLiteral("pic (3).png"));
        QCOMPARE(QFileInfo(paths.at(2)).fileName(), QStringLiteral("pic (4).png"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), existing);
        // The second path is the green picture, so the order of the paths is that of the pages.
        QCOMPARE(QImage(paths.at(1)).pixelColor(1, 1), QColor(Qt::green));
        // Each is the file the sender sent, byte for byte (not the shown picture written again).
        QFile green(paths.at(1));
        QVERIFY(green.open(QIODevice::ReadOnly));
        QCOMPARE(green.readAll(), greenPicture());

        // Closing while downloads run stops them with the window.
        auto* second = new MediaViewerWindowChatV2(bob, bob.message(1), QString());
        QPointer<MediaViewerWindowChatV2> secondGuard(second);
        // Checked at once, before the event loop can bring the new downloads to an end.
        QVERIFY(second->runningDownloads() > 0);
        second->close();
        // The viewer is destroyed some time after close(), from the event loop, so this has to
        // wait.
        QTRY_VERIFY(secondGuard.isNull());
        // The first viewer goes while the account and server it was made over still exist.
        viewer->close();
        QTRY_VERIFY(guard.isNull());
    }

    // An opened picture is decoded only once its header's size is checked: one announcing
    // 40000 x 40000 is refused before any pixel is made, one above the shown bound is decoded
    // scaled down to it, keeping its shape.
    void theViewerDecodesPicturesWithinTheirBounds()
    {
        // One byte a pixel keeps the large test pictures cheap to make.
        const auto encoded = [](const QSize& size, const char* format) {
            QImage picture(size, QImage::Format_Grayscale8);
            picture.fill(Qt::darkGray);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, format);
            return bytes;
        };
        // Starts from a real PNG of one pixel, so that only the size it announces is changed.
        QByteArray huge = encoded(QSize(1, 1), "PNG");
        // The IHDR width and height (bytes 16 to 23) say 15000 x 15000, under a right checksum.
        huge.replace(16, 4, QByteArray::fromHex("00003a98"));
        // Hex 3a98 is 15000, written high byte first as PNG stores its numbers.
        huge.replace(20, 4, QByteArray::fromHex("00003a98"));
        quint32 crc = 0xFFFFFFFFu;
        // A PNG checksum covers the chunk's type and data but not its length: here 4 bytes of type
        // from 12 and 13 of data, up to 28. With a wrong sum the file could be refused as damaged,
        // and the size check would go untested.
        for (int i = 12; i < 29; ++i) {
            crc ^= uchar(huge.at(i));
            for (int bit = 0; bit < 8; ++bit) {
                // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
                // polynomial is applied just for set bits without a branch.
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
        }
        crc = ~crc;
        for (int i = 0; i < 4; ++i) {
            // Stored high byte first: i = 0 shifts by 24 and fills byte 29, i = 3 shifts by 0 and
            // fills byte 32.
            huge[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
        }
        const MediaViewerWindowChatV2::Picture refused = MediaViewerWindowChatV2::decodePicture(huge);
        QVERIFY(refused.image.isNull());
        // The text tells a refusal for size from a failure to decode, which gives a null image
        // too.
        QVERIFY2(refused.error.contains(QStringLiteral("too large")), qPrintable(refused.error));

        const int side = MediaViewerWindowChatV2::MaxShownSide;
        const MediaViewerWindowChatV2::Picture wide
            = MediaViewerWindowChatV2::decodePicture(encoded(QSize(2 * side, side / 2), "JPEG"));
        // Twice the bound wide, so both sides are halved: were the bound 4000, a picture of 8000 x
        // 2000 would become 4000 x 1000.
        QCOMPARE(wide.image.size(), QSize(side, side / 4));
        QVERIFY(wide.scaled);
        const MediaViewerWindowChatV2::Picture small
            = MediaViewerWindowChatV2::decodePicture(encoded(QSize(300, 200), "PNG"));
        QCOMPARE(small.image.size(), QSize(300, 200));
        // A picture within the bound keeps its size and is not marked as scaled.
        QVERIFY(!small.scaled);
        QVERIFY(MediaViewerWindowChatV2::decodePicture(QByteArrayLiteral("not a picture")).image.isNull());
    }

    void closingTheGroupPhotoViewerLeavesTheSharedDownloadRunning()
    {
        XimssTest::XimssTestServer server;
        QVERIFY(server.loadFixtureJson(BridgeTest::fixture()));
        QVERIFY(server.listen());
        FeedPaneTest::Account alice(server);
        alice.start();
        QVERIFY(alice.signIn());
        ChatItem& project = alice.chat(FeedPaneTest::user(QStringLiteral("project")));
        ChatV2::ChatManager* manager = alice.bridge->context().manager();
        // Another viewer of the same photo is waiting for the shared download.
        auto* viewer = new GroupPhotoViewerWindow(project);
        // Asked for while the viewer is open, so that two users wait for one photo.
        QFuture<QPixmap> shared = manager->getChatPhoto(project.chatName());
        viewer->close();
        // Destroyed at once, so that the wait below runs without the viewer.
        delete viewer;
        QTRY_VERIFY_WITH_TIMEOUT(shared.isFinished(), 10000);
        // A cancelled future counts as finished as well and has no result, so this is checked
        // before result() is read.
        QVERIFY(!shared.isCanceled());
        QCOMPARE(shared.result().size(), QSize(400, 300));

        // An open viewer shows the square photo when it arrives.
        GroupPhotoViewerWindow open(project);
        // The photo arrives through the event loop, so a spy attached after the constructor still
        // sees it.
        QSignalSpy loaded(&open, &GroupPhotoViewerWindow::pictureLoaded);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 10000);
        // The shared photo is 400 x 300, so equal sides show that the viewer makes a square of it.
        QCOMPARE(open.picture().width(), open.picture().height());
    }
};

// Makes the main function with a QApplication, which widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestChatFeedWidgets)
#include "tst_chatfeedwidgets.moc"
