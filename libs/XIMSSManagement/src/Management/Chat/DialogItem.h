#pragma once

// One row of the dialog list: a dialog with the contact record shown for it, its caption,
// its active and closing-lock flags, and a preview of its latest message. A latest message
// that is a link gets a HEAD probe; a link to a file (not a web page) previews as the file's
// name.

#include "Chat/Dialog.h"
#include "Types/Contacts/Peer.h"

#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

/// Used on the GUI thread only. Destroying the item destroys a pending probe with it.
class DialogItem : public QObject
{
    Q_OBJECT

public:
    DialogItem(QSharedPointer<Peer> peer, QSharedPointer<Kestrune::Messenger::Dialog> dialog, QObject* parent);
    ~DialogItem() override;

    /// Replaces the contact record and emits needUpdate().
    void setPeer(QSharedPointer<Peer> peer);
    /// "Calendar alarm" for the calendar-alarm dialog; a room's display name (else its peer
    /// name); a partner's contact name, or the address when that name is "none".
    QString displayName() const;
    /// (file link, preview) for the dialog's current last note; the caller checks that the
    /// dialog has one. A new text with a link starts a HEAD probe whose answer may change both
    /// and emits needUpdate().
    QPair<bool, QString> lastNoteResult();

    void setIsActive(bool active) { _active = active; }
    bool isActive() const { return _active; }
    void setDisableClosing(bool disabled) { _closingDisabled = disabled; }
    bool closeDisabled() const { return _closingDisabled; }

    Q_INVOKABLE QSharedPointer<Kestrune::Messenger::DialogHistoryNote> lastMessage() const;
    Q_INVOKABLE unsigned int unreadMessages() const;
    Q_INVOKABLE QSharedPointer<Peer> peer() const { return _peer; }
    Q_INVOKABLE QSharedPointer<Kestrune::Messenger::Dialog> dialog() const { return _dialog; }

    /// Reads again what the list's filter and sort keep of the dialog (its kind and its newest
    /// note's moment), so that they take no lock of the dialog per row or per comparison. Done
    /// when the item is made and each time the list reports the row changed, which is when a
    /// sorted view looks at the row again.
    void refreshKeys();
    /// The dialog's kind as last read (Unknown without a dialog).
    ChatType keptType() const { return _keptType; }
    /// The newest note's moment as last read; false when the dialog had no note then.
    bool keptLastNoteMoment(qint64& moment) const
    {
        moment = _keptMoment;
        return _keptHasNote;
    }
    bool hasDialog() const { return !_dialog.isNull(); }
    /// The dialog's peer name as it was when the item was made (a dialog's key never changes;
    /// another kind of dialog of the peer is a new item).
    const QString& peerName() const { return _peerName; }

    /// The server that probes may reach (scheme http or https, this host, this port); an
    /// empty URL (the default) lets no probe out.
    void setProbeServer(const QUrl& server) { _probeServer = server; }
    /// True when @p url may be probed: http or https on the probe server's host and port,
    /// without user information.
    bool mayProbe(const QUrl& url) const;

    /// A probe still running after this is aborted and counts as failed.
    static constexpr int ProbeTimeoutMs = 10000;

public Q_SLOTS:
    /// Offers @p note to the dialog as its last note.
    void addSystemMessage(QSharedPointer<Kestrune::Messenger::DialogHistoryNote> note);

Q_SIGNALS:
    void needUpdate();

private:
    void onProbeFinished(QNetworkReply* reply, const QString& text);

    QSharedPointer<Peer> _peer;
    QSharedPointer<Kestrune::Messenger::Dialog> _dialog;
    QString _peerName;
    ChatType _keptType = ChatType::Unknown;
    qint64 _keptMoment = 0;
    bool _keptHasNote = false;
    bool _active = false;
    bool _closingDisabled = false;
    QString _lastPreviewedText;
    QString _preview;
    bool _fileLink = false;
    QUrl _probeServer;
    QPointer<QNetworkAccessManager> _probe;
};

Q_DECLARE_METATYPE(DialogItem*)
