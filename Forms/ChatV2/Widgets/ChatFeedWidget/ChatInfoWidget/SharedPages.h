#pragma once

// The shared-content pages of a chat's information panel: pictures, voice messages and links
// (the files page is FileView/FileView.h). Each shows one chat for its lifetime, reads the
// chat's local database in pages, newest first, as its host asks for more, and offers to go
// to the message an entry came with. SharedPage holds the paging they have in common.

#include "ChatV2/Attachment.h"
#include "ChatV2/Ids.h"
#include "ChatV2/Message.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Database/FileViewDbProvider.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class AsyncMessageDbProvider;
class FileViewDbProviderAsync;
class LinkWidget;
class TextObjectDbProviderAsync;
class FlowLayout;
class QFrame;
class QLabel;
class QLabelClickable;
class QStackedWidgetExt;
class QVBoxLayout;

/// One entry of a page: the message it belongs to and what it shows.
struct SharedEntry
{
    ChatV2::MessageId messageId = 0;
    QString sender;
    QDateTime date;
    ChatV2::Attachment attachment;
    /// The first of its links (links page only).
    QString link;
    /// The message with its text objects (links page only).
    ChatV2::Message message;
};

class SharedPage : public QWidget
{
    Q_OBJECT

public:
    /// Binds the page to @p chat and loads the first page.
    void setChat(ChatItem& chat);
    /// Loads the next older page; nothing while one loads or after the last one.
    void fetchMore();

    bool isExhausted() const { return m_nextBound == 0; }
    bool isLoading() const { return m_loading; }
    /// The entries shown so far, newest first.
    const QList<SharedEntry>& entries() const { return m_entries; }
    bool showsPlaceholder() const;

    /// Replaces the save dialog (tests): the chosen path or empty.
    static inline std::function<QString(QWidget*, const QString& proposed)> chooseSavePath;

Q_SIGNALS:
    void goToMessage(ChatV2::MessageId id);
    /// A page of entries was added (possibly none).
    void pageLoaded(int count);

protected:
    SharedPage(const QString& placeholder, int pageSize, QWidget* parent);

    /// The entries of messages below @p bound, newest first, at most pageSize() of them (a
    /// page may be longer to finish its last message).
    virtual QtPromise::QPromise<QList<SharedEntry>> query(ChatV2::MessageId bound, int limit) = 0;
    /// Adds the widgets of @p entries to content().
    virtual void addEntries(const QList<SharedEntry>& entries) = 0;

    ChatItem* chat() const { return m_chat; }
    QWidget* content() const { return m_content; }
    QVBoxLayout* contentLayout() const { return m_contentLayout; }
    /// "Open", "Save..." (when @p save is given) and "Go to Message" for @p entry.
    void openContextMenu(const SharedEntry& entry, std::function<void()> open, std::function<void()> save);
    /// Asks where to save @p name; empty when cancelled.
    QString askSavePath(const QString& name);
    /// A page of the chat's attachments through @p provider (made on first use).
    static QtPromise::QPromise<QList<SharedEntry>> queryFiles(std::shared_ptr<FileViewDbProviderAsync>& provider,
        ChatItem* chat, const FileViewDbProvider::SelectConfig& config);

private:
    QPointer<ChatItem> m_chat;
    ChatV2::MessageId m_nextBound = 0;
    bool m_loading = false;
    bool m_firstPage = true;
    int m_pageSize;
    QList<SharedEntry> m_entries;
    QStackedWidgetExt* m_stack;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
};

/// The pictures of a chat in a grid of 132 px squares, thumbnails decoded off the GUI thread.
class ImageView : public SharedPage
{
    Q_OBJECT

public:
    /// The MIME types of pictures the image reader decodes; the files page leaves them out.
    static QList<QString> IncludedTypes();
    /// The largest picture that is decoded for a thumbnail, in bytes.
    static constexpr qint64 MaxThumbnailSource = 20LL * 1024 * 1024;

    explicit ImageView(QWidget* parent = nullptr);

    /// Decodes @p bytes into a square thumbnail of @p side pixels; null when the bytes are
    /// too many or no picture. Safe on any thread.
    static QImage thumbnail(const QByteArray& bytes, int side);
    /// thumbnail() run on the pictures' own pool, whose threads yield to the GUI thread (a
    /// lower nice value on Linux): a page of decodes on every core leaves the window free to
    /// paint and answer. @p done gets the thumbnail (null when it is no picture) on the GUI
    /// thread, unless @p context is gone by then. The thumbnails decoded meanwhile are handed
    /// over together, in slices of a few milliseconds with the events that came in between
    /// them, however many finish at once. Called on the GUI thread.
    static void decodeThumbnail(
        const QByteArray& bytes, int side, QObject* context, std::function<void(QImage image)> done);

    QList<QLabelClickable*> tiles() const { return m_tiles; }

protected:
    QtPromise::QPromise<QList<SharedEntry>> query(ChatV2::MessageId bound, int limit) override;
    void addEntries(const QList<SharedEntry>& entries) override;

private:
    void fetchImage(QLabelClickable* tile, const ChatV2::Attachment& attachment);
    void openFile(ChatV2::MessageId messageId, const QString& fileId);

    std::shared_ptr<FileViewDbProviderAsync> m_provider;
    FlowLayout* m_grid = nullptr;
    QList<QLabelClickable*> m_tiles;
};

/// The voice messages of a chat, newest first, in pages of 20.
class VoiceMessageView : public SharedPage
{
    Q_OBJECT

public:
    explicit VoiceMessageView(QWidget* parent = nullptr);

    /// @p name's suffix for saving: only its letters and digits.
    static QString safeSuffix(const QString& name);

protected:
    QtPromise::QPromise<QList<SharedEntry>> query(ChatV2::MessageId bound, int limit) override;
    void addEntries(const QList<SharedEntry>& entries) override;

private:
    void saveVoice(const SharedEntry& entry);

    std::shared_ptr<FileViewDbProviderAsync> m_provider;
};

/// The links sent in a chat, newest first: one entry per message with all its links, read in
/// pages of at most 20 link text objects (a message whose links cross the limit is shown once,
/// whole, and the next page starts below it).
class LinkView : public SharedPage
{
    Q_OBJECT

public:
    explicit LinkView(QWidget* parent = nullptr);

    /// The entries shown, newest first.
    QList<LinkWidget*> linkWidgets() const;

protected:
    QtPromise::QPromise<QList<SharedEntry>> query(ChatV2::MessageId bound, int limit) override;
    void addEntries(const QList<SharedEntry>& entries) override;

private:
    std::shared_ptr<TextObjectDbProviderAsync> m_provider;
    std::shared_ptr<AsyncMessageDbProvider> m_messages;
};

/// Adds a row of @p title over @p subtitle (both plain text) to @p page's layout; @p clicked
/// runs on a click, @p menu on a right click.
QFrame* addSharedRow(QWidget* container, QVBoxLayout* layout, const QString& title, const QString& subtitle,
    std::function<void()> clicked, std::function<void()> menu);
/// A row's title and subtitle, one per line, for a row addSharedRow made; empty for any other widget.
QString sharedRowText(const QWidget* row);
