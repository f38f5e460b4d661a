/*
 * Shows one feature-rich message in a MailViewForm that fills the page. Unlike a mail parsed from
 * text, this one is put together part by part: richMail() builds a tree of MIME parts from drawn
 * pictures and filler attachments, then sets the headers, flags and state on the EMail. The
 * constructor creates the view and passes it the finished mail.
 */
#include "GalleryMailViewPage.h"

#include "MailViewForm/MailViewForm.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Mail/EMail.h"
#include "Mail/EMailFlag.h"
#include "Types/Agent/ObjectState.h"

#include <QtCore/QBuffer>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;

namespace {

// Draws a diagonal gradient with a centred label and returns it as JPEG data. If the image can't
// be written in that format, the array comes back empty.
QByteArray pictureBytes(const QColor& from, const QColor& to, const QString& label, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // The label scales with the picture: a height of 360 gives 90 pixels, and 300 gives 75. The
    // height must be at least 4, since the whole-number division would otherwise give a size of 0.
    font.setPixelSize(size.height() / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, label);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The content id is passed with angle brackets, while the HTML names it without them after "cid:".
// The size is taken from the data, so the two can't disagree.
MIME inlinePicture(const QString& name, const QString& contentId, const QByteArray& bytes, const QString& partId)
{
    return MIME::asData(MimeType::Image, MimeSubtype::Data, bytes, QString(), bytes.size(), QStringLiteral("inline"),
        name, partId, contentId, QString(), QString());
}

// Fills the part with as many 'x' bytes as the stated size, so content and size agree: 184320
// gives 180 KiB. The size must fit an int. The bytes aren't a real document of the named type.
MIME attachment(const QString& name, MimeType type, MimeSubtype subtype, qint64 size, const QString& partId)
{
    return MIME::asData(type, subtype, QByteArray(int(size), 'x'), QString(), size, QStringLiteral("attachment"), name,
        partId, QString(), QString(), QString());
}

QSharedPointer<EMail> richMail()
{
    const QByteArray body = R"(<html><head><style>
        .card { border: 1px solid #d0d7de; border-radius: 8px; padding: 12px 16px; }
        h2 { color: #1f6feb; }
        </style></head><body>
        <h2>Spring offsite: the plan</h2>
        <p>Hello team,</p>
        <p>here is the plan for our offsite. The venue is booked; directions are at
        https://maps.example.test/venue and the agenda is attached.</p>
        <p><img src="cid:venue@example.test" alt="Venue" width="420"></p>
        <div class="card"><b>Day one</b> &mdash; arrival, lunch and a walk by the lake.<br>
        <b>Day two</b> &mdash; workshops and the dinner.</div>
        <p><img src="cid:map@example.test" alt="Map" width="240"></p>
        <blockquote type="cite">Can we bring our families? &mdash; Carol</blockquote>
        <p>Yes, of course. See you there!<br>Bob</p>
        </body></html>)";
    // The related part groups the HTML with the two pictures it refers to. The ids follow the
    // position in the tree: this group is the first child of the mixed part, so its second and
    // third children are "1.2" and "1.3", and the attachments beside it are "2" and "3".
    MIME related = MIME::asData(MimeType::Multipart, MimeSubtype::Related, {}, QString());
    related.appendChild(MIME::asData(MimeType::Text, MimeSubtype::Html, body, QStringLiteral("utf-8")));
    related.appendChild(inlinePicture(QStringLiteral("venue.jpg"), QStringLiteral("<venue@example.test>"),
        pictureBytes(QColor(0x1f, 0x6f, 0xeb), QColor(0x2d, 0xa4, 0x4e), QStringLiteral("Lake Venue"), QSize(840, 360)),
        QStringLiteral("1.2")));
    related.appendChild(inlinePicture(QStringLiteral("map.jpg"), QStringLiteral("<map@example.test>"),
        pictureBytes(QColor(0xbf, 0x87, 0x00), QColor(0xcf, 0x22, 0x2e), QStringLiteral("Map"), QSize(480, 300)),
        QStringLiteral("1.3")));
    MIME mixed = MIME::asData(MimeType::Multipart, MimeSubtype::Mixed, {}, QString());
    // Appended only when its own children are in place, just as the mixed part is complete before
    // it goes into the mail.
    mixed.appendChild(related);
    mixed.appendChild(attachment(
        QStringLiteral("agenda.pdf"), MimeType::Application, MimeSubtype::Data, 184320, QStringLiteral("2")));
    mixed.appendChild(attachment(
        QStringLiteral("budget.xlsx"), MimeType::Application, MimeSubtype::Data, 40960, QStringLiteral("3")));

    auto email = QSharedPointer<EMail>::create();
    email->setIID(1);
    email->setSubject(QStringLiteral("Spring offsite: venue, agenda and budget"));
    email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob Example"));
    // Three recipients in one comma-separated string, whereas the sender is given as an address
    // followed by a name.
    email->setTo(QStringLiteral("alice@example.test, carol@example.test, dave@example.test"));
    email->setCc(QStringLiteral("erin@example.test"));
    email->setDateTime(QDateTime(QDate(2026, 3, 12), QTime(9, 41)));
    // Together with the priority and the two flags below, this gives the view's header area
    // several states to show at once.
    email->setReadNotification(true);
    email->setPriority(1);
    email->addFlag(Kestrune::Mail::EMailFlag::Flagged);
    email->addFlag(Kestrune::Mail::EMailFlag::Answered);
    email->appendMime(mixed);
    email->setObjectState(Kestrune::Environment::osIgnoreSync);
    return email;
}

} // namespace

GalleryMailViewPage::GalleryMailViewPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Message view"));
    auto* layout = new QVBoxLayout(this);
    // No margins, so the view reaches the page's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new MailViewForm(this);
    layout->addWidget(view);
    // The mail is built for this call, and the page keeps no reference of its own to it.
    view->presentEmail(richMail());
}
