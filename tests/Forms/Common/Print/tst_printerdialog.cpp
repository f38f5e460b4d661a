/*
 * Drives PrinterDialog through its widgets and checks the resulting printer settings, form state,
 * zoom and PDF output. A small subclass supplies three pages to draw and counts calls to the
 * overridden hooks, which the tests compare before and after an action. Tests that need
 * predictable printer options select the last entry of the printer list, the PDF one, so they do
 * not depend on installed printers. Printing opens a modal file dialog that blocks the click, so a
 * timer started beforehand answers it from inside the nested event loop.
 */
#include "Print/PrinterDialog.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinterInfo>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

namespace {
/// A dialog of three numbered pages that counts what the base asks of it.
class ThreePagePrinter : public PrinterDialog
{
public:
    // Counts only calls made after the base constructor has finished, since C++ does not dispatch
    // to this override before then.
    int pageSizeUpdates = 0;
    int previewUpdates = 0;
    int paintsOnPdf = 0;

private:
    void onPageSizeUpdated() override { ++pageSizeUpdates; }
    void onUpdatePagePreview() override
    {
        ++previewUpdates;
        // Asks the preview widget to request its pages again; without it the call would be counted
        // but the shown pages would stay old.
        m_preview->updatePreview();
    }
    void paintPage(QPrinter* printer) override
    {
        // PDF format alone does not mean a print to file, because choosing the PDF entry already
        // sets it. The file name tells the real output apart.
        if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
            ++paintsOnPdf;
        }
        // Constructing the painter starts the first page, and its destruction at the end of the
        // method finishes the document.
        QPainter painter(printer);
        for (int page = 1; page <= 3; ++page) {
            // Calling newPage before page 1 as well would put a blank page in front and make four
            // pages.
            if (page > 1) {
                printer->newPage();
            }
            painter.drawText(100, 100, QStringLiteral("Page %1").arg(page));
        }
    }
};

QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    return texts;
}

