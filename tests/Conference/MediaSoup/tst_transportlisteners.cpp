// The conference's transport listeners on the layer's transports: DTLS parameters reach Qt
// with their nesting, every future is fulfilled when handed back, the first Produce or
// Consume connects once on its own thread, "failed" (exactly) from the signalling thread
// reaches a GUI-thread receiver once, and a closed transport reports nothing more.

#include "Conference/MediaSoup/ConsumerListener.h"
#include "Conference/MediaSoup/TransportListeners.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <chrono>
#include <thread>

namespace {

/// A transport of the layer whose WebRTC side is driven by the test: Produce's connect and
/// produce steps, and state reports from a thread of its own (the signalling thread's part).
class DrivenSendTransport : public mediasoupclient::SendTransport
{
public:
    // The listener goes to the base class and is also kept here, because produce() calls OnProduce
    // on it directly. A null listener or an empty id makes construction throw
    // std::invalid_argument.
    DrivenSendTransport(Listener* listener, std::string id)
        : SendTransport(listener, std::move(id), nlohmann::json::object())
        , m_listener(listener)
    {
    }
    /// What Produce does with the listener: connect once, then ask for the producer's id.
    std::string produce(const nlohmann::json& dtls, const std::string& kind, const nlohmann::json& rtp)
    {
        // Connecting comes first, so the listener has the DTLS parameters before it is asked for
        // an id. From the second produce() on, this step does nothing.
        connectOnce(dtls);
        // get() blocks the calling thread, so a listener that fulfilled its future from the event
        // loop would hang the test here. The fixed "mic" data is what the produce test looks for
        // in the signal.
        return m_listener->OnProduce(this, kind, rtp, nlohmann::json { { "source", "mic" } }).get();
    }
    void reportFromSignallingThread(const std::string& state)
    {
        // The join means that the report has been handled completely when the method returns. A
        // test can then tell a queued signal from one that has not been emitted yet.
        std::thread thread([this, state] { reportConnectionState(state); });
        thread.join();
    }

private:
    // Not owned. The tests declare the listener before the transport, so it is destroyed after it.
    Listener* m_listener;
};

// Runs its steps on the calling thread, unlike the sending transport's state reports, so their
// effect on a spy can be checked at once.
class DrivenRecvTransport : public mediasoupclient::RecvTransport
{
public:
    DrivenRecvTransport(Listener* listener, std::string id)
        : RecvTransport(listener, std::move(id), nlohmann::json())
    {
    }
    void consume(const nlohmann::json& dtls) { connectOnce(dtls); }
    void report(const std::string& state) { reportConnectionState(state); }
};

// Holds an integer, a fraction, a boolean, a null, and objects inside arrays, so that a conversion
// that drops or flattens one of them shows up in a comparison with Qt's own parse of the same
// text.
const char* DtlsText = R"({"role":"client","fingerprints":[{"algorithm":"sha-256","value":"AB:CD"},
    {"algorithm":"sha-512","value":"EF"}],"nested":{"a":[1,2.5,true,null,{"b":"c"}]}})";

// The wait of zero seconds does not block and does not consume the result, so get() can still be
// called afterwards. A deferred future counts as not ready.
template <typename T>
bool isReady(std::future<T>& future)
{
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

class tst_TransportListeners : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void connectCarriesTheDtlsParametersWithTheirNestingOnceOnTheCallingThread();
    void produceAnnouncesTheParametersAndGivesAnEmptyIdEachTime();
    void onlyTheExactFailedStateReachesTheReceiverQueued_data();
    void onlyTheExactFailedStateReachesTheReceiverQueued();
    void aClosedTransportReportsClosedOnceAndNoFailure();
    void jsonConversionAndRandomStrings();
    void producerAndConsumerListenersOnlyLog();
};

