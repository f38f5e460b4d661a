#pragma once

// Stand-in of the row delegate of the compact layout until the list group provides it.

#include "MailsListItemDelegate.h"

class MailsCompactItemDelegate : public MailsListItemDelegate
{
    Q_OBJECT

public:
    explicit MailsCompactItemDelegate(QObject* parent = nullptr)
        : MailsListItemDelegate(parent)
    {
        m_compact = true;
    }
};
