/*
 * Answers directory searches over two sources seen as one list: entries built from the accounts on
 * each request, followed by the stored directory entries. A filter text is parsed into a tree, and
 * an entry is sent when it lies under the base name and matches that tree. Results are cut into
 * pages whose cookie holds the number of matches sent so far. A short list of resume points in the
 * shared state lets the next page start where the last one stopped, and a full scan gives the page
 * when no point fits. The stored entries come from a fixture or from a seeded generator.
 */
#include "XimssTestServer/DirectoryStore.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonObject>
#include <QRandomGenerator>

#include <optional>

namespace XimssTest {

// The first attribute of that name wins. A missing attribute and an empty one both give an empty
// string, so callers cannot tell them apart.
QString DirectoryEntry::value(const QString& name) const
{
    for (const auto& attribute : attributes) {
        if (attribute.first.compare(name, Qt::CaseInsensitive) == 0) {
            return attribute.second;
        }
    }
    return QString();
}

namespace {

/// A filter of RFC 4515, parsed: "&", "|", "!" over sub-filters, or one attribute test whose
/// pattern keeps its "*" wildcards (escaped characters are plain).
struct Filter
{
    // Decides which members count: "parts" for the first three, the attribute and its pieces for
    // the last.
    QChar op; ///< '&', '|', '!' or '=' (an attribute test)
    QVector<Filter> parts;
    QString attribute;
    // There is one piece more than there are wildcards: "a*b" gives "a" and "b", "*" gives two
    // empty pieces, and a pattern without a wildcard gives one.
    QStringList pieces; ///< the pattern split at its unescaped '*'
    bool present = false; ///< "attr=*"
};

// A recursive descent parser with a single position in the text. It is meant for one parse() call,
// since the position is not reset.
class FilterParser
{
public:
    explicit FilterParser(const QString& text)
        : m_text(text)
    {
    }
    std::optional<Filter> parse()
    {
        std::optional<Filter> filter = parseFilter();
        // The whole text must be used up, so "(cn=a)x" is refused although it begins with a valid
        // filter.
        if (!filter || m_at != m_text.size()) {
            return std::nullopt;
        }
        return filter;
    }

private:
    // Reads one parenthesised filter from its "(" to its ")" and leaves the position behind it, so
    // a nested call returns where the next part or the closing parenthesis is expected.
    std::optional<Filter> parseFilter()
    {
        if (!take(QLatin1Char('('))) {
            return std::nullopt;
        }
        Filter filter;
        const QChar c = peek();
        if (c == QLatin1Char('&') || c == QLatin1Char('|') || c == QLatin1Char('!')) {
            filter.op = c;
            ++m_at;
            while (peek() == QLatin1Char('(')) {
                std::optional<Filter> part = parseFilter();
                if (!part) {
                    return std::nullopt;
                }
                filter.parts.append(*part);
            }
            // An operator needs at least one part, so "(&)" is refused, and a negation takes
            // exactly one. matches() relies on this when it takes the first part.
            if (filter.parts.isEmpty() || (filter.op == QLatin1Char('!') && filter.parts.size() != 1)) {
                return std::nullopt;
            }
        } else {
            filter.op = QLatin1Char('=');
            const int equals = m_text.indexOf(QLatin1Char('='), m_at);
            // Covers two cases: no "=" at all, where indexOf gives -1, and an empty attribute
            // name. In "(=x)" both positions are 1.
            if (equals <= m_at) {
                return std::nullopt;
            }
            filter.attribute = m_text.mid(m_at, equals - m_at);
            m_at = equals + 1;
            QString piece;
            bool wildcard = false;
            while (m_at < m_text.size() && peek() != QLatin1Char(')')) {
                const QChar ch = m_text.at(m_at++);
                if (ch == QLatin1Char('(')) {
                    return std::nullopt;
                }
                if (ch == QLatin1Char('*')) {
                    // An empty piece is kept too, because the first and last pieces are tied to
                    // the ends of the value.
                    filter.pieces << piece;
                    piece.clear();
                    wildcard = true;
                } else if (ch == QLatin1Char('\\')) {
                    bool ok = false;
                    // Two hexadecimal digits follow the backslash, so "\2a" puts a plain "*" into
                    // the piece instead of splitting the pattern. The size check below refuses a
                    // text that ends after one digit.
                    const int code = m_text.mid(m_at, 2).toInt(&ok, 16);
                    if (!ok || m_at + 2 > m_text.size()) {
                        return std::nullopt;
                    }
                    piece += QChar(code);
                    m_at += 2;
                } else {
                    piece += ch;
                }
            }
            // Adds what follows the last wildcard, or the whole pattern if there was none.
            filter.pieces << piece;
            filter.present = wildcard && filter.pieces.size() == 2 && filter.pieces.join(QString()).isEmpty();
        }
        if (!take(QLatin1Char(')'))) {
            return std::nullopt;
        }
        return filter;
    }
    // Gives a null character at the end of the text, which equals none of the characters the
    // parser looks for, so its loops and take() stop there without a bounds check.
    QChar peek() const { return m_at < m_text.size() ? m_text.at(m_at) : QChar(); }
    bool take(QChar c)
    {
        if (peek() != c) {
            return false;
        }
        ++m_at;
        return true;
    }

