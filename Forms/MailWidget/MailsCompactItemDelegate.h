#pragma once

#include "Forms/UtilityClasses/WidgetItemDelegate.h"

/// Draws the rows of the "Compact" layout through one shared hidden form.
class MailsCompactItemDelegate : public WidgetItemDelegate
{
    Q_OBJECT

public:
    explicit MailsCompactItemDelegate(QObject* parent = nullptr);

    /// True shows each message's sender, false its To recipients (sent mail, drafts).
    bool showSender = true;

    QWidget* createWidget(const QModelIndex& index) const override;
    void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
