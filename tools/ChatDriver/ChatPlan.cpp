/*
 * Turns the text of a chat plan into a list of actions and back. Reading is strict: one bad line
 * refuses the whole plan, so a caller never gets part of one. Writing produces the same
 * tab-separated layout, so its output can be read again, with comments and empty lines gone.
 * Nothing is escaped either way, so a field must hold no tab or line break.
 */
#include "ChatPlan.h"

#include <QFile>
#include <QStringList>

namespace {

const QLatin1Char Tab('\t');

} // namespace

std::optional<ChatPlan> ChatPlan::parse(const QString& text)
{
    ChatPlan plan;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // A line of blanks or tabs alone counts as empty, but "#" must be the very first
        // character. Fields are not trimmed.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList fields = line.split(Tab);
        const QString& word = fields.value(0);
        Action action;
        // value() gives an empty string for a missing field, so short lines are safe to read here
        // and are refused by the field counts below.
        action.chat = fields.value(1);
        action.text = fields.value(2);
        action.argument = fields.value(3);
        if (action.chat.isEmpty()) {
            return std::nullopt;
        }
        // Counts fields, not content: "send", a chat and a final tab make three fields and send an
        // empty text, while without that tab the line is refused.
        if (word == QLatin1String("send") && fields.size() == 3) {
            action.kind = Kind::Send;
        } else if (word == QLatin1String("edit") && fields.size() == 4) {
            action.kind = Kind::Edit;
        } else if (word == QLatin1String("delete") && (fields.size() == 3 || fields.size() == 4)) {
            action.kind = Kind::Delete;
            action.everyone = action.argument == QLatin1String("everyone");
            if (fields.size() == 4 && !action.everyone) {
                return std::nullopt;
            }
            // The flag now carries this, so argument stays empty for every deletion.
            action.argument.clear();
        } else if (word == QLatin1String("forward") && fields.size() == 4) {
            action.kind = Kind::Forward;
        } else if (word == QLatin1String("type") && fields.size() == 2) {
            action.kind = Kind::Type;
        } else if (word == QLatin1String("group") && fields.size() == 3) {
            action.kind = Kind::Group;
        } else {
            return std::nullopt;
        }
        plan.actions << action;
    }
    return plan;
}

// An unreadable file and a malformed plan both give nullopt.
std::optional<ChatPlan> ChatPlan::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()));
}

QString ChatPlan::toText() const
{
    QStringList lines;
    for (const Action& action : actions) {
        switch (action.kind) {
        case Kind::Send:
            lines << QStringList { QStringLiteral("send"), action.chat, action.text }.join(Tab);
            break;
        case Kind::Edit:
            lines << QStringList { QStringLiteral("edit"), action.chat, action.text, action.argument }.join(Tab);
            break;
        case Kind::Delete:
            lines << (action.everyone
                    ? QStringList { QStringLiteral("delete"), action.chat, action.text, QStringLiteral("everyone") }
                    : QStringList { QStringLiteral("delete"), action.chat, action.text })
                         .join(Tab);
            break;
        case Kind::Forward:
            lines << QStringList { QStringLiteral("forward"), action.chat, action.text, action.argument }.join(Tab);
            break;
        case Kind::Type:
            lines << QStringList { QStringLiteral("type"), action.chat }.join(Tab);
            break;
        case Kind::Group:
            lines << QStringList { QStringLiteral("group"), action.chat, action.text }.join(Tab);
            break;
        }
    }
    // An empty plan becomes a single line break, which parses back to an empty plan.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
