#pragma once

#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

/// One named attribute of a session or media description, the XML element "attr" with
/// the XML attribute "name" and the value as its text. Valid when the name is not empty.
class SDPAttribute
{
public:
    SDPAttribute() = default;
    explicit SDPAttribute(const QString& name);
    SDPAttribute(const QString& name, const QString& value);

    QString name() const { return m_name; }
    /// An empty name fails an assertion and is stored anyway.
    void setName(const QString& value);
    QString value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }

    bool isNull() const { return m_name.isEmpty() && m_value.isEmpty(); }
    bool isValid() const { return !m_name.isEmpty(); }
    void clear();

    /// Clears the attribute, then reads the "attr" element the reader stands on and leaves
    /// the reader on its end; another element leaves the attribute cleared.
    void fromXml(QXmlStreamReader& reader);
    /// Writes "attr"; an attribute that is not valid is refused with a warning.
    void toXml(QXmlStreamWriter& writer) const;

    bool equal(const SDPAttribute& other) const;
    bool operator==(const SDPAttribute& other) const { return equal(other); }
    bool operator!=(const SDPAttribute& other) const { return !equal(other); }

    QString toQString() const;

private:
    QString m_name;
    QString m_value;
};
