#pragma once

// Small writers shared by the card forms of the contact records.

#include <xmlParser/xmlParser.h>

#include <QString>

namespace VCardWriting {

/// Appends <name>text</name> under @p parent; the element is written even for an empty text.
XMLNode addTextElement(XMLNode parent, const char* name, const QString& text);
/// Appends <name><VALUE>text</VALUE></name> under @p parent.
XMLNode addValueElement(XMLNode parent, const char* name, const QString& text);
/// Appends the empty element that names an entry's kind: "Home" becomes <HOME/>.
void addTypeElement(XMLNode parent, const QString& typeName);

} // namespace VCardWriting