/// Answers the next modal file dialog: chooses @p path, or cancels when it is empty.
void answerFileDialog(QTimer& poll, const QString& path)
{
    poll.setInterval(20);
    // The timer is captured by reference and must outlive the polling; the path is copied because
    // this function returns before the dialog appears. Destroying the timer also ends the
    // connection.
    QObject::connect(&poll, &QTimer::timeout, [&poll, path] {
        // The cast gives null while no modal widget is open or another kind is active, and the
        // next tick tries again.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        // Stopped before the dialog closes, so that one call answers one dialog only.
        poll.stop();
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            // accept is protected in QFileDialog but public in QDialog. It is virtual, so the file
            // dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    poll.start();
}
} // namespace

class TestPrinterDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printToFileIsAlwaysLast()
    {
        ThreePagePrinter dialog;
        const QStringList printers = items(dialog.form().comboBoxPrinters);
        QCOMPARE(printers.last(), QStringLiteral("Print to File (PDF)"));
        // The system's printers keep their order. With none installed both sides are empty lists.
        QCOMPARE(printers.mid(0, printers.size() - 1), QPrinterInfo::availablePrinterNames());
        QCOMPARE(dialog.printer().pageLayout().orientation(), QPageLayout::Landscape);
        QVERIFY(dialog.form().toolButtonLandscape->isChecked());

        dialog.form().comboBoxPrinters->setCurrentIndex(dialog.form().comboBoxPrinters->count() - 1);
        QCOMPARE(items(dialog.form().comboBoxColors), (QStringList { "Gray scale", "Color scale" }));
        QCOMPARE(dialog.form().comboBoxColors->currentText(), QStringLiteral("Color scale"));
        QVERIFY(!dialog.form().comboBoxDuplex->isEnabled());
        QVERIFY(!dialog.form().spinBoxCopies->isEnabled());
        QCOMPARE(dialog.printer().outputFormat(), QPrinter::PdfFormat);
    }

    void pageRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("one page") << "3" << true << int(QPrinter::PageRange) << 3 << 3;
        QTest::newRow("range") << "2-5" << true << int(QPrinter::PageRange) << 2 << 5;
        // The first number or range is found anywhere in the text, so the letters are ignored and
        // pages 7 to 9 remain.
        QTest::newRow("text around") << "x7-9y" << true << int(QPrinter::PageRange) << 7 << 9;
        QTest::newRow("first of a list") << "3, 5" << true << int(QPrinter::PageRange) << 3 << 3;
        // Text without digits counts as valid and means all pages. The from and to values of such
        // rows are placeholders that pageRange does not compare.
        QTest::newRow("no digits") << "abc" << true << int(QPrinter::AllPages) << 0 << 0;
        QTest::newRow("empty") << "" << true << int(QPrinter::AllPages) << 0 << 0;
        QTest::newRow("page zero") << "0" << false << int(QPrinter::AllPages) << 0 << 0;
        QTest::newRow("range from zero") << "0-3" << false << int(QPrinter::AllPages) << 0 << 0;
        QTest::newRow("backwards") << "5-2" << false << int(QPrinter::AllPages) << 0 << 0;
        // Larger than the greatest 32-bit int, 2147483647, so it must be refused rather than
        // wrapped to some other page.
        QTest::newRow("beyond int") << "99999999999" << false << int(QPrinter::AllPages) << 0 << 0;
    }

    void pageRange()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, range);
        QFETCH(int, from);
        QFETCH(int, to);
        ThreePagePrinter dialog;
        // The dialog has to be shown, because isVisible is false for a label in a hidden window
        // and the invalid rows would fail.
        dialog.show();
        QLineEdit* edit = dialog.form().lineEditPages;
        // Gives the field and the printer a page first. The empty row then makes a real change,
        // and the rows expecting all pages show that the earlier range was cleared.
        QTest::keyClicks(edit, "1");
        const int updates = dialog.pageSizeUpdates;
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(edit, text);
        }
        QCOMPARE(edit->text(), text);
        // Typing sends one key at a time and may cause several updates, so only an increase is
        // required.
        QVERIFY(dialog.pageSizeUpdates > updates);
        QCOMPARE(dialog.isPageRangeValid(), valid);
        QCOMPARE(dialog.form().toolButtonPrint->isEnabled(), valid);
        QCOMPARE(dialog.form().labelPagesError->isVisible(), !valid);
        QCOMPARE(int(dialog.printer().printRange()), range);
        if (range == QPrinter::PageRange) {
            QCOMPARE(dialog.printer().fromPage(), from);
            QCOMPARE(dialog.printer().toPage(), to);
        }
    }

    void zoomStepsByTheDistanceMoved()
    {
        ThreePagePrinter dialog;
        dialog.show();
        QPrintPreviewWidget* preview = dialog.preview();
        const qreal start = preview->zoomFactor();
        dialog.form().horizontalSliderZoom->setValue(3);
        // A move of 3 steps multiplies the zoom by 1 + 3 * 0.1 = 1.3. Ratios are used because the
        // starting zoom depends on the preview.
        QVERIFY(qAbs(preview->zoomFactor() / start - 1.3) < 1e-6);
        const qreal zoomed = preview->zoomFactor();
        dialog.form().horizontalSliderZoom->setValue(1);
        // Moving back from 3 to 1 divides by 1.2, the distance being 2. The zoom ends at 1.3 /
        // 1.2, about 1.083 times the start, not 1.1.
        QVERIFY(qAbs(zoomed / preview->zoomFactor() - 1.2) < 1e-6);
    }

    void orientationAsksForNewPages()
    {
        ThreePagePrinter dialog;
        dialog.show();
        QTest::mouseClick(dialog.form().toolButtonPortrait, Qt::LeftButton);
        QCOMPARE(dialog.printer().pageLayout().orientation(), QPageLayout::Portrait);
        QTest::mouseClick(dialog.form().toolButtonLandscape, Qt::LeftButton);
        QCOMPARE(dialog.printer().pageLayout().orientation(), QPageLayout::Landscape);
        // The dialog starts in landscape, so both clicks are real changes and each asks for new
        // pages once.
        QCOMPARE(dialog.pageSizeUpdates, 2);
    }

    void colourChangeRebuildsThePreview()
    {
        ThreePagePrinter dialog;
        dialog.show();
        dialog.form().comboBoxPrinters->setCurrentIndex(dialog.form().comboBoxPrinters->count() - 1);
        // Read after the printer is selected, so that any refresh caused by that choice is not
        // counted.
        const int before = dialog.previewUpdates;
        dialog.form().comboBoxColors->setCurrentIndex(0);
        QCOMPARE(dialog.printer().colorMode(), QPrinter::GrayScale);
        QCOMPARE(dialog.previewUpdates, before + 1);
        // The page count may be updated only once events are processed, so this waits for the
        // label instead of reading it once.
        QTRY_COMPARE(dialog.form().labelPageCount->text(), QStringLiteral("3 page(s)"));
    }

    void printingToAFile()
    {
        ThreePagePrinter dialog;
        dialog.show();
        dialog.form().comboBoxPrinters->setCurrentIndex(dialog.form().comboBoxPrinters->count() - 1);
        QSignalSpy accepted(&dialog, &QDialog::accepted);

        // Cancelling the file dialog prints nothing and leaves the dialog open.
        {
            // The polling must start before the click, which does not return until the file dialog
            // closes. The block destroys the timer before the next attempt.
            QTimer poll;
            answerFileDialog(poll, QString());
            QTest::mouseClick(dialog.form().toolButtonPrint, Qt::LeftButton);
        }
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(dialog.paintsOnPdf, 0);
        QVERIFY(dialog.isVisible());

        {
            QTimer poll;
            answerFileDialog(poll, QStringLiteral("print_file.pdf"));
            QTest::mouseClick(dialog.form().toolButtonPrint, Qt::LeftButton);
        }
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dialog.paintsOnPdf, 1);
        // The suggested name in the last used folder.
        const QString path = dialog.printer().outputFileName();
        // Only the name is compared, since the folder depends on the dialog's last location.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("print_file.pdf"));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void cancelRejects()
    {
        ThreePagePrinter dialog;
        dialog.show();
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QTest::mouseClick(dialog.form().toolButtonCancel, Qt::LeftButton);
        QCOMPARE(rejected.count(), 1);
    }
};

QTEST_MAIN(TestPrinterDialog)
#include "tst_printerdialog.moc"
