#pragma once

// Stand-in of the local archive's attachment record: what the message downloader fills;
// the local mail archive module replaces it.

#include "Mail/MIME.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>

/// One attachment of an archived message: its part id, a file name, its size and its bytes.
///
/// The name comes from the message, so it is made safe at once: it never holds a path
/// separator, a control character or a "." or ".." of its own (AppUtils::FileSystem::
/// sanitizeAsFilename), and savePath() never names a file that exists already.
class EmailAttachment
{
    Q_DECLARE_TR_FUNCTIONS(EmailAttachment)

public:
    EmailAttachment() = default;
    /// Id -1, the part's id, its disposition name (an attached message without one is
    /// "fwd E-Mail.eml"), its estimated size and its body.
    explicit EmailAttachment(const Kestrune::Mail::MIME& part);
    /// An attachment held in memory: @p size -1 takes the data's size.
    EmailAttachment(const QString& name, const QByteArray& data, qint64 size = -1)
        : m_name(name)
        , m_size(size < 0 ? data.size() : size)
        , m_data(data)
    {
    }

    int id() const { return m_id; }
    QString partId() const { return m_partId; }
    QString name() const { return m_name; }
    qint64 size() const { return m_size; }
    QByteArray data() const { return m_data; }
    void setData(const QByteArray& data) { m_data = data; }
    bool isNull() const { return m_data.isNull(); }

    /// A path inside @p folder that nothing uses yet for this attachment's name: the name
    /// itself or its first free numbered alternative ("a (1).pdf").
    QString savePath(const QDir& folder) const;

private:
    int m_id = -1;
    QString m_partId;
    QString m_name;
    qint64 m_size = 0;
    QByteArray m_data;
};
