// The attachment strip: showing the parts of an item being read, downloading and opening
// tiles, their menus, and dragging parts out.

#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/TransferActions.h"

#include "Forms/UtilityClasses/DownloadedFileOpener.h"

#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/TallAttachmentWidget.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/FileDialogs.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/EMail.h"
#include "Mail/MailClipboard.h"
#include "Mail/MailModelHelpers.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/MailHelpers.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>
#include <LibUi/PopupMenu.h>
#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QMimeDatabase>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QClipboard>
#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAction>
#include <QtWidgets/QFileDialog>

#include <algorithm>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;
using Kestrune::Mail::MimeCollection;

// Cuts the value at its first zero byte before reading it as UTF-8, so a value of "abc", a zero
// byte and "def" gives "abc". Without a zero byte the whole value is read. Link addresses, HTML
// bodies and the XML of attached mails all pass through here.
QString AttachmentsContainerWidget::valueAsText(const MIME& part)
{
    const QByteArray value = part.value();
    const int end = value.indexOf('\0');
    return QString::fromUtf8(end < 0 ? value : value.left(end));
}

// The form of the data is found by testing the bytes themselves: what passes the Base64 test is
// decoded, anything else is returned unchanged. writeAndOpen() relies on this for part values that
// may come in either form.
QByteArray AttachmentsContainerWidget::decodedData(const QByteArray& data)
{
    if (StringUtils::testBase64(data.constData(), std::size_t(data.size())))
        return QByteArray::fromBase64(data);
    return data;
}

namespace {

// Type and subtype together mark a link. Such a part holds an address as its value rather than
// file content, so callers must test for it before they ask for a size, a server download or a
// drag.
bool isLink(const MIME& part)
{
    return part.type() == MimeType::Text && part.subtype() == MimeSubtype::AttachmentLink;
}

// Brings the ids of part headers and of HTML references to one form so that they can be compared:
// " <logo1> " and "logo1" both give "logo1". The brackets go only as a pair, and "<>" gives an
// empty id, which partOfText() treats as no id.
QString bareContentId(QString id)
{
    id = id.trimmed();
    if (id.startsWith(QLatin1Char('<')) && id.endsWith(QLatin1Char('>')))
        id = id.mid(1, id.size() - 2);
    return id;
}

// Reads no further than the first start tag, whatever comes before it, so a long mail costs
// little. The name must match in case. Text that is empty, broken before its first tag or not XML
// ends the loop through atEnd() and gives false.
bool firstElementIsEmail(const QString& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.name() == QLatin1String("EMail");
    }
    return false;
}

/// The attached mails (message/rfc822) of a message, not those inside them: a mail
/// attached to an attached mail is reached by opening the one that holds it.
MimeCollection attachedMails(const MimeCollection& parts)
{
    MimeCollection mails;
    // An explicit stack replaces recursion, so deep nesting cannot exhaust the call stack. It
    // holds addresses of elements, so the collections must not change during the walk.
    QVector<const MIME*> stack;
    // Pushed in reverse because takeLast() returns the last one first: parts A, B are pushed as B,
    // A and visited as A, B. Children are pushed the same way, so those of A come out before B and
    // the mails keep their order in the message.
    for (auto it = parts.crbegin(); it != parts.crend(); ++it)
        stack.append(&*it);
    while (!stack.isEmpty()) {
        const MIME* part = stack.takeLast();
        if (part->type() == MimeType::Message) {
            if (part->subtype() == MimeSubtype::Rfc822)
                mails.append(*part);
            // Also reached for message parts of other subtypes: they are neither listed nor
            // searched.
            continue;
        }
        const MimeCollection& children = part->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack.append(&*it);
    }
    return mails;
}

/// Where the pickers of downloads open: the download folder. Qt's dialogs take a folder
/// that does not exist (a new profile's ~/Downloads) for none and open in the folder they
/// last showed or the working folder: the download folder is made first, as a download into
/// it would, or else its nearest existing parent is taken.
QString pickerStartFolder()
{
    QString start = AttachmentsContainerWidget::defaultDownloadFolder();
    // mkpath() also succeeds when the folder already exists, so the climb below runs only if the
    // folder can't be made. An empty setting is passed on as it is.
    if (start.isEmpty() || QDir().mkpath(start))
        return start;
    // Drops a trailing slash, as the fallback folder has one. With it, the first absolutePath()
    // below would return the same folder instead of its parent.
    start = QDir::cleanPath(start);
    // Climbs one level at a time to a folder that exists: if "/data/a/b" and "/data/a" are
    // missing, the result is "/data". The root is its own parent, which is what ends the loop when
    // nothing on the way is a folder.
    while (!QFileInfo(start).isDir()) {
        const QString up = QFileInfo(start).absolutePath();
        if (up == start)
            break;
        start = up;
    }
    return start;
}

void warnBadTile()
{
    qWarning() << "Widget is not valid!";
}
} // namespace

bool AttachmentsContainerWidget::mayRunCode(const QString& path)
{
    return DownloadedFileOpener::mayRunCode(path);
}

// The rule for links that come with a mail: a valid address, scheme http or https in either case,
// and a host. A file address fails on the scheme, and an http address without a host fails on the
// last test. startDownloader() fetches a link only after this test.
bool AttachmentsContainerWidget::isFollowableLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// The fallback applies only while the setting is absent. A setting stored as empty text comes back
// empty, so callers have to handle an empty folder.
QString AttachmentsContainerWidget::defaultDownloadFolder()
{
    const QString fallback = QDir::homePath() + QStringLiteral("/Downloads/");
    return GuiApplicationSettings::instance()->value(QStringLiteral("StorageDefaultDownloadPath"), fallback).toString();
}

QString AttachmentsContainerWidget::openFolder()
{
    return AppUtils::FileSystem::getTemporaryDirectory();
}

