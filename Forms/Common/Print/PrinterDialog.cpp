/*
 * Shows a print preview beside a panel of printer settings and sends the result to a printer or a
 * PDF file. Ui_PrinterDialog builds the widgets, and PrinterDialog connects them to m_printer, the
 * one QPrinter that the preview widget also draws with. Handlers for colour, page range and
 * orientation change m_printer first and then refresh the preview. Copies and duplex reach
 * m_printer in print(), just before output. The constructor depends on its order: choosing a
 * printer there already runs onPrinterChanged(), while the other panel signals are connected
 * later.
 */
#include "Print/PrinterDialog.h"

#include "Application/FileDialogs.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/WidgetGeometryMatcher.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/Loader.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// Looks texts up in the "PrinterDialog" context, so they share one set of translations with the
// tr() calls of that class.
QString trPrinter(const char* text)
{
    return QCoreApplication::translate("PrinterDialog", text);
}

QLabel* rowLabel(const char* text, QWidget* parent)
{
    return new QLabel(trPrinter(text), parent);
}
} // namespace

// Widgets are placed by explicit grid row, not by order of creation: the error label is added
// before the zoom slider but stands below it, in row 10. Captions start in column 0 and inputs in
// column 2, mostly spanning columns 2 and 3. No signals are connected yet, so the initial values
// set here run no handler of PrinterDialog.
void Ui_PrinterDialog::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("PrinterDialog"));
    dialog->resize(800, 600);
    dialog->setWindowTitle(trPrinter("Print preview"));
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    stackedWidget = new QStackedWidget(dialog);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    page = new QWidget();
    page->setObjectName(QStringLiteral("page"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea = new QScrollArea(page);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents_2 = new QWidget();
    scrollAreaWidgetContents_2->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
    scrollArea->setWidget(scrollAreaWidgetContents_2);
    pageLayout->addWidget(scrollArea);
    stackedWidget->addWidget(page);
    gridLayout->addWidget(stackedWidget, 1, 0);

    frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    gridLayout_2 = new QGridLayout(frame);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));

    labelPageCount = new QLabel(frame);
    labelPageCount->setObjectName(QStringLiteral("labelPageCount"));
    labelPageCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout_2->addWidget(rowLabel("Pages", frame), 0, 0);
    gridLayout_2->addWidget(labelPageCount, 0, 2, 1, 2);

    comboBoxPrinters = new QComboBox(frame);
    comboBoxPrinters->setObjectName(QStringLiteral("comboBoxPrinters"));
    gridLayout_2->addWidget(rowLabel("Printer", frame), 1, 0);
    gridLayout_2->addWidget(comboBoxPrinters, 1, 2, 1, 2);

    labelCopy = rowLabel("Copies", frame);
    labelCopy->setObjectName(QStringLiteral("labelCopy"));
    spinBoxCopies = new QSpinBox(frame);
    spinBoxCopies->setObjectName(QStringLiteral("spinBoxCopies"));
    spinBoxCopies->setRange(1, 999);
    gridLayout_2->addWidget(labelCopy, 2, 0);
    gridLayout_2->addWidget(spinBoxCopies, 2, 2, 1, 2);

    comboBoxColors = new QComboBox(frame);
    comboBoxColors->setObjectName(QStringLiteral("comboBoxColors"));
    QLabel* colorsLabel = rowLabel("Colors", frame);
    colorsLabel->setObjectName(QStringLiteral("label_3"));
    gridLayout_2->addWidget(colorsLabel, 3, 0);
    gridLayout_2->addWidget(comboBoxColors, 3, 2, 1, 2);

    comboBoxDuplex = new QComboBox(frame);
    comboBoxDuplex->setObjectName(QStringLiteral("comboBoxDuplex"));
    gridLayout_2->addWidget(rowLabel("Duplex printing", frame), 4, 0);
    gridLayout_2->addWidget(comboBoxDuplex, 4, 2, 1, 2);

    toolButtonLandscape = new QRadioButton(trPrinter("Landscape"), frame);
    toolButtonLandscape->setObjectName(QStringLiteral("toolButtonLandscape"));
    // Must agree with the landscape orientation the constructor gives m_printer, because no toggle
    // handler runs for this first choice.
    toolButtonLandscape->setChecked(true);
    toolButtonPortrait = new QRadioButton(trPrinter("Portrait"), frame);
    toolButtonPortrait->setObjectName(QStringLiteral("toolButtonPortrait"));
    // The group makes the two buttons exclusive and reports both sides of a change, which
    // onOrientationToggled() relies on.
    buttonGroupPageOrientation = new QButtonGroup(dialog);
    buttonGroupPageOrientation->setObjectName(QStringLiteral("buttonGroupPageOrientation"));
    buttonGroupPageOrientation->addButton(toolButtonLandscape);
    buttonGroupPageOrientation->addButton(toolButtonPortrait);
    gridLayout_2->addWidget(rowLabel("Layout", frame), 6, 0);
    gridLayout_2->addWidget(toolButtonLandscape, 6, 2);
    gridLayout_2->addWidget(toolButtonPortrait, 6, 3);

    lineEditPages = new QLineEdit(frame);
    lineEditPages->setObjectName(QStringLiteral("lineEditPages"));
    lineEditPages->setPlaceholderText(trPrinter("Example: 2-5"));
    lineEditPages->setMaxLength(32767);
    gridLayout_2->addWidget(rowLabel("Print range", frame), 7, 0);
    gridLayout_2->addWidget(lineEditPages, 7, 2, 1, 2);
    labelPagesError = new QLabel(frame);
    labelPagesError->setObjectName(QStringLiteral("labelPagesError"));
    labelPagesError->setWordWrap(true);
    // The text is shown literally, so characters that look like markup are not interpreted.
    labelPagesError->setTextFormat(Qt::PlainText);
    labelPagesError->setStyleSheet(
        QStringLiteral("color: %1;").arg(ThemeManager::instance()->colorString(ColorName::Error)));
    labelPagesError->hide();
    gridLayout_2->addWidget(labelPagesError, 10, 0, 1, 4);

    horizontalSliderZoom = new QSlider(Qt::Horizontal, frame);
    horizontalSliderZoom->setObjectName(QStringLiteral("horizontalSliderZoom"));
    horizontalSliderZoom->setRange(0, 10);
    horizontalSliderZoom->setPageStep(1);
    horizontalSliderZoom->setValue(0);
    gridLayout_2->addWidget(rowLabel("Preview zoom", frame), 8, 0);
    gridLayout_2->addWidget(horizontalSliderZoom, 8, 2, 1, 2);

    toolButtonPageSettings = new MainButton(frame);
    toolButtonPageSettings->setObjectName(QStringLiteral("toolButtonPageSettings"));
    toolButtonPageSettings->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolButtonPageSettings->setText(trPrinter("More settings"));
    gridLayout_2->addWidget(toolButtonPageSettings, 9, 0, 1, 2);

    // The expanding spacer in row 14 takes the spare height and keeps the Cancel and Print buttons
    // at the bottom of the panel.
    gridLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 14, 0);

    toolButtonCancel = new MainButton(frame);
    toolButtonCancel->setObjectName(QStringLiteral("toolButtonCancel"));
    toolButtonCancel->setText(trPrinter("Cancel"));
    toolButtonPrint = new PrimaryButton(frame);
    toolButtonPrint->setObjectName(QStringLiteral("toolButtonPrint"));
    toolButtonPrint->setText(trPrinter("Print"));
    toolButtonPrint->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    gridLayout_2->addWidget(toolButtonCancel, 15, 2);
    gridLayout_2->addWidget(toolButtonPrint, 15, 3);
    gridLayout_2->setColumnStretch(2, 1);
    gridLayout_2->setColumnStretch(3, 1);

    gridLayout->addWidget(frame, 1, 1);

    // The panel's inputs take the theme's colours (light and dark alike).
    ThemeManager* theme = ThemeManager::instance();
    // The four colours are read once, when the dialog is built. "%1" and "%2" occur twice and each
    // occurrence is replaced. The "QFrame#frame" rule depends on the object name set above;
    // without the name it would also reach labels, since QLabel derives from QFrame.
    frame->setStyleSheet(QStringLiteral("QComboBox, QSpinBox, QLineEdit { background-color: %1; color: %2;"
                                        " border: 1px solid %3; border-radius: 4px; padding: 3px 6px; }"
                                        " QComboBox:disabled, QSpinBox:disabled { color: %4; }"
                                        " QComboBox QAbstractItemView { background-color: %1; color: %2; }"
                                        " QFrame#frame { border: none; }")
                             .arg(theme->colorString(ColorName::BgLight), theme->colorString(ColorName::TxtMain),
                                 theme->colorString(ColorName::FgLine), theme->colorString(ColorName::TxtMain30)));
}

