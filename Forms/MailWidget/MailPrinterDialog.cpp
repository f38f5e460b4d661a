/*
 * Composes a message into one HTML page and prints it from an off-screen web view. The first
 * paintPage() call loads the page and waits for it; later calls print the loaded page again, so a
 * changed page size needs no new load.
 */
#include "Forms/MailWidget/MailPrinterDialog.h"

#include "Mail/EMail.h"

#include "Utils/FileSystemUtils.h"
#include "WebView/WebView.h"

#include <QtCore/QEventLoop>
#include <QtCore/QLocale>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>

using namespace Kestrune::Mail;

// Q_INIT_RESOURCE does not work inside a namespace, so this function stands outside the anonymous
// one. Calling it again does no harm.
static void initMailBodyResources()
{
    Q_INIT_RESOURCE(MailBody);
}

namespace {
const QString TemplatePath = QStringLiteral(":/Resources/HTML/email_print_template.html");

QString headerLine(const QString& label, const QString& value)
{
    // Escaping keeps a < in a subject from opening a tag, and the single arg() call keeps a %2 in
    // the label from being replaced.
    return QStringLiteral("<div><a class=\"heading\">%1:</a><a>%2</a></div>")
        .arg(label.toHtmlEscaped(), value.toHtmlEscaped());
}

QString addresses(const AddressCollection& collection)
{
    QStringList texts;
    for (const Address& address : collection) {
        texts.append(address.toString());
    }
    return texts.join(QStringLiteral(", "));
}
} // namespace

MailPrinterDialog::MailPrinterDialog(QSharedPointer<EMail> email, QString html, QWidget* parent)
    : PrinterDialog(parent)
    , _email(std::move(email))
    , _html(std::move(html))
    , _webView(std::make_unique<WebView>())
{
    initMailBodyResources();
    onUpdatePagePreview();
    ui->comboBoxColors->hide();
    if (auto* label = findChild<QLabel*>(QStringLiteral("label_3"))) {
        label->hide();
    }
}

MailPrinterDialog::~MailPrinterDialog() = default;

QString MailPrinterDialog::headerHtml(const EMail& email)
{
    QString header;
    header += headerLine(tr("Subject"), email.getSubject());
    header += headerLine(tr("From"), email.getFrom().toString());
    header += headerLine(tr("Date"), QLocale().toString(email.dateTime(), QStringLiteral("HH:mm, dd-MMM-yyyy")));
    header += headerLine(tr("To"), addresses(email.getTo()));
    // The To line is printed even when empty, CC and BCC only when they have addresses.
    if (!email.getCc().isEmpty()) {
        header += headerLine(tr("CC"), addresses(email.getCc()));
    }
    if (!email.getBcc().isEmpty()) {
        header += headerLine(tr("BCC"), addresses(email.getBcc()));
    }
    return header;
}

QString MailPrinterDialog::pageHtml(const EMail& email, const QString& body)
{
    // Needed here too: this static method can run before any dialog has registered the template's
    // resource.
    initMailBodyResources();
    // One multi-argument arg: a "%2" in a header value stays text instead of
    // pulling in the body.
    return AppUtils::FileSystem::textFileContent(TemplatePath).arg(headerHtml(email), body);
}

void MailPrinterDialog::onPageSizeUpdated()
{
    onUpdatePagePreview();
}

void MailPrinterDialog::onUpdatePagePreview()
{
    ui->labelPageCount->setText(QStringLiteral("-"));
    m_preview->updatePreview();
    ui->stackedWidget->setCurrentIndex(1);
}

void MailPrinterDialog::paintPage(QPrinter* printer)
{
    if (!_pageLoaded && _email) {
        QEventLoop loop;
        // Both connections precede setHtml(), so a load that finishes at once is seen too. The
        // flag is then set and the loop is not entered: a quit() sent before exec() would be lost
        // and the wait would not end.
        connect(_webView.get(), &QWebView::loadFinished, this, [this] { _pageLoaded = true; });
        connect(_webView.get(), &QWebView::loadFinished, &loop, &QEventLoop::quit);
        _webView->setHtml(pageHtml(*_email, _html), QUrl());
        if (!_pageLoaded) {
            loop.exec();
        }
    }
    _webView->print(printer);
    if (m_loadPlaceholder) {
        m_loadPlaceholder->hide();
    }
}
