#include "HtmlEditor/HtmlSanitizer.h"

#include "HtmlEditor/CssDeclarationFilter.h"
#include "HtmlEditor/SafeWebPage.h"

#include <QtWebKit/QWebElement>
#include <QtWebKitWidgets/QWebFrame>

namespace {
const char* const RemovedElements = "script, noscript, style, link, meta, base, object, embed, applet, iframe, "
                                    "frame, frameset, template, form, input, button, select, textarea, audio, "
                                    "video, source, track, svg, math";

/// Attributes whose value is an address that the browser loads by itself.
bool isLoadingAttribute(const QString& name)
{
    static const QStringList names { "src", "srcset", "lowsrc", "dynsrc", "background", "poster", "data", "codebase",
        "code", "archive", "longdesc", "usemap", "ping", "xlink:href", "action", "formaction", "manifest", "icon",
        "profile" };
    return names.contains(name);
}

/// The address without white space and control characters, in lower case, as a
/// browser reads its scheme.
QString normalisedAddress(const QString& value)
{
    QString address;
    for (const QChar c : value) {
        if (!c.isSpace() && c.unicode() >= 0x20) {
            address.append(c.toLower());
        }
    }
    return address;
}

bool isScriptAddress(const QString& value)
{
    const QString address = normalisedAddress(value);
    return address.startsWith(QLatin1String("javascript:")) || address.startsWith(QLatin1String("vbscript:"))
        || address.startsWith(QLatin1String("livescript:")) || address.startsWith(QLatin1String("data:text/html"));
}

bool isEmbeddedAddress(const QString& value)
{
    const QString address = normalisedAddress(value);
    return (address.startsWith(QLatin1String("data:")) && !address.startsWith(QLatin1String("data:text/html")))
        || address.startsWith(QLatin1String("cid:"));
}

} // namespace

QString sanitizePastedHtml(const QString& html)
{
    return sanitizePastedHtml(html, QStringList());
}

QString sanitizePastedHtml(const QString& html, const QStringList& ownAddressPrefixes)
{
    const auto isOwnAddress = [&ownAddressPrefixes](const QString& value) {
        const QString address = normalisedAddress(value);
        for (const QString& prefix : ownAddressPrefixes) {
            if (!prefix.isEmpty() && address.startsWith(normalisedAddress(prefix))) {
                return true;
            }
        }
        return false;
    };
    ParsingWebPage page;
    page.load(html);
    const QWebElement document = page.mainFrame()->documentElement();

    for (QWebElement element : document.findAll(QLatin1String(RemovedElements))) {
        element.removeFromDocument();
    }
    for (QWebElement element : document.findAll(QStringLiteral("*"))) {
        for (const QString& attribute : element.attributeNames()) {
            const QString name = attribute.toLower();
            const QString value = element.attribute(attribute);
            if (name.startsWith(QLatin1String("on")) || isScriptAddress(value)
                || (isLoadingAttribute(name) && !isEmbeddedAddress(value)
                    && !(name == QLatin1String("src") && isOwnAddress(value)))) {
                element.removeAttribute(attribute);
            } else if (name == QLatin1String("style")) {
                element.setAttribute(attribute, CssDeclarationFilter::filtered(value));
            }
        }
    }
    const QWebElement body = document.findFirst(QStringLiteral("body"));
    return body.isNull() ? QString() : body.toInnerXml();
}
