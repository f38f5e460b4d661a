#pragma once

// Between the composer's rich text and a chat message: plain text plus text objects (links,
// mentions, bold, italic, underline, strike) whose offsets and lengths count bytes of the
// text's UTF-8 form. TextObjectGenerator turns a document into text and objects;
// MessageEditGenerator rebuilds a document from them. Stateless; GUI thread (documents).

#include "ChatV2/TextObject.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

class MessageItem;
class QFont;
class QTextDocument;

/// One stretch of consecutive characters with the same formatting bits.
class TextDocumentFormatting
{
public:
    enum Type { Bold = 1, Italic = 2, Underline = 4, Strike = 8 };

    TextDocumentFormatting(const QFont& font, int offset);
    TextDocumentFormatting(int types, int offset, int length);

    int offset() const { return m_offset; }
    int length() const { return m_length; }
    int types() const { return m_types; }
    void incrementLength() { ++m_length; }
    void setFont(const QFont& font);
    bool hasSameFormatting(const QFont& font) const;

    /// The bits of @p font: bold above weight 57, italic for any style but normal, underline, strike.
    static int typesOf(const QFont& font);

private:
    int m_types = 0;
    int m_offset = 0;
    int m_length = 1;
};

namespace TextDocumentParser {
/// The formatting runs of @p document in the order of their offsets. A paragraph break takes
/// the formatting of the character that follows it.
QList<TextDocumentFormatting> Parse(QTextDocument& document);
} // namespace TextDocumentParser

namespace TextFormatAdapter {
/// The formatting objects of @p runs over @p text: per run bold, italic, underline, strike.
QList<ChatV2::TextObject> Adapt(const QString& text, QList<TextDocumentFormatting> runs);
} // namespace TextFormatAdapter

namespace TextObjectGenerator {
/// The message text of @p document (whitespace at both ends removed unless it is all
/// whitespace; the "@" of each mention dropped) into @p text, and its objects: mentions in
/// document order, then formatting, then links. The document is not changed.
QList<ChatV2::TextObject> Generate(const QTextDocument& document, QString& text);
} // namespace TextObjectGenerator

namespace MessageEditGenerator {
/// Replaces the content of @p document with @p text and applies @p objects: formatting, and
/// a mention run "@" + name for each mention object (taken in the order of their offsets).
/// Objects that start outside the text, or have a negative length, are left out; a span past
/// the end is cut at it.
void Generate(QTextDocument* document, const QString& text, const QList<ChatV2::TextObject>& objects);
void Generate(QTextDocument* document, const MessageItem& item);
} // namespace MessageEditGenerator

/// Character positions (UTF-16 units) against UTF-8 byte counts of one text. Positions that
/// fall inside a character are moved to its edges, so no span splits a character.
class Utf8Offsets
{
public:
    explicit Utf8Offsets(const QString& text);
    /// Bytes before position @p position (clamped to the text).
    qint64 byteOf(qint64 position) const;
    /// Bytes of the @p count units from @p position.
    qint64 bytesOf(qint64 position, qint64 count) const;
    /// The position of byte offset @p byteOffset (at or before it; clamped).
    qint64 positionOf(qint64 byteOffset) const;
    /// The units covered by @p byteCount bytes from @p byteOffset (widened to whole characters).
    qint64 unitsOf(qint64 byteOffset, qint64 byteCount) const;
    /// The bytes of the whole text.
    qint64 size() const;

private:
    qint64 floorPosition(qint64 byteOffset) const;
    qint64 ceilPosition(qint64 byteOffset) const;
    QVector<qint64> m_prefix; ///< bytes before each position, m_prefix.size() == units + 1
    qint64 m_limit = 0; ///< units before the first NUL (the text's end without one)
};

// The conversions as plain functions over one text.
qint64 StringOffsetToByte(const QString& text, qint64 position);
qint64 StringOffsetLengthToByte(const QString& text, qint64 position, qint64 count);
qint64 ByteOffsetToString(const QByteArray& utf8, qint64 byteOffset);
qint64 ByteOffsetLengthToString(const QByteArray& utf8, qint64 byteOffset, qint64 byteCount);
