// The call sessions and their store against the loopback server with real agents: legs,
// outgoing calls to "echo" through every state, incoming calls routed by leg, the two
// disconnections of a call the peer ends, the 415 of a peer without a common codec, device
// changes handed to running calls, the list of live calls with its proxies, and a call whose
// update the server answers with an unknown leg (the peer ended it at that moment).

#include "../../Support/LogCapture.h"
#include "../Support/CallsGuiTestSupport.h"

#include "AV/Media/AudioMediaObject.h"
#include "CallsGui/Sessions/CallSession.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "Settings/ApplicationSettings.h"
#include "Types/Calls/SDPCodec.h"
#include "Types/Calls/SDPMedia.h"
#include "Types/Calls/SDPObject.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUdpSocket>

using CallsGuiTest::peer;
using State = Calls::CallSessionState;

namespace {

/// How many threads of this process carry @p name (a media thread is named after its kind).
int threadsNamed(const QString& name)
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name)
            ++count;
    }
    return count;
}

/// The port of the first audio medium of @p sdp; -1 without one.
int audioPort(const SDPObject& sdp)
{
    const QList<SDPMedia> audio = sdp.getMediaBy(SDP::SDPMediaType::audio);
    return audio.isEmpty() ? -1 : audio.first().mediaPort();
}

/// The states a session passes through, in order.
QList<State> states(const QSignalSpy& spy)
{
    QList<State> result;
    for (const auto& arguments : spy)
        result << arguments.at(1).value<State>();
    return result;
}

} // namespace

class tst_CallSessions : public QObject
{
    Q_OBJECT

    CallsGuiTest::Environment m_env;
    Kestrune::Environment::XIMSSAgent* m_alice = nullptr;
    Kestrune::Environment::XIMSSAgent* m_bob = nullptr;

    CallSessionStorage* store() { return CallSessionStorage::instance(); }

