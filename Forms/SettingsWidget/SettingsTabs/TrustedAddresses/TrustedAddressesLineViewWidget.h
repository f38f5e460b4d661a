#pragma once

#include <QtWidgets/QWidget>

class QFontIconButton;
class QLabel;

/// The view mode of a trusted-address line: the pattern with its edit and remove buttons.
class TrustedAddressesLineViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TrustedAddressesLineViewWidget(QWidget* parent = nullptr);

    QString pattern() const;
    void setPattern(const QString& pattern);

    QFontIconButton* editButton() const { return m_edit; }
    QFontIconButton* removeButton() const { return m_remove; }

Q_SIGNALS:
    void edit();
    void remove();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_domain = nullptr;
    QFontIconButton* m_edit = nullptr;
    QFontIconButton* m_remove = nullptr;
};
