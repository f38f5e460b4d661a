#pragma once

#include <QDir>
#include <QString>

/// The folder of every local database and of the accounts' server strings: the user's home
/// folder followed by "/.Maerlune/" (ends with a separator).
inline const QString DATABASE_DIR = QDir::homePath() + QStringLiteral("/.Maerlune/");
