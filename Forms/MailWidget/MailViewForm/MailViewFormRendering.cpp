// The body document of the message view, built from the message's MIME tree.

#include "MailViewForm/MailViewForm.h"

#include "MailViewForm/EmailNotify/DeliveryNotify.h"
#include "MailViewForm/Ui_MailViewForm.h"
#include "WebView/WebView.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "EmailTextFactories.h"
#include "HtmlEditor/HtmlLinkifier.h"
#include "HtmlEditor/HtmlSanitizer.h"
#include "HtmlEditor/StyleInliner.h"
#include "Mail/EMail.h"
#include "Mail/MailModelHelpers.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/HtmlUtils.h"
#include "Utils/MailHelpers.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QBuffer>
#include <QtCore/QFutureWatcher>
#include <QtCore/QMimeDatabase>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtWebKit/QWebElement>
#include <QtWebKitWidgets/QWebFrame>
#include <QtXml/QDomDocument>
#include <algorithm>
#include <cmath>
#include <optional>

using Kestrune::Mail::MIME;
using Kestrune::Mail::MimeCollection;

namespace {

/// The ids of the body's own elements whose texts follow the language: a mail's own markup,
/// which may carry any id, cannot know this one.
const QString& ownIdPrefix()
{
    static const QString prefix = QStringLiteral("maerlune-%1-").arg(QUuid::createUuid().toString(QUuid::Id128));
    return prefix;
}

QString calendarTextId()
{
    return ownIdPrefix() + QStringLiteral("calendar");
}

QString omittedPartsId()
{
    return ownIdPrefix() + QStringLiteral("omitted");
}

const char* const FieldLine = "<p style=\"margin: 0em; font-family: monospace;\">%1: %2</p>";

QString decodedBody(const QByteArray& value)
{
    QByteArray bytes = value;
    const int nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    return QString::fromUtf8(bytes.trimmed());
}

/// The first child text node of @p element, escaped.
QString fieldValue(const QDomElement& element)
{
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isText()) {
            return node.toText().data().toHtmlEscaped();
        }
    }
    return QString();
}

QString fieldLine(const QDomElement& element)
{
    return QString::fromLatin1(FieldLine).arg(element.tagName().toHtmlEscaped(), fieldValue(element));
}

QString fieldList(const QString& lines)
{
    return QStringLiteral("<div style=\"padding: 0.4em 0em;\">%1</div>").arg(lines);
}

QDomElement documentElementOf(const QString& xml)
{
    QDomDocument document;
    if (!document.setContent(xml)) {
        return QDomElement();
    }
    return document.documentElement();
}

/// The image subtype of a picture as its content says ("jpeg", "png", "gif"...),
/// else as its file name says, else as the message says.
QString imageSubtypeOf(const MIME& part)
{
    if (part.hasValue()) {
        QByteArray bytes = part.value();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QString format = QString::fromLatin1(QImageReader::imageFormat(&buffer)).toLower();
        if (format == QLatin1String("jpg")) {
            format = QStringLiteral("jpeg");
        } else if (format == QLatin1String("svg")) {
            format = QStringLiteral("svg+xml");
        }
        if (!format.isEmpty()) {
            return format;
        }
    }
    const QString name = part.dispositionName().isEmpty() ? part.fileName() : part.dispositionName();
    if (!name.isEmpty()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        if (type.name().startsWith(QLatin1String("image/"))) {
            return type.name().mid(6);
        }
    }
    const QString subtype = part.subtypeToString().toLower();
    return subtype.isEmpty() || subtype == QLatin1String("data") ? QStringLiteral("png") : subtype;
}

