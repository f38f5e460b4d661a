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

    /// Edits the account owner's own card @p card in a modal editor over @p parent. Writing
    /// the own card to the server comes with the contacts module; until then a saved edit is
    /// refused openly rather than dropped without a word. True when the editor was saved.
    static bool editOwnCard(QWidget* parent, const Peer& card);
};
