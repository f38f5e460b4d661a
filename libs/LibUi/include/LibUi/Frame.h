/*
 * Keeps a widget's look in one Style value that can be read and set whole or field by field, with
 * each piece also a Qt property so that style sheets can reach it.
 */
#pragma once

#include <QtCore/QMetaType>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace LibUi {

/// A plain frame: background, border and rounded corners, settable from style
/// sheets through its properties ("qproperty-borderRadius: 8;").
class Frame : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        // The defaults are invisible: both colours have alpha 0 and the pen style is Qt::NoPen.
        QColor backgroundColor = QColor(0, 0, 0, 0);
        int borderRadius = 0;
        int borderWidth = 0;
        Qt::PenStyle borderStyle = Qt::NoPen;
        QColor borderColor = QColor(0, 0, 0, 0);
    };

private:
    // The type is spelled with its full scope because moc records it as text, which has to match
    // the name registered below.
    Q_PROPERTY(LibUi::Frame::Style style READ style WRITE setStyle)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(int borderRadius READ borderRadius WRITE setBorderRadius)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(Qt::PenStyle borderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)

public:
    explicit Frame(QWidget* parent = nullptr);
    ~Frame() override;

    // Returns a copy, so changing a field of the result leaves the frame as it was until
    // setStyle() gets it back.
    Style style() const { return m_style; }
    void setStyle(const Style& style);
    QColor backgroundColor() const { return m_style.backgroundColor; }
    void setBackgroundColor(const QColor& color);
    int borderRadius() const { return m_style.borderRadius; }
    void setBorderRadius(int radius);
    int borderWidth() const { return m_style.borderWidth; }
    void setBorderWidth(int width);
    Qt::PenStyle borderStyle() const { return m_style.borderStyle; }
    void setBorderStyle(Qt::PenStyle style);
    QColor borderColor() const { return m_style.borderColor; }
    void setBorderColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
};

} // namespace LibUi

// Has to stand at global scope after the complete type; it lets a Style travel in a QVariant, as
// property() and setProperty() need.
Q_DECLARE_METATYPE(LibUi::Frame::Style)
