/*
 * Answers a request to the chat helper page: it reads a JSON object, finds the user behind the
 * session it names and runs one operation for that user. Checks come in a fixed order (chat
 * service, HTTP method, JSON, session, operation), so the helpers can take the user as settled and
 * decide only what that user may see. Malformed requests and things out of the user's sight end in
 * an HTTP status, bad parameters in a JSON error object. The invitation page branches off early
 * and works without a session.
 */
#include "Handlers/Chat/ChatHelperPage.h"

#include "Handlers/Chat/ChatActions.h"
#include "Handlers/Chat/ChatJson.h"
#include "Handlers/Storage/RangedDownload.h"
#include "XimssTestServer/HttpRequest.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace XimssTest {

namespace {

/// The largest piece one "getMsgAttachment" with "offset" and "size" answers.
constexpr qint64 MaxPieceBytes = 16 * 1024 * 1024;
/// The longest "?request=" the page decodes.
constexpr int MaxRequestText = 64 * 1024;

// The failure is told in the JSON body and not by an HTTP error status, so a caller has to look
// for "errorNum".
HttpResponse serviceError(int number, const QString& text)
{
    return HttpResponse::json({ { QStringLiteral("errorNum"), number }, { QStringLiteral("errorText"), text } });
}

HttpResponse notFound()
{
    return HttpResponse::error(404, "Not Found");
}

HttpResponse bytes(const QByteArray& data, const QString& type)
{
    HttpResponse response;
    // A file stored without a type still gets a Content-Type, the generic binary one.
    response.setHeader("Content-Type", type.isEmpty() ? QByteArray("application/octet-stream") : type.toUtf8());
    response.body = data;
    return response;
}

HttpResponse chatPhoto(ServerState& state, const QString& user, const QJsonObject& params)
{
    const QString name = params.value(QStringLiteral("chatName")).toString();
    if (name.isEmpty()) {
        return serviceError(ServerErrors::BadRequest, QStringLiteral("chatName is required"));
    }
    const Chat* chat = ChatActions::find(state, user, name);
    // An invited user may see the photo before joining; attachment() is stricter and asks for a
    // participant.
    if (!chat || !(chat->hasParticipant(user) || chat->invitations.contains(user))) {
        return notFound();
    }
    const auto photo = state.chat.files.constFind(chat->photoFileId);
    if (chat->photoFileId.isEmpty() || photo == state.chat.files.constEnd()) {
        return bytes(QByteArray(), QStringLiteral("application/octet-stream"));
    }
    return bytes(photo->data, photo->type);
}

HttpResponse attachment(ServerState& state, const QString& user, const QJsonObject& params)
{
    const QString name = params.value(QStringLiteral("chatName")).toString();
    const QString fileId = params.value(QStringLiteral("fileID")).toString();
    if (name.isEmpty() || fileId.isEmpty()) {
        return serviceError(ServerErrors::BadRequest, QStringLiteral("chatName and fileID are required"));
    }
    Chat* chat = ChatActions::find(state, user, name);
    const auto file = state.chat.files.constFind(fileId);
    // The file must belong to the chat that was named, or a participant of one chat could fetch
    // another chat's file by its id. The comparison uses the stored name, since the two sides of a
    // dialog know it by different names. A messageId of 0 means that no message carries the file.
    if (!chat || !chat->hasParticipant(user) || file == state.chat.files.constEnd() || file->chat != chat->name
        || file->messageId == 0) {
        return notFound();
    }
    const ChatMessage* message = chat->message(file->messageId);
    // A file goes out of reach together with its message, whether that was deleted for everyone,
    // hidden by this user or lies outside the user's history.
    if (!message || message->deleted || !ChatJson::visible(*chat, *message, user)) {
        return notFound();
    }
    // Either key alone makes this a request for a piece; the missing one then reads as -1 below
    // and is refused.
    const bool piece = params.contains(QStringLiteral("offset")) || params.contains(QStringLiteral("size"));
    if (!piece) {
        return bytes(file->data, file->type);
    }
    const double offset = params.value(QStringLiteral("offset")).toDouble(-1);
    const double size = params.value(QStringLiteral("size")).toDouble(-1);
    // The comparison with the qint64 value refuses fractions: 1.5 becomes 1 and differs. A size of
    // 16777216 still passes, 16777217 does not.
    if (offset < 0 || size < 0 || offset != qint64(offset) || size != qint64(size) || size > MaxPieceBytes) {
        return serviceError(ServerErrors::BadRequest, QStringLiteral("illegal offset or size"));
    }
    // An offset equal to the length is legal and gives an empty body. For a file of 10 bytes,
    // offset 8 with size 5 gives the last 2 bytes, since mid() stops at the end.
    if (offset > file->data.size()) {
        return serviceError(ServerErrors::BadRequest, QStringLiteral("offset is past the end"));
    }
    return bytes(file->data.mid(int(offset), int(size)), file->type);
}

HttpResponse joinPage(ServerState& state, const QString& code)
{
    const QString group = state.chat.inviteCodes.value(code);
    const auto chat = state.chat.chats.constFind(group);
    if (group.isEmpty() || chat == state.chat.chats.constEnd()) {
        return notFound();
    }
    HttpResponse response;
    response.setHeader("Content-Type", "text/html; charset=utf-8");
    // Escaped so that a subject such as "a<b" shows as text and does not become markup.
    response.body
        = QStringLiteral("<html><body><p>Join %1</p></body></html>").arg(chat->subject.toHtmlEscaped()).toUtf8();
    return response;
}

} // namespace

