#pragma once

#include <QString>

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

} // namespace Chat::Helpers
