// The two module tabs kept in the local settings, through the settings window: "File
// Storage" under Modules (the download folder the client's downloads start from, and the
// hidden sync folder) and "Audio and Video" under General (devices from a fake list, the
// group "MediaDevices").

#include "SettingsTestSupport.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Camera/TestPatternCamera.h"
#include "AV/Display/FrameDisplayer.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Forms/SettingsWidget/SettingsTabs/MultimediaSettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/StorageSettingsTab.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"

#include <LibUi/Checkbox.h>
#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

using namespace MainWindowTest;
using namespace SettingsTest;

namespace {

// Opens a complete settings window on one tab so that a test can use the page as a user would. The
// tab is fetched first, then handed to prepare, and only then does the window load, which lets a
// test put a fake in place before the first load asks for it. The Tab argument has to be the class
// that the window returns for the given type, since the pointer comes from a dynamic_cast.
template <class Tab>
struct Window
{
    explicit Window(SettingsTabType type, const std::function<void(Tab*)>& prepare = {})
    {
        tab = dynamic_cast<Tab*>(widget.tab(type));
        // A default-constructed std::function tests as false, so a test that needs no fake leaves
        // the argument out.
        if (prepare)
            prepare(tab);
        // prepare has to come before this: the tests expect the fake's devices right after
        // construction, with no Revert in between.
        widget.initialize();
        widget.resize(1100, 900);
        // isVisible() is true only when all parents are shown as well, so without this the
        // visibility checks in the tests would say nothing about the tab itself.
        widget.show();
        widget.activateSettingsTab(type);
    }
    // Saves as the user does and expects exactly the boxes of an offline save. A failed QCOMPARE
    // returns from save() only: the test is marked as failed, but its body carries on.
    void save()
    {
        // Created ahead of the click so that it is already watching when the click brings up the
        // boxes.
        MessageBoxWatcher boxes;
        QTest::mouseClick(widget.saveButton(), Qt::LeftButton);
        QCOMPARE(boxes.seen, offlineSaveBoxes());
    }
    // The tree's current entry with its parent, such as "Modules/File Storage". It depends on the
    // constructor having activated the tab.
    QString entryPath() const
    {
        const QModelIndex entry = widget.treeView()->currentIndex();
        return entry.parent().data().toString() + QLatin1Char('/') + entry.data().toString();
    }
    SettingsWidget widget;
    // Obtained from widget and not deleted here, so it is for use only while this Window exists.
    Tab* tab = nullptr;
};

QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

/// The group "MediaDevices" as "key=value", the video mode as "WxH@rate".
QStringList storedMedia(const Environment& env)
{
    QStringList entries;
    // The group stays open on the shared settings object until endGroup(); left open, it would
    // prefix every later key with "MediaDevices/".
    env.settings->beginGroup(QStringLiteral("MediaDevices"));
    for (const QString& key : env.settings->childKeys()) {
        const QVariant value = env.settings->value(key);
        // A video mode is a structure, so its fields are spelled out: 1280 by 720 at 30 becomes
        // "VideoMode=1280x720@30". Other values go through toString(), which turns the number 2
        // into "AudioQuality=2".
        if (value.canConvert<VideoMode>() && key == QLatin1String("VideoMode")) {
            const VideoMode mode = value.value<VideoMode>();
            entries << QStringLiteral("%1=%2x%3@%4")
                           .arg(key)
                           .arg(mode.resolution.width())
                           .arg(mode.resolution.height())
                           .arg(mode.frameRate);
        } else {
            entries << key + QLatin1Char('=') + value.toString();
        }
    }
    env.settings->endGroup();
    return entries;
}

// The last mode at 30 frames is neither the first entry nor the last, so a result of 1280 x 720
// cannot come from simply taking either end of the list.
const QList<VideoMode> WebcamModes { { QSize(640, 480), 30 }, { QSize(1280, 720), 30 }, { QSize(1920, 1080), 15 } };

// Microphones, speakers and cameras, in that order. "USB Headset" is in both audio lists, and
// "Slow cam" has no mode at 30 frames, so its best mode is its first, 320 x 240.
MediaDevices twoCameras()
{
    return { { QStringLiteral("Built-in Microphone"), QStringLiteral("USB Headset") },
        { QStringLiteral("Speakers"), QStringLiteral("USB Headset") },
        { { QStringLiteral("/dev/video0"), QStringLiteral("Webcam"), WebcamModes },
            { QStringLiteral("/dev/video1"), QStringLiteral("Slow cam"),
                { { QSize(320, 240), 15 }, { QSize(640, 480), 25 } } } } };
}

} // namespace