HttpResponse handleChatHelper(ServerState& state, const HttpRequest& request)
{
    if (state.messengerTaskName.isNull()) {
        return notFound();
    }
    QByteArray text = request.body;
    const bool get = request.method == "GET";
    if (get) {
        // Looked at before "request", so a GET that has both gets the invitation page.
        if (request.query.hasQueryItem(QStringLiteral("join"))) {
            return joinPage(state, request.queryValue(QStringLiteral("join")));
        }
        const QString encoded = request.queryValue(QStringLiteral("request"));
        // The limit is on the Base64 text, before decoding: 65536 characters give at most 49152
        // bytes.
        if (encoded.isEmpty() || encoded.size() > MaxRequestText) {
            return HttpResponse::error(400, "Bad Request");
        }
        text = QByteArray::fromBase64(encoded.toLatin1());
    } else if (request.method != "POST") {
        return HttpResponse::error(405, "Method Not Allowed").setHeader("Allow", "GET, POST");
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return HttpResponse::error(400, "Bad Request");
    }
    const QJsonObject object = document.object();
    const Session* session = state.findLiveSession(object.value(QStringLiteral("sessionId")).toString());
    if (!session) {
        return HttpResponse::error(UnknownSessionStatus, UnknownSessionReason);
    }
    const Account* account = state.findAccount(session->login);
    // The login stands in for the user name when there is no account or its user name is empty.
    const QString user
        = ChatActions::userName(state, account && !account->userName.isEmpty() ? account->userName : session->login);
    const QString operation = object.value(QStringLiteral("op")).toString();
    const QJsonObject params = object.value(QStringLiteral("params")).toObject();
    HttpResponse response;
    if (operation == QLatin1String("getMessengerInfo")) {
        // Returned at once, so this answer is never cut to a "Range" header.
        return HttpResponse::json({ { QStringLiteral("messengerTaskName"), state.messengerTaskName } });
    } else if (operation == QLatin1String("getChatPhoto")) {
        response = chatPhoto(state, user, params);
    } else if (operation == QLatin1String("getMsgAttachment")) {
        response = attachment(state, user, params);
    } else {
        return serviceError(ServerErrors::UnknownRequest, QStringLiteral("unknown operation"));
    }
    // Only a GET can be cut to its "Range"; a POST asks for a part with "offset" and "size"
    // instead.
    return get ? withRequestedRange(request, response) : response;
}

} // namespace XimssTest
