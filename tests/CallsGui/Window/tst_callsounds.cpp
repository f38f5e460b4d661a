// The call sounds of a main window: made a while after the window (its CallRing), loaded once
// for the process, and never a reason for a window's end to wait.

#include "CallsGui/Window/CallRing.h"
#include "CallsGui/Window/CallSoundPlayer.h"

#include <QApplication>
#include <QFile>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Ends the test process when a step takes longer than @p limit: a teardown that waits for
/// ever fails the test at once rather than when ctest gives up on it.
class Watchdog
{
public:
    Watchdog(std::chrono::milliseconds limit, const char* step)
        : m_thread([this, limit, step]() {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this]() { return m_finished; })) {
                std::fprintf(
                    stderr, "FAIL: %s did not end within %lld ms\n", step, static_cast<long long>(limit.count()));
                std::fflush(stderr);
                std::abort();
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

std::chrono::milliseconds scaled(int milliseconds)
{
    return std::chrono::milliseconds(MaerluneTest::scaledTimeout(milliseconds));
}

} // namespace

class TestCallSounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A window that goes while its three sounds still load (made 2 s after the window, so a
    // window closed soon after) ends: Qt's sound effect, deleted while a sound of the process
    // loads, waited for the loader without limit. The next window's ring goes the same way.
    void aRingTornDownWhileItsSoundsLoadEnds()
    {
        for (int round = 0; round < 3; ++round) {
            Watchdog watchdog(scaled(20000), "the teardown of a ring whose sounds load");
            auto ring = std::make_unique<CallRing>();
            ring->prepareRing();
            ring.reset();
        }
    }

    // The same with a sound whose load cannot end while the player goes: its file is a pipe
    // that nobody writes yet. The player's end waited for the load, for ever.
    void aPlayerTornDownWhileItsSoundStillLoadsEnds()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pipe = dir.filePath(QStringLiteral("ring.wav"));
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        {
            Watchdog watchdog(scaled(20000), "the teardown of a player whose sound loads");
            auto player = std::make_unique<CallSoundPlayer>();
            player->playFile(pipe, 1);
            QVERIFY(player->currentEffect());
            QCOMPARE(player->currentEffect()->status(), QSoundEffect::Loading);
            player.reset();
        }
        // The load ends (the file ends at once, without a sound), so that the process can end:
        // opened for writing once the loader has it open for reading (which may come only now
        // on a busy machine), and closed.
        Watchdog watchdog(scaled(20000), "the load of the pipe's sound");
        const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
        QVERIFY(writer >= 0);
        ::close(writer);
    }

    // The sounds are the process's: a second window's player plays the sound the first one
    // loaded, and its end leaves the sound to the next.
    void aSecondPlayerPlaysTheSoundTheFirstLoaded()
    {
        QSoundEffect* first = nullptr;
        {
            CallSoundPlayer player;
            player.playIncomingSound();
            first = player.currentEffect();
            QVERIFY(first);
        }
        CallSoundPlayer player;
        player.prepare();
        player.playIncomingSound();
        QCOMPARE(player.currentEffect(), first);
        QCOMPARE(first->loopCount(), int(QSoundEffect::Infinite));
        player.playBusySound();
        QVERIFY(player.currentEffect() != first);
        QCOMPARE(player.currentEffect()->loopCount(), 1);
        player.stopPlaying();
        QVERIFY(!player.currentEffect());
        QVERIFY(!first->isPlaying());
    }
};

QTEST_MAIN(TestCallSounds)
#include "tst_callsounds.moc"
