/*
 * Lays out a static page: sparkle() renders the built-in SVG to a pixmap, and the constructor puts
 * it above a caption in a centred block. Picture, font and colour are set once, at construction,
 * while the caption is handed to a TranslatedTexts object that renews it.
 */
#include "Forms/Tasks/Composer/TaskPlaceholderWidget.h"

#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/TranslatedTexts.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace TasksUi {

namespace {

// One large four-pointed sparkle and two small ones at half opacity.
const char SparkleSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="33" viewBox="0 0 32 33">
<clipPath id="c"><rect width="32" height="32"/></clipPath><g clip-path="url(#c)" fill="#5986F9">
<path d="M13 6 C14 13 16 15 23 16 C16 17 14 19 13 26 C12 19 10 17 3 16 C10 15 12 13 13 6 Z"/>
<path opacity="0.5" d="M25 2 C25.5 5 26.5 6 29 6.5 C26.5 7 25.5 8 25 11 C24.5 8 23.5 7 21 6.5 C23.5 6 24.5 5 25 2 Z"/>
<path opacity="0.5" d="M25 21 C25.5 24 26.5 25 29 25.5 C26.5 26 25.5 27 25 30 C24.5 27 23.5 26 21 25.5 C23.5 25 24.5 24 25 21 Z"/>
</g></svg>)svg";

QPixmap sparkle()
{
    QSvgRenderer renderer { QByteArray(SparkleSvg) };
    const qreal ratio = AppUtils::Image::devicePixelRatio();
    // The 32 by 33 picture is fitted into 32 by 32 with its proportions kept, giving 31 by 32; at
    // a ratio of 2 the pixmap has 62 by 64 pixels.
    const QSize size = (renderer.defaultSize().scaled(32, 32, Qt::KeepAspectRatio) * ratio);
    QPixmap pixmap(size);
    // A new pixmap holds undefined pixels, and the SVG does not cover them all.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    // Set after drawing, so the painter worked in real pixels and the label still shows the
    // picture at its logical size.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

TaskPlaceholderWidget::TaskPlaceholderWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    // The stretches above and below are equal, so the 80 pixels kept free at the bottom lift the
    // block 40 pixels above the middle of the page.
    outer->setContentsMargins(12, 0, 12, 80);
    auto* content = new QFrame(this);
    content->setFrameShape(QFrame::NoFrame);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(12, 14, 12, 14);
    contentLayout->setSpacing(0);
    auto* iconFrame = new QFrame(this);
    iconFrame->setFrameShape(QFrame::NoFrame);
    auto* iconLayout = new QVBoxLayout(iconFrame);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->setSpacing(0);
    auto* icon = new QLabel(iconFrame);
    icon->setObjectName(QStringLiteral("placeholderIcon"));
    icon->setPixmap(sparkle());
    iconLayout->addWidget(icon, 0, Qt::AlignCenter);
    // QT_TR_NOOP below just marks the words for extraction, so the context passed beside it has to
    // match the one they are filed under.
    auto* text = new QLabel(content);
    // Set again at every change of the language.
    (new LibUi::TranslatedTexts(this, "TasksUi::TaskPlaceholderWidget"))->set(text, "text", QT_TR_NOOP("No Tasks"));
    text->setObjectName(QStringLiteral("placeholderText"));
    QFont font = QApplication::font();
    font.setPixelSize(14);
    font.setWeight(57);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, ThemeManager::instance()->color(ColorName::TxtMain));
    text->setPalette(palette);
    contentLayout->addWidget(iconFrame);
    contentLayout->addWidget(text, 0, Qt::AlignCenter);
    outer->addStretch();
    outer->addWidget(content, 0, Qt::AlignCenter);
    outer->addStretch();
}

} // namespace TasksUi
