/*
 * Collects one password in a small modal form. OK or Return copies the field into a member and
 * accepts; the caller then reads the member while the dialog object still exists. The texts are
 * set once, in the constructor, so a new dialog is needed to pick up another language.
 */
#include "Forms/SettingsWidget/SettingsTabs/Certificate/SettingsPrivateKeyPasswordDialog.h"

#include "Forms/UtilityClasses/AppButton.h"

#include <LibUi/ContextMenuWrappers.h>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

SettingsPrivateKeyPasswordDialog::SettingsPrivateKeyPasswordDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SettingsPrivateKeyPasswordDialog"));
    // The margins leave 270 of the 286 pixels; the buttons with their gap take 204, so 66 remain
    // for the stretch on the left.
    setFixedSize(286, 100);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    setWindowTitle(tr("S/MIME Password"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    auto* label = new QLabel(tr("Password"), this);
    label->setObjectName(QStringLiteral("label"));
    layout->addWidget(label);
    m_edit = new QLineEdit(this);
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setObjectName(QStringLiteral("lineEditUnderlined"));
    LibUi::WrapAsPopupMenu<QLineEdit>(*m_edit);
    layout->addWidget(m_edit);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QHBoxLayout(frame);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    buttons->addStretch(1);
    m_ok = new PrimaryButton(frame);
    m_ok->setObjectName(QStringLiteral("toolButtonOk"));
    m_ok->setText(tr("Ok"));
    m_ok->setFixedSize(100, 30);
    m_cancel = new MainButton(frame);
    m_cancel->setObjectName(QStringLiteral("toolButtonCancel"));
    m_cancel->setText(tr("Cancel"));
    m_cancel->setFixedSize(100, 30);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addWidget(frame);

    connect(m_ok, &QAbstractButton::clicked, this, &SettingsPrivateKeyPasswordDialog::onOkButtonClicked);
    connect(m_edit, &QLineEdit::returnPressed, this, &SettingsPrivateKeyPasswordDialog::onOkButtonClicked);
    connect(m_cancel, &QAbstractButton::clicked, this, &SettingsPrivateKeyPasswordDialog::onCancelButtonClicked);
}

SettingsPrivateKeyPasswordDialog::~SettingsPrivateKeyPasswordDialog()
{
    // Overwrites the member with null characters of the same length before the string is released.
    m_password.fill(QLatin1Char('\0'));
}

void SettingsPrivateKeyPasswordDialog::onOkButtonClicked()
{
    // Copied before accept(), which ends exec() and lets the caller read password().
    m_password = m_edit->text();
    accept();
}

// Escape and the window's close button reach reject() without this slot. Callers must therefore go
// by the result of exec(), not by an empty password, which OK can give too.
void SettingsPrivateKeyPasswordDialog::onCancelButtonClicked()
{
    m_password.clear();
    reject();
}
