#pragma once

// The header text functions of the PST conversion: searches, cuts and parameter reads on
// the transport headers stored with a PST message. Every search ignores ASCII case; a field
// pattern is a line feed, the field's name and a colon ("\nFrom:"). Positions are byte
// offsets into the text; -1 is "not found".

#include <QByteArray>

namespace PstHeaders {

/// Deletes every carriage return.
void removeCR(QByteArray& text);
/// The first occurrence of @p needle at or after @p from.
int my_stristr(const QByteArray& text, const QByteArray& needle, int from = 0);
/// The occurrence of @p pattern, or 0 when the text itself begins with the name and colon.
int header_get_field(const QByteArray& text, const QByteArray& pattern);
bool header_has_field(const QByteArray& text, const QByteArray& pattern);
/// The line feed that ends the field at @p field (the first one after its first two bytes
/// not followed by a space or tab); -1 when the field runs to the end.
int header_end_field(const QByteArray& text, int field);
/// Removes every occurrence of the field with its continuation lines.
void header_strip_field(QByteArray& text, const QByteArray& pattern);
/// The value of parameter @p name ("charset") of the field at @p field, after a space, a tab
/// or a ";": quoted up to the next double quote, else up to ";" or the field's end; a null
/// array when it is not there.
QByteArray header_get_subfield(const QByteArray& text, int field, const QByteArray& name);
/// Moves @p headers (header blocks separated by empty lines) on past the block whose
/// Content-Type is message/rfc822, or past the last empty line when none is.
void find_rfc822_headers(QByteArray& headers);
/// A copy with every double quote and backslash preceded by a backslash.
QByteArray quote_string(const QByteArray& text);
/// Every attachment is kept: there is no list of extensions to keep.
bool acceptable_ext(const QByteArray& name);

} // namespace PstHeaders