void tst_TransportListeners::connectCarriesTheDtlsParametersWithTheirNestingOnceOnTheCallingThread()
{
    SendTransportListener listener;
    DrivenSendTransport transport(&listener, "send-1");
    QThread* connectThread = nullptr;
    QJsonObject received;
    mediasoupclient::Transport* from = nullptr;
    // Emitted on this thread, the signal runs the lambda inside produce(). From another thread it
    // would be queued for this object, and connectThread would still be null at the comparison
    // below.
    connect(&listener, &SendTransportListener::dtlsReceived, this,
        [&](mediasoupclient::Transport* t, const QJsonObject& dtls) {
            connectThread = QThread::currentThread();
            from = t;
            received = dtls;
        });
    // An announced message that does not arrive fails the test, so these lines also check the log:
    // one connect and two produce messages for the two produce() calls that follow.
    QTest::ignoreMessage(QtInfoMsg, "Send transport connected");
    QTest::ignoreMessage(QtInfoMsg, "Send transport rtp parameters produced");
    QTest::ignoreMessage(QtInfoMsg, "Send transport rtp parameters produced");
    const nlohmann::json dtls = nlohmann::json::parse(DtlsText);
    transport.produce(dtls, "audio", nlohmann::json::object());
    QCOMPARE(connectThread, QThread::currentThread());
    QCOMPARE(from, &transport);
    QCOMPARE(received, QJsonDocument::fromJson(DtlsText).object());
    QCOMPARE(received.value("fingerprints").toArray().at(1).toObject().value("algorithm").toString(),
        QStringLiteral("sha-512"));

    // The second producer of the transport does not connect again.
    QSignalSpy connects(&listener, &SendTransportListener::dtlsReceived);
    // The spy was created after the first connect, so its count starts at zero and must stay
    // there.
    transport.produce(dtls, "video", nlohmann::json::object());
    QCOMPARE(connects.size(), 0);

    RecvTransportListener recvListener;
    DrivenRecvTransport recv(&recvListener, "recv-1");
    QSignalSpy recvConnects(&recvListener, &RecvTransportListener::dtlsReceived);
    QTest::ignoreMessage(QtInfoMsg, "Recv transport connected");
    recv.consume(dtls);
    // The repeated call finds the transport connected already, so the spy below has one entry and
    // not two.
    recv.consume(dtls);
    QCOMPARE(recvConnects.size(), 1);
    QCOMPARE(recvConnects.first().at(1).value<QJsonObject>(), QJsonDocument::fromJson(DtlsText).object());

    // The future handed back is fulfilled already.
    QTest::ignoreMessage(QtInfoMsg, "Recv transport connected");
    // Called directly, the listener answers again although recv is connected: connecting once is
    // the transport's rule, not the listener's. That is why the log message is announced a second
    // time.
    auto future = recvListener.OnConnect(&recv, dtls);
    QVERIFY(isReady(future));
}

