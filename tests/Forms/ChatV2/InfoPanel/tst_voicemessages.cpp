// The voice messages page's in-place player: the seek bar's pointer handling and painting, and
// the rows over alice's real bridge on the loopback server, playing carol's two real voice
// messages (WAV files made by sox) through a private PulseAudio: play, the position shown,
// a press on the seek bar pausing there and the release playing on, a second row taking the
// player from the first, the end of a message, and the page's end stopping playback.

#include "../../../AV/Support/PrivatePulseAudio.h"
#include "../../../Support/WindowWaits.h"
#include "../Bridge/BridgeTestSupport.h"

#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SharedPages.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/VoiceMessageWidget2.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/VoicePlayer.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMediaPlayer>
#include <QToolButton>

using namespace BridgeTest;
using Pulse = TestSupport::PrivatePulseAudio;

namespace {

const QColor Track(10, 20, 30);
const QColor Fill(200, 40, 40);
const QColor Handle(40, 200, 40);
const QColor Disabled(90, 90, 90);

QByteArray tone(const Pulse& pulse, const QString& name, double seconds)
{
    const QString path = pulse.filePath(name);
    if (QProcess::execute(QStringLiteral("sox"),
            { QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), path, QStringLiteral("synth"),
                QString::number(seconds), QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("vol"),
                QStringLiteral("0.3") })
        != 0) {
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void sendMouse(QWidget* widget, QEvent::Type type, int x, Qt::MouseButtons buttons)
{
    const QPoint at(x, widget->height() / 2);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class tst_VoiceMessages : public QObject
{
    Q_OBJECT

    Pulse m_pulse;
    QByteArray m_long;
    QByteArray m_short;

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        QVERIFY(m_pulse.start({ QStringLiteral("alice") }));
        m_pulse.useInThisProcess();
        QVERIFY(m_pulse.pactl({ QStringLiteral("set-default-sink"), Pulse::speaker(QStringLiteral("alice")) }));
        m_long = tone(m_pulse, QStringLiteral("long.wav"), 6);
        m_short = tone(m_pulse, QStringLiteral("short.wav"), 1.5);
        QVERIFY(!m_long.isEmpty() && !m_short.isEmpty());
    }

    void theSeekBarFollowsThePointer()
    {
        Slider slider;
        slider.resize(200, 10);
        slider.setRange(0, 10000);
        QCOMPARE(slider.minimumSizeHint(), QSize(32, 10));
        QSignalSpy pressed(&slider, &QAbstractSlider::sliderPressed);
        QSignalSpy moved(&slider, &QAbstractSlider::sliderMoved);
        QSignalSpy released(&slider, &QAbstractSlider::sliderReleased);

        // A move without a press does nothing; a press jumps; a drag lands one further.
        sendMouse(&slider, QEvent::MouseMove, 120, Qt::NoButton);
        QCOMPARE(slider.value(), 0);
        QCOMPARE(moved.size(), 0);
        sendMouse(&slider, QEvent::MouseButtonPress, 50, Qt::LeftButton);
        QCOMPARE(slider.value(), 2500);
        QCOMPARE(pressed.size(), 1);
        sendMouse(&slider, QEvent::MouseMove, 100, Qt::LeftButton);
        QCOMPARE(slider.sliderPosition(), 5001);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.at(0).at(0).toInt(), 5001);
        sendMouse(&slider, QEvent::MouseMove, 400, Qt::LeftButton); // beyond the end: clamped
        QCOMPARE(slider.sliderPosition(), 10000);
        sendMouse(&slider, QEvent::MouseButtonRelease, 400, Qt::NoButton);
        QCOMPARE(released.size(), 1);
        QVERIFY(!slider.isSliderDown());

        // The wheel is left to the panel around it.
        QWheelEvent wheel(QPointF(10, 5), slider.mapToGlobal(QPoint(10, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.accept();
        QCoreApplication::sendEvent(&slider, &wheel);
        QVERIFY(!wheel.isAccepted());
        QCOMPARE(slider.value(), 10000);
    }

    void theSeekBarPaintsTrackFillAndHandle_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("handleX");
        QTest::newRow("half way") << 5000 << true << 100;
        QTest::newRow("the end: handle inside") << 10000 << true << 198;
        QTest::newRow("disabled") << 5000 << false << 100;
    }
    void theSeekBarPaintsTrackFillAndHandle()
    {
        QFETCH(int, value);
        QFETCH(bool, enabled);
        QFETCH(int, handleX);
        Slider slider;
        slider.setBaseTrack(Track);
        slider.setFillTrack(Fill);
        slider.setHandle(Handle);
        slider.setDisabledColor(Disabled);
        slider.resize(200, 12);
        slider.setRange(0, 10000);
        slider.setValue(value);
        slider.setEnabled(enabled);
        const QImage image = slider.grab().toImage();
        const int middle = (12 - 2) / 2;
        QCOMPARE(image.pixelColor(20, middle), enabled ? Fill : Disabled);
        if (value < 10000) {
            QCOMPARE(image.pixelColor(180, middle), enabled ? Track : Disabled);
        }
        QCOMPARE(image.pixelColor(handleX, 3), enabled ? Handle : Disabled); // clear of the rounded ends
        // Above the 2 px track only the handle is drawn.
        QCOMPARE(image.pixelColor(20, 1), slider.palette().color(QPalette::Window));
    }

    void rowsPlaySeekAndHandThePlayerOn()
    {
        // carol's two voice messages in Team: six seconds, then one and a half.
        const QJsonArray files {
            QJsonObject { { "from", "carol" }, { "body", QString() },
                { "files",
                    QJsonArray { QJsonObject { { "name", "long.wav" }, { "type", "audio/wav" }, { "attr", "audioMsg" },
                        { "base64", QString::fromLatin1(m_long.toBase64()) } } } } },
            QJsonObject { { "from", "carol" }, { "body", QString() },
                { "files",
                    QJsonArray { QJsonObject { { "name", "short.wav" }, { "type", "audio/wav" }, { "attr", "audioMsg" },
                        { "base64", QString::fromLatin1(m_short.toBase64()) } } } } }
        };
        const QJsonObject fixture {
            { "server", QJsonObject { { "domain", "example.test" }, { "messengerTaskName", "messenger" } } },
            { "accounts",
                QJsonArray { QJsonObject { { "login", "alice" }, { "password", "alice-password" },
                                 { "realName", "Alice Example" } },
                    QJsonObject { { "login", "carol" }, { "password", "carol-password" },
                        { "realName", "Carol <i>Example</i>" } } } },
            { "chats",
                QJsonArray { QJsonObject { { "group", "team" }, { "subject", "Team" }, { "owner", "alice" },
                    { "members", QJsonObject { { "carol", "member" } } }, { "messages", files } } } }
        };
        XimssTest::XimssTestServer server;
        QVERIFY(server.loadFixtureJson(QJsonDocument(fixture).toJson()));
        QVERIFY(server.listen());
        Account alice(server);
        alice.start();
        QVERIFY(alice.signIn());
        QVERIFY(alice.settle());
        const QString team = user(QStringLiteral("team"));
        QFuture<QList<ChatV2::Message>> history = alice.run->manager->getHistory(team, -1, 0, 100);
        QVERIFY(MaerluneTest::waitFor([&history]() { return history.isFinished(); }, 20000));
        QFuture<bool> stored = alice.bridge->database().messageProvider(team)->upsert(history.result());
        QVERIFY(MaerluneTest::waitFor([&stored]() { return stored.isFinished(); }, 20000));

        auto voices = std::make_unique<VoiceMessageView>();
        QSignalSpy loaded(voices.get(), &SharedPage::pageLoaded);
        voices->setChat(alice.chat(team));
        QVERIFY(loaded.wait(10000));
        const QList<VoiceMessageWidget2*> rows = voices->findChildren<VoiceMessageWidget2*>();
        QCOMPARE(rows.size(), 2);
        QVERIFY(!VoicePlayer::exists()); // made on the first play only
        voices->resize(400, 400);
        voices->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(voices.get()));
        // Newest first: the short one, then the long one. The sender's name is text.
        VoiceMessageWidget2* shortRow = rows.at(0);
        VoiceMessageWidget2* longRow = rows.at(1);
        QCOMPARE(
            longRow->findChild<QLabel*>(QStringLiteral("lblName"))->text(), QStringLiteral("Carol <i>Example</i>"));
        const QString idleText = longRow->statusLine()->text();
        const QString shortIdleText = shortRow->statusLine()->text();
        QVERIFY(!idleText.isEmpty());
        QVERIFY(!longRow->slider()->isEnabled());

        // Play: the bar spans the message and follows it; the status line counts.
        longRow->button()->click();
        QMediaPlayer* player = VoicePlayer::instance().player();
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), QMediaPlayer::PlayingState, 10000);
        QVERIFY(longRow->slider()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(longRow->slider()->maximum() - 6000) < 200, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(longRow->statusLine()->text(), QStringLiteral("00:01"), 10000);
        QVERIFY(longRow->slider()->value() > 0);
        if (const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR"); !folder.isEmpty()) {
            QVERIFY(voices->grab().save(folder + QStringLiteral("/voice-messages-playing.png")));
        }

        // A press at three quarters pauses there; the release plays on from it. The release comes
        // once the paused player has got there, as the status line tells: the position it
        // reports at once is only the target, and a resume within the same moment leaves the
        // player "playing" with its position stuck at the target.
        Slider* bar = longRow->slider();
        sendMouse(bar, QEvent::MouseButtonPress, bar->width() * 3 / 4, Qt::LeftButton);
        QTRY_COMPARE(player->state(), QMediaPlayer::PausedState);
        QTRY_VERIFY(qAbs(player->position() - 4500) < 300);
        QTRY_COMPARE_WITH_TIMEOUT(longRow->statusLine()->text(), QStringLiteral("00:04"), 10000);
        QVERIFY(longRow->slider()->isEnabled());
        sendMouse(bar, QEvent::MouseButtonRelease, bar->width() * 3 / 4, Qt::NoButton);
        QTRY_COMPARE(player->state(), QMediaPlayer::PlayingState);
        QTRY_COMPARE_WITH_TIMEOUT(longRow->statusLine()->text(), QStringLiteral("00:05"), 10000);

        // The other row takes the player: the first is idle again, with its date and a still bar.
        shortRow->button()->click();
        QCOMPARE(longRow->statusLine()->text(), idleText);
        QVERIFY(!longRow->slider()->isEnabled());
        QCOMPARE(longRow->slider()->value(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), QMediaPlayer::PlayingState, 10000);
        QVERIFY(shortRow->slider()->isEnabled());
        // Its end stops it: idle, and a click plays it again from the start.
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), QMediaPlayer::StoppedState, 10000);
        QVERIFY(!shortRow->slider()->isEnabled());
        QCOMPARE(shortRow->statusLine()->text(), shortIdleText);
        shortRow->button()->click();
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), QMediaPlayer::PlayingState, 10000);

        // The page goes: playback stops.
        voices.reset();
        QCOMPARE(player->state(), QMediaPlayer::StoppedState);
        QVERIFY(VoicePlayer::instance().currentFileId().isEmpty());
    }
};

QTEST_MAIN(tst_VoiceMessages)
#include "tst_voicemessages.moc"
