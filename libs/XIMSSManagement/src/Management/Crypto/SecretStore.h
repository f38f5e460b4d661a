#pragma once

#include <QString>

/// The private-key passwords of the accounts' own S/MIME certificates in the desktop's
/// secret store (the session's Secret Service), one entry per account and certificate row.
///
/// Every call talks to the store synchronously. A failure is logged (never with the
/// password) and returned; the text of the last failure on the calling thread is in
/// lastError().
namespace SecretStore {

/// Stores (or replaces) the password of certificate row @p certificateId of @p account.
bool storeKeyPassword(const QString& account, int certificateId, const QString& password);
/// The stored password; a null string when there is none or the store cannot be read
/// (@p found tells the two apart: true only when an entry was read).
QString keyPassword(const QString& account, int certificateId, bool* found = nullptr);
/// Removes the entry; true also when there was none.
bool removeKeyPassword(const QString& account, int certificateId);
/// The text of the last failure of the calling thread.
QString lastError();

} // namespace SecretStore
