#pragma once

#include <QFont>
#include <QPair>
#include <QString>
#include <QVector>
#include <QtGlobal>

/// Helpers for the texts that views show: eliding, the messenger's emoticons,
/// the link pattern, human-readable sizes and the word finder of the spell
/// checker. Stateless; any thread may call them (ElideText needs a GUI
/// application for its font metrics).
namespace AppUtils::Text {

/// One word of a text: start position and length, in UTF-16 units.
using TextIntervals = QPair<int, int>;

/// The text elided by the font's metrics to at most @p width pixels.
QString ElideText(const QString& text, int width, const QFont& font, Qt::TextElideMode mode);

/// Up to @p length characters from @p start; empty when start is negative or
/// not inside the text, or length is not positive.
QString getWord(const QString& text, int start, int length);
QString getWord(const QString& text, TextIntervals interval);

/// The twelve emoticon codes, ":-)" first; the position (from 1) names the picture.
QVector<QString> smiles();
/// The picture of an emoticon code: ":/Resources/Images/Smiles/07.png", or with
/// @p asUrl "qrc:/Resources/Images/Smiles/07.png"; a null string for a text that
/// is not a code. Makes sure the pictures are registered as resources.
QString smileFile(const QString& code, bool asUrl);

/// The pattern that finds bare links (http, https, ftp, ftps, "www.", tel:,
/// callto:, mailto:) in plain text or HTML, skipping those inside a tag or
/// already inside an anchor; group 1 is the link. A link ends before white space
/// and before "<", ">" and '"', also when they are escaped as character references
/// ("&lt;", "&#62;", "&quot;"…), as they are in text escaped for HTML.
/// Compile it where it is used.
QString urlRegularPattern();

/// A byte count for people: "512 B", "3 KB", "1.3 MB" (steps of 1024, up to TB).
QString bytesToHuman(qint64 bytes);

/// Every run of word characters and hyphens; a hyphenated word also yields its
/// parts from each hyphen on ("foo-bar", "-bar", "bar").
QVector<TextIntervals> findWords(const QString& text);
/// getWord() of every interval of findWords(), in the same order.
QVector<QString> splitWords(const QString& text);

} // namespace AppUtils::Text
