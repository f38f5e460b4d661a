#pragma once

// Stand-ins of a first-generation messenger dialog and of one note of its history, reduced
// to what a new-message notification reads; the chat module (first generation) replaces them.

#include <QString>

namespace Kestrune::Messenger {

/// A conversation with one peer (or a group chat room).
class Dialog
{
public:
    explicit Dialog(const QString& peerName = QString())
        : m_peerName(peerName)
    {
    }
    QString getPeerName() const { return m_peerName; }

private:
    QString m_peerName;
};

/// One message of a dialog's history.
class DialogHistoryNote
{
public:
    DialogHistoryNote(const QString& peer, const QString& sender, const QString& text, bool fromMe)
        : m_peer(peer)
        , m_sender(sender)
        , m_text(text)
        , m_fromMe(fromMe)
    {
    }
    /// The address of the dialog the note belongs to.
    QString getPeer() const { return m_peer; }
    QString getSender() const { return m_sender; }
    QString getText() const { return m_text; }
    bool getFromMe() const { return m_fromMe; }

private:
    QString m_peer;
    QString m_sender;
    QString m_text;
    bool m_fromMe;
};

} // namespace Kestrune::Messenger
