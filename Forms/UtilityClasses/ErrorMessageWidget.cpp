/*
 * Shows one or several errors as plain text beside an icon. The setErrorText overloads all end in
 * the same label: plain strings go in as they are, error objects pass through formatError first.
 * Only the finished string is kept, so errorText returns what is displayed and a later change of
 * agent does not alter it.
 */
#include "Forms/UtilityClasses/ErrorMessageWidget.h"

#include "Forms/UtilityClasses/QFontIconLabel.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSStrings.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>

namespace {

QString formatError(TransactionErrorInfo error)
{
    // The server's text is itself the lookup key, so the lookup must come before the text is
    // replaced. The error is taken by value, which leaves the caller's object with its original
    // text.
    const QString translated = XIMSSLocale::trValue(
        AgentManager::instance()->getCurrentAgent(), QStringLiteral("ErrorCodes"), error.responseText());
    // An empty translation is refused and the server's own text stays.
    if (!translated.isEmpty())
        error.setResponseText(translated);
    return error.toQString();
}

} // namespace

void Ui_ErrorMessageWidget::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("ErrorMessageWidget"));
    widget->resize(550, 36);
    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    const QMargins margins = horizontalLayout->contentsMargins();
    // Only the left margin is fixed; the other three stay as the style gave them.
    horizontalLayout->setContentsMargins(32, margins.top(), margins.right(), margins.bottom());
    labelErrorIcon = new QFontIconLabel(widget);
    labelErrorIcon->setObjectName(QStringLiteral("labelErrorIcon"));
    labelErrorIcon->setMinimumSize(17, 17);
    labelErrorIcon->setMaximumSize(17, 17);
    horizontalLayout->addWidget(labelErrorIcon);
    labelErrorMessage = new QLabel(widget);
    labelErrorMessage->setObjectName(QStringLiteral("labelErrorMessage"));
    labelErrorMessage->setWordWrap(true);
    // Server texts: never markup.
    labelErrorMessage->setTextFormat(Qt::PlainText);
    horizontalLayout->addWidget(labelErrorMessage);
    retranslateUi(widget);
}

// Puts the placeholder back into the message label, so it has to run before an error is set, as it
// does from the constructor.
void Ui_ErrorMessageWidget::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("ErrorMessageWidget", "Form"));
    labelErrorMessage->setText(QCoreApplication::translate("ErrorMessageWidget", "TextLabel"));
}

ErrorMessageWidget::ErrorMessageWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_ErrorMessageWidget>())
{
    ui->setupUi(this);
}

ErrorMessageWidget::~ErrorMessageWidget() = default;

void ErrorMessageWidget::setErrorText(const QString& text)
{
    ui->labelErrorMessage->setText(text);
}

void ErrorMessageWidget::setErrorText(const TransactionErrorInfo& error)
{
    ui->labelErrorMessage->setText(formatError(error));
}

void ErrorMessageWidget::setErrorText(const QVector<TransactionErrorInfo>& errors)
{
    QStringList lines;
    for (const TransactionErrorInfo& error : errors)
        lines << formatError(error);
    // The line feeds show as line breaks because the label is plain text. With no errors the join
    // gives an empty string.
    ui->labelErrorMessage->setText(lines.join(QLatin1Char('\n')));
}

QString ErrorMessageWidget::errorText() const
{
    return ui->labelErrorMessage->text();
}

// A QWidget subclass does not draw a style sheet's background or border by itself; drawing
// PE_Widget here makes such rules visible.
void ErrorMessageWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void ErrorMessageWidget::showEvent(QShowEvent* event)
{
    // Setup leaves the icon without a glyph; it is set on each show.
    ui->labelErrorIcon->setIcon(LibFontAwesome::Glyph(0xF071));
    QWidget::showEvent(event);
}
