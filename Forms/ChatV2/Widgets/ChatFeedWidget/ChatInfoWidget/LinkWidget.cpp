/*
 * Builds one entry of a link list from a message: a letter tile, a title, an optional description
 * and a clickable line per link. The constructor does all of this, and only the border can be
 * switched later. Static helpers, which need no widget, collect the links, cut the title out of
 * the first one and decide whether the text adds anything to them. A click carries the full link
 * to openLink, which checks the scheme before the global handler gets the URL.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/LinkWidget.h"

#include "Forms/UtilityClasses/QLabelClickable.h"
#include "SDK/GlobalUrlHandler.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace internal {

/// A link line: one line, elided at its right end to the width it gets, never widening the
/// panel.
class ElidableLabel : public QLabelClickable
{
public:
    using QLabelClickable::QLabelClickable;

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The hint is capped at the present width: a text of 500 px in a label of 300 px asks for
        // 300. The layout therefore never has to grow for a long link.
        return QSize(std::min(metrics.horizontalAdvance(text()), width()), metrics.height());
    }
    QSize minimumSizeHint() const override
    {
        // One line height in both directions is enough as a minimum, so the layout may make the
        // label far narrower than its text.
        const int line = QFontMetrics(font()).height();
        return QSize(line, line);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Only the painted string is shortened. text() keeps the whole link.
        const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width());
        style()->drawItemText(&painter, rect(), int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
    void resizeEvent(QResizeEvent* event) override
    {
        // sizeHint depends on the current width, so the layout has to be told that the earlier
        // hint no longer holds.
        updateGeometry();
        QLabelClickable::resizeEvent(event);
    }
};

} // namespace internal

namespace {

QFont openSans(int weight)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(14);
    font.setWeight(weight);
    return font;
}

QPixmap letterTile(const QString& host)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is made in device pixels and drawn in logical ones. At a ratio of 1.5 it has 60 x
    // 60 pixels, while the painter still works in a square of 40 x 40. The ratio has to be set
    // before the painter is opened.
    const int side = int(std::lround(40 * ratio));
    QPixmap tile(side, side);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeManager::instance()->color(ColorName::TxtAlt10));
    painter.drawRoundedRect(QRectF(0, 0, 40, 40), 8, 8);
    // Without a host the tile stays a blank square. "example.org" gives "E".
    if (!host.isEmpty()) {
        painter.setFont(openSans(57));
        painter.setPen(ThemeManager::instance()->color(ColorName::TxtMain));
        painter.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, host.left(1).toUpper());
    }
    return tile;
}

} // namespace

LinkWidget::LinkWidget(const ChatV2::Message& message, QWidget* parent)
    : QWidget(parent)
    , m_opener(parent)
{
    setObjectName(QStringLiteral("linkWidget"));
    // As high as its lines: a short page keeps its entries together at the top.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    const QStringList links = linksOf(message);
    // Title and tile letter come from the first link only. A message without links gives an empty
    // title and a blank tile.
    const QString host = links.isEmpty() ? QString() : hostText(links.first());
    ThemeManager* theme = ThemeManager::instance();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* left = new QHBoxLayout;
    left->setContentsMargins(0, 4, 0, 0);
    auto* tile = new QLabel(this);
    tile->setObjectName(QStringLiteral("letterTile"));
    tile->setFixedSize(40, 40);
    tile->setPixmap(letterTile(host));
    left->addWidget(tile, 0, Qt::AlignTop | Qt::AlignHCenter);
    row->addLayout(left);

    m_column = new QFrame(this);
    m_column->setObjectName(QStringLiteral("linkColumn"));
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(2);
    row->addWidget(m_column, 1);

    m_title = new QLabel(host, m_column);
    m_title->setObjectName(QStringLiteral("linkTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(openSans(57));
    m_title->setStyleSheet(QStringLiteral("color: %1").arg(theme->colorString(ColorName::TxtMain, false)));
    column->addWidget(m_title);

    // Without a description the member stays null, which description() turns into an empty string.
    if (hasDescription(message)) {
        m_description = new QLabel(message.body, m_column);
        m_description->setObjectName(QStringLiteral("linkDescription"));
        // The text comes from a chat message. Plain text keeps markup in it from being
        // interpreted.
        m_description->setTextFormat(Qt::PlainText);
        m_description->setWordWrap(true);
        m_description->setFont(openSans(QFont::Normal));
        // The limit is computed from the label's font, so the font has to be set first. Text
        // beyond two lines is cut off.
        m_description->setMaximumHeight(2 * QFontMetrics(m_description->font()).lineSpacing());
        m_description->setStyleSheet(
            QStringLiteral("color: %1; font-size: 14px").arg(theme->colorString(ColorName::TxtAlt, false)));
        column->addWidget(m_description);
    }

    for (const QString& link : links) {
        auto* line = new internal::ElidableLabel(m_column);
        line->setObjectName(QStringLiteral("linkLine"));
        line->setTextFormat(Qt::PlainText);
        line->setText(link);
        line->setUnderlineOnHover(true);
        line->setCursor(Qt::PointingHandCursor);
        line->setFont(openSans(QFont::Normal));
        line->setStyleSheet(QStringLiteral("color: %1").arg(theme->colorString(ColorName::Link, false)));
        line->setFixedHeight(QFontMetrics(line->font()).height());
        // The handler keeps its own copy of the link, so a click opens the whole address even when
        // the line shows it shortened.
        connect(line, &QLabelClickable::clicked, this, [this, link] { openLink(link); });
        column->addWidget(line);
        m_links << line;
    }
    setDrawBorder(true);
}

QStringList LinkWidget::linksOf(const ChatV2::Message& message)
{
    QStringList links;
    for (const ChatV2::TextObject& object : message.objects) {
        if (object.type == ChatV2::TextObject::link) {
            // Duplicates are kept: a link that occurs twice in the message gets two lines.
            links << object.src;
        }
    }
    return links;
}

QString LinkWidget::hostText(const QString& link)
{
    static const QRegularExpression scheme(QStringLiteral("((ftp|http|https)://(www.)?)?"));
    static const QRegularExpression path(QStringLiteral("(/.*)?"));
    QString host = link;
    host.replace(scheme, QString());
    host.replace(path, QString());
    return host;
}

bool LinkWidget::hasDescription(const ChatV2::Message& message)
{
    if (message.body.isEmpty()) {
        return false;
    }
    QByteArray bytes = message.body.toUtf8();
    // From the last to the first, so that the earlier ranges stay where they were.
    QList<ChatV2::TextObject> objects = message.objects;
    std::sort(objects.begin(), objects.end(),
        [](const ChatV2::TextObject& a, const ChatV2::TextObject& b) { return a.offset > b.offset; });
    for (const ChatV2::TextObject& object : qAsConst(objects)) {
        // Ranges from outside: only those inside the body are cut.
        if (object.offset < 0 || object.length <= 0 || object.offset > bytes.size()
            || object.length > bytes.size() - object.offset) {
            // The length is compared with what remains after the offset, because the sum of the
            // two could overflow.
            continue;
        }
        bytes.remove(int(object.offset), int(object.length));
    }
    // Only white space left over counts as no description.
    return !QString::fromUtf8(bytes).trimmed().isEmpty();
}

bool LinkWidget::isOpenableLink(const QUrl& url)
{
    static const QStringList schemes { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
        QStringLiteral("ftps"), QStringLiteral("mailto"), QStringLiteral("xmpp") };
    // Anything outside the list is refused, including an address without a scheme, whose scheme is
    // empty.
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

QString LinkWidget::title() const
{
    return m_title->text();
}

QString LinkWidget::description() const
{
    return m_description ? m_description->text() : QString();
}

void LinkWidget::setDrawBorder(bool draw)
{
    m_drawBorder = draw;
    // The selector names the frame by its object name, so the border does not spread to the labels
    // inside it.
    m_column->setStyleSheet(draw ? QStringLiteral("QFrame#linkColumn { border: none; border-bottom: 1px solid %1; }")
                                       .arg(ThemeManager::instance()->colorString(ColorName::FgLine, false))
                                 : QStringLiteral("QFrame#linkColumn { border: none; }"));
    update();
}

void LinkWidget::openLink(const QString& link)
{
    const QUrl url(link, QUrl::TolerantMode);
    if (!isOpenableLink(url)) {
        // The log gets the scheme only, not the address from the message.
        qWarning().noquote() << "Chat links: refused to open a link of the scheme" << url.scheme();
        return;
    }
    // The opener is the parent given at construction, held by a guarded pointer, so null is passed
    // once that widget is gone.
    GlobalUrlHandler::OpenUrl(url, m_opener.data());
}