// Builds a test that tells whether a part is already shown inside the HTML text and so needs no
// tile. The ids referenced by all HTML bodies are collected once; the returned function holds its
// own copy of the set and may outlive the parts given here.
std::function<bool(const MIME&)> AttachmentsContainerWidget::partOfText(const MimeCollection& parts)
{
    QStringList htmlBodies;
    for (const MIME& part : parts.get(MimeType::Text, MimeSubtype::Html))
        htmlBodies << valueAsText(part);
    QSet<QString> referenced;
    for (const QString& id : AppUtils::MailHelpers::contentIdsAttachInHtmlText(htmlBodies))
        referenced.insert(bareContentId(id));
    // An empty collection means there was no HTML to look into, so the test can't use references
    // and falls back to the part's own type and disposition.
    const bool partsKnown = !parts.isEmpty();
    return [referenced, partsKnown](const MIME& part) {
        const QString id = bareContentId(part.contentID());
        // A part without a content id can't be referenced from HTML, so it counts as a file of its
        // own, even when it is an inline picture.
        if (id.isEmpty())
            return false;
        if (partsKnown)
            return referenced.contains(id);
        return part.type() == MimeType::Image && part.isInline();
    };
}

// Plans tiles group by group: audio, video, application, pictures, text, then attached mails, each
// without the parts that the text shows. Only the first tiles are made before it returns; the
// others wait in m_readTiles for the timer.
void AttachmentsContainerWidget::setMimeAttachments(const MimeCollection& parts)
{
    const std::function<bool(const MIME&)> inText = partOfText(parts);
    // A message of thousands of parts would keep the interface busy for long and fill
    // the strip beyond use: the first ones get tiles, the count says there are more.
    // An attached mail that cannot be read takes its place in the count of tiles but
    // gets none.
    int tiles = 0;
    QVector<ReadTile> planned;
    const auto addTile = [this, &tiles, &planned](const MIME& part) {
        // The limit counts within one call, while m_omittedTiles adds up over calls. The test
        // comes before attachedMail(), so mails beyond the limit are not parsed at all.
        if (++tiles > MaxReadTiles) {
            ++m_omittedTiles;
            return;
        }
        if (part.type() != MimeType::Message)
            planned.append({ part, {} });
        else if (QSharedPointer<EMail> mail = attachedMail(part))
            planned.append({ part, mail });
    };

    for (MimeType type : { MimeType::Audio, MimeType::Video })
        for (const MIME& part : parts.get(type))
            if (!inText(part))
                addTile(part);
    for (const MIME& part : parts.get(MimeType::Application)) {
        if (inText(part))
            continue;
        // A PKCS#7 part that comes first in the message is skipped, while one further down still
        // gets a tile. The part id is compared as well as the part, so that an equal part
        // elsewhere isn't taken for the first one.
        if (part.subtype() == MimeSubtype::Pkcs7Mime && !parts.isEmpty() && parts.first() == part
            && parts.first().partID() == part.partID())
            continue;
        addTile(part);
    }
    // A picture that the HTML text shows is part of the text; any other picture, inline
    // or not, is a file the reader can reach only through its tile.
    for (const MIME& part : parts.get(MimeType::Image))
        if (!inText(part))
            addTile(part);
    for (const MIME& part : parts.get(MimeType::Text)) {
        if (inText(part))
            continue;
        // Plain and HTML text parts are normally the message itself, so a text part gets a tile
        // only as a link or when it is marked as an attachment.
        if (isLink(part) || part.isAttachment())
            addTile(part);
    }
    for (const MIME& part : attachedMails(parts)) {
        if (inText(part))
            continue;
        // In a message file the disposition decides. Elsewhere the value has to be the XML of a
        // mail, since attachedMail() builds the mail from that XML.
        if (isExternalFileMime() ? part.isAttachment() : firstElementIsEmail(valueAsText(part)))
            addTile(part);
    }
    // Tiles still being made for an item shown before come first, in their order.
    m_readTiles += planned;
    // Not announced, because updateGui() follows at once and readTilesMade() is meant for tiles
    // completed on a later turn or by finishReadTiles().
    makeReadTiles(readTilesOnScreen(), false);
    updateGui();
}

// The number of tiles that fill the width of the window, so that the first batch leaves no visible
// gap. A window 1200 wide gives 1200 / 152 + 1 = 8; the added one covers the tile cut off at the
// edge. The result is never below ReadTileBatch.
int AttachmentsContainerWidget::readTilesOnScreen() const
{
    const int tileWidth = 152;
    return std::max(ReadTileBatch, window()->width() / tileWidth + 1);
}

// Makes up to count waiting tiles, starting at m_nextReadTile. If some remain, the timer is
// started for the next batch; otherwise the list and the index are reset together. The announce
// flag decides whether the end of the work is signalled.
void AttachmentsContainerWidget::makeReadTiles(int count, bool announce)
{
    for (; count > 0 && m_nextReadTile < m_readTiles.size(); --count) {
        // Taken off the waiting ones first: the count stays the same while the tile is made.
        const ReadTile next = m_readTiles.at(m_nextReadTile++);
        // No tile comes back for a mail that couldn't be read. It still uses up one of the count,
        // so the loop moves on.
        if (TallAttachmentWidget* tile = createWidget(next.part, next.mail)) {
            if (isLink(next.part))
                tile->setSizeUnknown();
            createMenu(tile, false);
            // Shown in this step rather than on a later turn (as the layout would): a tile
            // made for "download all" counts at once, and a batch is styled with its turn.
            if (isVisible())
                tile->show();
        }
    }
    if (m_nextReadTile < m_readTiles.size()) {
        // Leaves the finished entries in the list and moves only the index, so nothing is shifted
        // for each batch. The list is emptied once the last tile is made.
        m_readTileTimer->start();
        return;
    }
    // Nothing was waiting, so no work has ended and readTilesMade() must not be sent.
    if (m_readTiles.isEmpty())
        return;
    m_readTiles.clear();
    m_nextReadTile = 0;
    // Unannounced, the tiles are made inside a fill that brings the strip up to date itself.
    if (announce) {
        updateGui();
        Q_EMIT readTilesMade();
    }
}

// Makes all waiting tiles now, for callers that need the complete strip. The timer is stopped
// first so that no batch is left scheduled, and the full list size is a large enough count because
// the loop also stops at the end of the list.
void AttachmentsContainerWidget::finishReadTiles()
{
    if (isMakingReadTiles()) {
        m_readTileTimer->stop();
        makeReadTiles(int(m_readTiles.size()), true);
    }
}

