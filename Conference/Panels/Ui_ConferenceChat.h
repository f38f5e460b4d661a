#pragma once

// The form of the conference chat panel: the header (avatar, subject, participants, close),
// the QML feed and the composer, from top to bottom.

class InputWidget;
class QFrame;
class QHBoxLayout;
class QLabel;
class QQuickWidget;
class QVBoxLayout;
class QWidget;
class ToolBarButton;

class Ui_ConferenceChat
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frHeader = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lbAvatar = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* lbSubject = nullptr;
    QLabel* lbParticipants = nullptr;
    ToolBarButton* tbClose = nullptr;
    QQuickWidget* quickWidget = nullptr;
    InputWidget* inputWidget = nullptr;

    void setupUi(QWidget* panel);
    void retranslateUi(QWidget* panel);
};
