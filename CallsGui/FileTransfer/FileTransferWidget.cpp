/*
 * Builds a transfer's row from its FileHistoryInfo and keeps the widgets and that shared info in
 * step. Progress and end reports come in through the slots and lead to setStatus, which rewires
 * the action button, shows or hides the progress bar, swaps the action link and writes the status
 * back to the info. Clicks leave as signals, so the receiver decides what a cancel, a retry or an
 * open does and reports the outcome through the slots.
 */
#include "CallsGui/FileTransfer/FileTransferWidget.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/WidgetPair.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/TextUtils.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOption>

namespace {

// Shared by createBottomWidget, actionLink and removeBottomWidget, and by the window's style rule
// for the link: another name here would leave the link without its look.
const QString ActionLinkName = QStringLiteral("actionLink");

} // namespace

FileTransferWidget::FileTransferWidget(const QSharedPointer<FileHistoryInfo>& info, QWidget* parent)
    : QWidget(parent)
    , m_info(info)
{
    setObjectName(QStringLiteral("FileTransferWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(555, 74);
    // Margins of 8 leave 58 of the 74 pixels, enough for three lines of at least 20, 16 and 16.
    setFixedHeight(74);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(8, 8, 8, 8);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("lblIcon"));
    m_icon->setFixedSize(48, 48);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setTextFormat(Qt::PlainText);
    grid->addWidget(m_icon, 0, 0, 3, 1);
    m_name = new ElidedLabel(this);
    m_name->setObjectName(QStringLiteral("lblFilename"));
    m_name->setMinimumHeight(20);
    // Ignoring the name's own width keeps a long file name from widening the row; it is elided
    // instead.
    m_name->setSizePolicy(QSizePolicy::Ignored, m_name->sizePolicy().verticalPolicy());
    grid->addWidget(m_name, 0, 1, 1, 1);
    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("lblInfo"));
    m_infoLabel->setMinimumHeight(16);
    m_infoLabel->setTextFormat(Qt::PlainText);
    grid->addWidget(m_infoLabel, 1, 1, 1, 1);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setMinimumHeight(16);
    auto* row = new QHBoxLayout(m_frame);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_progress = new QProgressBar(m_frame);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setMaximumHeight(2);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    row->addWidget(m_progress);
    grid->addWidget(m_frame, 2, 1, 1, 1);
    m_button = new QFontIconButton(this);
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setIconSize(QSize(24, 24));
    m_button->setText(QStringLiteral("..."));
    grid->addWidget(m_button, 0, 4, 3, 1);

    // The file name comes from a server or a peer: shown as plain text.
    m_name->setText(AppUtils::FileSystem::getOnlyPathName(m_info->filePath()));
    m_name->setLineLimiter(1);
    m_name->setAcceptClicks(true);
    ThemeManager* theme = ThemeManager::instance();
    m_button->setIcon(static_cast<LibFontAwesome::Glyph>(m_info->direction() == Download ? 0xF175 : 0xF176),
        theme->color(ColorName::TxtAltSecondary), LibFontAwesome::Style::Light);
    m_button->setHoverIcon(
        static_cast<LibFontAwesome::Glyph>(0xF057), theme->color(ColorName::TxtAlt), LibFontAwesome::Style::Light);
    // Stays only for a status that setStatus doesn't handle; the four it knows drop this
    // connection and make their own.
    connect(m_button, &QToolButton::clicked, this, &FileTransferWidget::cancel);
    setExtentionIcon(m_info->filePath());
    updateTotalSize(m_info->total());
    setStatus(m_info->status());
}

void FileTransferWidget::updateTotalSize(quint64 total)
{
    m_infoLabel->setText(AppUtils::Text::bytesToHuman(qint64(total)) + QStringLiteral(" \u2022 ")
        + QLocale().toString(m_info->dateTime(), QStringLiteral("dd MMMM yyyy, hh:mm")));
}

