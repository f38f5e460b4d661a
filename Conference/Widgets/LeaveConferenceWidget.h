#pragma once

#include <QWidget>

class MainButton;
class PrimaryButton;
class QLabel;
class ToolBarButton;

namespace LibUi {
class Checkbox;
}

/// The panel that asks "Leave the conference?" when the user leaves a running conference:
/// Leave, Cancel and the cross; for the owner of the conference's chat also "Finish the
/// conference", whose state Leave carries. The conference window hosts it in an overlay and
/// closes that on either signal.
class LeaveConferenceWidget : public QWidget
{
    Q_OBJECT

public:
    /// @p canDestroy offers "Finish the conference".
    explicit LeaveConferenceWidget(bool canDestroy, QWidget* parent = nullptr);

Q_SIGNALS:
    void leaveClicked(bool withDestroy);
    void cancelClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onLeaveClicked();

private:
    QLabel* m_question = nullptr;
    ToolBarButton* m_close = nullptr;
    LibUi::Checkbox* m_destroy = nullptr;
    MainButton* m_cancel = nullptr;
    PrimaryButton* m_leave = nullptr;
};