QSharedPointer<EMail> AttachmentsContainerWidget::attachedMail(const MIME& part) const
{
    // A mail of the server or of the local archive holds its attached mails as their XML (the
    // archive keeps it in the details, the message's own bytes in its attachment row). Mails of
    // message files need the message parser, which this build does not have yet; they get no
    // tile.
    return isXimssFileMime() || isLocalFileMime() ? EMail::makeFromXML(valueAsText(part), m_mailbox, m_uid) : nullptr;
}

TallAttachmentWidget* AttachmentsContainerWidget::createWidget(const MIME& part)
{
    return createWidget(part, part.type() == MimeType::Message ? attachedMail(part) : nullptr);
}

// Makes the tile for a part and records it in m_mimes, the table through which menus, downloads
// and drags later find the part. A message part without a readable mail gives nullptr and leaves
// no entry, so callers must test the result.
TallAttachmentWidget* AttachmentsContainerWidget::createWidget(const MIME& part, QSharedPointer<EMail> mail)
{
    TallAttachmentWidget* tile = nullptr;
    if (part.type() == MimeType::Message) {
        if (!mail)
            return nullptr;
        tile = createWidget(mail, int(part.estimatedSize()));
    } else {
        // The name is taken from the first source that has one: the file name, then the upload
        // name, then a translated placeholder. A tile is therefore never left without a name.
        QString name = part.fileName();
        if (name.isEmpty())
            name = part.uploadName();
        if (name.isEmpty())
            name = tr("Unnamed attachment");
        // A link is made without a size, since the size of the part would be that of the address
        // text and not of the file behind it.
        tile = isLink(part) ? createWidget(name) : createWidget(name, int(part.estimatedSize()));
    }
    m_mimes.insert(tile, part);
    updateGui();
    return tile;
}

// Finds the name and address for a part. A link brings its own address and needs no connection;
// for other parts the address is built from the connection, the mailbox, the mail's uid and the
// part id. On false the name may already be set, but the address is not.
bool AttachmentsContainerWidget::tryGetFileNameAndUrl(const MIME& part, QString& fileName, QUrl& url) const
{
    if (!m_agent) {
        qWarning().noquote() << QStringLiteral("Internal field '%1': nullptr!").arg(QStringLiteral("_agent"));
        return false;
    }
    fileName = part.fileName();
    if (isLink(part)) {
        url = QUrl(valueAsText(part).trimmed(), QUrl::TolerantMode);
        return true;
    }
    if (part.type() == MimeType::Message) {
        // An attached mail has its name built from the sender's name before the last at sign and
        // up to 24 characters of the subject: "sales" and "Quarterly report" give "sales Quarterly
        // report.eml". The name can hold characters that are not allowed in files, so
        // startDownloader() cleans it.
        EMail mail;
        mail.fillFromXml(valueAsText(part));
        const QString sender = mail.getFrom().getPeer();
        const int at = sender.lastIndexOf(QLatin1Char('@'));
        fileName = (at < 0 ? QString() : sender.left(at)) + QLatin1Char(' ') + mail.getSubject().left(24).trimmed()
            + QStringLiteral(".eml");
    }
    const auto info = m_agent->getConnectionInfo();
    if (!info) {
        qWarning().noquote()
            << QStringLiteral("Scope variable '%1': nullptr!").arg(QStringLiteral("XIMSSConnectionInfo"));
        return false;
    }
    url = XIMSS::Urls::attachmentDownloadUrl(
        info, Kestrune::Mail::Mailbox::fetchViewName(m_mailbox), m_uid, part.partID());
    return true;
}

// Takes mailbox and uid as arguments because a tile copied from another mail has its own. An empty
// address is returned without a connection, and createMimeDownloaderHelper() then refuses it as
// not valid.
QUrl AttachmentsContainerWidget::emlUrl(const MIME& part, const QString& mailbox, int uid) const
{
    if (!m_agent || !m_agent->getConnectionInfo())
        return {};
    return XIMSS::Urls::internetMessageEmlUrl(
        m_agent->getConnectionInfo(), Kestrune::Mail::Mailbox::fetchViewName(mailbox), part, uid);
}

// Returns a free path in the folder, making the folder if needed. An empty result means the folder
// couldn't be made and the user has already been told, so callers just stop.
QString AttachmentsContainerWidget::downloadFilepath(const QDir& folder, const QString& name) const
{
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath())) {
        StyledMessageBox::critical(
            nullptr, tr("Filesystem error"), tr("Cannot create the folder %1").arg(folder.absolutePath()));
        return {};
    }
    // Parallel downloads of one name (three "report.txt" saved at once) each get a name of
    // their own: a running download's target is taken although its file is not there yet.
    return AppUtils::FileSystem::downloadFilepath(folder, name, m_downloadTargets.values());
}

// Works out a file name for the tile and hands over to the overload that takes a full path. The
// tile is looked up in the tables in turn, and the first one that holds it decides the name.
void AttachmentsContainerWidget::startDownloader(TallAttachmentWidget* tile, const QDir& folder, bool open)
{
    if (!tile) {
        LibAssertion::warnInputArgument("widget", "': nullptr");
        return;
    }
    if (!AppUtils::FileSystem::tryCreateDirIfNotExists(folder)) {
        qWarning().noquote() << QStringLiteral("Create dir '%1' failed!").arg(folder.absolutePath());
        return;
    }
    QString name;
    if (m_uploads.contains(tile))
        name = m_uploads.value(tile).fileName;
    else if (m_copyMimes.contains(tile))
        name = m_copyMimes.value(tile).mime().fileName();
    else if (m_mimes.contains(tile)) {
        name = m_mimes.value(tile).fileName();
        // Takes what follows the last slash. If there is no slash, lastIndexOf() gives -1, the
        // start becomes 0 and the whole text is used.
        if (name.isEmpty())
            name = tile->filePath().mid(tile->filePath().lastIndexOf(QLatin1Char('/')) + 1);
        if (m_mimes.value(tile).type() == MimeType::Message) {
            // Only the name is wanted here, so the result isn't checked: the name of an attached
            // mail is built before the step that can fail for lack of connection info. Without an
            // agent, the name found above stays.
            QUrl unused;
            tryGetFileNameAndUrl(m_mimes.value(tile), name, unused);
        }
    } else if (m_storageFiles.contains(tile))
        name = m_storageFiles.value(tile).fileName;
    else if (m_forwardedEmails.contains(tile))
        name = tile->filePath();
    // downloadFilepath() makes the name safe and picks a free one; the name is never a path.
    const QString path = downloadFilepath(folder, AppUtils::FileSystem::sanitizeAsFilename(name));
    if (path.isEmpty())
        return;
    startDownloader(tile, path, open);
}

