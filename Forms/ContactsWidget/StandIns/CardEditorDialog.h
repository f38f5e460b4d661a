#pragma once

// Stand-in of the contact card editor until the contacts page module provides it: a dialog
// with the card's name that saves or cancels.

#include "Types/Contacts/Peer.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QDialog>

class CardEditorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CardEditorDialog(QWidget* parent = nullptr);
    void setExtendedPeer(const Peer& peer);
};