/// The parts of @p subtype (HTML, plain) the body may show, in document order, at most MailViewForm::MaxShownParts
/// of them (the body shows no more parts than that): forwarded messages are attachments,
/// not body. Walked with a stack of its own, whatever the depth.
QVector<MIME> shownParts(const MimeCollection& parts, MimeSubtype subtype)
{
    QVector<MIME> found;
    QVector<QPair<const MimeCollection*, int>> open { { &parts, 0 } };
    while (!open.isEmpty() && found.size() < MailViewForm::MaxShownParts) {
        auto& [collection, next] = open.last();
        if (next >= collection->size()) {
            open.removeLast();
            continue;
        }
        const MIME& part = collection->at(next++);
        if (part.type() == MimeType::Message && part.subtype() == MimeSubtype::Rfc822) {
            continue;
        }
        if (part.type() != MimeType::Message && part.subtype() == subtype && !part.isAttachment()) {
            found << part;
        }
        if (!part.children().isEmpty()) {
            open.append({ &part.children(), 0 });
        }
    }
    return found;
}

} // namespace

QString MailViewForm::bodyHead()
{
    return QStringLiteral(
        "<head><style>"
        "div { font-family: 'Open Sans', sans-serif; font-style: normal; font-weight: normal; font-size: 14px; }"
        "p.mimeInfoHeader { font-family: monospace; text-align: center; }"
        "p.mimeInfoFooter { font-family: monospace; text-align: right; }"
        "blockquote[type=\"cite\"] { border-left: 2px solid #82939B; margin-left: 0px; padding-left: 8px; "
        "color: #5F6D74 }"
        "img { max-width: 100%; height:auto; object-fit: scale-down; }"
        "</style></head>");
}

