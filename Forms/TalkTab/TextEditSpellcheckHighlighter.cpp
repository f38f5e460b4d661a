/*
 * Underlines words in a text document through the spell checker, block by block, and goes over the
 * whole document again once the checker reports ready.
 */
#include "Forms/TalkTab/TextEditSpellcheckHighlighter.h"

#include "SpellcheckManager.h"

#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextDocument>

TextEditSpellcheckHighlighter::TextEditSpellcheckHighlighter(QTextDocument* document, SpellcheckManager* spelling)
    : QSyntaxHighlighter(document)
    , m_spelling(spelling ? spelling : SpellcheckManager::instance())
{
    if (m_spelling) {
        // Connected before load(), so a ready() emitted during that call is not missed.
        connect(m_spelling, &SpellcheckManager::ready, this, &QSyntaxHighlighter::rehighlight);
        // The first text box that checks spelling brings the dictionary in.
        m_spelling->load();
    }
}

void TextEditSpellcheckHighlighter::highlightBlock(const QString& text)
{
    // Text typed before then stays unmarked until ready() triggers the rehighlight.
    if (!m_spelling || !m_spelling->isReady()) {
        return;
    }
    QTextCharFormat mark;
    mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    mark.setUnderlineColor(Qt::red);
    // The hyphen belongs to the word, so "well-known" is checked as one.
    static const QRegularExpression words(QStringLiteral("\\b[\\w\\-]+\\b"));
    auto match = words.globalMatch(text);
    while (match.hasNext()) {
        const QRegularExpressionMatch word = match.next();
        if (m_spelling->hasSuggestions(word.captured())) {
            setFormat(word.capturedStart(), word.capturedLength(), mark);
        }
    }
}
