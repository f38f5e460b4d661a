// The attachment strip: form, records, counters, binding and removal of tiles.
// Adding and uploading is in AttachmentsContainerWidgetUpload.cpp, reading, downloading,
// menus and dragging out in AttachmentsContainerWidgetDownload.cpp.

#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"

#include "Forms/UtilityClasses/FrameBorderStyle.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/TallAttachmentWidget.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarEvent.h"
#include "Folders/BaseMailboxItem.h"
#include "Mail/EMail.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/TextUtils.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;
using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

// Builds a strip of attachment tiles and keeps its totals in step with the records behind the
// tiles. Each kind of attachment has its own map keyed by tile, while transfers under way are
// keyed by their upload or download object, so a tile pointer links the visible row to its data.
// The init() overloads bind an agent and a source item, whose UID, IID and mailbox then decide
// where the item counts as stored. Tiles enter the row through insertTile() and leave through
// removeAttachmentWidget() or clear(), which drop the records as well. updateGui() recomputes the
// number and size from the maps, so it has to run after the records change.
void Ui_AttachmentsContainerWidget::setupUi(QFrame* container)
{
    if (container->objectName().isEmpty())
        container->setObjectName(QStringLiteral("AttachmentsContainerWidget"));
    container->resize(336, 89);
    container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    container->setMinimumHeight(82);
    container->setMaximumHeight(89);

    horizontalLayout_3 = new QHBoxLayout(container);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(16, 1, 0, 0);

    scrollAreaAttachments = new QScrollArea(container);
    scrollAreaAttachments->setObjectName(QStringLiteral("scrollAreaAttachments"));
    scrollAreaAttachments->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    scrollAreaAttachments->setWidgetResizable(true);
    attachments = new QWidget();
    attachments->setObjectName(QStringLiteral("attachments"));
    attachments->setGeometry(0, 0, 246, 85);
    horizontalLayout_4 = new QHBoxLayout(attachments);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setSpacing(8);
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    scrollAreaAttachments->setWidget(attachments);
    horizontalLayout_3->addWidget(scrollAreaAttachments);

    frameAttachmentsInfo = new QFrame(container);
    frameAttachmentsInfo->setObjectName(QStringLiteral("frameAttachmentsInfo"));
    verticalLayout = new QVBoxLayout(frameAttachmentsInfo);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(12, 8, 12, 8);
    verticalLayout->setSpacing(2);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(2);
    lblAttachmentIcon = new QFontIconLabel(frameAttachmentsInfo);
    lblAttachmentIcon->setObjectName(QStringLiteral("lblAttachmentIcon"));
    lblAttachmentIcon->setFixedSize(18, 18);
    horizontalLayout_2->addWidget(lblAttachmentIcon);
    lblAttachmentCount = new QLabel(frameAttachmentsInfo);
    lblAttachmentCount->setObjectName(QStringLiteral("lblAttachmentCount"));
    lblAttachmentCount->setTextFormat(Qt::PlainText);
    horizontalLayout_2->addWidget(lblAttachmentCount);
    verticalLayout->addLayout(horizontalLayout_2);

    lblTotalSize = new QLabel(frameAttachmentsInfo);
    lblTotalSize->setObjectName(QStringLiteral("lblTotalSize"));
    lblTotalSize->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(lblTotalSize, 0, Qt::AlignHCenter);

    buttonDownloadAll = new QFontIconButton(frameAttachmentsInfo);
    buttonDownloadAll->setObjectName(QStringLiteral("buttonDownloadAll"));
    buttonDownloadAll->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout->addWidget(buttonDownloadAll);
    verticalLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    horizontalLayout_3->addWidget(frameAttachmentsInfo);
    retranslateUi(container);
}

void Ui_AttachmentsContainerWidget::retranslateUi(QFrame* container)
{
    container->setWindowTitle(QCoreApplication::translate("AttachmentsContainerWidget", "Form"));
    lblAttachmentCount->setText(QString());
    lblTotalSize->setText(QStringLiteral("< size >"));
}

// The part refers to the uploaded file by its upload id and carries none of its bytes; the inline
// flag only selects which kind of part is built.
MIME AttachmentsContainerWidget::UploadAttachment::toMime() const
{
    return isInline ? MIME::asInlineFile(uploadId, fileName, int(size)) : MIME::asFile(uploadId, fileName, size);
}

QString AttachmentsContainerWidget::CopyMimeAttachment::folder() const
{
    return Kestrune::Mail::Mailbox::fetchViewName(m_mailbox);
}

