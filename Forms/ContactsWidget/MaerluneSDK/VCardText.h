#pragma once

// The text form of vCards: cards of versions 2.1, 3.0 and 4.0 are read (folded lines,
// quoted-printable values, charsets, Base64 photos, grouped names such as "item1.EMAIL"),
// and a card is written as version 2.1. These types only carry properties; which of them
// become contact fields is the business of VCard (VCard.h).

#include <QList>
#include <QString>
#include <QStringList>

/// One parameter of a property: TYPE=a,b gives one Type parameter per value, ENCODING and
/// CHARSET give their groups, any other text (WORK in "TEL;WORK") a bare parameter.
class vCardParam
{
public:
    enum Group { Bare, Type, Encoding, Charset };

    vCardParam() = default;
    vCardParam(const QString& value, Group group = Bare);

    QString value() const { return m_value; }
    Group group() const { return m_group; }
    bool isValid() const { return !m_value.isEmpty(); }
    bool operator==(const vCardParam& other) const { return m_group == other.m_group && m_value == other.m_value; }

    /// Parameter text as written after the name ("WORK;ENCODING=BASE64"), split at ";".
    static QList<vCardParam> fromText(const QString& text);

private:
    QString m_value;
    Group m_group = Bare;
};

class vCardProperty
{
public:
    vCardProperty() = default;
    /// @p value is split at every unescaped ";" into values; @p params is parameter text.
    vCardProperty(const QString& name, const QString& value, const QString& params = QString());
    vCardProperty(const QString& name, const QStringList& values, const QList<vCardParam>& params = {});
    vCardProperty(const QString& name, const QString& value, const QList<vCardParam>& params);

    QString name() const { return m_name; }
    QStringList values() const { return m_values; }
    /// The values joined with ";".
    QString value() const { return m_values.join(QLatin1Char(';')); }
    QList<vCardParam> params() const { return m_params; }
    bool isValid() const;

    /// Splits @p text at every ";" not escaped by a backslash and unescapes each value
    /// ("\n" and "\N" become a line feed, "\," "\;" "\\" their character).
    static QStringList splitValues(const QString& text);

private:
    QString m_name;
    QStringList m_values;
    QList<vCardParam> m_params;
};

class vCard
{
public:
    QList<vCardProperty> properties() const { return m_properties; }
    /// Every property of that name, in card order.
    QList<vCardProperty> properties(const QString& name) const;
    /// The first property of that name; an invalid property when there is none.
    vCardProperty property(const QString& name) const;
    void addProperty(const vCardProperty& property) { m_properties.append(property); }
    bool isEmpty() const { return m_properties.isEmpty(); }

    /// The complete cards of @p text, in order: a card without its END:VCARD line is left
    /// out, and lines outside cards are ignored.
    static QList<vCard> fromByteArray(const QByteArray& text);
    /// The cards of a file; empty when it cannot be read.
    static QList<vCard> fromFile(const QString& path);

    /// The card as vCard 2.1 text: UTF-8, lines separated by a line feed, none after the last
    /// one. A value holding a line break is written quoted-printable, so that it stays one
    /// property.
    QByteArray toByteArray() const;
    /// Writes toByteArray() to @p path, replacing the file; false when it cannot be opened.
    bool saveToFile(const QString& path) const;

private:
    QList<vCardProperty> m_properties;
};
