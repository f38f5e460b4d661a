#pragma once

#include <QString>

/// A node of a folder tree.
///
/// This form holds only the name of the local archive's root, which the mail
/// drag-and-drop formats test; the folder tree model replaces it.
class BaseMailboxItem
{
public:
    /// "MRLN-LOCAL-MAILBOX": the full name of the local root and the prefix of every local folder.
    static QString localMailboxName() { return QStringLiteral("MRLN-LOCAL-MAILBOX"); }
};
