/*
 * Embeds two print dialogs, one above the other, that draw the same two sample pages.
 * SamplePrintDialog answers both update hooks of its base class by refreshing the preview, and
 * paintPage() draws the content onto the printer it is given. The dialogs differ only in the page
 * range typed into the second one after construction.
 */
#include "GalleryPrintPage.h"

#include "GalleryPage.h"

#include "Print/PrinterDialog.h"

#include <LibUi/ColorPalette.h>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
/// Two pages of sample text.
class SamplePrintDialog : public PrinterDialog
{
public:
    explicit SamplePrintDialog(QWidget* parent = nullptr)
        : PrinterDialog(parent)
    {
        // Inside a constructor a virtual call reaches this class's own override, not one from a
        // class derived further, so the preview is requested here without waiting for a hook.
        onUpdatePagePreview();
        m_loadPlaceholder->hide();
    }

private:
    void onPageSizeUpdated() override { onUpdatePagePreview(); }
    void onUpdatePagePreview() override
    {
        m_preview->updatePreview();
        ui->stackedWidget->setCurrentIndex(1);
    }
    void paintPage(QPrinter* printer) override
    {
        QPainter painter(printer);
        for (int page = 1; page <= 2; ++page) {
            // A printer already stands on its first page when painting begins, so a call before
            // page 1 would put out a blank sheet.
            if (page > 1) {
                printer->newPage();
            }
            // The body text leaves the painter at 10 points, so the heading size has to be set
            // again for page 2.
            QFont font = painter.font();
            font.setPointSize(18);
            painter.setFont(font);
            painter.drawText(40, 60, QStringLiteral("Quarterly report — page %1").arg(page));
            font.setPointSize(10);
            painter.setFont(font);
            for (int line = 0; line < 12; ++line) {
                painter.drawText(40, 110 + line * 22, QStringLiteral("Line %1 of the sample text.").arg(line + 1));
            }
        }
    }
};
} // namespace

GalleryPrintPage::GalleryPrintPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Print preview"));
    setObjectName(QStringLiteral("GalleryPrintPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryPrintPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);

    auto* sample = new SamplePrintDialog;
    sample->setWindowFlags(Qt::Widget);
    layout->addWidget(MakeGalleryCard(this, QStringLiteral("Preview of two pages"), sample), 1);

    auto* refused = new SamplePrintDialog;
    refused->setWindowFlags(Qt::Widget);
    // The range starts after it ends, which is the input this card is about.
    refused->form().lineEditPages->setText(QStringLiteral("5-2"));
    layout->addWidget(MakeGalleryCard(this, QStringLiteral("A backwards page range is refused"), refused), 1);
}
