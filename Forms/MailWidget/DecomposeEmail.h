#pragma once

#include "Mail/EMail.h"
#include "Mail/MIME.h"
#include "Types/Mail/Address.h"

#include <QtCore/QString>
#include <QtCore/QVector>

#include <tuple>

/// A message split into what the task composer takes: folder name, UID, subject, body as
/// plain text (from its HTML part, else its plain-text part; empty without either), participants (sender, then To, Cc
/// and Bcc, duplicates kept) and attachment parts.
std::tuple<QString, int, QString, QString, QVector<Kestrune::Mail::Address>, QVector<Kestrune::Mail::MIME>>
DecomposeEmail(const Kestrune::Mail::EMail& email);
