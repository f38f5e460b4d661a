#pragma once

// Stand-in of the calls window until the calls module provides it: a window of its
// own that remembers the last callee.

#include "Types/Contacts/Peer.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class CallsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CallsWidget(QWidget* parent = nullptr);

    /// Starts an audio call; the stand-in only remembers the callee.
    void startCallWithAudio(const QSharedPointer<Peer>& peer) { m_lastCallee = peer; }
    QSharedPointer<Peer> lastCallee() const { return m_lastCallee; }

private:
    QSharedPointer<Peer> m_lastCallee;
};
