#pragma once

#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QDialog>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QToolButton;

/// The widgets of the print-preview dialog.
struct Ui_PrinterDialog
{
    QGridLayout* gridLayout = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* page = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents_2 = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* labelPageCount = nullptr;
    QComboBox* comboBoxPrinters = nullptr;
    QLabel* labelCopy = nullptr;
    QSpinBox* spinBoxCopies = nullptr;
    QComboBox* comboBoxColors = nullptr;
    QComboBox* comboBoxDuplex = nullptr;
    QRadioButton* toolButtonLandscape = nullptr;
    QRadioButton* toolButtonPortrait = nullptr;
    QButtonGroup* buttonGroupPageOrientation = nullptr;
    QLineEdit* lineEditPages = nullptr;
    QLabel* labelPagesError = nullptr;
    QSlider* horizontalSliderZoom = nullptr;
    QToolButton* toolButtonPageSettings = nullptr;
    QToolButton* toolButtonCancel = nullptr;
    QToolButton* toolButtonPrint = nullptr;

    void setupUi(QDialog* dialog);
};

/// The base of the print-preview dialogs: the printer, a live preview with zoom,
/// and a side panel for the printer (or a PDF file), copies, colour, duplex,
/// orientation, page range and page setup. The derived dialog paints the pages
/// (paintPage, which serves both the preview and the real print) and rebuilds the
/// preview when asked.
///
/// A page range is one page ("3") or one range ("2-5"); the first such text in the
/// field counts. Pages are counted from 1 and a range runs upwards: "0" or "5-2"
/// is refused, shown as an error beside the field, and Print stays disabled until
/// the range is mended.
class PrinterDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrinterDialog(QWidget* parent = nullptr);
    ~PrinterDialog() override;

    /// The printer the panel edits.
    QPrinter& printer() { return m_printer; }
    const Ui_PrinterDialog& form() const { return *ui; }
    QPrintPreviewWidget* preview() const { return m_preview; }
    QWidget* loadPlaceholder() const { return m_loadPlaceholder; }
    /// Whether the page-range field holds a range that can be printed.
    bool isPageRangeValid() const { return m_pageRangeValid; }

    /// The name of the always-present last printer entry.
    static QString printToFileName();

protected Q_SLOTS:
    /// Fills the colour and duplex choices for the chosen printer.
    void onPrinterChanged(QString printerName);

private Q_SLOTS:
    /// The page geometry changed (orientation, page range or page setup).
    virtual void onPageSizeUpdated() = 0;
    /// Paints every page onto @p printer.
    virtual void paintPage(QPrinter* printer) = 0;
    /// Rebuilds the preview (after the colour mode changed).
    virtual void onUpdatePagePreview() = 0;

protected:
    QWidget* createLoadPlaceholderWidget();

    Ui_PrinterDialog* ui = nullptr;
    QWidget* m_loadPlaceholder = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
    QPrinter m_printer { QPrinter::ScreenResolution };
    int m_lastZoom = 0;

private:
    void onZoomChanged(int value);
    void onColorChanged(int index);
    void onPageRangeChanged(const QString& text);
    void onOrientationToggled(QAbstractButton* button, bool checked);
    void onPageSettings();
    void print();
    void setPageRangeError(const QString& error);

    bool m_pageRangeValid = true;
    bool m_constructed = false;
};
