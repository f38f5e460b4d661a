/*
 * Shows a certificate's fields on one page of a stack and an offer to download or create on the
 * other. The constructor builds both pages once; afterwards setCertificate() only picks the page
 * and refills the value labels, which it finds by a name stored in a property. Fixed texts are
 * registered with a shared translation helper, while the one sentence with inserted words is
 * rebuilt in changeEvent(). Button clicks are passed on as signals, so the owner decides what they
 * do.
 */
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateViewForm.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibUi/TranslatedTexts.h>
#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

namespace {

// The object name serves as a style name here, so several labels share one, such as "title"; it
// cannot identify a single label.
QLabel* styledLabel(const QString& text, const QString& styleName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(styleName);
    return label;
}

/// A styled label whose text is the translation of @p source, kept in the interface language.
QLabel* translatedLabel(LibUi::TranslatedTexts* texts, const char* source, const QString& styleName, QWidget* parent)
{
    QLabel* label = styledLabel(QString(), styleName, parent);
    texts->set(label, "text", source);
    return label;
}

/// One caption and its (empty) value label; the value is found by @p valueName.
void addField(QFormLayout* form, LibUi::TranslatedTexts* texts, const char* caption, const QString& valueName,
    QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* value = new QLabel(parent);
    // Every value label has the same object name; the "field" property tells them apart, and
    // value() depends on both.
    value->setObjectName(QStringLiteral("value"));
    value->setProperty("field", valueName);
    // The text comes from a certificate, so it is shown literally; with QLabel's automatic format,
    // markup in a name would be rendered.
    value->setTextFormat(Qt::PlainText);
    value->setAlignment(alignment | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(translatedLabel(texts, caption, QStringLiteral("field"), parent), value);
}

// An attribute may occur several times: "A" and "B" become "A,B". An empty list gives an empty
// string.
QString joined(const QStringList& values)
{
    return values.join(QLatin1Char(','));
}

} // namespace

CertificateViewForm::CertificateViewForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CertificateViewForm"));
    // Created before the pages, since both builders register their texts with it. The context name
    // has to match the class in which QT_TR_NOOP marks the strings, or their translations are not
    // found.
    m_texts = new LibUi::TranslatedTexts(this, "CertificateViewForm");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    // The order is fixed: setCertificate() addresses the placeholder as page 0 and the certificate
    // as page 1.
    m_pages->addWidget(buildPlaceholder());
    m_pages->addWidget(buildCertificatePage());
    m_pages->setCurrentIndex(1);
    layout->addWidget(m_pages);
    // The buttons are created by buildPlaceholder(), so these connections must come after the
    // pages are built.
    connect(m_download, &QAbstractButton::clicked, this, &CertificateViewForm::downloadClicked);
    connect(m_create, &QAbstractButton::clicked, this, &CertificateViewForm::createClicked);
}

// Besides returning the page, it fills m_icon, m_subtitle, m_download, m_createTitle and m_create,
// which other methods use without building them.
QWidget* CertificateViewForm::buildPlaceholder()
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("framePlaceholder"));
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(8);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addStretch(1);
    m_icon = new QFontIconLabel(frame);
    m_icon->setObjectName(QStringLiteral("lblIcon"));
    m_icon->setFixedSize(40, 40);
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    auto* title = translatedLabel(m_texts, QT_TR_NOOP("Certificate is not selected."), QStringLiteral("title"), frame);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_subtitle = translatedLabel(m_texts,
        QT_TR_NOOP("If you have certificate installed to this account, you can download it by clicking "
                   "<i>Download</i> button."),
        QStringLiteral("subtitle"), frame);
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    layout->addWidget(m_subtitle);
    m_download = new PrimaryButton(frame);
    m_download->setObjectName(QStringLiteral("btnCertDownload"));
    m_texts->set(m_download, "text", QT_TR_NOOP("Download"));
    m_download->setMinimumSize(180, 32);
    layout->addWidget(m_download, 0, Qt::AlignHCenter);
    // Starts empty and is not registered with m_texts, because its sentence has arguments to fill
    // in; retranslateCreateTitle() does that.
    m_createTitle = styledLabel(QString(), QStringLiteral("subtitle"), frame);
    retranslateCreateTitle();
    m_createTitle->setAlignment(Qt::AlignCenter);
    m_createTitle->setTextFormat(Qt::RichText);
    layout->addWidget(m_createTitle);
    m_create = new PrimaryButton(frame);
    m_create->setObjectName(QStringLiteral("btnCertCreate"));
    m_texts->set(m_create, "text", QT_TR_NOOP("Create"));
    m_create->setMinimumSize(180, 32);
    layout->addWidget(m_create, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return frame;
}

