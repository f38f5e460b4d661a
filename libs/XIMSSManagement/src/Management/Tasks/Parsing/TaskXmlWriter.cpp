/*
 * Writes a task as nested calendar elements straight into a caller's stream writer, followed by
 * its attachment parts. Each level opens its element, adds its attributes and then calls the next
 * level inside its own scope, so C++ block scopes mirror the XML nesting. The fields use the
 * element names and text forms that the task reader understands, and small helpers format
 * date-times and priorities and leave out what is unset.
 */
#include "Tasks/Parsing/TaskXmlWriter.h"

#include "Tasks/Parsing/TaskAttendeeXml_p.h"
#include "Transactions/XmlElementWriter.h"

namespace Tasks {

namespace {

QString DateTimeToXmlString(const QDateTime& value)
{
    // Converts to UTC first, because the "Z" is just a literal in the pattern. 10:30 at UTC+2 on
    // 31 January 2024 becomes "20240131T083000Z", the 16-character form ParseDateTime() accepts.
    return value.toUTC().toString(QStringLiteral("yyyyMMddThhmmssZ"));
}

QString PriorityToXmlString(Priority priority)
{
    return QString::number(static_cast<int>(priority));
}

void writeTextElement(QXmlStreamWriter& writer, const QString& name, const QString& text)
{
    // The element spans the scope of this named object, so the text has to be written while it
    // lives.
    XmlElementWriter element(writer, name);
    writer.writeCharacters(text);
}

void writeDateTime(QXmlStreamWriter& writer, const QString& name, const QDateTime& value)
{
    if (value.isValid()) {
        writeTextElement(writer, name, DateTimeToXmlString(value));
    }
}

void WriteVTodo(QXmlStreamWriter& writer, const Task& task)
{
    XmlElementWriter vtodo(writer, QStringLiteral("vtodo"));
    // Attributes have to precede the first child element or text; the stream writer accepts them
    // only while the start tag is open.
    writer.writeAttribute(QStringLiteral("recurrence"), QStringLiteral("no"));
    if (task.isOrganizer) {
        writer.writeAttribute(QStringLiteral("organizer"), QStringLiteral("yes"));
    }
    if (!task.taskUid.isEmpty()) {
        writeTextElement(writer, QStringLiteral("uid"), task.taskUid);
    }
    writeDateTime(writer, QStringLiteral("created"), task.createdAt);
    writeDateTime(writer, QStringLiteral("dtstamp"), task.dtStamp);
    writeDateTime(writer, QStringLiteral("dtstart"), task.startAt);
    writeDateTime(writer, QStringLiteral("due"), task.endAt);
    {
        // The extra block ends "organizer" before "summary" starts; without it the following
        // fields would nest inside. The element is written even without an address, then as a bare
        // "MAILTO:" with no CN, which the reader drops with a warning while keeping the task.
        XmlElementWriter organizer(writer, QStringLiteral("organizer"));
        if (!task.organizer.userName.isEmpty()) {
            writer.writeAttribute(QStringLiteral("CN"), task.organizer.realName);
        }
        writer.writeCharacters(QStringLiteral("MAILTO:") + task.organizer.userName);
    }
    // Written even when empty, unlike the description.
    writeTextElement(writer, QStringLiteral("summary"), task.subject);
    if (!task.description.isEmpty()) {
        writeTextElement(writer, QStringLiteral("description"), task.description);
    }
    // Tests whether a value is held, not whether it is non-zero, so 0 percent is written.
    if (task.completed) {
        writeTextElement(writer, QStringLiteral("percent-complete"), QString::number(*task.completed));
    }
    if (task.sequence) {
        // A held 3 goes out as 4. The task itself is constant here and keeps 3.
        writeTextElement(writer, QStringLiteral("sequence"), QString::number(quint32(*task.sequence + 1)));
    }
    if (task.priority) {
        writeTextElement(writer, QStringLiteral("priority"), PriorityToXmlString(*task.priority));
    }
    for (const Kestrune::Calendars::Attendee& attendee : task.participants) {
        internal::writeAttendee(writer, attendee);
    }
}

void WriteVCalendar(QXmlStreamWriter& writer, const Task& task, Method method)
{
    XmlElementWriter vcalendar(writer, QStringLiteral("vCalendar"));
    writer.writeAttribute(QStringLiteral("method"), methodToString(method));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    WriteVTodo(writer, task);
}

void WriteICalendar(QXmlStreamWriter& writer, const Task& task, Method method)
{
    XmlElementWriter icalendar(writer, QStringLiteral("iCalendar"));
    WriteVCalendar(writer, task, method);
}

} // namespace

void WriteTaskToXml(QXmlStreamWriter& writer, const Task& task, Method method,
    const std::optional<Kestrune::Mail::MimeCollection>& files)
{
    // The parts come after "iCalendar" has been closed, so they are its siblings and not its
    // children.
    WriteICalendar(writer, task, method);
    WriteFiles(writer, files);
}

void WriteFiles(QXmlStreamWriter& writer, const std::optional<Kestrune::Mail::MimeCollection>& files)
{
    if (!files) {
        return;
    }
    if (files->isEmpty()) {
        XmlElementWriter noMime(writer, QStringLiteral("noMIME"));
        return;
    }
    for (const Kestrune::Mail::MIME& part : *files) {
        part.applyToXML(writer);
    }
}

} // namespace Tasks
