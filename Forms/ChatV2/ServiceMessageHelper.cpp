/*
 * Builds the sentence for a service message as a list of pieces, each tagged with its origin.
 * ServiceMessageHelper::ToPieces() compares the session's user with the author and the target,
 * then hands the operation to the self or the generic localizer. The localizer chooses a
 * translated pattern and lets the decorators write the arguments, and fill() puts them in place of
 * the markers. The ToString() variants take the same path and join the pieces, dropping their
 * origins. The code here keeps no state between calls.
 */
#include "Forms/ChatV2/ServiceMessageHelper.h"

#include <QDebug>

#include <algorithm>
#include <initializer_list>

namespace {

using Attribute = ChatV2::ServiceOperation::Attribute;
using Type = ChatV2::ServiceOperation::Type;
using ServiceMessage::Origin;
using ServiceMessage::Piece;
using ServiceMessage::Pieces;

QString text(const ChatV2::ServiceOperation& operation, Attribute attribute)
{
    return operation.attribute(attribute).toString();
}

ChatV2::User target(const ChatV2::ServiceOperation& operation)
{
    return ChatV2::User(text(operation, Attribute::UserName), text(operation, Attribute::RealName));
}

Piece user(const ServiceMessage::Decorators& decorators, const ChatV2::User& user)
{
    return { decorators.user(user), Origin::User };
}

Piece subject(const ChatV2::ServiceOperation& operation, const ServiceMessage::Decorators& decorators)
{
    return { decorators.text(text(operation, Attribute::Subject)), Origin::Text };
}

// The piece that stands for a pinned or unpinned message. An id that does not convert to a number
// reaches the link decorator as 0, so the sentence is still written. A message with files is shown
// as @p file, whatever its text.
Piece messageReference(
    const ChatV2::ServiceOperation& operation, const ServiceMessage::Decorators& decorators, const QString& file)
{
    bool ok = false;
    qint64 id = operation.attribute(Attribute::MsgId).toLongLong(&ok);
    if (!ok) {
        id = 0;
    }
    const QString shown
        = operation.attribute(Attribute::HasFiles).toBool() ? file : decorators.text(text(operation, Attribute::Text));
    // The link decorator receives a pinned text already put through the text decorator; a rich one
    // that escaped it again would show escape sequences to the user.
    return { decorators.link(id, shown), Origin::MessageLink };
}

/// The number of the place marker ("%1", "%L2") that starts at @p at, read as QString::arg
/// reads it, with @p at moved past it; -1 (and @p at unmoved) when none starts there.
int placeMarker(const QString& pattern, int& at)
{
    constexpr int Highest = 999;
    int i = at + 1;
    if (i < pattern.size() && pattern.at(i) == QLatin1Char('L')) {
        ++i;
    }
    const auto digit = [&pattern](int i) { return i < pattern.size() ? int(pattern.at(i).unicode()) - '0' : -1; };
    if (digit(i) < 0 || digit(i) > 9) {
        return -1;
    }
    int number = 0;
    for (; digit(i) >= 0 && digit(i) <= 9; ++i) {
        // The value stays at 1000 once it passes 999, so a long run of digits cannot overflow the
        // int: "%1234" goes 1, 12, 123, 1000 and is refused below.
        number = qMin(number * 10 + digit(i), Highest + 1);
    }
    if (number > Highest) {
        return -1;
    }
    at = i;
    return number;
}

/// @p pattern (a translated sentence) with its place markers taken by @p arguments as the
/// multi-argument QString::arg assigns them: the lowest number takes the first argument, the next
/// number the second, every marker of a number its argument; markers left over stay words.
Pieces fill(const QString& pattern, std::initializer_list<Piece> arguments)
{
    // First pass: gather the distinct marker numbers. Both passes stop one short of the end, since
    // a marker takes at least two characters.
    QVector<int> numbers;
    for (int i = 0; i + 1 < pattern.size();) {
        if (pattern.at(i) == QLatin1Char('%')) {
            const int number = placeMarker(pattern, i);
            if (number >= 0) {
                if (!numbers.contains(number)) {
                    numbers.append(number);
                }
                continue;
            }
        }
        ++i;
    }
    std::sort(numbers.begin(), numbers.end());
    // Only as many numbers as there are arguments are kept, the lowest ones, so an index into this
    // list is also a valid index into the arguments. With "%3 by %1" and two arguments the list is
    // 1, 3: "%3" takes the second argument and "%1" the first.
    numbers.resize(qMin(numbers.size(), int(arguments.size())));

    // Second pass: "words" is where the text not yet emitted starts. In "%1 added %2 to the
    // group", "%1" at 0 has no words before it, "%2" at 9 first emits characters 2 to 8, " added
    // ", and the rest from 11 on is emitted after the loop. Argument texts are not scanned, so a
    // name holding "%2" stays as it is.
    Pieces pieces;
    int words = 0;
    for (int i = 0; i + 1 < pattern.size();) {
        const int marker = i;
        if (pattern.at(i) == QLatin1Char('%')) {
            const int argument = numbers.indexOf(placeMarker(pattern, i));
            if (i > marker && argument >= 0) {
                if (marker > words) {
                    pieces.append({ pattern.mid(words, marker - words), Origin::Words });
                }
                pieces.append(arguments.begin()[argument]);
                words = i;
                continue;
            }
            // placeMarker() has moved past a marker that gets no argument; going back leaves its
            // characters in the pending words, to be emitted with the text around them.
            i = marker;
        }
        ++i;
    }
    if (words < pattern.size()) {
        pieces.append({ pattern.mid(words), Origin::Words });
    }
    return pieces;
}

Pieces words(const char* text)
{
    return { { QString::fromLatin1(text), Origin::Words } };
}

/// The most of an unknown operation's own text that its notice shows.
constexpr int MaxBodyLength = 500;

// Untranslated text for an operation that matches no sentence. The helper's ToPieces() handles
// Type::Unknown itself, so for that type this text comes only from a direct call to a localizer.
const char* const Unhandled = "Unhandled service message! User shouldn't be able to see it!";

/// Rich text's decorators: texts from others are escaped, the rest written by the caller's.
ServiceMessage::Decorators rich(const ServiceMessage::UserDecorator& user, const ServiceMessage::SelfDecorator& self,
    const ServiceMessage::MessageLinkDecorator& link)
{
    return { user, self, link, [](const QString& text) { return text.toHtmlEscaped(); } };
}

} // namespace

