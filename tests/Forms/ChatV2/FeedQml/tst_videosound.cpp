// The chat feed's video player with its sound on, played into a private PulseAudio null sink:
// the player then runs on PulseAudio's clock.

#include "FeedQmlTestSupport.h"
#include "PrivatePulseAudio.h"

#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/MediaFile.h"

#include <QDir>
#include <QProcess>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace FeedQmlTest;

namespace {

qint64 positionOf(QObject* player)
{
    return player->property("position").toLongLong();
}

constexpr int Playing = 1; // MediaPlayer.PlayingState
constexpr int Paused = 2; // MediaPlayer.PausedState

} // namespace

class VideoSoundTest : public QObject
{
    Q_OBJECT

    TestSupport::PrivatePulseAudio m_pulse;
    std::unique_ptr<Feed> m_feed;
    QTemporaryDir m_dir;

    /// Two seconds of a test picture at 10 frames a second with a 440 Hz tone, as H.264 and AAC,
    /// in the folder @p folder of the test's own (made when missing).
    QString clipWithSound(const QString& folder = QString())
    {
        if (!folder.isEmpty() && !QDir(m_dir.path()).mkpath(folder)) {
            return QString();
        }
        const QString file = QDir(m_dir.filePath(folder)).filePath(QStringLiteral("clip.mp4"));
        const int rc = QProcess::execute(QStringLiteral("ffmpeg"),
            { QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=10"),
                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("sine=frequency=440:sample_rate=48000"), QStringLiteral("-t"), QStringLiteral("2"),
                QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-shortest"), file });
        return rc == 0 ? file : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_pulse.start({ QStringLiteral("feed") }));
        m_pulse.useInThisProcess();
        initProcess();
        m_feed = std::make_unique<Feed>();
    }
    void cleanupTestCase() { m_feed.reset(); }

    // A muted video plays its pictures alone, through a pipeline of its own that names the
    // file: whatever the folder's name holds, the pictures play.
    void aMutedVideoPlaysFromAFolderOfAnyName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("plain");
        QTest::newRow("an escape's text in it") << QStringLiteral("a%22b%25c");
        QTest::newRow("quotes and a backslash") << QStringLiteral("say \"hi\" \\ 'there'");
        QTest::newRow("outside Latin-1") << QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442 \u4F60\u597D");
        QTest::newRow("the pipeline's own signs") << QStringLiteral("a ! b, c=d; e#f?g");
    }
    void aMutedVideoPlaysFromAFolderOfAnyName()
    {
        QFETCH(QString, folder);
        const QString file = clipWithSound(folder);
        QVERIFY(!file.isEmpty());
        QQmlComponent component(
            m_feed->view->engine(), QUrl(QStringLiteral("qrc:/Forms/ChatV2/qml/components/VideoPlayer.qml")));
        std::unique_ptr<QObject> video(component.createWithInitialProperties(
            { { QStringLiteral("messageId"), 8 }, { QStringLiteral("url"), QUrl::fromLocalFile(file) } },
            ChatFeedQml::context(*m_feed->view)));
        QVERIFY2(video, qPrintable(component.errorString()));
        QObject* player = playerOf(video.get());
        QVERIFY(player);
        QCOMPARE(player->property("source").toUrl(), QUrl(MediaFile::pictureOnlyUrl(file)));
        QTRY_COMPARE_WITH_TIMEOUT(player->property("playbackState").toInt(), Playing, 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(positionOf(player) > 700,
            qPrintable(QStringLiteral("stands at %1, error %2")
                           .arg(positionOf(player))
                           .arg(player->property("errorString").toString())),
            10000);
        QCOMPARE(player->property("error").toInt(), 0);
    }

    // Sound on, the video plays on after every pause and past every end of its file: each
    // pause comes late in the file and lasts a while (as while the window is not active), and
    // after it the time reaches the end, starts over and moves on. PulseAudio's stream of a
    // paused player at times stood still at the end: the time stood at the end (or at 00:00)
    // while the player said it played.
    void aVideoWithSoundPlaysOnAfterPausesAndPastItsEnd()
    {
        const QString file = clipWithSound();
        QVERIFY(!file.isEmpty());
        QQmlComponent component(
            m_feed->view->engine(), QUrl(QStringLiteral("qrc:/Forms/ChatV2/qml/components/VideoPlayer.qml")));
        std::unique_ptr<QObject> video(component.createWithInitialProperties(
            { { QStringLiteral("messageId"), 7 }, { QStringLiteral("url"), QUrl::fromLocalFile(file) } },
            ChatFeedQml::context(*m_feed->view)));
        QVERIFY2(video, qPrintable(component.errorString()));
        QObject* player = playerOf(video.get());
        QVERIFY(player);
        QTRY_COMPARE_WITH_TIMEOUT(player->property("playbackState").toInt(), Playing, 10000);

        // Sound on: the whole file plays on from where the pictures were.
        QTRY_VERIFY_WITH_TIMEOUT(positionOf(player) > 700, 10000);
        const qint64 beforeSound = positionOf(player);
        QVERIFY(player->setProperty("muted", false));
        QCOMPARE(player->property("source").toUrl(), QUrl::fromLocalFile(file));
        QTRY_VERIFY_WITH_TIMEOUT(video->property("resumeAt").toInt() < 0
                && player->property("playbackState").toInt() == Playing && positionOf(player) > 0,
            10000);
        QVERIFY2(positionOf(player) >= beforeSound - 200,
            qPrintable(QStringLiteral("%1 after %2").arg(positionOf(player)).arg(beforeSound)));

        for (const int pauseMs : { 800, 1500, 2200, 100, 800, 1500, 2200 }) {
            QTRY_VERIFY_WITH_TIMEOUT(positionOf(player) > 1300, 10000);
            QMetaObject::invokeMethod(video.get(), "toggle");
            QTRY_COMPARE(player->property("playbackState").toInt(), Paused);
            const qint64 at = positionOf(player);
            // While paused, the time stands (the fixed wait is how long the pause lasts).
            QTest::qWait(pauseMs);
            QCOMPARE(positionOf(player), at);
            QMetaObject::invokeMethod(video.get(), "toggle");
            QTRY_COMPARE(player->property("playbackState").toInt(), Playing);
            const QString where = QStringLiteral("after a pause of %1 ms at %2").arg(pauseMs).arg(at);
            // Past the end and back at the start...
            QTRY_VERIFY2_WITH_TIMEOUT(positionOf(player) < 400,
                qPrintable(where + QStringLiteral(": stands at %1").arg(positionOf(player))), 10000);
            // ...and on from there, still playing.
            QTRY_VERIFY2_WITH_TIMEOUT(positionOf(player) > 700,
                qPrintable(where + QStringLiteral(": stands at %1 after the end").arg(positionOf(player))), 10000);
            QCOMPARE(player->property("playbackState").toInt(), Playing);
        }
    }
};

QTEST_MAIN(VideoSoundTest)
#include "tst_videosound.moc"
