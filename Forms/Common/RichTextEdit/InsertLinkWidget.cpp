#include "RichTextEdit/InsertLinkWidget.h"

#include "Forms/UtilityClasses/AppButton.h"

#include <LibUi/ColorPalette.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/PlatformIntegration.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

void Ui_InsertLinkWidget::setupUi(QWidget* widget)
{
    widget->setObjectName(QStringLiteral("InsertLinkWidget"));
    widget->resize(402, 154);
    gridLayout = new QGridLayout(widget);
    gridLayout->setHorizontalSpacing(8);
    gridLayout->setVerticalSpacing(16);
    gridLayout->setContentsMargins(16, 24, 16, 16);
    verticalLayout = new QVBoxLayout;
    verticalLayout->setSpacing(12);
    lineEditLink = new QLineEdit(widget);
    lineEditLink->setObjectName(QStringLiteral("lineEditLink"));
    lineEditLink->setFixedSize(368, 28);
    verticalLayout->addWidget(lineEditLink);
    lineEditDisplayText = new QLineEdit(widget);
    lineEditDisplayText->setObjectName(QStringLiteral("lineEditDisplayText"));
    lineEditDisplayText->setFixedSize(368, 28);
    verticalLayout->addWidget(lineEditDisplayText);
    gridLayout->addLayout(verticalLayout, 0, 0, 1, 3);
    toolButtonInsert = new PrimaryButton(widget);
    toolButtonInsert->setObjectName(QStringLiteral("toolButtonInsert"));
    toolButtonInsert->setFixedSize(66, 28);
    gridLayout->addWidget(toolButtonInsert, 1, 0);
    toolButtonCancel = new MainButton(widget);
    toolButtonCancel->setObjectName(QStringLiteral("toolButtonCancel"));
    toolButtonCancel->setFixedSize(66, 28);
    gridLayout->addWidget(toolButtonCancel, 1, 1);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    retranslateUi(widget);
}

void Ui_InsertLinkWidget::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("InsertLinkWidget", "Form"));
    lineEditLink->setPlaceholderText(QCoreApplication::translate("InsertLinkWidget", "Link"));
    lineEditDisplayText->setPlaceholderText(QCoreApplication::translate("InsertLinkWidget", "Text to display"));
    toolButtonInsert->setText(QCoreApplication::translate("InsertLinkWidget", "Insert"));
    toolButtonCancel->setText(QCoreApplication::translate("InsertLinkWidget", "Cancel"));
}

InsertLinkWidget::InsertLinkWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_InsertLinkWidget)
    , m_transparency(LibUi::PlatformIntegration::Instance()->doesSupportTransparency())
{
    ui->setupUi(this);
    // The style sheet's boxed input fields.
    ui->lineEditLink->setObjectName(QStringLiteral("boxedInput"));
    ui->lineEditDisplayText->setObjectName(QStringLiteral("boxedInput"));
    LibUi::WrapAsPopupMenu(*ui->lineEditLink);
    LibUi::WrapAsPopupMenu(*ui->lineEditDisplayText);

    connect(ui->toolButtonInsert, &QAbstractButton::clicked, this, &InsertLinkWidget::acceptLink);
    connect(ui->toolButtonCancel, &QAbstractButton::clicked, this, &QWidget::close);
    connect(ui->lineEditLink, &QLineEdit::returnPressed, this, &InsertLinkWidget::acceptLink);
    connect(ui->lineEditDisplayText, &QLineEdit::returnPressed, this,
        &InsertLinkWidget::onLineEditDisplayTextReturnPressed);
    connect(ui->lineEditLink, &QLineEdit::textChanged, this, &InsertLinkWidget::onLinkTextChanged);
    onLinkTextChanged(ui->lineEditLink->text());
    ui->lineEditLink->setFocus();
}

InsertLinkWidget::~InsertLinkWidget()
{
    delete ui;
}

QString InsertLinkWidget::link() const
{
    return ui->lineEditLink->text().trimmed();
}

QString InsertLinkWidget::displayText() const
{
    return ui->lineEditDisplayText->text();
}

void InsertLinkWidget::setDisplayText(const QString& text)
{
    ui->lineEditDisplayText->setText(text);
}

bool InsertLinkWidget::isAllowedLink(const QString& link)
{
    const QUrl url = QUrl::fromUserInput(link.trimmed());
    if (url.isEmpty()) {
        return false;
    }
    // Compared without blanks and controls, which browsers drop from a scheme too.
    QString scheme;
    for (const QChar c : link.trimmed()) {
        if (c == QLatin1Char(':')) {
            break;
        }
        if (!c.isSpace() && c.category() != QChar::Other_Control) {
            scheme += c.toLower();
        }
    }
    static const QStringList refused { QStringLiteral("javascript"), QStringLiteral("vbscript"), QStringLiteral("data"),
        QStringLiteral("file") };
    return !refused.contains(scheme) && !refused.contains(url.scheme().toLower());
}

QString InsertLinkWidget::linkHtml(const QString& link, const QString& text)
{
    const QString target = link.trimmed();
    if (!isAllowedLink(target)) {
        return QString();
    }
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(target.toHtmlEscaped(), (text.isEmpty() ? target : text).toHtmlEscaped());
}

void InsertLinkWidget::onLinkTextChanged(const QString& text)
{
    ui->toolButtonInsert->setEnabled(isAllowedLink(text));
}

void InsertLinkWidget::acceptLink()
{
    if (link().isEmpty() || !isAllowedLink(link())) {
        return;
    }
    Q_EMIT accepted();
    close();
}

void InsertLinkWidget::onLineEditDisplayTextReturnPressed()
{
    if (displayText().isEmpty()) {
        return;
    }
    if (!link().isEmpty()) {
        acceptLink();
    } else {
        ui->lineEditLink->setFocus();
    }
}

void InsertLinkWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(LibUi::GetPalette().fgLine);
    painter.setBrush(LibUi::GetPalette().bgMedium);
    if (m_transparency) {
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    } else {
        painter.drawRect(rect());
    }
}

void InsertLinkWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}
