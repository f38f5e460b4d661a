/*
 * Converts between a formatted QTextDocument and a plain string with a list of text objects, whose
 * offsets and lengths count UTF-8 bytes. Utf8Offsets translates between those bytes and Qt's
 * UTF-16 positions, and its results hold only for the very string it was built from.
 * TextObjectGenerator reads a document: it trims the text, drops the "@" of mentions and lists
 * mentions, formatting and links, in that order. MessageEditGenerator goes the other way and puts
 * each "@" back. In the document a mention exists only as character format properties, so both
 * directions rely on Mention::format and Mention::isMention agreeing.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/TextObjects.h"

#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionFormat.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

// Mention format.

QString Mention::marker()
{
    return QStringLiteral("MRLN-MENTION");
}

// Builds the character format that turns a stretch of text into a mention. The properties stay
// with the characters while the text around them is edited, so the user name can be read back
// later. The id tells apart two mentions that touch; with equal ids TextObjectGenerator would join
// them into one.
QTextCharFormat Mention::format(const QString& userName, const QString& displayName, const QString& id)
{
    QTextCharFormat format;
    format.setForeground(QBrush(ThemeManager::instance()->color(ColorName::Link)));
    format.setProperty(MentionMarkerProperty, marker());
    format.setProperty(MentionUserNameProperty, userName);
    format.setProperty(MentionDisplayNameProperty, displayName);
    format.setProperty(MentionIdProperty, id);
    return format;
}

bool Mention::isMention(const QTextCharFormat& format)
{
    return format.stringProperty(MentionMarkerProperty) == marker();
}

// Offsets.

Utf8Offsets::Utf8Offsets(const QString& text)
{
    // Entry i of m_prefix holds the UTF-8 bytes before UTF-16 position i, so there is one entry
    // more than characters and the last one is the total size. For "a", "é" and an emoji of two
    // UTF-16 units the table is 0, 1, 3, 3, 7.
    const int n = text.size();
    m_prefix.resize(n + 1);
    m_prefix[0] = 0;
    m_limit = n;
    qint64 bytes = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // The first null character fixes the limit at which byte-to-position lookups stop;
        // comparing with n keeps later ones from moving it. The byte counts still cover the whole
        // text.
        if (c.unicode() == 0 && m_limit == n) {
            m_limit = i;
        }
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            // The position between the two halves counts as the character's start.
            m_prefix[i + 1] = bytes;
            bytes += 4;
            m_prefix[i + 2] = bytes;
            // The pair has filled two entries, so the low half is stepped over; otherwise it would
            // be counted again as a lone surrogate.
            ++i;
            continue;
        }
        const ushort u = c.unicode();
        // A surrogate without its other half is written as one "?" by QString::toUtf8, which
        // makes the text that is sent and the one the feed's offsets count.
        bytes += u < 0x80 || c.isSurrogate() ? 1 : (u < 0x800 ? 2 : 3);
        m_prefix[i + 1] = bytes;
    }
}

qint64 Utf8Offsets::byteOf(qint64 position) const
{
    // Positions outside the text are clamped, so the result lies between 0 and size().
    return m_prefix.at(int(qBound<qint64>(0, position, m_prefix.size() - 1)));
}

qint64 Utf8Offsets::bytesOf(qint64 position, qint64 count) const
{
    const qint64 last = m_prefix.size() - 1;
    const qint64 start = qBound<qint64>(0, position, last);
    // The count is cut to what is left after the start before the two are added, so a huge count
    // cannot overflow. With the table 0, 1, 3, 3, 7, position 1 and count 3 give 7 - 1 = 6 bytes.
    const qint64 end = start + qBound<qint64>(0, count, last - start);
    return m_prefix.at(int(end)) - m_prefix.at(int(start));
}

qint64 Utf8Offsets::floorPosition(qint64 byteOffset) const
{
    // The last position whose byte count is at most the offset; the first of equal ones.
    auto it = std::upper_bound(m_prefix.cbegin(), m_prefix.cend(), byteOffset);
    // upper_bound lands one past the wanted entry. Equal entries occur only inside a surrogate
    // pair, and stepping back moves to the front of the pair: with 0, 1, 3, 3, 7, byte 5 first
    // finds position 3 and ends at 2.
    qint64 position = qMax<qint64>(0, (it - m_prefix.cbegin()) - 1);
    while (position > 0 && m_prefix.at(int(position - 1)) == m_prefix.at(int(position))) {
        --position;
    }
    return qMin(position, m_limit);
}

qint64 Utf8Offsets::ceilPosition(qint64 byteOffset) const
{
    // Finds the first position whose byte count reaches the offset: with 0, 1, 3, 3, 7, byte 5
    // gives 4, just after the emoji. Offsets beyond the text give its last position.
    auto it = std::lower_bound(m_prefix.cbegin(), m_prefix.cend(), byteOffset);
    const qint64 position = it == m_prefix.cend() ? m_prefix.size() - 1 : it - m_prefix.cbegin();
    return qMin(position, m_limit);
}

qint64 Utf8Offsets::positionOf(qint64 byteOffset) const
{
    return floorPosition(qMax<qint64>(0, byteOffset));
}

qint64 Utf8Offsets::unitsOf(qint64 byteOffset, qint64 byteCount) const
{
    // Both clamped to the text first, so that their sum cannot overflow.
    const qint64 from = qBound<qint64>(0, byteOffset, size());
    const qint64 count = qBound<qint64>(0, byteCount, size() - from);
    // The start rounds down and the end rounds up, so a span that cuts into a character covers all
    // of it. One byte from offset 4 of the sample 0, 1, 3, 3, 7 runs from position 2 to 4, the
    // whole emoji.
    const qint64 start = positionOf(from);
    const qint64 end = ceilPosition(from + count);
    return qMax<qint64>(0, end - start);
}

qint64 Utf8Offsets::size() const
{
    return m_prefix.last();
}

// Builds the table for a single lookup, at a cost that grows with the text; for several lookups in
// one string, keep a Utf8Offsets instead.
qint64 StringOffsetToByte(const QString& text, qint64 position)
{
    return Utf8Offsets(text).byteOf(position);
}

qint64 StringOffsetLengthToByte(const QString& text, qint64 position, qint64 count)
{
    return Utf8Offsets(text).bytesOf(position, count);
}

qint64 ByteOffsetToString(const QByteArray& utf8, qint64 byteOffset)
{
    return Utf8Offsets(QString::fromUtf8(utf8)).positionOf(byteOffset);
}

qint64 ByteOffsetLengthToString(const QByteArray& utf8, qint64 byteOffset, qint64 byteCount)
{
    return Utf8Offsets(QString::fromUtf8(utf8)).unitsOf(byteOffset, byteCount);
}

// Formatting runs.

TextDocumentFormatting::TextDocumentFormatting(const QFont& font, int offset)
    : m_types(typesOf(font))
    , m_offset(offset)
{
}

TextDocumentFormatting::TextDocumentFormatting(int types, int offset, int length)
    : m_types(types)
    , m_offset(offset)
    , m_length(length)
{
}

int TextDocumentFormatting::typesOf(const QFont& font)
{
    int types = 0;
    // On Qt's weight scale of 0 to 99, Medium is 57 and DemiBold 63, so anything heavier than
    // Medium counts as bold. MessageEditGenerator writes DemiBold, which has to stay above this
    // threshold for bold text to be recognised again.
    if (font.weight() > 57) {
        types |= Bold;
    }
    if (font.style() != QFont::StyleNormal) {
        types |= Italic;
    }
    if (font.underline()) {
        types |= Underline;
    }
    if (font.strikeOut()) {
        types |= Strike;
    }
    return types;
}

void TextDocumentFormatting::setFont(const QFont& font)
{
    m_types = typesOf(font);
}

bool TextDocumentFormatting::hasSameFormatting(const QFont& font) const
{
    return typesOf(font) == m_types;
}

namespace {

/// The formatting bits of every character of the document's plain text; a paragraph break
/// has those of the character after it (the first of a non-empty next block), else those of
/// the next block's own character format.
QVector<int> characterTypes(const QTextDocument& document)
{
    // characterCount includes the document's final paragraph separator, which the plain text
    // lacks; the breaks between blocks keep their entries.
    QVector<int> types(qMax(0, document.characterCount() - 1), 0);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        int firstTypes = -1;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) {
                continue;
            }
            const int bits = TextDocumentFormatting::typesOf(fragment.charFormat().font());
            if (firstTypes < 0) {
                firstTypes = bits;
            }
            const int end = qMin(fragment.position() + fragment.length(), types.size());
            for (int i = fragment.position(); i < end; ++i) {
                types[i] = bits;
            }
        }
        const QTextBlock previous = block.previous();
        if (previous.isValid()) {
            // The separator sits one position before its block. Giving it the bits of what follows
            // lets bold text that continues in the next paragraph stay one run.
            const int breakAt = block.position() - 1;
            if (breakAt >= 0 && breakAt < types.size()) {
                types[breakAt]
                    = firstTypes >= 0 ? firstTypes : TextDocumentFormatting::typesOf(block.charFormat().font());
            }
        }
    }
    return types;
}

// Joins neighbouring characters with equal bits and leaves out those with none. Bold, bold, plain,
// bold gives a run at 0 of length 2 and a run at 3 of length 1: the gap keeps the last run's end,
// 2, below index 3.
QList<TextDocumentFormatting> runsOf(const QVector<int>& types)
{
    QList<TextDocumentFormatting> runs;
    for (int i = 0; i < types.size(); ++i) {
        const int bits = types.at(i);
        if (bits == 0) {
            continue;
        }
        if (!runs.isEmpty() && runs.last().offset() + runs.last().length() >= i && runs.last().types() == bits) {
            runs.last().incrementLength();
        } else {
            runs.append(TextDocumentFormatting(bits, i, 1));
        }
    }
    return runs;
}

// Emits one object for each bit of a run, so text that is both bold and italic yields two objects
// with the same offset and length. Runs are split wherever any bit changes, so one bold passage
// with an italic word inside gives several bold objects.
QList<ChatV2::TextObject> adapt(const Utf8Offsets& offsets, const QList<TextDocumentFormatting>& runs)
{
    static const std::pair<int, ChatV2::TextObject::Type> order[] = {
        { TextDocumentFormatting::Bold, ChatV2::TextObject::bold },
        { TextDocumentFormatting::Italic, ChatV2::TextObject::italic },
        { TextDocumentFormatting::Underline, ChatV2::TextObject::underline },
        { TextDocumentFormatting::Strike, ChatV2::TextObject::strike },
    };
    QList<ChatV2::TextObject> objects;
    for (const TextDocumentFormatting& run : runs) {
        for (const auto& [bit, type] : order) {
            if (run.types() & bit) {
                ChatV2::TextObject object;
                object.type = type;
                object.offset = offsets.byteOf(run.offset());
                object.length = offsets.bytesOf(run.offset(), run.length());
                objects.append(object);
            }
        }
    }
    return objects;
}

const QRegularExpression& urlRx()
{
    // The last character class leaves out "?", "!", ":", ",", "." and ";", so punctuation that
    // ends a sentence does not become part of the link. Being static, the expression is built
    // once.
    static const QRegularExpression rx(
        QStringLiteral("(\\b(https?|ftp):\\/\\/[-A-Z0-9+&@#\\/%?=~_|!:,.;]*[-A-Z0-9+&@#\\/%=~_|])"),
        QRegularExpression::CaseInsensitiveOption);
    return rx;
}

bool isWhitespace(QChar c)
{
    return c.isSpace() || c == QChar::ParagraphSeparator;
}

} // namespace

QList<TextDocumentFormatting> TextDocumentParser::Parse(QTextDocument& document)
{
    return runsOf(characterTypes(document));
}

QList<ChatV2::TextObject> TextFormatAdapter::Adapt(const QString& text, QList<TextDocumentFormatting> runs)
{
    return adapt(Utf8Offsets(text), runs);
}

QList<ChatV2::TextObject> TextObjectGenerator::Generate(const QTextDocument& document, QString& text)
{
    // Read straight from the document, without a copy: the plain text, each character's
    // formatting bits (a paragraph break takes those of what follows it) and the mention runs.
    const QString plain = document.toPlainText();
    const QVector<int> bits = characterTypes(document);

    // Whitespace at both ends goes, unless the whole text is whitespace.
    int first = 0;
    while (first < plain.size() && isWhitespace(plain.at(first))) {
        ++first;
    }
    int last = plain.size() - 1;
    if (first < plain.size()) {
        while (last > first && isWhitespace(plain.at(last))) {
            --last;
        }
    } else {
        // Text of nothing but whitespace is kept whole. For an empty document last is -1, and the
        // loops below have nothing to do.
        first = 0;
    }

    // Mention runs: consecutive characters of one run identifier.
    struct Run
    {
        int start = 0;
        int length = 0;
        QString id;
        QString userName;
        QString displayName;
    };
    QList<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !Mention::isMention(fragment.charFormat())) {
                continue;
            }
            // Cut to the range that survives trimming; last is inclusive, hence the 1 added to it
            // below.
            const int fragmentStart = qMax(fragment.position(), first);
            const int fragmentEnd = qMin(fragment.position() + fragment.length(), last + 1);
            if (fragmentStart >= fragmentEnd) {
                continue;
            }
            const QTextCharFormat format = fragment.charFormat();
            const QString id = format.stringProperty(Mention::MentionIdProperty);
            // Formatting only part of a name splits it into several fragments; the same id without
            // a gap joins them again into one mention.
            if (!runs.isEmpty() && runs.last().id == id && runs.last().start + runs.last().length == fragmentStart) {
                runs.last().length += fragmentEnd - fragmentStart;
                continue;
            }
            runs.append({ fragmentStart, fragmentEnd - fragmentStart, id,
                format.stringProperty(Mention::MentionUserNameProperty),
                format.stringProperty(Mention::MentionDisplayNameProperty) });
        }
    }

    // The text without the ends and without each run's "@"; the bits of what is kept.
    QVector<bool> dropped(plain.size(), false);
    for (const Run& run : qAsConst(runs)) {
        // A run may have lost its "@" through editing; then nothing is dropped, and the name keeps
        // its first character.
        if (plain.at(run.start) == QLatin1Char('@')) {
            dropped[run.start] = true;
        }
    }
    text.clear();
    text.reserve(last - first + 1);
    QVector<int> keptBits;
    keptBits.reserve(last - first + 1);
    QVector<int> newIndex(plain.size() + 1, 0); // position in the text of each original position
    int kept = 0;
    for (int i = 0; i < plain.size(); ++i) {
        // Recorded before the skip, so a dropped character maps to the next one kept. In "  hi
        // @Ann!" the "@" at 5 and the "A" at 6 both map to 3 in "hi Ann!".
        newIndex[i] = kept;
        if (i < first || i > last || dropped.at(i)) {
            continue;
        }
        text.append(plain.at(i));
        keptBits.append(i < bits.size() ? bits.at(i) : 0);
        ++kept;
    }
    newIndex[plain.size()] = kept;

    const Utf8Offsets offsets(text);
    QList<ChatV2::TextObject> objects;
    for (const Run& run : qAsConst(runs)) {
        const bool at = dropped.at(run.start);
        // The name moves into the place of its "@".
        const int position = newIndex.at(run.start);
        // Limited by the display name and by what is left of the run. "Ann" cut down to "@An"
        // gives 2; "@Annx", where a typed letter took over the format, still gives 3.
        const int length = qMax(0, qMin(int(run.displayName.size()), run.length - (at ? 1 : 0)));
        ChatV2::TextObject object;
        object.type = ChatV2::TextObject::mention;
        object.src = run.userName;
        object.offset = offsets.byteOf(position);
        object.length = offsets.bytesOf(position, length);
        objects.append(object);
    }
    // Runs are formed from the kept characters only, so their offsets already refer to the trimmed
    // text, and formatting on both sides of a dropped "@" joins up.
    objects += adapt(offsets, runsOf(keptBits));
    // The search runs over the finished text, so the match positions need no shift for trimming or
    // dropped characters.
    auto matches = urlRx().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        ChatV2::TextObject object;
        object.type = ChatV2::TextObject::link;
        object.src = match.captured(0);
        object.offset = offsets.byteOf(match.capturedStart(0));
        object.length = offsets.bytesOf(match.capturedStart(0), match.capturedLength(0));
        objects.append(object);
    }
    return objects;
}

void MessageEditGenerator::Generate(
    QTextDocument* document, const QString& text, const QList<ChatV2::TextObject>& objects)
{
    if (!document) {
        return;
    }
    // Replaces whatever the document held and resets its undo history.
    document->setPlainText(text);
    const Utf8Offsets offsets(text);
    QTextCursor cursor(document);
    // The last valid cursor position; starts and counts are held to it, so that the selections
    // below stay inside the document.
    const int end = document->characterCount() - 1;
    QList<ChatV2::TextObject> mentions;
    // An object that starts outside the text covers nothing of it (a span that runs past the
    // end is cut at the end); checked before any sum of an offset and a length.
    const auto inText = [&offsets](const ChatV2::TextObject& object) {
        return object.offset >= 0 && object.offset <= offsets.size() && object.length >= 0;
    };
    for (const ChatV2::TextObject& object : objects) {
        if (!inText(object)) {
            continue;
        }
        const int start = int(qMin<qint64>(offsets.positionOf(object.offset), end));
        const int count = int(qMin<qint64>(offsets.unitsOf(object.offset, object.length), end - start));
        QTextCharFormat format;
        switch (object.type) {
        case ChatV2::TextObject::bold:
            format.setProperty(QTextFormat::FontWeight, int(QFont::DemiBold));
            break;
        case ChatV2::TextObject::italic:
            format.setProperty(QTextFormat::FontItalic, true);
            break;
        case ChatV2::TextObject::underline:
            format.setProperty(QTextFormat::TextUnderlineStyle, int(QTextCharFormat::SingleUnderline));
            break;
        case ChatV2::TextObject::strike:
            format.setProperty(QTextFormat::FontStrikeOut, true);
            break;
        case ChatV2::TextObject::mention:
            // Set aside until all formatting is applied: inserting an "@" now would shift the
            // positions of the objects still to come.
            mentions.append(object);
            break;
        // Links get no formatting here; TextObjectGenerator searches the text for addresses anew.
        default:
            break;
        }
        if (format.properties().isEmpty() || count <= 0) {
            continue;
        }
        cursor.setPosition(start);
        cursor.setPosition(start + count, QTextCursor::KeepAnchor);
        // Merging changes only the properties set above, so bold and italic objects over the same
        // characters add up instead of replacing each other.
        cursor.mergeCharFormat(format);
    }
    // The "@"s go in from the last mention to the first, so that the earlier positions stay
    // valid; a list from the server may come in any order, so it is sorted by offset first.
    std::stable_sort(mentions.begin(), mentions.end(),
        [](const ChatV2::TextObject& a, const ChatV2::TextObject& b) { return a.offset < b.offset; });
    for (int i = mentions.size() - 1; i >= 0; --i) {
        const ChatV2::TextObject& object = mentions.at(i);
        const int start = int(qMin<qint64>(offsets.positionOf(object.offset), end));
        const int count = int(qMin<qint64>(offsets.unitsOf(object.offset, object.length), end - start));
        cursor.clearSelection();
        cursor.setPosition(start);
        cursor.insertText(QStringLiteral("@"));
        cursor.setPosition(start);
        cursor.setPosition(start + count + 1, QTextCursor::KeepAnchor);
        // The selection begins with the "@" just inserted, which is not part of the name. For "hi
        // Ann!" with a mention at offset 3 of length 3, the text becomes "hi @Ann!", positions 3
        // to 7 are selected and the name is "Ann".
        const QString displayName = cursor.selectedText().mid(1);
        // Each mention gets its own random id, so that TextObjectGenerator can later keep two
        // adjacent ones apart, even for the same user.
        cursor.mergeCharFormat(Mention::format(object.src, displayName, StringUtils::generateRandomString(6)));
    }
}

void MessageEditGenerator::Generate(QTextDocument* document, const MessageItem& item)
{
    Generate(document, item.text(), item.objects());
}
