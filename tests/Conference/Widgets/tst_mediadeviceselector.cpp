// The pre-join device selector with real devices: the microphones and speakers of a PulseAudio
// daemon of the test's own and the test-pattern camera, enumerated off the window's thread;
// the preview of the camera; what Continue and Cancel hand over; no microphone or no server;
// a window closed while its devices load; the join form's clock, count and end.

#include "../../Support/WindowWaits.h"
#include "PrivatePulseAudio.h"

#include "AV/Camera/TestPatternCamera.h"
#include "AV/Display/FrameDisplayerV2.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Conference/Widgets/MediaDeviceSelector.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/UtilityClasses/AppButton.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Joins index and name, as in "0:Default microphone", so that one comparison covers both and a
// failure message can print the whole list.
QStringList names(const QList<AudioDeviceInfo>& devices)
{
    QStringList result;
    for (const auto& device : devices) {
        result << QString::number(device.index) + QLatin1Char(':') + QString::fromStdString(device.name);
    }
    return result;
}

// Tells the state from the object name of the page on top of the stack. It looks once and does not
// wait, so callers poll it with QTRY_VERIFY, which keeps the event loop running meanwhile.
bool loaded(const MediaDeviceSelector& selector)
{
    return selector.findChild<QStackedWidget*>("stackPreview")->currentWidget()->objectName()
        == QLatin1String("pgDisplayer");
}

// Searching for the base class lets one helper serve buttons of different classes. The result is
// null if no button has that name.
QAbstractButton* button(const MediaDeviceSelector& selector, const char* name)
{
    return selector.findChild<QAbstractButton*>(name);
}

} // namespace

// Each test builds its own selector with forCreate() or forJoin() and, where it needs the devices,
// waits for loaded() first. The sound daemon is a member, so it lasts from initTestCase() to the
// end of the run and serves all the tests.
class tst_MediaDeviceSelector : public QObject
{
    Q_OBJECT

    TestSupport::PrivatePulseAudio m_pulse;

private Q_SLOTS:
    // The camera variable and the sound server are set up before any selector exists, because a
    // selector starts loading its devices as soon as it is built. If a check fails here, Qt Test
    // runs none of the test functions.
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        qputenv(AV::TestPatternCamera::EnvironmentVariable, "1");
        AV::installWebRtcVideoPlatform();
        // The name given here comes back in the device names that the first test looks for:
        // alice_mic.monitor and alice_speaker.
        QVERIFY(m_pulse.start({ QStringLiteral("alice") }));
        m_pulse.useInThisProcess();
    }

    void devicesAreListedOffTheWindowsThreadAndThePreviewShowsTheCamera();
    void continueHandsOverWhatIsSwitchedOnAndCancelComesOnceMore();
    void withoutASoundServerContinueStaysDisabled();
    void aWindowClosedWhileItsDevicesLoadDropsThem();
    void elapsedTime_data();
    void elapsedTime();
    void theJoinFormCountsAndEndsWithTheConference();
};

void tst_MediaDeviceSelector::devicesAreListedOffTheWindowsThreadAndThePreviewShowsTheCamera()
{
    std::unique_ptr<MediaDeviceSelector> selector(MediaDeviceSelector::forCreate(nullptr));
    QCOMPARE(selector->mode(), 0);
    selector->resize(640, 480);
    selector->show();
    // At once, before any event is handled (the devices come through the event loop, which the
    // wait for the window runs): the loading page, no device buttons, no Continue.
    QVERIFY(!loaded(*selector));
    // isVisible() is true only when the window itself is shown as well, so show() has to come
    // before these checks.
    QVERIFY(selector->findChild<QLabel*>("lbLoading")->isVisible());
    QVERIFY(!button(*selector, "tbMicrophone")->isVisible());
    QVERIFY(!button(*selector, "tbContinue")->isVisible());
    QCOMPARE(button(*selector, "tbContinue")->text(), QStringLiteral("Create"));
    QVERIFY(MaerluneTest::waitForWindowExposed(selector.get()));
    QTRY_VERIFY(loaded(*selector));

    const QStringList microphones = names(selector->microphoneDevices());
    // value(0) gives an empty string for an empty list, so a missing device fails the comparison
    // instead of reading past the end.
    QCOMPARE(microphones.value(0), QStringLiteral("0:Default microphone"));
    // filter() matches anywhere in the string. The leading colon ties the match to the start of
    // the device name whatever its index, and a size of 1 also rules out a duplicate.
    QVERIFY2(microphones.filter(QStringLiteral(":alice_mic.monitor")).size() == 1, qPrintable(microphones.join(", ")));
    const QStringList speakers = names(selector->speakerDevices());
    QCOMPARE(speakers.value(0), QStringLiteral("0:Default speaker"));
    QVERIFY2(speakers.filter(QStringLiteral(":alice_speaker")).size() == 1, qPrintable(speakers.join(", ")));
    QVERIFY(!selector->cameraDevices().isEmpty());
    // Without any choice by the user, the first entry of each list counts as selected.
    QCOMPARE(selector->selectedMicrophone(), selector->microphoneDevices().first());
    QCOMPARE(selector->selectedCamera().deviceId, selector->cameraDevices().first().deviceId);

    // Everything starts off; Continue is offered.
    for (const char* name : { "tbMicrophone", "tbCamera", "tbScreen" }) {
        QVERIFY(button(*selector, name)->isVisible());
        QVERIFY(!button(*selector, name)->isChecked());
    }
    QVERIFY(button(*selector, "tbContinue")->isEnabled());

    // The camera on: its frames reach the preview, which changes as the pattern moves.
    AV::FrameDisplayerV2* preview = selector->preview();
    // Taken while the camera is off, this image serves twice: as proof that a frame has arrived,
    // and at the end as the placeholder that must come back.
    const QImage before = preview->grab().toImage();
    button(*selector, "tbCamera")->click();
    QVERIFY(button(*selector, "tbCamera")->isChecked());
    QTRY_VERIFY(preview->grab().toImage() != before);
    const QImage first = preview->grab().toImage();
    // The second comparison is against a camera frame, not the placeholder, so a single frozen
    // frame would not pass.
    QTRY_VERIFY(preview->grab().toImage() != first);
    // Off again: the preview goes back to its placeholder.
    button(*selector, "tbCamera")->click();
    QTRY_COMPARE(preview->grab().toImage(), before);
}

