#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedImageProviders.h"

#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QUrl>
#include <QUrlQuery>

AvatarProvider::AvatarProvider(const ChatGlobalContext& context)
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
    , m_context(&context)
{
}

AvatarProvider::AvatarProvider(const ChatGlobalContext* context)
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
    , m_context(context)
{
}

namespace {

/// The most rows of the open chat read for a sender's name.
constexpr int NameSearchRows = 500;

/// The name of @p userName as the account knows it: the context of a chat with him; else, in
/// the chat shown, his member row or the name his messages carry (a group's member the user
/// has no chat with, whose name is not yet known after a start without the server); else empty.
QString knownName(const ChatGlobalContext& context, const QString& userName)
{
    QString name = context.displayName(userName);
    const ChatItem* chat = name.isEmpty() ? context.chat() : nullptr;
    if (!chat) {
        return name;
    }
    if (const ChatMemberItemModel* members = chat->memberModel()) {
        const int row = members->memberItemIndex(userName);
        name = row < 0 ? QString() : members->index(row).data(ChatMemberItemModel::DisplayNameRole).toString();
        if (!name.isEmpty() && name != userName) {
            return name;
        }
    }
    if (const MessageItemModel* messages = chat->messageModel()) {
        const int last = messages->rowCount() - 1;
        for (int row = last; row >= 0 && row > last - NameSearchRows; --row) {
            const QModelIndex index = messages->index(row);
            if (index.data(MessageItemModel::UserNameRole).toString() == userName) {
                name = index.data(MessageItemModel::DisplayNameRole).toString();
                if (!name.isEmpty() && name != userName) {
                    return name;
                }
            }
        }
    }
    return QString();
}

} // namespace

QPixmap AvatarProvider::requestPixmap(const QString& id, QSize* /*size*/, const QSize& requestedSize)
{
    const QString displayName = m_context ? knownName(*m_context, id) : QString();
    return PixmapManipulation::Downscale(AvatarStorage::instance()->userAvatar(id, displayName, requestedSize));
}

FileExtentionProvider::FileExtentionProvider()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
}

QPixmap FileExtentionProvider::requestPixmap(const QString& id, QSize* /*size*/, const QSize& requestedSize)
{
    QPixmap tile = AppUtils::Image::imageForExtention(id.isEmpty() ? QStringLiteral("?") : id);
    if (requestedSize.isValid() && !requestedSize.isEmpty()) {
        tile = tile.scaled(requestedSize * tile.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        tile.setDevicePixelRatio(AppUtils::Image::devicePixelRatio());
    }
    return PixmapManipulation::Downscale(tile);
}

MessageStatusProvider::MessageStatusProvider()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
}

std::pair<int, bool> MessageStatusProvider::parseId(const QString& id)
{
    // The leading "?" of the id belongs to a throw-away first item of this made-up URL.
    // The feed URI-encodes the id; the engine hands it over as it stands in the URL.
    const QUrlQuery query(QUrl(QStringLiteral("image://messagestatus/foo") + QUrl::fromPercentEncoding(id.toUtf8())));
    bool ok = false;
    int status = query.queryItemValue(QStringLiteral("status")).toInt(&ok, 10);
    if (!ok) {
        status = 0;
    }
    return { status, query.queryItemValue(QStringLiteral("selected")) == QLatin1String("true") };
}

namespace {

/// The theme colour of a status icon.
QColor statusColour(MessageStatus::Value status, bool selected)
{
    const ColorName role = selected            ? ColorName::FgSelected
        : status == MessageStatus::Value::Read ? ColorName::Accent
                                               : ColorName::TxtAlt;
    return ThemeManager::instance()->color(role);
}

} // namespace

