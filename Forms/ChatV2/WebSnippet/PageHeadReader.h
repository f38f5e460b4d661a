#pragma once

// Reads the head of a fetched page the way a browser's tokenizer does (tags, quoted and
// unquoted attribute values, comments, script and style text, the title's text), in one pass
// over the text: the cost grows with the page's length and nothing else, whatever the markup.
// It stops at the start of the body, at the end of the head, at the end of the text, after
// MaxChars characters or after the time given. What it keeps is raw page text: the content of
// the first meta tag for each key, and the first title element's text. Any thread.

#include <QHash>
#include <QString>
#include <QStringView>

class PageHeadReader
{
public:
    /// At most this many characters of a page are read.
    static constexpr int MaxChars = 1048576;
    /// At most this many distinct meta keys are kept (the first ones of the page).
    static constexpr int MaxKeys = 256;

    struct Head
    {
        /// By key (the meta tag's property or name, lower case): the content of the first meta
        /// tag with that key and a content that is not empty, as it stands in the page.
        QHash<QString, QString> metas;
        /// The text of the first title element, as it stands in the page.
        QString title;
        bool hasTitle = false;
        /// The page was read to the end of its head (or of its text); false when a bound stopped it.
        bool complete = true;
    };

    /// Reads @p text; past @p budgetMs milliseconds (0: no limit) the reader stops and gives
    /// what it found so far.
    [[nodiscard]] static Head read(QStringView text, int budgetMs = 0);

    /// @p raw (a page's text or attribute value) with its character references decoded:
    /// numeric ones and the named ones of HTML, each ending in ";".
    static QString decodeReferences(QStringView raw);
    /// @p raw read as markup and shown as plain text: tags and comments removed, character
    /// references decoded, runs of white space made one space, none at either end.
    static QString plainText(QStringView raw, int maxChars);
};
