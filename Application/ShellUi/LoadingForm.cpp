/*
 * Builds a small waiting window by hand and lets its owner change the text. The constructor has
 * Ui_LoadingForm create the child widgets, and setLabel() and label() then work on the text label
 * through the pointers kept there.
 */
#include "Application/ShellUi/LoadingForm.h"

#include "Forms/UtilityClasses/LoadingWidget.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtGui/QIcon>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

void Ui_LoadingForm::setupUi(QDialog* form)
{
    form->setObjectName(QStringLiteral("LoadingForm"));
    form->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->resize(158, 69);
    form->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    form->setWindowOpacity(0.8);
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    widgetLoadingAnimation = new LoadingWidget(form);
    widgetLoadingAnimation->setObjectName(QStringLiteral("widgetLoadingAnimation"));
    gridLayout->addWidget(widgetLoadingAnimation, 0, 0, 1, 2);
    labelText = new QLabel(form);
    labelText->setObjectName(QStringLiteral("labelText"));
    labelText->setAlignment(Qt::AlignCenter);
    gridLayout->addWidget(labelText, 1, 0, 1, 2);
    // This comes last because it writes to the label, which must exist by then. Calling it again
    // would replace a text set with setLabel().
    retranslateUi(form);
}

void Ui_LoadingForm::retranslateUi(QDialog* form)
{
    form->setWindowTitle(QCoreApplication::translate("LoadingForm", "Loading..."));
    labelText->setText(QCoreApplication::translate("LoadingForm", "Loading..."));
}

LoadingForm::LoadingForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_LoadingForm)
{
    ui->setupUi(this);
}

LoadingForm::~LoadingForm()
{
    // The struct holds just pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void LoadingForm::setLabel(const QString& text)
{
    ui->labelText->setText(text);
}

QString LoadingForm::label() const
{
    return ui->labelText->text();
}

void LoadingForm::closeEvent(QCloseEvent* event)
{
    // An ignored event leaves the window open, and close() returns false. WA_DeleteOnClose has no
    // effect then either, as Qt deletes a widget only after an accepted close.
    event->ignore();
}
