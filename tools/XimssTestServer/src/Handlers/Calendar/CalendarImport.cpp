/*
 * Turns iCalendar text into the XML form in which the calendar keeps events, one XML document per
 * event. The text is unfolded into whole lines, each line is split into name, parameters and
 * value, and a stack of open components decides whether its element goes to the current event or
 * to the time zones shared by the events. Values pass through two steps, first taking off the
 * iCalendar backslashes and then escaping for XML. The finished documents are put together only
 * after the last line has been read.
 */
#include "Handlers/Calendar/CalendarImport.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QVector>

namespace XimssTest {

namespace {

/// One content line: name, parameters and value.
struct Line
{
    // In upper case, so that later comparisons need only one spelling.
    QString name;
    // In the order of the line, names in upper case and values without their surrounding quotes; a
    // list, not a map, so a repeated parameter is kept.
    QVector<QPair<QString, QString>> parameters;
    // As it stands in the text, still with its backslash escapes; element() takes them off.
    QString value;
};

// The ampersand has to go first: replaced later, it would also hit the ampersands of the entities
// just written and turn "&lt;" into "&amp;lt;".
QString escaped(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// Takes off the backslash escapes of a text value: a backslash with n or N becomes a line break,
// and with another character it leaves that character, so "a\, b" gives "a, b". A backslash at the
// very end has nothing to escape and stays.
QString unescapedText(QString text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            out += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : next;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

// Splits at the first colon outside quotes, so a colon in a quoted parameter such as CN="Team:
// North" does not end the head, and later colons, as in "MAILTO:", stay in the value. A line
// without such a colon is all head and has an empty value.
Line parse(const QString& text)
{
    Line line;
    int colon = -1;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (text.at(i) == QLatin1Char(':') && !quoted) {
            colon = i;
            break;
        }
    }
    const QString head = colon < 0 ? text : text.left(colon);
    line.value = colon < 0 ? QString() : text.mid(colon + 1);
    const QStringList parts = head.split(QLatin1Char(';'));
    line.name = parts.first().toUpper();
    for (int i = 1; i < parts.size(); ++i) {
        // Takes everything after the first equals sign, so a value may hold more of them; a
        // parameter without one gets an empty value.
        QString value = parts.at(i).section(QLatin1Char('='), 1);
        if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')) && value.size() >= 2) {
            value = value.mid(1, value.size() - 2);
        }
        line.parameters.append({ parts.at(i).section(QLatin1Char('='), 0, 0).toUpper(), value });
    }
    return line;
}

/// The recurrence rule as the calendar's "xrule" element.
QString xrule(const QString& value)
{
    // BYDAY, BYMONTH and BYMONTHDAY become child elements, one per listed item, and the other
    // parts become attributes. "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE" gives the attributes
    // freq="WEEKLY" and interval="2" and two BYDAY children.
    QString attributes;
    QString children;
    for (const QString& part : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).toUpper();
        const QString items = part.section(QLatin1Char('='), 1);
        if (key == QLatin1String("BYDAY")) {
            for (const QString& day : items.split(QLatin1Char(','))) {
                // The last two characters are the weekday and what stands before them is the week:
                // "-1FR" gives week "-1" and "FR", "+2TU" gives week "2" without its plus sign,
                // and "MO" has no week attribute.
                const QString code = day.right(2);
                const QString week = day.left(day.size() - 2);
                children += week.isEmpty()
                    ? QStringLiteral("<BYDAY>%1</BYDAY>").arg(code)
                    : QStringLiteral("<BYDAY week=\"%1\">%2</BYDAY>").arg(QString(week).remove(QLatin1Char('+')), code);
            }
        } else if (key == QLatin1String("BYMONTH") || key == QLatin1String("BYMONTHDAY")) {
            for (const QString& item : items.split(QLatin1Char(','))) {
                children += QStringLiteral("<%1>%2</%1>").arg(key, escaped(item));
            }
        } else {
            attributes += QStringLiteral(" %1=\"%2\"").arg(key.toLower(), escaped(items));
        }
    }
    return QStringLiteral("<xrule%1>%2</xrule>").arg(attributes, children);
}

/// One property as an element: its name in lower case (camel case for RECURRENCE-ID and
/// LAST-MODIFIED), parameters as attributes (VALUE and TZID in lower case), value as text.
QString element(const Line& line)
{
    // A rule leaves here before the text handling below, since its value is a list of parts and
    // not plain text.
    if (line.name == QLatin1String("RRULE")) {
        return xrule(line.value);
    }
    static const QMap<QString, QString> Names { { QStringLiteral("RECURRENCE-ID"), QStringLiteral("recurrenceId") },
        { QStringLiteral("LAST-MODIFIED"), QStringLiteral("lastModified") } };
    const QString name = Names.value(line.name, line.name.toLower());
    QString attributes;
    for (const auto& [key, value] : line.parameters) {
        const QString attribute = key == QLatin1String("VALUE") || key == QLatin1String("TZID") ? key.toLower() : key;
        attributes += QStringLiteral(" %1=\"%2\"").arg(attribute, escaped(value));
    }
    // Unescaping comes before escaping, because the first reads iCalendar's rules and the second
    // writes XML's: "Tom\, Ann & Co" becomes "Tom, Ann &amp; Co".
    return QStringLiteral("<%1%2>%3</%1>").arg(name, attributes, escaped(unescapedText(line.value)));
}

} // namespace

