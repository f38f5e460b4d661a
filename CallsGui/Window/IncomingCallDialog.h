#pragma once

#include "CallsGui/Sessions/CallSession.h"

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QSharedPointer>
#include <QStyle>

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
    /// does not lay the dialog out again), the window made (not shown) and one paint into an
    /// image.
    void prepare();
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

private:
    /// The dialog's background as the style draws it for a window in @p state (enabled,
    /// active), made once per size and look.
    QPixmap background(QStyle::State state);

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
    QSize m_backgroundSize;
    qreal m_backgroundRatio = 0;
};
