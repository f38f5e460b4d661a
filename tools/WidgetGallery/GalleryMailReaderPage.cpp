/*
 * Creates two reader windows from complete messages written out as text in memory. Each text goes
 * through EMailFactory, becomes a shared EMail and is handed to a MailReaderWidget, which is made
 * read-only last. The first message has HTML, an inline picture drawn at run time and an
 * attachment; the second is plain text with quotes. Both windows are created without a parent and
 * stay alive when closed, so the caller has to delete them.
 */
#include "GalleryMailReaderPage.h"

#include "MailReaderWidget.h"
#include "Mimetic/EMailFactory.h"

#include "Mail/EMail.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace {

QByteArray pictureBase64()
{
    // The new image's pixels are uninitialised. The gradient fill below covers the whole area, so
    // none of them show.
    QImage image(480, 160, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor(0x1f, 0x6f, 0xeb));
    gradient.setColorAt(1, QColor(0x2d, 0xa4, 0x4e));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Harbour walk"));
    // Painting has to finish before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The result is one long line without breaks, which message() inserts as the body of the
    // picture part.
    return bytes.toBase64();
}

QByteArray message()
{
    return QByteArrayLiteral("From: Bob Example <bob@example.test>\r\n"
                             "To: alice@example.test, Carol <carol@example.test>\r\n"
                             "Subject: =?utf-8?Q?Saturday=E2=80=99s_walk_by_the_harbour?=\r\n"
                             "Date: Sat, 14 Mar 2026 09:41:00 +0000\r\n"
                             "Message-ID: <walk@example.test>\r\n"
                             "MIME-Version: 1.0\r\n"
                             "Content-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
                             "--outer\r\n"
                             "Content-Type: multipart/related; boundary=\"inner\"\r\n\r\n"
                             "--inner\r\n"
                             "Content-Type: text/html; charset=utf-8\r\n\r\n"
                             "<html><body><h2 style=\"color: #1f6feb\">Saturday's walk</h2>"
                             "<p>Hello Alice,</p><p>we meet at the harbour at ten; the route is on "
                             "https://maps.example.test/harbour and the picture below.</p>"
                             "<p><img src=\"cid:route@example.test\" width=\"360\"></p>"
                             "<blockquote type=\"cite\">Shall I bring the thermos? &mdash; Carol</blockquote>"
                             "<p>Yes please!<br>Bob</p></body></html>\r\n"
                             "--inner\r\n"
                             "Content-Type: image/png; name=\"route.png\"\r\n"
                             "Content-Disposition: inline; filename=\"route.png\"\r\n"
                             "Content-ID: <route@example.test>\r\n"
                             "Content-Transfer-Encoding: base64\r\n\r\n")
        + pictureBase64()
        + QByteArrayLiteral("\r\n--inner--\r\n"
                            "--outer\r\n"
                            "Content-Type: application/pdf; name=\"route.pdf\"\r\n"
                            "Content-Disposition: attachment; filename=\"route.pdf\"\r\n"
                            "Content-Transfer-Encoding: base64\r\n\r\n"
                            "JVBERi0xLjQKJcOkw7zDtsOfCg==\r\n"
                            "--outer--\r\n");
}

} // namespace

MailReaderWidget* CreateGalleryMailReader()
{
    auto* reader = new MailReaderWidget(nullptr, nullptr);
    // Closing the window then only hides it, so the pointer returned to the caller stays valid.
    reader->setAttribute(Qt::WA_DeleteOnClose, false);
    auto email = QSharedPointer<Kestrune::Mail::EMail>::create(EMailFactory::create(message()));
    // Bob asks for a read confirmation: the notice block above the body.
    email->setReadNotification(true);
    // Comes after the read notification is set, so the reader gets the message in its final state.
    reader->setEmail(email);
    reader->setReadOnly();
    return reader;
}

MailReaderWidget* CreateGalleryPlainMailReader()
{
    auto* reader = new MailReaderWidget(nullptr, nullptr);
    reader->setAttribute(Qt::WA_DeleteOnClose, false);
    // A single text part, so there is no HTML to fall back on. It has one and two levels of
    // quoting, a bare link, and a subject with an ampersand and angle brackets that must appear as
    // typed.
    const QByteArray text = QByteArrayLiteral("From: Carol <carol@example.test>\r\n"
                                              "To: alice@example.test\r\n"
                                              "Subject: Re: Thermos & <cups>\r\n"
                                              "Date: Sat, 14 Mar 2026 10:02:00 +0000\r\n"
                                              "MIME-Version: 1.0\r\n"
                                              "Content-Type: text/plain; charset=utf-8\r\n\r\n"
                                              "Hi Alice,\r\n\r\n"
                                              "I'll bring the thermos and four cups. The weather page says sun:\r\n"
                                              "https://weather.example.test/harbour\r\n\r\n"
                                              "> Shall I bring the thermos?\r\n"
                                              ">> We meet at the harbour at ten.\r\n\r\n"
                                              "Carol\r\n");
    // The parsed mail goes straight to the reader, without the read-confirmation request that the
    // other window adds.
    reader->setEmail(QSharedPointer<Kestrune::Mail::EMail>::create(EMailFactory::create(text)));
    reader->setReadOnly();
    return reader;
}
