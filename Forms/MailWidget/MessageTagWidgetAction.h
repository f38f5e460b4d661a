#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidgetAction>

/// A tag entry of a menu: shows a MailLabelWidget and forwards its clicks as
/// clicked() (the action is not triggered, so the menu stays open).
class MessageTagWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    MessageTagWidgetAction(QColor tagColour, QString text, QWidget* parent = nullptr);

    /// Shows or hides the check mark on every widget the action has made.
    void setHasTag(bool hasTag);

Q_SIGNALS:
    void clicked();

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;

private:
    QColor _tagColour;
    QString _text;
};
