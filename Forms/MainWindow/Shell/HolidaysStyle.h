#pragma once

// Stand-in of the seasonal style until the application shell provides it: no holiday
// style is loaded, so the sidebar keeps the theme's colours.

#include <QtGui/QColor>

class HolidaysStyle
{
public:
    static HolidaysStyle* instance()
    {
        static HolidaysStyle style;
        return &style;
    }
    bool isActivated() const { return false; }
    QColor sidebarColor() const { return QColor(); }
};
