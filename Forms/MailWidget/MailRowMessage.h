#pragma once

#include <QtCore/QModelIndex>
#include <QtCore/QSharedPointer>

namespace Kestrune::Mail {
class EMail;
}

namespace MailRowLook {
/// The message of a list row: role 257, or role 258 (with its parts) for an invitation.
QSharedPointer<Kestrune::Mail::EMail> rowMessage(const QModelIndex& index);
/// The message of a table cell: role 257 only.
QSharedPointer<Kestrune::Mail::EMail> cellMessage(const QModelIndex& index);
} // namespace MailRowLook