void tst_TransportListeners::produceAnnouncesTheParametersAndGivesAnEmptyIdEachTime()
{
    SendTransportListener listener;
    DrivenSendTransport transport(&listener, "send-2");
    QSignalSpy produced(&listener, &SendTransportListener::produceRtpParameters);
    QSignalSpy connects(&listener, &SendTransportListener::dtlsReceived);
    // nlohmann reads a braced list of pairs that start with a string as an object. The additional
    // braces around the inner objects make "codecs" and "encodings" arrays with one object each.
    const nlohmann::json video = { { "codecs", { { { "mimeType", "video/VP8" }, { "payloadType", 96 } } } },
        { "encodings", { { { "ssrc", 1234 } } } } };
    const nlohmann::json audio = { { "codecs", { { { "mimeType", "audio/opus" } } } } };

    QTest::ignoreMessage(QtInfoMsg, "Send transport connected");
    QTest::ignoreMessage(QtInfoMsg, "Send transport rtp parameters produced");
    QTest::ignoreMessage(QtInfoMsg, "Send transport rtp parameters produced");
    // The kind given is not passed on: the parameters say what the track is.
    QCOMPARE(transport.produce(nlohmann::json::object(), "audio", video), std::string());
    // "video" goes with the Opus parameters here, and "audio" with the VP8 ones above. Both calls
    // must hand on the parameters exactly as given.
    QCOMPARE(transport.produce(nlohmann::json::object(), "video", audio), std::string());
    QCOMPARE(produced.size(), 2);
    QCOMPARE(connects.size(), 1);
    QCOMPARE(produced.at(0).at(0).value<mediasoupclient::Transport*>(), &transport);
    QVERIFY(produced.at(0).at(1).value<nlohmann::json>() == video);
    QVERIFY(produced.at(1).at(1).value<nlohmann::json>() == audio);
    // The signal's arguments are the transport, the parameters and the application data. The
    // additional parentheses are needed because the preprocessor would otherwise split the macro's
    // argument at the comma inside the braces.
    QVERIFY((produced.at(0).at(2).value<nlohmann::json>() == nlohmann::json { { "source", "mic" } }));

    // Data producers are not used: an empty id, no signal, no log.
    QSignalSpy anything(&listener, &SendTransportListener::failed);
    auto data = listener.OnProduceData(&transport, nlohmann::json::object(), "chat", "", nlohmann::json::object());
    // Checked before get(), so that an unfulfilled future fails the test instead of blocking it.
    QVERIFY(isReady(data));
    QCOMPARE(data.get(), std::string());
    QCOMPARE(produced.size(), 2);
    QCOMPARE(anything.size(), 0);
}

// The rows in other letter cases rule out a comparison that ignores case, and "failed2" rules out
// one that looks at the beginning only.
void tst_TransportListeners::onlyTheExactFailedStateReachesTheReceiverQueued_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("failures");
    QTest::newRow("failed") << "failed" << 1;
    QTest::newRow("Failed") << "Failed" << 0;
    QTest::newRow("FAILED") << "FAILED" << 0;
    QTest::newRow("failed2") << "failed2" << 0;
    QTest::newRow("disconnected") << "disconnected" << 0;
    QTest::newRow("checking") << "checking" << 0;
    QTest::newRow("connected") << "connected" << 0;
    QTest::newRow("completed") << "completed" << 0;
    QTest::newRow("closed") << "closed" << 0;
}

void tst_TransportListeners::onlyTheExactFailedStateReachesTheReceiverQueued()
{
    QFETCH(QString, state);
    QFETCH(int, failures);
    SendTransportListener listener;
    DrivenSendTransport transport(&listener, "send-3");
    QList<QThread*> receivedOn;
    // The receiver lives on the test's thread and the report comes from another one, so Qt queues
    // the call until this thread's event loop runs.
    connect(&listener, &SendTransportListener::failed, this, [&](mediasoupclient::Transport* t) {
        QCOMPARE(t, &transport);
        receivedOn.append(QThread::currentThread());
    });
    // The state change is logged in every row, also in those that must not emit failed.
    QTest::ignoreMessage(
        QtInfoMsg, qPrintable(QStringLiteral("Send transport connection state changed to \"%1\"").arg(state)));
    transport.reportFromSignallingThread(state.toStdString());
    QCOMPARE(receivedOn.size(), 0); // queued: nothing before the loop runs
    if (failures > 0) {
        // Runs the event loop until the queued call has arrived. The thread compared next must be
        // the receiver's, not the one that reported.
        QTRY_COMPARE(receivedOn.size(), failures);
        QCOMPARE(receivedOn.first(), QThread::currentThread());
    } else {
        // One pass is enough: the reporting thread has been joined, so a wrongly queued call would
        // already be waiting here.
        QCoreApplication::processEvents();
        QCOMPARE(receivedOn.size(), 0);
    }
    QCOMPARE(transport.GetConnectionState(), state.toStdString());

    RecvTransportListener recvListener;
    DrivenRecvTransport recv(&recvListener, "recv-3");
    QSignalSpy recvFailed(&recvListener, &RecvTransportListener::failed);
    QTest::ignoreMessage(
        QtInfoMsg, qPrintable(QStringLiteral("Recv transport connection state changed to \"%1\"").arg(state)));
    // Reported from this thread, so the spy is checked without running the event loop.
    recv.report(state.toStdString());
    QCOMPARE(recvFailed.size(), failures);
}

