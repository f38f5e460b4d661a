/*
 * Lays out, styles and scrolls the info panels of a chat and handles the files behind their
 * attachments. The functions keep no state between calls and work on the widgets or paths they are
 * given, so a panel calls the set-up helpers once its widgets exist. On the file side, one
 * function derives where an attachment is stored, another writes the bytes there as a whole, and a
 * third tells whether a stored file looks like a program.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"

#include "ChatV2/Attachment.h"
#include "Forms/ChatV2/Widgets/Utils/QProxyStyleHighButton.h"
#include "Forms/ChatV2/Widgets/Utils/ScrollbarPositionController.h"
#include "Forms/ChatV2/Widgets/Utils/TextStyle.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/Style.h>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QSaveFile>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

namespace InfoPanelParts {

// The share of the panel's width that its column gets, smaller as the panel widens. The bounds
// differ: 1600 itself already gives 0.75, while 860 still gives 0.95 and 532 gives 1.0.
float widthFactor(int width)
{
    if (width >= 1600) {
        return 0.75f;
    }
    if (width > 860) {
        return 0.85f;
    }
    if (width > 532) {
        return 0.95f;
    }
    return 1.0f;
}

// The margins come off after scaling: width 1000 with margins 40 gives 1000 * 0.85 - 40 = 810. The
// result isn't clamped, so a width below the margins gives a negative number. It also drops at a
// step: without margins, 860 gives 817 but 861 gives 731.
int columnWidth(int width, int margins)
{
    return int(float(width) * widthFactor(width) - float(margins));
}

void arrangeScrolling(QWidget* panel, QScrollArea* area, std::function<void()> nearEnd)
{
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar* bar = area->verticalScrollBar();
    // The bar becomes a child of the panel instead of the area, so it can be placed against the
    // panel's edge. It starts hidden and appears once a range change leaves something to scroll.
    bar->setParent(panel);
    bar->hide();
    QObject::connect(bar, &QScrollBar::rangeChanged, panel,
        [bar](int minimum, int maximum) { bar->setVisible(minimum != maximum); });
    new WheelEventRedirect(panel, area->viewport(), panel);
    new ScrollbarPositionController(bar, panel, panel);
    QObject::connect(bar, &QScrollBar::valueChanged, panel, [bar, nearEnd = std::move(nearEnd)](int value) {
        // Content that fits has maximum 0, which would divide by zero. With maximum 1000 the
        // callback runs from value 850 on, and again at every further move in that zone, so
        // nearEnd must tolerate repeated calls.
        if (bar->maximum() > 0 && float(value) / float(bar->maximum()) >= 0.85f) {
            nearEnd();
        }
    });
}

// The object names are read at the time of the call, so the area and its content widget must have
// theirs before it.
void makeTransparent(QScrollArea* area)
{
    // The application's sheet paints every "scrollArea" in "bg-light"; the panels' column
    // shows the panel's own background between its frames.
    area->setStyleSheet(
        QStringLiteral("QScrollArea#%1, QWidget#qt_scrollarea_viewport, QWidget#%2 { background: transparent; }")
            .arg(area->objectName(), area->widget() ? area->widget()->objectName() : QString()));
}

void styleActionButton(QFontIconButton* button, LibFontAwesome::Glyph glyph)
{
    const QColor accent = ThemeManager::instance()->color(ColorName::Accent);
    button->setIcon(glyph);
    button->setObjectName(QStringLiteral("chatActionButton"));
    button->setHoverIcon(glyph, accent, LibFontAwesome::Style::Light);
    button->setPressedIcon(glyph, accent, LibFontAwesome::Style::Solid);
    button->setFixedSize(96, 60);
    button->setIconSize(QSize(36, 30));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    new QProxyStyleHighButton(button);
}

void styleShowMoreButton(QFontIconButton* button, const QString& text)
{
    button->setIcon(LibFontAwesome::Glyph(0xF078));
    button->setIconSize(QSize(20, 20));
    // The accent colour is written into the sheet as text, so it stays as it was at this call.
    button->setStyleSheet(QStringLiteral("font-family: 'Open Sans'; font-weight: 700; font-size: 12px; color: %1")
                              .arg(ThemeManager::instance()->colorString(ColorName::Accent, false)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Right-to-left layout puts the icon after the text.
    button->setLayoutDirection(Qt::RightToLeft);
    button->setCursor(Qt::PointingHandCursor);
    button->setText(text);
}

void wireSections(QStackedWidget* stack, const QList<QPair<UnderlinedButton*, QWidget*>>& sections)
{
    ThemeManager* theme = ThemeManager::instance();
    Palette palette;
    palette.addColor(0, 0, theme->color(ColorName::TxtMain));
    palette.addColor(1, 0, theme->color(ColorName::TxtAltSecondary));
    for (const auto& [button, page] : sections) {
        button->setPalette(palette);
        // A plain copy, because a lambda can't portably capture a structured binding before C++20.
        QWidget* target = page;
        QObject::connect(
            button, &QAbstractButton::clicked, stack, [stack, target]() { stack->setCurrentWidget(target); });
    }
}

// A QWidget subclass with its own paintEvent must draw PE_Widget itself for style sheet
// backgrounds to show. Call this from within paintEvent, as the painter opens on the widget.
void paintBackground(QWidget* widget)
{
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

QFrame* createPlaceholder(const QString& text, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("framePlaceholder"));
    frame->setFixedHeight(52);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(frame);
    label->setObjectName(QStringLiteral("lblPlaceholder"));
    // Plain text keeps markup in the message from being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(14);
    new TextStyle(font, ThemeManager::instance()->color(ColorName::TxtAlt), label);
    layout->addWidget(label, 0, Qt::AlignCenter);
    return frame;
}

// Each file id has its own folder, so two attachments named "report.pdf" can coexist. Directories
// in the name are dropped: "a/b/report.pdf" ends as "report.pdf". Nothing is created on disk here.
QString attachmentPath(const ChatV2::Attachment& attachment)
{
    const QString folder = AppUtils::FileSystem::getTemporaryDirectory() + QStringLiteral("/chat-files/")
        + AppUtils::FileSystem::sanitizeAsFilename(attachment.fileId);
    return folder + QLatin1Char('/') + AppUtils::FileSystem::sanitizeAsFilename(QFileInfo(attachment.name).fileName());
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an earlier file at this path intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool isProgramFile(const QString& path)
{
    const QFileInfo info(path);
    // The execute permission is enough, whatever the content.
    if (info.isExecutable()) {
        return true;
    }
    static const QStringList programs = { QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-sharedlib"), QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-desktop"), QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"), QStringLiteral("application/vnd.microsoft.portable-executable"),
        QStringLiteral("application/x-perl"), QStringLiteral("text/x-python"),
        QStringLiteral("application/x-java-archive"), QStringLiteral("application/javascript") };
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const QString& name : programs) {
        // inherits() also matches types derived from a listed one, so the list needs only the base
        // types.
        if (type.inherits(name)) {
            return true;
        }
    }
    return false;
}

} // namespace InfoPanelParts
