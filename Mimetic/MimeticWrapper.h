#pragma once

#include "Mail/MIME.h"
#include "Types/Mail/Address.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// Parses the raw bytes of one Internet message (RFC 5322 header, MIME body) at
/// construction and keeps what it read: the addresses, subject, date, priority, status and
/// Message-ID of the top-level header, and the MIME tree (exactly one root part).
///
/// Header fields are taken apart by Debian's mimetic (field names, values, unfolding); the
/// structured values, the multipart bodies and the transfer encodings are read here, so
/// that the parse is bounded: at most MaxDepth levels of multiparts and MaxParts parts in
/// all, header lines cut at MaxHeaderLine bytes. What lies beyond a limit is kept as one
/// opaque attachment ("application/octet-stream") holding its bytes unchanged.
///
/// Any byte sequence yields a result; nothing is thrown. No shared state: any thread may
/// parse at the same time as another.
class MimeticWrapper
{
public:
    static constexpr int MaxDepth = 32;
    static constexpr int MaxParts = 1000;
    static constexpr int MaxHeaderLine = 64 * 1024;

    explicit MimeticWrapper(const QByteArray& data);

    QDateTime date() const { return m_date; }
    Kestrune::Mail::Address from() const { return m_from; }
    Kestrune::Mail::AddressCollection to() const { return m_to; }
    Kestrune::Mail::AddressCollection cc() const { return m_cc; }
    Kestrune::Mail::AddressCollection bcc() const { return m_bcc; }
    Kestrune::Mail::AddressCollection replyTo() const { return m_replyTo; }
    QString subject() const { return m_subject; }
    int priority() const { return m_priority; }
    QString status() const { return m_status; }
    QString messageId() const { return m_messageId; }
    /// The main value of the top-level Content-Type ("multipart/mixed"); empty without one.
    QString contentType() const { return m_contentType; }
    Kestrune::Mail::MimeCollection mime() const { return m_mimes; }

private:
    struct Entity;

    void processHeaderField(const QString& name, const QString& value);
    Kestrune::Mail::MIME parseMime(const Entity& entity, const QString& partId, int depth);
    Kestrune::Mail::MIME parseMultipart(
        const Entity& entity, const QString& boundary, const QString& partId, int depth);

    QDateTime m_date;
    Kestrune::Mail::Address m_from { QString(), QString() };
    Kestrune::Mail::AddressCollection m_to;
    Kestrune::Mail::AddressCollection m_cc;
    Kestrune::Mail::AddressCollection m_bcc;
    Kestrune::Mail::AddressCollection m_replyTo;
    QString m_subject;
    int m_priority = 0;
    QString m_status;
    QString m_messageId;
    QString m_contentType;
    Kestrune::Mail::MimeCollection m_mimes;
    int m_parts = 0;
};
