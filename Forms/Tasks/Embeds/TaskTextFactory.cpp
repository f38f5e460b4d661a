/*
 * Builds the HTML that stands for a task mail in the reader. canHandle() parses the task into
 * context.data, and create() reads it back and assembles a tree of elements, a heading and then a
 * table, which is turned into a string at the very end. The helpers share one convention: an empty
 * value means that the table gets no row for it.
 */
#include "Forms/Tasks/Embeds/TaskTextFactory.h"

#include "Forms/Tasks/Embeds/TaskDay.h"
#include "Forms/Tasks/Embeds/TaskMailBody.h"
#include "Utils/HtmlElement.h"
#include "Utils/HtmlUtils.h"
#include "Utils/StringUtils.h"

#include <QLocale>
#include <QStringList>

namespace TasksUi {

namespace {

using AppUtils::HTML::Element;

QString escaped(const QString& text)
{
    return AppUtils::HTML::replaceSpecialSymbolsToHtml(text);
}

// An invalid time gives an empty string, and addRow() then leaves the whole row out. Without an
// AM/PM mark "h" counts 24 hours and adds no leading zero: 9:05, 14:30.
QString shownTime(const QDateTime& time)
{
    if (!time.isValid()) {
        return {};
    }
    return QLocale().toString(time.toTimeZone(TaskApplicationZone()), QStringLiteral("d MMM yyyy, h:mm"));
}

/// @p element with the inline style @p style.
Element styled(const QString& tag, const QString& style, const QString& text = QString())
{
    Element element(tag, text);
    element.attributes.insert(QStringLiteral("style"), style);
    return element;
}

// Appends a row of two cells, or nothing when the label or the value is empty. The value may hold
// markup, such as the name anchors, so the caller has to pass text of the task through escaped()
// first.
void addRow(Element& table, const QString& label, const QString& value)
{
    if (label.isEmpty() || value.isEmpty()) {
        return;
    }
    // The cells must go into the element that add() returns, which is the row inside the table.
    Element& row = table.add(Element(QStringLiteral("tr")));
    row.add(styled(QStringLiteral("td"),
        QStringLiteral(
            "font-family: 'Open Sans'; font-size: 14px; min-width: 100px; vertical-align: top; line-height: 19px;"),
        label));
    row.add(styled(
        QStringLiteral("td"), QStringLiteral("font-family: 'Open Sans'; font-size: 14px; line-height: 19px"), value));
}

/// 12 random letters and digits: an id the reader's page can hold twice without a clash.
QString elementId()
{
    return StringUtils::generateString(
        StringUtils::Lowercase | StringUtils::Uppercase | StringUtils::NonZeroDigits | StringUtils::Zero, 12);
}

// Just the opening tag: whoever puts it in front of a name has to append the closing one.
const QString NameLinkStart = QStringLiteral("<a style=\"font-weight: 600; line-height: 22px;\">");

} // namespace

bool TaskTextFactory::canHandle(const QByteArray& body, Context& context) const
{
    return AppendTaskOfBody(body, context.data);
}

QString TaskTextFactory::create(Context context) const
{
    const Tasks::Task task = FirstTaskOf(context.data);

    Element root(QStringLiteral("div"));
    root.attributes.insert(QStringLiteral("id"), QStringLiteral("mrln-event-info-") + elementId());
    Element& head = root.add(Element(QStringLiteral("div")));
    head.add(styled(QStringLiteral("p"),
        QStringLiteral("font-weight: 500; font-size: 16px; height: 25px; line-height: 19px; margin: 24;"),
        escaped(task.subject)));
    Element& table = root.add(styled(QStringLiteral("table"), QStringLiteral("border-spacing: 0px 12px; margin: 24;")));

    // The user name stands in for a missing real name. It is chosen before escaping, so either one
    // is escaped below.
    const QString organizer = task.organizer.realName.isEmpty() ? task.organizer.userName : task.organizer.realName;
    addRow(table, tr("Organizer:"), NameLinkStart + escaped(organizer) + QStringLiteral("</a>"));
    addRow(table, tr("Starts:"), shownTime(task.startAt));
    addRow(table, tr("Ends:"), shownTime(task.endAt));
    // The names are separated, so that the reader does not run them together, and each
    // carries the style itself: a browser ends the outer anchor where an inner one starts.
    QStringList names;
    for (const auto& participant : task.participants) {
        names << NameLinkStart + escaped(participant.getAddress().realNameOrPeer()) + QStringLiteral("</a>");
    }
    addRow(table, tr("Attendees:"), NameLinkStart + names.join(QStringLiteral(", ")) + QStringLiteral("</a>"));
    // A task without a description gets no such row, because the escaped empty text stays empty.
    addRow(table, tr("Description:"), escaped(task.description));
    return root.build();
}

} // namespace TasksUi
