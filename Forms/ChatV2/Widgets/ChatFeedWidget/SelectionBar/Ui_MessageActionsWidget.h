/*
 * Holds the selection bar's layout and buttons as plain pointers, null until setupUi() creates
 * them.
 */
#pragma once

#include <QCoreApplication>

class DestroyButton;
class MainButton;
class PrimaryButton;
class QFontIconButton;
class QHBoxLayout;
class QWidget;

class Ui_MessageActionsWidget
{
    /* Provides tr() in the "MessageActionsWidget" context without a QObject base. */
    Q_DECLARE_TR_FUNCTIONS(MessageActionsWidget)

public:
    QHBoxLayout* horizontalLayout = nullptr;
    DestroyButton* btnDelete = nullptr;
    QFontIconButton* btnCancel = nullptr;
    MainButton* btnReply = nullptr;
    PrimaryButton* btnForward = nullptr;

    void setupUi(QWidget* MessageActionsWidget);
    void retranslateUi(QWidget* MessageActionsWidget);
};
