// The calls window against the loopback server with real agents: the incoming-call dialogs
// (their buttons, one a ringing call, never answering without a click), the call sounds by
// state (the ring recorded on a speaker of a PulseAudio daemon of the test's own), the call
// window's controls by state, its tabs and side panel, the dial pad's keys as DTMF of the
// call, hanging up, the number confirmation, and the history page's search field.

#include "../../Support/WindowWaits.h"
#include "../Support/CallsGuiTestSupport.h"
#include "PrivatePulseAudio.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Calls/CallHistoryModel.h"
#include "Calls/CallHistoryProxyModel.h"
#include "CallsGui/History/HistoryWidget.h"
#include "CallsGui/Window/CallListWidgets.h"
#include "CallsGui/Window/CallProcessForm.h"
#include "CallsGui/Window/CallRing.h"
#include "CallsGui/Window/CallSoundPlayer.h"
#include "CallsGui/Window/CallerCaption.h"
#include "CallsGui/Window/CallsLook.h"
#include "CallsGui/Window/CallsWidget.h"
#include "CallsGui/Window/DialerWidget.h"
#include "CallsGui/Window/IncomingCallDialog.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSoundEffect>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWindow>

using CallsGuiTest::peer;
using State = Calls::CallSessionState;

namespace {

/// Calls its function for every event of the application while it lives.
class EventCounter : public QObject
{
public:
    explicit EventCounter(std::function<void(QObject*, QEvent*)> seen)
        : m_seen(std::move(seen))
    {
        qApp->installEventFilter(this);
    }
    ~EventCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        m_seen(object, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> m_seen;
};

/// The pixels of @p a and @p b that differ by more than 2 in a channel.
int differingPixels(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const QColor one = a.pixelColor(x, y);
            const QColor two = b.pixelColor(x, y);
            if (qAbs(one.red() - two.red()) > 2 || qAbs(one.green() - two.green()) > 2
                || qAbs(one.blue() - two.blue()) > 2)
                ++differing;
        }
    }
    return differing;
}

/// The call ids of the unseen missed calls in the rows @p history has on screen.
QStringList unseenMissedRowsShown(HistoryWidget& history)
{
    QStringList unseen;
    QTableView* table = history.table();
    CallHistoryProxyModel* proxy = history.proxyModel();
    CallHistoryModel* model = history.historyModel();
    if (!model || !table->isVisible() || proxy->rowCount() == 0)
        return unseen;
    const int first = qMax(0, table->rowAt(0));
    int last = table->rowAt(table->viewport()->height() - 1);
    if (last < 0)
        last = proxy->rowCount() - 1;
    const QList<QSharedPointer<CallHistoryEntry>> entries = model->callHistoryList();
    for (int row = first; row <= last; ++row) {
        const QSharedPointer<CallHistoryEntry>& entry = entries.at(proxy->mapToSource(proxy->index(row, 0)).row());
        if (entry->callType() == CallHistoryEntry::Missed && entry->unseen())
            unseen.append(entry->callId());
    }
    return unseen;
}

const QString Ring = QStringLiteral(":/Resources/Sounds/call_incoming.wav");
const QString RingBack = QStringLiteral(":/Resources/Sounds/calL_outgoing.wav");
const QString Busy = QStringLiteral(":/Resources/Sounds/call_busy.wav");

} // namespace

class tst_CallsWindow : public QObject
{
    Q_OBJECT

    TestSupport::PrivatePulseAudio m_pulse;
    CallsGuiTest::Environment m_env;
    Kestrune::Environment::XIMSSAgent* m_alice = nullptr;
    Kestrune::Environment::XIMSSAgent* m_bob = nullptr;
    std::unique_ptr<CallsWidget> m_window;

    CallSessionStorage* store() { return CallSessionStorage::instance(); }
    CallProcessForm* form() { return m_window->callForm(); }
    CallSoundPlayer* sounds() { return m_window->ring()->soundPlayer(); }

    /// bob calls alice; the dialog that opens for it.
    IncomingCallDialog* ringFromBob(bool video = false, QString* callerLeg = nullptr)
    {
        const int before = m_window->ring()->incomingDialogs().size();
        CallManager* bob = m_bob->getPlugin<CallManager>();
        CallSessionPorts ports = CallSessionPorts::generatePorts();
        HostInfo audio, videoHost;
        SdpHandler sdp(bob->address(), ports, audio, videoHost);
        if (video)
            sdp.setVideoEnabled(true);
        const QString leg = CallSessionStorage::NextCallLeg();
        if (callerLeg)
            *callerLeg = leg;
        bob->callStart(leg, peer(QStringLiteral("alice@example.test")), sdp.localSdp());
        if (!MaerluneTest::waitFor([&]() { return m_window->ring()->incomingDialogs().size() == before + 1; }, 10000))
            return nullptr;
        for (IncomingCallDialog* dialog : m_window->ring()->incomingDialogs()) {
            if (dialog->session()->currentState() == State::None && dialog->isVisible())
                return dialog;
        }
        return m_window->ring()->incomingDialogs().last();
    }

    /// alice's history row of the call @p callId, once it has come; null when none came.
    QSharedPointer<CallHistoryEntry> loggedCall(const QString& callId)
    {
        if (callId.isEmpty())
            return {};
        QSharedPointer<CallHistoryEntry> found;
        (void)MaerluneTest::waitFor(
            [&]() {
                for (const auto& entry : m_alice->getPlugin<CallManager>()->storedHistory()) {
                    if (entry->callId() == callId)
                        found = entry;
                }
                return !found.isNull();
            },
            10000);
        return found;
    }

