#pragma once

#include "Mail/EMail.h"

#include <QByteArray>

/// Builds a message of the mail model from the raw bytes of one Internet message: an .eml
/// file, an attached message, a message converted from a PST archive (MimeticWrapper
/// parses it).
class EMailFactory
{
public:
    /// The message in @p data with its addresses, subject, date, priority, MIME tree and
    /// details; the flag Seen when it has no Status header or its status holds "R" (read, as in
    /// "RO"); in the folder
    /// "FAKE_MAILBOX" with object state 7 (local only). Never fails: any bytes give a
    /// message of whatever could be read.
    [[nodiscard]] static Kestrune::Mail::EMail create(const QByteArray& data);
};
