#include "HtmlEditor/HtmlSanitizer.h"

#include "HtmlEditor/CssDeclarationFilter.h"
#include "HtmlEditor/HtmlTree.h"

namespace {

/// Elements that go with all they hold: what runs, loads, embeds or submits, the head's
/// content, and what a browser would read as raw text or foreign markup after writing.
bool isRemovedElement(const QString& name)
{
    static const QStringList names { "script", "noscript", "style", "link", "meta", "base", "object", "embed", "applet",
        "iframe", "frame", "frameset", "template", "form", "input", "button", "select", "textarea", "audio", "video",
        "source", "track", "svg", "math", "head", "title", "isindex", "keygen" };
    return names.contains(name);
}

/// Elements whose content stays without them: the document's frame, and those whose
/// content a browser reads as text, not markup (the parser here read it as markup).
bool isUnwrappedElement(const QString& name)
{
    static const QStringList names { "html", "body", "xmp", "plaintext", "noembed", "noframes" };
    return names.contains(name);
}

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
    const HtmlTree::Document document(html);
    HtmlTree::WritePolicy policy;
    policy.element = [](const QString& name) {
        return isRemovedElement(name)  ? HtmlTree::ElementAction::Drop
            : isUnwrappedElement(name) ? HtmlTree::ElementAction::Unwrap
                                       : HtmlTree::ElementAction::Keep;
    };
    policy.attribute = [&isOwnAddress](const QString& name, QString& value) {
        if (name.startsWith(QLatin1String("on")) || isScriptAddress(value)
            || (isLoadingAttribute(name) && !isEmbeddedAddress(value)
                && !(name == QLatin1String("src") && isOwnAddress(value)))) {
            return false;
        }
        if (name == QLatin1String("style")) {
            value = CssDeclarationFilter::filtered(value);
        }
        return true;
    };
    // Everything the parser put after the body (text after "</html>") is the body's as well,
    // as a browser reads it.
    return document.write(document.node(), policy);
}
