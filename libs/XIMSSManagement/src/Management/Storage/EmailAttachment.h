#pragma once

// Stand-in of an attachment of the local mail archive (or one held in memory): its name,
// data and size. The local-mail-archive subsystem replaces it.

#include <QByteArray>
#include <QString>

class EmailAttachment
{
public:
    EmailAttachment() = default;
    EmailAttachment(const QString& name, const QByteArray& data, qint64 size = -1)
        : m_name(name)
        , m_data(data)
        , m_size(size < 0 ? data.size() : size)
    {
    }

    QString name() const { return m_name; }
    QByteArray data() const { return m_data; }
    qint64 size() const { return m_size; }
    bool isNull() const { return m_data.isNull(); }

private:
    QString m_name;
    QByteArray m_data;
    qint64 m_size = 0;
};
