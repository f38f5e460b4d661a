/*
 * Parses and cleans short texts: addresses with display names, host and port pairs, recipient
 * lists, names to be shown; it also generates random strings. The functions share no mutable
 * state, and most regular expressions are local statics, built on first use. The public generators
 * only choose an alphabet and all end in generateRandomStringHelper(), which checks the arguments.
 */
#include "Utils/StringUtils.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QRegularExpressionMatch>
#include <algorithm>
#include <cstring>

namespace {

// Drops one trailing recipient separator and trims.
QString closeRecipientEntry(QString entry)
{
    // One is enough: each piece from parseAddressesText() ends in at most one separator, and those
    // inside a quoted name must stay.
    static const QRegularExpression trailingSeparator(QStringLiteral("[,;/]$"));
    if (trailingSeparator.match(entry).hasMatch()) {
        entry.chop(1);
    }
    return entry.trimmed();
}

} // namespace

void StringUtils::parsePeerAndRealName(const QString& text, QString& peer, QString& realName)
{
    if (text.isEmpty()) {
        peer.clear();
        realName.clear();
        return;
    }

    // This is the result for a text without an address in angle brackets: all of it is the peer
    // and the name is empty.
    peer = text;
    realName.clear();

    static const QRegularExpression addressExpression(QStringLiteral(R"(["']?(.*?)["']?\s*?"?<(.+?)>"?)"));
    const QRegularExpressionMatch match = addressExpression.match(text);
    if (match.hasMatch()) {
        realName = match.captured(1);
        peer = match.captured(2);
    }
    // The exact lower-case word counts as no name; "None" is kept.
    if (realName == QLatin1String("none")) {
        realName.clear();
    }
}

QString StringUtils::parsePeer(const QString& text)
{
    QString peer;
    QString realName;
    parsePeerAndRealName(text, peer, realName);
    return peer;
}

QString StringUtils::parseNameFromPeer(const QString& peer)
{
    const int at = peer.indexOf(QLatin1Char('@'));
    return at < 0 ? peer : peer.left(at);
}

QString StringUtils::parseServerFromPeer(const QString& peer)
{
    // Without an "@" the whole text comes back, just as from parseNameFromPeer(), so the two
    // results are then equal.
    const int at = peer.indexOf(QLatin1Char('@'));
    return at < 0 ? peer : peer.mid(at + 1);
}

bool StringUtils::tryParseHostAndPort(const QString& text, QString& host, int& port)
{
    // An empty text leaves both outputs untouched, while later failures have already reset them.
    if (text.isEmpty()) {
        return false;
    }
    port = 0;
    host.clear();

    // The host part is greedy and runs to the last colon with a digit after it: "[::1]:5060" gives
    // "[::1]" and 5060.
    static const QRegularExpression hostAndPort(
        QStringLiteral(R"((?<%1>.*):(?<%2>\d+))").arg(QStringLiteral("host"), QStringLiteral("port")));
    const QRegularExpressionMatch match = hostAndPort.match(text);
    if (!match.hasMatch()) {
        return false;
    }
    host = match.captured(QStringLiteral("host")).trimmed();
    if (host.isEmpty()) {
        return false;
    }
    bool ok = false;
    // Fails when the digits overflow an int; host is already filled by then, so callers must go by
    // the return value.
    port = match.captured(QStringLiteral("port")).toInt(&ok);
    return ok;
}

QString StringUtils::parseDomain(const QString& text)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? text : text.left(colon);
}

bool StringUtils::isValidContactsGroupName(const QString& name)
{
    // Needed because the pattern below repeats with "*" and would accept an empty name.
    if (name.isEmpty()) {
        return false;
    }
    // \z rather than $: the whole name must match, and $ would also accept a
    // name that ends in a line feed.
    static const QRegularExpression groupName(
        QStringLiteral(R"(^[\w_\-. +]*\z)"), QRegularExpression::UseUnicodePropertiesOption);
    return groupName.match(name).hasMatch();
}

