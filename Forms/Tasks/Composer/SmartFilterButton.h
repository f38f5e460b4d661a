#pragma once

// The checkable button of the task page's preset filters: an icon-font glyph and a caption on
// a strip that is "bg-medium" at rest, "accent-20" under the mouse and "accent" when checked.
// 32 pixels high. The colours are read once, when it is made.

#include <LibFontAwesome/Glyph.h>

#include <QAbstractButton>
#include <QColor>

namespace TasksUi {

class SmartFilterButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SmartFilterButton(QWidget* parent = nullptr);

    void setIconCode(LibFontAwesome::Glyph glyph);
    bool hasIconCode() const { return m_hasIcon; }
    /// The background for the button's state now.
    QColor backgroundColor(bool hovered) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LibFontAwesome::Glyph m_iconCode {};
    bool m_hasIcon = false;
    QColor m_color;
    QColor m_hoverColor;
    QColor m_checkedColor;
};

} // namespace TasksUi
