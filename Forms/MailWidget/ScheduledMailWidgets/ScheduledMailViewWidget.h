#pragma once

#include "Mail/EMail.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class PrimaryButton;
class QHBoxLayout;
class QLabel;
class SvgLabel;
class ThemeManager;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The form of the scheduled-mail banner.
class Ui_ScheduledMailViewWidget
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    SvgLabel* labelIcon = nullptr;
    QLabel* labelSheduledInfo = nullptr;
    PrimaryButton* toolButtonCancel = nullptr;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

/// A one-line banner of the message view for a message whose delivery is delayed: when it
/// goes out, and a Cancel button that withdraws the delivery by sending a recall.
class ScheduledMailViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduledMailViewWidget(QWidget* parent = nullptr);
    ~ScheduledMailViewWidget() override;

    /// Shows when @p message goes out.
    void setEmail(QSharedPointer<Kestrune::Mail::EMail> message);
    QSharedPointer<Kestrune::Mail::EMail> email() const { return _email; }
    /// The account whose folder holds the message; the recall goes out from it. Without
    /// one, the current account's.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);

public Q_SLOTS:
    void onCancelClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyIcon();

    Ui_ScheduledMailViewWidget* _ui;
    ThemeManager* _theme;
    QSharedPointer<Kestrune::Mail::EMail> _email;
    QPointer<Kestrune::Environment::XIMSSAgent> _agent;
};
