#pragma once

// Files reported by the server's file storage: listing entries, file content
// and upload notices.

#include "Transactions/InMessageBase.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <xmlParser/xmlParser.h>

#include <optional>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerFileMessages(InMessageStorage& storage);

/// "fileInfo": one file or directory of a listing; the times are the server's
/// XIMSS date texts. A "fileInfo" without "type" describes a file.
class InMsg_FileInfo : public InMessageBase
{
public:
    explicit InMsg_FileInfo(const QString& id);
    void fillFrom(XMLNode element) override;

    QString filename() const { return m_fileName; }
    QString directory() const { return m_directory; }
    QString type() const { return m_type; }
    QString timeModified() const { return m_timeModified; }
    QString timeAttrModified() const { return m_timeAttrModified; }
    /// timeModified() in the application's time zone (AppUtils::Date::ConvertFromXIMSSDate)
    /// when the server gave it in UTC ("yyyyMMddThhmmssZ"), converted as the message was
    /// parsed, on the thread that reads the reply rather than the one that handles the
    /// entry; nothing for the other forms, which need the server's zone.
    const std::optional<QDateTime>& timeModifiedFromUtc() const { return m_timeModifiedFromUtc; }
    /// The size in bytes; 0 when the element gives none or one below zero.
    qint64 size() const { return m_size; }
    /// The element, shared with its reply and read-only (see InMessageBase::fillFrom).
    const XMLNode& rawXml() const { return m_rawXml; }

private:
    QString m_fileName;
    QString m_directory;
    QString m_type;
    QString m_timeModified;
    QString m_timeAttrModified;
    std::optional<QDateTime> m_timeModifiedFromUtc;
    qint64 m_size = 0;
    XMLNode m_rawXml;
};

/// "fileData": a file's content or one slice of it: the slice of "slice"
/// bytes at "position" of a file of "size" bytes. The content is the text of
/// the raw element.
class InMsg_FileData : public InMessageBase
{
public:
    explicit InMsg_FileData(const QString& id);
    /// Starts with reset(), so an absent number reads 0.
    void fillFrom(XMLNode element) override;

    QString filename() const { return m_fileName; }
    qint64 size() const { return m_size; }
    qint64 slice() const { return m_slice; }
    qint64 position() const { return m_position; }
    /// The element, shared with its reply and read-only (see InMessageBase::fillFrom).
    const XMLNode& rawXml() const { return m_rawXml; }
    /// Size, slice and position back to 0.
    void reset();

private:
    QString m_fileName;
    qint64 m_size = 0;
    qint64 m_slice = 0;
    qint64 m_position = 0;
    XMLNode m_rawXml;
};

/// "newUploaded": an upload has arrived ("uploadID").
class InMsg_newUploaded : public InMessageBase
{
public:
    explicit InMsg_newUploaded(const QString& id);
    void fillFrom(XMLNode element) override;

    QString uploadID() const { return m_uploadId; }

private:
    QString m_uploadId;
};
