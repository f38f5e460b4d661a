#pragma once

#include "CallsGui/Sessions/CallSession.h"

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QWidget>

class CallProcessForm;
class CallRing;

/// The calls window: a top-level window holding the call window (CallProcessForm). Every
/// page starts its calls here; the ring (CallRing: one incoming-call dialog per ringing call,
/// the call sounds) hands it the accepted calls. The main window makes the ring at start and
/// this window when it is first needed, and answers its requests to be shown, to show the call
/// history and to open a chat (it is below the main window, so it asks).
class CallsWidget : public QWidget
{
    Q_OBJECT

public:
    /// Given no @p ring, the window makes its own and shows the calls accepted there.
    explicit CallsWidget(QWidget* parent = nullptr, CallRing* ring = nullptr);
    ~CallsWidget() override;

    void startCallWithAudio(const QSharedPointer<Peer>& peer);
    void startCallWithVideo(const QSharedPointer<Peer>& peer);
    /// Asks "Call this number?" and calls it on "Call".
    Q_INVOKABLE void startCallAudioWithConfirm(const QString& number);
    static bool callValidated(const QSharedPointer<Peer>& peer);
    void startCall(const QSharedPointer<CallSession>& session);

    /// Shows @p session, accepted in its incoming dialog, in the call window.
    void showAcceptedCall(const QSharedPointer<CallSession>& session);

    /// The window the calls window opens over (the main window): the first time it is shown
    /// (unless a saved geometry put it elsewhere) it is centred on that window rather than on
    /// the screen, which on a screen larger than the main window put it partly beside it.
    void setHostWindow(QWidget* host);
    QWidget* hostWindow() const { return m_host; }
    /// Where a window of @p frame goes: centred on @p host when that is valid (integer halves),
    /// else where it is; then moved, and if need be shrunk, into @p area (the screen's available
    /// area) when that is valid.
    static QRect placement(const QRect& frame, const QRect& host, const QRect& area);

    CallProcessForm* callForm() const { return m_form; }
    CallRing* ring() const { return m_ring; }

    /// The confirmation of startCallAudioWithConfirm(), replaceable by tests: the index of
    /// the button chosen (0 "Call").
    static std::function<int(const QString& number)>& confirmation();

Q_SIGNALS:
    /// Show and activate the calls window (with its saved geometry).
    void showRequested();
    void callHistoryRequested();
    void chatRequested(const QString& address);

public Q_SLOTS:
    void onCallWidgetFinished();
    void onChatCliked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void activateCalls();
    /// Over the host at the first showing, and inside the screen's available area always.
    void place();

    CallProcessForm* m_form = nullptr;
    CallRing* m_ring = nullptr;
    QPointer<QWidget> m_host;
    /// The geometry the constructor gave; a geometry restored from the settings differs.
    QRect m_madeGeometry;
    bool m_shownOnce = false;
};
