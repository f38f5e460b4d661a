#include "MailWidget/MessageTagWidgetAction.h"

#include <QtWidgets/QCheckBox>

MessageTagWidgetAction::MessageTagWidgetAction(const QColor& color, const QString& title, QObject* parent)
    : QWidgetAction(parent)
    , _color(color)
    , _title(title)
{
    // The title comes from the account's settings: it is shown as plain text.
    setText(title);
    setCheckable(true);
}

void MessageTagWidgetAction::setHasTag(bool has)
{
    _hasTag = has;
    setChecked(has);
}

QWidget* MessageTagWidgetAction::createWidget(QWidget* parent)
{
    auto* box = new QCheckBox(_title, parent);
    box->setChecked(_hasTag);
    box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(_color.name()));
    connect(box, &QCheckBox::clicked, this, &MessageTagWidgetAction::clicked);
    connect(this, &QAction::toggled, box, &QCheckBox::setChecked);
    return box;
}
