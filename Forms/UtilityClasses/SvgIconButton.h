#pragma once

#include "Forms/UtilityClasses/AbstractIconToolButton.h"

#include <QtCore/QByteArray>
#include <QtWidgets/QLabel>

namespace UtilityClasses {

/// The document with every fill and stroke colour written as "#…" replaced by
/// @p color, each followed by its "-opacity" attribute with the colour's alpha.
/// Named colours, "none" and references (url(#…)) are left alone; only the
/// value inside one pair of quotes is matched, so one-line documents keep
/// their other attributes.
QByteArray RecolorSvg(const QByteArray& svg, const QColor& color);

/// The whole document rendered into a transparent pixmap at its default size
/// and the program's device pixel ratio.
QPixmap RenderSvg(const QByteArray& svg);

} // namespace UtilityClasses

/// The tool button whose state icons are SVG documents recoloured per state
/// (palette colours until a colour is set). Setting a document also sets the
/// button's icon size to the document's default size.
class SvgIconButton : public AbstractIconToolButton
{
    Q_OBJECT

public:
    class IconSettings : public BaseIconSettings
    {
    public:
        explicit IconSettings(const QByteArray& svg);
        BaseIconSettings* copy(BaseIconSettings* other) override;

        QByteArray iconSvg() const { return m_svg; }
        void setIconSvg(const QByteArray& svg) { m_svg = svg; }

    private:
        QByteArray m_svg;
    };

    explicit SvgIconButton(QWidget* parent = nullptr);

    using AbstractIconToolButton::setIcon;
    void setIcon(IconState state, const QByteArray& svg);
    /// Reads the whole file (a resource path as a rule); an unreadable file gives an empty document.
    void setIcon(IconState state, const QString& path);
    void setIcon(const QByteArray& svg);
    void setIcon(const QString& path);

protected:
    QIcon createIcon(BaseIconSettings* settings, QIcon::State state) override;
};

/// The SVG toolbar button: the accent colour when hovered, pressed and checked.
class ToolBarSvgIconButton : public SvgIconButton
{
    Q_OBJECT

public:
    explicit ToolBarSvgIconButton(QWidget* parent = nullptr);

    using SvgIconButton::setIcon;
    void setIcon(const QString& path);
    void setIcon(const QByteArray& svg);
    void setIconColors();
};

/// A label that shows an SVG document sharply at the screen's pixel ratio.
class SvgLabel : public QLabel
{
    Q_OBJECT

public:
    explicit SvgLabel(QWidget* parent = nullptr);

    void setSvg(const QByteArray& svg);
};
