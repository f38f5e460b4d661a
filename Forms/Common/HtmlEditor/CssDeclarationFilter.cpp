/*
 * Takes a style text apart, judges each declaration and joins the ones that pass. filtered()
 * drives this: split() yields the declarations as written, normalised() makes a reduced copy for
 * the checks, and isSafe() searches that copy for listed words and for addresses. The copy is used
 * only for judging, so what is kept retains its spelling, escapes and comments. The functions
 * share no changing state.
 */
#include "HtmlEditor/CssDeclarationFilter.h"

namespace CssDeclarationFilter {

namespace {

/// The value of a hexadecimal digit, -1 for any other character.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    return -1;
}

bool isCssWhiteSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

/// Decodes the escape whose backslash stands at @p i into @p out; returns the index
/// after it.
int decodeEscape(const QString& text, int i, QString& out)
{
    ++i; // the backslash
    if (i >= text.size()) {
        return i;
    }
    // Up to six hexadecimal digits form one code point: in "\75rl(" the digits stop at "r", 0x75
    // is "u", and the text reads "url(".
    if (hexValue(text.at(i)) >= 0) {
        uint code = 0;
        int digits = 0;
        while (i < text.size() && digits < 6 && hexValue(text.at(i)) >= 0) {
            code = code * 16 + uint(hexValue(text.at(i)));
            ++i;
            ++digits;
        }
        // One white space after the digits belongs to the escape, so "\75 rl(" gives the same
        // result.
        if (i < text.size() && isCssWhiteSpace(text.at(i))) {
            ++i;
        }
        // Zero, surrogates and values beyond Unicode become the replacement character U+FFFD.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            code = 0xFFFD;
        }
        out += QString::fromUcs4(&code, 1);
        return i;
    }
    if (text.at(i) == QLatin1Char('\n') || text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\f')) {
        return i + 1; // a line continuation
    }
    out += text.at(i);
    return i + 1;
}

// Compared with normalised text, so an entry must be in lower case and without blanks, or it would
// never match. A match counts anywhere in the declaration, inside strings too.
const char* const ForbiddenWords[] = { "expression(", "behavior", "-moz-binding", "@import",
    "javascript:", "vbscript:", "image-set(", "image(", "cross-fade(", "element(", "src(", "paint(" };

bool isEmbeddedAddress(QStringView address)
{
    return (address.startsWith(QLatin1String("data:")) && !address.startsWith(QLatin1String("data:text/html")))
        || address.startsWith(QLatin1String("cid:"));
}

} // namespace

QStringList split(const QString& style)
{
    QStringList declarations;
    QString current;
    int depth = 0;
    QChar quote;
    for (int i = 0; i < style.size(); ++i) {
        const QChar c = style.at(i);
        // The escaped character is copied along with its backslash, so an escaped quote,
        // parenthesis or ";" has no effect on the splitting.
        if (c == QLatin1Char('\\')) {
            current += c;
            if (i + 1 < style.size()) {
                current += style.at(++i);
            }
            continue;
        }
        if (!quote.isNull()) {
            current += c;
            if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < style.size() && style.at(i + 1) == QLatin1Char('*')) {
            const int end = style.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? style.size() : end + 2;
            current += style.midRef(i, stop - i);
            // Stops one short because the loop's own increment follows.
            i = stop - 1;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // Held at zero so that a stray ")" cannot keep later ";" from separating.
            depth = qMax(0, depth - 1);
        } else if (c == QLatin1Char(';') && depth == 0) {
            declarations << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The rest is added even when empty: "a:b;" gives "a:b" and "", which lets filtered() restore
    // the closing ";".
    declarations << current;
    return declarations;
}

QString normalised(const QString& declaration)
{
    QString decoded;
    decoded.reserve(declaration.size());
    for (int i = 0; i < declaration.size();) {
        const QChar c = declaration.at(i);
        if (c == QLatin1Char('/') && i + 1 < declaration.size() && declaration.at(i + 1) == QLatin1Char('*')) {
            const int end = declaration.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? declaration.size() : end + 2;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            i = decodeEscape(declaration, i, decoded);
            continue;
        }
        decoded += c;
        ++i;
    }
    // A second pass over the decoded text, so blanks and invisible format characters that came
    // from escapes are dropped as well and cannot split a word.
    QString result;
    result.reserve(decoded.size());
    for (const QChar c : qAsConst(decoded)) {
        if (c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Format) {
            continue;
        }
        result += c.toLower();
    }
    return result;
}

bool isSafe(const QString& declaration)
{
    const QString text = normalised(declaration);
    for (const char* word : ForbiddenWords) {
        if (text.contains(QLatin1String(word))) {
            return false;
        }
    }
    // Each "url(" is checked, and one address that is not embedded is enough to reject the
    // declaration. For url("cid:a") the text after the bracket and the opening quote starts with
    // "cid:" and passes.
    for (int at = text.indexOf(QLatin1String("url(")); at >= 0; at = text.indexOf(QLatin1String("url("), at + 1)) {
        QStringView address = QStringView(text).mid(at + 4);
        if (address.startsWith(QLatin1Char('"')) || address.startsWith(QLatin1Char('\''))) {
            address = address.mid(1);
        }
        if (!isEmbeddedAddress(address)) {
            return false;
        }
    }
    return true;
}

QString filtered(const QString& style)
{
    QStringList kept;
    for (const QString& declaration : split(style)) {
        // Blank ones stay (a closing ";" is kept as written); one that is only a comment
        // says nothing and goes.
        if (declaration.trimmed().isEmpty() || (!normalised(declaration).isEmpty() && isSafe(declaration))) {
            kept << declaration;
        }
    }
    return kept.join(QLatin1Char(';'));
}

} // namespace CssDeclarationFilter