// Chooses the way to the bytes by the table that holds the tile. Uploads, copied parts, links,
// server parts, storage files and forwarded mails are fetched by a downloader; parts of the local
// archive and of message files are written at once, and attached server mails take their own path.
// Those last three return early and don't reach startDownloaderHelper().
void AttachmentsContainerWidget::startDownloader(TallAttachmentWidget* tile, const QString& targetFilePath, bool open)
{
    LibAssertion::Assert(
        !targetFilePath.isEmpty(), "!targetFilePath.isEmpty()", "Path cannot be empty!", LIBASSERTION_LOCATION);
    if (targetFilePath.isEmpty()) {
        LibAssertion::warnInputArgument("targetFilePath", "': is empty!");
        return;
    }
    if (!tile) {
        LibAssertion::warnInputArgument("widget", "': nullptr");
        return;
    }
    HttpFileDownloader* downloader = nullptr;
    if (m_uploads.contains(tile)) {
        downloader = createMimeDownloader(m_uploads.value(tile), targetFilePath);
    } else if (m_copyMimes.contains(tile)) {
        const CopyMimeAttachment copy = m_copyMimes.value(tile);
        if (!m_agent) {
            qWarning().noquote() << QStringLiteral("Internal field '%1': nullptr!").arg(QStringLiteral("_agent"));
            return;
        }
        downloader = createMimeDownloaderHelper(
            XIMSS::Urls::attachmentDownloadUrl(m_agent->getConnectionInfo(), copy.folder(), copy.uid(), copy.partId()),
            targetFilePath);
    } else if (m_mimes.contains(tile)) {
        const MIME part = m_mimes.value(tile);
        // Tested before the kind of container, because a link is fetched from its own address
        // wherever the mail itself is kept.
        if (isLink(part)) {
            const QUrl url(valueAsText(part).trimmed(), QUrl::TolerantMode);
            // Links come from the mail's sender: only plain web links are followed, and the
            // downloader sends no session credentials with them.
            if (!isFollowableLink(url)) {
                qWarning().noquote() << QStringLiteral(
                    "Attachment link '%1' is not an http or https link; not followed.")
                                            .arg(url.toDisplayString());
                return;
            }
            downloader = createMimeDownloaderHelper(url, targetFilePath);
        } else if (isXimssFileMime()) {
            if (part.type() == MimeType::Message) {
                downloadFwdEmlAttachment(part, targetFilePath, open);
                return;
            }
            downloader = createMimeDownloader(part, targetFilePath);
        } else if (isLocalFileMime()) {
            downloadLocalAttachment(part.partID(), targetFilePath, open);
            return;
        } else if (isExternalFileMime()) {
            downloadEmlAttachment(part, targetFilePath, open);
            return;
        } else {
            qWarning() << "No such attachment exists in database!";
            return;
        }
    } else if (m_storageFiles.contains(tile)) {
        if (!m_agent) {
            qWarning().noquote() << QStringLiteral("Internal field '%1': nullptr!").arg(QStringLiteral("_agent"));
            return;
        }
        downloader = createMimeDownloaderHelper(
            XIMSS::Urls::downloadFileUrl(m_agent->getConnectionInfo(), m_storageFiles.value(tile).serverPath),
            targetFilePath);
    } else if (m_forwardedEmails.contains(tile)) {
        const auto mail = m_forwardedEmails.value(tile);
        if (!m_agent || !mail) {
            qWarning().noquote() << QStringLiteral("Internal field '%1': nullptr!").arg(QStringLiteral("_agent"));
            return;
        }
        downloader = createMimeDownloaderHelper(
            XIMSS::Urls::internetMessageUrl(m_agent->getConnectionInfo(),
                Kestrune::Mail::Mailbox::fetchViewName(mail->getMailboxName()), mail->uid()),
            targetFilePath);
    }
    // A tile found in no table arrives here with a null downloader, as does one whose address was
    // refused. The helper warns and starts nothing.
    startDownloaderHelper(tile, downloader, open);
}

// Creates a downloader that is set up but not started, or returns nullptr if address, path or
// agent is missing. It has no parent, so the caller owns it and must start it or delete it.
HttpFileDownloader* AttachmentsContainerWidget::createMimeDownloaderHelper(
    const QUrl& url, const QString& downloadFilePath) const
{
    if (!url.isValid()) {
        LibAssertion::warnInputArgument("url", "' is not valid!");
        return nullptr;
    }
    if (downloadFilePath.isEmpty()) {
        LibAssertion::warnInputArgument("downloadFilePath", "' is empty!");
        return nullptr;
    }
    if (!m_agent) {
        qWarning().noquote() << QStringLiteral("Internal field '%1': nullptr!").arg(QStringLiteral("_agent"));
        return nullptr;
    }
    auto* downloader = new HttpFileDownloader(nullptr);
    downloader->setDownloadUrl(url);
    downloader->setTargetFilePath(downloadFilePath, 0);
    return downloader;
}

// The path is passed through downloadFilepath() again, so the file finally written may have
// another name than the one asked for. The rest of the code therefore reads the path back from the
// downloader.
HttpFileDownloader* AttachmentsContainerWidget::createMimeDownloader(
    const UploadAttachment& upload, const QString& targetFilePath) const
{
    const QFileInfo target(targetFilePath);
    const QString path = downloadFilepath(target.absoluteDir(), target.fileName());
    if (path.isEmpty())
        return nullptr;
    return createMimeDownloaderHelper(QUrl(upload.viewUrl), path);
}

