#pragma once

#include <LibFontAwesome/Glyph.h>
#include <QtWidgets/QWidget>

class Ui_SectionButton;

/// The row-shaped button of the information panels: a glyph, a title and a right-hand
/// chevron, 40 px high. Every mouse press clicks it. The panels style it by object names
/// ("lblIcon", "lblTitle", "lblRightIcon", "frame") and the property "drawBorder".
class SectionButton : public QWidget
{
    Q_OBJECT

public:
    explicit SectionButton(QWidget* parent = nullptr);
    SectionButton(LibFontAwesome::Glyph icon, const QString& text, QWidget* parent = nullptr);
    ~SectionButton() override;

    void setIcon(LibFontAwesome::Glyph glyph);
    void setIconSize(const QSize& size);
    void setText(const QString& text);
    QString text() const;
    void setRightIcon(LibFontAwesome::Glyph glyph);
    void setRightIconSize(const QSize& size);
    void setRightIconVisible(bool visible);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Ui_SectionButton* ui;
};
