#pragma once

// The small rounded pill that shows one field of a task (deadline, assignee, status, task
// list): an optional image (an icon-font glyph or a 16 x 16 pixmap), a title, optionally ": "
// and values in medium weight, and optionally a trailing control, a cross that clears the
// values or a caret that asks for a drop-down. It paints itself and only reports what the
// user did; its owner opens menus and sets new values. Always 28 pixels high.
//
// Title and values are text: they are escaped before the badge lays them out as rich text.

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <tuple>
#include <variant>

class QTextDocument;

namespace TasksUi {

class BadgeWidget : public QWidget
{
    Q_OBJECT

public:
    enum ControlBehaviour { None = 0, Clear = 1, DropDown = 2 };
    Q_ENUM(ControlBehaviour)

    struct GlyphImage
    {
        LibFontAwesome::Style style;
        LibFontAwesome::Glyph glyph;
        QColor color;
    };
    using ControlIcon = std::tuple<LibFontAwesome::Style, LibFontAwesome::Glyph, QColor>;

    static constexpr QSize ImageSize { 16, 16 };

    explicit BadgeWidget(QWidget* parent = nullptr);
    BadgeWidget(QString title, QWidget* parent);
    BadgeWidget(LibFontAwesome::Glyph glyph, QString title, QWidget* parent);
    ~BadgeWidget() override;

    void setIcon(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, const QColor& color);
    /// Light style in the theme's "txt-alt".
    void setIcon(LibFontAwesome::Glyph glyph);
    void setIcon(LibFontAwesome::Glyph glyph, const QColor& color);
    /// Scaled to 16 x 16 unless it has that size.
    void setPixmap(const QPixmap& pixmap);
    void setTitle(QString title);
    QString title() const { return m_title; }
    void setValue(QString value);
    void addValue(QString value);
    void removeValue(const QString& value);
    void clearValues();
    QStringList values() const { return m_values; }
    void setControlBehavior(ControlBehaviour behaviour);
    ControlBehaviour controlBehaviour() const { return m_controlBehaviour; }
    void setClearControlAlwaysVisible(bool visible);

    /// The rich text the badge lays out.
    QString computedText() const;
    std::optional<ControlIcon> computedControlIcon() const;
    /// Whether @p point (widget coordinates, edges included) lies on the trailing control.
    bool hitTestControl(const QPoint& point) const;
    QRect controlRect() const { return m_controlRect; }
    bool hasPixmap() const { return m_image && std::holds_alternative<QPixmap>(*m_image); }
    std::optional<GlyphImage> glyphImage() const;
    QPixmap pixmap() const { return hasPixmap() ? std::get<QPixmap>(*m_image) : QPixmap(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();
    void dropDownRequest();
    void clearRequest();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initTextDocument();
    void changed();
    void paintBackground(QPainter& painter);
    void paintImage(QPainter& painter, QRect& running);
    void paintText(QPainter& painter, QRect& running);
    void paintControl(QPainter& painter);

    std::optional<std::variant<GlyphImage, QPixmap>> m_image;
    QString m_title;
    QStringList m_values;
    ControlBehaviour m_controlBehaviour = None;
    mutable QRect m_controlRect;
    bool m_clearControlAlwaysVisible = false;
    QTextDocument* m_document;
};

} // namespace TasksUi
