/*
 * Builds the strip of attachment tiles and reports what the user asks to remove. Adding a file or
 * storage item makes a tile, and insertTile places it before a spacer that stays last in the row.
 * A click on a tile's delete label travels through the tile's signal to removeTile, which takes
 * the tile out and emits deleteAttachment with its key. The button for all tiles only emits a
 * signal; the row is emptied when clear is called.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/AttachmentContainerWidget.h"

#include "Forms/ChatV2/FileSizeText.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Storage/StorageFileDirItem.h"
#include "Utils/ConnectJanitor.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>

// A tile.

void AttachmentWidget::setupUi()
{
    // Both constructors run this first and then replace the bracketed placeholder texts with the
    // real name, size and icon.
    setObjectName(QStringLiteral("AttachmentWidget"));
    setFixedSize(208, 48);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 0, 12, 0);
    m_icon = new QLabel(QStringLiteral("[ icon ]"), this);
    m_icon->setObjectName(QStringLiteral("lblIcon"));
    m_icon->setFixedSize(48, 48);
    // The icon spans both grid rows; the name takes the upper row beside it, and the size, dash
    // and delete label share the lower one.
    grid->addWidget(m_icon, 0, 0, 2, 1);
    m_fileName = new ElidedLabel(this);
    m_fileName->setObjectName(QStringLiteral("lblFilename"));
    m_fileName->setWrapMode(QTextOption::WrapAnywhere);
    m_fileName->setLineLimiter(1);
    m_fileName->setText(QStringLiteral("[ file name ]"));
    grid->addWidget(m_fileName, 0, 1);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    row->setSpacing(4);
    m_fileSize = new QLabel(QStringLiteral("[ file size ]"), this);
    m_fileSize->setObjectName(QStringLiteral("lblFileSize"));
    m_fileSize->setTextFormat(Qt::PlainText);
    row->addWidget(m_fileSize);
    m_dash = new QLabel(QStringLiteral("\u2013"), this);
    m_dash->setObjectName(QStringLiteral("lblDash"));
    row->addWidget(m_dash);
    m_delete = new QLabelClickable(this);
    m_delete->setObjectName(QStringLiteral("lblDelete"));
    m_delete->setAcceptClicks(true);
    // The same word in every interface language.
    m_delete->setText(QStringLiteral("Delete"));
    m_delete->setStyleSheet(QStringLiteral("color: %1").arg(ThemeManager::instance()->color(ColorName::Link).name()));
    m_delete->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_delete);
    // Takes up the spare width, so that the size, dash and delete label stay together on the left.
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(row, 1, 1);
}

AttachmentWidget::AttachmentWidget(const QString& path, QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    m_fileName->setText(AppUtils::FileSystem::getOnlyPathName(path, QLatin1Char('/')));
    m_fileSize->setText(ChatFiles::sizeText(QFile(path).size()));
    m_icon->setPixmap(AppUtils::Image::imageForExtention(path));
    // The lambda keeps its own copy of the path, so the signal carries exactly the string the tile
    // was made with.
    connect(m_delete, &QLabelClickable::clicked, this, [this, path]() { Q_EMIT remove(path); });
}

AttachmentWidget::AttachmentWidget(const StorageFileDirItem* item, QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    // A null item gives a tile with an empty name and a size of 0. The item is read only during
    // construction; no pointer to it is kept.
    const QString name = item ? item->name() : QString();
    m_fileName->setText(name);
    m_fileSize->setText(ChatFiles::sizeText(item ? item->size() : 0));
    m_icon->setPixmap(AppUtils::Image::imageForExtention(name));
    connect(m_delete, &QLabelClickable::clicked, this, [this]() { Q_EMIT removeStorageFile(); });
}

void AttachmentWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // A QWidget subclass does not draw its style sheet background by itself, so the primitive is
    // painted here; without it such rules for the tile would have no effect.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// The strip.

AttachmentContainerWidget::AttachmentContainerWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("AttachmentContainerWidget"));
    }
    resize(679, 78);
    // Equal minimum and maximum fix the height. The vertical margins of 8 + 8 leave 78 - 16 = 62
    // pixels for the button and the tiles.
    setMinimumHeight(78);
    setMaximumHeight(78);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(16);
    outer->setContentsMargins(20, 8, 20, 8);
    m_deleteAll = new ToolBarButton(this);
    m_deleteAll->setObjectName(QStringLiteral("btnDelete"));
    m_deleteAll->setIconSize(QSize(24, 24));
    m_deleteAll->setIcon(LibFontAwesome::Glyph(0xF1F8));
    outer->addWidget(m_deleteAll);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    auto* frameRow = new QHBoxLayout(m_frame);
    frameRow->setObjectName(QStringLiteral("horizontalLayout"));
    frameRow->setSpacing(8);
    frameRow->setContentsMargins(0, 0, 0, 0);
    auto* line = new QFrame(m_frame);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(2);
    line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    frameRow->addWidget(line);
    m_scroll = new QScrollArea(m_frame);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget();
    m_content->setObjectName(QStringLiteral("attachmentContent"));
    m_content->setGeometry(0, 0, 578, 60);
    m_row = new QHBoxLayout(m_content);
    m_row->setObjectName(QStringLiteral("horizontalLayout_6"));
    m_row->setSpacing(12);
    m_row->setContentsMargins(0, 0, 0, 0);
    // The layout has to be set on the content widget before this call, or the scroll area would
    // not show it properly. The scroll area then owns the widget, which was created without a
    // parent.
    m_scroll->setWidget(m_content);
    frameRow->addWidget(m_scroll);
    outer->addWidget(m_frame);
    // Signal to signal: the click removes no tile here, it only passes the request on.
    connect(m_deleteAll, &QAbstractButton::clicked, this, &AttachmentContainerWidget::removeAllAttachments);
}

void AttachmentContainerWidget::insertTile(AttachmentWidget* tile)
{
    // The row gets its expanding spacer with the first tile, and again after clear has removed it.
    // It keeps the tiles to the left.
    if (m_row->count() == 0) {
        m_row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    }
    // The last index belongs to the spacer. With two tiles the count is 3, so the new tile goes in
    // at index 2, after both tiles and before the spacer.
    m_row->insertWidget(m_row->count() - 1, tile);
    makeConnections();
}

void AttachmentContainerWidget::makeConnections()
{
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    // The scroll range grows only once the layout has taken in the new tile, so the bar is moved
    // when the range changes and not right after the insertion. Going to the maximum brings the
    // newest tile into view.
    ConnectJanitor::weakConnect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int max) { bar->setValue(max); });
}

void AttachmentContainerWidget::removeTile(AttachmentWidget* tile, const QString& key)
{
    m_row->removeWidget(tile);
    // Out of the layout the tile is still a child of the content widget and would stay visible
    // until it is deleted.
    tile->hide();
    // Receivers already see the row without this tile, so hasAttachments is up to date, and a call
    // to clear from here cannot delete the tile a second time.
    Q_EMIT deleteAttachment(key);
    // Deletion waits for the event loop because this runs inside the tile's own signal, with its
    // delete label still on the call stack.
    tile->deleteLater();
}

void AttachmentContainerWidget::addAttachment(const QString& path)
{
    // Each condition is asserted and then tested again, so an empty path, a missing file or an
    // empty file adds no tile even where the assertion lets execution continue.
    LibAssertion::Assert(!path.isEmpty(), "!path.isEmpty()", "Path must not be empty!", LIBASSERTION_LOCATION);
    if (path.isEmpty()) {
        return;
    }
    const bool exists = QFile::exists(path);
    LibAssertion::Assert(exists, "QFile::exists(path)", "File doesn't exist!", LIBASSERTION_LOCATION);
    if (!exists) {
        return;
    }
    const bool sized = QFileInfo(path).size() > 0;
    LibAssertion::Assert(sized, "QFileInfo(path).size() > 0", "File size cannot be 0 bytes!", LIBASSERTION_LOCATION);
    if (!sized) {
        return;
    }
    auto* tile = new AttachmentWidget(path, m_content);
    insertTile(tile);
    connect(tile, &AttachmentWidget::remove, this, [this, tile, path]() { removeTile(tile, path); });
}

void AttachmentContainerWidget::addFileStorageAttachment(const StorageFileDirItem* item)
{
    if (!item) {
        return;
    }
    auto* tile = new AttachmentWidget(item, m_content);
    insertTile(tile);
    // The key is taken now, so a later click on delete does not need the item to exist any more.
    const QString key = item->fullName();
    connect(tile, &AttachmentWidget::removeStorageFile, this, [this, tile, key]() { removeTile(tile, key); });
}

void AttachmentContainerWidget::clear()
{
    // Takes out the spacer as well as the tiles. A layout item does not own its widget, so both
    // are deleted; for the spacer the widget is null and that delete does nothing. No
    // deleteAttachment is emitted.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

bool AttachmentContainerWidget::hasAttachments() const
{
    // The count is 0 before the first tile or after clear, and 1 when removeTile has left only the
    // spacer; both mean no attachments.
    return m_row->count() > 1;
}

QList<AttachmentWidget*> AttachmentContainerWidget::tiles() const
{
    QList<AttachmentWidget*> list;
    for (int i = 0; i < m_row->count(); ++i) {
        // The spacer has no widget, so the cast gives null and it is skipped.
        if (auto* tile = qobject_cast<AttachmentWidget*>(m_row->itemAt(i)->widget())) {
            list << tile;
        }
    }
    return list;
}
