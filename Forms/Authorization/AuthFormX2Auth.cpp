#include "Forms/Authorization/AuthFormX2Auth.h"

#include "Forms/Authorization/AuthorizationLook.h"
#include "Forms/Authorization/X2AuthMethodsForm.h"

#include "Agent/XIMSSX2AuthManager.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "LibAssertion/Assert.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ContextMenuWrappers.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {

template <typename Button>
Button* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(32);
    return button;
}

bool checkManager(const QPointer<XIMSS::X2AuthManager>& manager)
{
    LibAssertion::Assert(!manager.isNull(), "_x2AuthManager", LIBASSERTION_LOCATION);
    return !manager.isNull();
}

} // namespace

AuthFormX2AuthStart::AuthFormX2AuthStart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthFormX2AuthStart"));
    resize(403, 132);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(24);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_methods = new X2AuthMethodsForm(this);
    m_methods->setObjectName(QStringLiteral("widgetX2AuthForm"));
    verticalLayout->addWidget(m_methods);
    verticalLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_labelError = new QLabel(this);
    m_labelError->setObjectName(QStringLiteral("labelError"));
    m_labelError->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(m_labelError);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(8);
    m_btnCancel = makeButton<MainButton>(this, "btnCancel", tr("Cancel"));
    m_btnStart = makeButton<PrimaryButton>(this, "btnStart", tr("Start"));
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnStart);
    verticalLayout->addLayout(buttons);

    m_btnStart->setEnabled(false);
    connect(m_btnStart, &QAbstractButton::clicked, this, &AuthFormX2AuthStart::onStartClicked);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &AuthFormX2AuthStart::onCancelClicked);
    connect(m_methods, &X2AuthMethodsForm::buttonToggled, this,
        [this](int, bool) { m_btnStart->setEnabled(!m_methods->selectedItem().isNull()); });
}

void AuthFormX2AuthStart::init(XIMSS::X2AuthManager* manager)
{
    if (m_manager) {
        m_manager->disconnect(this);
    }
    m_manager = manager;
    m_btnCancel->setEnabled(true);
    m_btnStart->setEnabled(false);
    if (!manager) {
        m_methods->init(XIMSS::X2Auth());
        return;
    }
    m_methods->init(manager->x2Auth());
    m_btnStart->setEnabled(!m_methods->selectedItem().isNull());
    connect(manager, &XIMSS::X2AuthManager::needSecret, this, &AuthFormX2AuthStart::onNeedSecret);
    connect(manager, &XIMSS::X2AuthManager::serverError, this, &AuthFormX2AuthStart::onServerError);
}

void AuthFormX2AuthStart::onStartClicked()
{
    if (!checkManager(m_manager)) {
        return;
    }
    const XIMSS::X2AuthItem item = m_methods->selectedItem();
    m_manager->startAuth(item.type(), m_methods->selectedAddressIndex());
    m_btnStart->setEnabled(false);
}

void AuthFormX2AuthStart::onCancelClicked()
{
    if (!checkManager(m_manager)) {
        return;
    }
    m_manager->resetSession();
    m_btnCancel->setEnabled(false);
}

QString AuthFormX2AuthStart::confirmComment(
    const QString& selectedType, const QStringList& selectedAddresses, const QString& startedType, int addressIndex)
{
    // The server's words go into a rich-text subtitle: escaped, never interpreted.
    if (addressIndex < 0 || addressIndex >= selectedAddresses.size()) {
        if (addressIndex < 0 && selectedType == QLatin1String("totp")) {
            return tr("Enter verification code from your device.");
        }
        return tr("Verification code has been sent by <b>%1</b>. Please enter it below.")
            .arg(X2AuthMethodsForm::methodLabel(startedType).toHtmlEscaped());
    }
    const QString address = selectedAddresses.at(addressIndex).toHtmlEscaped();
    if (selectedType == QLatin1String("call")) {
        return tr("Wait for a call to <b>%1</b>. The authorization code will be dictated to you. Please enter it "
                  "below.")
            .arg(address);
    }
    return tr("Verification code has been sent to <b>%1</b>. Please enter it below.").arg(address);
}

void AuthFormX2AuthStart::onNeedSecret(const QString& type, int addressIndex)
{
    m_btnStart->setEnabled(true);
    const XIMSS::X2AuthItem selected = m_methods->selectedItem();
    Q_EMIT state(AuthorizationState::X2AuthConfirm, QString(),
        confirmComment(selected.type(), selected.addresses(), type, addressIndex));
}

void AuthFormX2AuthStart::onServerError(const QString& text)
{
    m_btnStart->setEnabled(true);
    Q_EMIT state(AuthorizationState::X2AuthStart | AuthorizationState::Error, QString(), text);
}