// Cuts the text at every separator, then glues pieces together again while a quote is open. From
// "Doe, Ann" <a@b>; c@d come three pieces; the first holds one quote and waits for the second,
// which closes it, so the entries are "Doe, Ann" <a@b> and c@d.
QStringList StringUtils::parseAddressesText(const QString& text)
{
    // Pieces keep their separator at the end; the rest after the last
    // separator is one more (possibly empty) piece.
    static const QRegularExpression separator(QStringLiteral("[,;/]"));
    QStringList pieces;
    int start = 0;
    for (auto it = separator.globalMatch(text); it.hasNext();) {
        const int end = it.next().capturedEnd();
        pieces.append(text.mid(start, end - start));
        start = end;
    }
    pieces.append(text.mid(start));

    static const QRegularExpression quoteExpression(QStringLiteral(R"((["']))"));
    QStringList result;
    QString accumulator;
    bool insideQuotes = false;
    QChar quote = QLatin1Char('"');
    for (const QString& piece : qAsConst(pieces)) {
        accumulator += piece;
        bool closeEntry = false;
        if (!insideQuotes) {
            // The first quote character in the piece decides which kind is counted until the entry
            // closes, so the apostrophe in "O'Neil, Ann" does not end the double-quoted name.
            const QRegularExpressionMatch match = quoteExpression.match(piece);
            quote = match.hasMatch() ? match.captured(1).at(0) : QChar(QLatin1Char('"'));
            if (piece.count(quote) % 2 == 0) {
                closeEntry = true;
            } else {
                insideQuotes = true;
            }
        } else if (piece.count(quote) % 2 == 1) {
            closeEntry = true;
            insideQuotes = false;
        }
        // Empty pieces become entries too: "a@b;" gives "a@b" and an empty string, and an empty
        // text gives one empty entry. Callers must expect them.
        if (closeEntry) {
            result.append(closeRecipientEntry(accumulator));
            accumulator.clear();
        }
    }

    if (!accumulator.isEmpty()) {
        // An unclosed quote keeps the rest of the text in one entry.
        QString entry = closeRecipientEntry(accumulator);
        static const QRegularExpression wholeQuoted(QStringLiteral(R"(^".*"$)"));
        if (wholeQuoted.match(entry).hasMatch()) {
            entry = entry.mid(1, entry.size() - 2);
        }
        result.append(entry.trimmed());
    }
    return result;
}

// Judges just the last line, the bytes after the last line feed: for "xx\nQUJD" that is "QUJD".
// Data that ends in a line feed leaves an empty line and gives false.
bool StringUtils::testBase64(const char* data, std::size_t length)
{
    if (!data || length == 0) {
        return false;
    }
    std::size_t lineStart = 0;
    for (std::size_t i = length; i > 0; --i) {
        if (data[i - 1] == '\n') {
            lineStart = i;
            break;
        }
    }
    const char* line = data + lineStart;
    // The search is bounded by the length, so the data need not end in a NUL; if there is one, the
    // line stops before it.
    const void* nul = std::memchr(line, '\0', length - lineStart);
    const std::size_t lineLength
        = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - line) : length - lineStart;
    if (lineLength == 0) {
        return false;
    }

    // Accepts whole groups of four, the last of which may be padded: "QUI=" passes, "QUI" does
    // not.
    static const QRegularExpression base64(
        QStringLiteral(R"(^([A-Za-z0-9\+\/]{4})*([A-Za-z0-9\+\/]{3}=|[A-Za-z0-9\+\/]{2}==)?$)"));
    return base64.match(QString::fromLatin1(line, static_cast<int>(lineLength))).hasMatch();
}

// Each flag adds its symbols to the alphabet, without a promise that every chosen kind appears in
// the result. All five give 26 + 26 + 1 + 9 + 2 = 64 symbols, or 6 bits a character. With no flag
// the alphabet is empty and the helper returns an empty string.
QString StringUtils::generateString(AcceptedSymbols symbols, int length)
{
    QString alphabet;
    if (symbols.testFlag(Lowercase)) {
        alphabet += QLatin1String("abcdefghijklmnopqrstuvwxyz");
    }
    if (symbols.testFlag(Uppercase)) {
        alphabet += QLatin1String("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
    if (symbols.testFlag(Zero)) {
        alphabet += QLatin1Char('0');
    }
    if (symbols.testFlag(NonZeroDigits)) {
        alphabet += QLatin1String("123456789");
    }
    if (symbols.testFlag(Special)) {
        alphabet += QLatin1String("-=");
    }
    return generateRandomStringHelper(length, MaxGeneratedLength, alphabet);
}

QString StringUtils::generateRandomString(int length)
{
    return generateString(Lowercase | Uppercase | NonZeroDigits | Zero | Special, length);
}

QString StringUtils::generateRandomDigitString(int length)
{
    return generateString(NonZeroDigits | Zero, length);
}

// Every rejected argument logs a warning and gives an empty string, so callers must treat an empty
// result as a failure.
QString StringUtils::generateRandomStringHelper(int length, int maxLength, const QString& pattern)
{
    if (length <= 0) {
        LibAssertion::warnInputArgument("length", "' less or equal zero!");
        return {};
    }
    if (maxLength <= 0) {
        LibAssertion::warnInputArgument("maxLength", "' less or equal zero!");
        return {};
    }
    if (maxLength < length) {
        qWarning() << "Input argument '"
                   << "length"
                   << "' greater then max length '" << maxLength << "'!";
        return {};
    }
    if (pattern.isEmpty()) {
        LibAssertion::warnInputArgument("pattern", "' is null or empty!");
        return {};
    }

    // These strings become share passwords and device-binding codes: draw from
    // the operating system's cryptographic source (thread-safe, unpredictable),
    // never from a seeded pseudo-random sequence.
    QRandomGenerator* generator = QRandomGenerator::system();
    QString result;
    result.reserve(length);
    for (int i = 0; i < length; ++i) {
        // The upper limit is exclusive: an alphabet of 64 gives indexes 0 to 63, each equally
        // likely. A symbol repeated in the pattern would be drawn more often.
        result.append(pattern.at(static_cast<int>(generator->bounded(static_cast<quint32>(pattern.size())))));
    }
    return result;
}

bool CompareIgnoringCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool CompareRespectingCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseSensitive) == 0;
}

// Removes the invisible marks, embeddings, overrides and isolates that change the direction of
// text. With U+202E before it, "gpj.exe" would be displayed as "exe.jpg".
QString WithoutBidiControls(const QString& text)
{
    const auto isControl = [](QChar c) {
        const ushort u = c.unicode();
        return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E)
            || (u >= 0x2066 && u <= 0x2069);
    };
    if (std::none_of(text.cbegin(), text.cend(), isControl)) {
        return text;
    }
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (!isControl(c)) {
            shown.append(c);
        }
    }
    return shown;
}

