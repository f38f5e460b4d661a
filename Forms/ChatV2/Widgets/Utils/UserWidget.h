#pragma once

#include <QWidget>

class QLabel;
class QFrame;
class QStyleOptionViewItem;

class Ui_UserWidget
{
public:
    void setupUi(QWidget* widget);

    QLabel* lblAvatar = nullptr;
    QFrame* frame = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblSubtitle = nullptr;
};

/// The row widget of the chat and contact pickers: avatar, title and subtitle.
class UserWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UserWidget(QWidget* parent = nullptr);
    ~UserWidget() override;

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setAvatar(const QPixmap& avatar);
    /// Styles the row for the view state; @p last is true for the list's last row.
    void setStyleOption(bool last, const QStyleOptionViewItem& option);

    const Ui_UserWidget& ui() const { return *m_ui; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui_UserWidget* m_ui;
};