// Serves as both the label and the mark of the file entry: onPrinterChanged() recognises it by the
// letters "PDF", so a translation has to keep them.
QString PrinterDialog::printToFileName()
{
    return trPrinter("Print to File (PDF)");
}

PrinterDialog::PrinterDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_PrinterDialog)
{
    // Margins and orientation are set before the preview widget is created on this printer, so its
    // first layout already uses them.
    m_printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    m_printer.setPageOrientation(QPageLayout::Landscape);
    ui->setupUi(this);
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    // Joins the stack as its second page. The first page stays current until the stack's index is
    // changed.
    ui->stackedWidget->addWidget(m_preview);
    m_loadPlaceholder = createLoadPlaceholderWidget();

    // Connected before the list is filled, so the first entry added becomes current and loads its
    // colour and duplex choices. If the default printer is a different entry, selecting it runs
    // the handler again. On a machine without printers the file entry is the first one and
    // triggers it.
    connect(ui->comboBoxPrinters, &QComboBox::currentTextChanged, this, &PrinterDialog::onPrinterChanged);
    ui->comboBoxPrinters->addItems(QPrinterInfo::availablePrinterNames());
    const int defaultIndex = ui->comboBoxPrinters->findText(QPrinterInfo::defaultPrinterName());
    if (defaultIndex >= 0) {
        ui->comboBoxPrinters->setCurrentIndex(defaultIndex);
    }
    // Has to stay the last entry, since print() identifies printing to a file by the last index.
    ui->comboBoxPrinters->addItem(printToFileName());

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PrinterDialog::paintPage);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this,
        [this] { ui->labelPageCount->setText(tr("%n page(s)", nullptr, m_preview->pageCount())); });
    connect(ui->horizontalSliderZoom, &QSlider::valueChanged, this, &PrinterDialog::onZoomChanged);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(ui->toolButtonPrint, &QToolButton::clicked, this, &PrinterDialog::print);
    // Connected after the printer list is filled, so onColorChanged() does not run for the first
    // printer. This is why onPrinterChanged() also sets the colour mode on m_printer itself.
    connect(
        ui->comboBoxColors, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PrinterDialog::onColorChanged);
    connect(ui->toolButtonPageSettings, &QToolButton::clicked, this, &PrinterDialog::onPageSettings);
    connect(ui->lineEditPages, &QLineEdit::textChanged, this, &PrinterDialog::onPageRangeChanged);
    connect(ui->buttonGroupPageOrientation, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
        &PrinterDialog::onOrientationToggled);
    // From here on the derived dialog's overrides can be called.
    m_constructed = true;
}