    // A reference, not a copy: the text passed in must outlive the parser. The callers here use a
    // temporary parser on a string that lives longer.
    const QString& m_text;
    int m_at = 0;
};

// Evaluates the tree recursively for one entry. Values are compared without regard to case.
bool matches(const DirectoryEntry& entry, const Filter& filter)
{
    if (filter.op == QLatin1Char('&')) {
        return std::all_of(
            filter.parts.cbegin(), filter.parts.cend(), [&](const Filter& f) { return matches(entry, f); });
    }
    if (filter.op == QLatin1Char('|')) {
        return std::any_of(
            filter.parts.cbegin(), filter.parts.cend(), [&](const Filter& f) { return matches(entry, f); });
    }
    if (filter.op == QLatin1Char('!')) {
        return !matches(entry, filter.parts.first());
    }
    const QString value = entry.value(filter.attribute);
    if (filter.present) {
        // An attribute stored with an empty value counts as absent.
        return !value.isEmpty();
    }
    if (filter.pieces.size() == 1) {
        return value.compare(filter.pieces.first(), Qt::CaseInsensitive) == 0;
    }
    // Substrings: the first piece starts the value, the last ends it, the others follow in order.
    if (!value.startsWith(filter.pieces.first(), Qt::CaseInsensitive)) {
        return false;
    }
    // Marks the end of what has been matched so far. For "A*n*g" and "Anna Berg" it is 1 after "A"
    // and 2 after the first "n", and the value then ends with "g".
    int at = filter.pieces.first().size();
    for (int i = 1; i < filter.pieces.size() - 1; ++i) {
        const int found = value.indexOf(filter.pieces.at(i), at, Qt::CaseInsensitive);
        if (found < 0) {
            return false;
        }
        at = found + filter.pieces.at(i).size();
    }
    const QString& last = filter.pieces.last();
    // The length test keeps the last piece from overlapping earlier ones: "ab*ba" must not match
    // "aba", where only one character is left after "ab".
    return value.size() - at >= last.size() && value.endsWith(last, Qt::CaseInsensitive);
}

bool isUnder(const QString& dn, const QString& base)
{
    if (base.isEmpty()) {
        return true;
    }
    // The comma makes the base match at a component boundary: "foo=x" ends with "o=x" but does not
    // lie under it.
    return dn.compare(base, Qt::CaseInsensitive) == 0 || dn.endsWith(QLatin1Char(',') + base, Qt::CaseInsensitive);
}

// Presents an account as a directory entry, so that searches treat both sources alike. The photo
// attribute exists only when the account's fixture has one.
DirectoryEntry accountEntry(const ServerState& state, const Account& account)
{
    DirectoryEntry entry;
    entry.dn = QStringLiteral("uid=%1,o=%2").arg(account.login, state.domain);
    entry.attributes = { { QStringLiteral("uid"), account.login }, { QStringLiteral("cn"), account.realName },
        { QStringLiteral("mail"), account.userName }, { QStringLiteral("o"), state.domain } };
    const QString photo = account.fixture.value(QStringLiteral("photo")).toString();
    if (!photo.isEmpty()) {
        entry.attributes.append({ QStringLiteral("jpegPhoto"), photo });
    }
    return entry;
}

// The number after the prefix counts the matches already sent, not a position in the list.
const QString CookiePrefix = QStringLiteral("page-");

// Validates the request, finds the starting point, collects one page and sends it at the end.
void listDirectory(RequestContext& context)
{
    const XmlElement& request = context.request();
    bool ok = false;
    const int limit = request.attribute(QStringLiteral("limit"), QStringLiteral("1000")).toInt(&ok);
    if (!ok || limit <= 0) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid limit"));
        return;
    }
    const QString filterText = request.attribute(QStringLiteral("filter"));
    std::optional<Filter> filter;
    if (!filterText.isEmpty()) {
        filter = FilterParser(filterText).parse();
        if (!filter) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid filter"));
            return;
        }
    }
    // The mere presence of the attribute asks for paging. An empty cookie therefore means the
    // first page, and without the attribute the list just stops at the limit.
    const bool paged = request.hasAttribute(QStringLiteral("cookie"));
    const QString cookie = request.attribute(QStringLiteral("cookie"));
    int start = 0;
    if (!cookie.isEmpty()) {
        // A wrong prefix gives -1, since "ok" is still true from the limit. A bad number after the
        // right prefix clears "ok".
        start = cookie.startsWith(CookiePrefix) ? cookie.mid(CookiePrefix.size()).toInt(&ok) : -1;
        if (!ok || start < 0) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid cookie"));
            return;
        }
    }
    QStringList fields;
    for (const XmlElement& child : request.children()) {
        if (child.name() == QLatin1String("field")) {
            fields << child.text();
        }
    }
    const QString base = request.attribute(QStringLiteral("baseDN"));
    ServerState& state = context.state();
    QVector<DirectoryEntry> accounts;
    for (const Account& account : qAsConst(state.accounts)) {
        accounts.append(accountEntry(state, account));
    }
    const int total = accounts.size() + state.directory.entries.size();
    // Maps one index onto both sources: with 3 accounts, index 5 is directory entry 2. It returns
    // references, so neither list may change during the scan.
    const auto entryAt = [&](int i) -> const DirectoryEntry& {
        return i < accounts.size() ? accounts.at(i) : state.directory.entries.at(i - accounts.size());
    };
    // Identifies the search a resume point belongs to. The limit and the fields are left out
    // because they do not change which entries match.
    const QString listing = base + QLatin1Char('\n') + filterText;
    QVector<DirectoryStore::Resume>& resumes = state.directory.resumes;
    int matched = 0;
    int first = 0;
    for (const DirectoryStore::Resume& resume : qAsConst(resumes)) {
        // A point is used only if the search, the count and the total agree and the same entry
        // still stands at its position. Otherwise the scan starts at 0 and skips the first matches
        // by counting.
        if (start > 0 && resume.matched == start && resume.listing == listing && resume.total == total
            && resume.position < total && entryAt(resume.position).dn == resume.dn) {
            // The entry at the resume position is the first unsent one. With the counter already
            // at "start", it is not skipped below.
            matched = start;
            first = resume.position;
            break;
        }
    }
    int sent = 0;
    XmlElement* lastSent = nullptr;
    QVector<XmlElement> page;
    for (int i = first; i < total; ++i) {
        const DirectoryEntry& entry = entryAt(i);
        if (!isUnder(entry.dn, base) || (filter && !matches(entry, *filter))) {
            continue;
        }
        if (matched++ < start) {
            continue;
        }
        // Reached only when a further match exists, so a page that holds exactly the last matches
        // gets no cookie. With matches at 0, 3 and 7 and a limit of 2, the scan stops at 7, the
        // cookie is "page-2" and the resume point holds position 7.
        if (sent == limit) {
            // More follow: the page's last entry names where the next page starts.
            if (paged && lastSent) {
                lastSent->setAttribute(QStringLiteral("cookie"), CookiePrefix + QString::number(start + sent));
                // At most 16 points are kept and the oldest goes first. Losing one costs only a
                // scan from the beginning.
                if (resumes.size() >= 16) {
                    resumes.removeFirst();
                }
                resumes.append({ listing, start + sent, i, total, entry.dn });
            }
            break;
        }
        XmlElement data(QStringLiteral("directoryData"));
        data.setAttribute(QStringLiteral("dn"), entry.dn);
        for (const auto& attribute : entry.attributes) {
            // With no fields requested everything is sent. The uid is added even when it was not
            // asked for.
            if (fields.isEmpty() || fields.contains(attribute.first) || attribute.first == QLatin1String("uid")) {
                data.addChild(XmlElement(QStringLiteral("field"))
                                  .setAttribute(QStringLiteral("name"), attribute.first)
                                  .setText(attribute.second));
            }
        }
        page.append(data);
        // Appending may move the elements, so the pointer is taken again after each append and is
        // used only before the next one.
        lastSent = &page.last();
        ++sent;
    }
    // Sending waits until here because the last entry may receive its cookie after it was built.
    for (const XmlElement& data : qAsConst(page)) {
        context.addData(data);
    }
}

} // namespace