namespace {

/// The status icons drawn, by what the drawing reads (status, selected, size, device pixel ratio
/// and the colour): every row with a status asks for one of a few, and drawing one reads and
/// renders its SVG. Kept for the process, so that the first feed of every new engine finds them
/// too (a handful per theme shown), and emptied when the application goes: no pixmap outlives it.
/// Pixmap providers are asked on the GUI thread only.
QHash<QString, QPixmap>& drawnStatusIcons()
{
    static QHash<QString, QPixmap>* const drawn = [] {
        qAddPostRoutine([] { drawnStatusIcons().clear(); });
        return new QHash<QString, QPixmap>;
    }();
    return *drawn;
}

} // namespace

QPixmap MessageStatusProvider::requestPixmap(const QString& id, QSize* /*size*/, const QSize& requestedSize)
{
    const auto [status, selected] = parseId(id);
    const auto value = static_cast<MessageStatus::Value>(status);
    const QString key = QStringLiteral("%1/%2/%3x%4/%5/%6")
                            .arg(status)
                            .arg(selected)
                            .arg(requestedSize.width())
                            .arg(requestedSize.height())
                            .arg(AppUtils::Image::devicePixelRatio())
                            .arg(statusColour(value, selected).rgba());
    QHash<QString, QPixmap>& drawn = drawnStatusIcons();
    auto found = drawn.constFind(key);
    if (found == drawn.cend()) {
        found = drawn.insert(key, PixmapManipulation::Downscale(indicator(value, selected, requestedSize)));
    }
    return found.value();
}

namespace {

QString templateFor(MessageStatus::Value status)
{
    switch (status) {
    case MessageStatus::Value::InProgress:
        return QStringLiteral(":/Forms/ChatV2/qml/resources/clock_template.svg");
    case MessageStatus::Value::Delivered:
        return QStringLiteral(":/Forms/ChatV2/qml/resources/single_checkmark_template.svg");
    case MessageStatus::Value::Received:
    case MessageStatus::Value::Read:
        return QStringLiteral(":/Forms/ChatV2/qml/resources/double_checkmark_template.svg");
    default:
        return {};
    }
}

/// Every fill and stroke of @p svg in @p color, with the matching opacity attribute.
QByteArray recolour(QByteArray svg, const QColor& color)
{
    QString text = QString::fromUtf8(svg);
    static const QRegularExpression attribute(QStringLiteral(R"re((fill|stroke)="([^"]*)")re"));
    const QString alpha = QString::number(color.alphaF(), 'g', 3);
    QString out;
    int last = 0;
    auto it = attribute.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out += text.midRef(last, match.capturedStart() - last);
        const QString kind = match.captured(1);
        if (match.captured(2) == QLatin1String("none")) {
            out += match.captured(0);
        } else {
            out += QStringLiteral("%1=\"%2\" %1-opacity=\"%3\"").arg(kind, color.name(QColor::HexRgb), alpha);
        }
        last = match.capturedEnd();
    }
    out += text.midRef(last);
    return out.toUtf8();
}

} // namespace

QPixmap MessageStatusProvider::indicator(MessageStatus::Value status, bool selected, const QSize& size)
{
    const QString path = templateFor(status);
    const double ratio = AppUtils::Image::devicePixelRatio();
    if (path.isEmpty()) {
        // A side the caller left free (0 or -1) is one pixel.
        QPixmap empty(QSize(qMax(1, size.width()), qMax(1, size.height())) * ratio);
        empty.fill(Qt::transparent);
        empty.setDevicePixelRatio(ratio);
        return empty;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QSvgRenderer renderer(recolour(file.readAll(), statusColour(status, selected)));
    QSize target = renderer.defaultSize();
    if (size.width() > 0 && size.height() > 0) {
        target.scale(size, Qt::KeepAspectRatio);
    } else if (size.height() > 0) {
        target = QSize(qRound(target.width() * double(size.height()) / target.height()), size.height());
    } else if (size.width() > 0) {
        target = QSize(size.width(), qRound(target.height() * double(size.width()) / target.width()));
    }
    QPixmap pixmap(target * ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}
