#pragma once

// The preview of a page from its HTML: og: and twitter: meta tags, the description meta tag
// and the title element. Title and description come back entity-decoded as plain text.

#include "Forms/ChatV2/WebSnippet/WebSnippet.h"

#include <QString>

class WebSnippetParser
{
public:
    /// @p pageUrl is the address the text was fetched from.
    [[nodiscard]] static WebSnippet Parse(const QString& text, const QString& pageUrl);
    /// Markup and entities of @p html as plain text.
    static QString toPlainText(const QString& html);
};
