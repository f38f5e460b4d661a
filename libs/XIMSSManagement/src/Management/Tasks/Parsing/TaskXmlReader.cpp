/*
 * Turns the XML of a to-do into a Task in one forward pass, without building a tree. The main loop
 * visits start elements and picks a branch by name, while small helpers read date-times, users,
 * unsigned numbers and attachments and report a bad value through an empty optional or false. The
 * loop then decides whether that ends the whole task or just drops the part. Loop and helpers move
 * the same stream reader, so where a helper leaves it matters to the loop. Two lighter functions
 * tell whether a text may hold a to-do and which method a calendar carries.
 */
#include "Tasks/Parsing/TaskXmlReader.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Tasks/Parsing/TaskAttendeeXml_p.h"

#include <QXmlStreamReader>

#include <limits>

namespace Tasks {

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

// The comparison with this day is a strict less-than: 1980-01-01 itself is kept, 1979-12-31 reads
// as unset.
const QDate EarliestDate(1980, 1, 1);

/// "yyyyMMddTHHmmssZ" as UTC. Nothing when the text has another form; a null date-time
/// (the field stays unset) for a date before 1980.
std::optional<QDateTime> ParseDateTime(const QString& text)
{
    // The length and the two fixed letters are tested first, because the slices below cover just
    // the digits. In "20240131T093000Z" the "T" is at index 8 and the "Z" at 15, with the date in
    // 0 to 7 and the time in 9 to 14.
    if (text.size() != 16 || text.at(8) != QLatin1Char('T') || text.at(15) != QLatin1Char('Z')) {
        return std::nullopt;
    }
    // Date and time are read apart and joined as UTC, so that no local-time gap can make a
    // valid value invalid.
    const QDate date = QDate::fromString(text.left(8), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(text.mid(9, 6), QStringLiteral("HHmmss"));
    // Catches digits in the right places that name no real moment, such as 30 February or hour 24.
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    if (date < EarliestDate) {
        // This is an optional holding a null date-time, not an empty optional. The caller sees a
        // success, so "16010101T000000Z" unsets the field without failing the task.
        return QDateTime();
    }
    return QDateTime(date, time, Qt::UTC);
}

std::optional<User> ParseUser(QXmlStreamReader& reader)
{
    // Must come before the text is read: readElementText() moves the reader to the end tag, where
    // the start tag's attributes are no longer available.
    const QString realName = reader.attributes().value(QLatin1String("CN")).toString();
    QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
    if (text.startsWith(QLatin1String("MAILTO:"))) {
        text.remove(0, 7);
    }
    // A bare "MAILTO:" ends here too, being empty once its 7 characters are cut off.
    if (text.isEmpty()) {
        KLOG_WARNING(log(), "TasksParser: Email is empty!");
        return std::nullopt;
    }
    User user;
    user.userName = text;
    // A display name that merely repeats the address is stored as empty, so a non-empty realName
    // set here differs from userName.
    user.realName = realName == text ? QString() : realName;
    return user;
}

// Leaves the reader on the element's end tag and assigns the field only after a successful parse.
// The name serves the warning alone.
bool readDateTime(QXmlStreamReader& reader, const char* name, QDateTime& field)
{
    const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
    const std::optional<QDateTime> value = ParseDateTime(text);
    if (!value) {
        KLOG_WARNING(log(), "Failed to parse element '{}' ('{}') as date-time!", name, text);
        return false;
    }
    field = *value;
    return true;
}

/// Reads one "MIME" element's attachment into @p task; false when the whole task fails.
bool readMime(QXmlStreamReader& reader, Task& task)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (attributes.hasAttribute(QLatin1String("parserError"))) {
        KLOG_WARNING(log(), "Encountered 'parserError' attribute with value '{}'",
            attributes.value(QLatin1String("parserError")).toString());
        return false;
    }
    // A missing disposition compares as empty text and is passed over like any other value. The
    // reader stays on the start tag, so MIME elements nested inside this one still reach the
    // caller's loop.
    if (attributes.value(QLatin1String("disposition")) != QLatin1String("attachment")) {
        return true;
    }
    // Presence decides, not content: "Type-name" is consulted only when "Disposition-filename" is
    // absent.
    const QString name = attributes.hasAttribute(QLatin1String("Disposition-filename"))
        ? attributes.value(QLatin1String("Disposition-filename")).toString()
        : attributes.value(QLatin1String("Type-name")).toString();
    if (name.isEmpty()) {
        KLOG_WARNING(log(), "Failed to parse MIME name: both 'Disposition-filename' and 'Type-name' are missing!");
        return true;
    }
    const QString sizeText = attributes.value(QLatin1String("estimatedSize")).toString();
    // The conversion by itself would also take a leading blank or plus sign, so the first
    // character has to be a digit.
    bool ok = !sizeText.isEmpty() && sizeText.at(0).isDigit();
    const qulonglong size = ok ? sizeText.toULongLong(&ok) : 0;
    // The size is held as a signed 64-bit number. "9223372036854775808" still fits the unsigned
    // type but would turn negative in the cast below, so that attachment is dropped.
    if (!ok || size > qulonglong(std::numeric_limits<qint64>::max())) {
        KLOG_WARNING(log(), "Failed to parse attribute 'estimatedSize' ('{}') as integer!", sizeText);
        return true;
    }
    File file;
    file.name = name;
    file.partId = attributes.value(QLatin1String("partID")).toString();
    file.size = qint64(size);
    task.files.append(file);
    return true;
}

/// An unsigned decimal: digits only, in range.
std::optional<quint32> parseUnsigned(const QString& text)
{
    // Also guards at(0) against an empty text, which is what a missing attribute yields. "+5" is
    // refused here, "4294967296" by the range check of toUInt().
    if (text.isEmpty() || !text.at(0).isDigit()) {
        return std::nullopt;
    }
    bool ok = false;
    const uint value = text.toUInt(&ok);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

} // namespace

std::optional<Task> FromFolderMessageXml(QStringView xml)
{
    QXmlStreamReader reader(xml.toString());
    Task task;
    bool vtodoSeen = false;
    while (!reader.atEnd()) {
        // Elements read as text leave the reader on their end tag, the others on their start
        // tag, whose children come next.
        reader.readNext();
        // Leaves the loop instead of returning, so that errors met here and errors met while
        // reading an element's text share the one check after it.
        if (reader.hasError()) {
            break;
        }
        if (!reader.isStartElement()) {
            continue;
        }
        // Refers to the reader's own storage, so it is compared before a branch reads on and not
        // used afterwards.
        const QStringRef name = reader.name();
        if (name == QLatin1String("folderMessage")) {
            const QString text = reader.attributes().value(QLatin1String("UID")).toString();
            // A "folderMessage" without a usable UID ends the parse, whereas a text without that
            // element, such as an invitation, goes on and leaves uid as the Task was created.
            const std::optional<quint32> uid = parseUnsigned(text);
            if (!uid) {
                KLOG_WARNING(log(), "Failed to parse element 'UID' ('{}') as integer!", text);
                return std::nullopt;
            }
            task.uid = *uid;
        } else if (name == QLatin1String("vtodo")) {
            // This is the attribute of "vtodo", a flag, and unrelated to the "organizer" element
            // handled below. A missing attribute means false.
            task.isOrganizer = reader.attributes().value(QLatin1String("organizer")) == QLatin1String("yes");
            vtodoSeen = true;
        } else if (name == QLatin1String("uid")) {
            task.taskUid = reader.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (name == QLatin1String("sequence")) {
            const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
            const std::optional<quint32> sequence = parseUnsigned(text);
            if (!sequence) {
                KLOG_WARNING(log(), "Failed to parse element 'sequence' ('{}') as integer!", text);
                return std::nullopt;
            }
            task.sequence = sequence;
        } else if (name == QLatin1String("organizer")) {
            // On failure the organizer keeps its former value and the task lives on. An unreadable
            // attendee, in contrast, ends the parse.
            const std::optional<User> user = ParseUser(reader);
            if (user) {
                task.organizer = *user;
            } else {
                KLOG_WARNING(log(), "Failed to parse element 'organizer'!");
            }
        } else if (name == QLatin1String("attendee")) {
            const std::optional<Kestrune::Calendars::Attendee> attendee = internal::readAttendee(reader);
            if (!attendee) {
                KLOG_WARNING(log(), "Failed to parse element 'attendee'!");
                return std::nullopt;
            }
            task.participants.append(*attendee);
        } else if (name == QLatin1String("description")) {
            task.description = reader.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (name == QLatin1String("summary")) {
            task.subject = reader.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (name == QLatin1String("percent-complete")) {
            const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
            const std::optional<quint32> percent = parseUnsigned(text);
            if (!percent) {
                KLOG_WARNING(log(), "Failed to parse element 'percent-complete' ('{}') as integer!", text);
                return std::nullopt;
            }
            task.completed = quint8(*percent & 0xFF);
        } else if (name == QLatin1String("created")) {
            if (!readDateTime(reader, "created", task.createdAt)) {
                return std::nullopt;
            }
        } else if (name == QLatin1String("dtstamp")) {
            if (!readDateTime(reader, "dtstamp", task.dtStamp)) {
                return std::nullopt;
            }
        } else if (name == QLatin1String("dtstart")) {
            if (!readDateTime(reader, "dtstart", task.startAt)) {
                return std::nullopt;
            }
        } else if (name == QLatin1String("lastModified")) {
            if (!readDateTime(reader, "lastModified", task.lastModified)) {
                return std::nullopt;
            }
        } else if (name == QLatin1String("due")) {
            if (!readDateTime(reader, "due", task.endAt)) {
                return std::nullopt;
            }
        } else if (name == QLatin1String("priority")) {
            const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
            // Unlike the unsigned fields, a leading minus is allowed: "-1" is read, "+1" is
            // refused, and a lone "-" fails in toInt().
            bool ok = !text.isEmpty() && (text.at(0).isDigit() || text.at(0) == QLatin1Char('-'));
            const int value = ok ? text.toInt(&ok) : 0;
            if (!ok) {
                KLOG_WARNING(log(), "Failed to parse element 'priority' ('{}') as integer!", text);
                return std::nullopt;
            }
            task.priority = static_cast<Priority>(value);
        } else if (name == QLatin1String("MIME")) {
            if (!readMime(reader, task)) {
                return std::nullopt;
            }
        }
    }
    // Also true for a text that breaks off early, since the reader reports a premature end as an
    // error. The fields gathered so far are then discarded.
    if (reader.hasError()) {
        KLOG_WARNING(log(), "Failed to parse XML due to '{}'!", reader.errorString());
        return std::nullopt;
    }
    if (!vtodoSeen) {
        KLOG_WARNING(log(), "Parsing failed! Reason: 'vtodo' object is missing!");
        return std::nullopt;
    }
    return task;
}

bool MayHoldTask(QStringView text)
{
    // The tag is left open in the search because attributes may follow the name. It is a plain
    // text search, so a hit does not prove that a task can be parsed.
    return text.contains(QLatin1String("<vtodo"));
}

std::optional<Method> GetMethodFromVCalendarXml(QStringView xml)
{
    QXmlStreamReader reader(xml.toString());
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            return std::nullopt;
        }
        // A "vCalendar" without the attribute does not end the search; the loop goes on to the
        // next one.
        if (!reader.isStartElement() || reader.name().compare(QLatin1String("vCalendar"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            if (attribute.name() == QLatin1String("method")) {
                // The first match decides and its conversion is returned as it is. The rest of the
                // text is not read, so an error further on goes unnoticed.
                return methodFromString(attribute.value());
            }
        }
    }
    return std::nullopt;
}

} // namespace Tasks