PrinterDialog::~PrinterDialog()
{
    // Frees only the holder of the pointers; the widgets are children of the dialog and are
    // deleted with it.
    delete ui;
}

// Needs setupUi() to have run, because it refers to the stacked widget. The placeholder is a child
// of the dialog rather than a page of the stack, so it can cover the stack whichever page is
// current; the filled background and raise() hide what lies beneath.
QWidget* PrinterDialog::createLoadPlaceholderWidget()
{
    auto* placeholder = new QWidget(this);
    placeholder->setObjectName(QStringLiteral("loadPlaceholder"));
    placeholder->setAutoFillBackground(true);
    new WidgetGeometryMatcher(placeholder, ui->stackedWidget, placeholder);
    auto* layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(4);
    layout->addStretch(1);
    auto* loader = new LibUi::Loader(LibUi::Loader::SizePreset::Size32, placeholder);
    layout->addWidget(loader, 0, Qt::AlignCenter);
    auto* label = new QLabel(tr("Loading preview..."), placeholder);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label, 0, Qt::AlignCenter);
    layout->addStretch(1);
    placeholder->raise();
    return placeholder;
}

// Rebuilds the colour and duplex lists for the chosen printer and brings m_printer into line with
// them. Colour signals are blocked while entries are added: the first item put into an empty box
// becomes current, which would otherwise switch the colour mode and redraw the preview for a value
// nobody chose.
void PrinterDialog::onPrinterChanged(QString printerName)
{
    ui->comboBoxColors->blockSignals(true);
    ui->comboBoxColors->clear();
    ui->comboBoxColors->blockSignals(false);
    ui->comboBoxDuplex->clear();
    // The file entry matches no installed printer, so info is null and its name is empty.
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    m_printer.setPrinterName(info.printerName());

    // Taken for the file entry and also for an installed printer with these letters in its name,
    // in any case.
    if (printerName.contains(QLatin1String("PDF"), Qt::CaseInsensitive)) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        ui->comboBoxDuplex->setEnabled(false);
        ui->spinBoxCopies->setEnabled(false);
        ui->comboBoxColors->blockSignals(true);
        ui->comboBoxColors->addItem(tr("Gray scale"), int(QPrinter::GrayScale));
        ui->comboBoxColors->addItem(tr("Color scale"), int(QPrinter::Color));
        ui->comboBoxColors->blockSignals(false);
        // Signals are on again here, so a change from gray to colour reaches onColorChanged() and
        // redraws the preview. The setColorMode() call below covers the time before that
        // connection exists.
        ui->comboBoxColors->setCurrentIndex(1);
        ui->comboBoxColors->setEnabled(true);
        m_printer.setColorMode(QPrinter::Color);
        return;
    }

    m_printer.setOutputFormat(QPrinter::NativeFormat);
    ui->comboBoxColors->blockSignals(true);
    for (QPrinter::ColorMode mode : info.supportedColorModes()) {
        if (mode == QPrinter::Color) {
            ui->comboBoxColors->addItem(tr("Color scale"), int(mode));
        } else if (mode == QPrinter::GrayScale) {
            ui->comboBoxColors->addItem(tr("Gray scale"), int(mode));
        }
    }
    ui->comboBoxColors->blockSignals(false);
    // findData() gives -1 when the default mode is not in the list, and the first entry is used
    // instead. With gray at 0 and colour at 1, a colour default selects index 1.
    const int colorIndex = ui->comboBoxColors->findData(int(info.defaultColorMode()));
    ui->comboBoxColors->setCurrentIndex(colorIndex >= 0 ? colorIndex : 0);
    ui->comboBoxColors->setEnabled(ui->comboBoxColors->count() > 0);
    // The preview shows what the panel offers, also before the first change.
    if (ui->comboBoxColors->count() > 0) {
        m_printer.setColorMode(QPrinter::ColorMode(ui->comboBoxColors->currentData().toInt()));
    }
    ui->spinBoxCopies->setEnabled(m_printer.supportsMultipleCopies());

    // Indexed by the numeric value of QPrinter::DuplexMode, from DuplexNone (0) to DuplexShortSide
    // (3), so the order must not change. QT_TR_NOOP only marks the texts for translation; tr()
    // translates them when the list is filled.
    static const char* const duplexNames[] = { QT_TR_NOOP("Disable"), QT_TR_NOOP("Auto duplex"),
        QT_TR_NOOP("Duplex long side"), QT_TR_NOOP("Duplex short side") };
    for (QPrinter::DuplexMode mode : info.supportedDuplexModes()) {
        // Keeps the index inside the four names; a mode outside this range is not offered.
        if (int(mode) >= 0 && int(mode) <= 3) {
            ui->comboBoxDuplex->addItem(tr(duplexNames[int(mode)]), int(mode));
        }
    }
    const int duplexIndex = ui->comboBoxDuplex->findData(int(info.defaultDuplexMode()));
    ui->comboBoxDuplex->setCurrentIndex(duplexIndex >= 0 ? duplexIndex : 0);
    ui->comboBoxDuplex->setEnabled(ui->comboBoxDuplex->count() > 0);
}

