#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "LibUi/AbstractIconEngine.h"

namespace LibUi {

// Paints an SVG document recoloured with the state's colour: every pixel keeps
// its alpha and takes the colour. The picture is `size` logical pixels high at
// the document's own aspect ratio, centred in the rectangle and not scaled to
// it. Nothing is cached: every paint renders the document again.
class SvgIconEngine : public AbstractIconEngine
{
public:
    SvgIconEngine(QByteArray svg, QHash<IconMode, QColor> colors);
    // Reads the file (a resource path as a rule); an unreadable file leaves an
    // empty document, which paints nothing.
    SvgIconEngine(const QString& path, QHash<IconMode, QColor> colors);

    const QByteArray& svg() const { return m_svg; }

    void paint(QPainter& painter, const QRect& rect, IconMode mode, int size) const override;

    static QByteArray readSvgFile(const QString& path);

private:
    QByteArray m_svg;
};

} // namespace LibUi
