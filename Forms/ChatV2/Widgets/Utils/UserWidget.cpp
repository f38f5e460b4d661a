/*
 * Builds and styles one fixed-height list row: a picture on the left and two stacked lines of text
 * beside it. setupUi() creates the child widgets once, in the constructor, and the setters write
 * straight into them. setStyleOption() turns the view's state into style sheets, and paintEvent()
 * is what makes the row's own background from them appear. Colours are read from the theme during
 * setStyleOption(), so it has to run again after a change of state or theme.
 */
#include "Forms/ChatV2/Widgets/Utils/UserWidget.h"

#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QStyleOptionViewItem>

void Ui_UserWidget::setupUi(QWidget* widget)
{
    widget->setObjectName(QStringLiteral("UserWidget"));
    widget->resize(800, 52);
    widget->setMinimumWidth(300);
    widget->setFixedHeight(52);
    auto* horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(12);
    horizontalLayout->setContentsMargins(8, 0, 0, 0);
    lblAvatar = new QLabel(widget);
    lblAvatar->setObjectName(QStringLiteral("lblAvatar"));
    lblAvatar->setFixedSize(40, 40);
    lblAvatar->setAlignment(Qt::AlignCenter);
    lblAvatar->setText(QStringLiteral("[ ava ]"));
    horizontalLayout->addWidget(lblAvatar);
    frame = new QFrame(widget);
    // The "QFrame#frame" selector in setStyleOption() matches this name; under another name the
    // separator line is lost.
    frame->setObjectName(QStringLiteral("frame"));
    auto* gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setVerticalSpacing(2);
    gridLayout->setContentsMargins(0, 6, 14, 6);
    lblTitle = new QLabel(frame);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setText(QStringLiteral("[ username ]"));
    // Names come from users, so markup in them, such as "<b>", has to show as typed.
    lblTitle->setTextFormat(Qt::PlainText);
    gridLayout->addWidget(lblTitle, 0, 0);
    lblSubtitle = new QLabel(frame);
    lblSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
    lblSubtitle->setText(QStringLiteral("[ e-mail address, online status, last online date or member count ]"));
    lblSubtitle->setTextFormat(Qt::PlainText);
    gridLayout->addWidget(lblSubtitle, 1, 0);
    horizontalLayout->addWidget(frame);
}

UserWidget::UserWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_UserWidget)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_ui->setupUi(this);
}

UserWidget::~UserWidget()
{
    // Frees only the struct of pointers; the labels and the frame are children of this widget and
    // go with it.
    delete m_ui;
}

void UserWidget::setTitle(const QString& title)
{
    m_ui->lblTitle->setText(title);
}

void UserWidget::setSubtitle(const QString& subtitle)
{
    m_ui->lblSubtitle->setText(subtitle);
}

void UserWidget::setAvatar(const QPixmap& avatar)
{
    m_ui->lblAvatar->setPixmap(PixmapManipulation::Scale(avatar, m_ui->lblAvatar->size()));
}

void UserWidget::setStyleOption(bool last, const QStyleOptionViewItem& option)
{
    const ThemeManager* theme = ThemeManager::instance();
    // HexArgb keeps the alpha channel, which plain "#RRGGBB" would drop.
    const auto hex = [theme](ColorName role) { return theme->color(role).name(QColor::HexArgb); };
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    // Selection wins over hovering: a row that is both gets Accent.
    const ColorName background = selected ? ColorName::Accent : hovered ? ColorName::Accent05 : ColorName::BgLight;
    // The type selector keeps background and rounding on the row itself; without it the child
    // labels would take them over too.
    setStyleSheet(QStringLiteral("UserWidget { background-color: %1; border-radius: 8px; } ").arg(hex(background)));
    // The last row gets a transparent line instead of none, so the border still takes its pixel
    // and the texts sit at the same height in each row.
    m_ui->frame->setStyleSheet(QStringLiteral("QFrame#frame { border: 1px solid %1; border-top: none; "
                                              "border-left: none; border-right: none }")
                                   .arg(last ? QColor(Qt::transparent).name(QColor::HexArgb) : hex(ColorName::FgLine)));
    m_ui->lblTitle->setStyleSheet(QStringLiteral("font-weight: 500; font-size: 15px; color: %1")
                                      .arg(hex(selected ? ColorName::FgSelected : ColorName::TxtMain)));
    m_ui->lblSubtitle->setStyleSheet(QStringLiteral("font-family: 'Open Sans'; font-size: 13px; color: %1")
                                         .arg(hex(selected ? ColorName::FgSelected : ColorName::TxtAlt)));
}

void UserWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A plain QWidget subclass does not draw its style sheet background by itself; this primitive
    // does it.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
