#pragma once

// Stand-in of the message importer until the MIME import adapter provides it: a small
// RFC 822 reader that is enough to show a message saved as .eml. It reads the address
// and date headers, decodes encoded words, and builds the MIME tree of multipart,
// text and attached parts with their transfer encodings undone. It never fails:
// text it cannot make sense of becomes a plain text body.

#include "Mail/EMail.h"

#include <QtCore/QByteArray>

class EMailFactory
{
public:
    /// The message in @p data, in the folder "FAKE_MAILBOX" with object state 7 (local only).
    static Kestrune::Mail::EMail create(const QByteArray& data);
};
