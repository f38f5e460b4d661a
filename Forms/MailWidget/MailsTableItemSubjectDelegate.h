#pragma once

#include "Forms/UtilityClasses/WidgetItemDelegate.h"

/// Draws the subject column of the message table through one shared hidden form.
class MailsTableItemSubjectDelegate : public WidgetItemDelegate
{
    Q_OBJECT

public:
    explicit MailsTableItemSubjectDelegate(QObject* parent = nullptr);

    QWidget* createWidget(const QModelIndex& index) const override;
    void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
