#pragma once

#include "Forms/UtilityClasses/WidgetItemDelegate.h"

/// Draws the rows of the "Columns" layout through one shared hidden form.
class MailsListItemDelegate : public WidgetItemDelegate
{
    Q_OBJECT

public:
    explicit MailsListItemDelegate(QObject* parent = nullptr);

    /// True shows each message's sender, false its To recipients (sent mail, drafts).
    bool showSender = true;

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    QWidget* createWidget(const QModelIndex& index) const override;
    void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    /// Declared for a press on the star; nothing emits it yet.
    void favoriteClicked(const QModelIndex& index);

private:
    QRect _favoriteRect;
};
