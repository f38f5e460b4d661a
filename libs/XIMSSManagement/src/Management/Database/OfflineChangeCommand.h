#pragma once

#include "OfflineChange.h"

#include <QSharedPointer>

/// What the journal engine (OfflineChangeReplay) needs of a command it rebuilds from a journal
/// row: the row attached, and a run. The account layer's offline-capable command is one; the
/// engine knows nothing else of it.
///
/// A command attached to its row is not journalled again: its success removes that row and
/// its lasting refusal stores the server's error in it (OfflineJournal::bookSuccess and
/// bookRefusal). A command ends itself: the engine never deletes one.
class OfflineChangeCommand
{
public:
    virtual ~OfflineChangeCommand();

    /// Attaches the journal row that the command carries out.
    virtual void setOfflineChange(QSharedPointer<OfflineChange> change) = 0;
    /// Runs the command: sent when the account is signed in, otherwise left for the next replay.
    virtual void exec() = 0;
    /// Called by a replay after its caller connected to the command (and before the command
    /// runs): the command's end comes after those receivers have heard its outcome, so that a
    /// caller that starts the rows waiting behind a command at its end has first seen what its
    /// success changed. Nothing to do for a command that tells no outcome.
    virtual void endAfterConnectedSlots() { }
};
