#include "RichTextEdit/ComposerHelper.h"

#include "Mail/EMail.h"

#include "EmailTextFactories.h"
#include "Utils/HtmlElement.h"
#include "Utils/HtmlUtils.h"
#include "Utils/StringUtils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QMap>

using namespace Kestrune::Mail;

namespace {

/// The forwarded block is written as the editor expects it: attributes in the order of
/// their names, the text unchanged (callers escape what needs it).
using AppUtils::HTML::Element;

QString translated(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

QString untilNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

void addRow(Element& root, const QString& label, const QString& value)
{
    if (label.isEmpty() || value.isEmpty()) {
        return;
    }
    Element row { QStringLiteral("div") };
    Element labelSpan { QStringLiteral("span") };
    labelSpan.add({ QStringLiteral("b"), label + QLatin1Char(':') });
    row.add(labelSpan);
    row.add({ QStringLiteral("span"), QLatin1Char(' ') + value });
    root.add(row);
}

} // namespace

ComposerHelper::ComposerHelper()
    : m_id(
        StringUtils::generateString(StringUtils::AcceptedSymbols(StringUtils::Lowercase) | StringUtils::Uppercase, 12))
{
}

QString ComposerHelper::uniqueId(const QString& prefix) const
{
    return prefix + QLatin1Char('-') + m_id;
}

QString ComposerHelper::tagSelector(const QString& tag, const QString& id)
{
    return tag + QLatin1Char('#') + id;
}

QStringList ComposerHelper::signatureSelectors() const
{
    return { tagSelector(QStringLiteral("div"), uniqueId(QStringLiteral("mrln-signature"))) };
}

QStringList ComposerHelper::citeSelectors() const
{
    return { tagSelector(QStringLiteral("div"), uniqueId(QStringLiteral("mrln-reply"))),
        tagSelector(QStringLiteral("div"), uniqueId(QStringLiteral("mrln-forward-inline-email"))),
        tagSelector(QStringLiteral("div"), uniqueId(QStringLiteral("mrln-event-info"))),
        tagSelector(QStringLiteral("div"), QStringLiteral("replyheader")) };
}

QString ComposerHelper::forwardInline(QSharedPointer<EMail> email) const
{
    using AppUtils::HTML::replaceSpecialSymbolsToHtml;
    Element root { QStringLiteral("div") };
    root.attributes.insert(QStringLiteral("id"), uniqueId(QStringLiteral("mrln-forward-inline-email")));
    root.attributes.insert(QStringLiteral("style"),
        QStringLiteral("padding-top: 16px; font-family: 'Open Sans'; font-size: '13px'; color: 'black';"));
    root.add({ QStringLiteral("div"),
        QStringLiteral("--------- ") + translated("Forwarded E-mail") + QStringLiteral(" ---------") });
    if (!email) {
        return root.build();
    }
    addRow(root, translated("Subject"), replaceSpecialSymbolsToHtml(email->getSubject()));
    addRow(root, translated("Date"), email->dateTime().toString(Qt::TextDate));
    addRow(root, translated("From"), replaceSpecialSymbolsToHtml(email->getFrom().toString()));
    addRow(root, translated("To"), replaceSpecialSymbolsToHtml(email->getTo().toString()));
    addRow(root, translated("CC"), replaceSpecialSymbolsToHtml(email->getCc().toString()));
    addRow(root, translated("BCC"), replaceSpecialSymbolsToHtml(email->getBcc().toString()));
    root.add({ QStringLiteral("br") });

    const MimeCollection mimes = email->getMIME();
    QString body;
    const MimeCollection calendar = mimes.get(
        [](const MIME& part) { return part.type() == MimeType::Text && part.subtype() == MimeSubtype::Calendar; });
    const MimeCollection html = mimes.get([](const MIME& part) { return part.isHtmlText(); });
    const MimeCollection plain = mimes.get([](const MIME& part) { return part.isPlainText(); });
    if (!calendar.isEmpty()) {
        body = EmailTextFactory::Create(calendar.first().value());
    } else if (!html.isEmpty()) {
        body = untilNul(html.first().value());
    } else if (!plain.isEmpty()) {
        body = replaceSpecialSymbolsToHtml(untilNul(plain.first().value()));
    } else {
        qWarning().noquote() << QStringLiteral(
            "Scope variable %1: has no 'text/plain', 'text/html', 'text/calendar' mimes!")
                                    .arg(QStringLiteral("'mimes' of type 'const Kestrune::Mail::MimeCollection'"));
    }
    if (!body.isEmpty()) {
        root.add({ QStringLiteral("div"), body });
    }
    return root.build();
}