QString ServiceMessage::joined(const Pieces& pieces)
{
    QString text;
    for (const Piece& piece : pieces) {
        text += piece.text;
    }
    return text;
}

ServiceMessage::Pieces ServiceMessageHelper::ToPieces(
    const ChatV2::Session& session, const ChatV2::Message& message, const ServiceMessage::Decorators& decorators)
{
    const ChatV2::ServiceOperation operation = message.serviceOperation;
    if (!operation.isValid()) {
        return {};
    }
    const Type type = operation.type();
    if (type == Type::Unknown) {
        qWarning() << "Unknown service message" << operation.rawAttribute(QStringLiteral("type")).toString() << "!";
        // The text is the sender's: it goes through the text decorator like every text from
        // others, and no further than a notice's length.
        const QString body = message.body.size() > MaxBodyLength
            ? message.body.left(MaxBodyLength - (message.body.at(MaxBodyLength - 1).isHighSurrogate() ? 1 : 0))
                + QChar(0x2026)
            : message.body;
        // A body over the limit keeps 500 UTF-16 units, or 499 when the 500th is a high surrogate,
        // so that no pair is split. It is cut before it is decorated, so the cut cannot fall
        // inside an escape sequence the decorator writes.
        return { { decorators.text(body), Origin::Body } };
    }
    const QString own = session.userName();
    const bool authorIsMe = own == message.sender.userName();
    const QString targetName = text(operation, Attribute::UserName);
    // An operation without a target name must not match a session whose user name is empty too.
    const bool targetIsMe = !targetName.isEmpty() && own == targetName;
    bool aboutMe = false;
    // Decides for each type whether the author or the target makes the sentence one about "You".
    // When the own user removes another member, the author matches but the target does not, so the
    // generic sentence names the removed member.
    switch (type) {
    case Type::GroupCreated:
    case Type::PhotoChanged:
    case Type::SubjectChanged:
        aboutMe = authorIsMe;
        break;
    case Type::UserJoined:
    case Type::UserLeft:
    case Type::UserRemoved:
        aboutMe = targetIsMe;
        break;
    default:
        aboutMe = authorIsMe || targetIsMe;
        break;
    }
    // Without a sender name there is nobody to name as the one who added the user, so that case
    // goes on to the self localizer, which writes "You joined the group".
    if (type == Type::UserAdded && targetIsMe && !authorIsMe && !message.sender.userName().isEmpty()) {
        // Added by someone else: the user did not join, the author added them.
        return ServiceMessageLocalizerSelf::AddedByOther(decorators, message.sender);
    }
    return aboutMe ? ServiceMessageLocalizerSelf::ToPieces(operation, decorators, targetIsMe)
                   : ServiceMessageLocalizerGeneric::ToPieces(operation, decorators, message.sender);
}

QString ServiceMessageHelper::ToString(const ChatV2::Session& session, const ChatV2::Message& message,
    const ServiceMessage::UserDecorator& user, const ServiceMessage::SelfDecorator& self,
    const ServiceMessage::MessageLinkDecorator& link)
{
    return ServiceMessage::joined(ToPieces(session, message, rich(user, self, link)));
}

QString ServiceMessageHelper::ToString(const ChatV2::Session& session, const ChatV2::Message& message)
{
    return ServiceMessage::joined(ToPieces(session, message, PlainDecorators()));
}

ServiceMessage::Decorators ServiceMessageHelper::PlainDecorators()
{
    const auto same = [](const QString& text) { return text; };
    return { [](const ChatV2::User& user) { return user.displayName(); }, same,
        [](qint64, const QString& shown) { return shown; }, same };
}