HttpFileDownloader* AttachmentsContainerWidget::createMimeDownloader(
    const MIME& part, const QString& targetFilePath) const
{
    QString fileName;
    QUrl url;
    if (!tryGetFileNameAndUrl(part, fileName, url)) {
        qWarning() << "Get file name and url failed!";
        return nullptr;
    }
    return createMimeDownloaderHelper(url, targetFilePath);
}

// Takes over the downloader: it is either started and recorded in the tables or deleted here. The
// tables are filled only after start() succeeds, and the end handlers empty them again.
void AttachmentsContainerWidget::startDownloaderHelper(
    TallAttachmentWidget* tile, HttpFileDownloader* downloader, bool open)
{
    if (!tile) {
        LibAssertion::warnInputArgument("widget", "': nullptr");
        delete downloader;
        return;
    }
    if (!downloader) {
        LibAssertion::warnInputArgument("downloader", "': nullptr");
        return;
    }
    // A second click on a tile must not fetch the same file twice. Downloads are compared by
    // address, not by tile or target, and the new one is dropped while the running one goes on.
    for (auto it = m_pendingDownloads.cbegin(); it != m_pendingDownloads.cend(); ++it) {
        if (it.key()->downloadUrl() == downloader->downloadUrl()) {
            qInfo().noquote() << QStringLiteral("Internal field '%1': already contains '%2' for URL '%3'")
                                     .arg(QStringLiteral("_pendingDownloads"), QStringLiteral("HttpFileDownloader"),
                                         downloader->downloadUrl().toDisplayString(QUrl::RemovePath));
            // Can be deleted directly, as it has neither been started nor connected. After start()
            // has been tried, deleteLater() is used instead.
            delete downloader;
            return;
        }
    }
    // The strip starts every download anew: what a failed or stopped one kept for resuming
    // would stay in the user's folder for good.
    downloader->setResumable(false);
    connect(tile, &TallAttachmentWidget::transferCancelled, downloader, &HttpFileDownloader::stop);
    // Negative values are raised to 0 before the cast. A total of -1 for an unknown size would
    // otherwise turn into 18446744073709551615. The tile is the context object, so the connection
    // ends with it.
    connect(downloader, &HttpFileDownloader::updateProgress, tile, [tile](qint64 read, qint64 total) {
        tile->updateProgress(qulonglong(qMax<qint64>(read, 0)), qulonglong(qMax<qint64>(total, 0)));
    });
    connect(downloader, &HttpFileDownloader::stopped, this, &AttachmentsContainerWidget::onDownloadStopped);
    connect(downloader, &HttpFileDownloader::complete, this, &AttachmentsContainerWidget::onDownloadCompleted);
    connect(downloader, &HttpFileDownloader::exceptionReceived, this, &AttachmentsContainerWidget::onDownloadException);
    if (!downloader->start()) {
        qWarning().noquote() << QStringLiteral("Scope variable '%1': failed to start with URL '%2'")
                                    .arg(QStringLiteral("HttpFileDownloader"),
                                        downloader->downloadUrl().toDisplayString(QUrl::RemovePath));
        // The downloader is in no table yet, so a late signal from it would find no tile. Cutting
        // the connections to the strip keeps the end handlers from running for it.
        downloader->disconnect(this);
        downloader->deleteLater();
        return;
    }
    m_pendingDownloads.insert(downloader, tile);
    // The path is read from the downloader, and downloadFilepath() treats it as taken until the
    // download ends.
    m_downloadTargets.insert(downloader, downloader->targetFilePath());
    // Every download is listed in the file-transfer history too.
    if (const auto& listed = TransferActions::instance().downloadStarted)
        listed(downloader);
    if (open)
        m_openAfterDownload.insert(downloader);
    // Set only while onDownloadAllActionClicked() walks the tiles, so downloads started by a
    // single click belong to no batch and report their own errors.
    if (m_collectingBatch) {
        m_downloadBatches.insert(downloader, m_collectingBatch);
        ++m_collectingBatch->running;
    }
}

// Counts one download of a batch as ended. A null errorText means an end without failure, which is
// what completed and stopped downloads pass. A download outside a batch has no entry, and the call
// does nothing.
void AttachmentsContainerWidget::finishBatchDownload(
    HttpFileDownloader* downloader, TallAttachmentWidget* tile, const QString& errorText)
{
    const QSharedPointer<DownloadBatch> batch = m_downloadBatches.take(downloader);
    if (!batch)
        return;
    --batch->running;
    // The names only: the transfer's own error text carries the session's address.
    if (!errorText.isNull())
        batch->failures << (tile ? tile->title() : tr("Unnamed attachment"));
    reportBatch(batch);
}

void AttachmentsContainerWidget::reportBatch(const QSharedPointer<DownloadBatch>& batch)
{
    // Waits until no download is running and the walk over the tiles is over. The second test
    // matters when an early download ends before the next one starts: running is 0 for a moment
    // although more will follow.
    if (batch->running > 0 || batch->collecting || batch->reported || batch->failures.isEmpty())
        return;
    // Set before the box opens, so that a further call while the box is on screen doesn't open a
    // second one.
    batch->reported = true;
    // One message for the whole operation, and only once every download of it ended:
    // a message per failed file would stack up one modal window on the other.
    const int shown = 20;
    batch->failures.sort();
    // With 23 failures the message lists 20 names in sorted order and then a line for the 3
    // others, while its heading gives the full 23.
    QStringList lines = batch->failures.mid(0, shown);
    if (batch->failures.size() > shown)
        lines << tr("... and %n more.", nullptr, batch->failures.size() - shown);
    StyledMessageBox::critical(nullptr, tr("Download error"),
        tr("%n attachment(s) could not be downloaded:", nullptr, batch->failures.size()) + QStringLiteral("\n\n")
            + lines.join(QLatin1Char('\n')));
}