// Each call parses the part's value again and returns a new mail object, so changes made to one
// result do not show in the next.
QSharedPointer<EMail> AttachmentsContainerWidget::CopyMimeAttachment::email() const
{
    auto mail = QSharedPointer<EMail>::create();
    const QByteArray value = m_part.value();
    // The XML ends at the first NUL byte: a value of 10 bytes with a NUL at index 7 gives the
    // first 7 bytes. Without a NUL, indexOf() returns -1 and the whole value is used.
    mail->fillFromXml(QString::fromUtf8(value.left(value.indexOf('\0') < 0 ? value.size() : value.indexOf('\0'))));
    return mail;
}

AttachmentsContainerWidget::AttachmentsContainerWidget(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui_AttachmentsContainerWidget>())
{
    // Has to come first, since the border styles, icons and connections below use the widgets it
    // creates.
    ui->setupUi(this);
    setAcceptDrops(true);
    FrameBorderStyle::Config config;
    config.sides = FrameBorderStyle::Bottom;
    config.lineStyle = FrameBorderStyle::Dashed;
    config.color = ThemeManager::instance()->color(ColorName::FgLine);
    m_borderStyle = new FrameBorderStyle(config, *this);
    // The second style reuses the dashed line and colour set above; only the side differs, which
    // draws the divider between the scrolling row and the info column.
    config.sides = FrameBorderStyle::Right;
    m_rowBorderStyle = new FrameBorderStyle(config, *ui->scrollAreaAttachments);
    initButtonIcons();
    connect(ui->buttonDownloadAll, &QAbstractButton::clicked, this,
        &AttachmentsContainerWidget::onDownloadAllActionClicked);
    // A read item's tiles beyond the first screenful: a batch per turn, so that a message
    // of a hundred attachments does not hold the interface while they are made.
    m_readTileTimer = new QTimer(this);
    m_readTileTimer->setSingleShot(true);
    // With an interval of 0 the timer fires once the event loop has handled what is waiting, and
    // being single-shot it has to be started again for each further batch.
    m_readTileTimer->setInterval(0);
    connect(m_readTileTimer, &QTimer::timeout, this, [this]() { makeReadTiles(ReadTileBatch, true); });
    // Replaces the form's empty count and placeholder size with the real values, both zero at this
    // point.
    updateGui();
}

AttachmentsContainerWidget::~AttachmentsContainerWidget()
{
    // The styles may still be asked to draw while the frames are torn down.
    m_borderStyle->deleteLater();
    m_rowBorderStyle->deleteLater();
    // Covers the files whose tiles are still present; a file removed earlier through
    // removeTemporaryFile() has already left the set.
    for (const QString& path : qAsConst(m_temporaryFiles))
        QFile::remove(path);
}

// Colours are read from the theme when the icons are set, so changeEvent() calls this again after
// a style change. Hovering changes only the button's colour; pressing also switches to the solid
// glyph.
void AttachmentsContainerWidget::initButtonIcons()
{
    ThemeManager* theme = ThemeManager::instance();
    const Glyph download = Glyph(0xF019);
    ui->lblAttachmentIcon->setIcon(Glyph(0xF0C6), theme->color(ColorName::TxtAlt), Style::Light);
    ui->buttonDownloadAll->setIcon(download, theme->color(ColorName::TxtAlt), Style::Light);
    ui->buttonDownloadAll->setHoverIcon(download, theme->color(ColorName::Accent), Style::Light);
    ui->buttonDownloadAll->setPressedIcon(download, theme->color(ColorName::Accent), Style::Solid);
}

// A null agent is reported and leaves the earlier binding as it was.
void AttachmentsContainerWidget::init(Kestrune::Environment::XIMSSAgent* agent)
{
    LibAssertion::Assert(agent != nullptr, "agent", "agent of type XIMSSAgent* must be valid!", LIBASSERTION_LOCATION);
    if (!agent) {
        qWarning().noquote() << QStringLiteral("Input argument %1: nullptr!").arg(QStringLiteral("agent"));
        return;
    }
    m_agent = agent;
}