AuthFormX2AuthConfirm::AuthFormX2AuthConfirm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthFormX2AuthConfirm"));
    resize(108, 114);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_lineEditSecret = new QLineEdit(this);
    m_lineEditSecret->setObjectName(QStringLiteral("lineEditSecret"));
    verticalLayout->addWidget(m_lineEditSecret);
    m_labelCountEnterSecret = new QLabel(this);
    m_labelCountEnterSecret->setObjectName(QStringLiteral("labelCountEnterSecret"));
    m_labelCountEnterSecret->setTextFormat(Qt::PlainText);
    m_labelCountEnterSecret->setContentsMargins(2, 8, 0, 0);
    verticalLayout->addWidget(m_labelCountEnterSecret);
    m_labelWrongSecret = new QLabel(this);
    m_labelWrongSecret->setObjectName(QStringLiteral("labelWrongSecret"));
    m_labelWrongSecret->setTextFormat(Qt::PlainText);
    m_labelWrongSecret->setWordWrap(true);
    m_labelWrongSecret->setContentsMargins(2, 8, 0, 0);
    m_labelWrongSecret->hide();
    verticalLayout->addWidget(m_labelWrongSecret);
    verticalLayout->addItem(new QSpacerItem(20, 24, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(8);
    m_btnCancel = makeButton<MainButton>(this, "btnCancel", tr("Cancel"));
    m_btnConfirm = makeButton<PrimaryButton>(this, "btnConfirm", tr("OK"));
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnConfirm);
    verticalLayout->addLayout(buttons);

    m_lineEditSecret->setPlaceholderText(tr("Verification code"));
    m_lineEditSecret->setObjectName(QStringLiteral("lineEditUnderlined"));
    m_lineEditSecret->style()->unpolish(m_lineEditSecret);
    m_lineEditSecret->style()->polish(m_lineEditSecret);
    connect(m_lineEditSecret, &QLineEdit::returnPressed, this, &AuthFormX2AuthConfirm::onConfirmClicked);
    connect(m_btnConfirm, &QAbstractButton::clicked, this, &AuthFormX2AuthConfirm::onConfirmClicked);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &AuthFormX2AuthConfirm::onCancelClicked);
    connect(m_lineEditSecret, &QLineEdit::textChanged, this, &AuthFormX2AuthConfirm::updateGui);
    connect(m_lineEditSecret, &QLineEdit::textEdited, m_labelWrongSecret, &QWidget::hide);
    LibUi::WrapAsPopupMenu(*m_lineEditSecret);
    UsePlaceholderColour(m_lineEditSecret);
    updateGui();
}

void AuthFormX2AuthConfirm::init(XIMSS::X2AuthManager* manager)
{
    if (m_manager) {
        m_manager->disconnect(this);
    }
    m_manager = manager;
    m_lineEditSecret->clear();
    m_labelWrongSecret->hide();
    if (!manager) {
        return;
    }
    connect(manager, &XIMSS::X2AuthManager::incorrectSecret, this, &AuthFormX2AuthConfirm::onIncorrectSecret);
    updateAttemptsCounter(manager->secretEnterCount());
}

void AuthFormX2AuthConfirm::onIncorrectSecret(int remainingAttempts)
{
    // The server refused the code: say so, not only by a smaller count.
    m_labelWrongSecret->setStyleSheet(
        QStringLiteral("color: %1;").arg(ThemeManager::instance()->colorString(ColorName::Error, false)));
    m_labelWrongSecret->setText(remainingAttempts > 0
            ? tr("The verification code is not correct. Please check it and try again.")
            : tr("The verification code is not correct and no attempts are left. Cancel and sign in again."));
    m_labelWrongSecret->show();
    updateAttemptsCounter(remainingAttempts);
}

bool AuthFormX2AuthConfirm::validateInput() const
{
    return !m_lineEditSecret->text().isEmpty() && m_manager && m_manager->secretEnterCount() != 0;
}

void AuthFormX2AuthConfirm::updateGui()
{
    m_btnConfirm->setEnabled(validateInput());
}

void AuthFormX2AuthConfirm::enableGui(bool enable)
{
    m_btnCancel->setEnabled(enable);
    m_btnConfirm->setEnabled(enable);
    m_lineEditSecret->setEnabled(enable);
}

void AuthFormX2AuthConfirm::onConfirmClicked()
{
    if (!validateInput() || !checkManager(m_manager) || m_manager->secretEnterCount() < 1) {
        return;
    }
    enableGui(false);
    m_manager->sendSecret(m_lineEditSecret->text());
}

void AuthFormX2AuthConfirm::onCancelClicked()
{
    if (!checkManager(m_manager)) {
        return;
    }
    m_manager->resetSession();
    m_btnCancel->setEnabled(false);
}

void AuthFormX2AuthConfirm::updateAttemptsCounter(int remainingAttempts)
{
    m_labelCountEnterSecret->setText(tr("Number of attempts: %1").arg(remainingAttempts));
    enableGui(true);
    updateGui();
    m_lineEditSecret->setFocus();
}
