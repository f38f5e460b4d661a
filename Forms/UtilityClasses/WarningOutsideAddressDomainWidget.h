#pragma once

#include <QtWidgets/QWidget>

class QFontIconButton;
class QLabel;

/// The yellow banner telling that some addresses lie outside the user's domain. Its
/// owner decides when it shows and hides it when it reports closed().
class WarningOutsideAddressDomainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WarningOutsideAddressDomainWidget(QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_text; }
    QFontIconButton* closeButton() const { return m_closeButton; }

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
    QFontIconButton* m_closeButton;
};
