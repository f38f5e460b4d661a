#pragma once

#include <QString>
#include <QStringList>

/// Takes a "mailto:" link (RFC 6068, as the client receives it from the command
/// line, a second instance, a mail view or a contact card) apart into the
/// fields of a new message. Created empty, fed one link with parse(), then read.
///
/// Contract for callers: the fields are only data from the link. A link can
/// come from received content (a mail, a chat message, a web page), and its
/// "attachment" item names local files; whoever acts on such a link must not
/// attach those files without asking the user first.
class MailtoParser
{
public:
    /// Fills the fields from @p link. Returns false and changes nothing when the
    /// link does not begin with "mailto:" (case-sensitive); returns false when
    /// the link holds more than one "subject" or "body" item, with the fields
    /// read before that point already filled.
    bool parse(QString link);

    /// The addresses before the query, as written (not percent-decoded).
    QStringList recipients() const { return m_recipients; }
    /// The comma-separated addresses of the "cc" item.
    QStringList cc() const { return m_cc; }
    /// The comma-separated addresses of the "bcc" item.
    QStringList bcc() const { return m_bcc; }
    /// The decoded "subject" item.
    QString subject() const { return m_subject; }
    /// The decoded "body" item.
    QString body() const { return m_body; }
    /// The local paths of the comma-separated "attachment" item (file URLs or
    /// percent-encoded paths). See the contract above before using them.
    QStringList attachmentPaths() const { return m_attachmentPaths; }

private:
    QStringList m_recipients;
    QStringList m_cc;
    QStringList m_bcc;
    QString m_subject;
    QString m_body;
    QStringList m_attachmentPaths;
};
