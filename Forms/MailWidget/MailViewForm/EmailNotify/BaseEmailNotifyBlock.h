#pragma once

// Stand-in of the notice-block base: an icon, a title line and a text line, and
// notifyFinished(), after which the block hides itself and goes.

#include <QtWidgets/QFrame>

class QLabel;

class BaseEmailNotifyBlock : public QFrame
{
    Q_OBJECT

public:
    explicit BaseEmailNotifyBlock(QWidget* parent = nullptr);

    /// Both texts are shown as plain text; an empty one is hidden.
    void setText(const QString& title, const QString& text);
    QString title() const;
    QString text() const;

Q_SIGNALS:
    void notifyFinished();

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_text;
};