    /// The rows "light" and "dark" of a column "theme" (the theme's index).
    static void themeRows()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    /// Gives back the theme of the moment when it goes.
    static auto restoringTheme()
    {
        const int before = ThemeManager::instance()->currentIndex();
        return qScopeGuard([before]() { ThemeManager::instance()->setCurrentTheme(before); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_pulse.start({ QStringLiteral("alice") }));
        // A null sink that nothing plays into renders in blocks of two seconds, and a recording
        // of its monitor hears nothing until the next block: the ring recorded for a second and
        // a half could come out empty. Silence looped into the speaker at 20 ms keeps it live.
        QVERIFY(m_pulse.pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-source"),
            QStringLiteral("source_name=alice_line"), QStringLiteral("rate=48000") }));
        QVERIFY(m_pulse.pactl(
            { QStringLiteral("load-module"), QStringLiteral("module-loopback"), QStringLiteral("source=alice_line"),
                QStringLiteral("sink=") + TestSupport::PrivatePulseAudio::speaker(QStringLiteral("alice")),
                QStringLiteral("latency_msec=20"), QStringLiteral("source_dont_move=true"),
                QStringLiteral("sink_dont_move=true") }));
        m_pulse.useInThisProcess();
        qputenv("PULSE_SINK", TestSupport::PrivatePulseAudio::speaker(QStringLiteral("alice")).toLocal8Bit());
        qputenv("MAERLUNE_TEST_CAMERA", "1");
        AV::installWebRtcVideoPlatform();
        QVERIFY(m_env.start());
        m_alice = m_env.signIn(QStringLiteral("alice"));
        m_bob = m_env.signIn(QStringLiteral("bob"));
        QVERIFY(m_alice && m_bob);
        m_env.makeCurrent(m_alice);
        m_window = std::make_unique<CallsWidget>();
    }
    void cleanup()
    {
        QVERIFY(CallsGuiTest::Environment::endAllCalls());
        for (IncomingCallDialog* dialog : m_window->ring()->incomingDialogs())
            dialog->reject();
        sounds()->stopPlaying();
        QTest::qWait(50);
    }
    void cleanupTestCase() { m_window.reset(); }

    void anIncomingCallRingsInADialogThatNeverTakesTheFocus()
    {
        auto* recorder = m_pulse
                             .record(TestSupport::PrivatePulseAudio::speakerMonitor(QStringLiteral("alice")),
                                 m_pulse.filePath(QStringLiteral("ring.wav")))
                             .release();
        std::unique_ptr<QProcess> recording(recorder);
        IncomingCallDialog* dialog = ringFromBob();
        QVERIFY(dialog);
        QCOMPARE(dialog->stateLabel()->text(), QStringLiteral("invites to talk..."));
        QCOMPARE(sounds()->currentFile(), Ring);
        QVERIFY(dialog->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(dialog->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(dialog->acceptAudioButton()->focusPolicy(), Qt::NoFocus);
        // The caller's name is plain text, markup and all.
        QCOMPARE(dialog->titleLabel()->text(), IsolatedName(QStringLiteral("Bob <b>Example</b>")));
        // No video offered: only Reject and Accept.
        QVERIFY(!dialog->acceptVideoButton()->isVisibleTo(dialog));
        QVERIFY(dialog->acceptAudioButton()->isVisibleTo(dialog));
        // Return and Escape typed at it answer nothing.
        QTest::keyClick(dialog, Qt::Key_Return);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTest::qWait(100);
        QCOMPARE(dialog->session()->currentState(), State::None);
        QVERIFY(dialog->isVisible());
        QVERIFY(m_env.requests(QStringLiteral("callAccept")).isEmpty());

        // The ring reaches the speaker (once the effect plays: loading it may take a while).
        QTRY_VERIFY_WITH_TIMEOUT(sounds()->currentEffect() && sounds()->currentEffect()->isPlaying(), 10000);
        QTest::qWait(1500);
        TestSupport::PrivatePulseAudio::finish(*recording);
        const auto measured = TestSupport::PrivatePulseAudio::measure(m_pulse.filePath(QStringLiteral("ring.wav")));
        QVERIFY(measured);
        QVERIFY2(measured->rmsAmplitude > 0.01, qPrintable(QString::number(measured->rmsAmplitude)));
    }

    void theDialogMadeAheadTakesItsCallAndTheLookOfTheMoment()
    {
        m_window->ring()->prepareRing();
        QPointer<IncomingCallDialog> ahead = m_window->ring()->preparedDialog();
        QVERIFY(ahead);
        QVERIFY(!ahead->isVisible());
        QVERIFY(!ahead->session());
        // The look changes between the making and the ring.
        ThemeManager* themes = ThemeManager::instance();
        const int before = themes->currentIndex();
        auto restore = restoringTheme();
        const QString madeWith = ahead->styleSheet();
        themes->setCurrentTheme(before == 0 ? 1 : 0);
        QVERIFY(CallsLook::incomingDialogStyleSheet() != madeWith);

        IncomingCallDialog* dialog = ringFromBob(true);
        QCOMPARE(dialog, ahead.data());
        QVERIFY(!m_window->ring()->preparedDialog());
        QCOMPARE(dialog->styleSheet(), CallsLook::incomingDialogStyleSheet());
        QCOMPARE(dialog->titleLabel()->text(), IsolatedName(QStringLiteral("Bob <b>Example</b>")));
        QCOMPARE(dialog->peer(), QStringLiteral("bob@example.test"));
        QCOMPARE(dialog->agent(), m_alice);
        QVERIFY(dialog->acceptVideoButton()->isVisibleTo(dialog));
        QCOMPARE(dialog->stateLabel()->text(), QStringLiteral("invites to a video call..."));
        QCOMPARE(sounds()->currentFile(), Ring);
        // Back to the first look: its sheet again.
        themes->setCurrentTheme(before);
        QCOMPARE(CallsLook::incomingDialogStyleSheet(), madeWith);
        themes->setCurrentTheme(before == 0 ? 1 : 0);
        // Its buttons answer its own call.
        QTest::mouseClick(dialog->rejectButton(), Qt::LeftButton);
        QVERIFY(m_window->ring()->incomingDialogs().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.requests(QStringLiteral("callReject")).isEmpty(), 5000);
        QTRY_VERIFY(ahead.isNull());
        // The next ring's dialog is made again a while after the ring.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->ring()->preparedDialog(), 5000);

        // Made ahead for an audio-only call: no video button.
        IncomingCallDialog* audioOnly = ringFromBob(false);
        QVERIFY(audioOnly);
        QVERIFY(!audioOnly->acceptVideoButton()->isVisibleTo(audioOnly));
        QVERIFY(audioOnly->acceptAudioButton()->isVisibleTo(audioOnly));
    }

    void aRingingDialogIsPaintedOnceWhenItShows_data()
    {
        QTest::addColumn<bool>("madeAhead");
        QTest::newRow("made ahead") << true;
        QTest::newRow("made on the ring") << false;
    }
    void aRingingDialogIsPaintedOnceWhenItShows()
    {
        // A second paint of the whole dialog before the first frame counts delays the ring.
        QFETCH(bool, madeAhead);
        if (madeAhead) {
            m_window->ring()->prepareRing();
        } else {
            // Take the dialog made ahead with a ring of its own, so that the next is made on
            // the ring (the next one ahead comes only a while after a ring).
            m_window->ring()->prepareRing();
            IncomingCallDialog* first = ringFromBob();
            QVERIFY(first);
            QVERIFY(!m_window->ring()->preparedDialog());
            QTest::mouseClick(first->rejectButton(), Qt::LeftButton);
        }
        int paints = 0;
        IncomingCallDialog* painted = nullptr;
        EventCounter counter([&](QObject* object, QEvent* event) {
            if (event->type() == QEvent::Paint && qobject_cast<IncomingCallDialog*>(object)) {
                painted = static_cast<IncomingCallDialog*>(object);
                ++paints;
            }
        });
        IncomingCallDialog* dialog = ringFromBob();
        QVERIFY(dialog);
        QTRY_VERIFY(paints > 0);
        QCOMPARE(painted, dialog);
        // Nothing more comes: a fixed wait only shows that.
        QTest::qWait(300);
        QCOMPARE(paints, 1);
    }

    void theWindowOfTheDialogMadeAheadShowsTheCallAsItRings()
    {
        // The dialog made ahead has drawn its background into its window's backing store
        // already: the ring's paint must still put the caller, the subtitle and the buttons on
        // the screen, not leave the background drawn ahead.
        m_window->ring()->prepareRing();
        IncomingCallDialog* dialog = ringFromBob();
        QVERIFY(dialog);
        QVERIFY(MaerluneTest::waitForWindowExposed(dialog));
        QImage onScreen;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                onScreen = dialog->screen()->grabWindow(dialog->winId()).toImage();
                ElidedLabel* title = dialog->titleLabel();
                const QRect place(title->mapTo(dialog, QPoint()), title->size());
                for (int y = place.top(); y <= place.bottom(); ++y) {
                    for (int x = place.left(); x <= place.right(); ++x) {
                        const QColor colour = onScreen.pixelColor(x, y);
                        if (colour.red() > 235 && colour.green() > 235 && colour.blue() > 235)
                            return true;
                    }
                }
                return false;
            }(),
            5000);
        QCOMPARE(onScreen.size(), dialog->size());
        QCOMPARE(onScreen, dialog->grab().toImage().convertToFormat(onScreen.format()));
    }

    void theDialogShowsTheStylesBackgroundAndANewOneAtOnce()
    {
        // The dialog draws its background from an image made ahead for its look; an image of
        // an earlier look must never show.
        m_window->ring()->prepareRing();
        IncomingCallDialog* dialog = ringFromBob();
        QVERIFY(dialog);
        auto colourAt = [dialog](int x, int y) { return dialog->grab().toImage().pixelColor(x, y); };
        auto near = [](const QColor& colour, QRgb expected) {
            return qAbs(colour.red() - qRed(expected)) < 10 && qAbs(colour.green() - qGreen(expected)) < 10
                && qAbs(colour.blue() - qBlue(expected)) < 10;
        };
        // The gradient's first and last stops at opposite corners.
        const QColor top = colourAt(1, 1);
        QVERIFY2(near(top, 0x18264d), qPrintable(top.name()));
        const QColor bottom = colourAt(dialog->width() - 2, dialog->height() - 2);
        QVERIFY2(near(bottom, 0x762781), qPrintable(bottom.name()));
        const QString sheet = dialog->styleSheet();
        dialog->setStyleSheet(sheet + QStringLiteral("QDialog { background: #00ff00; }"));
        QCOMPARE(colourAt(1, 1), QColor(Qt::green));
        QCOMPARE(colourAt(dialog->width() - 2, dialog->height() - 2), QColor(Qt::green));
        dialog->setStyleSheet(sheet);
        QCOMPARE(colourAt(1, 1), top);
    }

    void theDialogsStillsLookAsItsFullPaintAndNeverShowAnotherState_data() { themeRows(); }
    void theDialogsStillsLookAsItsFullPaintAndNeverShowAnotherState()
    {
        // The subtitle and the buttons at rest are painted from images made when the dialog
        // is made ahead: the dialog must look the same as drawn in full, and a button hovered,
        // pressed or in another look must show that state, not the image.
        QFETCH(int, theme);
        ThemeManager* themes = ThemeManager::instance();
        auto restore = restoringTheme();
        themes->setCurrentTheme(theme);
        IncomingCallDialog dialog(nullptr);
        dialog.setStyleSheet(CallsLook::incomingDialogStyleSheet());
        dialog.prepare();
        QFontIconButton* reject = dialog.rejectButton();
        QFontIconButton* accept = dialog.acceptAudioButton();
        for (QWidget* still : { static_cast<QWidget*>(reject), static_cast<QWidget*>(accept),
                 static_cast<QWidget*>(dialog.findChild<ElidedLabel*>(QStringLiteral("subtitle"))) })
            QVERIFY2(dialog.paintsFromStill(still), qPrintable(still->objectName()));
        QVERIFY(!dialog.paintsFromStill(dialog.titleLabel()));
        const QImage fromStills = dialog.grab().toImage();
        dialog.setPaintsStills(false);
        QVERIFY(!dialog.paintsFromStill(reject));
        const QImage drawn = dialog.grab().toImage();
        QCOMPARE(fromStills.size(), drawn.size());
        QCOMPARE(differingPixels(fromStills, drawn), 0);

        // Another state or look on a dialog with its stills: the state is drawn.
        IncomingCallDialog next(nullptr);
        next.setStyleSheet(CallsLook::incomingDialogStyleSheet());
        next.prepare();
        auto colourOf = [&next](QWidget* button) {
            return next.grab().toImage().pixelColor(button->mapTo(&next, QPoint(4, button->height() / 2)));
        };
        auto near = [](const QColor& colour, const QColor& expected) {
            return qAbs(colour.red() - expected.red()) < 10 && qAbs(colour.green() - expected.green()) < 10
                && qAbs(colour.blue() - expected.blue()) < 10;
        };
        QFontIconButton* nextReject = next.rejectButton();
        QFontIconButton* nextAccept = next.acceptAudioButton();
        QVERIFY(near(colourOf(nextReject), QColor(0xED2630)));
        nextReject->setDown(true);
        QVERIFY(!next.paintsFromStill(nextReject));
        QVERIFY2(near(colourOf(nextReject), QColor(0xCF111B)), qPrintable(colourOf(nextReject).name()));
        nextReject->setDown(false);
        nextReject->setAttribute(Qt::WA_UnderMouse, true);
        QVERIFY2(near(colourOf(nextReject), QColor(0xE2131D)), qPrintable(colourOf(nextReject).name()));
        nextReject->setAttribute(Qt::WA_UnderMouse, false);
        QVERIFY(next.paintsFromStill(nextReject));
        QVERIFY(near(colourOf(nextReject), QColor(0xED2630)));
        themes->setCurrentTheme(theme == 0 ? 1 : 0);
        next.setStyleSheet(CallsLook::incomingDialogStyleSheet());
        QVERIFY(!next.paintsFromStill(nextAccept));
        const QColor accent = themes->color(ColorName::Accent);
        QVERIFY2(near(colourOf(nextAccept), accent),
            qPrintable(colourOf(nextAccept).name() + QLatin1Char(' ') + accent.name()));
    }

    void aVideoRingsButtonsAreCopiesOfStillsThatLookAsDrawnInFull_data() { themeRows(); }
    void aVideoRingsButtonsAreCopiesOfStillsThatLookAsDrawnInFull()
    {
        // The dialog made ahead has the stills of both rows of buttons: on a video ring the
        // row with "Accept with video" is laid out at the show, and its three buttons must
        // still paint as copies, looking as drawn in full.
        QFETCH(int, theme);
        auto restore = restoringTheme();
        // The dialog may have been made ahead in the other look (after the last ring), before
        // the look changed: made ready again, it draws its stills in this one.
        ThemeManager::instance()->setCurrentTheme(theme == 0 ? 1 : 0);
        m_window->ring()->prepareRing();
        ThemeManager::instance()->setCurrentTheme(theme);
        m_window->ring()->prepareRing();
        IncomingCallDialog* dialog = ringFromBob(true);
        QVERIFY(dialog);
        QVERIFY(dialog->acceptVideoButton()->isVisibleTo(dialog));
        QVERIFY(MaerluneTest::waitForWindowExposed(dialog));
        // The row is centred with its three buttons: Reject, Accept with video, Accept.
        QVERIFY(dialog->rejectButton()->x() < dialog->acceptVideoButton()->x());
        QVERIFY(dialog->acceptVideoButton()->x() < dialog->acceptAudioButton()->x());
        for (QWidget* button :
            { static_cast<QWidget*>(dialog->rejectButton()), static_cast<QWidget*>(dialog->acceptVideoButton()),
                static_cast<QWidget*>(dialog->acceptAudioButton()) }) {
            // At rest: the pointer that an earlier case left where this dialog came up hovers
            // over no button (a hovered button is drawn in full, as it should be).
            button->setAttribute(Qt::WA_UnderMouse, false);
            QVERIFY2(dialog->paintsFromStill(button),
                qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, enabled %6, dialog active %7")
                               .arg(button->objectName())
                               .arg(button->mapTo(dialog, QPoint()).x())
                               .arg(button->mapTo(dialog, QPoint()).y())
                               .arg(button->width())
                               .arg(button->height())
                               .arg(button->isEnabled())
                               .arg(dialog->isActiveWindow())));
        }
        const QImage fromStills = dialog->grab().toImage();
        dialog->setPaintsStills(false);
        const QImage drawn = dialog->grab().toImage();
        QCOMPARE(differingPixels(fromStills, drawn), 0);
    }

    void aRingsFirstPaintKeepsWhatWasDrawnAheadAndLooksAsDrawnInFull_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("video");
        QTest::newRow("light, audio") << 0 << false;
        QTest::newRow("dark, audio") << 1 << false;
        // The row of buttons is laid out anew: everything is drawn.
        QTest::newRow("light, video") << 0 << true;
    }
    void aRingsFirstPaintKeepsWhatWasDrawnAheadAndLooksAsDrawnInFull()
    {
        // The dialog made ahead draws itself at rest into its window's backing store: the
        // ring's first paint on screen draws only the caller over it. What the screen shows
        // must be the dialog drawn in full, and a later paint must draw a child's new state.
        QFETCH(int, theme);
        QFETCH(bool, video);
        auto restore = restoringTheme();
        ThemeManager::instance()->setCurrentTheme(theme);
        m_window->ring()->prepareRing();
        IncomingCallDialog* prepared = m_window->ring()->preparedDialog();
        QVERIFY(prepared);
        QVERIFY(prepared->keepsPreparedStore());
        IncomingCallDialog* dialog = ringFromBob(video);
        QCOMPARE(dialog, prepared);
        QCOMPARE(dialog->acceptVideoButton()->isVisibleTo(dialog), video);
        QVERIFY(MaerluneTest::waitForWindowExposed(dialog));
        // Painted on screen once: from then on every paint draws.
        QTRY_VERIFY(!dialog->keepsPreparedStore());
        auto onScreen = [dialog]() { return dialog->screen()->grabWindow(dialog->winId()).toImage(); };
        const QImage shown = onScreen();
        dialog->setPaintsStills(false);
        const QImage drawn = dialog->grab().toImage();
        QCOMPARE(shown.size(), drawn.size());
        QCOMPARE(differingPixels(shown, drawn), 0);
        dialog->setPaintsStills(true);
        QFontIconButton* reject = dialog->rejectButton();
        const QPoint inReject = reject->mapTo(dialog, QPoint(4, reject->height() / 2));
        const QColor atRest = shown.pixelColor(inReject);
        reject->setAttribute(Qt::WA_UnderMouse, true);
        reject->update();
        QTRY_VERIFY(onScreen().pixelColor(inReject) != atRest);
        reject->setAttribute(Qt::WA_UnderMouse, false);
        reject->update();
        QTRY_COMPARE(onScreen().pixelColor(inReject), atRest);
    }

    void theDialogMadeAheadStandsWhereTheShowPlacesADialog()
    {
        // The dialog made ahead is placed as it is made, where the show places a dialog
        // without a parent: a move at the show cost the ring questions to the X server before
        // its paint. It must ring where a dialog made on the ring rings.
        m_window->ring()->prepareRing();
        IncomingCallDialog* first = ringFromBob();
        QVERIFY(first);
        QTest::mouseClick(first->rejectButton(), Qt::LeftButton);
        IncomingCallDialog* madeOnTheRing = ringFromBob();
        QVERIFY(madeOnTheRing);
        const QPoint placed = madeOnTheRing->pos();
        QTest::mouseClick(madeOnTheRing->rejectButton(), Qt::LeftButton);

        m_window->ring()->prepareRing();
        QPointer<IncomingCallDialog> ahead = m_window->ring()->preparedDialog();
        QVERIFY(ahead);
        QVERIFY(!ahead->isVisible());
        QCOMPARE(ahead->pos(), placed);
        QVERIFY(ahead->windowHandle());
        QCOMPARE(ahead->windowHandle()->position(), placed);
        // Not marked as moved: the show still works its place out.
        QVERIFY(!ahead->testAttribute(Qt::WA_Moved));
        IncomingCallDialog* dialog = ringFromBob();
        QCOMPARE(dialog, ahead.data());
        QCOMPARE(dialog->pos(), placed);
        QTest::mouseClick(dialog->rejectButton(), Qt::LeftButton);

        // Another window shown since the dialog was made (its frame counts in the place): the
        // show works the place out again, as for a dialog made on the ring.
        m_window->ring()->prepareRing();
        ahead = m_window->ring()->preparedDialog();
        QVERIFY(ahead);
        QWidget other;
        other.resize(200, 100);
        other.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&other));
        dialog = ringFromBob();
        QCOMPARE(dialog, ahead.data());
        const QPoint shownAt = dialog->pos();
        QTest::mouseClick(dialog->rejectButton(), Qt::LeftButton);
        IncomingCallDialog* madeNow = ringFromBob();
        QVERIFY(madeNow);
        QVERIFY(madeNow != ahead.data());
        QCOMPARE(madeNow->pos(), shownAt);
    }

    void theCallersNameFitsTheDialogMadeAheadInEitherLook_data() { themeRows(); }
    void theCallersNameFitsTheDialogMadeAheadInEitherLook()
    {
        // The dialog made ahead keeps its title's width from its making: a caller's name only
        // repaints it. The name must still be centred in the dialog, whole when it fits and
        // cut with "..." when it does not, white on the gradient, beside accept buttons in the
        // accent of the look of the moment.
        QFETCH(int, theme);
        ThemeManager* themes = ThemeManager::instance();
        auto restore = restoringTheme();
        m_window->ring()->prepareRing();
        themes->setCurrentTheme(theme);
        IncomingCallDialog* dialog = ringFromBob();
        QVERIFY(dialog);
        QCOMPARE(dialog->styleSheet(), CallsLook::incomingDialogStyleSheet());
        ElidedLabel* title = dialog->titleLabel();
        const QRect place(title->mapTo(dialog, QPoint()), title->size());
        QCOMPARE(place.left(), 16);
        QCOMPARE(dialog->width() - 1 - place.right(), 16);

        QImage shown = dialog->grab().toImage();
        QVERIFY(!title->isElided());
        QCOMPARE(title->visibleLength(), title->text().size());
        bool white = false;
        for (int y = place.top(); y <= place.bottom() && !white; ++y) {
            for (int x = place.left(); x <= place.right() && !white; ++x) {
                const QColor colour = shown.pixelColor(x, y);
                white = colour.red() > 235 && colour.green() > 235 && colour.blue() > 235;
            }
        }
        QVERIFY(white);
        QFontIconButton* accept = dialog->acceptAudioButton();
        const QColor button = shown.pixelColor(accept->mapTo(dialog, QPoint(4, accept->height() / 2)));
        const QColor accent = themes->color(ColorName::Accent);
        QVERIFY2(qAbs(button.red() - accent.red()) < 10 && qAbs(button.green() - accent.green()) < 10
                && qAbs(button.blue() - accent.blue()) < 10,
            qPrintable(button.name() + QLatin1Char(' ') + accent.name()));

        title->setText(QString(200, QLatin1Char('W')));
        dialog->grab();
        QVERIFY(title->isElided());
        QVERIFY(title->visibleLength() > 0 && title->visibleLength() < 200);
        QCOMPARE(QRect(title->mapTo(dialog, QPoint()), title->size()), place);
    }

    void theRingPlayedAgainIsHeardAgainFromTheSameLoadedSound()
    {
        m_window->ring()->prepareRing();
        QSoundEffect* first = nullptr;
        for (int round = 0; round < 2; ++round) {
            const QString file = m_pulse.filePath(QStringLiteral("ring-again-%1.wav").arg(round));
            std::unique_ptr<QProcess> recording
                = m_pulse.record(TestSupport::PrivatePulseAudio::speakerMonitor(QStringLiteral("alice")), file);
            sounds()->playIncomingSound();
            QSoundEffect* effect = sounds()->currentEffect();
            QVERIFY(effect);
            if (round == 0)
                first = effect;
            QCOMPARE(effect, first);
            QTRY_VERIFY_WITH_TIMEOUT(effect->isPlaying(), 10000);
            QTest::qWait(1500); // the length of ring recorded, not a wait for an event
            sounds()->stopPlaying();
            QVERIFY(!sounds()->currentEffect());
            QVERIFY(!effect->isPlaying());
            TestSupport::PrivatePulseAudio::finish(*recording);
            const auto measured = TestSupport::PrivatePulseAudio::measure(file);
            QVERIFY(measured);
            QVERIFY2(measured->rmsAmplitude > 0.01,
                qPrintable(QStringLiteral("round %1: %2").arg(round).arg(measured->rmsAmplitude)));
        }
        // The busy tone after the ring is a sound of its own.
        sounds()->playBusySound();
        QVERIFY(sounds()->currentEffect() != first);
        QCOMPARE(sounds()->currentFile(), Busy);
    }

    void aVideoOfferWithACameraOffersAcceptWithVideo()
    {
        QVERIFY(AV::IVideoCaptureDevice::hasCameras());
        IncomingCallDialog* dialog = ringFromBob(true);
        QVERIFY(dialog);
        QVERIFY(dialog->acceptVideoButton()->isVisibleTo(dialog));
        QSignalSpy history(m_window.get(), &CallsWidget::callHistoryRequested);
        QTest::mouseClick(dialog->acceptVideoButton(), Qt::LeftButton);
        const QSharedPointer<CallSession> session = form()->session();
        QVERIFY(session);
        QCOMPARE(session->currentState(), State::Processed);
        QVERIFY(session->hasOutputVideo());
        QVERIFY(!history.isEmpty());
        QVERIFY(m_window->ring()->incomingDialogs().isEmpty());
        QVERIFY(sounds()->currentFile().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.requests(QStringLiteral("callAccept")).isEmpty(), 5000);
        QVERIFY(m_env.requests(QStringLiteral("callAccept")).last().contains(QStringLiteral("video")));
    }

    void aSecondCallRingsInASecondDialogAndAcceptingItHoldsTheFirst()
    {
        IncomingCallDialog* first = ringFromBob();
        QVERIFY(first);
        QTest::mouseClick(first->acceptAudioButton(), Qt::LeftButton);
        const QSharedPointer<CallSession> active = form()->session();
        QVERIFY(active);
        IncomingCallDialog* second = ringFromBob();
        QVERIFY(second);
        // The first dialog may be gone and the second made at its address: the calls tell them apart.
        QVERIFY(second->session());
        QVERIFY(second->session() != active);
        QCOMPARE(m_window->ring()->incomingDialogs().size(), 1);
        QTest::mouseClick(second->acceptAudioButton(), Qt::LeftButton);
        QVERIFY(form()->session() != active);
        QTRY_VERIFY_WITH_TIMEOUT(active->hasHold(), 10000);
        QVERIFY(form()->tabsFrame()->isVisibleTo(form()));
    }

    void rejectingSendsDeclineAndLeavesNoSound()
    {
        IncomingCallDialog* dialog = ringFromBob();
        QVERIFY(dialog);
        QSignalSpy ended(store(), &CallSessionStorage::callDisconnected);
        QTest::mouseClick(dialog->rejectButton(), Qt::LeftButton);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().at(1).value<SDP::SIPCode>(), SDP::SIPCode::Decline);
        QVERIFY(m_window->ring()->incomingDialogs().isEmpty());
        QVERIFY(sounds()->currentFile().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.requests(QStringLiteral("callReject")).isEmpty(), 5000);
        QVERIFY(m_env.requests(QStringLiteral("callReject")).last().contains(QStringLiteral("603")));
    }

    void theCallerGivingUpClosesTheDialogWithTheBusyTone()
    {
        QString leg;
        IncomingCallDialog* dialog = ringFromBob(false, &leg);
        QVERIFY(dialog);
        QPointer<IncomingCallDialog> guard(dialog);
        m_bob->getPlugin<CallManager>()->callKill(leg);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->ring()->incomingDialogs().isEmpty(), 10000);
        QCOMPARE(sounds()->currentFile(), Busy);
        QTRY_VERIFY(guard.isNull());
    }

    void aCallThatNeverConnectedSaysWhyItEnded()
    {
        // It said "Call finished. Call duration was 00:00", with no reason.
        m_window->startCallWithAudio(peer(QStringLiteral("busy")));
        QVERIFY(form()->session());
        QTRY_COMPARE_WITH_TIMEOUT(form()->timeLabel()->text(), QStringLiteral("Busy"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(store()->sessionCount(), 0, 10000);

        // The callee declines: the server ends the ringing call with 603
        m_window->startCallWithAudio(peer(QStringLiteral("silent")));
        const QSharedPointer<CallSession> outgoing = form()->session();
        QVERIFY(outgoing);
        QMetaObject::invokeMethod(store(), "onCallDisconnected", Q_ARG(QString, outgoing->callLeg()),
            Q_ARG(QString, QStringLiteral("declined")), Q_ARG(SDP::SIPCode, SDP::SIPCode::Decline));
        QTRY_COMPARE_WITH_TIMEOUT(outgoing->currentState(), State::Stopped, 10000);
        QCOMPARE(outgoing->endCode(), SDP::SIPCode::Decline);
        QCOMPARE(form()->timeLabel()->text(), QStringLiteral("Declined"));
        QTRY_COMPARE_WITH_TIMEOUT(store()->sessionCount(), 0, 10000);
    }

    void theCallWindowsControlsFollowTheState()
    {
        QSignalSpy finished(form(), &CallProcessForm::allCallsFinished);
        m_window->startCallWithAudio(peer(QStringLiteral("echo"), QStringLiteral("Echo <i>service</i>")));
        const QSharedPointer<CallSession> call = form()->session();
        QVERIFY(call);
        QCOMPARE(sounds()->currentFile(), RingBack);
        QCOMPARE(form()->timeLabel()->text(), QStringLiteral("Call..."));
        QVERIFY(!form()->controls()->isEnabled());
        QCOMPARE(form()->peerLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(form()->peerLabel()->text(), IsolatedName(QStringLiteral("Echo <i>service</i>")));
        // The window's title names the peer as the call window and the conference tiles do,
        // with the address.
        QCOMPARE(form()->window()->windowTitle(),
            QStringLiteral("%1 <%2>").arg(
                IsolatedName(QStringLiteral("Echo <i>service</i>")), call->peer()->getPeer()));
        // A second call to the same peer is refused without a word.
        m_window->startCallWithAudio(peer(QStringLiteral("echo")));
        QCOMPARE(store()->sessionCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        QVERIFY(form()->controls()->isEnabled());
        QVERIFY(sounds()->currentFile().isEmpty());

        // Mute: one flag for all calls; the button's own changes send nothing.
        QTest::mouseClick(form()->muteButton(), Qt::LeftButton);
        QVERIFY(store()->isMuted());
        QTest::mouseClick(form()->muteButton(), Qt::LeftButton);
        QVERIFY(!store()->isMuted());

        // Hold: the controls wait for the answer; "On Hold" shows once the peer agreed.
        const int updates = m_env.requests(QStringLiteral("callUpdate")).size();
        QTest::mouseClick(form()->holdButton(), Qt::LeftButton);
        QCOMPARE(call->currentState(), State::Updated);
        QVERIFY(!form()->controls()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        QTRY_VERIFY(form()->onHoldLabel()->isVisibleTo(form()));
        QCOMPARE(form()->hangUpButton()->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // updateGUI set the button again without a second update.
        QTest::qWait(100);
        QCOMPARE(m_env.requests(QStringLiteral("callUpdate")).size(), updates + 1);
        QTest::mouseClick(form()->holdButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!call->hasHold(), 10000);
        QTRY_VERIFY(!form()->onHoldLabel()->isVisibleTo(form()));

        // Hanging up: the finish text, then the window hides and the form reports the end.
        QTest::mouseClick(form()->hangUpButton(), Qt::LeftButton);
        QVERIFY(form()->timeLabel()->text().startsWith(QStringLiteral("Call finished. Call duration was 00:0")));
        QCOMPARE(form()->stackedWidget()->currentWidget(), form()->audioPage());
        QCOMPARE(store()->sessionCount(), 0);
        QVERIFY(finished.wait(CallProcessForm::FinishDisplayMs + 2000));
        QVERIFY(!form()->session());
    }

    // One clock for the call's time: the header turns with the call's own seconds and ends on
    // the duration the finish text gives. The store's tick runs from the call's arrival, and
    // the header moved on it alone: up to a second behind, it read 00:11 over "Call finished.
    // Call duration was 00:12".
    void theHeaderTimeIsTheCallsDurationToItsEnd()
    {
        // The store ticks just before each of the call's seconds turns: the call is accepted
        // right after a tick.
        QSignalSpy ticks(store(), &CallSessionStorage::callTimeUpdated);
        QString leg;
        IncomingCallDialog* dialog = ringFromBob(false, &leg);
        QVERIFY(dialog);
        ticks.clear();
        QVERIFY(ticks.wait());
        QTest::mouseClick(dialog->acceptAudioButton(), Qt::LeftButton);
        const QSharedPointer<CallSession> call = form()->session();
        QVERIFY(call && call->elapsedMs() >= 0);
        QLabel* header = form()->headerTimeLabel();

        // While it runs, past the middle of any of its seconds the header shows that second.
        int checked = 0;
        const QDeadlineTimer deadline(MaerluneTest::scaledTimeout(20000));
        while (call->elapsedMs() < 3000 && call->currentState() != State::Stopped && !deadline.hasExpired()) {
            QTest::qWait(20);
            const qint64 before = call->elapsedMs();
            const QString shown = header->text();
            if (before % 1000 >= 500 && call->elapsedMs() / 1000 == before / 1000) {
                QCOMPARE(shown, callTimeText(before));
                ++checked;
            }
        }
        QVERIFY(checked > 0);

        // Hung up here: the finish text and the header give one duration.
        QTest::mouseClick(form()->hangUpButton(), Qt::LeftButton);
        QCOMPARE(
            form()->timeLabel()->text(), QStringLiteral("Call finished. Call duration was %1").arg(header->text()));
        QCOMPARE(header->text(), callTimeText(call->elapsedMs()));
        QTRY_VERIFY_WITH_TIMEOUT(!form()->session(), CallProcessForm::FinishDisplayMs + 2000);

        // Hung up by the caller: the duration stays the one of the call's stop while its end
        // goes to the server and back.
        dialog = ringFromBob(false, &leg);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->acceptAudioButton(), Qt::LeftButton);
        const QSharedPointer<CallSession> second = form()->session();
        QVERIFY(second && second != call);
        QVERIFY(MaerluneTest::waitFor([&]() { return second->elapsedMs() >= 1200; }, 10000));
        QSignalSpy ended(store(), &CallSessionStorage::callDisconnected);
        m_bob->getPlugin<CallManager>()->callKill(leg);
        QTRY_COMPARE_WITH_TIMEOUT(second->currentState(), State::Stopped, 10000);
        const qint64 duration = second->elapsedMs();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
        QCOMPARE(second->elapsedMs(), duration);
        // ... until the server's record gives the call's connected span, which both take.
        const QSharedPointer<CallHistoryEntry> logged = loggedCall(second->callId());
        QVERIFY(logged);
        QTRY_COMPARE_WITH_TIMEOUT(header->text(), callTimeText(logged->duration() * 1000), 5000);
        QCOMPARE(form()->timeLabel()->text(),
            QStringLiteral("Call finished. Call duration was %1").arg(callTimeText(logged->duration() * 1000)));
    }

    // The window's clock runs from this side's answer to this side's end, the history row from
    // the server's "connected" to its "disconnected", in whole seconds of the wall clock: the
    // window said 01:32 beside a row of "1 min 34 sec". Answered late in a second and hung up
    // early in the second after next, the clock says 00:01 and the row "2 sec".
    void aFinishedCallTellsTheDurationItsHistoryRowGives()
    {
        IncomingCallDialog* dialog = ringFromBob();
        QVERIFY(dialog);
        QVERIFY(MaerluneTest::waitFor([]() { return QTime::currentTime().msec() >= 850; }, 5000));
        QTest::mouseClick(dialog->acceptAudioButton(), Qt::LeftButton);
        const QSharedPointer<CallSession> call = form()->session();
        QVERIFY(call);
        QVERIFY(MaerluneTest::waitFor([&]() { return call->elapsedMs() >= 1250; }, 10000));
        QTest::mouseClick(form()->hangUpButton(), Qt::LeftButton);

        const QSharedPointer<CallHistoryEntry> logged = loggedCall(call->callId());
        QVERIFY(logged);
        QVERIFY(logged->duration() >= 1);
        const QString shown = callTimeText(logged->duration() * 1000);
        QTRY_COMPARE_WITH_TIMEOUT(
            form()->timeLabel()->text(), QStringLiteral("Call finished. Call duration was %1").arg(shown), 5000);
        QCOMPARE(form()->headerTimeLabel()->text(), shown);
        QTRY_VERIFY_WITH_TIMEOUT(!form()->session(), CallProcessForm::FinishDisplayMs + 2000);
    }

    void aHeldCallThatEndsOffersNoContinue()
    {
        m_window->startCallWithAudio(peer(QStringLiteral("echo")));
        const QSharedPointer<CallSession> call = form()->session();
        QVERIFY(call);
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        QTest::mouseClick(form()->holdButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(call->hasHold() && call->currentState() == State::Processed, 10000);
        QCOMPARE(form()->holdButton()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        const int updates = m_env.requests(QStringLiteral("callUpdate")).size();

        // When the held call is hung up
        QTest::mouseClick(form()->hangUpButton(), Qt::LeftButton);

        // Then its finish shows no "Continue" for the time it stays, and resumes nothing
        QVERIFY(!form()->holdButton()->isChecked());
        QVERIFY(!form()->holdButton()->isEnabled());
        QCOMPARE(form()->holdButton()->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(form()->hangUpButton()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(store()->sessionCount(), 0);
        QTest::qWait(200);
        QCOMPARE(m_env.requests(QStringLiteral("callUpdate")).size(), updates);
        QTRY_VERIFY_WITH_TIMEOUT(!form()->session(), CallProcessForm::FinishDisplayMs + 2000);
    }

    void aCallersNameEndsItsDirectionWithItAndALongOneEndsInAnEllipsis()
    {
        m_window->resize(600, 500);
        m_window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_window.get()));
        // "Carol <RLO>fdp.exe" read "Carol exe.pdf", and turned the address after it in the title.
        m_window->startCallWithAudio(peer(QStringLiteral("echo"), QStringLiteral("Carol \u202Efdp.exe")));
        QVERIFY(form()->session());
        QCOMPARE(form()->peerLabel()->text(), QStringLiteral("\u2068Carol fdp.exe\u2069"));
        QVERIFY(form()->window()->windowTitle().startsWith(QStringLiteral("\u2068Carol fdp.exe\u2069 <")));
        QTest::mouseClick(form()->hangUpButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!form()->session(), CallProcessForm::FinishDisplayMs + 2000);

        // A name wider than the window ends in "..." inside it (it was cut at both edges).
        m_window->startCallWithAudio(peer(QStringLiteral("echo"), QString(200, QLatin1Char('W'))));
        QVERIFY(form()->session());
        auto* caption = qobject_cast<ElidedLabel*>(form()->peerLabel());
        QVERIFY(caption);
        QTRY_VERIFY(caption->isVisible());
        caption->repaint();
        QVERIFY(caption->isElided());
        QVERIFY2(
            caption->geometry().right() < form()->audioPage()->width(), qPrintable(QString::number(caption->width())));
        QTest::mouseClick(form()->hangUpButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!form()->session(), CallProcessForm::FinishDisplayMs + 2000);
    }

    void aPersonHasOneCaptionTheServersNameBeforeTheContacts_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("caption");
        // (the history row names the person by the server's name: a contact "Bob" named the
        // window "Bob" beside a row "Bob Example", and only once the contacts were read)
        QTest::newRow("the call's name before the contact's") << "Bob Example"
                                                              << ""
                                                              << "Bob"
                                                              << "Bob Example";
        QTest::newRow("dialled by address: the history's name") << ""
                                                                << "Bob Example"
                                                                << "Bob"
                                                                << "Bob Example";
        QTest::newRow("the call's name before the history's") << "Bob E."
                                                              << "Bob Example"
                                                              << ""
                                                              << "Bob E.";
        QTest::newRow("the contact's name without a server's") << ""
                                                               << ""
                                                               << "Bob"
                                                               << "Bob";
        QTest::newRow("the address is no name") << "BOB@example.test"
                                                << "none"
                                                << ""
                                                << "bob@example.test";
        QTest::newRow("blank names") << "  "
                                     << " "
                                     << ""
                                     << "bob@example.test";
    }

    void aPersonHasOneCaptionTheServersNameBeforeTheContacts()
    {
        QFETCH(QString, own);
        QFETCH(QString, history);
        QFETCH(QString, contact);
        QFETCH(QString, caption);
        QCOMPARE(Calls::callerCaption(own, history, contact, QStringLiteral("bob@example.test")), caption);
    }

    void aCalleeDialledByAddressIsNamedAsItsHistoryRowNamesIt()
    {
        // Given: a call of alice's to carol's address (carol is signed out), in her history
        // with the name the server gives carol
        CallManager* calls = m_alice->getPlugin<CallManager>();
        const int stored = calls->storedHistory().size();
        m_window->startCallWithAudio(peer(QStringLiteral("carol@example.test")));
        QVERIFY(form()->session());
        QCOMPARE(form()->peerLabel()->text(), IsolatedName(QStringLiteral("carol@example.test")));
        QTRY_VERIFY_WITH_TIMEOUT(calls->storedHistory().size() > stored, 10000);
        QCOMPARE(calls->storedHistory().last()->realName(), QStringLiteral("Carol Example"));
        QTRY_VERIFY_WITH_TIMEOUT(!form()->session(), CallProcessForm::FinishDisplayMs + 2000);
        QTRY_COMPARE_WITH_TIMEOUT(store()->sessionCount(), 0, 10000);

        // When she calls carol by her address alone again
        m_window->startCallWithAudio(peer(QStringLiteral("carol@example.test")));
        const QSharedPointer<CallSession> call = form()->session();
        QVERIFY(call);

        // Then the window names her as the history does, and the title gives the address too
        QCOMPARE(form()->peerLabel()->text(), IsolatedName(QStringLiteral("Carol Example")));
        QCOMPARE(form()->window()->windowTitle(),
            QStringLiteral("%1 <carol@example.test>").arg(IsolatedName(QStringLiteral("Carol Example"))));
        QTRY_VERIFY_WITH_TIMEOUT(!form()->session(), CallProcessForm::FinishDisplayMs + 10000);
    }

    void theWindowTakesTheNameTheServerGivesTheCurrentCallsPeer()
    {
        // Given: a call to the echo, which has no name in the history or the contacts
        m_window->startCallWithAudio(peer(QStringLiteral("echo")));
        const QSharedPointer<CallSession> call = form()->session();
        QVERIFY(call);
        QCOMPARE(form()->peerLabel()->text(), IsolatedName(QStringLiteral("echo")));
        // When the server names the person, the caption and the title take the name at once
        call->setPeerName(QStringLiteral("Echo Example"));
        QCOMPARE(form()->peerLabel()->text(), IsolatedName(QStringLiteral("Echo Example")));
        QCOMPARE(form()->window()->windowTitle(),
            QStringLiteral("%1 <echo>").arg(IsolatedName(QStringLiteral("Echo Example"))));
    }

    void theCallWindowSaysWhyThePeersMediaStoppedOrTheCallEnded()
    {
        m_window->startCallWithAudio(peer(QStringLiteral("echo")));
        const QSharedPointer<CallSession> call = form()->session();
        QVERIFY(call);
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        // The echo answers: no line.
        QVERIFY(!form()->noticeLabel()->isVisibleTo(form()));
        // The session's notice shows as plain text, on the page of either kind.
        const QString reason = QStringLiteral("The call ended: the connection to the server was lost");
        call->endWith(reason);
        QVERIFY(form()->noticeLabel()->isVisibleTo(form()));
        QCOMPARE(form()->noticeLabel()->text(), reason);
        QCOMPARE(form()->noticeLabel()->textFormat(), Qt::PlainText);
        QTest::mouseClick(form()->hangUpButton(), Qt::LeftButton);
        QCOMPARE(form()->noticeLabel()->text(), reason);
        QCOMPARE(store()->sessionCount(), 0);
    }

    void dialPadKeysAreTonesOfTheCurrentCall()
    {
        IncomingCallDialog* dialog = ringFromBob();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->acceptAudioButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.requests(QStringLiteral("callAccept")).isEmpty(), 5000);
        DialerWidget* pad = form()->dialer();
        QVERIFY(!pad->audioCallButton()->isVisibleTo(pad));
        const int sent = m_env.requests(QStringLiteral("callSendDTMF")).size();
        QTest::mousePress(pad->key(QLatin1Char('5')), Qt::LeftButton);
        QTest::mouseRelease(pad->key(QLatin1Char('5')), Qt::LeftButton);
        QTest::mousePress(pad->key(QLatin1Char('#')), Qt::LeftButton);
        QTest::mouseRelease(pad->key(QLatin1Char('#')), Qt::LeftButton);
        // A letter typed into the field sends nothing.
        QTest::keyClicks(pad->lineEdit(), QStringLiteral("x"));
        QTRY_COMPARE_WITH_TIMEOUT(m_env.requests(QStringLiteral("callSendDTMF")).size(), sent + 2, 5000);
        const QStringList tones = m_env.requests(QStringLiteral("callSendDTMF")).mid(sent);
        QVERIFY2(tones.at(0).contains(QStringLiteral(">5<")), qPrintable(tones.at(0)));
        QVERIFY2(tones.at(1).contains(QStringLiteral(">11<")), qPrintable(tones.at(1)));
        QTest::qWait(100);
        QCOMPARE(m_env.requests(QStringLiteral("callSendDTMF")).size(), sent + 2);
    }

    void threeCallsInA400PixelStripShowTwoTabsAndTheSidePanel()
    {
        // echo answers; the two calls to "silent" keep ringing (Started): all three are shown.
        // The calls come before the window shows: the end of the case before hides a window
        // left without calls a moment later, which came in the middle of the wait for exposure.
        for (const char* who : { "echo", "silent", "silent" })
            store()->createAudioCall(peer(QLatin1String(who)));
        m_window->resize(820, 600);
        m_window->showNormal();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_window.get()));
        const auto sessions = store()->model()->sessions();
        form()->setCall(sessions.first());
        form()->tabsView()->setFixedWidth(400);
        QTRY_COMPARE_WITH_TIMEOUT(sessions.first()->currentState(), State::Processed, 10000);
        form()->setCall(sessions.first());
        QVERIFY(form()->tabsFrame()->isVisibleTo(form()));
        QTRY_VERIFY(form()->tabsView()->model()->rowCount() <= 2);
        const int tabs = form()->tabsView()->model()->rowCount();
        const int panel = form()->sidePanel()->listView()->model()->rowCount();
        QCOMPARE(tabs, 2);
        QCOMPARE(panel, 1);
        QVERIFY(form()->additionalCallsButton()->isVisibleTo(form()));
        QCOMPARE(form()->sidePanel()->height(), 40);
        // Picking the call in the panel makes it current, moves it into the strip and closes it.
        QTest::mouseClick(form()->additionalCallsButton(), Qt::LeftButton);
        QVERIFY(form()->sidePanel()->isVisible());
        const QModelIndex picked = form()->sidePanel()->listView()->model()->index(0, 0);
        const auto pickedSession = picked.data(CallItemModel::SessionRole).value<QSharedPointer<CallSession>>();
        form()->onAdditionalTabsCallChanged(picked);
        QCOMPARE(form()->session(), pickedSession);
        QVERIFY(!form()->sidePanel()->isVisible());
        bool inStrip = false;
        for (int row = 0; row < form()->tabsView()->model()->rowCount(); ++row)
            inStrip |= form()
                           ->tabsView()
                           ->model()
                           ->index(row, 0)
                           .data(CallItemModel::SessionRole)
                           .value<QSharedPointer<CallSession>>()
                == pickedSession;
        QVERIFY(inStrip);
        m_window->hide();
    }

    void theCallsWindowOpensOverTheMainWindowAndOnTheScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("host");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("placed");
        // The walk's screen with the main window at 1024 x 768 in its corner: centred on the
        // screen the window ran 90 pixels past the main window's right edge; centred on it, not.
        QTest::newRow("over a 1024x768 main window")
            << QRect(283, 137, 834, 625) << QRect(0, 0, 1024, 768) << QRect(0, 0, 1400, 900) << QRect(95, 71, 834, 625);
        // No main window to open over: where it is, on the screen.
        QTest::newRow("no main window") << QRect(300, 150, 800, 600) << QRect() << QRect(0, 0, 1400, 900)
                                        << QRect(300, 150, 800, 600);
        // A main window partly off the screen: the calls window stays on it.
        QTest::newRow("main window off the right edge") << QRect(0, 0, 800, 600) << QRect(900, 100, 1024, 768)
                                                        << QRect(0, 0, 1400, 900) << QRect(600, 184, 800, 600);
        // A panel at the top of the screen, and a window that does not fit: moved under the
        // panel and shrunk to the area.
        QTest::newRow("larger than the area")
            << QRect(-40, 0, 900, 700) << QRect() << QRect(0, 30, 800, 570) << QRect(0, 30, 800, 570);
    }

    void theCallsWindowOpensOverTheMainWindowAndOnTheScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, host);
        QFETCH(QRect, area);
        QFETCH(QRect, placed);
        QCOMPARE(CallsWidget::placement(frame, host, area), placed);
    }

    void theCallWindowsButtonsLieInsideItOverA1024x768MainWindow()
    {
        // The program's own font, as at start-up.
        const QFont before = QApplication::font();
        auto fontAgain = qScopeGuard([before] { QApplication::setFont(before); });
        QFont font(QStringLiteral("Open Sans"));
        font.setPixelSize(12);
        QApplication::setFont(font);
        QWidget main;
        main.setGeometry(0, 0, 1024, 768);
        main.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&main));
        // A calls window of its own, opening over that main window, with the test's ring.
        CallsWidget calls(nullptr, m_window->ring());
        calls.setHostWindow(&main);
        CallProcessForm* callForm = calls.callForm();
        const auto allInside = [&](const char* what) {
            QCoreApplication::processEvents();
            QVERIFY2(main.frameGeometry().contains(calls.frameGeometry()),
                qPrintable(QStringLiteral("%1: the window at %2,%3 %4x%5")
                               .arg(QLatin1String(what))
                               .arg(calls.x())
                               .arg(calls.y())
                               .arg(calls.width())
                               .arg(calls.height())));
            int seen = 0;
            for (QAbstractButton* button : callForm->findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(&calls) || button->window() != &calls)
                    continue;
                ++seen;
                const QRect at(button->mapTo(&calls, QPoint(0, 0)), button->size());
                QVERIFY2(calls.rect().contains(at) && button->width() >= button->minimumSizeHint().width(),
                    qPrintable(QStringLiteral("%1: %2 at %3,%4 %5x%6 in a %7 px window")
                                   .arg(QLatin1String(what), button->objectName())
                                   .arg(at.x())
                                   .arg(at.y())
                                   .arg(at.width())
                                   .arg(at.height())
                                   .arg(calls.width())));
            }
            // Hold, hang up, mute, screen, dial pad, chat at least.
            QVERIFY2(seen >= 6, what);
        };
        calls.startCallWithVideo(peer(QStringLiteral("echo"), QStringLiteral("Echo Service With A Long Name")));
        QVERIFY(MaerluneTest::waitForWindowExposed(&calls));
        const QSharedPointer<CallSession> call = callForm->session();
        QVERIFY(call);
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        QVERIFY(callForm->chatButton()->isVisibleTo(&calls));
        allInside("a video call");
        callForm->stackedWidget()->setCurrentWidget(callForm->audioPage());
        allInside("the audio page");
        // On hold: the hold button shows its text.
        QTest::mouseClick(callForm->holdButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(call->currentState(), State::Processed, 10000);
        QTRY_VERIFY(call->hasHold());
        allInside("on hold");
        // A second call: the tab strip and its button.
        store()->createAudioCall(peer(QStringLiteral("silent")));
        callForm->setCall(call);
        QTRY_VERIFY(callForm->tabsFrame()->isVisibleTo(&calls));
        allInside("two calls");
        QVERIFY(CallsGuiTest::Environment::endAllCalls());
        calls.hide();
    }

    void theNumberConfirmationStartsACallOnlyOnCall()
    {
        QString asked;
        int answer = 1;
        CallsWidget::confirmation() = [&](const QString& number) {
            asked = number;
            return answer;
        };
        m_window->hide();
        m_window->startCallAudioWithConfirm(QStringLiteral("echo"));
        QCOMPARE(asked, QStringLiteral("echo"));
        QCOMPARE(store()->sessionCount(), 0);
        answer = 0;
        // A number that is refused (the account's own) starts nothing and leaves the calls
        // window hidden: shown, it held the last call's finished screen with nothing to end it
        m_window->startCallAudioWithConfirm(QStringLiteral("alice@example.test"));
        QCOMPARE(store()->sessionCount(), 0);
        QVERIFY(!m_window->isVisible());
        m_window->startCallAudioWithConfirm(QStringLiteral("echo"));
        QCOMPARE(store()->sessionCount(), 1);
        QCOMPARE(store()->firstSession()->peer()->getDisplayName(), QStringLiteral("echo"));
    }

    void closingTheWindowMinimisesIt()
    {
        m_window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_window.get()));
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isMinimized() || m_window->windowState().testFlag(Qt::WindowMinimized));
        m_window->showNormal();
        m_window->hide();
    }

    void theHistorySearchShowsItsWholePlaceholderAt1024x768()
    {
        // The program's own font (set at start-up): its 'x', from which a line edit takes its
        // width, is narrow beside its capitals.
        const QFont before = QApplication::font();
        auto fontAgain = qScopeGuard([before] { QApplication::setFont(before); });
        QFont font(QStringLiteral("Open Sans"));
        font.setPixelSize(12);
        QApplication::setFont(font);
        HistoryWidget history;
        history.resize(1024, 768);
        history.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&history));
        QLineEdit* edit = history.searchWidget()->getLineEdit();
        QCOMPARE(edit->placeholderText(), QStringLiteral("Search Call History"));
        QVERIFY(edit->text().isEmpty());
        // The room the line edit draws its text in, as QLineEdit finds it: the style's contents
        // rectangle (the style sheet's border and padding off) less the text margins and the
        // two pixels it keeps on each side.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth
            = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QMargins margins = edit->textMargins();
        const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width()
            - margins.left() - margins.right() - 2 * 2;
        const int wanted = edit->fontMetrics().horizontalAdvance(edit->placeholderText());
        QVERIFY2(wanted <= room, qPrintable(QStringLiteral("%1 px of text in %2 px").arg(wanted).arg(room)));
    }

    void aMissedCallThatCameWhileThePageWasHiddenIsSeenOnceThePageShows()
    {
        // Given the history page made and then left for another page
        HistoryWidget history;
        history.historyModel()->setSeenDelay(10);
        history.resize(1024, 700);
        history.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&history));
        // The rows it shows are seen (their marks come 10 ms after they show); a missed call of
        // an earlier case below the last row shown stays unseen.
        QTRY_VERIFY2_WITH_TIMEOUT(unseenMissedRowsShown(history).isEmpty(),
            qPrintable(unseenMissedRowsShown(history).join(QLatin1Char(','))), 10000);
        const int before = history.unreadCount();
        history.hide();
        // When a missed call comes meanwhile
        auto missed = QSharedPointer<CallHistoryEntry>::create();
        missed->setCallId(QStringLiteral("missed-while-hidden"));
        missed->setTo(QStringLiteral("bob@example.test"));
        missed->setStarted(QDateTime::currentDateTimeUtc());
        missed->setCallType(CallHistoryEntry::Missed);
        missed->setUnseen(true);
        history.historyModel()->addCallHistoryEntry(missed);
        QTRY_COMPARE_WITH_TIMEOUT(history.unreadCount(), before + 1, 10000);
        QTest::qWait(100); // a hidden page marks nothing
        QCOMPARE(history.unreadCount(), before + 1);
        // Then showing the page again shows its row and it counts as seen: badge and dot go
        history.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&history));
        QTRY_COMPARE_WITH_TIMEOUT(history.unreadCount(), before, 10000);
        QVERIFY(!missed->unseen());
    }

    void theHistoryShowsItsTimesWholeAt1024x768()
    {
        // A call in alice's history: bob rings, she declines.
        IncomingCallDialog* dialog = ringFromBob();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->rejectButton(), Qt::LeftButton);
        const QFont before = QApplication::font();
        auto fontAgain = qScopeGuard([before] { QApplication::setFont(before); });
        QFont font(QStringLiteral("Open Sans"));
        font.setPixelSize(12);
        QApplication::setFont(font);
        // The page in a 1024-pixel window beside the sidebar.
        HistoryWidget history;
        history.resize(1024 - 83, 700);
        history.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&history));
        QTableView* table = history.table();
        QTRY_VERIFY_WITH_TIMEOUT(table->model()->rowCount() > 0, 10000);
        const QModelIndex time = table->model()->index(0, 3);
        // The text as the cell draws it.
        auto* delegate = qobject_cast<QStyledItemDelegate*>(table->itemDelegate(time));
        QVERIFY(delegate);
        const QString text = delegate->displayText(time.data(), table->locale());
        QVERIFY(!text.isEmpty());
        auto whole = [&] {
            const QRect cell = table->visualRect(time);
            return cell.right() < table->viewport()->width()
                && cell.width() >= table->fontMetrics().horizontalAdvance(text);
        };
        QTRY_VERIFY2(whole(),
            qPrintable(QStringLiteral("%1 in %2 px of a %3 px table")
                           .arg(text)
                           .arg(table->visualRect(time).width())
                           .arg(table->viewport()->width())));
        QVERIFY(!table->horizontalScrollBar()->isVisible());
        // A wide page keeps the name column's 380 pixels; a column the user dragged stays as dragged.
        history.resize(1900, 700);
        QTRY_COMPARE(table->columnWidth(0), 380);
        table->horizontalHeader()->resizeSection(0, 300);
        history.resize(900, 700);
        QTest::qWait(50); // nothing is to move it now
        QCOMPARE(table->columnWidth(0), 300);
    }

    void theHistoryPageDrawsItsSidewaysScrollBarDarkInTheSpaceScheme()
    {
        ThemeTest::apply(QStringLiteral("Space"));
        auto lightAgain = qScopeGuard([] { ThemeTest::apply(QStringLiteral("Light")); });
        HistoryWidget history;
        history.resize(700, 500); // narrower than the table's columns
        history.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&history));
        QScrollBar* bar = history.findChild<QTableView*>(QStringLiteral("tableViewHistory"))->horizontalScrollBar();
        QTRY_VERIFY(bar->isVisible());
        const QImage picture = history.grab().toImage().copy(QRect(bar->mapTo(&history, QPoint(0, 0)), bar->size()));
        qint64 lightness = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                lightness += QColor(picture.pixel(x, y)).lightness();
        }
        const qint64 mean = lightness / (qint64(picture.width()) * picture.height());
        QVERIFY2(mean < 100, qPrintable(QStringLiteral("mean lightness %1 of 255").arg(mean)));
    }
};

QTEST_MAIN(tst_CallsWindow)
#include "tst_callswindow.moc"
