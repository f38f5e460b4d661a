#pragma once

#include <QString>

#include <functional>

namespace Chat::Helpers {

/// "private/IM/<peer>.log", the server's history file of a dialog. An empty peer or one
/// ending in ".log" is reported (logged) and the path is built all the same.
QString chatLogPath(const QString& peer);

/// The most of a note's text that a feed row or a list preview lays out: a message from
/// outside has no length bound (one record of a history file, one instant message), and
/// laying out a megabyte or a hundred thousand lines holds the GUI thread for seconds.
constexpr int ShownCharacters = 4000;
constexpr int ShownLines = 40;

/// The first part of @p text that is shown: at most ShownCharacters characters and
/// ShownLines lines, never ending inside a surrogate pair. The text itself when it fits.
/// Costs no more than the bound, whatever the text's length.
QString shownPart(const QString& text);

/// Whether shownPart() of @p text leaves anything out.
bool isCut(const QString& text);

/// A note's sender text split into the name and the address: "Name <address>" (a message
/// received live), "<address>", or a bare address or room nickname (the history file's form,
/// which gives the name empty).
struct Sender
{
    QString name;
    QString address;
};
Sender splitSender(const QString& sender);

/// Whether two notes' sender texts name one sender: their addresses, whatever names the
/// notes carry (a live note "Name <address>", the same sender's line of the history file
/// the address alone).
bool sameSender(const QString& first, const QString& second);

/// The one name of a note's sender on the talk page, in its feed and in its notifications,
/// whether the note came live ("Name <address>", the name the server gave) or from the
/// history file (the address alone): for a note of the dialog's peer (@p peerAddress), the
/// name the dialog list gives him (@p peerName); then the name of the user's contact record
/// for the sender's address (@p contactName, asked only when needed); then, for the peer,
/// the name the talk was started with (@p dialogName); then the name the note carries; else
/// the address. A name that does not name the person (Peer::isKnownName) is passed over. A
/// sender without an address (a room's nickname) is its name.
QString senderName(const QString& sender, const QString& peerAddress, const QString& peerName,
    const std::function<QString(const QString& address)>& contactName, const QString& dialogName);

} // namespace Chat::Helpers
