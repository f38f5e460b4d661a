#pragma once

#include "Forms/UtilityClasses/WidgetItemDelegate.h"

/// Draws the date column of the message table (with the synchronisation state)
/// through one shared hidden form.
class MailsTableItemDateDelegate : public WidgetItemDelegate
{
    Q_OBJECT

public:
    explicit MailsTableItemDateDelegate(QObject* parent = nullptr);

    QWidget* createWidget(const QModelIndex& index) const override;
    void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
