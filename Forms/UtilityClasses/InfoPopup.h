#pragma once

#include <LibFontAwesome/Glyph.h>
#include <QtWidgets/QWidget>
#include <memory>

class QFontIconLabel;
class QHBoxLayout;
class QLabel;

/// The form of InfoPopup.
class Ui_InfoPopup
{
public:
    void setupUi(QWidget* widget);

    QHBoxLayout* horizontalLayout = nullptr;
    QFontIconLabel* lblIcon = nullptr;
    QLabel* lblText = nullptr;
};

/// A strip 36 pixels high with an icon and a short plain text ("Link Copied").
class InfoPopup : public QWidget
{
    Q_OBJECT

public:
    explicit InfoPopup(QWidget* parent = nullptr);
    ~InfoPopup() override;

    void setText(const QString& text);
    void setIcon(LibFontAwesome::Glyph glyph);
    QSize sizeHint() const override;
    const Ui_InfoPopup& form() const { return *ui; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui_InfoPopup> ui;
};
