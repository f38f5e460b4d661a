#pragma once

#include <QString>
#include <QStringList>

/// Takes a "mailto:" link (RFC 6068, as the client receives it from the command
/// line, a second instance, a mail view or a contact card) apart into the
/// fields of a new message. Created empty, fed one link with parse(), then read.
///
/// The link is taken as it travels, percent-encoded: it is split first (the
/// first "?" ends the addresses, "&" separates the header fields, the first "="
/// of a field ends its name, "#" starts a fragment that is not part of the
/// message) and each piece is then decoded once, as UTF-8. An encoded "&", "="
/// or "," therefore stays inside its value. Field names are case-insensitive;
/// "to", "cc" and "bcc" may each come more than once and add up.
///
/// Contract for callers: the fields are only data from the link. A link can
/// come from received content (a mail, a chat message, a web page), and its
/// "attachment" field names local files; whoever acts on such a link must not
/// attach those files without the user's explicit choice in a dialog that
/// shows their paths.
class MailtoParser
{
public:
    /// Fills the fields from @p link. Returns false and changes nothing when the
    /// link does not begin with "mailto:" (case-sensitive); returns false when
    /// the link holds more than one "subject" or "body" field, with the fields
    /// read before that point already filled.
    bool parse(QString link);

    /// The decoded addresses before the query and of the "to" fields.
    QStringList recipients() const { return m_recipients; }
    /// The decoded addresses of the "cc" fields.
    QStringList cc() const { return m_cc; }
    /// The decoded addresses of the "bcc" fields.
    QStringList bcc() const { return m_bcc; }
    /// The decoded "subject" field.
    QString subject() const { return m_subject; }
    /// The decoded "body" field.
    QString body() const { return m_body; }
    /// The local paths of the comma-separated "attachment" fields (file URLs or
    /// paths). See the contract above before using them.
    QStringList attachmentPaths() const { return m_attachmentPaths; }

private:
    QStringList m_recipients;
    QStringList m_cc;
    QStringList m_bcc;
    QString m_subject;
    QString m_body;
    QStringList m_attachmentPaths;
};