// Removes a finished download from the tables, schedules its deletion and returns its tile. It
// uses sender(), so it may be called only from a slot that the downloader's signal has invoked. On
// nullptr the two outputs are left as they were, so callers set defaults first.
TallAttachmentWidget* AttachmentsContainerWidget::takeFinishedDownload(bool* open, QString* target)
{
    auto* downloader = qobject_cast<HttpFileDownloader*>(sender());
    LibAssertion::Assert(downloader != nullptr, "downloader", LIBASSERTION_LOCATION);
    if (!downloader) {
        qWarning().noquote() << QStringLiteral("QObject::sender() object is not of type '%1'!")
                                    .arg(QStringLiteral("HttpFileDownloader"));
        return nullptr;
    }
    TallAttachmentWidget* tile = m_pendingDownloads.take(downloader);
    const bool openAfter = m_openAfterDownload.remove(downloader);
    const QString targetPath = m_downloadTargets.take(downloader);
    // Deferred because the downloader is still sending the signal that led here. The pointer also
    // stays usable as a table key for the rest of the calling slot.
    downloader->deleteLater();
    if (!tile) {
        qWarning().noquote() << QStringLiteral("No matching '%1' object for '%2' key!")
                                    .arg(QStringLiteral("TallAttachmentWidget"), QStringLiteral("HttpFileDownloader"));
        return nullptr;
    }
    if (open)
        *open = openAfter;
    if (target)
        *target = targetPath;
    return tile;
}

void AttachmentsContainerWidget::onDownloadCompleted()
{
    bool open = false;
    QString target;
    auto* downloader = qobject_cast<HttpFileDownloader*>(sender());
    TallAttachmentWidget* tile = takeFinishedDownload(&open, &target);
    // Comes before the test of the tile, so that the batch count drops even when no tile is found.
    // Otherwise the batch would wait for this download for good and report nothing.
    finishBatchDownload(downloader, tile, QString());
    if (!tile)
        return;
    tile->setStatus(TallAttachmentWidget::Ready);
    updateGui();
    if (open)
        openDownloadedFile(target);
}

// Marks the tile as failed, then either adds the failure to the batch or shows a message for this
// file alone. Whether there is a batch is read at the start, because finishBatchDownload() removes
// the entry.
void AttachmentsContainerWidget::onDownloadException(const QString& errorText)
{
    auto* downloader = qobject_cast<HttpFileDownloader*>(sender());
    const bool inBatch = m_downloadBatches.contains(downloader);
    TallAttachmentWidget* tile = takeFinishedDownload();
    if (tile) {
        tile->setStatus(TallAttachmentWidget::Error);
        updateGui();
    }
    if (inBatch) {
        // finishBatchDownload() takes a null text for an end without failure, so a null error text
        // is replaced before it is passed on.
        finishBatchDownload(downloader, tile, errorText.isNull() ? QStringLiteral("") : errorText);
        return;
    }
    if (tile) {
        // The transfer's text names the address, and with it the session: not for a message.
        QString text = errorText;
        const auto info = m_agent ? m_agent->getConnectionInfo() : nullptr;
        // The test for an empty id is needed: an empty search text matches at every position, and
        // replace() would put dots between all the letters of the message.
        if (info && !info->getSessionId().isEmpty())
            text.replace(info->getSessionId(), QStringLiteral("..."));
        StyledMessageBox::critical(nullptr, tr("Download error"), text);
    }
}

// Handles a download stopped by the user or by stopLoading(). It takes the entries out of the
// tables itself, and the batch counts a stop as an end without failure.
void AttachmentsContainerWidget::onDownloadStopped()
{
    auto* downloader = qobject_cast<HttpFileDownloader*>(sender());
    if (!downloader)
        return;
    QPointer<TallAttachmentWidget> tile = m_pendingDownloads.take(downloader);
    m_openAfterDownload.remove(downloader);
    m_downloadTargets.remove(downloader);
    finishBatchDownload(downloader, tile, QString());
    downloader->deleteLater();
    // The tile may be deleted in the 750 milliseconds before this runs. The QPointer turns null in
    // that case, and the lambda does nothing.
    QTimer::singleShot(750, this, [tile]() {
        if (tile) {
            tile->setEnabled(true);
            tile->updateProgress(1, 1);
        }
    });
}

// The last step of every opening after a download. For a file that may run code, the user's answer
// decides, and a refusal leaves the file on disk but sends no signal. Other files open without a
// question.
void AttachmentsContainerWidget::openDownloadedFile(const QString& path)
{
    if (path.isEmpty())
        return;
    // A program, a script or a launcher from a mail would run as the user: only when asked.
    if (DownloadedFileOpener::mayRunCode(path) && !DownloadedFileOpener::askToRun(path, tr("Open attachment")))
        return;
    Q_EMIT fileOpened(path);
    DownloadedFileOpener::openUnasked(path);
}

// Writes bytes that are already at hand, without a downloader, so the file is complete when this
// returns. It is opened only after the write succeeded; on false nothing is opened.
bool AttachmentsContainerWidget::writeAndOpen(const QString& target, QByteArray data, bool open)
{
    if (!AppUtils::FileSystem::createFileWithData(target, decodedData(data))) {
        qWarning() << "Failed to write data to file!";
        return false;
    }
    if (open)
        openDownloadedFile(target);
    return true;
}

void AttachmentsContainerWidget::downloadEmlAttachment(const MIME& part, const QString& targetFilePath, bool open)
{
    writeAndOpen(targetFilePath, part.value(), open);
}

// Finds the part by the mail's id in the archive and the part id. A missing entry and an entry
// without content are told apart only in the log: in both cases no file is written.
void AttachmentsContainerWidget::downloadLocalAttachment(
    const QString& partId, const QString& targetFilePath, bool open)
{
    // The local archive keeps the bytes of its mails' parts: nothing is fetched.
    const QSharedPointer<EmailAttachment> attachment
        = EmailLocalStorageSystem::instance()->localEmailAttachment(m_iid, partId);
    if (!attachment) {
        qWarning() << "No such attachment exists in database!";
        return;
    }
    if (attachment->isNull()) {
        qWarning() << "EmailAttachment is null!";
        return;
    }
    writeAndOpen(targetFilePath, attachment->data(), open);
}

