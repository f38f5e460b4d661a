#pragma once

// The spelling marks of the talk page's message input: a red wavy underline under every word
// the spell checker offers suggestions for.

#include <QPointer>
#include <QSyntaxHighlighter>

class SpellcheckManager;
class QTextDocument;

/// GUI thread only.
class TextEditSpellcheckHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    /// Marks @p document with @p spelling (the application's spell checker when null); the
    /// marks come once its dictionary has loaded.
    explicit TextEditSpellcheckHighlighter(QTextDocument* document, SpellcheckManager* spelling = nullptr);

protected:
    void highlightBlock(const QString& text) override;

private:
    QPointer<SpellcheckManager> m_spelling;
};