bool MailViewForm::needsPaper(const QString& html, const QColor& background)
{
    // Backgrounds of its own: the body chose its whole palette.
    static const QRegularExpression backgrounds(
        QStringLiteral("<[^>]*\\s(?:bgcolor|background)\\s*=|<[^>]*\\sstyle\\s*=\\s*(?:\"[^\"]*|'[^']*)"
                       "background(?:-color|-image)?\\s*:"),
        QRegularExpression::CaseInsensitiveOption);
    if (backgrounds.match(html).hasMatch()) {
        return true;
    }
    // Text colours that cannot be read on the background of the theme.
    static const QRegularExpression colours(
        QStringLiteral("<[^>]*?(?<![-\\w])color\\s*[:=]\\s*[\"']?\\s*(#[0-9a-f]{3,8}|rgba?\\([^)]*\\)|[a-z]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto luminance = [](const QColor& colour) {
        const auto channel
            = [](qreal value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const qreal backgroundLuminance = luminance(background);
    auto it = colours.globalMatch(html);
    while (it.hasNext()) {
        const QString value = it.next().captured(1);
        QColor colour;
        static const QRegularExpression rgb(QStringLiteral("rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)"));
        if (const auto match = rgb.match(value); match.hasMatch()) {
            colour = QColor(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        } else {
            colour = QColor(value);
        }
        if (!colour.isValid()) {
            continue;
        }
        const qreal text = luminance(colour);
        const qreal contrast
            = (std::max(text, backgroundLuminance) + 0.05) / (std::min(text, backgroundLuminance) + 0.05);
        if (contrast < 2.5) {
            return true;
        }
    }
    return false;
}

QString MailViewForm::paperBlock(const QString& html)
{
    return QStringLiteral("<div class=\"mailPaper\" style=\"background-color: #ffffff; color: #1f1f1f; "
                          "padding: 8px; border-radius: 4px;\">%1</div>")
        .arg(html);
}

QString MailViewForm::renderHtmlPart(const QString& html)
{
    QString rendered = renderSafeHtmlPart(html);
    // A body that sets its own colours was made for white paper and keeps it;
    // the others follow the theme (see themeStyleRules()).
    return needsPaper(rendered, ThemeManager::instance()->color(ColorName::BgLight)) ? paperBlock(rendered) : rendered;
}

QString MailViewForm::themeStyleRules()
{
    const ThemeManager* theme = ThemeManager::instance();
    const auto css = [](const QColor& colour) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(colour.alphaF(), 0, 'f', 2);
    };
    // Quotations in the theme's secondary text colour, so that they stay readable on a
    // dark page too; the lines of a quoted plain-text message get the same bar as a cited
    // HTML quotation. A mail on its own white paper keeps its own quotation colours.
    // User rules: "!important" lets them win over the fixed quotation style of the body.
    // Tables take the colour around them: a page without a document type resets it to the
    // engine's default text colour in tables, the theme's, which is white on the white paper
    // of a mail with colours of its own. Colours that the mail gives stay its own.
    return QStringLiteral("html { background-color: %1; color: %2; } table { color: inherit; } "
                          "a:link, a:visited { color: %3; } "
                          "blockquote[type=\"cite\"], div.plain blockquote { color: %4 !important; "
                          "border-left: 2px solid %5 !important; margin-left: 0px; padding-left: 8px; } "
                          "div.mailPaper blockquote[type=\"cite\"] { color: #5F6D74 !important; "
                          "border-left-color: #82939B !important; }")
        .arg(theme->color(ColorName::BgLight).name(), theme->color(ColorName::TxtMain).name(),
            theme->color(ColorName::Link).name(), css(theme->color(ColorName::TxtAlt)),
            css(theme->color(ColorName::TxtAltSecondary)));
}

QString MailViewForm::preparedHtml(const QString& html)
{
    // Styles of the mail's style sheet move into the elements first, because the
    // sanitiser drops style elements with everything else that could run or load.
    // The link rewriter reads tags by text, so on hostile markup it may write into an
    // attribute: it runs before the sanitiser, which then sees everything it wrote.
    return sanitizePastedHtml(linkifyHtmlText(moveStyleTagInsideClasses(html)));
}

bool MailViewForm::prepareBodyAside(const QSharedPointer<Kestrune::Mail::EMail>& email)
{
    const QVector<MIME> htmlParts = shownParts(email->getMIME(), MimeSubtype::Html);
    QStringList pending;
    int size = 0;
    for (const MIME& part : htmlParts) {
        const QString html = decodedBody(part.value());
        if (!_preparedHtml.contains(html)) {
            size += html.size();
            pending << html;
        }
    }
    // A long plain text costs its escaping and its links' search: on the worker as well.
    QStringList pendingPlain;
    for (const MIME& part : shownParts(email->getMIME(), MimeSubtype::Plain)) {
        if (part.type() != MimeType::Text) {
            continue;
        }
        const QString text = decodedBody(part.value());
        if (text.size() >= PreparedAsideFrom && !_preparedPlain.contains(text)) {
            size += text.size();
            pendingPlain << text;
        }
    }
    if (size < PreparedAsideFrom) {
        return false;
    }
    // Only the texts cross to the worker; the parts, the view and the message stay here.
    const int generation = _bodyGeneration;
    using Prepared = QPair<QHash<QString, QString>, QHash<QString, QStringList>>;
    auto* watcher = new QFutureWatcher<Prepared>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, email]() {
        watcher->deleteLater();
        if (generation != _bodyGeneration || _email != email) {
            return;
        }
        const Prepared prepared = watcher->result();
        for (auto it = prepared.first.cbegin(); it != prepared.first.cend(); ++it) {
            _preparedHtml.insert(it.key(), it.value());
        }
        for (auto it = prepared.second.cbegin(); it != prepared.second.cend(); ++it) {
            _preparedPlain.insert(it.key(), it.value());
        }
        showBody(email->getMIME());
    });
    watcher->setFuture(QtConcurrent::run([pending, pendingPlain]() {
        Prepared prepared;
        for (const QString& html : pending) {
            prepared.first.insert(html, preparedHtml(html));
        }
        for (const QString& text : pendingPlain) {
            prepared.second.insert(text, plainTextPieces(text));
        }
        return prepared;
    }));
    return true;
}

QStringList MailViewForm::plainTextPieces(const QString& text)
{
    QStringList pieces;
    int from = 0;
    while (from < text.size()) {
        int end = text.size();
        if (end - from > PlainPieceSize) {
            // Links and quote marks never span lines: a piece ends with a line.
            end = text.lastIndexOf(QLatin1Char('\n'), from + PlainPieceSize) + 1;
            if (end <= from) {
                end = text.lastIndexOf(QLatin1Char(' '), from + PlainPieceSize) + 1;
            }
            if (end <= from) {
                end = from + PlainPieceSize;
                if (text.at(end - 1).isHighSurrogate()) {
                    ++end;
                }
            }
        }
        pieces << AppUtils::HTML::replaceLinksToHtml(AppUtils::HTML::replaceQuotingToHtml(
            AppUtils::HTML::replaceSpecialSymbolsToHtml(text.mid(from, end - from))));
        from = end;
    }
    return pieces;
}

void MailViewForm::appendNextPlainPiece(int run)
{
    if (run != _piecesRun) {
        return;
    }
    if (_pendingPieces.isEmpty()) {
        Q_EMIT bodyShown();
        return;
    }
    const QPair<QString, QString> piece = _pendingPieces.takeFirst();
    QWebFrame* frame = ui->emailView->page()->mainFrame();
    // The piece is the escaped text of the message (made above), never its own markup.
    frame->findFirstElement(QLatin1Char('#') + piece.first).appendInside(piece.second);
    // Laid out now, in this turn: left to the view, the pieces would wait for one layout of
    // them all. Rendering a point lays the page out and paints next to nothing.
    QImage point(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&point);
    frame->render(&painter, QWebFrame::ContentsLayer, QRegion(0, 0, 1, 1));
    QTimer::singleShot(0, this, [this, run]() { appendNextPlainPiece(run); });
}

QString MailViewForm::renderSafeHtmlPart(const QString& html)
{
    const auto prepared = _preparedHtml.constFind(html);
    const QString safe = prepared != _preparedHtml.cend() ? *prepared : preparedHtml(html);
    if (!_email) {
        return safe;
    }
    // Inline pictures ("cid:") point at the message's own parts: their bytes when
    // the message is kept here, the account's own part address otherwise.
    QVector<AppUtils::MailHelpers::InlinePart> parts;
    for (const MIME& part : _email->getMIME().get([](const MIME& mime) { return !mime.contentID().isEmpty(); })) {
        parts.append({ part.contentID(), part.partID(), imageSubtypeOf(part), part.value() });
    }
    AppUtils::MailHelpers::InlineContentSource source;
    source.isLocal = _email->getObjectState() == Kestrune::Environment::osIgnoreSync || !_agent;
    const QSharedPointer<Kestrune::Mail::EMail> email = _email;
    const QSharedPointer<XIMSSConnectionInfo> info = _agent ? _agent->getConnectionInfo() : nullptr;
    source.serverUrl = [email, info](const AppUtils::MailHelpers::InlinePart& part) {
        const MIME mime = email->getMIME().get(part.partId);
        // A copied part (an attachment a draft forwards) stays in the message it came from.
        const QUrl url = mime.isCopyMime()
            ? XIMSS::Urls::attachmentDownloadUrl(info, mime.folderName(), mime.uploadID().toInt(), mime.partID())
            : XIMSS::Urls::attachmentDownloadUrl(
                info, Kestrune::Mail::Mailbox::fetchViewName(email->getMailboxName()), email->uid(), mime);
        return QString::fromLatin1(url.toEncoded()).toHtmlEscaped();
    };
    // A part of a message kept here carries its bytes; there is nothing else to read.
    source.storedContent = [](const AppUtils::MailHelpers::InlinePart&) { return std::optional<QByteArray>(); };
    if (!source.isLocal) {
        // Parts that came with the message (an opened file) need no server.
        source.isLocal = std::all_of(parts.cbegin(), parts.cend(),
            [](const AppUtils::MailHelpers::InlinePart& part) { return !part.value.isEmpty(); });
    }
    // Only "cid:" references the sanitiser kept are replaced, each by a "data:" address or
    // an escaped address of the account's own server: neither can open markup.
    return AppUtils::MailHelpers::replaceInlineLinks(safe, parts, source);
}

QString MailViewForm::imageBlock(const MIME& part)
{
    const QString templateText
        = AppUtils::FileSystem::textFileContent(QStringLiteral(":/Resources/HTML/inlined_image.html"));
    if (templateText.isEmpty() || !_email) {
        return QString();
    }
    QString source;
    const bool local = _email->getObjectState() == Kestrune::Environment::osIgnoreSync || !_agent;
    if (part.hasValue()) {
        source = AppUtils::MailHelpers::inlineImageDataUrl(imageSubtypeOf(part), part.value());
    } else if (!local) {
        source = QString::fromLatin1(XIMSS::Urls::inlineImage(
            _agent->getConnectionInfo(), Kestrune::Mail::Mailbox::fetchViewName(_email->getMailboxName()), _email, part)
                                         .toEncoded());
    } else {
        return QString();
    }
    // One multi-argument arg: a "%2" in the file name stays text.
    return templateText.arg(part.dispositionName().toHtmlEscaped(), source.toHtmlEscaped());
}

QString MailViewForm::mimeTreeToText(const MimeCollection& parts, MimeType parentType, MimeSubtype parentSubtype)
{
    QString result;
    // Whether an HTML part stands beside (or below) the parts: the same for all of them.
    std::optional<bool> htmlBeside;
    const bool showImages = GuiApplicationSettings::instance()->value(QStringLiteral("showAttachImg"), false).toBool();
    for (const MIME& part : parts) {
        const MimeType type = part.type();
        const MimeSubtype subtype = part.subtype();
        if (parentType == MimeType::None) {
            parentType = type;
        }
        if (parentSubtype == MimeSubtype::None) {
            parentSubtype = subtype;
        }

        bool imageCheck = false;
        if (subtype == MimeSubtype::Plain) {
            if (!htmlBeside) {
                htmlBeside = parts.has([](const MIME& mime) {
                    return mime.type() != MimeType::Message && mime.subtype() == MimeSubtype::Html;
                });
            }
            if (*htmlBeside || type == MimeType::Application) {
                continue;
            }
            imageCheck = type == MimeType::Image;
        } else {
            if (type == MimeType::Application && subtype != MimeSubtype::Pkcs7Mime) {
                continue;
            }
            if (type == MimeType::Message && subtype == MimeSubtype::Rfc822) {
                continue;
            }
            if (type == MimeType::Text && subtype == MimeSubtype::AttachmentLink) {
                continue;
            }
            imageCheck = type == MimeType::Image;
        }
        if (imageCheck && !part.contentID().isEmpty()) {
            continue;
        }
        if (type == MimeType::Image && !showImages) {
            continue;
        }
        // A message of thousands of parts would keep the view busy for long: the first
        // ones are shown, and the body says how many more there are.
        if (type != MimeType::Multipart && ++_shownParts > MaxShownParts) {
            ++_omittedParts;
            continue;
        }

        // Pictures are shown by their block below, never as their bytes.
        QString content = part.isAttachment() || type == MimeType::Image ? QString() : decodedBody(part.value());
        if (subtype == MimeSubtype::Plain) {
            const auto prepared = _preparedPlain.constFind(content);
            const QStringList pieces = prepared != _preparedPlain.cend() ? *prepared : plainTextPieces(content);
            const bool report
                = type == MimeType::Text && parentType == MimeType::Multipart && parentSubtype == MimeSubtype::Report;
            if (pieces.size() > 1 && !report) {
                // The first piece now, the others after it into an element of their own. Each
                // piece is a block of its own: a piece added lays out only its own lines.
                const QString rest = QStringLiteral("plainRest%1").arg(_pendingPieces.size());
                content = QStringLiteral("<div>%1</div><div id=\"%2\"></div>").arg(pieces.first(), rest);
                for (int i = 1; i < pieces.size(); ++i) {
                    _pendingPieces.append({ rest, QStringLiteral("<div>%1</div>").arg(pieces.at(i)) });
                }
            } else {
                content = pieces.join(QString());
            }
            if (report) {
                content = QStringLiteral("<div><p style=\"margin: 0em; font-family: monospace;\">%1</p></div>")
                              .arg(content);
            }
        } else if (subtype == MimeSubtype::Html) {
            content = renderHtmlPart(content);
        }
        if (type == MimeType::Image) {
            content += imageBlock(part);
        }

        if (type == MimeType::Message && subtype == MimeSubtype::DeliveryStatus) {
            insertNotifyWidget(new DeliveryNotify(_email, this));
            content = mimeReportToText(content);
        } else if (type == MimeType::Text && subtype == MimeSubtype::Rfc822Headers) {
            content = rfc822HeaderToText(content);
        } else if (type == MimeType::Message && subtype == MimeSubtype::DispositionNotification) {
            insertNotifyWidget(new ReadNotify(_email, this));
            content = dispositionNotificationToText(content);
        } else if (type == MimeType::Text && subtype == MimeSubtype::Calendar) {
            if (!_calendarTextShown) {
                _calendarTextShown = true;
                _calendarText = _email ? EmailTextFactory::Create(_email->getDetails().toUtf8()) : QString();
                // In an element of its own: a change of the language makes it again in place.
                content = QStringLiteral("<div id=\"%1\">%2</div>").arg(calendarTextId(), _calendarText);
            } else {
                // The text of the first calendar part stands for all of them.
                content.clear();
            }
        } else if (type == MimeType::Text && subtype != MimeSubtype::Plain && subtype != MimeSubtype::Html) {
            // Any other text (rtf, xml) is shown as text, never as markup.
            content = AppUtils::HTML::replaceSpecialSymbolsToHtml(content);
        } else if (type != MimeType::Text && type != MimeType::Image) {
            content = AppUtils::HTML::replaceSpecialSymbolsToHtml(content);
        }

        result += QStringLiteral("<div class=\"%1 %2\">").arg(MIME::typeToString(type), MIME::subtypeToString(subtype));
        result += content;
        result += mimeTreeToText(part.children(), type, subtype);
        result += QLatin1String("</div>");
    }
    return result;
}

QString MailViewForm::omittedPartsBlock() const
{
    return QStringLiteral("<div class=\"omittedParts\"><p id=\"%1\">%2</p></div>")
        .arg(omittedPartsId(),
            tr("%n more part(s) of this message are not shown.", nullptr, _omittedParts).toHtmlEscaped());
}

void MailViewForm::retranslateBody()
{
    if (_bodyHtml.isEmpty() || !_email) {
        return;
    }
    QWebFrame* frame = ui->emailView->page()->mainFrame();
    if (_calendarTextShown) {
        const QString made = EmailTextFactory::Create(_email->getDetails().toUtf8());
        if (made != _calendarText) {
            const QString id = calendarTextId();
            const QString before = QStringLiteral("<div id=\"%1\">%2</div>").arg(id, _calendarText);
            const QString after = QStringLiteral("<div id=\"%1\">%2</div>").arg(id, made);
            _bodyHtml.replace(before, after);
            // The factory's markup, as the body took it when it was built.
            QWebElement shown = frame->findFirstElement(QLatin1Char('#') + id);
            if (!shown.isNull()) {
                shown.setInnerXml(made);
            }
            _calendarText = made;
        }
    }
    if (_omittedParts > 0) {
        const int at = _bodyHtml.lastIndexOf(QStringLiteral("<div class=\"omittedParts\">"));
        if (at >= 0) {
            _bodyHtml.truncate(at);
            _bodyHtml += omittedPartsBlock();
        }
        QWebElement shown = frame->findFirstElement(QLatin1Char('#') + omittedPartsId());
        if (!shown.isNull()) {
            shown.setPlainText(tr("%n more part(s) of this message are not shown.", nullptr, _omittedParts));
        }
    }
}

QString MailViewForm::mimeReportToText(const QString& xml) const
{
    const QDomElement root = documentElementOf(xml);
    QString lines;
    const QDomElement first = root.firstChildElement();
    if (!first.isNull()) {
        lines += fieldLine(first);
        const QDomNode next = first.nextSibling();
        for (QDomElement element = next.firstChildElement(); !element.isNull();
             element = element.nextSiblingElement()) {
            lines += fieldLine(element);
        }
    }
    return fieldList(lines);
}

QString MailViewForm::rfc822HeaderToText(const QString& xml) const
{
    const QDomElement root = documentElementOf(xml);
    QString lines;
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        lines += fieldLine(element);
    }
    return fieldList(lines);
}

QString MailViewForm::dispositionNotificationToText(const QString& xml) const
{
    return rfc822HeaderToText(xml);
}