// The end of a selector is tested in two ways. After Continue its destruction is silent; after
// Cancel alone, destruction sends cancelClicked a second time.
void tst_MediaDeviceSelector::continueHandsOverWhatIsSwitchedOnAndCancelComesOnceMore()
{
    {
        std::unique_ptr<MediaDeviceSelector> selector(MediaDeviceSelector::forCreate(nullptr));
        QTRY_VERIFY(loaded(*selector));
        QSignalSpy continued(selector.get(), &MediaDeviceSelector::continueClicked);
        QSignalSpy cancelled(selector.get(), &MediaDeviceSelector::cancelClicked);
        // These selectors are not shown. click() needs just an enabled button, unlike a mouse
        // click at a position in a window.
        button(*selector, "tbContinue")->click();
        QCOMPARE(continued.size(), 1);
        // With all switches off the signal still has its three arguments, each in its empty form:
        // a default AudioDeviceInfo, a camera with an empty id, and a screen with id -1 and type
        // Unknown.
        QCOMPARE(continued.first().at(0).value<AudioDeviceInfo>(), AudioDeviceInfo());
        QVERIFY(continued.first().at(1).value<CameraInfo>().deviceId.isEmpty());
        const ScreenInfo screen = continued.first().at(2).value<ScreenInfo>();
        QCOMPARE(screen.id, qint64(-1));
        QCOMPARE(screen.type, SharingSourceType::Unknown);
        // The selector is destroyed by hand while the spy still exists, so a signal sent from the
        // destructor would be counted.
        selector.reset();
        QCOMPARE(cancelled.size(), 0); // continued: no cancel at the end
    }
    std::unique_ptr<MediaDeviceSelector> selector(MediaDeviceSelector::forCreate(nullptr));
    QTRY_VERIFY(loaded(*selector));
    QSignalSpy continued(selector.get(), &MediaDeviceSelector::continueClicked);
    QSignalSpy cancelled(selector.get(), &MediaDeviceSelector::cancelClicked);
    button(*selector, "tbMicrophone")->setChecked(true);
    button(*selector, "tbCamera")->click();
    button(*selector, "tbCancel")->click();
    QCOMPARE(cancelled.size(), 1);
    // Continue after all (the owner would have closed the window; the hand-over still holds).
    button(*selector, "tbContinue")->click();
    QCOMPARE(continued.first().at(0).value<AudioDeviceInfo>().name, std::string("Default microphone"));
    QCOMPARE(continued.first().at(1).value<CameraInfo>().deviceId, selector->cameraDevices().first().deviceId);

    // This needs a selector of its own, as the one above has been continued and would send no
    // cancel at its end.
    std::unique_ptr<MediaDeviceSelector> second(MediaDeviceSelector::forCreate(nullptr));
    QTRY_VERIFY(loaded(*second));
    QSignalSpy secondCancelled(second.get(), &MediaDeviceSelector::cancelClicked);
    button(*second, "tbCancel")->click();
    second.reset();
    QCOMPARE(secondCancelled.size(), 2); // Cancel, then once more at the end
}

void tst_MediaDeviceSelector::withoutASoundServerContinueStaysDisabled()
{
    const QByteArray server = qgetenv("PULSE_SERVER");
    // The socket path does not exist, so connecting fails. It is set before the selector is built,
    // since that starts the loading.
    qputenv("PULSE_SERVER", "unix:/nonexistent/native");
    std::unique_ptr<MediaDeviceSelector> selector(MediaDeviceSelector::forCreate(nullptr));
    selector->show();
    QTRY_VERIFY_WITH_TIMEOUT(loaded(*selector), 10000);
    // The old address returns after loading has finished, so the loader sees the bad one, and
    // before the checks, because a failing QVERIFY leaves the function at once.
    qputenv("PULSE_SERVER", server);
    QVERIFY(selector->microphoneDevices().isEmpty());
    QVERIFY(selector->speakerDevices().isEmpty());
    // Without sound devices the microphone button and Continue are disabled, while the camera,
    // which needs no sound server, and Cancel stay usable.
    QVERIFY(!button(*selector, "tbMicrophone")->isEnabled());
    QVERIFY(!button(*selector, "tbContinue")->isEnabled());
    QVERIFY(button(*selector, "tbCancel")->isEnabled());
    QVERIFY(button(*selector, "tbCamera")->isEnabled());
}

