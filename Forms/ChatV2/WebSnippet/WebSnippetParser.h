#pragma once

// The preview of a page from its HTML: og: and twitter: meta tags, the description meta tag
// and the title element, read from the page's head by PageHeadReader in one pass. Site name,
// title and description come back as plain text (markup dropped, character references
// decoded); the addresses with their references decoded. Any thread.

#include "Forms/ChatV2/WebSnippet/WebSnippet.h"

#include <QString>

class WebSnippetParser
{
public:
    /// At most this long is the description, "..." added to a longer one.
    static constexpr int MaxDescription = 250;
    /// At most this many characters of each other field are kept.
    static constexpr int MaxField = 4096;
    /// The time one page may take to read; what was found by then is kept.
    static constexpr int BudgetMs = 100;

    /// @p pageUrl is the address the text was fetched from; past @p budgetMs milliseconds
    /// (0: no limit) the reading stops with what it found.
    [[nodiscard]] static WebSnippet Parse(const QString& text, const QString& pageUrl, int budgetMs = BudgetMs);
};
