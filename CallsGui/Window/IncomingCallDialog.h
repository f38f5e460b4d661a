#pragma once

#include "CallsGui/Sessions/CallSession.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QSharedPointer>
#include <QStyle>
#include <QVector>

#include <array>
#include <optional>

class ElidedLabel;
class QFontIconButton;
class QLabel;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The dialog of one ringing call: the caller's avatar and name with "Reject", "Accept with
/// video" (only with a video offer and a camera) and "Accept". It never takes the keyboard
/// focus, so typing or Return in another window never answers a call.
class IncomingCallDialog : public QDialog
{
    Q_OBJECT

public:
    /// A dialog of @p session; with a null session, one made ahead of a call, to be given its
    /// call by setSession() before it shows.
    explicit IncomingCallDialog(const QSharedPointer<CallSession>& session, QWidget* parent = nullptr);

    /// Gives a dialog made without a call its ringing call (its caller, avatar and buttons).
    void setSession(const QSharedPointer<CallSession>& session);
    /// Does ahead what the first show would do before it can paint: the style sheet applied to
    /// every widget, the layout set (the title keeps its width from then on: a caller's name
    /// does not lay the dialog out again), the window made (not shown) and placed where the
    /// show places it, one paint into an image, and the stills of what does not change with the
    /// call (the subtitle, the buttons at rest, in either row of buttons) drawn over the
    /// background.
    void prepare();
    /// Whether a child at rest is painted from its still (the default) or drawn in full; off,
    /// the stills are dropped and no more are made.
    void setPaintsStills(bool stills);
    /// Whether @p child's next paint would be a copy of its still (it is at rest, unchanged).
    bool paintsFromStill(QWidget* child) const;
    /// Whether the next paint into the window's backing store leaves what prepare() drew there
    /// in place (the background, the subtitle and the buttons at rest): true from prepare()
    /// until the first paint on screen, as long as none of them changed and the dialog's state
    /// (active or not) looks as the one it was drawn in.
    bool keepsPreparedStore() const;
    void setVisible(bool visible) override;

    QSharedPointer<CallSession> session() const { return m_session; }
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    QString callLeg() const { return m_callLeg; }
    /// The caller's address.
    QString peer() const;

    QFontIconButton* rejectButton() const { return m_reject; }
    QFontIconButton* acceptVideoButton() const { return m_acceptVideo; }
    QFontIconButton* acceptAudioButton() const { return m_acceptAudio; }
    ElidedLabel* titleLabel() const { return m_title; }
    ElidedLabel* stateLabel() const { return m_state; }

Q_SIGNALS:
    /// Accepting asks the main window to turn to the call history.
    void callHistoryRequested();

public Q_SLOTS:
    void onAcceptCallClicked();
    void onRejectCallClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The dialog's background as the style draws it for a window in @p state (enabled,
    /// active), made once per size and look.
    QPixmap background(QStyle::State state);
    /// The background's key of @p state: enabled, active.
    static int backgroundKey(QStyle::State state);
    /// What a child's look at rest depends on, besides the style: its place, text and state.
    struct StillKey
    {
        QRect place;
        QString text;
        int state = 0;
        bool operator==(const StillKey& other) const
        {
            return place == other.place && state == other.state && text == other.text;
        }
    };
    /// The key of @p child's look now, with the dialog's background in @p backgroundState;
    /// an empty text and state -1 when it is not at rest (hovered, pressed, checked).
    StillKey stillKey(QWidget* child, int backgroundState) const;
    void makeStills();
    /// Activates the dialog's layouts now, the hidden frame's included.
    void layOutNow();
    /// The still to paint @p child with now; null when it has none for its look of the moment.
    const QImage* stillOf(QWidget* child) const;
    /// Forgets every still, and with them what prepare() drew into the backing store.
    void dropStills();
    /// The children that may be painted from stills: the subtitle and the buttons.
    std::array<QWidget*, 4> stillChildren() const;
    /// Draws the dialog at rest into the window's backing store and notes what it drew.
    void prepareStore();
    /// Whether the dialog's paint in progress goes into the window's backing store (not a grab
    /// or a render elsewhere).
    bool paintsIntoStore() const;

    /// What QDialog's place for a dialog without a parent depends on: the screen's free area,
    /// the frames of the other windows shown and the dialog's size. None with several screens
    /// side by side (the dialog goes to the mouse's).
    struct Placement
    {
        QRect area;
        QVector<QMargins> frames;
        QSize size;
        bool operator==(const Placement& other) const
        {
            return area == other.area && size == other.size && frames == other.frames;
        }
    };
    std::optional<Placement> placementNow() const;

    struct Still
    {
        StillKey key;
        QImage image;
    };

    QSharedPointer<CallSession> m_session;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QString m_callLeg;
    QSharedPointer<Peer> m_peer;
    QLabel* m_avatar = nullptr;
    ElidedLabel* m_title = nullptr;
    ElidedLabel* m_state = nullptr;
    QFontIconButton* m_reject = nullptr;
    QFontIconButton* m_acceptVideo = nullptr;
    QFontIconButton* m_acceptAudio = nullptr;
    QHash<int, QPixmap> m_backgrounds;
    /// Per child and background key: the child as it paints at rest over the background, in
    /// each place it may stand in (the buttons' row with and without "Accept with video").
    QHash<QPair<QWidget*, int>, QVector<Still>> m_stills;
    bool m_paintsStills = true;
    /// What prepare() drew into the backing store, until the first paint on screen: the keys of
    /// the children drawn from their stills, the background's key and whether the other state
    /// looks the same. m_keptInStore: the children the paint in progress leaves as drawn.
    bool m_storePrepared = false;
    QSize m_storeSize;
    QPaintDevice* m_storeDevice = nullptr;
    int m_storeBackground = -1;
    bool m_storeEitherState = false;
    QHash<QWidget*, StillKey> m_storeKeys;
    QVector<QWidget*> m_keptInStore;
    /// What the place worked out by prepare() depended on, until the next show.
    std::optional<Placement> m_placement;
    QSize m_backgroundSize;
    qreal m_backgroundRatio = 0;
};
