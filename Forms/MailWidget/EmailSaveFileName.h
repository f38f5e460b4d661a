#pragma once

#include <QtCore/QDir>
#include <QtCore/QString>

/// File names of messages saved as .eml: one rule for saving one message and many.
namespace EmailSaveFileName {

/// The file name for a message of that subject: colons and the characters that no file
/// system takes ("/", "\", "*", "?", quotes, "<", ">", "|") and control characters are
/// left out, leading dots and spaces and trailing dots and spaces are dropped, the name is
/// cut so that it fits a file system's name limit with ".eml", which is appended. A
/// subject with nothing left gives "message.eml".
QString fromSubject(const QString& subject);
/// Whether @p path ends in ".eml", in any case.
bool hasEmlSuffix(const QString& path);
/// @p path with ".eml" appended unless it has that suffix already.
QString withEmlSuffix(const QString& path);
/// A path in @p folder for @p fileName at which nothing existed: the name, or its first
/// free numbered alternative ("a (1).eml"). The file is created empty, so that the next
/// call cannot pick it too; empty when nothing could be created.
QString reserveFreePath(const QDir& folder, const QString& fileName);

} // namespace EmailSaveFileName
