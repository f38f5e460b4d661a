// The composer offscreen over a real bridge, signed in to the loopback server (whose fixture
// limits attachments to 1 MiB): the send forms (text with a link, a reply without text,
// forwarded messages first), edits and an emptied edit, the keys, the typing throttle, the
// attachment rules (0 bytes, too large, folders, sockets, pasted pictures in the private
// temporary folder), selection in the feed, chat switches during an edit and the drafts, the
// mentions as units, the banner and the voice recorder on a private PulseAudio microphone.

#include "../../../Support/WindowWaits.h"
#include "../Bridge/BridgeTestSupport.h"
#include "PrivatePulseAudio.h"

#include "Chat/AudioRecorder.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/ChatMemberItemProxyModel.h"
#include "Forms/ChatV2/FileSizeText.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/AttachmentContainerWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/ChatV2TextEdit.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/DragDropTipWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionFormat.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionHintWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MessageWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/RecordWidget/RecordWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/TextObjects.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/SelectionBar/MessageActionsWidget.h"
#include "Forms/ChatV2/Widgets/DraftController.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Settings/ApplicationSettings.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QLocalServer>
#include <QMimeData>
#include <QStackedWidget>

#include <sys/stat.h>
#include <sys/types.h>

using namespace BridgeTest;
using Pulse = TestSupport::PrivatePulseAudio;

namespace {

const QString Bob = user(QStringLiteral("bob"));
const QString Carol = user(QStringLiteral("carol"));
const QString Team = user(QStringLiteral("team"));

QString writeFile(const QTemporaryDir& dir, const QString& name, int bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write(QByteArray(bytes, 'x'));
    return path;
}

} // namespace

class TestComposer : public QObject
{
    Q_OBJECT

    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    std::unique_ptr<Account> m_alice;
    std::unique_ptr<QWidget> m_host;
    InputWidget* m_input = nullptr;
    Pulse m_pulse;
    std::unique_ptr<QProcess> m_tone;

