#pragma once

#include <QDomDocument>
#include <QDomNode>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace XIMSS {

/// One second-factor method offered by the server: its type ("push", "sms", "email", "bio",
/// "call", "totp" or any other text), the destinations it can use and texts for display.
class X2AuthItem
{
public:
    QString type() const { return m_type; }
    /// In document order; a destination's position is the address index sent to the server.
    QStringList addresses() const { return m_addresses; }
    QString icon() const { return m_icon; }
    QString humanTag() const { return m_humanTag; }
    QString humanName() const { return m_humanName; }

    /// Position of the first address equal to @p address, or -1.
    int indexBy(const QString& address) const;
    bool isNull() const;
    void reset();

    /// Fills the item from a method element ("subKey" with the type as its "key").
    void fromXml(const QDomNode& node);
    /// A new method element of @p document, not inserted anywhere.
    QDomElement toXml(QDomDocument& document) const;
    QString toQString() const;

private:
    QString m_type;
    QStringList m_addresses;
    QString m_icon;
    QString m_humanTag;
    QString m_humanName;
};

/// The server's offer of second-factor methods (the "x2auth" element), one item per type,
/// ordered by type. A null offer means that no second factor is required.
class X2Auth
{
public:
    QMap<QString, X2AuthItem> all() const { return m_items; }
    QStringList types() const { return m_items.keys(); }
    QList<X2AuthItem> items() const { return m_items.values(); }
    bool isNull() const { return m_items.isEmpty(); }
    void reset() { m_items.clear(); }

    /// Replaces the offer with the one read from XML text.
    void fromXml(const QString& source);
    /// Adds the methods of an "x2auth" element to the offer; a later method of the same type wins.
    void fromXml(const QDomNode& node);
    /// The offer as XML text, indented by one space per level, without a declaration.
    QString toXml() const;
    QString toQString() const;

private:
    QMap<QString, X2AuthItem> m_items;
};

} // namespace XIMSS

Q_DECLARE_METATYPE(XIMSS::X2AuthItem)
Q_DECLARE_METATYPE(XIMSS::X2Auth)
