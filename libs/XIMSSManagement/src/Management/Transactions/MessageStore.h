#pragma once

#include <QMetaType>
#include <QXmlStreamReader>
#include <QtGlobal>

/// The account's message store usage in bytes; -1 means unknown or unlimited.
class MessageStore
{
public:
    MessageStore() = default;
    MessageStore(qint64 used, qint64 limit);
    explicit MessageStore(qint64 used);

    qint64 used() const { return m_used; }
    qint64 limit() const { return m_limit; }
    bool hasLimit() const { return m_limit != -1; }
    /// limit - used when there is a limit (negative when over it), else -1.
    qint64 availableSize() const;
    bool isNull() const { return m_used == -1 && m_limit == -1; }
    void reset();
    /// Reads "used" and "limit" when the reader stands on a "messageStore"
    /// element (absent, empty or not a number: -1); does not move the reader.
    void fromXml(QXmlStreamReader& reader);

private:
    qint64 m_used = -1;
    qint64 m_limit = -1;
};

Q_DECLARE_METATYPE(MessageStore)
