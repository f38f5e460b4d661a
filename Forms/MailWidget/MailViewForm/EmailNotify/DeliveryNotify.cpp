/*
 * Builds the notices for a delivery report and for a read confirmation. DeliveryNotify takes the
 * first delivery-status part, reads the action and recipient from its XML, looks up the subject in
 * the returned headers and words a title and sentence from the three. ReadNotify needs the From
 * address alone. In both, a closure sets the texts once in the constructor and is then handed to
 * TranslatedTexts, so that a language change runs it again.
 */
#include "Forms/MailWidget/MailViewForm/EmailNotify/DeliveryNotify.h"

#include "Mail/EMail.h"

#include "Mail/MIME.h"

#include <LibUi/TranslatedTexts.h>

#include <QtCore/QDebug>
#include <QtCore/QUrl>
#include <QtCore/QXmlStreamReader>

using namespace Kestrune::Mail;

namespace {
constexpr auto EnvelopeGlyph = static_cast<LibFontAwesome::Glyph>(0xF0E0);
constexpr auto ReadGlyph = static_cast<LibFontAwesome::Glyph>(0xF658);
} // namespace

DeliveryNotify::DeliveryNotify(QSharedPointer<EMail> email, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
{
    setObjectName(QStringLiteral("DeliveryNotify"));
    // Without a mail or a report part the block keeps its object name but gets neither texts nor
    // icon.
    if (!email) {
        return;
    }
    const MimeCollection reports = email->getMIME().get(MimeType::Message, MimeSubtype::DeliveryStatus);
    if (reports.isEmpty()) {
        return;
    }
    QString action;
    QString recipient;
    QXmlStreamReader xml(reports.first().value());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("action")) {
            // IncludeChildElements takes in the text of nested elements, which would otherwise
            // raise a parse error and end the reading.
            action = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("original-recipient")) {
            const QString decoded
                = QUrl::fromPercentEncoding(xml.readElementText(QXmlStreamReader::IncludeChildElements).toUtf8());
            const int separator = decoded.indexOf(QLatin1Char(';'));
            recipient = separator < 0 ? decoded : decoded.mid(separator + 1).trimmed();
        }
    }
    // Values gathered before the error are dropped too, so a broken report shows nothing instead
    // of half a statement.
    if (xml.hasError()) {
        qWarning().noquote() << QStringLiteral("Read xml failed with error '%1'!").arg(xml.errorString());
        return;
    }

    QString subject;
    const MimeCollection headers = email->getMIME().get(MimeType::Text, MimeSubtype::Rfc822Headers);
    if (!headers.isEmpty()) {
        QByteArray bytes = headers.first().value();
        // XML allows no NUL character, so the bytes are cut at the first one before parsing.
        const int nul = bytes.indexOf('\0');
        if (nul >= 0) {
            bytes.truncate(nul);
        }
        // The returned headers are XML of the server's UTF-8 text, like every part value.
        EMail returned;
        returned.fillFromXml(QString::fromUtf8(bytes));
        subject = returned.getSubject();
    }

    // The texts follow a change of the language while the block is shown.
    const auto makeTexts = [this, action, subject, recipient] {
        // The captured strings are copies, because this runs again long after the constructor has
        // returned.
        QString title;
        QString text;
        if (action == QLatin1String("delivered")) {
            title = tr("Your E-mail has been delivered!");
            text = tr("An E-mail %1 you sent to the %2 has been delivered.");
        } else if (action == QLatin1String("relayed")) {
            title = tr("Your E-mail has been relayed!");
            text = tr("An E-mail %1 you sent to the %2 has been relayed.");
        } else if (action == QLatin1String("failed")) {
            title = tr("Your E-mail could not be delivered!");
            text = tr("An E-mail %1 you sent to the %2 could not be delivered.");
        } else if (action == QLatin1String("delayed")) {
            title = tr("Your E-mail has been delayed!");
            text = tr("An E-mail %1 you sent to the %2 has been delayed.");
        } else if (action == QLatin1String("expanded")) {
            title = tr("Your E-mail has been expanded!");
            text = tr("An E-mail %1 you sent to the %2 has been expanded.");
        } else {
            // An empty or unknown action ends here as well; the comparisons above are
            // case-sensitive.
            title = tr("Your E-mail has not been delivered!");
            text = tr("An E-mail %1 you sent to the %2 has not been delivered.");
        }
        // One multi-argument arg: a "%2" inside the subject stays text.
        setText(title, text.arg(subject, recipient));
    };
    makeTexts();
    (new LibUi::TranslatedTexts(this, "DeliveryNotify"))->follow(makeTexts);
    setIcon(EnvelopeGlyph);
}

ReadNotify::ReadNotify(QSharedPointer<EMail> email, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
{
    setObjectName(QStringLiteral("ReadNotify"));
    // A missing mail gives an empty name here, not an early return, so title and icon are set
    // either way.
    const QString from = email ? email->getFrom().toString() : QString();
    const auto makeTexts = [this, from] {
        setText(tr("Your E-mail has been read!"), tr("%1 has confirmed that they've read your E-mail!").arg(from));
    };
    makeTexts();
    (new LibUi::TranslatedTexts(this, "ReadNotify"))->follow(makeTexts);
    setIcon(ReadGlyph);
}
