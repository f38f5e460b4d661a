/*
 * Implements the shared painting and stopping of attachment tiles and the one-line summary of
 * failed attachments. Both classes draw their style-sheet background themselves, since Qt does not
 * do it for custom widget subclasses. The summary builds its icon, count and name labels in the
 * form's setupUi(), which has to run before either setter touches a label. Count and names are set
 * independently, so a caller updates both to keep the line consistent.
 */
#include "Forms/UtilityClasses/BaseAttachmentWidget.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/FrameBorderStyle.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/PopupMenu.h>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>

BaseAttachmentWidget::BaseAttachmentWidget(QWidget* parent)
    : QWidget(parent)
    , m_menu(new LibUi::PopupMenu(this))
{
}

BaseAttachmentWidget::~BaseAttachmentWidget() = default;

void BaseAttachmentWidget::onStopped()
{
    setEnabled(false);
}

void BaseAttachmentWidget::paintEvent(QPaintEvent* event)
{
    // The whole widget is redrawn on each paint, so the event's region is not needed. PE_Widget is
    // what makes style-sheet backgrounds and borders appear.
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void Ui_AttachmentsErrorDescription::setupUi(QFrame* frame)
{
    // A name given earlier is kept, so style-sheet rules that select the frame by that name still
    // match.
    if (frame->objectName().isEmpty())
        frame->setObjectName(QStringLiteral("AttachmentsErrorDescription"));
    frame->resize(388, 26);
    horizontalLayout_3 = new QHBoxLayout(frame);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(4, 4, 4, 4);

    lblErrorIcon = new QFontIconLabel(frame);
    lblErrorIcon->setObjectName(QStringLiteral("lblErrorIcon"));
    lblErrorIcon->setFixedSize(18, 18);
    lblErrorIcon->setIcon(
        LibFontAwesome::Glyph(0xF071), QColor(QStringLiteral("#FF0000")), LibFontAwesome::Style::Light);
    horizontalLayout_3->addWidget(lblErrorIcon, 0, Qt::AlignVCenter);

    lblErrorCount = new QLabel(frame);
    lblErrorCount->setObjectName(QStringLiteral("lblErrorCount"));
    // Maximum stops the count label from growing beyond its text, which leaves the spare width to
    // the names.
    lblErrorCount->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    lblErrorCount->setTextFormat(Qt::PlainText);
    horizontalLayout_3->addWidget(lblErrorCount, 0, Qt::AlignVCenter);

    lblDescription = new ElidedLabel(frame);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    // Ignored disregards the width the text would ask for, so a long list of names cannot widen
    // the frame; the label takes what the icon and the count leave over.
    lblDescription->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    horizontalLayout_3->addWidget(lblDescription, 0, Qt::AlignVCenter);
}

AttachmentsErrorDescription::AttachmentsErrorDescription(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui_AttachmentsErrorDescription>())
{
    ui->setupUi(this);
    FrameBorderStyle::Config config;
    config.sides = FrameBorderStyle::Bottom;
    config.lineStyle = FrameBorderStyle::Dashed;
    config.color = ThemeManager::instance()->color(ColorName::FgLine);
    m_borderStyle = new FrameBorderStyle(config, *this);
}

AttachmentsErrorDescription::~AttachmentsErrorDescription()
{
    // The style may still be asked to draw while the frame is torn down.
    m_borderStyle->deleteLater();
}

void AttachmentsErrorDescription::setCount(int count)
{
    m_count = count;
    ui->lblErrorCount->setText(QString::number(count) + QLatin1Char(':'));
}

void AttachmentsErrorDescription::setDescription(const QStringList& names)
{
    if (names.isEmpty())
        return;
    // The joined text is kept in full, so description() does not depend on what the label has room
    // to show.
    m_description = names.join(QStringLiteral(", "));
    ui->lblDescription->setText(m_description);
}

void AttachmentsErrorDescription::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // Qt allows one active painter per widget, so this one must end before QFrame opens its own to
    // draw the frame over the background.
    painter.end();
    QFrame::paintEvent(event);
}
