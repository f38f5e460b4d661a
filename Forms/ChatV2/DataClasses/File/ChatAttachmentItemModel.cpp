/*
 * Presents a message's attachments to the views and sorts them into media sub-lists. Added values
 * become AttachmentItems whose transfer signals lead back, through the id, to a dataChanged for
 * the row. The sub-models are filters over this same model, made on first request, and their
 * predicates read its roles. Sound lengths are read in the background and cached by path, so
 * DurationRole may first give 0 and change later.
 */
#include "Forms/ChatV2/DataClasses/File/ChatAttachmentItemModel.h"

#include "ChatV2/ChatType.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/DataClasses/File/AttachmentProxyModels.h"
#include "Forms/ChatV2/DataClasses/File/DownloadTarget.h"
#include "Forms/ChatV2/DataClasses/File/VoiceDuration.h"
#include "LibAssertion/Assert.h"
#include "Transactions/FutureThen.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/StringUtils.h"

#include <QDebug>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// The limit itself is already too large: 10485759 bytes pass, 10485760 do not.
bool underLimit(const QModelIndex& index)
{
    return index.data(ChatAttachmentItemModel::SizeRole).toLongLong() < ChatAttachmentItemModel::MediaSizeLimit;
}

// A picture without a known resolution is not taken as an image and so ends up among the other
// files. The list of readable types is fetched once and kept.
bool isImage(const QModelIndex& index)
{
    static const QList<QByteArray> types = QImageReader::supportedMimeTypes();
    const QSize resolution = index.data(ChatAttachmentItemModel::ResolutionRole).toSize();
    return types.contains(index.data(ChatAttachmentItemModel::MimeTypeRole).toString().toUtf8()) && underLimit(index)
        && resolution.width() > 0 && resolution.height() > 0;
}

bool isAudioType(const QModelIndex& index)
{
    return index.data(ChatAttachmentItemModel::MimeTypeRole).toString().startsWith(QLatin1String("audio/"));
}

bool isAudio(const QModelIndex& index)
{
    return isAudioType(index) && !index.data(ChatAttachmentItemModel::VoiceMessageRole).toBool() && underLimit(index);
}

bool isVoice(const QModelIndex& index)
{
    return isAudioType(index) && index.data(ChatAttachmentItemModel::VoiceMessageRole).toBool() && underLimit(index);
}

bool isVideo(const QModelIndex& index)
{
    return index.data(ChatAttachmentItemModel::MimeTypeRole).toString().startsWith(QLatin1String("video/"))
        && underLimit(index);
}

// Defined as the rest, so a file refused by the media tests, for its size for example, still
// appears in a list. A new media kind must be added here as well.
bool isOtherFile(const QModelIndex& index)
{
    return !isImage(index) && !isAudio(index) && !isVoice(index) && !isVideo(index);
}

} // namespace

// Only the chat's address is kept, so the chat must outlive the model.
ChatAttachmentItemModel::ChatAttachmentItemModel(const ChatItem& chat, QObject* parent)
    : QAbstractListModel(parent)
    , m_chat(&chat)
    , m_context(chat.context())
{
}

ChatAttachmentItemModel::~ChatAttachmentItemModel()
{
    // The sub-models are children, deleted later by the QObject base, so they still receive this
    // reset.
    removeAllItems();
}

int ChatAttachmentItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QVariant ChatAttachmentItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size()) {
        return QVariant();
    }
    const AttachmentItem& item = m_items.at(index.row());
    switch (role) {
    case NameRole:
        // The name as the feed shows it: the sender's bidirectional controls cannot reorder it.
        return WithoutBidiControls(item.name());
    case SizeRole:
        return item.size();
    case SourceRole:
        return item.id();
    case MimeTypeRole:
        return item.mimeType();
    case PathRole:
        return item.path();
    case ResolutionRole:
        return item.resolution();
    case VoiceMessageRole:
        return item.isVoiceMessage();
    case UrlRole:
        return downloadUrl(item);
    case ProgressRole:
        return item.progress();
    case StateRole:
        return int(item.state());
    case ErrorRole:
        return int(item.error());
    case FileUrlRole:
        return downloadUrl(item, true);
    case DurationRole:
        return duration(item);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ChatAttachmentItemModel::roleNames() const
{
    return {
        { NameRole, "name" },
        { SizeRole, "size" },
        { SourceRole, "source" },
        { MimeTypeRole, "mimeType" },
        { PathRole, "path" },
        { ResolutionRole, "resolution" },
        { UrlRole, "url" },
        { DurationRole, "duration" },
        { ProgressRole, "progress" },
        { StateRole, "state" },
        { ErrorRole, "error" },
        { FileUrlRole, "fileUrl" },
    };
}

template <typename List>
void ChatAttachmentItemModel::add(const List& attaches)
{
    LIB_ASSERT(!attaches.isEmpty(), "Input cannot be empty!");
    if (attaches.isEmpty()) {
        return;
    }
    // The range includes its last row: with two rows present, three new ones are announced as 2 to
    // 4. An empty list would give a last row before the first, hence the return above.
    beginInsertRows(QModelIndex(), m_items.size(), m_items.size() + attaches.size() - 1);
    for (const auto& attach : attaches) {
        AttachmentItem item(m_chat, attach);
        const QString id = item.id();
        // The id is captured instead of the row, because rows shift when an earlier one is
        // removed. The transfer object may live on in a copy of the item after its row has gone;
        // its signals then find no row and do nothing.
        connect(item.object(), &IAttachment::stateChanged, this, [this, id]() { updateItem(id); });
        connect(item.object(), &IAttachment::progressChanged, this, [this, id]() { updateItem(id); });
        m_items.append(item);
    }
    endInsertRows();
}

void ChatAttachmentItemModel::addItems(const ChatV2::Attachments& attaches)
{
    add(attaches);
}

void ChatAttachmentItemModel::addItems(const ChatV2::AttachmentsOut& attaches)
{
    add(attaches);
}

void ChatAttachmentItemModel::removeItem(const ChatV2::AttachmentId& id)
{
    const int row = itemIndex(id);
    if (row == -1) {
        qWarning() << "No file with id" << id;
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

void ChatAttachmentItemModel::removeAllItems()
{
    beginResetModel();
    m_items.clear();
    endResetModel();
}

void ChatAttachmentItemModel::updateItem(const ChatV2::AttachmentId& id)
{
    const int row = itemIndex(id);
    if (row == -1) {
        return;
    }
    const QModelIndex changed = index(row);
    // No roles are named, which tells views that all of the row's data may have changed.
    Q_EMIT dataChanged(changed, changed);
}

// A linear search that stops at the first match, so with duplicate ids only the first row is
// found, updated or removed.
int ChatAttachmentItemModel::itemIndex(const ChatV2::AttachmentId& id) const
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).id() == id) {
            return row;
        }
    }
    return -1;
}

AttachmentItem ChatAttachmentItemModel::item(const ChatV2::AttachmentId& id) const
{
    const int index = itemIndex(id);
    LIB_ASSERT(index != -1, "Attachment with this source doesn't exists!");
    // Where the assertion lets execution continue, an unknown id gives the null item.
    return index == -1 ? AttachmentItem() : m_items.at(index);
}

// An item's kind is set at construction and does not follow its state, so a finished upload still
// counts as local until its row is removed.
bool ChatAttachmentItemModel::anyLocal() const
{
    for (const AttachmentItem& item : m_items) {
        if (item.isLocal()) {
            return true;
        }
    }
    return false;
}

namespace {

// Fills the member behind the slot on the first call and returns the same proxy afterwards,
// ignoring the predicate passed then. The source model is the parent and so deletes the proxy.
template <typename Proxy>
Proxy* subModel(Proxy*& slot, ChatAttachmentItemModel* source, BaseProxyModel::Predicate predicate)
{
    if (!slot) {
        slot = new Proxy(source);
        slot->setSourceModel(source);
        slot->setPredicate(std::move(predicate));
    }
    return slot;
}

} // namespace

QAbstractItemModel* ChatAttachmentItemModel::imageModel()
{
    return anyLocal() ? nullptr : subModel(m_imageModel, this, isImage);
}

QAbstractItemModel* ChatAttachmentItemModel::audioModel()
{
    return anyLocal() ? nullptr : subModel(m_audioModel, this, isAudio);
}

QAbstractItemModel* ChatAttachmentItemModel::voiceMessageModel()
{
    return anyLocal() ? nullptr : subModel(m_voiceModel, this, isVoice);
}

QAbstractItemModel* ChatAttachmentItemModel::videoMessageModel()
{
    return anyLocal() ? nullptr : subModel(m_videoModel, this, isVideo);
}

