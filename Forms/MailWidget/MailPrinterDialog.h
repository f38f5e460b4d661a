#pragma once

#include "Print/PrinterDialog.h"

namespace Kestrune::Mail {
class EMail;
}

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <memory>

class WebView;

/// Prints one message: its header lines (Subject, From, Date, To, CC, BCC) above the
/// body as the message view shows it, laid out by the print template. The page is
/// composed once, in an off-screen view that runs no script and loads nothing remote,
/// and printed from there for every preview and the final print.
class MailPrinterDialog : public PrinterDialog
{
    Q_OBJECT

public:
    MailPrinterDialog(QSharedPointer<Kestrune::Mail::EMail> email, QString html, QWidget* parent = nullptr);
    ~MailPrinterDialog() override;

    /// The header lines, each value escaped.
    static QString headerHtml(const Kestrune::Mail::EMail& email);
    /// The print page: the template filled with the header lines and @p body in one step.
    static QString pageHtml(const Kestrune::Mail::EMail& email, const QString& body);
    /// The off-screen view that holds the composed page.
    WebView* webView() const { return _webView.get(); }

public Q_SLOTS:
    void onPageSizeUpdated() override;
    void paintPage(QPrinter* printer) override;
    void onUpdatePagePreview() override;

private:
    QSharedPointer<Kestrune::Mail::EMail> _email;
    QString _html;
    bool _pageLoaded = false;
    std::unique_ptr<WebView> _webView;
};
