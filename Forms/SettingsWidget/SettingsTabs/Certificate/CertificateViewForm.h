#pragma once

#include "Crypto/Certificate.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

namespace LibUi {
class TranslatedTexts;
}

class PrimaryButton;
class QFontIconLabel;
class QLabel;
class QStackedWidget;

/// The panel under the certificate list: one certificate's subject, issuer and validity, or,
/// with none selected, the offer to download the account's certificate or create one.
class CertificateViewForm : public QWidget
{
    Q_OBJECT

public:
    explicit CertificateViewForm(QWidget* parent = nullptr);

    /// Shows @p certificate, or the placeholder page for a null pointer.
    void setCertificate(QSharedPointer<Certificate> certificate);
    void setCreateVisible(bool visible);
    void setDownloadVisible(bool visible);

    QStackedWidget* pages() const { return m_pages; }
    PrimaryButton* downloadButton() const { return m_download; }
    PrimaryButton* createButton() const { return m_create; }
    /// The value label of a field by its object name ("lblUserCnValue", ...).
    QLabel* value(const QString& name) const;

Q_SIGNALS:
    void downloadClicked();
    void createClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// The line that names the Create button, in the current interface language.
    void retranslateCreateTitle();
    QWidget* buildPlaceholder();
    QWidget* buildCertificatePage();

    LibUi::TranslatedTexts* m_texts = nullptr;
    QStackedWidget* m_pages = nullptr;
    QFontIconLabel* m_icon = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_createTitle = nullptr;
    PrimaryButton* m_download = nullptr;
    PrimaryButton* m_create = nullptr;
};
