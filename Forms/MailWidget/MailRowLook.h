#pragma once

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace Kestrune::Mail {
class EMail;
}
class QDateTime;

/// The text look shared by the message list rows and cells: colour role, weight,
/// style and decoration of a message's texts, and its date text.
namespace MailRowLook {

/// The forwarded mark: the long right arrow. (The older right arrow U+F356 is not in the
/// free edition of the icon font we embed and would show as a missing glyph.)
constexpr unsigned ForwardedGlyph = 0xF30B;

/// "QLabel { color: %1; font-family: Open Sans; font-weight: %2; font-size: 14px; font-style: %3; text-decoration: %4
/// }"
extern const char* const TextTemplate;
extern const char* const FontRegular;
extern const char* const FontSemiBold;
extern const char* const FontStyleNormal;
extern const char* const FontStyleItalic;

/// "fg-selected" on a selected row, "txt-alt-secondary" for a deleted message, else "txt-main".
QString textColor(const QSharedPointer<Kestrune::Mail::EMail>& mail, bool selected);
/// "400" for a read message, "500" otherwise.
QString weight(const QSharedPointer<Kestrune::Mail::EMail>& mail);
/// "line-through" for a message flagged Deleted, "normal" otherwise.
QString decoration(const QSharedPointer<Kestrune::Mail::EMail>& mail);
/// TextTemplate filled with the row's colour, weight and decoration and the given style.
QString textStyleSheet(const QSharedPointer<Kestrune::Mail::EMail>& mail, bool selected, bool italic);
/// "hh:mm" for a date of today, "dd.MM.yyyy" otherwise.
QString dateText(const QDateTime& dateTime);

} // namespace MailRowLook
