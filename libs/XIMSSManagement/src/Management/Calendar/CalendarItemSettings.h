#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace Kestrune::Calendars {

/// How one calendar folder is shown: one entry of the preference "CalendarMailboxes", keyed
/// by the calendar's full name. Written as a "subValue" element with "subKey" children.
class CalendarItemSettings
{
public:
    explicit CalendarItemSettings(const QString& name = QString())
        : m_name(name)
    {
    }

    /// True for an entry built without a name.
    bool isNull() const { return m_name.isNull(); }

    QString getColor() const { return m_color; }
    void setColor(const QString& color) { m_color = color; }
    QString getName() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString getUrl() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

    /// A new "subValue" element of @p document (not attached): the server colour of the
    /// index, the index, the name, the selected flag and, when there is one, the url.
    QDomElement applyToXML(QDomDocument& document) const;
    /// Fills the entry from a "subValue" element; keys that do not occur keep their values.
    void fromXML(const QDomElement& element);

    bool operator==(const CalendarItemSettings& other) const
    {
        return m_color == other.m_color && m_name == other.m_name && m_url == other.m_url && m_index == other.m_index
            && m_selected == other.m_selected;
    }
    bool operator!=(const CalendarItemSettings& other) const { return !(*this == other); }

private:
    QString m_color;
    QString m_name;
    QString m_url;
    int m_index = 0;
    bool m_selected = true;
};

} // namespace Kestrune::Calendars