// The preview zooms by a factor relative to its current scale, so the slider's movement is
// converted into a factor, not its position. Moving from 2 to 5 zooms in by 1.3, and moving on to
// 4 zooms out by 1.1. m_lastZoom is therefore updated after the comparison.
void PrinterDialog::onZoomChanged(int value)
{
    if (value > m_lastZoom) {
        m_preview->zoomIn(1 + 0.1 * (value - m_lastZoom));
    } else if (value < m_lastZoom) {
        m_preview->zoomOut(1 + 0.1 * (m_lastZoom - value));
    }
    m_lastZoom = value;
}

void PrinterDialog::onColorChanged(int index)
{
    // A combo box reports -1 when it has no current entry, and there is no mode to read then.
    if (index < 0) {
        return;
    }
    const auto mode = QPrinter::ColorMode(ui->comboBoxColors->itemData(index).toInt());
    // Selecting the mode already in use costs no redraw.
    if (mode != m_printer.colorMode()) {
        m_printer.setColorMode(mode);
        if (m_constructed) {
            onUpdatePagePreview();
        }
    }
}

// The single place that changes the state of the page range: an empty error means valid. The flag,
// message, field property and Print button change together here, so they cannot disagree.
void PrinterDialog::setPageRangeError(const QString& error)
{
    m_pageRangeValid = error.isEmpty();
    ui->labelPagesError->setText(error);
    ui->labelPagesError->setVisible(!error.isEmpty());
    ui->lineEditPages->setProperty("error", !error.isEmpty());
    // Style sheet rules that test a property are not evaluated again when it changes; removing and
    // reapplying the style makes the new "error" value visible.
    ui->lineEditPages->style()->unpolish(ui->lineEditPages);
    ui->lineEditPages->style()->polish(ui->lineEditPages);
    ui->toolButtonPrint->setEnabled(m_pageRangeValid);
}

