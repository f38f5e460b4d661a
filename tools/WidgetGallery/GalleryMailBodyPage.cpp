/*
 * Gathers the parts around reading a mail on one page: notice blocks, the message view, the print
 * preview, the redirect dialog and the link form. The helpers at the top build the sample mails
 * and an HTML body in memory, and the constructor feeds them to the real widgets. The message view
 * and the print preview get the same body, so their rendering can be compared. Dialogs are turned
 * into ordinary child widgets before they go into their cards.
 */
#include "GalleryMailBodyPage.h"

#include "GalleryPage.h"

#include "Forms/MailWidget/MailPrinterDialog.h"
#include "Forms/MailWidget/MailRedirectSelectorDialog.h"
#include "Forms/MailWidget/MailViewForm/EmailNotify/DeliveryNotify.h"
#include "Forms/MailWidget/MailViewForm/EmailNotify/ReadRequestNotifyBlock.h"
#include "Forms/MailWidget/MailViewForm/EmailNotify/ShareNotifyBlock.h"
#include "Mail/EMail.h"
#include "RichTextEdit/InsertLinkWidget.h"
#include "WebView/WebView.h"

#include <LibUi/ColorPalette.h>
#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QVBoxLayout>

using namespace Kestrune::Mail;

namespace {

// Carries headers only; the print dialog receives the body separately. The subject contains <, >
// and &, and Carol has no display name, so the preview shows both cases.
QSharedPointer<EMail> sampleMail()
{
    auto email = QSharedPointer<EMail>::create();
    email->setSubject(QStringLiteral("Quarterly <numbers> & plans"));
    email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob Stone"));
    email->setTo(AddressCollection { Address::create(QStringLiteral("alice@example.test"), QStringLiteral("Alice")) });
    email->setCc(AddressCollection { Address::create(QStringLiteral("carol@example.test")) });
    email->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    return email;
}

// Draws a small bar chart and returns it as a data URL. The picture travels inside the HTML and
// needs neither a file nor the network.
QString chartImage()
{
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(QColor(0xf4f6f8));
    QPainter painter(&image);
    const QColor bars[] = { QColor(0x4a90d9), QColor(0x50b87a), QColor(0xe0a030), QColor(0xd05050) };
    for (int i = 0; i < 4; ++i) {
        // The bars stand on the line y = 80 and grow by 16 pixels each. Bar 0 starts at x = 16 and
        // is 16 high; bar 3 starts at x = 124, is 64 high and reaches up to y = 16. Its right edge
        // is at 148, inside the 160-pixel image.
        painter.fillRect(16 + i * 36, 80 - (i + 1) * 16, 24, (i + 1) * 16, bars[i]);
    }
    // Painting has to be finished before the image is read for saving.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into the byte array, which holds the whole PNG after the save.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString sampleBody()
{
    // Holds one embedded picture and one remote picture of a single pixel, so both kinds occur in
    // the same message. The chart replaces %1; a percent sign followed by a digit added to this
    // text would be taken for a placeholder too.
    return QStringLiteral(
        "<div style=\"font-family:'Open Sans',sans-serif;font-size:14px;color:#1f1f1f\">"
        "<p>Hello Alice,</p><p>here are the <b>quarterly numbers</b> as promised:</p>"
        "<img src=\"%1\" alt=\"chart\"> <img src=\"https://tracker.example.net/pixel.gif\" width=1 height=1>"
        "<table border=1 cellspacing=0 cellpadding=4><tr><th>Quarter</th><th>Revenue</th></tr>"
        "<tr><td>Q1</td><td>1.2 M</td></tr><tr><td>Q2</td><td>1.5 M</td></tr></table>"
        "<blockquote style=\"border-left:3px solid #ccc;margin:8px 0;padding-left:8px;color:#555\">"
        "Can you send the numbers before Friday?</blockquote>"
        "<p>See <a href=\"https://example.com/report\">the full report</a>.</p><p>Bob</p></div>")
        .arg(chartImage());
}

QSharedPointer<EMail> deliveryReport()
{
    auto email = QSharedPointer<EMail>::create();
    email->appendMime(MIME::asData(MimeType::Message, MimeSubtype::DeliveryStatus,
        "<r><action>failed</action><original-recipient>rfc822;carol%40example.test</original-recipient></r>",
        QString()));
    email->appendMime(MIME::asData(
        MimeType::Text, MimeSubtype::Rfc822Headers, "<EMail><Subject>Quarterly numbers</Subject></EMail>", QString()));
    return email;
}

// Parsed from XML, since the request to subscribe to a calendar sits as nested elements inside the
// second part.
QSharedPointer<EMail> invitation()
{
    auto email = QSharedPointer<EMail>::create();
    email->fillFromXml(
        QStringLiteral("<EMail><From>bob@example.test</From><To>alice@example.test</To><MIME type=\"multipart\" "
                       "subtype=\"mixed\"><MIME type=\"text\" subtype=\"plain\">Join</MIME><MIME "
                       "type=\"application\" subtype=\"maerlune+xml\" Disposition-filename=\"attachment.dat\">"
                       "<syncRequest><request>calendarSubscribe</request><params>~bob/Team calendar</params>"
                       "</syncRequest></MIME></MIME></EMail>"));
    return email;
}

} // namespace

GalleryMailBodyPage::GalleryMailBodyPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Mail reader"));
    setObjectName(QStringLiteral("GalleryMailBodyPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryMailBodyPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);

    auto* blocks = new QWidget;
    auto* blockLayout = new QVBoxLayout(blocks);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    // One mail with nothing but a sender serves both the read notice and the read request.
    auto sender = QSharedPointer<EMail>::create();
    sender->setFrom(QStringLiteral("carol@example.test"), QStringLiteral("Carol"));
    blockLayout->addWidget(new DeliveryNotify(deliveryReport()));
    blockLayout->addWidget(new ReadNotify(sender));
    blockLayout->addWidget(new ReadRequestNotifyBlock(nullptr, sender));
    blockLayout->addWidget(new ShareNotifyBlock(nullptr, invitation()));
    // The stretch keeps the blocks at the top when the card is taller than they are.
    blockLayout->addStretch(1);
    layout->addWidget(MakeGalleryCard(this, QStringLiteral("Notice blocks"), blocks), 0, 0);

    auto* view = new WebView;
    view->setHtml(sampleBody());
    view->setMinimumHeight(360);
    layout->addWidget(MakeGalleryCard(this, QStringLiteral("A message (remote picture blocked)"), view), 1, 0);

    auto* print = new MailPrinterDialog(sampleMail(), sampleBody());
    // A dialog is a window of its own by default; this flag lets the layout place it inside the
    // card.
    print->setWindowFlags(Qt::Widget);
    // Spans rows 0 and 1, so the preview stands beside both the notices and the message.
    layout->addWidget(MakeGalleryCard(this, QStringLiteral("Print preview"), print), 0, 1, 2, 1);

    auto* redirect = new MailRedirectSelectorDialog;
    redirect->setWindowFlags(Qt::Widget);
    layout->addWidget(MakeGalleryCard(this, QStringLiteral("Redirect"), redirect), 2, 0);

    auto* link = new InsertLinkWidget;
    link->setDisplayText(QStringLiteral("the full report"));
    layout->addWidget(MakeGalleryCard(this, QStringLiteral("Insert link"), link), 2, 1);
    // The columns share the width 2 to 3: of 1000 pixels the right one gets about 600, as far as
    // minimum widths allow.
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);
}
