/*
 * Converts one attendee between its XML element and the Attendee type. Participation status and
 * role pass through name tables whose positions are the enumerators' numbers, so reading searches
 * a table and writing indexes it. What writeAttendee() writes, readAttendee() can read back.
 */
#include "Tasks/Parsing/TaskAttendeeXml_p.h"

#include <array>

using Kestrune::Calendars::Attendee;

namespace Tasks::internal {

namespace {

// Positions must match the numbers of Partstat, and those of the next table the numbers of Role,
// since both are reached by plain casts.
constexpr std::array<const char*, 6> PartstatNames
    = { "NEEDS-ACTION", "ACCEPTED", "DECLINED", "TENTATIVE", "IN-PROCESS", "COMPLETED" };
constexpr std::array<const char*, 4> RoleNames = { "REQ-PARTICIPANT", "OPT-PARTICIPANT", "NON-PARTICIPANT", "CHAIR" };

template <std::size_t N>
int indexOf(const std::array<const char*, N>& names, QStringView text)
{
    for (int index = 0; index < int(N); ++index) {
        if (text.compare(QLatin1String(names[index]), Qt::CaseInsensitive) == 0) {
            return index;
        }
    }
    // Also the answer for a missing attribute, whose empty text equals no name; the caller then
    // keeps the attendee's default.
    return -1;
}

const QString MailTo = QStringLiteral("MAILTO:");

} // namespace

QString partstatToString(Kestrune::Calendars::Partstat partstat)
{
    const int index = static_cast<int>(partstat);
    // A number outside the table is written as the first name, "NEEDS-ACTION", so the index never
    // leaves the array.
    return QString::fromLatin1(PartstatNames[index >= 0 && index < int(PartstatNames.size()) ? index : 0]);
}

QString roleToString(Kestrune::Calendars::Role role)
{
    const int index = static_cast<int>(role);
    return QString::fromLatin1(RoleNames[index >= 0 && index < int(RoleNames.size()) ? index : 0]);
}

std::optional<Attendee> readAttendee(QXmlStreamReader& reader)
{
    if (!reader.isStartElement() || reader.name() != QLatin1String("attendee")) {
        return std::nullopt;
    }
    // Taken before readElementText(), which moves the reader to the end tag, where the attributes
    // are no longer available.
    const QXmlStreamAttributes attributes = reader.attributes();
    Attendee attendee;
    const int partstat = indexOf(PartstatNames, attributes.value(QLatin1String("PARTSTAT")));
    if (partstat >= 0) {
        attendee.setPartstat(static_cast<Kestrune::Calendars::Partstat>(partstat));
    }
    const int role = indexOf(RoleNames, attributes.value(QLatin1String("ROLE")));
    if (role >= 0) {
        attendee.setRole(static_cast<Kestrune::Calendars::Role>(role));
    }
    attendee.setRsvp(attributes.value(QLatin1String("RSVP")) == QLatin1String("true"));
    const QString realName = attributes.value(QLatin1String("CN")).toString();
    // Child elements are skipped rather than treated as an error. "MAILTO:bob" ends up as the
    // address bob.
    QString address = reader.readElementText(QXmlStreamReader::SkipChildElements);
    if (reader.hasError()) {
        return std::nullopt;
    }
    address.remove(MailTo);
    attendee.setAddress(Kestrune::Mail::Address(address, realName));
    return attendee;
}

void writeAttendee(QXmlStreamWriter& writer, const Attendee& attendee)
{
    const Kestrune::Mail::Address address = attendee.getAddress();
    writer.writeStartElement(QStringLiteral("attendee"));
    writer.writeAttribute(QStringLiteral("CN"), address.getRealName());
    writer.writeAttribute(QStringLiteral("PARTSTAT"), partstatToString(attendee.getPartstat()));
    writer.writeAttribute(QStringLiteral("ROLE"), roleToString(attendee.getRole()));
    writer.writeAttribute(
        QStringLiteral("RSVP"), attendee.getRsvp() ? QStringLiteral("true") : QStringLiteral("false"));
    writer.writeCharacters(MailTo + address.getPeer());
    writer.writeEndElement();
}

} // namespace Tasks::internal
