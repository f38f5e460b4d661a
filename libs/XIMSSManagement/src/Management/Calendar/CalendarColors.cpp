// The fixed colours of the calendars: what the views show for a colour index, and the
// colour the server preference "CalendarMailboxes" keeps for it.

#include "Calendar/CalendarsManager.h"

#include <QColor>

#include <array>

namespace {

struct ColorRow
{
    const char* display;
    const char* server;
};

constexpr std::array<ColorRow, 15> Colors = { {
    { "#00C7BB", "339966" },
    { "#FF63B5", "009900" },
    { "#C92A9C", "669900" },
    { "#C00059", "999900" },
    { "#ED2730", "CC9900" },
    { "#F16822", "CC0000" },
    { "#73BF43", "CC0066" },
    { "#00809B", "990099" },
    { "#653EFF", "6600CC" },
    { "#7CB1EC", "006699" },
    { "#B93EE8", "996666" },
    { "#007AFF", "996699" },
    { "#F5B000", "666699" },
    { "#009DD0", "669999" },
    { "#0070D8", "669966" },
} };

bool inRange(int index)
{
    return index >= 0 && index < int(Colors.size());
}

} // namespace

QString CalendarsManager::GetCalendarStrColor(int index)
{
    if (!inRange(index)) {
        qWarning("Input index is invalid!");
        index = 0;
    }
    return QString::fromLatin1(Colors[size_t(index)].display);
}

QColor CalendarsManager::getCalendarColor(int index)
{
    return QColor(GetCalendarStrColor(index));
}

QString CalendarsManager::GetCalendarStrColorForServer(int index)
{
    return QString::fromLatin1(Colors[size_t(inRange(index) ? index : 0)].server);
}