// The agent is bound before the mail is checked, so with a null mail the new agent is in place
// while UID, IID and mailbox keep their earlier values.
void AttachmentsContainerWidget::init(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<EMail> email)
{
    init(agent);
    LibAssertion::Assert(
        !email.isNull(), "email", "email of type QSharedPointer<EMail> must be valid!", LIBASSERTION_LOCATION);
    if (email.isNull()) {
        qWarning().noquote() << QStringLiteral("Input argument %1: nullptr!").arg(QStringLiteral("email"));
        return;
    }
    m_uid = email->uid();
    m_iid = email->getIID();
    m_mailbox = email->getMailboxName();
}

void AttachmentsContainerWidget::init(
    Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Calendars::CalendarEvent> event)
{
    init(agent);
    if (event.isNull()) {
        qWarning().noquote() << QStringLiteral("Input argument %1: nullptr!").arg(QStringLiteral("event"));
        return;
    }
    m_uid = event->uid();
    m_iid = event->iid();
    m_mailbox = event->calendarName();
}

// This test and the two below sort the source item by its ids, where -1 means not set. UID 57
// makes it a server item whatever the IID. UID -1 with IID 12 makes it local, but only in a
// mailbox whose name starts with the local prefix; in another mailbox none of the three holds.
// With both at -1, as before any item is bound, it is external.
bool AttachmentsContainerWidget::isXimssFileMime() const
{
    return m_uid != -1;
}

bool AttachmentsContainerWidget::isLocalFileMime() const
{
    return m_iid != -1 && m_uid == -1 && m_mailbox.startsWith(BaseMailboxItem::localMailboxName());
}

bool AttachmentsContainerWidget::isExternalFileMime() const
{
    return m_uid == -1 && m_iid == -1;
}

void AttachmentsContainerWidget::setBorderPosition(BorderPosition position)
{
    // Only the container's own line moves; the divider to the right of the row keeps its side.
    m_borderStyle->setSide(position == Top ? FrameBorderStyle::Top : FrameBorderStyle::Bottom);
    update();
}

void AttachmentsContainerWidget::setDownloadAllVisible(bool visible)
{
    ui->buttonDownloadAll->setVisible(visible);
}

int AttachmentsContainerWidget::countAttachments() const
{
    // Tiles of a read item that are still to be made count as well: with 30 planned and 8 made,
    // this adds 22, so the number does not climb while batches are running.
    int count
        = m_mimes.size() + m_storageFiles.size() + m_forwardedEmails.size() + (m_readTiles.size() - m_nextReadTile);
    // Inline uploads and inline copied parts are left out, so a strip holding just an inline
    // picture reports no attachments while hasInlineAttachments() is true.
    for (const UploadAttachment& upload : m_uploads)
        count += upload.isInline ? 0 : 1;
    for (const CopyMimeAttachment& copy : m_copyMimes)
        count += copy.mime().isInline() ? 0 : 1;
    return count;
}

qint64 AttachmentsContainerWidget::uploadAttachmentsSize() const
{
    qint64 size = 0;
    for (const UploadAttachment& upload : m_uploads)
        size += upload.isInline ? 0 : upload.size;
    return size;
}

bool AttachmentsContainerWidget::hasInlineAttachments() const
{
    for (const UploadAttachment& upload : m_uploads)
        if (upload.isInline)
            return true;
    for (const CopyMimeAttachment& copy : m_copyMimes)
        if (copy.mime().isInline())
            return true;
    return false;
}

// Failed uploads are found through their entries in m_pendingUploads. Equal messages are merged,
// so three files failing for the same reason give one line, and the list can be shorter than
// errorCount().
QStringList AttachmentsContainerWidget::errorList() const
{
    QStringList errors;
    for (TallAttachmentWidget* tile : m_pendingUploads)
        if (tile && tile->status() == TallAttachmentWidget::Error && !errors.contains(tile->errorDescription()))
            errors << tile->errorDescription();
    return errors;
}

bool AttachmentsContainerWidget::isLoading() const
{
    // A download counts by its mere presence in the map, an upload only while its tile is in the
    // loading state.
    return isUploading() || !m_pendingDownloads.isEmpty();
}

bool AttachmentsContainerWidget::isUploading() const
{
    // The status is checked because the map can also hold uploads that have failed; a test for an
    // empty map would report those as still running.
    for (TallAttachmentWidget* tile : m_pendingUploads)
        if (tile && tile->status() == TallAttachmentWidget::Loading)
            return true;
    return false;
}

QStringList AttachmentsContainerWidget::pendingUploads() const
{
    QStringList paths;
    for (auto it = m_pendingUploads.cbegin(); it != m_pendingUploads.cend(); ++it)
        paths << it.key()->localPath();
    return paths;
}

