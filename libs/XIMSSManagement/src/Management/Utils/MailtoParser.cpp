/*
 * Splits a mailto link into address lists, attachment paths, subject and body. The query is cut at
 * its separators while still percent-encoded, and values are decoded afterwards, each in the way
 * its field needs. Results go straight into the members, so they are meaningful only after parse()
 * has returned true.
 */
#include "Utils/MailtoParser.h"

#include <QUrl>
#include <QVector>

namespace {

// A plus sign stays a plus sign, which addresses with a "+" in the local part depend on.
QString decoded(QStringView encoded)
{
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

/// The decoded address list of one field: split at commas outside double quotes
/// and angle brackets (a display name may hold a comma), items trimmed, empty
/// items dropped.
QStringList addressList(QStringView encoded)
{
    // Decoding comes first, so quotes and brackets written as percent codes protect their commas
    // too, and a comma written as "%2C" separates. The text "A, B" <x>, y gives two items, the
    // first with its comma.
    const QString text = decoded(encoded);
    QStringList result;
    QString current;
    bool quoted = false;
    bool escaped = false;
    int angle = 0;
    const auto flush = [&result, &current]() {
        const QString item = current.trimmed();
        if (!item.isEmpty()) {
            result.append(item);
        }
        current.clear();
    };
    for (const QChar c : text) {
        // The character after a backslash inside quotes is taken literally, so an escaped quote
        // does not end the quoted name.
        if (escaped) {
            escaped = false;
        } else if (quoted && c == QLatin1Char('\\')) {
            escaped = true;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('<')) {
            ++angle;
        } else if (!quoted && c == QLatin1Char('>')) {
            // Held at zero, since a stray ">" would otherwise make the depth negative and stop
            // later commas from splitting.
            angle = qMax(0, angle - 1);
        } else if (!quoted && angle == 0 && c == QLatin1Char(',')) {
            flush();
            continue;
        }
        current.append(c);
    }
    // The last item has no comma after it to trigger the flush.
    flush();
    return result;
}

/// A decoded item of the "attachment" field as a local path: a file URL gives
/// its local file, anything else is taken as a path.
QString attachmentPath(const QString& item)
{
    if (item.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        return QUrl(item).toLocalFile();
    }
    return item;
}

struct Field
{
    QString name;
    // Still percent-encoded, and a view into the link text, so it must not outlive the parse()
    // call.
    QStringView value;
};

} // namespace

bool MailtoParser::parse(QString link)
{
    const QString scheme = QStringLiteral("mailto:");
    if (!link.startsWith(scheme)) {
        return false;
    }
    QStringView rest = QStringView(link).mid(scheme.size());
    // The fragment goes first, so that a "?" behind the "#" is not taken for the start of the
    // query.
    const int fragment = rest.indexOf(QLatin1Char('#'));
    if (fragment >= 0) {
        rest = rest.left(fragment);
    }
    const int queryStart = rest.indexOf(QLatin1Char('?'));
    const QStringView to = queryStart < 0 ? rest : rest.left(queryStart);
    const QStringView query = queryStart < 0 ? QStringView() : rest.mid(queryStart + 1);

    QVector<Field> fields;
    // Split before decoding: "subject=A%26B&cc=x" gives two fields, and the subject keeps its "&".
    for (const QStringView item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first "=" separates, so "body=a=b" has the value "a=b". An item without one
        // becomes a field with an empty value.
        const int equals = item.indexOf(QLatin1Char('='));
        const QStringView name = equals < 0 ? item : item.left(equals);
        fields.append({ decoded(name).trimmed().toLower(), equals < 0 ? QStringView() : item.mid(equals + 1) });
    }

    // Addresses before the "?" lead the list, and those of "to" fields follow in link order.
    m_recipients = addressList(to);
    m_cc.clear();
    m_bcc.clear();
    m_attachmentPaths.clear();
    QVector<QStringView> subjects;
    QVector<QStringView> bodies;
    for (const Field& field : qAsConst(fields)) {
        if (field.name == QLatin1String("to")) {
            m_recipients += addressList(field.value);
        } else if (field.name == QLatin1String("cc")) {
            m_cc += addressList(field.value);
        } else if (field.name == QLatin1String("bcc")) {
            m_bcc += addressList(field.value);
        } else if (field.name == QLatin1String("attachment")) {
            // Unlike the address lists, this splits before decoding, so a path can hold a comma
            // written as "%2C": "a%2Cb,c" gives "a,b" and "c".
            for (const QStringView item : field.value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString path = attachmentPath(decoded(item).trimmed());
                if (!path.isEmpty()) {
                    m_attachmentPaths.append(path);
                }
            }
        } else if (field.name == QLatin1String("subject")) {
            subjects.append(field.value);
        } else if (field.name == QLatin1String("body")) {
            bodies.append(field.value);
        }
    }

    m_subject.clear();
    // A repeated subject or body rejects the link, although the address and path lists have been
    // replaced by then.
    if (subjects.size() > 1) {
        return false;
    }
    if (subjects.size() == 1) {
        m_subject = decoded(subjects.first());
    }
    m_body.clear();
    if (bodies.size() > 1) {
        return false;
    }
    if (bodies.size() == 1) {
        m_body = decoded(bodies.first());
    }
    return true;
}
