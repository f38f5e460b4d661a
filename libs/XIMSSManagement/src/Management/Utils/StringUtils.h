#pragma once

#include <QFlags>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>

/// Small text functions shared by the whole client: address texts, host and
/// port input, recipient lists, Base64 detection, contact-group names and
/// random strings. Everything is reentrant; the random strings come from the
/// operating system's cryptographic source, so they may serve as passwords
/// and one-time codes.
class StringUtils
{
public:
    /// Symbol classes of a random string. The alphabet is always built in the
    /// order lower-case, upper-case, zero, non-zero digits, special.
    enum AcceptedSymbol {
        Lowercase = 1, ///< "abcdefghijklmnopqrstuvwxyz"
        Uppercase = 2, ///< "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        NonZeroDigits = 4, ///< "123456789"
        Zero = 8, ///< "0"
        Special = 16, ///< "-="
    };
    Q_DECLARE_FLAGS(AcceptedSymbols, AcceptedSymbol)

    /// The longest string generateString() makes.
    static constexpr int MaxGeneratedLength = 1000;

    StringUtils() = delete;

    /// Splits an address text such as `"John Smith" <john@example.com>` into the
    /// address proper (@p peer) and the display name (@p realName). A text without
    /// angle brackets is taken whole as the peer; a real name "none" is dropped;
    /// an empty text empties both.
    static void parsePeerAndRealName(const QString& text, QString& peer, QString& realName);
    /// The peer part of parsePeerAndRealName().
    static QString parsePeer(const QString& text);
    /// The part before the first '@'; the whole text when it has none.
    static QString parseNameFromPeer(const QString& peer);
    /// The part after the first '@'; the whole text when it has none.
    static QString parseServerFromPeer(const QString& peer);

    /// Splits a typed "host:port" text at the last colon followed by digits.
    /// Returns false (host empty, port 0) when there is no such colon, the host
    /// is empty or the port does not fit an int; an empty text leaves both
    /// outputs untouched.
    static bool tryParseHostAndPort(const QString& text, QString& host, int& port);
    /// The text before its last ':'; the whole text when it has none.
    static QString parseDomain(const QString& text);

    /// Whether @p name is a non-empty contact-group name made of letters and
    /// digits of any script, '_', '-', '.', ' ' and '+'.
    static bool isValidContactsGroupName(const QString& name);

    /// Splits a typed recipient list at ',', ';' and '/', but not inside a
    /// quoted display name. Entries are trimmed; empty pieces give empty entries.
    static QStringList parseAddressesText(const QString& text);

    /// @p text on one line, for a label or a window title: every run of line breaks, other
    /// control characters and Unicode line or paragraph separators becomes one space (an
    /// encoded CR LF in a subject never starts a line that looks like a header).
    static QString oneLine(const QString& text);
    /// The number that the @p count characters of @p text from @p from on write, when all are
    /// ASCII digits; -1 otherwise. The caller keeps the range inside the text. For readers of
    /// fixed-form texts that the general parsers read too slowly.
    static int digitsAt(const QString& text, int from, int count);

    /// Whether the last line of the buffer (after its last line feed, up to the
    /// first NUL) is a non-empty, correctly padded Base64 text.
    static bool testBase64(const char* data, std::size_t length);

    /// A random string of @p length symbols of the selected classes; empty (and
    /// a logged warning) for a length outside 1..MaxGeneratedLength or no class.
    static QString generateString(AcceptedSymbols symbols, int length);
    /// generateString() with every class.
    static QString generateRandomString(int length);
    /// generateString() with the ten digits.
    static QString generateRandomDigitString(int length);
    /// @p length symbols drawn uniformly from @p pattern; empty (and a logged
    /// warning) when length or maxLength is not positive, length exceeds
    /// maxLength or the pattern is empty.
    static QString generateRandomStringHelper(int length, int maxLength, const QString& pattern);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(StringUtils::AcceptedSymbols)

/// Whether the two texts are equal when case is ignored.
bool CompareIgnoringCase(QStringView a, QStringView b);
/// Whether the two texts are equal character for character.
bool CompareRespectingCase(QStringView a, QStringView b);

/// @p text, as a name from others is shown, without its bidirectional formatting characters:
/// the marks U+200E, U+200F and U+061C, the embeddings and overrides U+202A to U+202E and the
/// isolates U+2066 to U+2069, so that it reads in its stored order ("Rechnung" U+202E "fdp.sh"
/// reads "Rechnungfdp.sh", not "Rechnunghs.pdf"). For display only: stored names keep them. A
/// text without any comes back unchanged.
QString WithoutBidiControls(const QString& text);
/// @p text, a name from others, as it is shown beside other text (a list row, a title, a
/// caption): without its bidirectional formatting characters (WithoutBidiControls()) and
/// between a first-strong isolate U+2068 and its end U+2069, so that its own direction, taken
/// from its first letter, ends with it and neither reorders nor is reordered by what stands
/// around it ("Carol" U+202E "fdp.exe" reads "Carol fdp.exe", not "Carol exe.pdf"). An empty
/// text stays empty.
QString IsolatedName(const QString& text);

namespace AppUtils::RegularExpressions {

/// A new case-insensitive expression that finds a dotted domain name in a
/// text; a leading "www."-like label (a run of 'w' and a dot) is skipped.
QRegularExpression DomainNameExpression();

} // namespace AppUtils::RegularExpressions