// The records are keyed by tile, so the id is searched for one by one. An unknown id gives an
// empty string.
QString AttachmentsContainerWidget::filePathForUploadId(QStringView uploadId) const
{
    for (const UploadAttachment& upload : m_uploads)
        if (upload.uploadId == uploadId)
            return upload.sourceFilePath;
    qDebug() << "File with UploadId =" << uploadId << "not found!";
    return {};
}

QString AttachmentsContainerWidget::fileNameForUploadId(QStringView uploadId) const
{
    for (const UploadAttachment& upload : m_uploads)
        if (upload.uploadId == uploadId)
            return upload.fileName;
    qDebug() << "File with UploadId =" << uploadId << "not found!";
    return {};
}

QList<TallAttachmentWidget*> AttachmentsContainerWidget::tiles() const
{
    QList<TallAttachmentWidget*> result;
    // The row also holds the trailing spacer, whose widget() is null; the cast turns it into null
    // and it is skipped.
    for (int i = 0; i < ui->horizontalLayout_4->count(); ++i)
        if (auto* tile = qobject_cast<TallAttachmentWidget*>(ui->horizontalLayout_4->itemAt(i)->widget()))
            result << tile;
    return result;
}

void AttachmentsContainerWidget::removeAttachment(const QString& uploadId)
{
    for (auto it = m_uploads.cbegin(); it != m_uploads.cend(); ++it) {
        if (it.value().uploadId != uploadId)
            continue;
        TallAttachmentWidget* tile = it.key();
        // removeAttachmentWidget() leaves the error counter alone, so it is lowered here, while
        // the tile's status can still be read.
        if (tile->status() == TallAttachmentWidget::Error)
            --m_errorCount;
        removeAttachmentWidget(tile);
        updateGui();
        // Leaving at once is required: the removal took this entry out of m_uploads, so the
        // iterator must not be advanced.
        return;
    }
}

void AttachmentsContainerWidget::removeAllErrors()
{
    const auto children = ui->attachments->findChildren<TallAttachmentWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // A removed tile stays a child of the row widget until its deferred deletion runs. The layout
    // check skips such tiles, which would otherwise lower the error counter a second time.
    for (TallAttachmentWidget* tile : children) {
        if (!tile->hasError() || ui->horizontalLayout_4->indexOf(tile) < 0)
            continue;
        --m_errorCount;
        removeAttachmentWidget(tile);
    }
    updateGui();
}