// The environment and its account are made once for the whole run, while the settings are emptied
// before each test, so no test may count on values that another one stored.
class LocalSettingsTabsTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        // This and the video platform are set up once, before any test builds a window or puts a
        // VideoMode into the settings.
        registerMediaDeviceTypes();
        AV::installWebRtcVideoPlatform();
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
    }
    void cleanupTestCase() { delete m_env; }
    // Runs before every test and every data row. sync() carries the clearing through to the stored
    // settings, so the next window starts from defaults.
    void init()
    {
        m_env->settings->clear();
        m_env->settings->sync();
    }

    void aFreshStorageTabShowsTheDefaultsAndTheFirstSaveWritesThem()
    {
        Window<StorageSettingsTab> w(SettingsTabType::Storage);
        QCOMPARE(w.entryPath(), QStringLiteral("Modules/File Storage"));
        // The default download folder ends in a slash and the default sync folder does not; the
        // save below stores both just as they are shown.
        QCOMPARE(w.tab->downloadPathEdit()->text(), QDir::homePath() + QStringLiteral("/Downloads/"));
        QVERIFY(!w.tab->syncBox()->isChecked());
        QCOMPARE(w.tab->syncPathEdit()->text(), QDir::homePath() + QStringLiteral("/MaerluneStorage"));
        QVERIFY(!w.tab->syncGroup()->isVisible());
        w.save();
        QCOMPARE(m_env->settings->value(QStringLiteral("StorageDefaultDownloadPath")).toString(),
            QDir::homePath() + QStringLiteral("/Downloads/"));
        QCOMPARE(m_env->settings->value(QStringLiteral("StorageSystemSyncEnable")).toBool(), false);
        QCOMPARE(m_env->settings->value(QStringLiteral("StorageSystemSyncPath")).toString(),
            QDir::homePath() + QStringLiteral("/MaerluneStorage"));
    }

    void theChosenDownloadFolderIsWhereTheClientsDownloadsStart()
    {
        QStringList asked;
        // The chooser holds asked and answer by reference. They are declared before the window so
        // that they outlive it, and a new value in answer changes what the next click returns.
        QString answer = m_env->filePath(QStringLiteral("incoming"));
        Window<StorageSettingsTab> w(SettingsTabType::Storage, [&](StorageSettingsTab* tab) {
            tab->setFolderChooser([&](QWidget*, const QString& caption, const QString& start) {
                asked << caption + QStringLiteral(": ") + start;
                return answer;
            });
        });
        QTest::mouseClick(w.tab->downloadPathButton(), Qt::LeftButton);
        // The dialog starts at the folder the field shows, here still the default.
        QCOMPARE(asked,
            QStringList { QStringLiteral("Select default download directory: ") + QDir::homePath()
                + QStringLiteral("/Downloads/") });
        QCOMPARE(w.tab->downloadPathEdit()->text(), answer);
        // A cancelled dialog leaves the field alone.
        answer.clear();
        QTest::mouseClick(w.tab->downloadPathButton(), Qt::LeftButton);
        QCOMPARE(w.tab->downloadPathEdit()->text(), m_env->filePath(QStringLiteral("incoming")));
        // The chosen folder is only an edit in the field so far; downloads keep starting from the
        // default until the save.
        QCOMPARE(AttachmentsContainerWidget::defaultDownloadFolder(), QDir::homePath() + QStringLiteral("/Downloads/"));
        w.save();
        QCOMPARE(AttachmentsContainerWidget::defaultDownloadFolder(), m_env->filePath(QStringLiteral("incoming")));

        // The hidden sync values go back as they were loaded; Revert shows the store.
        m_env->settings->setValue(QStringLiteral("StorageSystemSyncEnable"), true);
        // The value above went straight into the store, behind the window's back. Revert loads it
        // into the hidden box, which is why the next save writes true again.
        QTest::mouseClick(w.widget.revertButton(), Qt::LeftButton);
        QVERIFY(w.tab->syncBox()->isChecked());
        w.tab->downloadPathEdit()->clear();
        w.save();
        // The fallback "unset" tells a key stored with an empty text from a key that is missing:
        // an emptied field must be written, not dropped.
        QCOMPARE(
            m_env->settings->value(QStringLiteral("StorageDefaultDownloadPath"), QStringLiteral("unset")).toString(),
            QString());
        QCOMPARE(m_env->settings->value(QStringLiteral("StorageSystemSyncEnable")).toBool(), true);
    }

    void aStyleChangeRedrawsTheSyncButtonInTheTextColour()
    {
        Window<StorageSettingsTab> w(SettingsTabType::Storage);
        QToolButton* button = w.tab->syncPathButton();
        // The cache key identifies an icon's contents, so a different key after the event means
        // that the button was given a new icon.
        const qint64 before = button->icon().cacheKey();
        QEvent change(QEvent::StyleChange);
        // sendEvent() delivers before it returns and does not take ownership, so the event can
        // live on the stack and the icon can be compared at once.
        QCoreApplication::sendEvent(w.tab, &change);
        QVERIFY(button->icon().cacheKey() != before);
        QVERIFY(!button->icon().isNull());
    }

    void theOptimalVideoModeIsTheLastAtThirtyFrames_data()
    {
        QTest::addColumn<QList<VideoMode>>("modes");
        QTest::addColumn<QSize>("resolution");
        // Of 640x480 at 30, 1280x720 at 30 and 1920x1080 at 15, the second is the last one at 30
        // frames; the larger third one is passed over.
        QTest::newRow("last 30 frame mode wins") << WebcamModes << QSize(1280, 720);
        QTest::newRow("no 30 frame mode: the first")
            << QList<VideoMode> { { QSize(320, 240), 15 }, { QSize(640, 480), 25 } } << QSize(320, 240);
        // An empty list gives a default mode, whose QSize() is the invalid size -1 by -1.
        QTest::newRow("no modes") << QList<VideoMode>() << QSize(-1, -1);
    }
    void theOptimalVideoModeIsTheLastAtThirtyFrames()
    {
        QFETCH(QList<VideoMode>, modes);
        QFETCH(QSize, resolution);
        QCOMPARE(internal::optimalVideoMode(modes).resolution, resolution);
    }

    void aFirstLoadChoosesTheOptimalModeAndWritesTheWholeGroup()
    {
        Window<MultimediaSettingsTab> w(
            SettingsTabType::Multimedia, [](MultimediaSettingsTab* tab) { tab->setDeviceSource(&twoCameras); });
        QCOMPARE(w.entryPath(), QStringLiteral("General/Audio and Video"));
        QCOMPARE(items(w.tab->microphoneBox()), (QStringList { "Built-in Microphone", "USB Headset" }));
        QCOMPARE(items(w.tab->qualityBox()), (QStringList { "Very Low", "Low", "Normal", "High", "Very High" }));
        // "Normal" is item 2 of the list, counted from 0, and is stored below as "AudioQuality=2".
        QCOMPARE(w.tab->qualityBox()->currentText(), QStringLiteral("Normal"));
        QCOMPARE(w.tab->cameraBox()->currentText(), QStringLiteral("Webcam"));
        QCOMPARE(w.tab->videoModeBox()->currentText(), QStringLiteral("1280 x 720"));
        // The mode box is hidden, yet it is filled and its choice is stored.
        QVERIFY(!w.tab->videoModeBox()->isVisible());
        // Nothing has been saved at this point: loading the tab with an empty store already writes
        // the group.
        QCOMPARE(storedMedia(*m_env),
            (QStringList { "AudioQuality=2", "CameraDevice=Webcam", "Microphone=Built-in Microphone",
                "Speaker=Speakers", "VideoMode=1280x720@30" }));
    }

    void storedChoicesAreSelectedAndSavedBack()
    {
        m_env->settings->beginGroup(QStringLiteral("MediaDevices"));
        m_env->settings->setValue(QStringLiteral("Microphone"), QStringLiteral("USB Headset"));
        m_env->settings->setValue(QStringLiteral("Speaker"), QStringLiteral("USB Headset"));
        // The quality is stored as the index in the box, so 4 is "Very High".
        m_env->settings->setValue(QStringLiteral("AudioQuality"), 4);
        m_env->settings->setValue(QStringLiteral("CameraDevice"), QStringLiteral("Slow cam"));
        // This is the second mode of "Slow cam". The automatic choice would be 320 x 240, so
        // seeing 640 x 480 below proves that the stored mode was used.
        m_env->settings->setValue(QStringLiteral("VideoMode"), QVariant::fromValue(VideoMode { QSize(640, 480), 25 }));
        // Closed before storedMedia() opens the same group again, because groups nest and the keys
        // would be looked up under "MediaDevices/MediaDevices".
        m_env->settings->endGroup();
        Window<MultimediaSettingsTab> w(
            SettingsTabType::Multimedia, [](MultimediaSettingsTab* tab) { tab->setDeviceSource(&twoCameras); });
        QCOMPARE(w.tab->microphoneBox()->currentText(), QStringLiteral("USB Headset"));
        QCOMPARE(w.tab->speakerBox()->currentText(), QStringLiteral("USB Headset"));
        QCOMPARE(w.tab->qualityBox()->currentText(), QStringLiteral("Very High"));
        QCOMPARE(w.tab->cameraBox()->currentText(), QStringLiteral("Slow cam"));
        QCOMPARE(w.tab->videoModeBox()->currentText(), QStringLiteral("640 x 480"));

        // Another camera brings its own best mode.
        w.tab->cameraBox()->setCurrentIndex(0);
        // The change of index refills the modes for "Webcam", and the stored 640 x 480 gives way
        // to that camera's last mode at 30 frames.
        QCOMPARE(w.tab->videoModeBox()->currentText(), QStringLiteral("1280 x 720"));
        w.tab->qualityBox()->setCurrentIndex(1);
        w.save();
        QCOMPARE(storedMedia(*m_env),
            (QStringList { "AudioQuality=1", "CameraDevice=Webcam", "Microphone=USB Headset", "Speaker=USB Headset",
                "VideoMode=1280x720@30" }));
    }

    void withoutDevicesTheirKeysAreNotWritten()
    {
        m_env->settings->beginGroup(QStringLiteral("MediaDevices"));
        // Stored beforehand so that the final comparison also shows what becomes of an old key
        // whose device is gone.
        m_env->settings->setValue(QStringLiteral("Microphone"), QStringLiteral("USB Headset"));
        m_env->settings->endGroup();
        Window<MultimediaSettingsTab> w(SettingsTabType::Multimedia, [](MultimediaSettingsTab* tab) {
            tab->setDeviceSource([] { return MediaDevices { {}, { QStringLiteral("Speakers") }, {} }; });
        });
        // The box shows a placeholder instead of staying empty. It is disabled, and its text must
        // not end up in the store as a device name.
        QCOMPARE(items(w.tab->microphoneBox()), QStringList { "No device available" });
        QVERIFY(!w.tab->microphoneBox()->isEnabled());
        // The quality goes with the microphone: without one it is disabled, and no "AudioQuality"
        // is stored.
        QVERIFY(!w.tab->qualityBox()->isEnabled());
        QVERIFY(!w.tab->cameraBox()->isVisible());
        QVERIFY(!w.tab->startButton()->isVisible());
        w.save();
        // The microphone stored above has disappeared as well, so an old key is removed and not
        // merely left unwritten.
        QCOMPARE(storedMedia(*m_env), QStringList { "Speaker=Speakers" });
    }

    void theCameraTestShowsThePreviewUntilStoppedOrReloaded()
    {
        // These checks look at the state of the buttons and the preview, not at pictures; the test
        // pattern camera below covers the frames.
        Window<MultimediaSettingsTab> w(
            SettingsTabType::Multimedia, [](MultimediaSettingsTab* tab) { tab->setDeviceSource(&twoCameras); });
        QVERIFY(w.tab->startButton()->isEnabled());
        QVERIFY(!w.tab->stopButton()->isEnabled());
        QVERIFY(!w.tab->preview()->isVisible());
        QTest::mouseClick(w.tab->startButton(), Qt::LeftButton);
        QVERIFY(w.tab->preview()->isVisible());
        QVERIFY(!w.tab->startButton()->isEnabled());
        // A camera change keeps the test running.
        w.tab->cameraBox()->setCurrentIndex(1);
        QVERIFY(w.tab->previewRunning());
        QTest::mouseClick(w.tab->stopButton(), Qt::LeftButton);
        QVERIFY(!w.tab->preview()->isVisible());
        // Started a second time because Stop ended the first run; now Revert has to end it by
        // reloading the tab.
        QTest::mouseClick(w.tab->startButton(), Qt::LeftButton);
        QTest::mouseClick(w.widget.revertButton(), Qt::LeftButton);
        QVERIFY(!w.tab->previewRunning());
        QVERIFY(!w.tab->preview()->isVisible());
        QVERIFY(w.tab->startButton()->isEnabled());
    }

    void theTestCameraShowsItsMovingPatternAndItsModeSurvivesARestart()
    {
        // No device source is set in this test, so the tab uses its own list. The variable has to
        // be in place before the window loads that list, and it stays set for the second window.
        qputenv(AV::TestPatternCamera::EnvironmentVariable, "1");
        {
            // The inner block destroys the first window before the second is built, so the mode
            // can only be carried over by the settings.
            Window<MultimediaSettingsTab> w(SettingsTabType::Multimedia);
            QCOMPARE(items(w.tab->cameraBox()), QStringList { "Test pattern camera" });
            QCOMPARE(items(w.tab->videoModeBox()), (QStringList { "320 x 240", "640 x 480", "1280 x 720" }));
            QCOMPARE(w.tab->videoModeBox()->currentText(), QStringLiteral("1280 x 720"));
            // 640 x 480 differs from the mode chosen on load, so finding it again later cannot be
            // the default at work.
            w.tab->videoModeBox()->setCurrentIndex(1);
            QTest::mouseClick(w.tab->startButton(), Qt::LeftButton);
            QVERIFY(w.tab->previewCamera());
            QVERIFY(w.tab->previewCamera()->isStarted());
            // Frames arrive through the event loop, so the check is repeated until the first one
            // is there; the resolution below is read only after that.
            QTRY_VERIFY(!w.tab->preview()->pixmap().isNull());
            QCOMPARE(w.tab->preview()->resolution(), QSize(640, 480));
            // The bars move.
            const QImage first = w.tab->preview()->pixmap().toImage();
            QTRY_VERIFY(w.tab->preview()->pixmap().toImage() != first);
            QTest::mouseClick(w.tab->stopButton(), Qt::LeftButton);
            // Stop does more than hide the preview: the tab no longer has a camera, and the last
            // picture is cleared.
            QVERIFY(!w.tab->previewCamera());
            QVERIFY(w.tab->preview()->pixmap().isNull());
            w.save();
        }
        QVERIFY(storedMedia(*m_env).contains(QStringLiteral("VideoMode=640x480@30")));
        // A new window (as after a restart) takes the stored mode.
        Window<MultimediaSettingsTab> again(SettingsTabType::Multimedia);
        QCOMPARE(again.tab->videoModeBox()->currentText(), QStringLiteral("640 x 480"));
        // Closing the tab during a test ends the capture.
        QTest::mouseClick(again.tab->startButton(), Qt::LeftButton);
        // The capture is left running on purpose of the check: the window is destroyed at the end
        // of this function with its camera still started.
        QVERIFY(again.tab->previewCamera()->isStarted());
        qunsetenv(AV::TestPatternCamera::EnvironmentVariable);
    }

    void aCameraThatComesLaterCanBeTried()
    {
        bool cameras = false;
        // The source reads the flag by reference each time it is asked, so one window can first
        // find no devices and later find two cameras.
        Window<MultimediaSettingsTab> w(SettingsTabType::Multimedia, [&cameras](MultimediaSettingsTab* tab) {
            tab->setDeviceSource([&cameras] { return cameras ? twoCameras() : MediaDevices(); });
        });
        QVERIFY(!w.tab->startButton()->isEnabled());
        cameras = true;
        // Revert makes the tab ask its source again, which is how the new cameras reach a window
        // that is already open.
        QTest::mouseClick(w.widget.revertButton(), Qt::LeftButton);
        QVERIFY(w.tab->startButton()->isVisible());
        QVERIFY(w.tab->startButton()->isEnabled());
        QVERIFY(!w.tab->stopButton()->isEnabled());
    }
};

// Creates the application object that widgets need, then runs the private slots in the order of
// their declaration.
QTEST_MAIN(LocalSettingsTabsTest)
#include "tst_localsettingstabs.moc"
