#pragma once

// Reading XMLNode values into Qt types, the way every XIMSS message reads them:
// texts are UTF-8, an absent attribute or text reads as an empty (null) string,
// numbers are decimal.

#include <xmlParser/xmlParser.h>

#include <QString>
#include <QtGlobal>

namespace XmlNodeUtils {

/// The attribute's value; a null string when it is absent.
QString attribute(const XMLNode& node, const char* name);
/// The i-th text part of the element; a null string when there is none.
QString text(const XMLNode& node, int i = 0);
/// The element written by the kit, indented or not; a null string for the empty node.
QString toXmlString(const XMLNode& node, bool formatted);

/// A decimal number read the way strtol reads it (leading blanks and a sign
/// allowed, reading stops at the first non-digit, no digits give 0), limited
/// to the int range. A null text gives 0.
int toInt(const char* text);
/// The same into 64 bits.
qint64 toInt64(const char* text);
/// True when the text, after leading blanks and an optional sign, starts with a digit.
bool hasDigits(const char* text);

} // namespace XmlNodeUtils
