/*
 * Builds a fixed-height clickable row: a left glyph, then a frame holding a title and a right
 * glyph. The layout struct creates the child widgets, the constructors give them their first
 * glyphs, and the setters pass later changes straight to those children, so the button keeps no
 * copy of its own. A mouse press comes out as clicked(), and painting goes through the style so
 * that style sheets apply.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SectionButton.h"

#include "Forms/UtilityClasses/QFontIconLabel.h"

#include <LibFontAwesome/Style.h>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>

class Ui_SectionButton
{
public:
    QHBoxLayout* horizontalLayout;
    QFontIconLabel* lblIcon;
    QFrame* frame;
    QHBoxLayout* horizontalLayout_2;
    QLabel* lblTitle;
    QFontIconLabel* lblRightIcon;

    // At the initial width of 465 the frame gets 465 - 24 - 12 = 429 px, and the title 429 - 16 -
    // 12 = 401 px.
    void setupUi(QWidget* button)
    {
        button->setObjectName(QStringLiteral("SectionButton"));
        button->resize(465, 40);
        button->setMinimumHeight(40);
        button->setMaximumHeight(40);
        horizontalLayout = new QHBoxLayout(button);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(12);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        lblIcon = new QFontIconLabel(button);
        lblIcon->setObjectName(QStringLiteral("lblIcon"));
        lblIcon->setFixedSize(24, 24);
        lblIcon->setText(QStringLiteral("[icon]"));
        horizontalLayout->addWidget(lblIcon);
        frame = new QFrame(button);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setMinimumHeight(40);
        frame->setMaximumHeight(40);
        horizontalLayout_2 = new QHBoxLayout(frame);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(12);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        lblTitle = new QLabel(frame);
        lblTitle->setObjectName(QStringLiteral("lblTitle"));
        lblTitle->setText(QStringLiteral("[ text ]"));
        // Markup in a title is shown literally instead of being rendered.
        lblTitle->setTextFormat(Qt::PlainText);
        // The title takes the spare width, which pushes the right glyph to the far edge.
        lblTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        horizontalLayout_2->addWidget(lblTitle);
        lblRightIcon = new QFontIconLabel(frame);
        lblRightIcon->setObjectName(QStringLiteral("lblRightIcon"));
        lblRightIcon->setFixedSize(16, 16);
        lblRightIcon->setText(QStringLiteral("[arrow]"));
        horizontalLayout_2->addWidget(lblRightIcon);
        horizontalLayout->addWidget(frame);
    }
};

SectionButton::SectionButton(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_SectionButton)
{
    ui->setupUi(this);
    setCursor(Qt::PointingHandCursor);
    setIcon(LibFontAwesome::Glyph(0xF188));
    setRightIcon(LibFontAwesome::Glyph(0xF054));
}

SectionButton::SectionButton(LibFontAwesome::Glyph icon, const QString& text, QWidget* parent)
    : SectionButton(parent)
{
    // The delegated constructor has already created the children, so both setters have something
    // to work on. Without setText() the title would stay "[ text ]".
    setIcon(icon);
    setText(text);
}

SectionButton::~SectionButton()
{
    // Frees only the struct of pointers; the child widgets belong to this widget and go with it.
    delete ui;
}

void SectionButton::setIcon(LibFontAwesome::Glyph glyph)
{
    ui->lblIcon->setIcon(glyph, LibFontAwesome::Style::Light);
}

void SectionButton::setIconSize(const QSize& size)
{
    ui->lblIcon->setSize(size.width(), size.height());
    ui->lblIcon->updateButtonIcons();
}

void SectionButton::setText(const QString& text)
{
    ui->lblTitle->setText(text);
}

QString SectionButton::text() const
{
    return ui->lblTitle->text();
}

void SectionButton::setRightIcon(LibFontAwesome::Glyph glyph)
{
    ui->lblRightIcon->setIcon(glyph, LibFontAwesome::Style::Light);
}

void SectionButton::setRightIconSize(const QSize& size)
{
    ui->lblRightIcon->setSize(size.width(), size.height());
    ui->lblRightIcon->updateButtonIcons();
}

void SectionButton::setRightIconVisible(bool visible)
{
    // A hidden glyph leaves the layout together with its spacing, so the title widens by 16 + 12 =
    // 28 px.
    ui->lblRightIcon->setVisible(visible);
}

void SectionButton::mousePressEvent(QMouseEvent* event)
{
    // Emitted on the press, not the release, and for whichever mouse button it was. The base
    // handler still runs on this object afterwards, so a directly connected slot must not delete
    // the button.
    Q_EMIT clicked();
    QWidget::mousePressEvent(event);
}

void SectionButton::paintEvent(QPaintEvent*)
{
    // A plain QWidget subclass does not draw its style sheet background and border by itself;
    // drawing PE_Widget here does it.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
