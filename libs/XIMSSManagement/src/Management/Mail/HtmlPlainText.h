#pragma once

#include <QString>

namespace Kestrune::Mail {

/// The text a reader sees of @p html, without laying it out: the words of the body in order,
/// runs of white space as one space, and a line break ("\n") between blocks (paragraphs,
/// table cells, list items, line breaks). What a browser does not show stays out: the head,
/// style sheets, scripts and comments; pictures give no text. Entities are decoded and a
/// no-break space reads as a space. Broken markup is read as a browser would (libxml2's HTML
/// reader). Safe on any thread; the input is never a path or an address that is loaded.
[[nodiscard]] QString htmlToPlainText(const QString& html);

} // namespace Kestrune::Mail
