/*
 * Turns SVG text into recoloured pixmaps for tool buttons and into plain ones for labels. A
 * document given to setIcon is stored unchanged in the settings of one state; createIcon recolours
 * a copy for each row of the state table and renders it, so a new colour never needs a new
 * document. The toolbar variant adds accent colours to that path, while the label renders its
 * document with the colours it came with.
 */
#include "Forms/UtilityClasses/SvgIconButton.h"

#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

namespace UtilityClasses {

QByteArray RecolorSvg(const QByteArray& svg, const QColor& color)
{
    // The search covers only the bytes before the first NUL; whatever follows is carried over
    // unchanged by the final append.
    const int nul = svg.indexOf('\0');
    const QByteArray head = nul < 0 ? svg : svg.left(nul);
    // Latin-1 maps each byte to one character, so match offsets in the text are also byte offsets
    // in head. Decoding as UTF-8 would shift them after the first multi-byte character, and the
    // slices below would be cut in the wrong places.
    const QString text = QString::fromLatin1(head);
    // One attribute value only: a greedy match would run to the line's last
    // quote and swallow every attribute between.
    static const QRegularExpression expression(QStringLiteral("(fill|stroke)=\"(#[^\"]*)\""));
    // One pass, each match replaced where it stands: replacing every occurrence
    // of a match's text again and again would give an attribute that repeats a
    // colour already written (the same colour, or another match's) a second
    // opacity attribute, and such a document no longer renders.
    QByteArray result;
    result.reserve(svg.size() + 64);
    int copied = 0;
    QRegularExpressionMatchIterator matches = expression.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result.append(head.mid(copied, match.capturedStart(0) - copied));
        const QString name = match.captured(1);
        // name() gives #rrggbb without the alpha, hence the second attribute: with opaque red,
        // fill="#000" becomes fill="#ff0000" fill-opacity="1".
        result.append(QStringLiteral("%1=\"%2\" %1-opacity=\"%3\"")
                          .arg(name, color.name(), QString::number(color.alphaF(), 'g', 6))
                          .toUtf8());
        copied = match.capturedEnd(0);
    }
    result.append(svg.mid(copied));
    return result;
}

QPixmap RenderSvg(const QByteArray& svg)
{
    QSvgRenderer renderer(svg);
    const double ratio = AppUtils::Image::devicePixelRatio();
    const QSize size = renderer.defaultSize();
    // A 24 x 24 document at ratio 1.5 gets 36 x 36 device pixels; the ratio set at the end makes
    // it count as 24 x 24 again in layouts.
    QPixmap pixmap(qRound(size.width() * ratio), qRound(size.height() * ratio));
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace UtilityClasses

SvgIconButton::IconSettings::IconSettings(const QByteArray& svg)
    : m_svg(svg)
{
}

// Duplicates the argument, not this object; null or settings of another type fail the assertion
// and give null.
BaseIconSettings* SvgIconButton::IconSettings::copy(BaseIconSettings* other)
{
    auto* source = dynamic_cast<IconSettings*>(other);
    LibAssertion::Assert(source != nullptr, "iconSettings", LIBASSERTION_LOCATION);
    if (!source)
        return nullptr;
    return new IconSettings(*source);
}

SvgIconButton::SvgIconButton(QWidget* parent)
    : AbstractIconToolButton(parent)
{
}

void SvgIconButton::setIcon(IconState state, const QByteArray& svg)
{
    auto* settings = dynamic_cast<IconSettings*>(settingsOf(state));
    if (!settings) {
        settings = new IconSettings(svg);
        setSettings(state, settings);
    }
    settings->setIconSvg(svg);
    // The button has one icon size, so the document set last decides it for every state.
    setIconSize(QSvgRenderer(svg).defaultSize());
    updateButtonIcons();
}

void SvgIconButton::setIcon(IconState state, const QString& path)
{
    setIcon(state, AppUtils::FileSystem::rawFileContent(path));
}

void SvgIconButton::setIcon(const QByteArray& svg)
{
    setIcon(Normal, svg);
}

void SvgIconButton::setIcon(const QString& path)
{
    setIcon(Normal, path);
}

QIcon SvgIconButton::createIcon(BaseIconSettings* base, QIcon::State state)
{
    auto* settings = dynamic_cast<IconSettings*>(base);
    LibAssertion::Assert(settings != nullptr, "iconSettings", LIBASSERTION_LOCATION);
    if (!settings)
        return {};
    QIcon icon;
    for (const IconStateColor& row : _iconStates)
        icon.addPixmap(
            UtilityClasses::RenderSvg(UtilityClasses::RecolorSvg(settings->iconSvg(), colorFor(*settings, row))),
            row.mode, state);
    return icon;
}

ToolBarSvgIconButton::ToolBarSvgIconButton(QWidget* parent)
    : SvgIconButton(parent)
{
}

void ToolBarSvgIconButton::setIcon(const QString& path)
{
    SvgIconButton::setIcon(Normal, path);
    setIconColors();
}

void ToolBarSvgIconButton::setIcon(const QByteArray& svg)
{
    SvgIconButton::setIcon(Normal, svg);
    setIconColors();
}

void ToolBarSvgIconButton::setIconColors()
{
    // The accent is read from the theme at the moment of the call.
    const QColor accent = ThemeManager::instance()->color(ColorName::Accent);
    setHoverIconColor(accent);
    setPressedIconColor(accent);
    setCheckedIconColor(accent);
}

SvgLabel::SvgLabel(QWidget* parent)
    : QLabel(parent)
{
}

void SvgLabel::setSvg(const QByteArray& svg)
{
    setPixmap(UtilityClasses::RenderSvg(svg));
}
