#pragma once

#include <QHostAddress>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

/// The session-level fields of a session description: the XML attributes of the "sdp"
/// element ("ip", "origUser", "sessionID", "sessionVersion", "origIP", "subject").
///
/// The user name and the session name are optional: an absent value is "-", stored for an
/// empty value and reported for an empty field; "-" and the empty string are equal.
/// Valid with a session id, a session version and a source address.
class SDPHeader
{
public:
    QHostAddress mediaIP() const { return m_mediaIP; }
    void setMediaIP(const QHostAddress& value) { m_mediaIP = value; }
    /// "-" stores the null address; anything else is read as "[address]".
    void setMediaIP(const QString& value);
    QString sessionUserName() const;
    void setSessionUserName(const QString& value);
    QString sessionID() const { return m_sessionID; }
    void setSessionID(const QString& value);
    QString sessionVersion() const { return m_sessionVersion; }
    void setSessionVersion(const QString& value);
    QHostAddress sourceIP() const { return m_sourceIP; }
    void setSourceIP(const QHostAddress& value);
    /// Read as "[address]".
    void setSourceIP(const QString& value);
    QString sessionName() const;
    void setSessionName(const QString& value);

    bool isNull() const;
    bool isValid() const;
    void clear();

    /// Opens "sdp" with its attributes and leaves it open; a header that is not valid is
    /// refused with a warning and nothing is written.
    void toXml(QXmlStreamWriter& writer) const;
    /// Clears the header and reads the attributes of the "sdp" element the reader stands
    /// on; another element leaves it null. The reader is not advanced.
    void fromXml(QXmlStreamReader& reader);

    bool equal(const SDPHeader& other) const;
    bool operator==(const SDPHeader& other) const { return equal(other); }
    bool operator!=(const SDPHeader& other) const { return !equal(other); }

    QString toQString() const;

    /// Stores @p value into @p target, or "-" when it is empty.
    void setOptionalIfNullOrEmpty(const QString& value, QString& target);
    bool isOptional(const QString& value) const;
    /// Equal when the same string, or when one is "-" and the other empty.
    bool equalOptionalValues(const QString& first, const QString& second) const;

private:
    QHostAddress m_mediaIP;
    QString m_sessionUserName;
    QString m_sessionID;
    QString m_sessionVersion;
    QHostAddress m_sourceIP;
    QString m_sessionName;
};
