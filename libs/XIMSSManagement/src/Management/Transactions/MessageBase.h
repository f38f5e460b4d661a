#pragma once

#include <QString>

/// The common base of every XIMSS message, outgoing and incoming: the request
/// id and the element name (the tag exactly as on the wire).
class MessageBase
{
public:
    MessageBase(const QString& id, const QString& name);
    virtual ~MessageBase();

    MessageBase(const MessageBase&) = delete;
    MessageBase& operator=(const MessageBase&) = delete;

    /// The display form for log lines; the element name unless a message adds detail.
    /// The wire form and error records always use name(), never this.
    virtual QString printableName() const;

    QString id() const { return m_id; }
    /// The element name as stored.
    QString name() const { return m_name; }
    /// Overwrites the id (an incoming message may take it from inside its element).
    void replaceID(const QString& id);
    /// The id as a number, when it was made as one (a request's own id, until replaceID()):
    /// true and @p number set; false otherwise, whatever the text.
    bool idNumber(quint32* number) const
    {
        *number = m_number;
        return m_hasNumber;
    }

protected:
    /// With the id @p number, written in decimal.
    MessageBase(quint32 number, const QString& name);
    /// The id and the name as stored, for the writers of a message's element: no copy.
    const QString& storedId() const { return m_id; }
    const QString& storedName() const { return m_name; }

private:
    QString m_id;
    QString m_name;
    quint32 m_number = 0;
    bool m_hasNumber = false;
};
