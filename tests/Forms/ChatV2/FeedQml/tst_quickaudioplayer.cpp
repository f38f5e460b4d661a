// The voice and audio rows' player items on one shared media player, playing real WAV files
// into a private PulseAudio null sink: each item shows the player only while it holds the
// item's own source.

#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/AudioPlayerHelper.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/QuickAudioPlayer.h"
#include "PrivatePulseAudio.h"

#include <QMediaPlayer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

class QuickAudioPlayerTest : public QObject
{
    Q_OBJECT

    TestSupport::PrivatePulseAudio m_pulse;
    QTemporaryDir m_files;
    QUrl m_first;
    QUrl m_second;
    std::unique_ptr<QMediaPlayer> m_shared;

    QUrl tone(const QString& name, int frequency)
    {
        const QString path = m_files.filePath(name);
        const int rc = QProcess::execute(QStringLiteral("sox"),
            { QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), path, QStringLiteral("synth"),
                QStringLiteral("3"), QStringLiteral("sine"), QString::number(frequency) });
        return rc == 0 ? QUrl::fromLocalFile(path) : QUrl();
    }

    static bool playing(const QuickAudioPlayer& item) { return item.playbackState() == QMediaPlayer::PlayingState; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_pulse.start({ QStringLiteral("feed") }));
        m_pulse.useInThisProcess();
        m_first = tone(QStringLiteral("voice.wav"), 440);
        m_second = tone(QStringLiteral("song.wav"), 660);
        QVERIFY(m_first.isValid() && m_second.isValid());
    }

    void init()
    {
        m_shared = std::make_unique<QMediaPlayer>();
        AudioPlayerHelper::SetPlayer(m_shared.get());
    }

    void cleanup()
    {
        m_shared.reset();
        QVERIFY(!AudioPlayerHelper::Player()); // a destroyed player is forgotten
    }

    // Playing the second row stops and rewinds the first, which then looks stopped at 0.
    void playingAnotherSourceStopsTheFirstRow()
    {
        QuickAudioPlayer first;
        QuickAudioPlayer second;
        first.setSource(m_first);
        second.setSource(m_second);
        first.play();
        QTRY_VERIFY_WITH_TIMEOUT(playing(first), 10000);
        QTRY_VERIFY(first.position() > 0);
        QVERIFY(!playing(second));
        QSignalSpy firstState(&first, &QuickAudioPlayer::playbackStateChanged);
        second.play();
        QTRY_VERIFY_WITH_TIMEOUT(playing(second), 10000);
        QCOMPARE(first.playbackState(), QMediaPlayer::StoppedState);
        QCOMPARE(first.position(), 0);
        QVERIFY(!firstState.isEmpty()); // the first row was told it stopped
    }

    // The same recording in the feed and in the pinned pane: both follow it.
    void twoRowsOfTheSameSourceBothFollowThePlayer()
    {
        QuickAudioPlayer feedRow;
        feedRow.setSource(m_first);
        feedRow.play();
        QTRY_VERIFY_WITH_TIMEOUT(playing(feedRow), 10000);
        QuickAudioPlayer pinnedRow;
        QSignalSpy attached(&pinnedRow, &QuickAudioPlayer::playbackStateChanged);
        pinnedRow.setSource(m_first); // a delegate made while its recording plays
        QVERIFY(!attached.isEmpty());
        QVERIFY(playing(pinnedRow));
        QuickAudioPlayer third;
        third.setSource(m_second);
        third.play();
        QTRY_VERIFY_WITH_TIMEOUT(playing(third), 10000);
        QCOMPARE(feedRow.playbackState(), QMediaPlayer::StoppedState);
        QCOMPARE(pinnedRow.playbackState(), QMediaPlayer::StoppedState);
    }

    void playingAPausedRowResumesWhereItWas()
    {
        QuickAudioPlayer row;
        row.setSource(m_first);
        row.play();
        QTRY_VERIFY_WITH_TIMEOUT(row.position() > 300, 10000);
        row.pause();
        QTRY_COMPARE(row.playbackState(), QMediaPlayer::PausedState);
        const qlonglong at = row.position();
        row.play();
        QTRY_VERIFY(playing(row));
        QVERIFY(row.position() >= at);
    }

    void seekingARowThatIsNotLoadedDoesNothing()
    {
        QuickAudioPlayer playingRow;
        playingRow.setSource(m_first);
        playingRow.play();
        QTRY_VERIFY_WITH_TIMEOUT(playingRow.position() > 100, 10000);
        QuickAudioPlayer idle;
        idle.setSource(m_second);
        const qlonglong before = m_shared->position();
        idle.setPosition(2500);
        QVERIFY(m_shared->position() < 2500);
        QVERIFY(m_shared->position() >= before);
        QCOMPARE(idle.position(), 0);
    }

    void withoutASharedPlayerEachRowPlaysOnItsOwn()
    {
        AudioPlayerHelper::SetPlayer(nullptr);
        QuickAudioPlayer first;
        QuickAudioPlayer second;
        first.setSource(m_first);
        second.setSource(m_second);
        first.play();
        second.play();
        QTRY_VERIFY_WITH_TIMEOUT(playing(first) && playing(second), 10000);
        QCOMPARE(m_shared->state(), QMediaPlayer::StoppedState);
    }
};

QTEST_MAIN(QuickAudioPlayerTest)
#include "tst_quickaudioplayer.moc"
