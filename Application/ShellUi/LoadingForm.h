#pragma once

#include <QtWidgets/QDialog>

class LoadingWidget;
class QGridLayout;
class QLabel;

/// The form of LoadingForm.
struct Ui_LoadingForm
{
    void setupUi(QDialog* form);
    void retranslateUi(QDialog* form);

    QGridLayout* gridLayout = nullptr;
    LoadingWidget* widgetLoadingAnimation = nullptr;
    QLabel* labelText = nullptr;
};

/// The small frameless, half-transparent window with the loading animation and a line of
/// text that the main window shows while the client shuts down. It deletes itself when
/// closed, and refuses a close by the user: the code that shows it ends it.
class LoadingForm : public QDialog
{
    Q_OBJECT

public:
    explicit LoadingForm(QWidget* parent = nullptr);
    ~LoadingForm() override;

    void setLabel(const QString& text);
    QString label() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui_LoadingForm* ui;
};