void AttachmentsContainerWidget::clear()
{
    m_pendingUploads.clear();
    m_uploads.clear();
    m_copyMimes.clear();
    m_pendingDownloads.clear();
    m_mimes.clear();
    m_forwardedEmails.clear();
    m_storageFiles.clear();
    m_omittedTiles = 0;
    // The tiles of the item shown before that are not made yet are not made at all.
    m_readTiles.clear();
    m_nextReadTile = 0;
    m_readTileTimer->stop();
    // takeAt() returns null once the row is empty, which ends the loop. Deleting a layout item
    // does not delete its widget, hence the separate deleteLater(). The trailing spacer goes too,
    // and insertTile() makes a new one.
    while (QLayoutItem* item = ui->horizontalLayout_4->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    updateGui();
}

void AttachmentsContainerWidget::updateGui()
{
    qint64 total = 0;
    // Parts of the attachment-link subtype add nothing to the total size, though
    // countAttachments() still counts them.
    const auto addPart = [&total](const MIME& part) {
        if (!(part.type() == MimeType::Text && part.subtype() == MimeSubtype::AttachmentLink))
            total += part.estimatedSize();
    };
    for (const MIME& part : qAsConst(m_mimes))
        addPart(part);
    // Starts at the first tile not made yet, as countAttachments() does, so size and number cover
    // the same parts.
    for (int i = m_nextReadTile; i < m_readTiles.size(); ++i)
        addPart(m_readTiles.at(i).part);
    total += uploadAttachmentsSize();
    for (const CopyMimeAttachment& copy : qAsConst(m_copyMimes))
        if (!copy.mime().isInline())
            total += copy.mime().estimatedSize();
    for (const StorageAttachment& file : qAsConst(m_storageFiles))
        total += file.size;
    for (const auto& mail : qAsConst(m_forwardedEmails))
        total += mail ? mail->size() : 0;
    ui->lblTotalSize->setText(AppUtils::Text::bytesToHuman(total));
    // The plus sign marks attachments that got no tile: with 130 attachments and the limit of 100,
    // the label reads "100+" and the tool tip names the other 30.
    ui->lblAttachmentCount->setText(
        QString::number(countAttachments()) + (m_omittedTiles > 0 ? QStringLiteral("+") : QString()));
    ui->lblAttachmentCount->setToolTip(m_omittedTiles > 0
            ? tr("%n more attachment(s) of this message are not shown.", nullptr, m_omittedTiles)
            : QString());
}

void AttachmentsContainerWidget::insertTile(TallAttachmentWidget* tile)
{
    QHBoxLayout* row = ui->horizontalLayout_4;
    // An expanding spacer stays last and pushes the tiles to the left. The first tile goes to
    // index 0 with the spacer at 1, the second to index 1, so tiles keep the order in which they
    // were added.
    if (row->count() == 0)
        row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Inserting also makes the tile a child of the row widget instead of the container, and
    // removeAllErrors() relies on finding it there.
    row->insertWidget(row->count() - 1, tile);
    connect(tile, &TallAttachmentWidget::dragged, this, &AttachmentsContainerWidget::onStartDrag);
}

// Makes and places the tile only; no map learns of it here, so the caller has to record what it
// stands for. Percent escapes are decoded for display: "May%20report.pdf" is shown as "May
// report.pdf".
TallAttachmentWidget* AttachmentsContainerWidget::createWidget(const QString& name)
{
    auto* tile = new TallAttachmentWidget(QUrl::fromPercentEncoding(name.toUtf8()), this);
    insertTile(tile);
    return tile;
}

TallAttachmentWidget* AttachmentsContainerWidget::createWidget(const QString& name, int size)
{
    auto* tile = new TallAttachmentWidget(QUrl::fromPercentEncoding(name.toUtf8()), qint64(size), this);
    insertTile(tile);
    return tile;
}

TallAttachmentWidget* AttachmentsContainerWidget::createWidget(QSharedPointer<EMail> email, int size)
{
    auto* tile = new TallAttachmentWidget(email, qint64(size), this);
    insertTile(tile);
    return tile;
}

void AttachmentsContainerWidget::removeAttachmentWidget(TallAttachmentWidget* tile)
{
    if (!m_mimes.isEmpty())
        Q_EMIT attachmentRemoved(m_mimes.take(tile));
    m_mimes.remove(tile);
    // For a tile without an upload record this yields an empty one, whose empty path
    // removeTemporaryFile() ignores.
    const UploadAttachment upload = m_uploads.take(tile);
    removeTemporaryFile(upload.sourceFilePath);
    m_copyMimes.remove(tile);
    m_storageFiles.remove(tile);
    m_forwardedEmails.remove(tile);
    // This map is keyed by upload manager, so the tile has to be looked for among the values.
    // erase() returns the next entry, and the iterator is advanced by hand only when nothing was
    // erased.
    for (auto it = m_pendingUploads.begin(); it != m_pendingUploads.end();) {
        if (it.value() == tile) {
            UploadManager* manager = it.key();
            removeTemporaryFile(manager->localPath());
            // Cut off before the deferred deletion, so that a signal sent in the meantime cannot
            // reach the slots for a tile that is gone.
            manager->disconnect(this);
            manager->deleteLater();
            it = m_pendingUploads.erase(it);
        } else {
            ++it;
        }
    }
    ui->horizontalLayout_4->removeWidget(tile);
    // Deletion waits for the event loop, so the tile is hidden at once; deferring it also lets a
    // tile be removed from within a handler of its own signal.
    tile->hide();
    tile->deleteLater();
    // Runs after all records are dropped and before the signal, so listeners that ask for the
    // count get the new one.
    updateGui();
    Q_EMIT attachmentsChanged();
}

void AttachmentsContainerWidget::removeTemporaryFile(const QString& path)
{
    // Only paths registered in m_temporaryFiles are deleted, so a file the user picked from disk
    // stays untouched. Taking the path out of the set makes a second call for it do nothing.
    if (!path.isEmpty() && m_temporaryFiles.remove(path))
        QFile::remove(path);
}

void AttachmentsContainerWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Lets the current style, including a style sheet, draw this subclass's background, on top of
    // what QFrame has painted.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void AttachmentsContainerWidget::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LanguageChange:
        ui->retranslateUi(this);
        break;
    case QEvent::Style:
    case QEvent::StyleChange:
        initButtonIcons();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void AttachmentsContainerWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event)
}