// An empty filter matches every entry, while one that cannot be parsed matches none. listDirectory
// instead fails the request for such a filter.
bool matchesFilter(const DirectoryEntry& entry, const QString& filter)
{
    if (filter.isEmpty()) {
        return true;
    }
    const std::optional<Filter> parsed = FilterParser(filter).parse();
    return parsed && matches(entry, *parsed);
}

void registerDirectoryRequests(HandlerTable& table)
{
    table.add(QStringLiteral("listDirectory"), listDirectory);
}

// Adds to the entries already present. Every key except "dn" becomes an attribute, and a value
// that is not a string is stored as an empty one.
void loadDirectoryFixture(const QJsonArray& entries, ServerState& state)
{
    for (const QJsonValue& value : entries) {
        const QJsonObject object = value.toObject();
        DirectoryEntry entry;
        entry.dn = object.value(QStringLiteral("dn")).toString();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it.key() != QLatin1String("dn")) {
                entry.attributes.append({ it.key(), it.value().toString() });
            }
        }
        state.directory.entries.append(entry);
    }
}

// The same seed, count and domain give the same entries, which holds only while the order of the
// random draws stays as it is: given name, family name, unit.
void generateDirectory(ServerState& state, int count, quint32 seed)
{
    static const char* const given[] = { "Anna", "Boris", "Chen", "Dana", "Emil", "Fatima", "Goran", "Hana", "Ivan",
        "Julia", "Kofi", "Lena", "Mateo", "Nora", "Omar", "Petra" };
    static const char* const family[] = { "Berg", "Costa", "Dahl", "Eriksen", "Fischer", "Garcia", "Horvat", "Ivanova",
        "Jensen", "Kowalski", "Laine", "Moreau", "Novak", "Okafor", "Petrov", "Quist" };
    static const char* const units[] = { "Sales", "Support", "Engineering", "Finance", "Legal", "Operations" };
    QRandomGenerator random(seed);
    state.directory.entries.reserve(state.directory.entries.size() + count);
    for (int i = 0; i < count; ++i) {
        // The bound must equal the length of the array it indexes, here and in the two draws
        // below.
        const QString first = QString::fromLatin1(given[random.bounded(16)]);
        const QString last = QString::fromLatin1(family[random.bounded(16)]);
        // Padded to six digits: index 42 gives "user000042". The phone number uses the index
        // modulo 10000, so it repeats after 10000 entries while the uid does not.
        const QString uid = QStringLiteral("user%1").arg(i, 6, 10, QLatin1Char('0'));
        DirectoryEntry entry;
        entry.dn = QStringLiteral("uid=%1,ou=People,o=%2").arg(uid, state.domain);
        entry.attributes = { { QStringLiteral("uid"), uid }, { QStringLiteral("cn"), first + QLatin1Char(' ') + last },
            { QStringLiteral("givenName"), first }, { QStringLiteral("sn"), last },
            { QStringLiteral("mail"), uid + QLatin1Char('@') + state.domain }, { QStringLiteral("o"), state.domain },
            { QStringLiteral("ou"), QString::fromLatin1(units[random.bounded(6)]) },
            { QStringLiteral("telephoneNumber"), QStringLiteral("+1 555 %1").arg(i % 10000, 4, 10, QLatin1Char('0')) },
            { QStringLiteral("title"), QStringLiteral("Specialist") } };
        state.directory.entries.append(entry);
    }
}

} // namespace XimssTest