// Fetches an attached mail in its message form from the server. This download isn't entered in
// m_pendingDownloads, so it looks after its own end: the three signals below delete it, and only
// completion opens the file.
void AttachmentsContainerWidget::downloadFwdEmlAttachment(const MIME& part, const QString& targetFilePath, bool open)
{
    // The container's own account, not whichever account is current.
    const QUrl url = emlUrl(part, m_mailbox, m_uid);
    HttpFileDownloader* downloader = createMimeDownloaderHelper(url, targetFilePath);
    if (!downloader)
        return;
    connect(downloader, &HttpFileDownloader::complete, this, [this, downloader, targetFilePath, open]() {
        downloader->deleteLater();
        if (open)
            openDownloadedFile(targetFilePath);
    });
    connect(downloader, &HttpFileDownloader::exceptionReceived, downloader, &QObject::deleteLater);
    connect(downloader, &HttpFileDownloader::stopped, downloader, &QObject::deleteLater);
    if (!downloader->start()) {
        downloader->deleteLater();
        return;
    }
    // Its target is taken while it runs, like every download's: two attached mails of one
    // sender and subject saved at once get two names.
    m_downloadTargets.insert(downloader, downloader->targetFilePath());
    // The entry goes when the object is destroyed, which covers every way the download can end.
    // Connecting after start() is early enough, because deleteLater() takes effect only once
    // control is back in the event loop. The pointer serves only as a key here and is not
    // followed.
    connect(downloader, &QObject::destroyed, this, [this, downloader]() { m_downloadTargets.remove(downloader); });
}

void AttachmentsContainerWidget::stopLoading()
{
    // keys() gives a copy. Stopping a transfer can run its end handler, which takes entries out of
    // the table, and walking the table itself would then break.
    const auto uploads = m_pendingUploads.keys();
    for (UploadManager* manager : uploads)
        manager->stop();
    const auto downloads = m_pendingDownloads.keys();
    for (HttpFileDownloader* downloader : downloads)
        downloader->stop();
}

// Fills the tile's menu afresh, so it can be called again when the tile changes. Which entries
// appear depends on the tile's type flags, and deletion is offered only for removable tiles or
// while attachments can be edited.
void AttachmentsContainerWidget::createMenu(TallAttachmentWidget* tile, bool removable)
{
    if (!tile) {
        qWarning() << "Input parameter 'widget' is null!";
        return;
    }
    LibUi::PopupMenu* menu = tile->menu();
    menu->removeAllActions();
    // The actions may fire long after this call. Each handler gets this guarded pointer and tests
    // it, so an action for a tile that is already gone only logs a warning.
    const QPointer<TallAttachmentWidget> guarded(tile);
    QAction* open = menu->createAction(tr("Open"));
    // The flags can be combined, so the order matters: a tile with the Email flag opens as a mail
    // even if it has the File flag too.
    const int types = tile->types();
    if (types & TallAttachmentWidget::Email)
        connect(open, &QAction::triggered, this, [this, guarded]() { onForwardedEmailClicked(guarded); });
    else if (types & (TallAttachmentWidget::File | TallAttachmentWidget::Link))
        connect(open, &QAction::triggered, this, [this, guarded]() { onOpenActionClicked(guarded); });
    connect(tile, &TallAttachmentWidget::doubleClicked, open, &QAction::trigger, Qt::UniqueConnection);
    if (types & TallAttachmentWidget::Link)
        connect(menu->createAction(tr("Copy link")), &QAction::triggered, this,
            [this, guarded]() { onCopyLinkClicked(guarded); });
    connect(menu->createAction(tr("Download")), &QAction::triggered, this,
        [this, guarded]() { onDownloadActionClicked(guarded); });
    connect(menu->createAction(tr("Download as...")), &QAction::triggered, this,
        [this, guarded]() { onDownloadAsActionClicked(guarded); });
    if (removable || m_attachmentsEditable) {
        menu->addSeparator();
        connect(menu->createAction(tr("Delete")), &QAction::triggered, this,
            [this, guarded]() { onDeleteActionClicked(guarded); });
    }
}

// Opens a local file directly from its path. Any other tile is first downloaded, with the open
// flag set so that openDownloadedFile() runs at the end.
void AttachmentsContainerWidget::onOpenActionClicked(QPointer<TallAttachmentWidget> tile)
{
    if (!tile)
        return warnBadTile();
    if (tile->types() & TallAttachmentWidget::Local) {
        if (!AppUtils::FileSystem::osOpenFile(tile->filePath()))
            StyledMessageBox::critical(nullptr, tr("Error"),
                tr("Couldn't open file '%1'.")
                    .arg(tile->filePath().mid(tile->filePath().lastIndexOf(QLatin1Char('/')) + 1)));
        return;
    }
    // Into the user's private temporary folder: other users must not see or swap the file.
    startDownloader(tile, QDir(openFolder()), true);
}

void AttachmentsContainerWidget::onDownloadActionClicked(QPointer<TallAttachmentWidget> tile)
{
    if (!tile)
        return warnBadTile();
    const QString folder = defaultDownloadFolder();
    // Happens when the setting is stored as empty text. It must be caught here, because QDir takes
    // an empty path for the working folder.
    if (folder.isEmpty()) {
        StyledMessageBox::critical(
            nullptr, tr("Filesystem error"), tr("Download directory is empty. Set download directory in settings."));
        return;
    }
    startDownloader(tile, QDir(folder), false);
}

// Passes the chosen path on as a full path, so the folder overload with its own choice of name
// isn't used.
void AttachmentsContainerWidget::onDownloadAsActionClicked(QPointer<TallAttachmentWidget> tile)
{
    if (!tile)
        return warnBadTile();
    // The name comes with the mail: the dialog proposes its safe form, never a path.
    const QString path = getSaveFileName(this, tr("Download file as..."),
        AppUtils::FileSystem::sanitizeAsFilename(tile->filePath()), pickerStartFolder());
    // The tile is tested again because the dialog runs its own event loop, in which the strip may
    // have been refilled and the tile deleted.
    if (tile && !path.isEmpty())
        startDownloader(tile, path, false);
}

