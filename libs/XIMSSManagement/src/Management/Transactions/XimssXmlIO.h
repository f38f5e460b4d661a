#pragma once

// Writing and reading the XIMSS dictionary and array forms with Qt's XML stream classes.

#include <xmlParser/xmlParser.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

/// Writes one "subKey" element per entry, in list order: attribute "key" = the
/// key, the value as text. Writes nothing around the entries: the caller has
/// opened the enclosing element.
void WriteXimssDictionary(QXmlStreamWriter& writer, const QList<QPair<QString, QString>>& entries);

/// Reads until the reader is at its end and returns the texts of all elements
/// named "subValue" (letter case ignored, any depth, document order). A reader
/// error ends the reading; what was read up to it is returned.
QList<QString> ReadXimssArray(QXmlStreamReader& reader);
/// The same on a node, which is first written back as indented text.
QList<QString> ReadXimssArray(XMLNode node);
/// The same on a text.
QList<QString> ReadXimssArray(QStringView text);
