#pragma once

// What the walks through the mail page share: signing in and opening the mail page as a
// person does, the list view the page shows, the row of a subject, the folder tree's row of a
// folder, and, when a pane does not fit its window, the widgets that ask for the most width.

#include "../../Support/ScaledTimeouts.h"
#include "../../Support/WindowWaits.h"
#include "WindowWalkSupport.h"

#include "Forms/Authorization/AuthFormLogin.h"
#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "MailWidget.h"

#include "Folders/BaseMailboxItem.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Mail/MailTableModel.h"
#include "Mail/MailboxItemModel.h"

#include <QtTest>
#include <QtWidgets/QStackedWidget>

#include <QtWidgets/QListView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <functional>

namespace MailPageWalk {

/// Signs in through the sign-in window as a person does (server, user name, password, then
/// "Log in"); @p beforeLogIn runs once the form is filled in. True when the window accepted.
inline bool signIn(quint16 port, const QString& login, const QString& password, int patience,
    const std::function<void()>& beforeLogIn = {})
{
    AuthorizationForm form;
    form.show();
    if (!MaerluneTest::waitForWindowExposed(&form)) {
        return false;
    }
    AuthFormLogin* page = form.loginPage();
    auto* hostBox = child<SavingComboBox>(page, "cbHost");
    hostBox->lineEdit()->clear();
    QTest::keyClicks(hostBox->lineEdit(), QStringLiteral("127.0.0.1:%1").arg(port));
    auto* userBox = child<SavingComboBox>(page, "cbUserName");
    userBox->lineEdit()->clear();
    QTest::keyClicks(userBox->lineEdit(), login);
    QTest::keyClicks(child<QLineEdit>(page, "lineEditUnderlined"), password);
    if (beforeLogIn) {
        beforeLogIn();
    }
    QTest::mouseClick(child<QAbstractButton>(page, "btnLogIn"), Qt::LeftButton);
    return MaerluneTest::waitFor([&form]() { return form.result() == QDialog::Accepted; }, patience);
}

/// Shows the main window at @p size and opens its mail page by the sidebar's Mails button;
/// null when it does not open.
inline MailWidget* openMailPage(const QSize& size, int patience)
{
    CoreForm* window = CoreForm::instance();
    window->move(0, 0);
    window->resize(size);
    window->show();
    window->activateWindow();
    if (!MaerluneTest::waitForWindowActive(window)) {
        return nullptr;
    }
    // The account's modules are read once after signing in, and a module switched on shows
    // its page: the mail page is opened after that, as a person sees the sidebar.
    if (!MaerluneTest::waitFor(
            [window]() { return window->sidebar()->buttonBy(MainSidebar::WidgetType::Tasks)->isVisible(); },
            patience)) {
        return nullptr;
    }
    QTest::mouseClick(window->sidebar()->buttonBy(MainSidebar::WidgetType::Mails), Qt::LeftButton);
    MailWidget* page = window->getMailWidget();
    const bool shown = page
        && MaerluneTest::waitFor(
            [window, page]() { return window->stackedWidget()->currentWidget() == page && page->isVisible(); },
            patience);
    return shown ? page : nullptr;
}

/// The list of messages the page shows: the compact list or the table.
inline QAbstractItemView* listView(const MailWidget* page)
{
    QAbstractItemView* view = child<QListView>(page, "listViewEmails");
    return view->isVisible() ? view : child<QTableView>(page, "tableViewEmails");
}

/// The row showing @p subject, in the column the list view shows; invalid when none does.
inline QModelIndex rowOf(const MailWidget* page, const QString& subject)
{
    MailTableModel* model = page->emailModel();
    const int column = qobject_cast<QListView*>(listView(page)) ? MailTableModel::Subject : 0;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const auto email = model->fetchEmail(model->index(row, 0));
        if (email && email->getSubject() == subject) {
            return model->index(row, column);
        }
    }
    return {};
}

/// The folder tree's row of the folder @p folder (its full name); invalid when there is none.
inline QModelIndex folderIndex(const MailWidget* page, const QString& folder)
{
    auto* tree = child<QTreeView>(page, "treeViewFolders");
    return tree->model()
        ->match(tree->model()->index(0, 0), BaseMailboxItemModel::FullNameRole, folder, 1,
            Qt::MatchExactly | Qt::MatchRecursive)
        .value(0);
}

/// The widgets below @p top that ask for the most width, widest first, for a failure's text.
inline QString widestMinimum(QWidget* top)
{
    QList<QPair<int, QString>> widths;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (widget->isWindow()) {
            continue;
        }
        const int width = qMax(widget->minimumWidth(), widget->minimumSizeHint().width());
        widths << qMakePair(width,
            QStringLiteral("%1 %2 %3")
                .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                    QString::number(width)));
    }
    std::sort(widths.begin(), widths.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList names;
    for (int i = 0; i < qMin(12, widths.size()); ++i) {
        names << widths.at(i).second;
    }
    return QStringLiteral("widest minimum widths: ") + names.join(QStringLiteral(", "));
}

} // namespace MailPageWalk
