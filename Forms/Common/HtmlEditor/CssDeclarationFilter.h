#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

/// Reads the declarations of a CSS declaration list (the value of a "style" attribute)
/// the way a browser tokenises them, and keeps only those that neither load nor run
/// anything. Mail is hostile: a declaration is dropped whole when, after comments are
/// removed and CSS escapes decoded, it
/// - names an address (`url(…)`) other than "data:" (not "data:text/html") or "cid:";
/// - uses any other function that loads pictures (`image-set`, `image`, `cross-fade`,
///   `element`, `src`, `paint`), or `expression`, `behavior`, `-moz-binding`,
///   `@import`, "javascript:" or "vbscript:".
/// Strings, parentheses and comments are respected when splitting at ";": a ";" inside
/// them does not end a declaration, and an unterminated one runs to the end of the text.
namespace CssDeclarationFilter {

/// The declarations of @p style, each as written, without the separating ";".
QStringList split(const QString& style);
/// @p declaration with comments removed, escapes decoded, white space and control
/// characters dropped and letters in lower case: the form the checks read.
QString normalised(const QString& declaration);
/// Whether @p declaration may stay.
bool isSafe(const QString& declaration);
/// The safe declarations of @p style, as written, joined by ";".
QString filtered(const QString& style);

} // namespace CssDeclarationFilter
