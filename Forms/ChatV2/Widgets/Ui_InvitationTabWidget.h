#pragma once

// The form of the invitation tab: avatar, sentence and the two buttons, centred.

class MainButton;
class PrimaryButton;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

class Ui_InvitationTabWidget
{
public:
    void setupUi(QWidget* tab);
    void retranslateUi(QWidget* tab);

    QGridLayout* gridLayout = nullptr;
    QFrame* frame_3 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* lblAvatar = nullptr;
    QLabel* lblText = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    MainButton* btnDecline = nullptr;
    PrimaryButton* btnJoin = nullptr;
};
