/*
 * Builds a page of three cards, one above the other, from fixed data, so the attachment widgets
 * can be viewed without an account or a real mail. The constructor sets up the background and the
 * grid and asks one maker function per card for its content. The makers create their widgets
 * without a parent, and the constructor passes each straight to MakeGalleryCard(). The makers
 * share no state, so each card can be changed on its own.
 */
#include "GalleryAttachmentsPage.h"

#include "GalleryPage.h"

#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/TallAttachmentWidget.h"

#include "Mail/EMail.h"

#include <LibUi/ColorPalette.h>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;
using Kestrune::Mail::MimeCollection;

namespace {
// Describes a file without holding one: the body stays empty, and the name and size are set by
// hand. The part ID should differ between the parts of one mail.
MIME filePart(MimeType type, const QString& partId, const QString& name, qint64 size)
{
    MIME part(type, MimeSubtype::Data, QByteArray(), QString());
    part.setPartID(partId);
    part.setDispositionName(name);
    part.setDisposition(QStringLiteral("attachment"));
    part.setEstimatedSize(size);
    return part;
}
} // namespace

GalleryAttachmentsPage::GalleryAttachmentsPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Attachment widgets"));
    setObjectName(QStringLiteral("GalleryAttachmentsPage"));
    // A subclass of QWidget does not paint a style sheet background unless this attribute is set.
    // The "#" selector below uses the object name, which keeps the colour off the child widgets;
    // renaming one means renaming the other.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryAttachmentsPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 20);
    grid->setSpacing(12);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Attachments of a received mail"), makeReaderStrip()), 0, 0);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Attachments of a composer (top border, no download-all)"),
                        makeComposerStrip()),
        1, 0);
    grid->addWidget(
        MakeGalleryCard(this, QStringLiteral("Tiles: ready, loading, failed, link, mail"), makeTiles()), 2, 0);
    // Row 3 is empty and takes all the spare height, so the cards stay together at the top.
    grid->setRowStretch(3, 1);
}

QWidget* GalleryAttachmentsPage::makeReaderStrip()
{
    auto* strip = new AttachmentsContainerWidget;
    strip->setUid(1);
    strip->setMailbox(QStringLiteral("INBOX"));
    MIME mail(MimeType::Message, MimeSubtype::Rfc822,
        "<EMail><From>jane.doe@example.com</From><Subject>Quarterly numbers</Subject></EMail>", QString());
    mail.setEstimatedSize(18000);
    // Four kinds side by side: a mail, a link, a picture and a document. Part "3" stands before
    // part "2", so the input is not in the order of the part IDs.
    strip->setMimeAttachments(MimeCollection { mail,
        MIME(MimeType::Text, MimeSubtype::AttachmentLink, "https://files.example.com/holiday-video.mp4",
            QStringLiteral("utf-8")),
        filePart(MimeType::Image, QStringLiteral("3"), QStringLiteral("photo from the trip.jpg"), 2400000),
        filePart(MimeType::Application, QStringLiteral("2"),
            QStringLiteral("Annual report with a rather long name 2024.pdf"), 524288) });
    return strip;
}

QWidget* GalleryAttachmentsPage::makeComposerStrip()
{
    auto* strip = new AttachmentsContainerWidget;
    strip->setBorderPosition(AttachmentsContainerWidget::Top);
    strip->setDownloadAllVisible(false);
    AttachmentsContainerWidget::UploadAttachment upload;
    upload.uploadId = QStringLiteral("gallery-1");
    upload.fileName = QStringLiteral("notes.txt");
    upload.sourceFilePath = QStringLiteral("/home/user/notes.txt");
    upload.size = 1800;
    strip->createWidget(upload);
    // The same struct is used again, so every field must be overwritten here; one left out would
    // carry over the value of notes.txt.
    upload.uploadId = QStringLiteral("gallery-2");
    upload.fileName = QStringLiteral("budget.xlsx");
    upload.sourceFilePath = QStringLiteral("/home/user/budget.xlsx");
    upload.size = 64000;
    strip->createWidget(upload);
    return strip;
}

QWidget* GalleryAttachmentsPage::makeTiles()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new TallAttachmentWidget(QStringLiteral("contract.docx"), 48000, box));
    auto* loading = new TallAttachmentWidget(QStringLiteral("presentation.pptx"), 5200000, box);
    // Puts this tile at 40 of 100, part way through loading.
    loading->updateProgress(40, 100);
    row->addWidget(loading);
    auto* failed = new TallAttachmentWidget(QStringLiteral("archive.zip"), 900000, box);
    // The description is set before the status, so the text is already there when the tile changes
    // to its error state.
    failed->setErrorDescription(QStringLiteral("Connection lost"));
    failed->setStatus(TallAttachmentWidget::Error);
    row->addWidget(failed);
    row->addWidget(new TallAttachmentWidget(QStringLiteral("https://example.com/big.iso"), box));
    row->addWidget(new TallAttachmentWidget(
        EMail::makeFromXML(QStringLiteral("<EMail><From>bob@example.com</From></EMail>"), QStringLiteral("INBOX"), 2),
        3000, box));
    // Takes up the rest of the row, so the tiles stay on the left and are not spread apart.
    row->addStretch(1);
    return box;
}
