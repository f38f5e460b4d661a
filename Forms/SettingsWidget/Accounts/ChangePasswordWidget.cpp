/*
 * Asks for the current password and, twice, for the new one, and has the agent change it. Every
 * edit runs widgetState(), which alone decides whether the error line shows and whether Change is
 * enabled. While a request runs, the inputs are disabled and close events are refused. The answer
 * is posted to the GUI thread, where onPasswordChanged() unlocks the dialog and either accepts it
 * or shows the server's text for another try.
 */
#include "Forms/SettingsWidget/Accounts/ChangePasswordWidget.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Agent/XIMSSAgent.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "Transactions/TransactionErrorInfo.h"

#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Environment::XIMSSAgent;

namespace {

// The fields share one object name, so only the formName property tells them apart.
QLineEdit* passwordEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setProperty("formName", QString::fromLatin1(name));
    edit->setObjectName(QStringLiteral("boxedInput"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumHeight(28);
    LibUi::WrapAsPopupMenu(*edit);
    return edit;
}

} // namespace

ChangePasswordWidget::ChangePasswordWidget(XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
    , m_agent(agent)
{
    qRegisterMetaType<TransactionErrorInfo>("TransactionErrorInfo");
    setObjectName(QStringLiteral("ChangePasswordWidget"));
    setWindowTitle(tr("Password Change"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(486, 305);
    // Only the height is fixed; the width can still be changed.
    setFixedHeight(305);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(24);
    outer->setContentsMargins(24, 16, 16, 16);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setWordWrap(true);
    m_info->setTextFormat(Qt::RichText);
    outer->addWidget(m_info);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    const auto label = [this](const char* name, const QString& text) {
        auto* caption = new QLabel(text, this);
        caption->setObjectName(QString::fromLatin1(name));
        caption->setMinimumHeight(34);
        return caption;
    };
    m_current = passwordEdit("currentPasswordEdit", this);
    m_new = passwordEdit("newPasswordEdit", this);
    m_reenter = passwordEdit("reenterPasswordEdit", this);
    grid->addWidget(label("currentPassLabel", tr("Current Password")), 0, 0);
    grid->addWidget(m_current, 0, 1);
    grid->addWidget(label("newPassLabel", tr("New Password")), 1, 0);
    grid->addWidget(m_new, 1, 1);
    grid->addWidget(label("reenterPassLabel", tr("Reenter Password")), 2, 0);
    auto* reenterBox = new QVBoxLayout;
    reenterBox->setSpacing(2);
    reenterBox->addWidget(m_reenter);
    m_error = new QLabel(tr("Passwords do not match!"), this);
    m_error->setObjectName(QStringLiteral("lblErrorText"));
    m_error->setTextFormat(Qt::PlainText);
    // sizePolicy() returns a copy, so the changed policy has to be set back. The hidden error line
    // keeps its space, and the fields do not jump when it appears.
    QSizePolicy keepPlace = m_error->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_error->setSizePolicy(keepPlace);
    m_error->hide();
    reenterBox->addWidget(m_error);
    grid->addLayout(reenterBox, 2, 1);
    outer->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new MainButton(this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setText(tr("Cancel"));
    m_cancel->setMinimumSize(92, 28);
    m_change = new PrimaryButton(this);
    m_change->setObjectName(QStringLiteral("changePasswordButton"));
    m_change->setText(tr("Change"));
    m_change->setMinimumSize(92, 28);
    // Empty new fields emit no textChanged, so the state for an incomplete form is set by hand
    // here.
    m_change->setEnabled(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_change);
    outer->addLayout(buttons);

    // Without an agent there is no info, and the account name in the text stays empty.
    const QSharedPointer<XIMSSConnectionInfo> info = m_agent ? m_agent->getConnectionInfo() : nullptr;
    const QString bold = QStringLiteral("<span style=\"font-weight: 500\">%1</span>")
                             .arg(info ? info->getUserName().toHtmlEscaped() : QString());
    const QString realName = info ? info->getRealName() : QString();
    // The label shows rich text, so both names are escaped while the span stays markup. The
    // two-argument arg() replaces both places in one pass: a "%2" within the real name is not
    // taken for a place to fill.
    const QString who = realName.isEmpty() ? bold : QStringLiteral("%1 %2").arg(realName.toHtmlEscaped(), bold);
    m_info->setText(tr("Change password for account %1").arg(who));

    for (QLineEdit* edit : { m_current, m_new, m_reenter })
        connect(edit, &QLineEdit::textChanged, this, &ChangePasswordWidget::onPasswordTextChanged);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_change, &QAbstractButton::clicked, this, &ChangePasswordWidget::onAcceptClicked);
}

ChangePasswordWidget::~ChangePasswordWidget() = default;

// Derives the state from the fields alone. An empty current password is reported only when both
// new fields are filled: with "abc" and nothing repeated the form is Incomplete and shows no
// error. With "abc" and "x" it is CurrentPasswordEmpty, which goes before the mismatch. Once the
// current password is there, "abc" and "x" give PasswordsMismatch. Texts are compared exactly,
// spaces and case included.
ChangePasswordWidget::WidgetState ChangePasswordWidget::widgetState() const
{
    const bool hasNew = !m_new->text().isEmpty();
    const bool hasReenter = !m_reenter->text().isEmpty();
    if (m_current->text().isEmpty())
        return hasNew && hasReenter ? CurrentPasswordEmpty : Incomplete;
    if (!hasNew || !hasReenter)
        return Incomplete;
    return m_new->text() == m_reenter->text() ? Ready : PasswordsMismatch;
}

// Locks or unlocks the dialog for a running request; closeEvent() reads m_closable. Enabling
// Change without a check is right here because the fields were locked since the state was Ready,
// so their texts are the same.
void ChangePasswordWidget::setUiEnabled(bool enabled)
{
    m_closable = enabled;
    for (QWidget* widget : std::initializer_list<QWidget*> { m_current, m_new, m_reenter, m_cancel, m_change })
        widget->setEnabled(enabled);
}

void ChangePasswordWidget::markError(bool error)
{
    // A style sheet does not look at a changed property by itself; unpolish and polish make the
    // style evaluate the field again.
    m_reenter->setProperty("error", error);
    m_reenter->style()->unpolish(m_reenter);
    m_reenter->style()->polish(m_reenter);
}

void ChangePasswordWidget::onPasswordTextChanged()
{
    const WidgetState state = widgetState();
    const bool error = state == CurrentPasswordEmpty || state == PasswordsMismatch;
    if (state == CurrentPasswordEmpty)
        m_error->setText(tr("Current password cannot be empty!"));
    else if (state == PasswordsMismatch)
        m_error->setText(tr("Passwords do not match!"));
    // This also hides a server error left by onPasswordChanged(): the next edit replaces its text
    // or takes the line away.
    m_error->setVisible(error);
    m_change->setEnabled(state == Ready);
    markError(error);
}

void ChangePasswordWidget::onAcceptClicked()
{
    // The state is checked again at the click, and the agent may have gone since the dialog
    // opened.
    if (widgetState() != Ready || !m_agent)
        return;
    // Offline, the request is not started; the fields keep their texts, so the user can try again
    // later.
    if (m_agent->state() != XIMSSAgent::Authorized) {
        StyledMessageBox::critical(
            this, tr("Network Error"), tr("It is not possible to change password while offline."), QMessageBox::Ok);
        return;
    }
    // The answer comes on a worker thread: it is posted to the GUI thread, where the guarded
    // pointer tells whether the dialog is still there.
    const QPointer<ChangePasswordWidget> self(this);
    m_agent->changePassword(m_current->text(), m_new->text(), [self](const TransactionErrorInfo& info) {
        // info is a reference given to the callback, so the posted function carries its own copy.
        // The pointer is tested only when that function runs, on the thread that owns the dialog.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, info] {
                if (self)
                    self->onPasswordChanged(info);
            },
            Qt::QueuedConnection);
    });
    // Locking after the request is in order: the answer is queued, so it is handled after this
    // slot returns, even if the callback ran within changePassword(). The unlock cannot come
    // before the lock.
    setUiEnabled(false);
}

// Codes below 1 count as success: 0 closes the dialog, 1 or more shows the response text.
// Unlocking comes first in both cases, so m_closable is true again before accept().
void ChangePasswordWidget::onPasswordChanged(const TransactionErrorInfo& info)
{
    setUiEnabled(true);
    if (info.responseCode() < 1) {
        // Without the agent there is nobody to announce the change, but the dialog still closes as
        // accepted.
        if (m_agent) {
            Q_EMIT m_agent->genericInfo(
                GenericInfo(tr("Password changed"), tr("Your password has been changed successfully.")));
        }
        accept();
        return;
    }
    // The passwords stay in the fields, so the user can correct one and press Change again.
    m_error->setText(info.responseText());
    m_error->show();
    markError(true);
}

// Refuses the close event while a request is running, so the dialog remains to show the answer.
void ChangePasswordWidget::closeEvent(QCloseEvent* event)
{
    if (m_closable)
        event->accept();
    else
        event->ignore();
}
