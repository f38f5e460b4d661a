/*
 * Supplies what a list row shows for a dialog: its name, unread count and a one-line preview of
 * the latest note. The preview starts as plain text; if the text is an address on the account's
 * own server, a HEAD request finds out whether it leads to a file. The answer arrives later,
 * replaces the preview by a file name and emits needUpdate(), after which lastNoteResult() answers
 * from the kept values. Type and moment of the latest note are kept too and must be refreshed when
 * the dialog changes.
 */
#include "Chat/DialogItem.h"

#include "Agent/Connection/LoopbackTrust.h"
#include "Chat/ChatHelpers.h"
#include "Utils/ReplyTimeout.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;

namespace {

// The scheme is optional and the match may lie anywhere in the text, so this is only a first
// filter; mayProbe() decides on the address.
const QRegularExpression& linkPattern()
{
    static const QRegularExpression pattern(QStringLiteral("((ftp|http|https)?://[^\\s]+)"));
    return pattern;
}

/// A hyphen and six word characters before the extension: the random part of a temporary
/// file name (the voice recorder's among them).
const QRegularExpression& randomSuffixPattern()
{
    static const QRegularExpression pattern(QStringLiteral("(.+)-\\w{6}(\\..*)?"));
    return pattern;
}

} // namespace

DialogItem::DialogItem(QSharedPointer<Peer> peer, QSharedPointer<Dialog> dialog, QObject* parent)
    : QObject(parent)
    , _peer(std::move(peer))
    , _dialog(std::move(dialog))
    , _peerName(_dialog ? _dialog->getPeerName() : QString())
{
    refreshKeys();
}

// _keptMoment means something only while _keptHasNote is true: without a note it keeps its former
// value. displayName() goes by _keptType, so a type changed in the dialog shows only after this
// has run.
void DialogItem::refreshKeys()
{
    _keptType = _dialog ? _dialog->getType() : ChatType::Unknown;
    _keptHasNote = _dialog && _dialog->lastNoteMoment(_keptMoment);
}

DialogItem::~DialogItem() = default;

void DialogItem::setPeer(QSharedPointer<Peer> peer)
{
    _peer = std::move(peer);
    Q_EMIT needUpdate();
}

QString DialogItem::displayName() const
{
    if (!_dialog) {
        return QString();
    }
    if (_keptType != ChatType::Chat) {
        const QString name = _dialog->getDisplayName();
        return name.isEmpty() ? _peerName : name;
    }
    if (_peerName.startsWith(QLatin1String("Calendar-Alarm@")) && _peerName == Dialog::calendarAlarm()) {
        return tr("Calendar alarm");
    }
    if (!_peer) {
        return _peerName;
    }
    // The name "none" counts as no name, and the peer's address is shown instead.
    if (_peer->getDisplayName() == QLatin1String("none")) {
        return _peer->getPeer();
    }
    return _peer->getDisplayName();
}

QSharedPointer<DialogHistoryNote> DialogItem::lastMessage() const
{
    return _dialog ? _dialog->getLastNote() : QSharedPointer<DialogHistoryNote>();
}

unsigned int DialogItem::unreadMessages() const
{
    return _dialog ? _dialog->unreadMessages() : 0;
}

// Refreshes the kept moment at once but emits no needUpdate(); redrawing is left to the caller.
void DialogItem::addSystemMessage(QSharedPointer<DialogHistoryNote> note)
{
    if (_dialog) {
        _dialog->addNote(note);
        refreshKeys();
    }
}

bool DialogItem::mayProbe(const QUrl& url) const
{
    if (!url.isValid() || !_probeServer.isValid() || _probeServer.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return false;
    }
    if (!url.userInfo().isEmpty()) {
        return false;
    }
    // Ports are compared after filling in defaults: with an https server without a port (443), an
    // http link without one (80) is refused, while an https link naming 443 passes.
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const QString serverScheme = _probeServer.scheme().toLower();
    const int serverPort = _probeServer.port(serverScheme == QLatin1String("https") ? 443 : 80);
    return url.host().compare(_probeServer.host(), Qt::CaseInsensitive) == 0 && url.port(defaultPort) == serverPort;
}

QPair<bool, QString> DialogItem::lastNoteResult()
{
    const auto note = lastMessage();
    // The row shows one line: a long message is previewed by its first part, never laid out
    // or matched whole.
    const QString text = note ? Chat::Helpers::shownPart(note->getText()) : QString();
    // A null _lastPreviewedText means nothing was previewed yet. It has to be tested apart,
    // because a null string equals an empty one.
    if (text == _lastPreviewedText && !_lastPreviewedText.isNull()) {
        return { _fileLink, _preview };
    }
    // Stored as empty rather than null, so a dialog without a note is answered from the kept
    // values next time. It is set before the request, so redrawing the row meanwhile starts no
    // second probe.
    _lastPreviewedText = text.isNull() ? QLatin1String("") : text;
    _preview = text;
    if (!linkPattern().match(text).hasMatch()) {
        _fileLink = false;
        return { false, text };
    }
    // The whole text is taken as the address: words around a link make it no address, and
    // the probe fails. Only the account's own server is asked, without credentials, so a
    // received text never makes the client contact a host of the sender's choosing.
    const QUrl url(text);
    if (!mayProbe(url)) {
        _fileLink = false;
        return { false, text };
    }
    // The former probe goes first, so its late answer cannot overwrite the preview of this text.
    delete _probe;
    _probe = new QNetworkAccessManager(this);
    // Redirects are not followed; otherwise the request could leave the host that mayProbe() has
    // checked.
    _probe->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // The callback needs its own manager, as _probe may point to a newer one by then.
    QNetworkAccessManager* probe = _probe;
    connect(probe, &QNetworkAccessManager::finished, this, [this, probe, text](QNetworkReply* reply) {
        probe->deleteLater();
        onProbeFinished(reply, text);
    });
    QNetworkRequest request(url);
    // The demo server's authority is trusted for its loopback port, as for every request.
    request.setSslConfiguration(XIMSS::LoopbackTrust::configurationFor(url));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // The headers are enough to tell a file from a page, so the body is not fetched.
    QNetworkReply* reply = probe->head(request);
    new ReplyTimeout(reply, std::chrono::milliseconds(ProbeTimeoutMs));
    return { _fileLink, text };
}

void DialogItem::onProbeFinished(QNetworkReply* reply, const QString& text)
{
    reply->deleteLater();
    // No update is emitted on failure: _preview still holds the plain text.
    if (reply->error() != QNetworkReply::NoError) {
        _fileLink = false;
        return;
    }
    const QString contentType = QString::fromLatin1(reply->rawHeader("Content-Type"));
    // An HTML answer is taken for a page and keeps its text; an answer without a Content-Type
    // counts as a file.
    _fileLink = !contentType.contains(QLatin1String("text/html"));
    if (_fileLink) {
        // Cut first and decoded afterwards, so an encoded slash stays part of the name. An address
        // ending in "my%20memo-a1B2c3.ogg" gives "my memo-a1B2c3.ogg", then "my memo.ogg" once the
        // random part is dropped.
        QString name = QUrl::fromPercentEncoding(text.mid(text.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
        const auto match = randomSuffixPattern().match(name);
        if (match.hasMatch()) {
            name = match.captured(1) + match.captured(2);
        }
        _preview = name;
    }
    Q_EMIT needUpdate();
}
