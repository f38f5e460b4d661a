#pragma once

// Stand-in of the tag chip of menus until the message tag widgets land: a checkable row
// with the tag's colour and title.

#include <QtGui/QColor>
#include <QtWidgets/QWidgetAction>

class MessageTagWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    MessageTagWidgetAction(const QColor& color, const QString& title, QObject* parent = nullptr);

    QColor color() const { return _color; }
    QString title() const { return _title; }
    void setHasTag(bool has);
    bool hasTag() const { return _hasTag; }

Q_SIGNALS:
    void clicked();

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    QColor _color;
    QString _title;
    bool _hasTag = false;
};