QWidget* CertificateViewForm::buildCertificatePage()
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frameCertificate"));
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(8);
    layout->setContentsMargins(16, 16, 16, 16);
    // Adds a heading with an empty form below it and returns the form for its rows. The captures
    // are references to locals, so the lambda must not outlive this call.
    const auto section = [&](const char* heading) {
        layout->addWidget(translatedLabel(m_texts, heading, QStringLiteral("title"), frame));
        auto* form = new QFormLayout;
        form->setContentsMargins(8, 0, 0, 0);
        form->setLabelAlignment(Qt::AlignLeft);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        layout->addLayout(form);
        return form;
    };
    // The names given to the value labels below must match those in setCertificate(); a label
    // whose name is missing there stays empty.
    QFormLayout* issuedTo = section(QT_TR_NOOP("Issued To"));
    addField(issuedTo, m_texts, QT_TR_NOOP("Common Name"), QStringLiteral("lblUserCnValue"), frame);
    addField(issuedTo, m_texts, QT_TR_NOOP("Contact"), QStringLiteral("lblUserContactValue"), frame);
    QFormLayout* issuedBy = section(QT_TR_NOOP("Issued By"));
    addField(issuedBy, m_texts, QT_TR_NOOP("Common Name"), QStringLiteral("lblIssuerCnValue"), frame);
    addField(issuedBy, m_texts, QT_TR_NOOP("Organization"), QStringLiteral("lblIssuerOrValue"), frame);
    addField(issuedBy, m_texts, QT_TR_NOOP("Unit"), QStringLiteral("lblIssuerUnitValue"), frame);
    addField(issuedBy, m_texts, QT_TR_NOOP("Contact"), QStringLiteral("lblIssuerContactValue"), frame);
    addField(issuedBy, m_texts, QT_TR_NOOP("State/Province"), QStringLiteral("lblIssuerStateValue"), frame);
    addField(issuedBy, m_texts, QT_TR_NOOP("Country"), QStringLiteral("lblIssuerCountryValue"), frame);
    QFormLayout* valid = section(QT_TR_NOOP("Valid"));
    addField(valid, m_texts, QT_TR_NOOP("From"), QStringLiteral("lblValidFromValue"), frame, Qt::AlignRight);
    addField(valid, m_texts, QT_TR_NOOP("Till"), QStringLiteral("lblValidTillValue"), frame);
    layout->addStretch(1);
    return frame;
}

// The button's name and the word "button" are translated separately and then inserted: in English
// %1 becomes "Create" and %2 becomes "button". The same "Create" source text labels the button,
// which keeps the two alike.
void CertificateViewForm::retranslateCreateTitle()
{
    m_createTitle->setText(
        tr("Or you can create a new certificate by clicking <i>%1</i> %2").arg(tr("Create"), tr("button")));
}

void CertificateViewForm::changeEvent(QEvent* event)
{
    // The pointer is null until the placeholder has been built, so an earlier language change is
    // passed to the base class only.
    if (event->type() == QEvent::LanguageChange && m_createTitle)
        retranslateCreateTitle();
    QWidget::changeEvent(event);
}

// Compares the "field" property, not the object name. The search covers all descendants, so it
// also finds labels on the page that is not showing. An unknown name gives null.
QLabel* CertificateViewForm::value(const QString& name) const
{
    for (QLabel* label : findChildren<QLabel*>(QStringLiteral("value"))) {
        if (label->property("field").toString() == name)
            return label;
    }
    return nullptr;
}

void CertificateViewForm::setCertificate(QSharedPointer<Certificate> certificate)
{
    if (!certificate) {
        // The labels keep the previous certificate's texts, but their page is hidden and they are
        // overwritten before it is used again for another certificate.
        m_pages->setCurrentIndex(0);
        return;
    }
    m_pages->setCurrentIndex(1);
    const QSslCertificate cert = certificate->cert();
    // Pairs each label name with a list of texts. Dates are wrapped in a list of one so that every
    // row takes the same path through joined(); they are not converted to local time here.
    const std::pair<const char*, QStringList> values[] = {
        { "lblUserCnValue", cert.subjectInfo(QSslCertificate::CommonName) },
        { "lblUserContactValue", cert.subjectInfo(QSslCertificate::EmailAddress) },
        { "lblIssuerCnValue", cert.issuerInfo(QSslCertificate::CommonName) },
        { "lblIssuerOrValue", cert.issuerInfo(QSslCertificate::Organization) },
        { "lblIssuerUnitValue", cert.issuerInfo(QSslCertificate::OrganizationalUnitName) },
        { "lblIssuerContactValue", cert.issuerInfo(QSslCertificate::EmailAddress) },
        { "lblIssuerStateValue", cert.issuerInfo(QSslCertificate::StateOrProvinceName) },
        { "lblIssuerCountryValue", cert.issuerInfo(QSslCertificate::CountryName) },
        { "lblValidFromValue", { cert.effectiveDate().toString(Qt::TextDate) } },
        { "lblValidTillValue", { cert.expiryDate().toString(Qt::TextDate) } },
    };
    // Every field is written, even with an empty text, so nothing of the previous certificate
    // remains where the new one lacks an attribute. A name without a label is skipped.
    for (const auto& [name, texts] : values) {
        if (QLabel* label = value(QLatin1String(name)))
            label->setText(joined(texts));
    }
}

// Hides the sentence together with its button, so no text refers to a button that is not there. If
// the placeholder is not the current page, the setting takes effect when it appears.
void CertificateViewForm::setCreateVisible(bool visible)
{
    m_createTitle->setVisible(visible);
    m_create->setVisible(visible);
}

// Affects only the download hint and its button; the title above them stays.
void CertificateViewForm::setDownloadVisible(bool visible)
{
    m_subtitle->setVisible(visible);
    m_download->setVisible(visible);
}

// A plain QWidget subclass does not draw its style sheet background by itself; drawing PE_Widget
// makes such rules apply to this form.
void CertificateViewForm::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CertificateViewForm::showEvent(QShowEvent* event)
{
    // The icon is set on each show rather than at construction, so the accent colour is the one in
    // force at that moment.
    m_icon->setIcon(LibFontAwesome::Glyph(0xF5F3), ThemeManager::instance()->color(ColorName::Accent),
        LibFontAwesome::Style::Solid);
    QWidget::showEvent(event);
}
