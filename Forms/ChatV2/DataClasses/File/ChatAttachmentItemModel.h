#pragma once

// The attachments of one message, in the order they were added, with the address from which
// the server delivers each file (or its thumbnail) and one filtered sub-model per kind of
// media. Rows refresh themselves when their transfer objects report. GUI thread only.

#include "ChatV2/Attachment.h"
#include "ChatV2/MessageOut.h"
#include "Forms/ChatV2/DataClasses/File/AttachmentItem.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

class BaseProxyModel;
class ChatGlobalContext;
class ChatItem;
class ImageProxyModel;

namespace ChatV2 {
using AttachmentId = QString;
using Attachments = QList<Attachment>;
using AttachmentsOut = QList<AttachmentOut>;
} // namespace ChatV2

class ChatAttachmentItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        SizeRole,
        SourceRole,
        MimeTypeRole,
        PathRole,
        ResolutionRole,
        VoiceMessageRole,
        UrlRole,
        ProgressRole,
        StateRole,
        ErrorRole,
        /// The whole file's address, also where UrlRole names its thumbnail.
        FileUrlRole,
        /// A sound's playing time in milliseconds, read from its file on this machine (the
        /// sender's recording, a downloaded copy); 0 when no such file tells it.
        DurationRole,
    };

    /// Media at or above this size are listed among the files.
    static constexpr qint64 MediaSizeLimit = 10485760;

    explicit ChatAttachmentItemModel(const ChatItem& chat, QObject* parent = nullptr);
    ~ChatAttachmentItemModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void addItems(const ChatV2::Attachments& attaches);
    void addItems(const ChatV2::AttachmentsOut& attaches);
    void addItem(const ChatV2::Attachment& attach) { addItems(ChatV2::Attachments { attach }); }
    void addItem(const ChatV2::AttachmentOut& attach) { addItems(ChatV2::AttachmentsOut { attach }); }
    void removeItem(const ChatV2::AttachmentId& id);
    void removeAllItems();
    void updateItem(const ChatV2::AttachmentId& id);
    int itemIndex(const ChatV2::AttachmentId& id) const;
    bool hasItem(const ChatV2::AttachmentId& id) const { return itemIndex(id) != -1; }
    AttachmentItem item(const ChatV2::AttachmentId& id) const;
    QList<AttachmentItem> items() const { return m_items; }

    /// Null while an attachment is local (not yet sent).
    Q_INVOKABLE QAbstractItemModel* imageModel();
    Q_INVOKABLE QAbstractItemModel* audioModel();
    Q_INVOKABLE QAbstractItemModel* voiceMessageModel();
    Q_INVOKABLE QAbstractItemModel* videoMessageModel();
    /// Every attachment while one is local; afterwards the files no media list takes.
    Q_INVOKABLE QAbstractItemModel* fileModel();

    /// The address of the file (or its thumbnail, unless @p wholeFile) on the chat helper page;
    /// it holds the session id, so it is never written to a log.
    QString downloadUrl(const AttachmentItem& item, bool wholeFile = false) const;

private:
    template <typename List>
    void add(const List& attaches);
    bool anyLocal() const;
    qint64 duration(const AttachmentItem& item) const;

    const ChatItem* m_chat;
    const ChatGlobalContext* m_context;
    QList<AttachmentItem> m_items;
    /// The lengths read from files, by path (DurationRole), and the files being read.
    mutable QHash<QString, qint64> m_durations;
    mutable QSet<QString> m_readingDurations;
    ImageProxyModel* m_imageModel = nullptr;
    BaseProxyModel* m_videoModel = nullptr;
    BaseProxyModel* m_audioModel = nullptr;
    BaseProxyModel* m_voiceModel = nullptr;
    BaseProxyModel* m_fileModel = nullptr;
};

Q_DECLARE_METATYPE(ChatAttachmentItemModel*)
