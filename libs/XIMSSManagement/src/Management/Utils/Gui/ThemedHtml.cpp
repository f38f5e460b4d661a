/*
 * Looks up the link colour and passes it as a string, which selects the other overload instead of
 * recursing.
 */
#include "Utils/Gui/ThemedHtml.h"

#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/HtmlUtils.h"

namespace AppUtils::HTML {

QString convertPlainTextLinksToHtml(const QString& text, ThemeManager* theme)
{
    return convertPlainTextLinksToHtml(text, theme ? theme->colorString(ColorName::Link, false) : QString());
}

} // namespace AppUtils::HTML