    /// An incoming call from bob to alice: bob's plug-in starts it with a description of its
    /// own (@p video adds VP8); alice's store makes the session.
    QSharedPointer<CallSession> ringFromBob(
        QString* legOut = nullptr, bool video = false, const QString& callee = QStringLiteral("alice@example.test"))
    {
        QSignalSpy incoming(store(), &CallSessionStorage::callIncoming);
        CallManager* bob = m_bob->getPlugin<CallManager>();
        CallSessionPorts ports = CallSessionPorts::generatePorts();
        HostInfo audio, videoHost;
        SdpHandler sdp(bob->address(), ports, audio, videoHost);
        if (video)
            sdp.setVideoEnabled(true);
        const QString leg = CallSessionStorage::NextCallLeg();
        bob->callStart(leg, peer(callee), sdp.localSdp());
        if (legOut)
            *legOut = leg;
        if (!incoming.wait(10000))
            return {};
        return incoming.first().first().value<QSharedPointer<CallSession>>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_env.start());
        m_alice = m_env.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        m_bob = m_env.signIn(QStringLiteral("bob"));
        QVERIFY(m_bob);
        m_env.makeCurrent(m_alice);
    }
    void cleanup()
    {
        QVERIFY(CallsGuiTest::Environment::endAllCalls());
        QTest::qWait(50);
    }

    void freshLegsAreCallAndSevenHexDigits()
    {
        const QRegularExpression form(QStringLiteral("^Call_[0-9a-f]{7}$"));
        const QString first = CallSessionStorage::NextCallLeg();
        const QString second = CallSessionStorage::NextCallLeg();
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
        QVERIFY2(form.match(second).hasMatch(), qPrintable(second));
        QVERIFY(first != second);
        QVERIFY(!store()->createAudioCall(nullptr));
        QVERIFY(!store()->firstSession());
    }

    void outgoingCallToEchoPassesEveryState()
    {
        QSignalSpy started(store(), &CallSessionStorage::callStarted);
        QSignalSpy changes(store(), &CallSessionStorage::callSessionStateChanged);
        QSignalSpy ended(store(), &CallSessionStorage::callDisconnected);
        const QSharedPointer<CallSession> call = store()->createAudioCall(peer(QStringLiteral("echo")));
        QVERIFY(call);
        QCOMPARE(store()->sessionCount(), 1);
        QCOMPARE(store()->session(call->callLeg()), call);
        QCOMPARE(store()->session(peer(QStringLiteral("echo"), QStringLiteral("another name"))), call);
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        QVERIFY(!started.isEmpty());
        QVERIFY(call->elapsedMs() >= 0);

        // Hold twice sends one update; the state comes back once the peer answers.
        const int updates = m_env.requests(QStringLiteral("callUpdate")).size();
        store()->hold(call);
        QCOMPARE(call->currentState(), State::Updated);
        store()->hold(call);
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        QVERIFY(call->hasHold());
        QCOMPARE(m_env.requests(QStringLiteral("callUpdate")).size(), updates + 1);
        store()->resume(call);
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        QVERIFY(!call->hasHold());
        // Resume without hold sends nothing.
        store()->resume(call);
        QCOMPARE(m_env.requests(QStringLiteral("callUpdate")).size(), updates + 2);
        QCOMPARE(states(changes).first(), State::Started);

        // Hanging up here removes the call at once, with 603, before the server answers.
        store()->stop(call);
        QCOMPARE(store()->sessionCount(), 0);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().at(1).value<SDP::SIPCode>(), SDP::SIPCode::Decline);
        QCOMPARE(call->currentState(), State::Stopped);
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.requests(QStringLiteral("callKill")).isEmpty(), 5000);
    }

    // A callee dialled by its address alone was the address in the call window until the
    // history had a row for it, while that row named the person: the server names the callee
    // with its answer, and the call takes that name.
    void aCalleeDialledByAddressTakesTheNameTheServerGivesWithTheAnswer()
    {
        QSignalSpy incoming(store(), &CallSessionStorage::callIncoming);
        const QSharedPointer<CallSession> call = store()->createAudioCall(peer(QStringLiteral("bob@example.test")));
        QVERIFY(call);
        const QSharedPointer<Peer> dialled = call->peer();
        QCOMPARE(dialled->getDisplayName(), QStringLiteral("bob@example.test"));
        QSignalSpy renamed(call.data(), &CallSession::peerChanged);
        QVERIFY(incoming.wait(10000));
        const auto answering = incoming.first().first().value<QSharedPointer<CallSession>>();
        QVERIFY(answering && answering != call);
        answering->acceptOnlyAudio();
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        // The name comes before the leg's own event, as plain text.
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(call->peer()->getDisplayName(), QStringLiteral("Bob <b>Example</b>"));
        QCOMPARE(call->peer()->getPeer(), QStringLiteral("bob@example.test"));
        // The record the caller gave is its own still; the callee learns the caller's name too.
        QCOMPARE(dialled->getDisplayName(), QStringLiteral("bob@example.test"));
        QCOMPARE(answering->peer()->getDisplayName(), QStringLiteral("Alice Example"));
        // A name given again, the address or a blank one changes nothing.
        call->setPeerName(QStringLiteral("Bob <b>Example</b>"));
        call->setPeerName(QStringLiteral("BOB@example.test"));
        call->setPeerName(QStringLiteral("  "));
        QCOMPARE(renamed.size(), 1);
    }

    void incomingCallsAreRoutedByLegAndARepeatedLegIsIgnored()
    {
        QString leg;
        const QSharedPointer<CallSession> first = ringFromBob(&leg);
        QVERIFY(first);
        QCOMPARE(first->currentState(), State::None);
        leg = first->callLeg();
        QCOMPARE(first->peer()->getPeer(), QStringLiteral("bob@example.test"));
        // The store's event of the same leg again: refused, the session unchanged.
        QSignalSpy incoming(store(), &CallSessionStorage::callIncoming);
        QMetaObject::invokeMethod(store(), "onCallIncoming", Q_ARG(QString, leg),
            Q_ARG(QString, QStringLiteral("mallory@example.test")), Q_ARG(QString, QString()),
            Q_ARG(SDPObject, SDPObject()));
        QCOMPARE(incoming.size(), 0);
        QCOMPARE(store()->sessionCount(), 1);
        QCOMPARE(store()->session(leg)->peer()->getPeer(), QStringLiteral("bob@example.test"));
        // A second ringing call is a second session; both ring.
        const QSharedPointer<CallSession> second = ringFromBob();
        QVERIFY(second);
        QCOMPARE(store()->sessionCount(), 2);
        QVERIFY(second != first);

        // Accepting answers with the agreed description; the media start.
        first->acceptOnlyAudio();
        QCOMPARE(first->currentState(), State::Processed);
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.requests(QStringLiteral("callAccept")).isEmpty(), 5000);
    }

    void aCallMakesItsMediaThreadsWhenItsMediaFirstStart()
    {
        // A ringing call, or one waiting for its answer, has nothing for media threads to do:
        // making two of them stood between the call's arrival and its ring.
        // The calls of the cases before are gone with their threads.
        QTRY_COMPARE_WITH_TIMEOUT(threadsNamed(QStringLiteral("CallAudio")), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(threadsNamed(QStringLiteral("CallVideo")), 0, 5000);
        const QSharedPointer<CallSession> ringing = ringFromBob();
        QVERIFY(ringing);
        const QSharedPointer<CallSession> declined = ringFromBob();
        QVERIFY(declined);
        QVERIFY(!ringing->hasMedia() && !ringing->audioMedia() && !ringing->videoMedia());
        QCOMPARE(threadsNamed(QStringLiteral("CallAudio")), 0);
        QCOMPARE(threadsNamed(QStringLiteral("CallVideo")), 0);
        // What is asked of the media meanwhile is kept for them: the mute flag, a device change.
        store()->setMute(true);
        QVERIFY(ringing->isMuted());
        QVERIFY(ringing->tryUpdateOutputAudio(QAudioDeviceInfo::defaultOutputDevice()));
        QVERIFY(!ringing->hasMedia());
        // A device chosen while it rings is the one the media start on at the accept (checked
        // where the sound system lists a second speaker).
        for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput)) {
            if (device.deviceName() != ringing->outputDevice().deviceName()) {
                QVERIFY(ringing->tryUpdateOutputAudio(device));
                QCOMPARE(ringing->outputDevice().deviceName(), device.deviceName());
                break;
            }
        }

        // A call rejected while it rings never makes them, and goes without a thread to join.
        store()->stop(declined);
        QVERIFY(!declined->hasMedia());

        // The accept starts the media: both objects and their threads exist from then on.
        QSignalSpy made(ringing.data(), &CallSession::mediaMade);
        ringing->acceptOnlyAudio();
        QCOMPARE(ringing->currentState(), State::Processed);
        QCOMPARE(made.size(), 1);
        QVERIFY(ringing->audioMedia() && ringing->videoMedia());
        // A started thread takes its name on its own, a moment after its start.
        QTRY_COMPARE(threadsNamed(QStringLiteral("CallAudio")), 1);
        QTRY_COMPARE(threadsNamed(QStringLiteral("CallVideo")), 1);
        QVERIFY(ringing->isMuted());

        // An outgoing audio call makes them at the answer; a video call at once, to prepare
        // the camera.
        const QSharedPointer<CallSession> audioCall = store()->createAudioCall(peer(QStringLiteral("echo")));
        QVERIFY(audioCall && !audioCall->hasMedia());
        QTRY_COMPARE_WITH_TIMEOUT(audioCall->currentState(), State::Processed, 10000);
        QVERIFY(audioCall->hasMedia());
        QVERIFY(CallsGuiTest::Environment::endAllCalls());
        store()->setMute(false);
        const QSharedPointer<CallSession> videoCall = store()->createVideoCall(peer(QStringLiteral("echo")));
        QVERIFY(videoCall && videoCall->hasMedia());
    }

    // A camera or a share that cannot start (here no video platform: no camera, no screen)
    // left a call of sound only with no word of it: the call's notice says so.
    void aCameraOrScreenThatCannotStartSaysSoInTheCallsNotice()
    {
        const QSharedPointer<CallSession> call = store()->createVideoCall(peer(QStringLiteral("echo")));
        QVERIFY(call);
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            call->notice(), QStringLiteral("Your camera cannot be opened: the call sends no picture"), 10000);
        call->enableScreenVideo();
        QTRY_COMPARE_WITH_TIMEOUT(
            call->notice(), QStringLiteral("Your screen cannot be shared: the call sends no picture"), 10000);
        QCOMPARE(call->currentState(), State::Processed);
    }

    void aCallThePeerEndsLeavesAtOnceWithoutAKill()
    {
        QSignalSpy ended(store(), &CallSessionStorage::callDisconnected);
        QString leg;
        const QSharedPointer<CallSession> call = ringFromBob(&leg);
        QVERIFY(call);
        call->acceptOnlyAudio();
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.requests(QStringLiteral("callAccept")).isEmpty(), 5000);
        // bob hangs up: the server ended the leg, so the session stops and leaves with 603, and
        // no kill goes out for a leg the server no longer knows (it answered 404 each time).
        const int kills = m_env.requests(QStringLiteral("callKill")).size();
        m_bob->getPlugin<CallManager>()->callKill(leg);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
        QCOMPARE(call->currentState(), State::Stopped);
        QCOMPARE(ended.first().at(1).value<SDP::SIPCode>(), SDP::SIPCode::Decline);
        QCOMPARE(store()->sessionCount(), 0);
        QTest::qWait(300);
        QCOMPARE(m_env.requests(QStringLiteral("callKill")).size(), kills + 1);
    }

    // The callee's media start once for an accepted call. The server confirms the accept with
    // "callConnected" (no description), and the callee started its media again on it: a second
    // start of the audio media object, which reopened the devices and the socket at the call's
    // first moment. Starts that change something (an update) still restart them.
    void anAcceptedCallStartsItsMediaOnce()
    {
        TestLog::LogCapture log;
        const auto starts = [&log]() { return log.matching(QStringLiteral("Audio media object start")).size(); };
        // What the media were asked before now is done once this has run on their thread.
        const auto mediaSettled = [](const QSharedPointer<CallSession>& call) {
            return QMetaObject::invokeMethod(
                call->audioMedia(), []() {}, Qt::BlockingQueuedConnection);
        };
        const int answers = m_env.requests(QStringLiteral("callUpdateAccept")).size();
        const QSharedPointer<CallSession> incoming = ringFromBob();
        QVERIFY(incoming);
        incoming->acceptOnlyAudio();
        // The call settles: alice's answer to the server's "callConnected" has gone out.
        QTRY_COMPARE_WITH_TIMEOUT(m_env.requests(QStringLiteral("callUpdateAccept")).size(), answers + 1, 5000);
        QCOMPARE(incoming->currentState(), State::Processed);
        QVERIFY(mediaSettled(incoming));
        QCOMPARE(starts(), 1);
        QVERIFY(CallsGuiTest::Environment::endAllCalls());

        // An outgoing call starts them once at the answer, and again for its own hold.
        const QSharedPointer<CallSession> outgoing = store()->createAudioCall(peer(QStringLiteral("echo")));
        QVERIFY(outgoing);
        QTRY_COMPARE_WITH_TIMEOUT(outgoing->currentState(), State::Processed, 10000);
        QVERIFY(mediaSettled(outgoing));
        QCOMPARE(starts(), 2);
        store()->hold(outgoing);
        QTRY_VERIFY_WITH_TIMEOUT(outgoing->hasHold() && outgoing->currentState() == State::Processed, 10000);
        QVERIFY(mediaSettled(outgoing));
        QCOMPARE(starts(), 3);
    }

    void anUpdateAnsweredWithAnUnknownLegEndsTheCall_data()
    {
        QTest::addColumn<QString>("endMessage");
        QTest::addColumn<int>("code");
        // bob hung up (or refused) as alice's client answered his update: the server ended
        // the call, and its end message, with bob's reason, comes before or after the answer.
        QTest::newRow("the end message comes with the answer") << "with" << int(SDP::SIPCode::BusyHere);
        QTest::newRow("the end message comes after the answer") << "after" << int(SDP::SIPCode::Decline);
        // The server's end message never comes: the call ends all the same, as bob's hang-up.
        QTest::newRow("no end message comes") << "never" << int(SDP::SIPCode::OK);
    }
    void anUpdateAnsweredWithAnUnknownLegEndsTheCall()
    {
        QFETCH(QString, endMessage);
        QFETCH(int, code);
        const int answers = m_env.requests(QStringLiteral("callUpdateAccept")).size();
        const QSharedPointer<CallSession> call = ringFromBob();
        QVERIFY(call);
        call->acceptOnlyAudio();
        // The call settles: alice's answer to her "callConnected", bob's events done with.
        QTRY_COMPARE_WITH_TIMEOUT(m_env.requests(QStringLiteral("callUpdateAccept")).size(), answers + 1, 5000);
        QVERIFY(m_env.server.waitSettled(MaerluneTest::scaledTimeout(10000)));
        QTest::qWait(100);
        const QString leg = call->callLeg();
        QString aliceSession;
        m_env.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& session : state.sessions) {
                if (session.live && session.login == QLatin1String("alice"))
                    aliceSession = session.id;
            }
        });
        QVERIFY(!aliceSession.isEmpty());
        XimssTest::XmlElement ended(QStringLiteral("callDisconnected"));
        ended.setAttribute(QStringLiteral("callLeg"), leg);
        if (code != int(SDP::SIPCode::OK)) {
            ended.setAttribute(QStringLiteral("signalCode"), QString::number(code));
            ended.setAttribute(QStringLiteral("errorText"), QStringLiteral("Peer's reason"));
        }

        TestLog::LogCapture log;
        QSignalSpy errors(m_alice->getPlugin<CallManager>(), &CallManager::error);
        QSignalSpy left(store(), &CallSessionStorage::callDisconnected);
        const int accepts = m_env.requests(QStringLiteral("callUpdateAccept")).size();
        // The server forgets the call; bob's update request reaches alice's store just then.
        m_env.server.withState([&](XimssTest::ServerState& state) {
            if (const XimssTest::ServerCall* found = state.calls.findByLeg(aliceSession, leg)) {
                const QString callId = found->callId;
                state.calls.calls.remove(callId);
            }
            if (endMessage == QLatin1String("with"))
                state.queueMessage(aliceSession, ended);
        });
        QMetaObject::invokeMethod(
            store(), "onCallUpdateRequest", Q_ARG(QString, leg), Q_ARG(SDPObject, call->localSdp()));
        QTRY_COMPARE_WITH_TIMEOUT(m_env.requests(QStringLiteral("callUpdateAccept")).size(), accepts + 1, 5000);
        if (endMessage == QLatin1String("after")) {
            QTRY_VERIFY_WITH_TIMEOUT(!log.matching(QStringLiteral("no longer knows call leg")).isEmpty(), 5000);
            QVERIFY(m_env.server.queueMessage(aliceSession, ended));
        }

        // The call ends as the server's end message ends it, with bob's reason; the unknown leg
        // is no failure to tell or log.
        QTRY_COMPARE_WITH_TIMEOUT(left.size(), 1, 10000);
        QCOMPARE(call->currentState(), State::Stopped);
        QCOMPARE(int(call->endCode()), code);
        QCOMPARE(store()->sessionCount(), 0);
        QTest::qWait(CallManager::GoneLegGraceMs + 300);
        QCOMPARE(left.size(), 1);
        QCOMPARE(errors.size(), 0);
        const QStringList critical = log.lines().filter(QRegularExpression(QStringLiteral("^[CF] ")));
        QVERIFY2(critical.isEmpty(), qPrintable(critical.join(QLatin1Char('\n'))));
    }

    void hangingUpSendsTheOneRequestThatEndsTheLeg()
    {
        // A ringing call is rejected, an answered one killed; never both (the second was
        // answered "Unknown call leg").
        const int rejects = m_env.requests(QStringLiteral("callReject")).size();
        const int kills = m_env.requests(QStringLiteral("callKill")).size();
        const QSharedPointer<CallSession> ringing = ringFromBob();
        QVERIFY(ringing);
        store()->stop(ringing);
        QTRY_COMPARE_WITH_TIMEOUT(m_env.requests(QStringLiteral("callReject")).size(), rejects + 1, 5000);
        QVERIFY(m_env.requests(QStringLiteral("callReject")).last().contains(QStringLiteral("603")));
        const QSharedPointer<CallSession> answered = ringFromBob();
        QVERIFY(answered);
        answered->acceptOnlyAudio();
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.requests(QStringLiteral("callAccept")).isEmpty(), 5000);
        store()->stop(answered);
        QTRY_COMPARE_WITH_TIMEOUT(m_env.requests(QStringLiteral("callKill")).size(), kills + 1, 5000);
        QTest::qWait(300);
        QCOMPARE(m_env.requests(QStringLiteral("callReject")).size(), rejects + 1);
        QCOMPARE(m_env.requests(QStringLiteral("callKill")).size(), kills + 1);
    }

    void aPeerWithoutACommonCodecEndsTheCallWith415()
    {
        QSignalSpy ended(store(), &CallSessionStorage::callDisconnected);
        QSignalSpy notices(m_alice, &Kestrune::Environment::XIMSSAgent::genericInfo);
        const QSharedPointer<CallSession> call = store()->createAudioCall(peer(QStringLiteral("silent")));
        QVERIFY(call);
        QCOMPARE(call->currentState(), State::Started);
        SDPObject foreign = call->localSdp();
        for (SDPMedia& medium : foreign.media()) {
            medium.clearCodecs();
            medium.addCodec(SDPCodec(18, QStringLiteral("G729/8000/1")));
        }
        QMetaObject::invokeMethod(store(), "onCallConnected", Q_ARG(QString, call->callLeg()),
            Q_ARG(QString, QStringLiteral("silent")), Q_ARG(SDPObject, foreign));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().at(1).value<SDP::SIPCode>(), SDP::SIPCode::UnsupportedMediaType);
        QCOMPARE(call->currentState(), State::Stopped);
        QCOMPARE(store()->sessionCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.requests(QStringLiteral("callUpdateReject")).isEmpty(), 5000);
        // The account tells the user why (the notice is made only when it is given).
        QCOMPARE(notices.size(), 1);
        const auto notice = notices.first().first().value<GenericInfo>();
        QCOMPARE(notice.header(), QStringLiteral("Invalid codecs"));
        QCOMPARE(notice.text(), QStringLiteral("Unable to negotiate common codecs"));
        // An incoming offer without a common codec is not answered and keeps ringing.
        const QSharedPointer<CallSession> incoming = ringFromBob();
        QVERIFY(incoming);
        const int accepts = m_env.requests(QStringLiteral("callAccept")).size();
        QMetaObject::invokeMethod(
            store(), "onCallUpdateRequest", Q_ARG(QString, QStringLiteral("Call_none")), Q_ARG(SDPObject, foreign));
        QCOMPARE(incoming->currentState(), State::None);
        QCOMPARE(m_env.requests(QStringLiteral("callAccept")).size(), accepts);
    }

    void deviceChangesReachEveryRunningCall()
    {
        const QSharedPointer<CallSession> one = store()->createAudioCall(peer(QStringLiteral("echo")));
        QVERIFY(ringFromBob());
        QCOMPARE(store()->sessionCount(), 2);
        Q_UNUSED(one)
        TestLog::LogCapture log;
        ApplicationSettings* settings = ApplicationSettings::instance();
        settings->beginGroup(QStringLiteral("MediaDevices"));
        settings->setValue(QStringLiteral("Microphone"), QStringLiteral("no such microphone"));
        settings->endGroup();
        QTRY_COMPARE(log.matching(QStringLiteral("Mic was changed to")).size(), 1);
        // A device that is not there reads as the system's default one.
        QCOMPARE(store()->inputDevice().deviceName(), QAudioDeviceInfo::defaultInputDevice().deviceName());
        settings->setValue(QStringLiteral("SomethingElse"), 1);
        QTest::qWait(50);
        QCOMPARE(log.matching(QStringLiteral("Mic was changed to")).size(), 1);
        QCOMPARE(log.matching(QStringLiteral("Speaker was changed to")).size(), 0);
    }

    void theListOfCallsAndItsProxies()
    {
        CallItemModel* model = store()->model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        CallItemSortProxy sorted;
        sorted.setSourceModel(model);
        sorted.setDynamicSortFilter(true);
        sorted.sort(0);
        CallItemFilterProxy leading;
        leading.setSourceModel(&sorted);
        CallItemFilterProxy remaining;
        remaining.setSourceModel(&sorted);
        QAbstractItemModelTester sortTester(&sorted, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester leadTester(&leading, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Muting without a call is ignored.
        store()->setMute(true);
        QVERIFY(!store()->isMuted());
        const QSharedPointer<CallSession> a = store()->createAudioCall(peer(QStringLiteral("echo")));
        const QSharedPointer<CallSession> b = store()->createAudioCall(peer(QStringLiteral("silent")));
        QTRY_COMPARE_WITH_TIMEOUT(a->currentState(), State::Processed, 10000);
        store()->setMute(true);
        QVERIFY(a->isMuted() && b->isMuted());
        // A new call while the others are muted starts muted.
        const QSharedPointer<CallSession> ringing = ringFromBob();
        QVERIFY(ringing && ringing->isMuted());
        QCOMPARE(
            model->index(model->callItemIndex(ringing), 0).data(CallItemModel::ElapsedTimeRole).toTime(), QTime(0, 0));
        QCOMPARE(model->data(model->index(99, 0), CallItemModel::SessionRole), QVariant());

        // The ringing call is in neither strip; the latest touched call comes first.
        b->updateLastActivity();
        leading.setFilter(CallItemFilterProxy::Leading, 1);
        remaining.setFilter(CallItemFilterProxy::Remaining, 1);
        QCOMPARE(leading.rowCount(), 1);
        QCOMPARE(remaining.rowCount(), 1);
        QCOMPARE(leading.index(0, 0).data(CallItemModel::SessionRole).value<QSharedPointer<CallSession>>(), b);
        QCOMPARE(remaining.index(0, 0).data(CallItemModel::SessionRole).value<QSharedPointer<CallSession>>(), a);
        a->updateLastActivity();
        sorted.invalidate();
        QCOMPARE(leading.index(0, 0).data(CallItemModel::SessionRole).value<QSharedPointer<CallSession>>(), a);

        // hold on a held call changes nothing; holdAllExcept of a stranger holds every call.
        store()->hold(a);
        QTRY_COMPARE_WITH_TIMEOUT(a->currentState(), State::Processed, 10000);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        store()->hold(a);
        QCOMPARE(changed.size(), 0);
        // Resuming one call holds every other.
        store()->resume(a);
        QTRY_VERIFY_WITH_TIMEOUT(!a->hasHold(), 10000);
        QVERIFY(model->index(model->callItemIndex(a), 0).data(CallItemModel::HoldRole) == false);

        // The last call gone, the mute flag is false again.
        QVERIFY(CallsGuiTest::Environment::endAllCalls());
        QVERIFY(!store()->isMuted());
        QCOMPARE(model->rowCount(), 0);
    }

    void theNextCallsPortsAreHeldAheadAndTakenByTheNextOutgoingOrIncomingCall()
    {
        // Chosen a while after the store is made and held: nothing else on the host binds
        // them, and the next call offers them.
        QTRY_VERIFY_WITH_TIMEOUT(store()->portsAhead(), CallSessionStorage::PortsAfterStartMs + 5000);
        const CallSessionPorts held = store()->portsAhead()->ports;
        QCOMPARE(store()->portsAhead()->reservation.heldCount(), 4);
        for (const quint16 port :
            { held.audioPort(), quint16(held.audioPort() + 1), held.videoPort(), quint16(held.videoPort() + 1) }) {
            QUdpSocket other;
            QVERIFY2(!other.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress),
                qPrintable(QString::number(port)));
        }
        const QSharedPointer<CallSession> outgoing = store()->createAudioCall(peer(QStringLiteral("echo")));
        QVERIFY(outgoing);
        QCOMPARE(audioPort(outgoing->localSdp()), int(held.audioPort()));
        QVERIFY(!store()->portsAhead());

        // A while after a call took them, other ones are held; a call that rings takes those,
        // and one more call meanwhile chooses its own.
        QTRY_VERIFY_WITH_TIMEOUT(store()->portsAhead(), CallSessionStorage::PortsAfterCallMs + 5000);
        const CallSessionPorts next = store()->portsAhead()->ports;
        QVERIFY(next.audioPort() != held.audioPort());
        const QSharedPointer<CallSession> incoming = ringFromBob();
        QVERIFY(incoming);
        QCOMPARE(audioPort(incoming->localSdp()), int(next.audioPort()));
        QVERIFY(!store()->portsAhead());
        const QSharedPointer<CallSession> another = store()->createAudioCall(peer(QStringLiteral("another")));
        QVERIFY(another);
        const int own = audioPort(another->localSdp());
        QVERIFY(own > 0 && own != int(held.audioPort()) && own != int(next.audioPort()));
    }

    void sessionsAreDestroyedWithTheirMediaThreadsJoined()
    {
        QPointer<QObject> audio;
        {
            QSharedPointer<CallSession> call = store()->createAudioCall(peer(QStringLiteral("echo")));
            QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
            audio = reinterpret_cast<QObject*>(call->audioMedia());
            QVERIFY(audio);
            store()->shutdown();
            QCOMPARE(store()->sessionCount(), 0);
        }
        // The last reference went: the session's media objects are deleted (later, on this
        // thread, after their threads were joined).
        QTRY_VERIFY(audio.isNull());
    }

    void elapsedTimeTable_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("before the media") << qint64(-1) << QString();
        QTest::newRow("12 s") << qint64(12400) << QStringLiteral("00:12");
        QTest::newRow("75 s") << qint64(75000) << QStringLiteral("01:15");
        QTest::newRow("1 h 5 min") << qint64(3900000) << QStringLiteral("1:05:00");
        QTest::newRow("a day and more") << qint64(90061000) << QStringLiteral("25:01:01");
    }
    void elapsedTimeTable();

    void theAgentsExitEndsItsCallsAndLeavesTheSessionMute()
    {
        // carol's account: its exit ends its agent too.
        Kestrune::Environment::XIMSSAgent* carol = m_env.signIn(QStringLiteral("carol"));
        QVERIFY(carol);
        QString leg;
        const QSharedPointer<CallSession> call = ringFromBob(&leg, false, QStringLiteral("carol@example.test"));
        QVERIFY(call);
        QVERIFY(call->manager());
        const int rejects = m_env.requests(QStringLiteral("callReject")).size();
        const int kills = m_env.requests(QStringLiteral("callKill")).size();
        Q_EMIT carol->readyExit();
        QVERIFY(!call->manager());
        QTRY_VERIFY_WITH_TIMEOUT(m_env.requests(QStringLiteral("callReject")).size() == rejects + 1, 5000);
        QVERIFY(m_env.requests(QStringLiteral("callReject")).last().contains(QStringLiteral("603")));
        // The reject ended the ringing leg: no kill follows it (the server would answer it with
        // an unknown leg).
        QTest::qWait(200);
        QCOMPARE(m_env.requests(QStringLiteral("callKill")).size(), kills);
        // Later operations send nothing.
        call->hold();
        call->callKill();
        QTest::qWait(100);
        QCOMPARE(m_env.requests(QStringLiteral("callReject")).size(), rejects + 1);
    }

    void aCallWhosePeerSendsNothingEndsWithANotice()
    {
        // bob's plug-in answers for him, but no media of his ever run: nothing comes back.
        QSignalSpy ended(store(), &CallSessionStorage::callDisconnected);
        const QSharedPointer<CallSession> call = ringFromBob();
        QVERIFY(call);
        call->setMediaTimeouts(300, 2500);
        const int kills = m_env.requests(QStringLiteral("callKill")).size();
        call->acceptOnlyAudio();
        QTRY_COMPARE_WITH_TIMEOUT(
            call->notice(), QStringLiteral("The other side's media do not reach us: sending stopped"), 5000);
        QCOMPARE(store()->sessionCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
        QCOMPARE(ended.first().at(1).value<SDP::SIPCode>(), SDP::SIPCode::RequestTimeout);
        QCOMPARE(call->currentState(), State::Stopped);
        QVERIFY2(call->notice().startsWith(QStringLiteral("The call ended: nothing arrived from the other side for ")),
            qPrintable(call->notice()));
        QCOMPARE(store()->sessionCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_env.requests(QStringLiteral("callKill")).size() > kills, 5000);
    }

    void aCallWhosePeerAnswersGoesOn()
    {
        // The echo sends the call's own media back: the peer answers all along.
        const QSharedPointer<CallSession> call = store()->createAudioCall(peer(QStringLiteral("echo")));
        QVERIFY(call);
        call->setMediaTimeouts(300, 1500);
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        QTest::qWait(3500); // more than twice the quiet limit: nothing happens
        QCOMPARE(call->currentState(), State::Processed);
        QCOMPARE(call->notice(), QString());
        QCOMPARE(store()->sessionCount(), 1);
    }

    void aCallEndsWhenItsAccountsServerSessionIsLost()
    {
        QSignalSpy ended(store(), &CallSessionStorage::callDisconnected);
        const QSharedPointer<CallSession> call = ringFromBob();
        QVERIFY(call);
        call->acceptOnlyAudio();
        QCOMPARE(call->currentState(), State::Processed);
        // The server forgets alice's session, as one restarted without its sessions does.
        QString id;
        m_env.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& session : state.sessions) {
                if (session.live && session.login == QLatin1String("alice"))
                    id = session.id;
            }
        });
        QVERIFY(!id.isEmpty());
        QVERIFY(m_env.server.endSession(id));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
        QCOMPARE(call->currentState(), State::Stopped);
        QCOMPARE(call->notice(), QStringLiteral("The call ended: the connection to the server was lost"));
        QCOMPARE(store()->sessionCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_env.callable(QStringLiteral("alice")), 30000);
    }
};

#include "CallsGui/Window/CallListWidgets.h"

void tst_CallSessions::elapsedTimeTable()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(callTimeText(ms), text);
    QCOMPARE(CallSession::elapsedMSeconds(QTime()), qint64(-1));
}

QTEST_MAIN(tst_CallSessions)
#include "tst_callsessions.moc"
