/*
 * Runs the command line carried by a "cliExecute" request. The line is split into words, the first
 * word selects the command regardless of case, and the rest become its arguments. The one command
 * known here checks whether an account may use a given sender identity, by looking up its address
 * and name in refusal lists of the account's fixture. Success is silent: no data is added and no
 * failure is reported.
 */
#include "Handlers/Account/CliRequests.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace XimssTest {

namespace {

/// The words of a command line: bare words and quoted strings (unescaped); nothing for a
/// line with a control character or an unterminated string.
std::optional<QStringList> words(const QString& line)
{
    QStringList result;
    int i = 0;
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
        if (c == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        QString word;
        if (c == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            // The loop ends either at the closing quote or at the end of the line, and only the
            // flag tells the two apart.
            while (i < line.size()) {
                const QChar d = line.at(i++);
                if (d.category() == QChar::Other_Control)
                    return std::nullopt;
                // A backslash takes the next character literally, so \" puts a quote into the word
                // instead of ending it. A backslash that is the last character of the line is kept
                // as itself, and the string then counts as unterminated.
                if (d == QLatin1Char('\\') && i < line.size()) {
                    word.append(line.at(i++));
                } else if (d == QLatin1Char('"')) {
                    closed = true;
                    break;
                } else {
                    word.append(d);
                }
            }
            if (!closed)
                return std::nullopt;
        } else {
            // A quote ends a bare word as a space does, so ab"cd" gives the two words ab and cd.
            // The first character is neither, so each pass moves forward.
            while (i < line.size() && line.at(i) != QLatin1Char(' ') && line.at(i) != QLatin1Char('"'))
                word.append(line.at(i++));
        }
        // A quoted empty string is added as an empty word and so keeps its place among the
        // arguments.
        result << word;
    }
    return result;
}

bool listed(const Account& account, const char* key, const QString& value)
{
    // A fixture without this key gives an empty array, so nothing is refused by default. Entries
    // must match the whole value, but letter case is ignored.
    for (const QJsonValue& entry : account.fixture.value(QString::fromLatin1(key)).toArray()) {
        if (entry.toString().compare(value, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void verifyAccountIdentity(RequestContext& context, const QStringList& arguments)
{
    // The expected form is an account, the word FOR and the identity, which must be quoted if it
    // contains spaces.
    if (arguments.size() != 3 || arguments.at(1).compare(QLatin1String("FOR"), Qt::CaseInsensitive) != 0) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("syntax error"));
        return;
    }
    const Account* account = context.account();
    if (arguments.at(0) != account->userName && arguments.at(0) != account->login) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("access to that account is not permitted"));
        return;
    }
    QString name;
    QString address = arguments.at(2).trimmed();
    const int open = address.lastIndexOf(QLatin1Char('<'));
    // Splits a name from an address in angle brackets: in "Box <ab>" the bracket is at 4 and the
    // size is 8, so the name is "Box" and the address is the 8 - 4 - 2 = 2 characters from
    // position 5, "ab". Without brackets the whole text is the address and the name stays empty.
    if (open >= 0 && address.endsWith(QLatin1Char('>'))) {
        name = address.left(open).trimmed();
        address = address.mid(open + 1, address.size() - open - 2).trimmed();
    }
    // The address is checked first, so an identity refused on both counts is reported by its
    // address.
    if (listed(*account, "refusedIdentityAddresses", address)) {
        context.fail(ServerErrors::ServerFailure, QStringLiteral("not allowed From: address"));
    } else if (!name.isEmpty() && listed(*account, "refusedIdentityNames", name)) {
        context.fail(ServerErrors::ServerFailure, QStringLiteral("not allowed From: name"));
    }
}

void cliExecute(RequestContext& context)
{
    const std::optional<QStringList> line = words(context.request().text());
    // An empty or blank line parses well but has no words, and must be turned away before the
    // first word is read.
    if (!line || line->isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("syntax error"));
        return;
    }
    if (line->constFirst().compare(QLatin1String("VERIFYACCOUNTIDENTITY"), Qt::CaseInsensitive) == 0) {
        verifyAccountIdentity(context, line->mid(1));
        return;
    }
    context.fail(ServerErrors::BadRequest, QStringLiteral("unknown command"));
}

} // namespace

void registerCliRequests(HandlerTable& table)
{
    table.add(QStringLiteral("cliExecute"), cliExecute);
}

} // namespace XimssTest