QString IsolatedName(const QString& text)
{
    // Stripping comes first because a U+2069 within the name would close the isolate early. An
    // empty name stays empty, without the two wrapping characters, so callers can still test for
    // it.
    const QString bare = WithoutBidiControls(text);
    return bare.isEmpty() ? bare : QChar(0x2068) + bare + QChar(0x2069);
}

namespace AppUtils::RegularExpressions {

QRegularExpression DomainNameExpression()
{
    return QRegularExpression(
        QStringLiteral(R"((?!(w+)\.)\w*(?:\w+\.)+\w+)"), QRegularExpression::CaseInsensitiveOption);
}

} // namespace AppUtils::RegularExpressions

// Reads exactly count ASCII digits: from 5 with count 2, "2024-05" gives 5; any other character
// gives -1. The range must lie inside the text, as at() needs a valid index, and up to nine digits
// are sure to fit the int.
int StringUtils::digitsAt(const QString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const ushort c = text.at(i).unicode();
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

QString StringUtils::oneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        // Tabs are control characters too, so "a\r\n\tb" becomes "a b". Ordinary blanks are not
        // merged: "a \nb" keeps its own blank and gets a second one.
        const bool breaks = c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph;
        if (breaks) {
            if (!inBreak) {
                line += QLatin1Char(' ');
            }
            inBreak = true;
            continue;
        }
        inBreak = false;
        line += c;
    }
    return line;
}
