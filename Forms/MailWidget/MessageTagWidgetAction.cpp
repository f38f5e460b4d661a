/*
 * Supplies a coloured label for each place that shows the action and passes the label's click on
 * as its own.
 */
#include "Forms/MailWidget/MessageTagWidgetAction.h"

#include "Forms/MailWidget/MailLabelWidget.h"

MessageTagWidgetAction::MessageTagWidgetAction(QColor tagColour, QString text, QWidget* parent)
    : QWidgetAction(parent)
    , _tagColour(std::move(tagColour))
    , _text(std::move(text))
{
}

QWidget* MessageTagWidgetAction::createWidget(QWidget* parent)
{
    auto* widget = new MailLabelWidget(_tagColour, _text, parent);
    connect(widget, &MailLabelWidget::clicked, this, &MessageTagWidgetAction::clicked);
    return widget;
}

void MessageTagWidgetAction::deleteWidget(QWidget* widget)
{
    // Deferred, so that the widget outlives a handler of its own signal that is still running.
    widget->deleteLater();
}

void MessageTagWidgetAction::setHasTag(bool hasTag)
{
    for (QWidget* widget : createdWidgets()) {
        // Widgets of another type are passed over.
        if (auto* label = qobject_cast<MailLabelWidget*>(widget))
            label->setChecked(hasTag);
    }
}