QStringList icalendarEventsXml(const QByteArray& text)
{
    QString unfolded = QString::fromUtf8(text);
    // A line break followed by a space or tab only continues the line before. Both characters are
    // removed here, before the split, or the rest of a long value would be read as a property of
    // its own.
    unfolded.replace(QRegularExpression(QStringLiteral("\r?\n[ \t]")), QString());
    const QStringList lines = unfolded.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    QString method = QStringLiteral("PUBLISH");
    QString zones;
    QStringList events;
    // The components open at the current line, outermost first; its size is the nesting depth, so
    // a VEVENT directly inside a VCALENDAR has depth 2.
    QStringList stack;
    QString current;
    for (const QString& raw : lines) {
        const Line line = parse(raw);
        if (line.name == QLatin1String("BEGIN")) {
            const QString kind = line.value.toUpper();
            stack << kind;
            if (kind == QLatin1String("VEVENT") && stack.size() == 2) {
                // No tag is written for the event itself, as the wrapper at the end supplies it.
                // Components nested in it, such as VALARM, do write theirs into the event's text.
                current.clear();
            } else if (stack.size() >= 3 || kind == QLatin1String("VTIMEZONE")) {
                (stack.contains(QLatin1String("VEVENT")) ? current : zones)
                    += QStringLiteral("<%1>").arg(kind.toLower());
            }
            continue;
        }
        if (line.name == QLatin1String("END")) {
            // The closing component is taken from the stack, so the depth checks below see the
            // depth after closing: 1 for an event that ends. An END with nothing open gives an
            // empty name and writes nothing.
            const QString kind = stack.isEmpty() ? QString() : stack.takeLast();
            if (kind == QLatin1String("VEVENT") && stack.size() == 1) {
                events << current;
            } else if (!stack.isEmpty() && (stack.size() >= 2 || kind == QLatin1String("VTIMEZONE"))) {
                (stack.contains(QLatin1String("VEVENT")) ? current : zones)
                    += QStringLiteral("</%1>").arg(kind.toLower());
            }
            continue;
        }
        // METHOD counts only at the top level, outside nested components. Properties that belong
        // neither there nor to an event or time zone are dropped.
        if (stack.size() == 1 && line.name == QLatin1String("METHOD")) {
            method = line.value.trimmed().toUpper();
        } else if (stack.contains(QLatin1String("VEVENT"))) {
            current += element(line);
        } else if (stack.contains(QLatin1String("VTIMEZONE"))) {
            zones += element(line);
        }
    }
    // Built after the loop, so that a METHOD or VTIMEZONE standing after an event still reaches
    // it. The three values are filled in with one arg call, which keeps a "%1" in an event's text
    // from being taken for a place marker.
    QStringList stored;
    for (const QString& event : qAsConst(events)) {
        stored << QStringLiteral("<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" "
                                 "method=\"%1\">%2<vevent>%3</vevent></vCalendar></iCalendar>")
                      .arg(escaped(method), zones, event);
    }
    return stored;
}

} // namespace XimssTest
