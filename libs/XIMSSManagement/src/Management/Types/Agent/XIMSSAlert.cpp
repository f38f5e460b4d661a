#include "Types/Agent/XIMSSAlert.h"

#include "Types/Xml/XmlNodeUtils.h"
#include "Utils/DateUtils.h"

XIMSSAlert::XIMSSAlert(XMLNode node, const QTimeZone& zone)
    : m_text(XmlNodeUtils::text(node))
{
    if (node.isAttributeSet("gmtTime")) {
        m_gmtTime = AppUtils::Date::ConvertFromXIMSSDate(XmlNodeUtils::attribute(node, "gmtTime"), zone);
    }
    if (node.isAttributeSet("localTime")) {
        m_localTime = AppUtils::Date::ConvertFromXIMSSDate(XmlNodeUtils::attribute(node, "localTime"), zone);
    }
}

XIMSSAlert::XIMSSAlert(XMLNode node)
    : XIMSSAlert(node, QTimeZone())
{
}