// Starts from "all pages, no error" on every edit, so an earlier range or message does not linger.
// "2-5" gives pages 2 to 5, "7" gives 7 to 7, and text without digits leaves all pages selected.
void PrinterDialog::onPageRangeChanged(const QString& text)
{
    m_printer.setPrintRange(QPrinter::AllPages);
    setPageRangeError(QString());
    static const QRegularExpression range(QStringLiteral("(\\d+)(-(\\d+))?"));
    const QRegularExpressionMatch match = text.isEmpty() ? QRegularExpressionMatch() : range.match(text);
    if (match.hasMatch()) {
        bool fromOk = false;
        // Starts as true because a single number has no second part to convert. A number too large
        // for int clears its flag and is rejected below, as is 0.
        bool toOk = true;
        const int from = match.captured(1).toInt(&fromOk);
        const int to = match.captured(3).isEmpty() ? from : match.captured(3).toInt(&toOk);
        if (!fromOk || !toOk || from < 1 || to < 1) {
            setPageRangeError(tr("Pages are numbered from 1."));
        } else if (to < from) {
            // The limits are swapped to form the suggestion: for "5-2" the message proposes "2-5".
            setPageRangeError(tr("The range must start with the lower page, for example %1-%2.").arg(to).arg(from));
        } else {
            m_printer.setPrintRange(QPrinter::PageRange);
            m_printer.setFromTo(from, to);
        }
    }
    // Runs for rejected text too; m_printer is then back at all pages.
    onPageSizeUpdated();
}

void PrinterDialog::onOrientationToggled(QAbstractButton* button, bool checked)
{
    // One click toggles two buttons, the old one off and the new one on. Ignoring the first report
    // applies the orientation once.
    if (!checked) {
        return;
    }
    if (button == ui->toolButtonLandscape) {
        m_printer.setPageOrientation(QPageLayout::Landscape);
    } else if (button == ui->toolButtonPortrait) {
        m_printer.setPageOrientation(QPageLayout::Portrait);
    }
    onPageSizeUpdated();
}

void PrinterDialog::onPageSettings()
{
    QPageSetupDialog setup(&m_printer, this);
    // The setup dialog edits m_printer directly, so after acceptance only the refresh remains to
    // be done; cancelling skips it.
    if (setup.exec() == QDialog::Accepted) {
        onPageSizeUpdated();
    }
}

void PrinterDialog::print()
{
    // The Print button is disabled in this state as well; the check covers calls that do not come
    // from the button.
    if (!m_pageRangeValid) {
        return;
    }
    const bool toFile = ui->comboBoxPrinters->currentIndex() == ui->comboBoxPrinters->count() - 1;
    if (!toFile) {
        m_printer.setPrinterName(ui->comboBoxPrinters->currentText());
    }
    m_printer.setColorMode(QPrinter::ColorMode(ui->comboBoxColors->currentData().toInt()));
    // For the PDF entry the duplex list is empty, its data converts to 0, and that is DuplexNone.
    m_printer.setDuplex(QPrinter::DuplexMode(ui->comboBoxDuplex->currentData().toInt()));
    m_printer.setCopyCount(ui->spinBoxCopies->value());
    // Several copies come out as complete sets: two copies of three pages print as 1, 2, 3, 1, 2,
    // 3.
    m_printer.setCollateCopies(true);

    if (toFile) {
        const QString file = getSaveFileName(this, tr("Print as..."), QStringLiteral("print_file.pdf"));
        // Cancelling the file choice returns before accept(), so the dialog stays open and the
        // user can go on.
        if (file.isEmpty()) {
            return;
        }
        // Set explicitly so that a file name without the ".pdf" ending still produces a PDF.
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(file);
    }
    // Emits paintRequested for m_printer, so paintPage() draws the real output just as it draws
    // the preview. All settings must be on m_printer by this point.
    m_preview->print();
    accept();
}
