#include "LibUi/SvgIconEngine.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtSvg/QSvgRenderer>

#include <utility>

#include "LibUi/PainterHighQualityEnabler.h"
#include "LibUi/PainterStateSaver.h"

namespace LibUi {

SvgIconEngine::SvgIconEngine(QByteArray svg, QHash<IconMode, QColor> colors)
    : AbstractIconEngine(std::move(colors))
    , m_svg(std::move(svg))
{
}

SvgIconEngine::SvgIconEngine(const QString& path, QHash<IconMode, QColor> colors)
    : AbstractIconEngine(std::move(colors))
    , m_svg(readSvgFile(path))
{
}

QByteArray SvgIconEngine::readSvgFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Failed to open file" << path << "due to" << file.errorString();
        return QByteArray();
    }
    return file.readAll();
}

void SvgIconEngine::paint(QPainter& painter, const QRect& rect, IconMode mode, int size) const
{
    PainterStateSaver saver(painter);
    PainterHighQualityEnabler quality(painter);

    QSvgRenderer renderer(m_svg);
    const QSize defaultSize = renderer.defaultSize();
    const int width
        = defaultSize.height() > 0 ? int(float(defaultSize.width()) / float(defaultSize.height()) * float(size)) : 0;
    if (width <= 0 || size <= 0)
        return;

    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(qRound(width * ratio), qRound(size * ratio));
    pixmap.fill(Qt::transparent);
    {
        QPainter pixmapPainter(&pixmap);
        pixmapPainter.setRenderHints(
            QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        renderer.render(&pixmapPainter);
        pixmapPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        pixmapPainter.fillRect(pixmap.rect(), colorForMode(mode));
    }
    pixmap.setDevicePixelRatio(ratio);

    const int x = (rect.left() + rect.right()) / 2 - (width - 1) / 2;
    const int y = (rect.top() + rect.bottom()) / 2 - (size - 1) / 2;
    painter.drawPixmap(QPoint(x, y), pixmap);
}

} // namespace LibUi
