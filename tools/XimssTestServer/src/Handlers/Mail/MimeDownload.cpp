/*
 * Serves a message, or one part of it, over HTTP from a path that names an open view, a UID, an
 * optional part and a kind. The path is matched first, then the view, the viewer's rights, the
 * message and the part are looked up in turn. Once the path starts with "MIME/", each failed step
 * gives the same 404, so the answer does not tell which one failed.
 */
#include "Handlers/Mail/MimeDownload.h"

#include "Handlers/Mail/MailAccess.h"
#include "Protocol/MimeEntity.h"
#include "XimssTestServer/ServerState.h"

#include <QRegularExpression>

namespace XimssTest {

namespace {

// Text parts without a charset are labelled utf-8; other types get no charset.
QByteArray contentType(const MimeEntity& part)
{
    QByteArray type = (part.type + QLatin1Char('/') + part.subtype).toUtf8();
    if (part.type == QLatin1String("text")) {
        type += "; charset=" + (part.charset().isEmpty() ? QByteArray("utf-8") : part.charset().toUtf8());
    }
    return type;
}

// A file name for Content-Disposition: quotes, control characters and path
// separators from the message are not passed on.
QByteArray safeFileName(const QString& name)
{
    // Example: a/b c.txt becomes a_b c.txt here and a_b%20c.txt once percent-encoded.
    QString safe;
    for (const QChar c : name) {
        safe += c.unicode() < 0x20 || c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('/')
            ? QLatin1Char('_')
            : c;
    }
    return "attachment; filename*=utf-8''" + QUrl::toPercentEncoding(safe);
}

} // namespace

HttpResponse handleMimeDownload(ServerState& state, Session& session, const QString& rest)
{
    if (!rest.startsWith(QLatin1String("MIME/"))) {
        return HttpResponse::error(0, QByteArray());
    }
    const HttpResponse notFound = HttpResponse::error(404, "Not Found");
    // "MIME/v1/42-1.2-B.pdf" gives view "v1", UID 42, part "1.2", kind "B" and extension "pdf". In
    // "MIME/v1/42-2-R/abc" the tail "abc" is the content ID.
    static const QRegularExpression pattern(
        QStringLiteral("^MIME/([^/]+)/(\\d+)(?:-([0-9.]+))?-([BPR])(?:\\.(\\w+))?(?:/(.+))?$"));
    const QRegularExpressionMatch match = pattern.match(rest);
    if (!match.hasMatch()) {
        return notFound;
    }
    const auto view = session.views.constFind(match.captured(1));
    if (view == session.views.constEnd()) {
        return notFound;
    }
    Account* owner = state.findAccount(view->ownerLogin);
    Account* viewer = state.findAccount(session.login);
    const Mailbox* mailbox = owner ? owner->mail.find(view->mailbox) : nullptr;
    // An open view is not enough: the right 'r' is checked again on each download, for the viewer
    // against the owner's mailbox.
    if (!mailbox || !viewer || !rightsOf(*viewer, *owner, *mailbox).contains(QLatin1Char('r'))) {
        return notFound;
    }
    const StoredMessage* message = mailbox->find(match.captured(2).toInt());
    if (!message) {
        return notFound;
    }
    const QString partId = match.captured(3);
    const QString kind = match.captured(4);
    const QString extension = match.captured(5);
    HttpResponse response;
    // Kind "P" shows the source of the whole message as plain text, even when a part is named.
    if (kind == QLatin1String("P")) {
        response.setHeader("Content-Type", "text/plain; charset=utf-8");
        response.body = message->raw;
        return response;
    }
    if (partId.isEmpty()) {
        if (kind != QLatin1String("B")) {
            return notFound;
        }
        response.setHeader("Content-Type", "message/rfc822");
        response.body = message->raw;
        return response;
    }
    const MimeEntity parsed = MimeEntity::parse(message->raw);
    const MimeEntity* part = parsed.findPart(partId);
    // A multipart is only a container for other parts, so it has no body to serve.
    if (!part || part->isMultipart()) {
        return notFound;
    }
    // Kind "R" must also name the part's own content ID.
    if (kind == QLatin1String("R") && part->contentId() != match.captured(6)) {
        return notFound;
    }
    // A nested message is served as message/rfc822 with any extension, while "eml" on another kind
    // of part is refused.
    if (part->isMessage() || extension == QLatin1String("eml")) {
        if (!part->isMessage()) {
            return notFound;
        }
        response.setHeader("Content-Type", "message/rfc822");
        response.body = part->decodedBody();
        return response;
    }
    response.setHeader("Content-Type", contentType(*part));
    if (!part->fileName().isEmpty()) {
        response.setHeader("Content-Disposition", safeFileName(part->fileName()));
    }
    response.body = part->decodedBody();
    return response;
}

} // namespace XimssTest
