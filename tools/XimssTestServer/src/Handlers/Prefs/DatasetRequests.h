#pragma once

#include <QJsonObject>

namespace XimssTest {

class HandlerTable;
struct Account;

/// The account's datasets: "datasetListSubsets", "datasetList", "datasetSet", "datasetDelete"
/// and "datasetRemove".
void registerDatasetRequests(HandlerTable& table);

/// Reads the fixture's "datasets" of an account: dataset name to entry name to an object of
/// keys and values.
void loadDatasetFixture(const QJsonObject& object, Account& account);

} // namespace XimssTest
