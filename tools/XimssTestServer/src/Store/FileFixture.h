#pragma once

#include "XimssTestServer/Account.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

namespace XimssTest {

/// The bytes of one fixture file entry: { "file": "relative/path" } (read
/// relative to @p baseDir), { "lines": [ "…", "…" ] } (joined by CRLF),
/// { "base64": "…" }, { "text": "…" } (UTF-8) or { "sqlite": [ "CREATE TABLE …", "INSERT …" ] }
/// (a SQLite database file made by running the statements on a new one). nullopt with @p error set
/// when the entry names none of them, its file cannot be read or a statement fails.
std::optional<QByteArray> fixtureContent(const QJsonObject& entry, const QString& baseDir, QString* error);

/// Reads an account's file storage:
///
///   "files": { "private/settings/signatures/signature.html": { "text": "<p>Alice</p>",
///                                                              "modified": "20240105T100000Z" } }
///
/// Each key is the file's path in the storage (parts separated by "/", none
/// empty, "." or ".."); each value a fixture content entry with an optional
/// "modified" XIMSS date (default: the fixture's first day). A key ending in "/" ("Plans/": {})
/// is a directory that holds nothing yet.
bool loadStoredFiles(const QJsonObject& files, const QString& baseDir, QMap<QString, StoredFile>& into, QString* error);

/// Whether @p path is usable as a relative storage or skin path: not empty,
/// no leading or trailing "/", no empty, "." or ".." part, no control character.
bool isSafeRelativePath(const QString& path);

/// A content type for a file name, by its extension; "application/octet-stream" when unknown.
QByteArray contentTypeForName(const QString& name);

} // namespace XimssTest
