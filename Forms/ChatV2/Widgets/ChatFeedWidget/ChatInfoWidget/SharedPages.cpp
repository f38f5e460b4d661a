/*
 * Fills the photo, voice message and link pages of a chat's information panel from the chat's
 * database. The shared base drives the paging: fetchMore() calls the subclass's query() with an
 * upper message id, appends the resulting entries, has addEntries() build their widgets and lowers
 * the bound for the next call. Results arrive later through promises, so callbacks hold guarded
 * pointers and check them before touching a page, tile or chat. Photo tiles start with a drawn
 * placeholder; their thumbnails are decoded on a thread pool and handed back to the GUI thread in
 * short slices.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SharedPages.h"

#include "Application/FileDialogs.h"
#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/FileViewDbProviderAsync.h"
#include "Forms/ChatV2/Database/TextObjectDbProviderAsync.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ChatV2/Widgets/BasicComponentWidgets/MediaViewerWindowChatV2.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/LinkWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SharedRow.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/VoiceMessageWidget2.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/VoicePlayer.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/QStackedWidgetExt.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Transactions/OwnThread.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/PopupMenu.h>
#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtGui/QCursor>
#include <QtGui/QDesktopServices>
#include <QtGui/QImageReader>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

#include <deque>
#include <limits>
#include <memory>

namespace {

// Null when the chat has no context or the context has no bridge. The caller takes ownership of
// the provider: queryFiles() puts it into a shared pointer.
FileViewDbProviderAsync* fileProviderOf(ChatItem& chat)
{
    auto* context = const_cast<ChatGlobalContext*>(chat.context());
    ChatManagerBridge* bridge = context ? context->bridge() : nullptr;
    return bridge ? bridge->database().fileProvider(chat.chatName()) : nullptr;
}

// Keeps the order of the rows, which matters because fetchMore() takes the last entry's id as the
// next bound. The link and message fields stay empty here.
QList<SharedEntry> entriesOf(const QList<FileExt>& rows)
{
    QList<SharedEntry> entries;
    for (const FileExt& row : rows) {
        SharedEntry entry;
        entry.messageId = row.file.messageId;
        entry.sender = row.realName;
        entry.date = row.date;
        entry.attachment = row.file.attachment;
        entries.append(entry);
    }
    return entries;
}

} // namespace

QtPromise::QPromise<QList<SharedEntry>> SharedPage::queryFiles(
    std::shared_ptr<FileViewDbProviderAsync>& provider, ChatItem* chat, const FileViewDbProvider::SelectConfig& config)
{
    // The provider is made once and then reused for the later pages. If none could be made, the
    // next call tries again.
    if (!provider && chat) {
        provider.reset(fileProviderOf(*chat));
    }
    if (!provider) {
        // The rejection ends in the fail handler of fetchMore(), which clears the loading flag so
        // that a later call can retry.
        return QtPromise::QPromise<QList<SharedEntry>>::reject(QString());
    }
    return QtPromise::resolve(provider->selectWithConfig(config)).then(&entriesOf);
}

QFrame* addSharedRow(QWidget* container, QVBoxLayout* layout, const QString& title, const QString& subtitle,
    std::function<void()> clicked, std::function<void()> menu)
{
    auto* row = new SharedRow(title, subtitle, std::move(clicked), std::move(menu), container);
    // The row that was last until now gets a border towards the new one, and the new row is left
    // without. This has to happen before addWidget(), while the last layout item is still the
    // previous row.
    if (layout->count() > 0) {
        QWidget* previous = layout->itemAt(layout->count() - 1)->widget();
        if (auto* shared = qobject_cast<SharedRow*>(previous)) {
            shared->setDrawBorder(true);
        } else if (previous) {
            // Another kind of widget has no setDrawBorder(), so it gets the property that the
            // panel's style looks at. An item without a widget, such as a spacer, is left alone.
            previous->setProperty("drawBorder", true);
        }
    }
    layout->addWidget(row);
    return row;
}

QString sharedRowText(const QWidget* row)
{
    // The cast also gives null for a null pointer, so that case returns an empty string too.
    const auto* shared = qobject_cast<const SharedRow*>(row);
    return shared ? shared->title() + QLatin1Char('\n') + shared->subtitle() : QString();
}

SharedPage::SharedPage(const QString& placeholder, int pageSize, QWidget* parent)
    : QWidget(parent)
    , m_pageSize(pageSize)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_stack = new QStackedWidgetExt(this);
    m_content = new QWidget(m_stack);
    m_content->setObjectName(QStringLiteral("content"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(20, 8, 16, 8);
    m_contentLayout->setSpacing(0);
    // The order of the two addWidget() calls fixes the indexes: 0 is the content and 1 the
    // placeholder. showsPlaceholder() and fetchMore() use these numbers.
    m_stack->addWidget(m_content);
    m_stack->addWidget(InfoPanelParts::createPlaceholder(placeholder, m_stack));
    m_stack->setCurrentIndex(0);
    layout->addWidget(m_stack);
}

bool SharedPage::showsPlaceholder() const
{
    return m_stack->currentIndex() == 1;
}

void SharedPage::setChat(ChatItem& chat)
{
    m_chat = &chat;
    // The largest id as the bound makes the first query start at the newest message. Until this is
    // set the bound is 0 and fetchMore() does nothing. Entries already shown are not cleared, so a
    // page is bound to one chat only.
    m_nextBound = std::numeric_limits<ChatV2::MessageId>::max();
    fetchMore();
}

void SharedPage::fetchMore()
{
    // A bound of 0 means that the end was reached. The loading flag keeps a second call from
    // asking for the same page twice, and the chat pointer turns null by itself when the chat is
    // destroyed.
    if (!m_chat || m_nextBound == 0 || m_loading) {
        return;
    }
    m_loading = true;
    // The promise may settle after the page is gone, so the callbacks check this pointer first.
    QPointer<SharedPage> self(this);
    query(m_nextBound, m_pageSize)
        .then([self](const QList<SharedEntry>& entries) {
            if (!self) {
                return;
            }
            self->m_loading = false;
            // Only an empty page ends the paging; a short one does not. If the last entries have
            // ids 63 to 60, the bound becomes 60, the next query finds nothing below it and the
            // bound drops to 0. The placeholder appears only if the very first page was empty.
            if (entries.isEmpty()) {
                self->m_nextBound = 0;
                if (self->m_firstPage) {
                    self->m_stack->setCurrentIndex(1);
                }
            } else {
                // Pages never end inside a message: the next one starts below the last.
                self->m_nextBound = entries.last().messageId;
                self->m_entries.append(entries);
                self->addEntries(entries);
            }
            self->m_firstPage = false;
            // Emitted last, when the flags and the bound are settled, so a slot may call
            // fetchMore() at once.
            Q_EMIT self->pageLoaded(entries.size());
        })
        .fail([self]() {
            if (self) {
                // The bound and the first-page flag stay as they were, so the next fetchMore()
                // asks for the same page again. pageLoaded() is not emitted for a failure.
                self->m_loading = false;
            }
        });
}

void SharedPage::openContextMenu(const SharedEntry& entry, std::function<void()> open, std::function<void()> save)
{
    auto* menu = new LibUi::PopupMenu(this);
    connect(menu->createAction(tr("Open")), &QAction::triggered, this, [open]() { open(); });
    if (save) {
        connect(menu->createAction(tr("Save...")), &QAction::triggered, this, [save]() { save(); });
    }
    menu->addSeparator();
    // The id is copied because the action's handler must not depend on the caller's entry.
    const ChatV2::MessageId id = entry.messageId;
    QPointer<SharedPage> self(this);
    connect(menu->createAction(tr("Go to Message")), &QAction::triggered, this, [self, id]() {
        if (self) {
            Q_EMIT self->goToMessage(id);
        }
    });
    // The menu runs its own event loop, during which the page can be destroyed together with its
    // child menu. The menu is therefore touched afterwards only if the page still exists.
    menu->exec(QCursor::pos());
    if (self) {
        menu->deleteLater();
    }
}

QString SharedPage::askSavePath(const QString& name)
{
    if (chooseSavePath) {
        return chooseSavePath(this, name);
    }
    return getSaveFileName(this, tr("Download file as..."), name);
}

// Pictures.

QList<QString> ImageView::IncludedTypes()
{
    // Collected once, on first use, from the image formats that the installed Qt plugins support.
    static const QList<QString> types = []() {
        QList<QString> list;
        for (const QByteArray& type : QImageReader::supportedMimeTypes()) {
            list.append(QString::fromLatin1(type));
        }
        return list;
    }();
    return types;
}

ImageView::ImageView(QWidget* parent)
    : SharedPage(tr("No Photos"), 50, parent)
{
    // The grid frame is the only item of the content layout. Tiles go into m_grid, and the base
    // margins are cleared so the frame reaches the edges.
    auto* grid = new QFrame(content());
    grid->setObjectName(QStringLiteral("frameGrid"));
    m_grid = new FlowLayout(grid, 16, 2, 2);
    contentLayout()->setContentsMargins(0, 0, 0, 0);
    contentLayout()->addWidget(grid);
}

// Checks the byte count and the header's dimensions before decoding, then cuts out the centred
// square, scales it to the side length and rounds its corners. Each failure returns a null image.
QImage ImageView::thumbnail(const QByteArray& bytes, int side)
{
    // Exactly 20 MiB (20,971,520 bytes) is still accepted; one byte more is not.
    if (bytes.isEmpty() || bytes.size() > MaxThumbnailSource) {
        return {};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Read without decoding the pixels. A format that reports no size gives an invalid one and
    // therefore no thumbnail. The product below is computed in 64 bits because 65536 x 65536 would
    // overflow an int.
    const QSize size = reader.size();
    // The dimensions come from the file's header: a picture claiming more than 100 million
    // pixels is not decoded at all.
    if (!size.isValid() || qint64(size.width()) * size.height() > 100'000'000LL) {
        return {};
    }
    // For 4000 x 3000 the shorter side is 3000, so the clip starts at x = (4000 - 3000) / 2 = 500
    // and y = 0. The clip is in source pixels and is applied before the scaling. Being centred and
    // square, it covers the same area whichever way the automatic orientation turns the picture.
    const int shorter = std::min(size.width(), size.height());
    reader.setClipRect(QRect((size.width() - shorter) / 2, (size.height() - shorter) / 2, shorter, shorter));
    reader.setScaledSize(QSize(side, side));
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The corners need an alpha channel, so the picture is drawn through a rounded clip onto a
    // transparent image.
    QImage rounded(image.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rounded.rect()), 4, 4);
    painter.setClipPath(path);
    painter.drawImage(0, 0, image);
    // Ends the painting before the image is returned, so no painter is still active on it.
    painter.end();
    return rounded;
}

namespace {

/// The thumbnails decoded on the pictures' pool, on their way to the GUI thread. One for the
/// application, made with its pool on first use; it owns the pool and ends it first, so no
/// decode is left to hand a thumbnail to it once it is gone.
class ThumbnailHandOver : public QObject
{
public:
    /// The longest a slice of hand-overs keeps the GUI thread.
    static constexpr qint64 SliceNanoseconds = 3'000'000;

    // Takes no lock around the check and the creation, so it is for the GUI thread only.
    static ThumbnailHandOver* instance()
    {
        // The application owns it: it ends with it, and a later application gets its own.
        static QPointer<ThumbnailHandOver> handOver;
        if (!handOver) {
            handOver = new ThumbnailHandOver(QCoreApplication::instance());
        }
        return handOver;
    }

    // The pool's destructor waits for its tasks. They use m_mutex and m_ready through this, and
    // those members are destroyed only after this body has finished.
    ~ThumbnailHandOver() override { delete m_pool; }

    void decode(const QByteArray& bytes, int side, QObject* context, std::function<void(QImage)> done)
    {
        // The task carries the context as a QPointer but never tests it on the pool thread;
        // deliver() does so on the GUI thread. The lambda is mutable so that the context and the
        // callback can be moved into the list.
        m_pool->start([this, bytes, side, context = QPointer<QObject>(context), done = std::move(done)]() mutable {
#ifdef Q_OS_LINUX
            // Linux keeps a nice value per thread, and Qt's thread priorities do not reach it for
            // ordinary threads. On every core at once the decodes stalled the window up to 30 ms
            // whenever the machine was busy; a little lower, the GUI thread goes first when it wakes.
            static thread_local const bool lowered = setpriority(PRIO_PROCESS, 0, 5) == 0;
            Q_UNUSED(lowered)
#endif
            QImage image = ImageView::thumbnail(bytes, side);
            bool post = false;
            {
                // Adding the result and testing the flag happen under one lock. deliver() clears
                // the flag under the same lock when it finds the list empty, so a result is either
                // seen by the running delivery or causes a new one. If 50 decodes finish before
                // the first delivery runs, one posts it and 49 only append.
                QMutexLocker lock(&m_mutex);
                m_ready.push_back({ std::move(context), std::move(done), std::move(image) });
                post = !m_posted;
                m_posted = true;
            }
            if (post) {
                laterOnOwnThread(this, [this]() { deliver(); });
            }
        });
    }

private:
    // One finished decode: whom it is for, what to call and the thumbnail, which is null if the
    // decoding failed.
    struct Ready
    {
        QPointer<QObject> context;
        std::function<void(QImage)> done;
        QImage image;
    };

    explicit ThumbnailHandOver(QObject* parent)
        : QObject(parent)
        , m_pool(new QThreadPool)
    {
        m_pool->setMaxThreadCount(QThread::idealThreadCount());
    }

    /// On the GUI thread: hands over what is ready, for one slice at most; the rest waits
    /// behind the events posted meanwhile (a paint, input, the timers that are due).
    void deliver()
    {
        QElapsedTimer slice;
        slice.start();
        for (;;) {
            Ready next;
            {
                QMutexLocker lock(&m_mutex);
                if (m_ready.empty()) {
                    m_posted = false;
                    return;
                }
                // Tested before an item is taken, so an item already begun runs to its end. With
                // callbacks of 0.4 ms, eight start between 0 and 2.8 ms, and the check at 3.2 ms
                // ends the slice.
                if (slice.nsecsElapsed() >= SliceNanoseconds) {
                    break;
                }
                next = std::move(m_ready.front());
                m_ready.pop_front();
            }
            // Runs without the lock, so pool threads can add results meanwhile and the callback
            // may itself request another decode. If the context is gone, the thumbnail is dropped.
            if (next.context) {
                next.done(std::move(next.image));
            }
        }
        // Reached only when time ran out with items left. m_posted stays true, so the pool threads
        // do not post a second delivery beside this one.
        laterOnOwnThread(this, [this]() { deliver(); });
    }

    QThreadPool* m_pool;
    QMutex m_mutex;
    std::deque<Ready> m_ready;
    /// A deliver() is queued and has not found the list empty yet.
    bool m_posted = false;
};

} // namespace

void ImageView::decodeThumbnail(const QByteArray& bytes, int side, QObject* context, std::function<void(QImage)> done)
{
    ThumbnailHandOver::instance()->decode(bytes, side, context, std::move(done));
}

QtPromise::QPromise<QList<SharedEntry>> ImageView::query(ChatV2::MessageId bound, int limit)
{
    FileViewDbProvider::SelectConfig config;
    config.messageId = bound;
    config.limit = limit;
    // Restricts the page to attachments of the types the image reader can decode.
    config.includedTypes = IncludedTypes();
    return queryFiles(m_provider, chat(), config);
}

namespace {
// Drawn on the first call and shared by the tiles after that. QPixmap needs the GUI application,
// so call this on the GUI thread.
QPixmap tilePlaceholder()
{
    static const QPixmap pixmap = []() {
        QPixmap result(132, 132);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeManager::instance()->color(ColorName::TxtAlt10));
        painter.drawRoundedRect(QRectF(result.rect()), 4, 4);
        return result;
    }();
    return pixmap;
}
} // namespace

void ImageView::addEntries(const QList<SharedEntry>& entries)
{
    for (const SharedEntry& entry : entries) {
        auto* tile = new QLabelClickable(content());
        tile->setObjectName(QStringLiteral("imageTile"));
        tile->setFixedSize(132, 132);
        tile->setPixmap(tilePlaceholder());
        tile->setCursor(Qt::PointingHandCursor);
        tile->setContextMenuPolicy(Qt::CustomContextMenu);
        // The handlers run long after this loop, so they hold copies instead of references into
        // the entries list.
        const ChatV2::MessageId messageId = entry.messageId;
        const QString fileId = entry.attachment.fileId;
        connect(tile, &QLabelClickable::clicked, this, [this, messageId, fileId]() { openFile(messageId, fileId); });
        // No save function is passed, so the menu for a photo has no "Save..." item.
        connect(tile, &QWidget::customContextMenuRequested, this, [this, entry]() {
            openContextMenu(
                entry, [this, entry]() { openFile(entry.messageId, entry.attachment.fileId); }, nullptr);
        });
        m_grid->addWidget(tile);
        m_tiles.append(tile);
        fetchImage(tile, entry.attachment);
    }
}

// Replaces the tile's placeholder once the attachment has arrived and been decoded. The
// placeholder stays if there is no manager, the request fails or the bytes give no thumbnail.
void ImageView::fetchImage(QLabelClickable* tile, const ChatV2::Attachment& attachment)
{
    ChatV2::ChatManager* manager = chat() && chat()->context() ? chat()->context()->manager() : nullptr;
    if (!manager) {
        return;
    }
    // The thumbnail is made in device pixels: at a ratio of 1.5 it is 198 px wide. Setting the
    // same ratio on the pixmap brings it back to 132 logical pixels, which fills the tile sharply.
    const int side = int(132 * devicePixelRatioF());
    const qreal ratio = devicePixelRatioF();
    QPointer<QLabelClickable> guarded(tile);
    QtPromise::resolve(manager->getMsgAttachment(chat()->info(), attachment))
        .then([guarded, side, ratio](const QByteArray& bytes) {
            if (!guarded) {
                return;
            }
            // Decoding runs on the pool; the pixmap is made on the GUI thread.
            decodeThumbnail(bytes, side, guarded, [guarded, ratio](QImage image) {
                // Checked a second time, because the tile may have been destroyed while the decode
                // was waiting or running.
                if (guarded && !image.isNull()) {
                    QPixmap pixmap = QPixmap::fromImage(std::move(image));
                    pixmap.setDevicePixelRatio(ratio);
                    guarded->setPixmap(pixmap);
                }
            });
        });
}

// Photo entries carry only the message id, so the full message is read from the database first and
// the viewer opens when it arrives. Without a provider the click does nothing.
void ImageView::openFile(ChatV2::MessageId messageId, const QString& fileId)
{
    auto* context = chat() ? const_cast<ChatGlobalContext*>(chat()->context()) : nullptr;
    ChatManagerBridge* bridge = context ? context->bridge() : nullptr;
    AsyncMessageDbProvider* messages = bridge ? bridge->database().messageProvider(chat()->chatName()) : nullptr;
    if (!messages) {
        return;
    }
    // The chat and the page can be destroyed independently of each other, so each has its own
    // guard.
    QPointer<ChatItem> guardedChat(chat());
    QPointer<ImageView> self(this);
    QtPromise::resolve(messages->select(messageId)).then([self, guardedChat, fileId](const ChatV2::Message& message) {
        if (!self || !guardedChat) {
            return;
        }
        auto* viewer = new MediaViewerWindowChatV2(*guardedChat, MessageItem(*guardedChat, message), fileId);
        // The viewer is given no owner here, so it deletes itself when closed.
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->show();
    });
}

// Voice messages.

VoiceMessageView::VoiceMessageView(QWidget* parent)
    : SharedPage(tr("No Voice Messages"), 20, parent)
{
    // The player rows keep their height, one under the other from the top.
    contentLayout()->setAlignment(Qt::AlignTop);
    // Replaces the base layout's spacing of 0.
    contentLayout()->setSpacing(12);
}

// Takes the part after the last dot and drops everything that is not a letter or digit: "a.tar.gz"
// gives "gz" and "clip.o?g" gives "og". A name without a dot gives an empty string. Letters of any
// script count, not just ASCII ones.
QString VoiceMessageView::safeSuffix(const QString& name)
{
    QString suffix;
    for (const QChar c : QFileInfo(name).suffix()) {
        if (c.isLetterOrNumber()) {
            suffix.append(c);
        }
    }
    return suffix;
}

QtPromise::QPromise<QList<SharedEntry>> VoiceMessageView::query(ChatV2::MessageId bound, int limit)
{
    FileViewDbProvider::SelectConfig config;
    config.messageId = bound;
    config.limit = limit;
    // Selects by the voice message flag instead of by MIME type.
    config.audioMessage = true;
    return queryFiles(m_provider, chat(), config);
}

void VoiceMessageView::addEntries(const QList<SharedEntry>& entries)
{
    for (const SharedEntry& entry : entries) {
        const QString title = entry.sender.isEmpty() ? tr("Voice message") : entry.sender;
        auto* row = new VoiceMessageWidget2(title, entry.date, chat(), entry.attachment, entry.messageId, content());
        QPointer<VoiceMessageWidget2> guarded(row);
        // "Open" in the menu clicks the row's own button, so both ways of playing run the same
        // code.
        auto play = [guarded]() {
            if (guarded) {
                guarded->button()->click();
            }
        };
        auto save = [this, entry]() { saveVoice(entry); };
        row->setMenu([this, entry, play, save]() { openContextMenu(entry, play, save); });
        contentLayout()->addWidget(row);
    }
}

// Links.

LinkView::LinkView(QWidget* parent)
    : SharedPage(tr("No Links"), 20, parent)
{
}

// Works in three steps: read link objects below the bound, reduce them to distinct message ids,
// then load those messages and turn each into one entry.
QtPromise::QPromise<QList<SharedEntry>> LinkView::query(ChatV2::MessageId bound, int limit)
{
    // Both providers are needed, so if either is missing they are made again as a pair.
    if ((!m_provider || !m_messages) && chat()) {
        auto* context = const_cast<ChatGlobalContext*>(chat()->context());
        ChatManagerBridge* bridge = context ? context->bridge() : nullptr;
        if (bridge) {
            m_provider.reset(bridge->database().textObjectProvider(chat()->chatName()));
            m_messages.reset(bridge->database().createMessageProvider(chat()->chatName()));
        }
    }
    if (!m_provider || !m_messages) {
        return QtPromise::QPromise<QList<SharedEntry>>::reject(QString());
    }
    // The callback holds its own reference, so the message provider stays alive even if the page
    // is destroyed between the two reads.
    const std::shared_ptr<AsyncMessageDbProvider> messages = m_messages;
    return QtPromise::resolve(m_provider->selectNext(bound, limit, ChatV2::TextObject::link))
        .then([messages](const QList<TextObject>& objects) {
            // Each message once, newest first; its entry reads all its links from the message.
            QList<long long> ids;
            for (const TextObject& object : objects) {
                // Objects of messages 9, 9 and 7 give the ids 9 and 7.
                if (!ids.contains(object.messageId)) {
                    ids << object.messageId;
                }
            }
            // With no ids the message read is skipped. The resulting empty list tells fetchMore()
            // that the end is reached.
            if (ids.isEmpty()) {
                return QtPromise::resolve(QList<ChatV2::Message>());
            }
            return QtPromise::resolve(messages->select(ids));
        })
        .then([](const QList<ChatV2::Message>& read) {
            // The order in which the messages come back is not relied on. The highest id must come
            // first and the lowest last, because fetchMore() continues below the last entry.
            QList<ChatV2::Message> sorted = read;
            std::sort(sorted.begin(), sorted.end(),
                [](const ChatV2::Message& a, const ChatV2::Message& b) { return a.id > b.id; });
            QList<SharedEntry> entries;
            for (const ChatV2::Message& message : qAsConst(sorted)) {
                SharedEntry entry;
                entry.messageId = message.id;
                entry.message = message;
                // value(0) gives an empty string if the message yields no link, where at(0) would
                // need at least one.
                entry.link = LinkWidget::linksOf(message).value(0);
                entries.append(entry);
            }
            return entries;
        });
}

// Layout order is the order of adding, hence newest first. Items that are not link widgets are
// skipped.
QList<LinkWidget*> LinkView::linkWidgets() const
{
    QList<LinkWidget*> widgets;
    for (int i = 0; i < contentLayout()->count(); ++i) {
        if (auto* widget = qobject_cast<LinkWidget*>(contentLayout()->itemAt(i)->widget())) {
            widgets << widget;
        }
    }
    return widgets;
}

void LinkView::addEntries(const QList<SharedEntry>& entries)
{
    // Returning early matters for the border: with nothing to add, the last widget must stay
    // without one.
    if (entries.isEmpty()) {
        return;
    }
    // The last entry so far is no longer the last one.
    if (contentLayout()->count() > 0) {
        if (auto* last = qobject_cast<LinkWidget*>(contentLayout()->itemAt(contentLayout()->count() - 1)->widget())) {
            last->setDrawBorder(true);
        }
    }
    for (int i = 0; i < entries.size(); ++i) {
        const SharedEntry& entry = entries.at(i);
        auto* widget = new LinkWidget(entry.message, this);
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        const ChatV2::MessageId id = entry.messageId;
        connect(widget, &QWidget::customContextMenuRequested, this, [this, id]() {
            auto* menu = new LibUi::PopupMenu(this);
            QPointer<LinkView> self(this);
            connect(menu->createAction(tr("Go to Message")), &QAction::triggered, this, [self, id]() {
                if (self) {
                    Q_EMIT self->goToMessage(id);
                }
            });
            menu->exec(QCursor::pos());
            menu->deleteLater();
        });
        // Each widget of the page except its last gets a border: of three, the first two. The next
        // page then turns on the third one's border above.
        widget->setDrawBorder(i + 1 < entries.size());
        contentLayout()->addWidget(widget);
    }
}

void VoiceMessageView::saveVoice(const SharedEntry& entry)
{
    // Only the suffix of the attachment's name is used, so "x1.ogg" is proposed as the translated
    // "Voice message" plus ".ogg". Without a usable suffix there is no dot either.
    const QString suffix = safeSuffix(entry.attachment.name);
    const QString proposed = tr("Voice message") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    const QString path = askSavePath(proposed);
    // Looked up after the dialog has closed, because the chat may have gone while it was open.
    ChatV2::ChatManager* manager = chat() && chat()->context() ? chat()->context()->manager() : nullptr;
    if (path.isEmpty() || !manager) {
        return;
    }
    QPointer<VoiceMessageView> self(this);
    QtPromise::resolve(manager->getMsgAttachment(chat()->info(), entry.attachment))
        .then([self, path](const QByteArray& bytes) {
            // The write comes first in the condition, so the file is saved even if the page is
            // gone by then. The page is needed only to show the failure message.
            if (!InfoPanelParts::writeWhole(path, bytes) && self) {
                SpawnMessageBubble(self, tr("The file could not be saved"));
            }
        });
}