QAbstractItemModel* ChatAttachmentItemModel::fileModel()
{
    // Made without a predicate, the list first shows all rows. The filter is set by a call to this
    // method that finds no local attachment, not by the row change itself; the object stays the
    // same.
    subModel(m_fileModel, this, BaseProxyModel::Predicate());
    if (!anyLocal()) {
        m_fileModel->setPredicate(isOtherFile);
    }
    return m_fileModel;
}

// Answers at once from the cache, or with 0 while a worker reads the file. Attachments that are
// neither voice messages nor audio give 0 without any file access.
qint64 ChatAttachmentItemModel::duration(const AttachmentItem& item) const
{
    if (!item.isVoiceMessage() && !item.mimeType().startsWith(QLatin1String("audio/"))) {
        return 0;
    }
    QString path = item.path();
    // A remote item may have no usable path of its own although the file was downloaded earlier;
    // the fixed download place is then checked, which gives an empty path when nothing is there.
    if (!QFileInfo(path).isFile() && item.isRemote()) {
        path = DownloadTarget::existingPathFor(m_chat->chatName(), item.toAttachment());
    }
    if (path.isEmpty()) {
        return 0;
    }
    const auto known = m_durations.constFind(path);
    if (known != m_durations.cend()) {
        return *known;
    }
    // Read on a worker; the rows of the file show it once it is known. Only a length found is
    // kept: a file still on its way tells it once it is there.
    if (!m_readingDurations.contains(path)) {
        // Marked before the read starts, since views may ask for the role repeatedly and each call
        // would otherwise start another read.
        m_readingDurations.insert(path);
        auto* self = const_cast<ChatAttachmentItemModel*>(this);
        Futures::Then(
            VoiceDuration::ofFileLater(path), self,
            [self, path](const std::optional<qint64>& length) {
                // The mark goes on success, on an empty result and on an exception alike, so a
                // later request can try again.
                self->m_readingDurations.remove(path);
                if (length) {
                    self->m_durations.insert(path, *length);
                    if (!self->m_items.isEmpty()) {
                        // All rows are announced, because the result is known by path and rows may
                        // have moved meanwhile. An emptied model has no valid index to announce.
                        Q_EMIT self->dataChanged(
                            self->index(0, 0), self->index(self->m_items.size() - 1, 0), { DurationRole });
                    }
                }
            },
            [self, path](const QException*) { self->m_readingDurations.remove(path); });
    }
    return 0;
}

// Builds a JSON request, encodes it as base64 and puts it, percent-encoded, in the query of the
// address.
QString ChatAttachmentItemModel::downloadUrl(const AttachmentItem& item, bool wholeFile) const
{
    const ChatV2::ChatInfo info = m_chat->info();
    QJsonObject params { { QStringLiteral("chatName"), info.chatName() } };
    if (info.type() == ChatV2::ChatType::Group) {
        params.insert(QStringLiteral("chatType"), ChatV2::ChatTypeHelper::toString(info.type()));
    }
    const std::optional<ChatV2::Thumbnail> thumbnail
        = wholeFile ? std::optional<ChatV2::Thumbnail>() : item.thumbnail();
    // The thumbnail is a file of its own with its own id and type, so both values must come from
    // the same source. Without a thumbnail, the address names the whole file.
    params.insert(QStringLiteral("fileID"), thumbnail ? thumbnail->first : item.id());
    params.insert(QStringLiteral("type"), thumbnail ? thumbnail->second : item.mimeType());
    const QJsonObject request { { QStringLiteral("sessionId"), m_context->session().sessionId() },
        { QStringLiteral("op"), QStringLiteral("getMsgAttachment") }, { QStringLiteral("params"), params } };
    const QByteArray base64 = QJsonDocument(request).toJson(QJsonDocument::Compact).toBase64();
    // '+', '/' and '=' are percent-encoded: a query read as a form takes '+' for a blank.
    const XIMSSConnectionInfo connection = m_context->ximssSession();
    // One arg() call fills the four places together. Chained calls would search the inserted text
    // again, and an encoded '+' reads "%2B", whose "%2" would pass for a place marker.
    return QStringLiteral("%1://%2:%3/sys/imserver.wtlx?request=%4")
        .arg(connection.currentProtocol(), connection.getServer(), QString::number(connection.getRemotePort()),
            QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(base64))));
}
