#pragma once

// What in an HTML text could run or load by itself, read by the web engine's own parser:
// the check of the tests and fuzz targets that received HTML went through the sanitiser.
// Independent of the sanitiser's own rules: elements and attributes are read from the
// parsed document, and inline styles through the engine's CSS parser.

#include "HtmlEditor/SafeWebPage.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtWebKit/QWebElement>
#include <QtWebKitWidgets/QWebFrame>

namespace HtmlSafety {

/// Whether a URL in the document is only the document's own: its bytes ("data:", but not
/// an HTML document) or a part of the message ("cid:").
inline bool isEmbedded(QString url)
{
    url = url.trimmed().toLower();
    url.remove(QRegularExpression(QStringLiteral("[\\s\\x00-\\x1f]")));
    if (url.startsWith(QLatin1Char('"')) || url.startsWith(QLatin1Char('\''))) {
        url.remove(0, 1);
    }
    return (url.startsWith(QLatin1String("data:")) && !url.startsWith(QLatin1String("data:text/html")))
        || url.startsWith(QLatin1String("cid:"));
}

/// The findings of @p html, one line each; empty when nothing in it runs or loads.
inline QStringList findings(const QString& html)
{
    static const QStringList forbiddenElements { "script", "iframe", "frame", "frameset", "object", "embed", "applet",
        "form", "meta", "base", "link", "style", "svg", "math", "audio", "video", "source", "track", "input", "button",
        "textarea", "select", "template", "noscript" };
    static const QStringList loadingAttributes { "src", "srcset", "lowsrc", "dynsrc", "background", "poster", "data",
        "codebase", "code", "archive", "longdesc", "usemap", "ping", "xlink:href", "action", "formaction", "manifest",
        "icon", "profile" };
    static const QStringList loadingProperties { "background", "background-image", "border-image",
        "border-image-source", "-webkit-border-image", "list-style", "list-style-image", "content", "cursor",
        "-webkit-mask", "-webkit-mask-image", "-webkit-mask-box-image", "-webkit-mask-box-image-source",
        "-webkit-box-reflect", "filter", "-webkit-filter", "mask", "shape-outside", "-webkit-shape-outside" };
    static const QRegularExpression url(QStringLiteral("url\\(\\s*([^)]*)\\)"));
    static const QRegularExpression imageFunction(QStringLiteral("(image-set|cross-fade|element|image|paint)\\("));

    ParsingWebPage page;
    page.load(html);
    QStringList found;
    const QWebElement document = page.mainFrame()->documentElement();
    for (const QWebElement& element : document.findAll(forbiddenElements.join(QLatin1Char(',')))) {
        found << QStringLiteral("element <%1>").arg(element.tagName().toLower());
    }
    for (const QWebElement& element : document.findAll(QStringLiteral("*"))) {
        const QString tag = element.tagName().toLower();
        for (const QString& attribute : element.attributeNames()) {
            const QString name = attribute.toLower();
            const QString value = element.attribute(attribute);
            QString address = value.toLower();
            address.remove(QRegularExpression(QStringLiteral("[\\s\\x00-\\x1f]")));
            if (name.startsWith(QLatin1String("on"))) {
                found << QStringLiteral("<%1 %2>").arg(tag, name);
            } else if (loadingAttributes.contains(name) && !isEmbedded(value)) {
                found << QStringLiteral("<%1 %2=\"%3\">").arg(tag, name, value);
            } else if (address.startsWith(QLatin1String("javascript:"))
                || address.startsWith(QLatin1String("vbscript:"))
                || address.startsWith(QLatin1String("data:text/html"))) {
                found << QStringLiteral("<%1 %2=\"%3\">").arg(tag, name, value);
            }
        }
        for (const QString& property : loadingProperties) {
            const QString value = element.styleProperty(property, QWebElement::InlineStyle).toLower();
            if (value.isEmpty()) {
                continue;
            }
            for (auto it = url.globalMatch(value); it.hasNext();) {
                const QString target = it.next().captured(1);
                if (!isEmbedded(target)) {
                    found << QStringLiteral("<%1 style %2: %3>").arg(tag, property, value);
                }
            }
            if (imageFunction.match(value).hasMatch()) {
                found << QStringLiteral("<%1 style %2: %3>").arg(tag, property, value);
            }
        }
    }
    return found;
}

} // namespace HtmlSafety
