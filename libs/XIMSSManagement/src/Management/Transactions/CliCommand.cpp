#include "Transactions/CliCommand.h"

CliCommand::~CliCommand() = default;

QString CliCommand::toXml() const
{
    return QStringLiteral("%1 %2").arg(name(), params());
}

QString CliCommand::escapeQuoted(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            escaped.append(QLatin1Char('\\'));
        }
        escaped.append(c);
    }
    return escaped;
}

bool CliCommand::isQuotable(const QString& value)
{
    for (const QChar c : value) {
        if (c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}
