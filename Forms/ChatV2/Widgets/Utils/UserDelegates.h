#pragma once

// Rows of the chat module's small lists drawn with a UserWidget: mention hints (members),
// the chat picker (chats) and contact rows (contacts).

#include "Forms/UtilityClasses/WidgetItemDelegate.h"

class ChatHintItemDelegate : public WidgetItemDelegate
{
    Q_OBJECT

public:
    explicit ChatHintItemDelegate(QObject* parent = nullptr);

    QWidget* createWidget(const QModelIndex& index) const override;
    void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class GenericUserChatDelegate : public WidgetItemDelegate
{
    Q_OBJECT

public:
    explicit GenericUserChatDelegate(QObject* parent = nullptr);

    QWidget* createWidget(const QModelIndex& index) const override;
    void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// Rows of contacts: a QSharedPointer<Peer> at user role + 1.
class GenericUserContactDelegate : public WidgetItemDelegate
{
public:
    explicit GenericUserContactDelegate(QObject* parent = nullptr);

    QWidget* createWidget(const QModelIndex& index) const override;
    void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
