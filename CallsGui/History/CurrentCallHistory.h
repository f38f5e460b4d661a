#pragma once

#include <QObject>

class CallHistoryModel;

/// The current account's call history model and its count of unseen missed calls (the call
/// history's badge), kept without the page: the main window makes one at start and the call
/// history page, made when first shown, shows its model. A page made without one makes its own.
class CurrentCallHistory : public QObject
{
    Q_OBJECT

public:
    explicit CurrentCallHistory(QObject* parent = nullptr);
    ~CurrentCallHistory() override;

    /// The current account's history; null without an account, or for one without calls.
    CallHistoryModel* model() const { return m_model; }
    int missedCalls() const;

Q_SIGNALS:
    /// The current account changed: model() is another one (the old one is deleted later).
    void modelChanged();
    void missedCallsChanged(int count);

private:
    void followCurrentAccount();

    CallHistoryModel* m_model = nullptr;
};