void tst_MediaDeviceSelector::aWindowClosedWhileItsDevicesLoadDropsThem()
{
    for (int i = 0; i < 5; ++i) {
        auto* selector = MediaDeviceSelector::forCreate(nullptr);
        QSignalSpy cancelled(selector, &MediaDeviceSelector::cancelClicked);
        // The selector is deleted before the event loop has run, so its device lists cannot have
        // reached it yet. Its destruction alone accounts for the one cancelClicked.
        delete selector;
        QCOMPARE(cancelled.size(), 1);
    }
    // The loaders end on their own and hand their lists to no window.
    QTest::qWait(1500);
}

void tst_MediaDeviceSelector::elapsedTime_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << qint64(0) << "00:00";
    // The text holds minutes and seconds without the hours: 65 minutes are 3,900,000 ms, and 65 -
    // 60 leaves "05:00". A start in the future and an elapsed time of a full day both give an
    // empty text.
    QTest::newRow("65 minutes") << qint64(65 * 60 * 1000) << "05:00";
    QTest::newRow("59:59") << qint64((59 * 60 + 59) * 1000) << "59:59";
    QTest::newRow("future") << qint64(-1000) << "";
    QTest::newRow("a day") << qint64(24LL * 3600 * 1000) << "";
}

void tst_MediaDeviceSelector::elapsedTime()
{
    QFETCH(qint64, elapsed);
    QFETCH(QString, text);
    QCOMPARE(MediaDeviceSelector::elapsedText(elapsed), text);
}

void tst_MediaDeviceSelector::theJoinFormCountsAndEndsWithTheConference()
{
    // The context, the info and the chat are declared before the selector, so they are destroyed
    // after it, and the chat pointer given to forJoin() stays valid for the selector's whole life.
    ChatGlobalContext context;
    ChatV2::ChatInfo info;
    info.setNPeers(3);
    // The conference began 65 * 60 = 3900 s ago, which the clock shows as 05:00. The label is
    // compared exactly, so it has to be read within the first second.
    info.setConferenceData(
        { QStringLiteral("<b>Weekly</b> planning"), QDateTime::currentDateTimeUtc().addSecs(-65 * 60) });
    ChatItem chat(info, context);
    std::unique_ptr<MediaDeviceSelector> selector(MediaDeviceSelector::forJoin(&chat, nullptr));
    QCOMPARE(selector->mode(), 1);
    QVERIFY(selector->subject().isEmpty());
    QCOMPARE(button(*selector, "tbContinue")->text(), QStringLiteral("Join the conference"));
    auto* subject = selector->findChild<QLabel*>("lbSubject");
    QCOMPARE(subject->text(), QStringLiteral("<b>Weekly</b> planning"));
    // Plain text keeps the tags of a subject as typed characters. With QLabel's default, AutoText,
    // "<b>" could be taken as markup and shown as bold.
    QCOMPARE(subject->textFormat(), Qt::PlainText);
    QCOMPARE(selector->findChild<QLabel*>("lbParticipants")->text(), QStringLiteral("Participants: 3"));
    QCOMPARE(selector->findChild<QLabel*>("lbTime")->text(), QStringLiteral("05:00"));
    QTRY_VERIFY(loaded(*selector));

    // The signal is emitted by hand, and the label must follow the number it carries: the info the
    // chat was built from still says 3.
    Q_EMIT chat.nPeersChanged(5);
    QCOMPARE(selector->findChild<QLabel*>("lbParticipants")->text(), QStringLiteral("Participants: 5"));
    QSignalSpy cancelled(selector.get(), &MediaDeviceSelector::cancelClicked);
    QElapsedTimer timer;
    // The timer starts before the count drops to zero, so it covers the whole delay until the form
    // cancels itself.
    timer.start();
    Q_EMIT chat.nPeersChanged(0);
    QCOMPARE(
        selector->findChild<QStackedWidget*>("stackPreview")->currentWidget()->objectName(), QStringLiteral("pgClose"));
    QVERIFY(!button(*selector, "tbContinue")->isVisible());
    // wait() returns as soon as the signal comes and gives up after 5 s. Together with the check
    // below, the closing page has to stay for about 3 s: an early cancel fails as well as a late
    // one.
    QVERIFY(cancelled.wait(5000));
    QVERIFY2(timer.elapsed() >= 2990, qPrintable(QString::number(timer.elapsed())));
}

QTEST_MAIN(tst_MediaDeviceSelector)
#include "tst_mediadeviceselector.moc"
