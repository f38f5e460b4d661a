#pragma once

#include <QtGlobal>

namespace XimssTest {

struct Account;

/// Fills @p account's file storage with @p count small files in a tree of 20 folders with
/// 10 sub-folders each ("dirN/subM/fileK.dat"), the same tree for the same @p seed: the
/// load of a large storage for tests and benchmarks. Files already stored stay.
void generateFileTree(Account& account, int count, quint32 seed = 1);

} // namespace XimssTest