    ChatItem& chat(const QString& name) { return m_alice->chat(name); }
    XimssTest::ChatMessage lastOnServer(const QString& peer)
    {
        const auto chat = m_server->chat(QStringLiteral("alice"), peer);
        return chat && !chat->messages.isEmpty() ? chat->messages.last() : XimssTest::ChatMessage();
    }
    int countOnServer(const QString& peer)
    {
        const auto chat = m_server->chat(QStringLiteral("alice"), peer);
        return chat ? chat->messages.size() : 0;
    }
    void open(const QString& name)
    {
        QTRY_VERIFY(m_alice->chats().chatItems().size() >= 3);
        m_input->setChat(&chat(name));
    }
    void type(const QString& text) { QTest::keyClicks(m_input->textEdit(), text); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_input->textEdit(), k, modifiers);
    }
    int chatStates(const QString& state)
    {
        int count = 0;
        for (const auto& request : m_server->requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("taskSendEvent")
                    && element.attribute(QStringLiteral("eventName")) == QLatin1String("setChatState")
                    && QString::fromUtf8(element.toXml()).contains(state)) {
                    ++count;
                }
            }
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_pulse.start({ QStringLiteral("alice") }));
        m_pulse.useInThisProcess();
        QVERIFY(m_pulse.pactl({ QStringLiteral("set-default-source"), Pulse::microphone(QStringLiteral("alice")) }));
        const QString tone = m_pulse.filePath(QStringLiteral("tone.wav"));
        QCOMPARE(QProcess::execute(QStringLiteral("sox"),
                     { QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                         QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), tone, QStringLiteral("synth"),
                         QStringLiteral("240"), QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("vol"),
                         QStringLiteral("0.5") }),
            0);
        m_tone = m_pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), tone);
    }
    void init()
    {
        QFile fixture(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/fixture.json"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(fixture.readAll()));
        QVERIFY(m_server->listen());
        m_alice = std::make_unique<Account>(*m_server);
        m_alice->start();
        QVERIFY(m_alice->signIn());
        QVERIFY(m_alice->settle());
        m_host = std::make_unique<QWidget>();
        m_host->resize(900, 600);
        m_input = new InputWidget(m_host.get());
        m_input->setGeometry(0, 500, 900, 100);
        m_input->setContext(&m_alice->bridge->context());
        InputWidget::resetTypingThrottle();
        open(Bob);
        QTRY_VERIFY(chat(Bob).messageModel()->rowCount() >= 2);
    }
    void cleanup()
    {
        m_host.reset();
        m_alice.reset();
        m_server.reset();
    }

    // A text with a link goes out with its link object; the field is then empty and Normal.
    void aTextWithALinkIsSent()
    {
        QCOMPARE(m_input->prohibitLabel()->text(), QStringLiteral("You cannot send messages"));
        type(QStringLiteral("  see https://example.test/x.  "));
        QVERIFY(m_input->sendButton()->isVisibleTo(m_input));
        key(Qt::Key_Return);
        QTRY_COMPARE(lastOnServer(Bob).body, QStringLiteral("see https://example.test/x."));
        const QJsonArray objects = lastOnServer(Bob).objects;
        QCOMPARE(objects.size(), 1);
        QCOMPARE(
            objects.at(0).toObject().value(QStringLiteral("src")).toString(), QStringLiteral("https://example.test/x"));
        QVERIFY(m_input->text().isEmpty());
        QCOMPARE(m_input->mode(), InputWidget::Mode::Normal);
        // The local row is replaced by the server's.
        QTRY_COMPARE(chat(Bob).lastMessage().text(), QStringLiteral("see https://example.test/x."));
        QTRY_VERIFY(!chat(Bob).lastMessage().isLocal());
        // The sound of sending: a short 16-bit PCM WAV among the resources.
        QFile sound(QStringLiteral(":/Resources/Sounds/message_outgoing.wav"));
        QVERIFY(sound.open(QIODevice::ReadOnly));
        const QByteArray header = sound.read(36);
        QVERIFY(header.startsWith("RIFF") && header.mid(8, 4) == "WAVE");
        QCOMPARE(int(quint8(header.at(20))), 1); // PCM
        QCOMPARE(int(quint8(header.at(34))), 16);
    }

    // Spaces alone show the send button but send nothing.
    void onlySpacesSendNothing()
    {
        const int before = countOnServer(Bob);
        type(QStringLiteral("   "));
        QVERIFY(m_input->sendButton()->isVisibleTo(m_input));
        QVERIFY(!m_input->canSend());
        key(Qt::Key_Return);
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(10000)));
        QCOMPARE(countOnServer(Bob), before);
        QCOMPARE(m_input->text(), QStringLiteral("   "));
    }

    // A reply to a message of the service goes out even without text.
    void aReplyWithoutText()
    {
        const MessageItem hello = chat(Bob).message(2);
        QVERIFY(!hello.isNull());
        m_input->setReply(hello);
        QCOMPARE(m_input->mode(), InputWidget::Mode::Reply);
        QVERIFY(m_input->messageWidget()->isVisibleTo(m_input));
        QCOMPARE(m_input->messageWidget()->titleLabel()->text(), QStringLiteral("Bob Example"));
        // Up in an empty field while replying does nothing.
        QSignalSpy lastEdit(m_input, &InputWidget::editLastMessage);
        key(Qt::Key_Up);
        QCOMPARE(lastEdit.count(), 0);
        QVERIFY(m_input->canSend());
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_COMPARE(lastOnServer(Bob).replyId, qint64(2));
        QCOMPARE(lastOnServer(Bob).body, QString());
        QVERIFY(!m_input->messageWidget()->isVisibleTo(m_input));
    }

    // Forwarded messages go first, one each, then the text written with them.
    void forwardedMessagesGoFirst()
    {
        QTRY_VERIFY(!chat(Carol).message(1).isNull());
        m_input->setForward({ chat(Carol).message(1) });
        QCOMPARE(m_input->mode(), InputWidget::Mode::Normal);
        QVERIFY(m_input->messageWidget()->isVisibleTo(m_input));
        type(QStringLiteral("look"));
        const int before = countOnServer(Bob);
        key(Qt::Key_Return);
        QTRY_COMPARE(countOnServer(Bob), before + 2);
        const auto server = m_server->chat(QStringLiteral("alice"), Bob);
        QCOMPARE(server->messages.at(before).origMsgId, qint64(1));
        QCOMPARE(server->messages.at(before + 1).body, QStringLiteral("look"));
    }

    // Escape while forwarding empties the field, asks for the source chat and drops the banner.
    void escapeCancelsAForward()
    {
        QTRY_VERIFY(!chat(Carol).message(1).isNull());
        m_input->setForward({ chat(Carol).message(1) });
        type(QStringLiteral("x"));
        QSignalSpy opened(m_input, &InputWidget::openChat);
        QTest::keyClick(m_input, Qt::Key_Escape);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), Carol);
        QVERIFY(m_input->text().isEmpty());
        QVERIFY(m_input->forwardItems().isEmpty());
        QVERIFY(!m_input->messageWidget()->isVisibleTo(m_input));
    }

    // Return sends; Shift or Control with it, a line break; Up in an empty Normal field asks
    // to edit the last message.
    void keys()
    {
        type(QStringLiteral("one"));
        key(Qt::Key_Return, Qt::ShiftModifier);
        type(QStringLiteral("two"));
        key(Qt::Key_Return, Qt::ControlModifier);
        type(QStringLiteral("three"));
        QCOMPARE(m_input->text(), QStringLiteral("one\ntwo\nthree"));
        QSignalSpy lastEdit(m_input, &InputWidget::editLastMessage);
        key(Qt::Key_Up);
        QCOMPARE(lastEdit.count(), 0);
        key(Qt::Key_Return);
        QTRY_COMPARE(lastOnServer(Bob).body, QStringLiteral("one\ntwo\nthree"));
        key(Qt::Key_Up);
        QCOMPARE(lastEdit.count(), 1);
        // The field grows by a line per line, up to 15 lines.
        const int one = m_input->calculateInputHeight();
        m_input->setText(QStringLiteral("a\nb\nc"));
        QVERIFY(m_input->calculateInputHeight() > one);
        m_input->setText(QString(30, QLatin1Char('\n')));
        const int line = QFontMetrics(m_input->textEdit()->font()).height();
        QCOMPARE(m_input->calculateInputHeight(), 15 * line + 8);
    }

    // A burst of typing sends one "typing"; the next comes only after more than 5 s.
    void oneTypingStatePerBurst()
    {
        type(QStringLiteral("hello there"));
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(10000)));
        QTRY_COMPARE(chatStates(QStringLiteral("typing")), 1);
        type(QStringLiteral(" more"));
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(10000)));
        QCOMPARE(chatStates(QStringLiteral("typing")), 1);

        // and the first key in another chat tells that chat at once
        open(Carol);
        type(QStringLiteral("hi"));
        QTRY_COMPARE(chatStates(QStringLiteral("typing")), 2);
    }

    // Editing: files go, the attach button is off; an edit with text goes out; an emptied edit
    // without files asks to delete and leaves the composer as it is.
    void editsAndAnEmptiedEdit()
    {
        QTemporaryDir dir;
        m_input->addAttachment(writeFile(dir, QStringLiteral("a.txt"), 10));
        QCOMPARE(m_input->attachments().size(), 1);
        const MessageItem mine = chat(Bob).message(1);
        m_input->setEdit(mine);
        QCOMPARE(m_input->mode(), InputWidget::Mode::Edit);
        QVERIFY(m_input->attachments().isEmpty());
        QVERIFY(!m_input->attachButton()->isEnabled());
        QCOMPARE(m_input->text(), QStringLiteral("Hello Bob"));
        QCOMPARE(m_input->messageWidget()->titleLabel()->text(), QStringLiteral("Edit Message"));
        QCOMPARE(m_input->getDraft(), ChatV2::Draft()); // an edit is never a draft

        m_input->textEdit()->selectAll();
        type(QStringLiteral("Hello Bob!"));
        key(Qt::Key_Return);
        QTRY_COMPARE(m_server->chat(QStringLiteral("alice"), Bob)->messages.at(0).body, QStringLiteral("Hello Bob!"));
        QCOMPARE(m_input->mode(), InputWidget::Mode::Normal);

        m_input->setEdit(chat(Bob).message(1));
        m_input->textEdit()->clear();
        QSignalSpy deletion(m_input, &InputWidget::deleteEditMessage);
        key(Qt::Key_Return);
        QCOMPARE(deletion.count(), 1);
        QCOMPARE(deletion.at(0).at(0).toLongLong(), qint64(1));
        QCOMPARE(m_input->mode(), InputWidget::Mode::Edit);
        QVERIFY(m_input->messageWidget()->isVisibleTo(m_input));

        // Cancelling the edit empties the field.
        type(QStringLiteral("half"));
        Q_EMIT m_input->messageWidget()->cancelButton()->clicked();
        QCOMPARE(m_input->mode(), InputWidget::Mode::Normal);
        QVERIFY(m_input->text().isEmpty());
    }

    // Leaving a chat during an edit and coming back brings the edit back with its formatting;
    // the drafts of the page keep the chat's stored draft meanwhile.
    void anEditSurvivesAChatSwitchAndKeepsTheStoredDraft()
    {
        ChatV2::Draft stored;
        stored.body = QStringLiteral("kept draft");
        m_alice->bridge->editDraft(Bob, stored);
        QTRY_COMPARE(chat(Bob).draft().body, QStringLiteral("kept draft"));
        m_input->setChat(&chat(Carol));
        m_input->setChat(&chat(Bob));
        QCOMPARE(m_input->text(), QStringLiteral("kept draft"));

        QWidget page;
        DraftController drafts(&page, m_input);
        drafts.setChat(chat(Bob));
        m_input->setEdit(chat(Bob).message(1));
        m_input->textEdit()->selectAll();
        type(QStringLiteral("Hello "));
        type(QStringLiteral("Bobby"));
        QTextCursor cursor = m_input->textEdit()->textCursor();
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 5);
        m_input->textEdit()->setTextCursor(cursor);
        key(Qt::Key_B, Qt::ControlModifier);

        drafts.setChat(chat(Carol)); // saves the draft of bob's chat first
        m_input->setChat(&chat(Carol));
        QVERIFY(m_input->hasUnfinishedEdit(Bob));
        QCOMPARE(m_input->mode(), InputWidget::Mode::Normal);
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(10000)));
        QCOMPARE(chat(Bob).draft().body, QStringLiteral("kept draft"));

        m_input->setChat(&chat(Bob));
        QCOMPARE(m_input->mode(), InputWidget::Mode::Edit);
        QCOMPARE(m_input->currentItem().id(), qint64(1));
        QCOMPARE(m_input->text(), QStringLiteral("Hello Bobby"));
        QString text;
        const auto objects = TextObjectGenerator::Generate(*m_input->textEdit()->document(), text);
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects.at(0).type, ChatV2::TextObject::bold);
        QCOMPARE(objects.at(0).offset, qint64(6));

        // and once the edit ends, the stored draft is back in the composer, as the row shows it
        m_input->onMessageWidgetCancel();
        QCOMPARE(m_input->mode(), InputWidget::Mode::Normal);
        QCOMPARE(m_input->text(), QStringLiteral("kept draft"));
        drafts.clear();
    }

    // Sizes: 0 bytes and above the session's limit are refused with their texts; folders,
    // sockets and pipes are refused; a regular file is attached and shown.
    void attachmentRules()
    {
        QTemporaryDir dir;
        QSignalSpy errors(m_input, &InputWidget::error);
        m_input->addAttachment(writeFile(dir, QStringLiteral("empty.txt"), 0));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("It is not possible to attach file with size of 0"));
        m_input->addAttachment(writeFile(dir, QStringLiteral("big.bin"), 1048577));
        QCOMPARE(errors.count(), 2);
        QCOMPARE(errors.at(1).at(0).toString(),
            QStringLiteral("The size of file can\u2019t exceed %1").arg(ChatFiles::sizeText(1048576)));
        QLocalServer socket;
        QVERIFY(socket.listen(dir.filePath(QStringLiteral("sock"))));
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        for (const QString& refused : { dir.path(), dir.filePath(QStringLiteral("sock")),
                 dir.filePath(QStringLiteral("fifo")), QStringLiteral("/dev/null") }) {
            m_input->addAttachment(refused);
        }
        QVERIFY(m_input->attachments().isEmpty());
        QVERIFY(m_input->filesWidget()->isHidden());

        const QString small = writeFile(dir, QStringLiteral("small.txt"), 2048);
        m_input->addAttachment(small);
        m_input->addAttachment(small);
        QCOMPARE(m_input->attachments(), QStringList({ small, small }));
        QVERIFY(!m_input->filesWidget()->isHidden());
        QCOMPARE(m_input->filesWidget()->tiles().size(), 2);
        QVERIFY(m_input->sendButton()->isVisibleTo(m_input));
        QVERIFY(!m_input->recordButton()->isVisibleTo(m_input));
        // The strip reports which one the user removed, by its key.
        QSignalSpy removed(m_input->filesWidget(), &AttachmentContainerWidget::deleteAttachment);
        Q_EMIT m_input->filesWidget()->tiles().at(0)->deleteLabel()->clicked(QString());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(m_input->attachments(), QStringList({ small }));
        QVERIFY(m_input->filesWidget()->hasAttachments());
        // The file goes out with the message.
        key(Qt::Key_Return);
        QTRY_COMPARE(lastOnServer(Bob).files.size(), 1);
        QCOMPARE(lastOnServer(Bob).files.at(0).toObject().value(QStringLiteral("name")).toString(),
            QStringLiteral("small.txt"));
        QVERIFY(m_input->filesWidget()->isHidden());
        QVERIFY(m_input->recordButton()->isVisibleTo(m_input));
    }

    // Pasting: the first file of a list, text in NFC without formatting, a picture as a PNG in
    // the private temporary folder, removed when the attachment is dropped; a sent picture
    // leaves the temporary folder with the send.
    void pastedFilesTextAndPictures()
    {
        QTemporaryDir dir;
        const QString first = writeFile(dir, QStringLiteral("first.txt"), 5);
        const QString second = writeFile(dir, QStringLiteral("second.txt"), 5);
        QMimeData files;
        files.setUrls({ QUrl::fromLocalFile(first), QUrl::fromLocalFile(second) });
        m_input->textEdit()->insertFromMimeData(&files);
        QCOMPARE(m_input->attachments(), QStringList({ first }));
        QMimeData folder;
        folder.setUrls({ QUrl::fromLocalFile(dir.path()) });
        m_input->textEdit()->insertFromMimeData(&folder);
        QMimeData web;
        web.setUrls({ QUrl(QStringLiteral("https://example.test/a.txt")) });
        m_input->textEdit()->insertFromMimeData(&web);
        QCOMPARE(m_input->attachments().size(), 1);
        QVERIFY(m_input->text().isEmpty());
        m_input->clear();

        QMimeData html;
        html.setHtml(QStringLiteral("<b>e\u0301t\u00e9</b>"));
        html.setText(QStringLiteral("e\u0301t\u00e9"));
        m_input->textEdit()->insertFromMimeData(&html);
        QCOMPARE(m_input->text(), QStringLiteral("\u00e9t\u00e9"));
        QString text;
        QVERIFY(TextObjectGenerator::Generate(*m_input->textEdit()->document(), text).isEmpty());
        m_input->clear();

        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QMimeData image;
        image.setImageData(picture);
        m_input->textEdit()->insertFromMimeData(&image);
        QCOMPARE(m_input->attachments().size(), 1);
        const QString pasted = m_input->attachments().first();
        const QFileInfo info(pasted);
        QCOMPARE(info.absolutePath(), QFileInfo(AppUtils::FileSystem::getTemporaryDirectory()).absoluteFilePath());
        QVERIFY2(QRegularExpression(QStringLiteral("^clipboard-image-\\w{6}\\.png$")).match(info.fileName()).hasMatch(),
            qPrintable(info.fileName()));
        QVERIFY(m_input->text().isEmpty());
        Q_EMIT m_input->filesWidget()->deleteAllButton()->clicked();
        QVERIFY(m_input->attachments().isEmpty());
        QVERIFY(!QFile::exists(pasted));

        m_input->textEdit()->insertFromMimeData(&image);
        const QString sent = m_input->attachments().first();
        key(Qt::Key_Return);
        QVERIFY(!QFile::exists(sent));
        QTRY_COMPARE(lastOnServer(Bob).files.size(), 1);
    }

    // Selected messages replace the input row by the action bar and hide banner and strip;
    // an empty selection brings them back.
    // The stack is as wide as the page it shows needs: the action bar's width holds the
    // composer only while the bar is up (it held every composer, also the conference's narrow
    // chat panel, at its width).
    void selectionInTheFeed()
    {
        QTemporaryDir dir;
        QStackedWidget* stack = m_input->stackedWidget();
        const int inputWidth = stack->minimumSizeHint().width();
        QVERIFY2(
            inputWidth < m_input->messageActions()->minimumSizeHint().width(), qPrintable(QString::number(inputWidth)));
        m_input->setReply(chat(Bob).message(2));
        m_input->addAttachment(writeFile(dir, QStringLiteral("a.txt"), 3));
        m_input->onMessagesSelected({ 1, 2 });
        QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(m_input->messageActions()));
        QVERIFY(m_input->messageWidget()->isHidden());
        QVERIFY(m_input->filesWidget()->isHidden());
        QCOMPARE(m_input->textEdit()->maximumHeight(), 28);
        QCOMPARE(stack->minimumSizeHint().width(), m_input->messageActions()->minimumSizeHint().width());
        m_input->onMessagesSelected({});
        QCOMPARE(stack->currentIndex(), 0);
        QVERIFY(!m_input->messageWidget()->isHidden());
        QVERIFY(!m_input->filesWidget()->isHidden());
        QCOMPARE(stack->minimumSizeHint().width(), inputWidth);
    }

    // Opening a group reads its members once, so that the first "@" typed at once lists them
    // and Return chooses instead of sending "@bo" (seen in the running program: the list came
    // only after the text had gone). Further words read nothing more.
    void theFirstAtInAGroupFindsItsMembersListed()
    {
        QVERIFY(chat(Team).hasMembersDirty());
        const int before = countOnServer(Team);
        m_server->clearRequests();
        open(Team);
        QTRY_COMPARE(ChatManagerTest::sentCommands(*m_server, QStringLiteral("getGroupMembers")).size(), 1);
        QTRY_VERIFY(!chat(Team).hasMembersDirty());
        m_host->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_host.get()));
        m_input->textEdit()->setFocus();
        MentionHintWidget* hint = m_input->hintWidget();
        type(QStringLiteral("Hi @bo"));
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->filter()->rowCount(), 1);
        key(Qt::Key_Return);
        QCOMPARE(m_input->text(), QStringLiteral("Hi @Bob Example "));
        type(QStringLiteral("and @ca"));
        QVERIFY(hint->isVisible());
        QCOMPARE(ChatManagerTest::sentCommands(*m_server, QStringLiteral("getGroupMembers")).size(), 1);
        QCOMPARE(countOnServer(Team), before);
    }

    // Mentions: "@" at a word's start lists the members (fetched from the server), the query
    // filters them, Return chooses; the run is one unit for Left, Backspace and selections.
    void mentionsAreUnits()
    {
        open(Team);
        m_host->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_host.get()));
        m_input->textEdit()->setFocus();
        MentionHintWidget* hint = m_input->hintWidget();
        type(QStringLiteral("hi"));
        type(QStringLiteral("@"));
        QVERIFY(!hint->isVisible()); // "@" must start a word
        m_input->clear();
        type(QStringLiteral("hi @"));
        QTRY_VERIFY(hint->isVisible());
        QTRY_COMPARE(hint->filter()->rowCount(), 3);
        QCOMPARE(hint->height(), 3 * 52 + 8 + 1);
        type(QStringLiteral("zz"));
        QTRY_VERIFY(!hint->isVisible());
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        type(QStringLiteral("bo"));
        QTRY_VERIFY(hint->isVisible());
        QCOMPARE(hint->filter()->rowCount(), 1);
        key(Qt::Key_Return); // chooses, sends nothing
        QVERIFY(!hint->isVisible());
        QCOMPARE(m_input->text(), QStringLiteral("hi @Bob Example "));
        QString text;
        auto objects = TextObjectGenerator::Generate(*m_input->textEdit()->document(), text);
        QCOMPARE(text, QStringLiteral("hi Bob Example"));
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects.at(0).offset, qint64(3));
        QCOMPARE(objects.at(0).length, qint64(11));
        QCOMPARE(objects.at(0).src, Bob);

        // Left: over the space, then over the whole mention.
        key(Qt::Key_Left);
        QCOMPARE(m_input->textEdit()->textCursor().position(), 15);
        key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(m_input->textEdit()->textCursor().position(), 3);
        QVERIFY(!m_input->textEdit()->textCursor().hasSelection());
        // A selection whose end enters the mention takes it whole.
        QTextCursor cursor = m_input->textEdit()->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        m_input->textEdit()->setTextCursor(cursor);
        QVERIFY(m_input->textEdit()->textCursor().selectionEnd() == 15
            || m_input->textEdit()->textCursor().selectionEnd() == 3);
        // Typed text behind a mention is not part of it.
        cursor.setPosition(15);
        m_input->textEdit()->setTextCursor(cursor);
        type(QStringLiteral("x"));
        QCOMPARE(m_input->text(), QStringLiteral("hi @Bob Examplex "));
        QVERIFY(!Mention::isMention(m_input->textEdit()->textCursor().charFormat()));
        key(Qt::Key_Backspace);
        // Backspace behind the mention removes it whole.
        key(Qt::Key_Backspace);
        QCOMPARE(m_input->text(), QStringLiteral("hi  "));
        // A click inside a mention puts the cursor on an edge.
        m_input->clear();
        m_input->mentionController()->insertMention(Carol, Carol);
        QCOMPARE(m_input->text(), QStringLiteral("@carol "));
        const QRect inside = m_input->textEdit()->cursorRect([this]() {
            QTextCursor c = m_input->textEdit()->textCursor();
            c.setPosition(2);
            return c;
        }());
        QTest::mouseClick(m_input->textEdit()->viewport(), Qt::LeftButton, Qt::NoModifier, inside.center());
        const int position = m_input->textEdit()->textCursor().position();
        QVERIFY2(position == 0 || position == 6, qPrintable(QString::number(position)));
        m_host->hide();
    }

    // The banner: authors as plain text, neighbours collapsed, counts, empty messages.
    void theBanner()
    {
        MessageWidget& banner = *m_input->messageWidget();
        QTRY_VERIFY(!chat(Carol).message(1).isNull());
        const MessageItem carol = chat(Carol).message(1);
        banner.setForwardReply({ carol });
        QCOMPARE(banner.titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(banner.titleLabel()->text(), QStringLiteral("<b>Carol</b> & Co"));
        const MessageItem bob = chat(Bob).message(2);
        const MessageItem alice = chat(Bob).message(1);
        banner.setForwardReply({ bob, bob, alice });
        QCOMPARE(banner.titleLabel()->text(), QStringLiteral("Bob Example, Alice Example"));
        // No translation is loaded here: the source text of the plural.
        QCOMPARE(banner.contentsLabel()->text(), QStringLiteral("3 message(s)"));
        banner.setForwardReply({ bob, alice, bob });
        QCOMPARE(banner.titleLabel()->text(), QStringLiteral("Bob Example, Alice Example, Bob Example"));
        banner.setEdit(alice);
        QCOMPARE(banner.titleLabel()->text(), QStringLiteral("Edit Message"));
        QVERIFY(banner.contentsLabel()->text().contains(QStringLiteral("Hello Bob")));
        QVERIFY(banner.attachmentIcon()->isHidden());
    }

    // A voice message: the recorder page, "recording" states, the player after stopping, the
    // file sent with the text written and gone from the temporary folder; a cancelled one
    // removed.
    void aVoiceMessage()
    {
        ApplicationSettings::instance()->setValue(
            QStringLiteral("MediaDevices/Microphone"), Pulse::microphone(QStringLiteral("alice")));
        type(QStringLiteral("listen"));
        m_input->onRecordClicked();
        RecordWidget* recorder = m_input->recordWidget();
        QCOMPARE(m_input->stackedWidget()->currentWidget(), static_cast<QWidget*>(recorder));
        QCOMPARE(recorder->durationLabel()->text(), QStringLiteral("00:00"));
        QTRY_VERIFY(recorder->isRecording());
        // The count moves on (by how much between two looks depends on the machine: the
        // source hands over what it has buffered at once).
        QTRY_VERIFY_WITH_TIMEOUT(recorder->durationLabel()->text() != QStringLiteral("00:00"), 15000);
        QVERIFY(m_server->waitSettled(MaerluneTest::scaledTimeout(10000)));
        QVERIFY(chatStates(QStringLiteral("recording")) >= 1);
        recorder->stopRecord();
        QCOMPARE(recorder->stack()->currentIndex(), 1);
        QVERIFY(recorder->sendButton()->isVisibleTo(recorder));
        QVERIFY(!recorder->stopButton()->isVisibleTo(recorder));
        const QString path = recorder->recordedPath();
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).absolutePath(),
            QFileInfo(AppUtils::FileSystem::getTemporaryDirectory()).absoluteFilePath());
        Q_EMIT recorder->sendButton()->clicked();
        QCOMPARE(m_input->stackedWidget()->currentIndex(), 0);
        QVERIFY(!QFile::exists(path));
        QTRY_COMPARE_WITH_TIMEOUT(lastOnServer(Bob).files.size(), 1, 15000);
        QCOMPARE(lastOnServer(Bob).body, QStringLiteral("listen"));
        QVERIFY(lastOnServer(Bob)
                    .files.at(0)
                    .toObject()
                    .value(QStringLiteral("name"))
                    .toString()
                    .endsWith(QStringLiteral(".oga"))); // Opus in Ogg

        m_input->onRecordClicked();
        QTRY_VERIFY(recorder->isRecording());
        const QString cancelled = recorder->recorder()->temporaryFilePath();
        QVERIFY(QFile::exists(cancelled));
        Q_EMIT recorder->cancelButton()->clicked();
        QCOMPARE(m_input->stackedWidget()->currentIndex(), 0);
        QVERIFY(!QFile::exists(cancelled));
    }

    void durationTexts()
    {
        QVERIFY(RecordWidget::durationText(999).isNull());
        QVERIFY(RecordWidget::durationText(-1).isNull());
        QCOMPARE(RecordWidget::durationText(75000), QStringLiteral("01:15"));
        QCOMPARE(RecordWidget::durationText(3723000), QStringLiteral("01:02:03"));
    }

    // Pictures of the composer's modes, light and dark, when MAERLUNE_SCREENSHOT_DIR names a
    // folder (scripts/screenshots-chat-composer.sh).
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        QTemporaryDir dir;
        const QStringList files { writeFile(dir, QStringLiteral("quarterly-report.pdf"), 180000),
            writeFile(dir, QStringLiteral("budget.xlsx"), 24000),
            writeFile(dir, QStringLiteral("a very long file name that does not fit.txt"), 900) };
        ApplicationSettings::instance()->setValue(
            QStringLiteral("MediaDevices/Microphone"), Pulse::microphone(QStringLiteral("alice")));
        for (int themeIndex = 0; themeIndex < 2; ++themeIndex) {
            const QString theme = themeIndex == 0 ? QStringLiteral("light") : QStringLiteral("dark");
            ThemeManager* themes = ThemeManager::instance();
            themes->setCurrentTheme(themeIndex);
            qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
            QPalette palette = QApplication::palette();
            palette.setColor(QPalette::Window, themes->color(ColorName::BgMedium));
            palette.setColor(QPalette::WindowText, themes->color(ColorName::TxtAlt));
            palette.setColor(QPalette::Text, themes->color(ColorName::TxtMain));
            QApplication::setPalette(palette);
            ThemePalette::applyCurrentThemeToKit();
            m_host->setAutoFillBackground(true);
            m_host->show();
            QVERIFY(MaerluneTest::waitForWindowExposed(m_host.get()));
            const auto shoot = [&](const QString& name) {
                QCoreApplication::processEvents();
                QTest::qWait(150); // lets the layout settle before the picture
                const QRect area = QRect(0, m_input->y() - 260, m_host->width(), m_input->height() + 260)
                                       .intersected(m_host->rect());
                QVERIFY(m_host->grab(area).save(QStringLiteral("%1/composer-%2-%3.png").arg(folder, name, theme)));
            };
            const auto place = [&]() {
                const int height = m_input->sizeHint().height();
                m_input->setGeometry(0, m_host->height() - height, m_host->width(), height);
            };

            open(Team);
            m_input->textEdit()->setFocus();
            type(QStringLiteral("Plans for Friday: "));
            QTextCursor cursor = m_input->textEdit()->textCursor();
            cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 8);
            m_input->textEdit()->setTextCursor(cursor);
            key(Qt::Key_B, Qt::ControlModifier);
            cursor.movePosition(QTextCursor::End);
            m_input->textEdit()->setTextCursor(cursor);
            type(QStringLiteral("see https://example.test/plan "));
            place();
            shoot(QStringLiteral("text"));

            type(QStringLiteral("@"));
            QTRY_VERIFY(m_input->hintWidget()->isVisible());
            place();
            shoot(QStringLiteral("mentions"));
            key(Qt::Key_Return);
            place();
            shoot(QStringLiteral("mention-inserted"));

            m_input->clear();
            open(Bob);
            m_input->setReply(chat(Bob).message(2));
            type(QStringLiteral("Sure, at ten."));
            place();
            shoot(QStringLiteral("reply"));

            m_input->setEdit(chat(Bob).message(1));
            place();
            shoot(QStringLiteral("edit"));
            m_input->onMessageWidgetCancel();

            QTRY_VERIFY(!chat(Carol).message(1).isNull());
            m_input->setForward({ chat(Bob).message(1), chat(Bob).message(2), chat(Carol).message(1) });
            place();
            shoot(QStringLiteral("forward"));
            m_input->onMessageWidgetCancel();

            for (const QString& file : files) {
                m_input->addAttachment(file);
            }
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(QColor(QStringLiteral("#3b82f6")));
            m_input->addImageAttachment(QPixmap::fromImage(picture));
            type(QStringLiteral("The files"));
            place();
            shoot(QStringLiteral("attachments"));
            m_input->clear();

            m_input->onRecordClicked();
            QTRY_COMPARE_WITH_TIMEOUT(m_input->recordWidget()->durationLabel()->text(), QStringLiteral("00:02"), 15000);
            place();
            shoot(QStringLiteral("recording"));
            m_input->recordWidget()->stopRecord();
            QTest::qWait(300);
            place();
            shoot(QStringLiteral("recorded"));
            m_input->recordWidget()->cancelRecord();

            m_input->onMessagesSelected({ 1, 2 });
            place();
            shoot(QStringLiteral("selection"));
            m_input->onMessagesSelected({});

            m_input->setCapabilities(Capabilities());
            place();
            shoot(QStringLiteral("prohibited"));
            m_input->setCapabilities(chat(Bob).capabilities());
            m_host->hide();
        }
    }

    void theDropTip()
    {
        DragDropTipWidget tip;
        tip.setText(QStringLiteral("Drop"), QString());
        QVERIFY(tip.descriptionLabel()->isHidden());
        tip.setText(QStringLiteral("Drop"), QStringLiteral("here"));
        QVERIFY(!tip.descriptionLabel()->isHidden());
    }
};

QTEST_MAIN(TestComposer)
#include "tst_composer.moc"