// Downloads the visible tiles of parts and uploads into one chosen folder. The order of steps
// counts: the waiting tiles are made first, then the batch is opened, then the downloads are
// started, and only after that may the batch report.
void AttachmentsContainerWidget::onDownloadAllActionClicked()
{
    const QString start = pickerStartFolder();
    const QString folder
        = QFileDialog::getExistingDirectory(this, tr("Select Download Folder"), start, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    if (!QDir(folder).exists()) {
        qWarning().noquote() << QStringLiteral("Folder '%1' doesn't exist!").arg(folder);
        return;
    }
    // Every attachment, also those whose tiles are still to be made.
    finishReadTiles();
    // Downloads may finish and change the tables while this runs: walk copies. Their
    // failures are gathered into one message (see reportBatch()).
    const auto batch = QSharedPointer<DownloadBatch>::create();
    m_collectingBatch = batch;
    const auto parts = m_mimes.keys();
    const auto uploads = m_uploads.keys();
    // Hidden tiles are left out. A new child widget counts as hidden until it is shown, which is
    // why makeReadTiles() shows its tiles at once.
    for (const auto& list : { parts, uploads })
        for (TallAttachmentWidget* tile : list)
            if (!tile->isHidden())
                startDownloader(tile, QDir(folder), false);
    // Later single downloads must not join this batch, so the member is cleared as soon as the
    // walk ends. The downloads already started keep the batch alive through m_downloadBatches.
    m_collectingBatch.reset();
    batch->collecting = false;
    // Needed for the case where all downloads ended during the walk: no later end would call
    // reportBatch(), and the failures would go unseen.
    reportBatch(batch);
}

void AttachmentsContainerWidget::onCopyLinkClicked(QPointer<TallAttachmentWidget> tile)
{
    if (!tile)
        return warnBadTile();
    // The address is read from the part, so the tile needs an entry in m_mimes as well as the Link
    // flag.
    if (!(tile->types() & TallAttachmentWidget::Link) || !m_mimes.contains(tile))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        qCritical() << "Scope variable 'QClipboard' equal nullptr!";
        return;
    }
    clipboard->setText(valueAsText(m_mimes.value(tile)).trimmed(), QClipboard::Clipboard);
}

// The mail was already parsed when the tile was made, so opening it needs no download. The strip
// only sends the request; showing the mail is left to whoever receives the signal.
void AttachmentsContainerWidget::onForwardedEmailClicked(QPointer<TallAttachmentWidget> tile)
{
    if (!tile)
        return warnBadTile();
    const auto mail = tile->email();
    if (!mail) {
        qWarning().noquote() << QStringLiteral("Scope variable '%1': null").arg(QStringLiteral("email"));
        return;
    }
    Q_EMIT emailOpenRequested(mail);
}

void AttachmentsContainerWidget::onDeleteActionClicked(QPointer<TallAttachmentWidget> tile)
{
    if (!tile)
        return warnBadTile();
    // The error count covers tiles still in the strip, so it is lowered before the tile is
    // removed, while its status can still be read.
    if (tile->status() == TallAttachmentWidget::Error)
        --m_errorCount;
    removeAttachmentWidget(tile);
    updateGui();
}

void AttachmentsContainerWidget::onStartDrag()
{
    auto* tile = qobject_cast<TallAttachmentWidget*>(sender());
    LibAssertion::Assert(tile != nullptr, "w", LIBASSERTION_LOCATION);
    QMimeData* data = tile ? createDragData(tile) : nullptr;
    // No drag starts for tiles without draggable data, such as links or tiles found in neither
    // table of parts.
    if (!data)
        return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, so nothing here deletes it.
    drag->setMimeData(data);
    drag->setPixmap(PixmapManipulation::RoundCorners(tile->grab(), 3));
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

// Describes the part in several forms at once: an address that other programs can fetch, and the
// application's own formats, which keep mailbox, uid and part. The caller owns the result; nullptr
// means the tile can't be dragged.
QMimeData* AttachmentsContainerWidget::createDragData(TallAttachmentWidget* tile) const
{
    MIME part;
    QString mailbox = m_mailbox;
    int uid = m_uid;
    if (m_mimes.contains(tile)) {
        part = m_mimes.value(tile);
    } else if (m_copyMimes.contains(tile)) {
        // A copied part belongs to another mail, so its own mailbox and uid replace those of the
        // container. With the container's values the address would point to the wrong mail.
        const CopyMimeAttachment copy = m_copyMimes.value(tile);
        part = copy.mime();
        mailbox = copy.mailbox();
        uid = copy.uid();
    }
    // The part is still null if neither table holds the tile. That covers uploads, storage files
    // and forwarded mails.
    if (part.isNull() || isLink(part))
        return nullptr;
    // The container's own account: a drag must not carry another account's links.
    if (!m_agent || !m_agent->getConnectionInfo())
        return nullptr;
    const QString view = Kestrune::Mail::Mailbox::fetchViewName(mailbox);
    const QUrl url = part.subtype() == MimeSubtype::Rfc822
        ? emlUrl(part, mailbox, uid)
        : XIMSS::Urls::attachmentDownloadUrl(m_agent->getConnectionInfo(), view, uid, part.partID());
    auto* data = new QMimeData();
    data->setUrls({ url });
    // Has to happen before EncodeMime() below, so that the encoded part carries no upload id and
    // is marked as an attachment.
    if (part.isCopyMime()) {
        part.setUploadID(QString());
        part.setDisposition(QStringLiteral("attachment"));
    }
    // Only tiles that stand for a mail get this format, in addition to the part itself, so that a
    // drop target can take the whole mail.
    if (const auto mail = tile->email())
        data->setData(QStringLiteral("application/maerlune-email-forwarded"),
            Kestrune::Mail::EncodeEmail(*mail, Kestrune::Mail::EmailFormat::Forwarded));
    data->setData(QStringLiteral("application/maerlune-mime-full"),
        Kestrune::Mail::EncodeMime(mailbox, uid, part, Kestrune::Mail::MimeFormat::Full));
    return data;
}