void FileTransferWidget::setExtentionIcon(const QString& path)
{
    const QPair<LibFontAwesome::Glyph, QColor> found = AppUtils::Image::extensionToCodeColor(path);
    // This glyph counts as having no icon of its own, so the suffix stands in: "docx" shows as
    // "doc", a name without a suffix as "?".
    if (found.first == static_cast<LibFontAwesome::Glyph>(0xF15B)) {
        QString suffix = AppUtils::FileSystem::fileSuffix(path);
        if (suffix.startsWith(QLatin1Char('.')))
            suffix.remove(0, 1);
        m_icon->setPixmap(QPixmap());
        m_icon->setText(suffix.isEmpty() ? QStringLiteral("?") : suffix.left(3));
        return;
    }
    // Drawn large and scaled down once per glyph, colour and pixel ratio: the window makes a
    // row for every stored transfer.
    static QHash<QString, QPixmap> scaled;
    // Another colour or pixel ratio gives another key, so a pixmap made for the old one isn't
    // reused; entries stay for the life of the program.
    const QString key = QStringLiteral("%1/%2/%3")
                            .arg(uint(LibFontAwesome::GlyphToCodepoint(found.first)))
                            .arg(found.second.rgba())
                            .arg(qApp->devicePixelRatio());
    auto it = scaled.constFind(key);
    if (it == scaled.constEnd()) {
        const QPixmap big = LibFontAwesome::RasterizeSolid(found.first, found.second, QSize(128, 128));
        // The target size is in device pixels: at a ratio of 2 the pixmap becomes 48 by 48.
        it = scaled.insert(
            key, big.scaled(QSize(24, 24) * big.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    m_icon->setPixmap(*it);
}

QLabelClickable* FileTransferWidget::actionLink() const
{
    // WidgetPair has no meta-object of its own: the link's pair is found by its name.
    const auto pairs = m_frame->findChildren<QWidget*>(ActionLinkName, Qt::FindDirectChildrenOnly);
    // Removed pairs stay children until the event loop deletes them, so hidden ones are passed
    // over. The cast is valid because createBottomWidget gives this name to WidgetPairs alone.
    for (QWidget* pair : pairs) {
        if (!pair->isHidden())
            return qobject_cast<QLabelClickable*>(static_cast<WidgetPair*>(pair)->widget());
    }
    return nullptr;
}

void FileTransferWidget::createBottomWidget(LibFontAwesome::Glyph glyph, const QString& text)
{
    // One link at a time: the old one goes before the new one takes its place in front of the
    // progress bar.
    removeBottomWidget();
    auto* link = new QLabelClickable;
    link->setText(text);
    auto* pair = new WidgetPair(glyph, link, m_frame);
    pair->setObjectName(ActionLinkName);
    pair->setIconSize(QSize(16, 16));
    // Its look ("#actionLink QLabel") is a rule of the window's style sheet: a sheet of its own
    // made a style for every row.
    pair->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    static_cast<QHBoxLayout*>(m_frame->layout())->insertWidget(0, pair, 0, Qt::AlignLeft | Qt::AlignVCenter);
    link->setCursor(Qt::PointingHandCursor);
}

void FileTransferWidget::removeBottomWidget()
{
    const auto pairs = m_frame->findChildren<QWidget*>(ActionLinkName, Qt::FindDirectChildrenOnly);
    for (QWidget* pair : pairs) {
        m_frame->layout()->removeWidget(pair);
        pair->hide();
        // A click on the link may be what led here, through retry and a new status, so the pair
        // must outlive the signal it is still sending.
        pair->deleteLater();
    }
}

void FileTransferWidget::setStatus(TransferStatus status)
{
    const auto link = [this](void (FileTransferWidget::*signal)()) {
        if (QLabelClickable* label = actionLink())
            connect(label, &QLabelClickable::clicked, this, signal);
    };
    switch (status) {
    case InProgress:
        // Clears whatever the last status connected; otherwise a row that failed and runs again
        // would emit both closed and cancel on one click.
        disconnect(m_button, &QToolButton::clicked, nullptr, nullptr);
        connect(m_button, &QToolButton::clicked, this, &FileTransferWidget::cancel);
        m_progress->show();
        removeBottomWidget();
        break;
    case Completed:
        disconnect(m_button, &QToolButton::clicked, nullptr, nullptr);
        connect(m_button, &QToolButton::clicked, this, &FileTransferWidget::closed);
        m_progress->hide();
        createBottomWidget(static_cast<LibFontAwesome::Glyph>(0xF105), tr("Open Folder"));
        link(&FileTransferWidget::openFolder);
        m_name->setCursor(Qt::PointingHandCursor);
        // Without this a second Completed would make one click open the file twice. On the first
        // pass the handle is empty and disconnect does nothing.
        disconnect(m_nameClick);
        m_nameClick = connect(m_name, &ElidedLabel::clicked, this, &FileTransferWidget::openFile);
        break;
    case Stopped:
    case Failed:
        disconnect(m_button, &QToolButton::clicked, nullptr, nullptr);
        connect(m_button, &QToolButton::clicked, this, &FileTransferWidget::closed);
        m_progress->hide();
        createBottomWidget(static_cast<LibFontAwesome::Glyph>(0xF021), status == Stopped ? tr("Resume") : tr("Retry"));
        link(&FileTransferWidget::retry);
        break;
    default:
        break;
    }
    m_info->setStatus(status);
}

void FileTransferWidget::onUpdateProgress(quint64 read, quint64 total)
{
    // An unknown total gives no percentage and can't be divided by; the row stays as it is.
    if (total == 0)
        return;
    if (m_info->total() != total) {
        m_info->setTotal(total);
        updateTotalSize(total);
    }
    // The first report after a stop or a failure brings back the bar and the cancel button and
    // drops the link.
    if (m_info->status() != InProgress)
        setStatus(InProgress);
    // Dividing as double avoids the overflow a multiplication of large counts could bring; the
    // fraction is cut, so 999 of 1000 bytes gives 99.
    m_progress->setValue(int(double(read) / double(total) * 100.0));
    m_info->setRead(read);
}

void FileTransferWidget::onCompleted()
{
    setStatus(Completed);
}

void FileTransferWidget::onStopped()
{
    setStatus(Stopped);
}

void FileTransferWidget::onException()
{
    setStatus(Failed);
}

void FileTransferWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass doesn't draw a style sheet's background by itself; this asks the style
    // to.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