void tst_TransportListeners::aClosedTransportReportsClosedOnceAndNoFailure()
{
    SendTransportListener listener;
    DrivenSendTransport transport(&listener, "send-4");
    QSignalSpy failed(&listener, &SendTransportListener::failed);
    QTest::ignoreMessage(QtInfoMsg, "Send transport connection state changed to \"closed\"");
    transport.Close();
    transport.Close();
    QVERIFY(transport.IsClosed());
    // The closed transport drops this report: its state is still "closed" at the end of the test.
    transport.reportFromSignallingThread("failed");
    // Even a report that reaches the listener after the close is no failure.
    QTest::ignoreMessage(QtInfoMsg, "Send transport connection state changed to \"failed\"");
    // Goes past the transport straight to the listener, which logs the state but must not emit
    // failed. On an open transport the same state gives one signal.
    listener.OnConnectionStateChange(&transport, "failed");
    QCoreApplication::processEvents();
    QCOMPARE(failed.size(), 0);
    QCOMPARE(transport.GetConnectionState(), std::string("closed"));
    // Has to follow Close(): on the open transports of the other tests the same call returns an
    // empty id.
    QVERIFY_EXCEPTION_THROWN(transport.produce(nlohmann::json::object(), "audio", {}), std::logic_error);

    // A transport needs a listener and an id.
    QVERIFY_EXCEPTION_THROWN(DrivenSendTransport(nullptr, "x"), std::invalid_argument);
    QVERIFY_EXCEPTION_THROWN(DrivenSendTransport(&listener, ""), std::invalid_argument);
}

void tst_TransportListeners::jsonConversionAndRandomStrings()
{
    // An array, a text or a null has no counterpart as a QJsonObject and gives an empty one.
    QCOMPARE(ConferenceJson::toQt(nlohmann::json::array({ 1, 2 })), QJsonObject());
    QCOMPARE(ConferenceJson::toQt(nlohmann::json("text")), QJsonObject());
    QCOMPARE(ConferenceJson::toQt(nlohmann::json()), QJsonObject());
    const QJsonObject qt = QJsonDocument::fromJson(DtlsText).object();
    // Equality after both conversions shows that neither direction loses a value or a level of
    // nesting.
    QCOMPARE(ConferenceJson::toQt(ConferenceJson::fromQt(qt)), qt);
    // An empty Qt object must become {} and not null, which is what a default-constructed nlohmann
    // value holds.
    QVERIFY(ConferenceJson::fromQt(QJsonObject()).is_object());

    const std::string a = mediasoupclient::Utils::getRandomString(12);
    const std::string b = mediasoupclient::Utils::getRandomString(12);
    QCOMPARE(a.size(), size_t(12));
    // With 62 possible characters there are 62 to the power of 12, about 3.2e21, strings of this
    // length, so two equal ones point to a repeated sequence and not to chance.
    QVERIFY(a != b);
    QVERIFY(QRegularExpression("^[a-zA-Z0-9]{12}$").match(QString::fromStdString(a)).hasMatch());
    QVERIFY(mediasoupclient::Utils::getRandomString(0).empty());
}

void tst_TransportListeners::producerAndConsumerListenersOnlyLog()
{
    ProducerListener producer;
    ConsumerListener consumer;
    QTest::ignoreMessage(QtInfoMsg, "Producers transport closed");
    // The null transport shows that writing the log line does not depend on the pointer.
    producer.OnTransportClose(nullptr);
    QTest::ignoreMessage(QtInfoMsg, "Consumers transport closed");
    consumer.OnTransportClose(nullptr);
}

// Creates a QCoreApplication, which needs no display and still gives the queued signals an event
// loop.
QTEST_GUILESS_MAIN(tst_TransportListeners)
#include "tst_transportlisteners.moc"
