/*
 * Builds a small dialog that collects redirect recipients and hands them back as plain strings.
 * The constructor creates the form holder, which fills the dialog with child widgets, and then
 * wires the two buttons to accept and reject. A caller learns the outcome from the dialog result
 * and reads the list while the dialog still exists. Captions are set in a separate step that runs
 * once at the end of the build and again on a language change.
 */
#include "Forms/MailWidget/MailRedirectSelectorDialog.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Types/Mail/Address.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

void Ui_MailRedirectSelectorDialog::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("MailRedirectSelectorDialog"));
    dialog->resize(358, 73);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(4);
    verticalLayout->setContentsMargins(4, 4, 4, 4);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it and it
    // follows the selector when that grows. The resize() above is only a starting value.
    verticalLayout->setSizeConstraint(QLayout::SetFixedSize);

    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    verticalLayout->addWidget(label);

    contactSelector = new PeerListSelectorWidget(dialog);
    contactSelector->setObjectName(QStringLiteral("contactSelector"));
    contactSelector->setMinimumWidth(350);
    verticalLayout->addWidget(contactSelector);

    frameButtons = new QFrame(dialog);
    frameButtons->setObjectName(QStringLiteral("frameButtons"));
    frameButtons->setFrameShape(QFrame::NoFrame);
    frameButtons->setFrameShadow(QFrame::Raised);
    horizontalLayout = new QHBoxLayout(frameButtons);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(4);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer takes the free width and pushes both buttons to the right edge.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    toolButtonOk = new PrimaryButton(frameButtons);
    toolButtonOk->setObjectName(QStringLiteral("toolButtonOk"));
    toolButtonOk->setFixedSize(85, 28);
    horizontalLayout->addWidget(toolButtonOk);
    toolButtonCancel = new MainButton(frameButtons);
    toolButtonCancel->setObjectName(QStringLiteral("toolButtonCancel"));
    toolButtonCancel->setFixedSize(85, 28);
    horizontalLayout->addWidget(toolButtonCancel);
    verticalLayout->addWidget(frameButtons);

    // Has to come last, since it writes into the label and buttons created above.
    retranslateUi(dialog);
}

void Ui_MailRedirectSelectorDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("MailRedirectSelectorDialog", "Redirect Email"));
    label->setText(QCoreApplication::translate("MailRedirectSelectorDialog", "Select contacts"));
    toolButtonOk->setText(QCoreApplication::translate("MailRedirectSelectorDialog", "Ok"));
    toolButtonCancel->setText(QCoreApplication::translate("MailRedirectSelectorDialog", "Cancel"));
}

MailRedirectSelectorDialog::MailRedirectSelectorDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_MailRedirectSelectorDialog)
{
    ui->setupUi(this);
    // Clears just the "?" title bar button and keeps the other flags. It is done before the dialog
    // is shown because setWindowFlags() hides a visible window.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->contactSelector->setLineEditObjectName(QStringLiteral("boxedInput"));
    // Ok accepts without looking at the selection, so callers have to cope with an empty list.
    connect(ui->toolButtonOk, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(ui->toolButtonCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

MailRedirectSelectorDialog::~MailRedirectSelectorDialog()
{
    // The widgets belong to the dialog through Qt's parent chain and are destroyed with it; this
    // frees the holder of their pointers.
    delete ui;
}

QStringList MailRedirectSelectorDialog::getEmailsList() const
{
    QStringList addresses;
    // Copies one string per selected address in the selector's order; duplicates are not filtered
    // here.
    for (const Kestrune::Mail::Address& address : ui->contactSelector->getAddresses()) {
        addresses.append(address.getPeer());
    }
    return addresses;
}

void MailRedirectSelectorDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    }
    // The base class gets the event in either case, so its own handling of state changes still
    // runs.
    QDialog::changeEvent(event);
}