ServiceMessage::Pieces ServiceMessageLocalizerGeneric::ToPieces(
    const ChatV2::ServiceOperation& operation, const ServiceMessage::Decorators& decorators, const ChatV2::User& author)
{
    // Built before the type is looked at, so the user decorator also runs for joins, leaves and
    // removals, whose sentences name only the target.
    const Piece by = user(decorators, author);
    switch (operation.type()) {
    case Type::GroupCreated:
        return fill(tr("%1 created group %2"), { by, subject(operation, decorators) });
    case Type::UserAdded:
        return fill(tr("%1 added %2 to the group"), { by, user(decorators, target(operation)) });
    case Type::UserJoined:
        return fill(tr("%1 joined the group by link"), { user(decorators, target(operation)) });
    case Type::UserLeft:
        return fill(tr("%1 left the group"), { user(decorators, target(operation)) });
    case Type::UserRemoved:
        return fill(tr("%1 is removed from this group"), { user(decorators, target(operation)) });
    case Type::PhotoChanged:
        return fill(operation.attribute(Attribute::Deleted).toBool() ? tr("%1 removed group photo")
                                                                     : tr("%1 changed group photo"),
            { by });
    case Type::SubjectChanged:
        return fill(tr("%1 changed group name to %2"), { by, subject(operation, decorators) });
    case Type::MessagePinned:
        return fill(tr("%1 Pinned %2"), { by, messageReference(operation, decorators, tr("the file")) });
    case Type::MessageUnpinned:
        return fill(tr("%1 Unpinned %2"), { by, messageReference(operation, decorators, tr("the file")) });
    case Type::ConfCreated:
        return fill(tr("%1 created the conference %2"), { by, subject(operation, decorators) });
    case Type::ConfRemoved:
        return fill(tr("%1 removed the conference %2"), { by, subject(operation, decorators) });
    case Type::Unknown:
        break;
    }
    return words(Unhandled);
}

QString ServiceMessageLocalizerGeneric::ToString(const ChatV2::ServiceOperation& operation,
    const ServiceMessage::UserDecorator& user, const ServiceMessage::MessageLinkDecorator& link,
    const ChatV2::User& author)
{
    // The self decorator is left empty, and calling it would throw; this class's ToPieces() must
    // therefore not use decorators.self.
    return ServiceMessage::joined(ToPieces(operation, rich(user, {}, link), author));
}

ServiceMessage::Pieces ServiceMessageLocalizerSelf::AddedByOther(
    const ServiceMessage::Decorators& decorators, const ChatV2::User& author)
{
    // Here "you" is part of the translated words: the self decorator is not called and the
    // sentence has no Self piece.
    return fill(tr("%1 added you to the group"), { user(decorators, author) });
}

ServiceMessage::Pieces ServiceMessageLocalizerSelf::ToPieces(
    const ChatV2::ServiceOperation& operation, const ServiceMessage::Decorators& decorators, bool targetIsMe)
{
    const Piece you { decorators.self(tr("You")), Origin::Self };
    switch (operation.type()) {
    case Type::GroupCreated:
        // The pattern matches the generic localizer's, but tr() looks it up in this class's own
        // translation context, so a language can give the verb the form that goes with "You".
        return fill(tr("%1 created group %2"), { you, subject(operation, decorators) });
    case Type::UserAdded:
        // targetIsMe decides before authorship: adding oneself reads as joining, and only another
        // member is named.
        return targetIsMe ? fill(tr("%1 joined the group"), { you })
                          : fill(tr("%1 added %2 to the group"), { you, user(decorators, target(operation)) });
    case Type::UserJoined:
        return fill(tr("%1 joined the group by link"), { you });
    case Type::UserLeft:
        return fill(tr("%1 left the group"), { you });
    case Type::UserRemoved:
        return fill(tr("%1 were removed from the group"), { you });
    case Type::PhotoChanged:
        return fill(operation.attribute(Attribute::Deleted).toBool() ? tr("%1 removed group photo")
                                                                     : tr("%1 changed group photo"),
            { you });
    case Type::SubjectChanged:
        return fill(tr("%1 changed group name to %2"), { you, subject(operation, decorators) });
    case Type::MessagePinned:
        return fill(tr("%1 Pinned %2"), { you, messageReference(operation, decorators, tr("the file")) });
    case Type::MessageUnpinned:
        return fill(tr("%1 Unpinned %2"), { you, messageReference(operation, decorators, tr("the file")) });
    case Type::ConfCreated:
        return fill(tr("%1 created the conference %2"), { you, subject(operation, decorators) });
    case Type::ConfRemoved:
        return fill(tr("%1 removed the conference %2"), { you, subject(operation, decorators) });
    case Type::Unknown:
        break;
    }
    return words(Unhandled);
}

QString ServiceMessageLocalizerSelf::ToString(const ChatV2::ServiceOperation& operation,
    const ServiceMessage::SelfDecorator& self, const ServiceMessage::MessageLinkDecorator& link,
    const ServiceMessage::UserDecorator& user, bool targetIsMe)
{
    // The user decorator is needed here too, for the member the own user added.
    return ServiceMessage::joined(ToPieces(operation, rich(user, self, link), targetIsMe));
}
