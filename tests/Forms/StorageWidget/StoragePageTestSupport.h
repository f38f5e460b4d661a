#pragma once

// Shared fixture of the storage page tests: the theme, a GUI settings file, the loopback server
// with alice's storage and alice signed in as the current account; helpers that answer the
// page's modal dialogs and message boxes.

#include "../../Support/ThemeTestSupport.h"

#include "../../Management/Storage/Support/StorageTestSupport.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/StorageWidget/StorageWidget.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtCore/QSettings>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTableView>

#include <functional>

namespace StoragePageTest {

inline void setTheme(const QString& name)
{
    ThemeTest::apply(name);
}

/// The row of the page's table named @p name, in the folder the table shows.
inline QModelIndex tableRow(const StorageWidget& page, const QString& name)
{
    const QTableView* table = page.form().tableView;
    for (int row = 0; row < table->model()->rowCount(table->rootIndex()); ++row) {
        const QModelIndex index = table->model()->index(row, 0, table->rootIndex());
        if (index.data().toString() == name) {
            return index;
        }
    }
    return {};
}

/// Runs @p answer on the next modal window as soon as it is open (a message box or a dialog).
/// Deleting the returned timer withdraws the answer.
inline QTimer* whenModal(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer]() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start(10);
    return timer;
}

/// Clicks the button with the text @p text in the next modal window; the window's text is
/// kept in @p seen when given.
inline void answerWith(const QString& text, QString* seen = nullptr)
{
    whenModal([text, seen](QWidget* modal) {
        if (seen) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                *seen = box->text();
            }
        }
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    });
}

/// The server, the settings and alice signed in as the current account.
class PageEnvironment
{
public:
    bool start()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        setTheme(QStringLiteral("Light"));
        settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(settings);
        downloads = m_dir.filePath(QStringLiteral("Downloads"));
        GuiApplicationSettings::instance()->setValue(QStringLiteral("StorageDefaultDownloadPath"), downloads);
        StorageManager::registerPlugin();
        if (!session.start()) {
            return false;
        }
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"),
            session.server.port());
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = AgentManager::instance()->createNewAgent(info);
        if (!agent || !StorageTest::StorageSession::signIn(*agent)) {
            return false;
        }
        AgentManager::instance()->setCurrentAgentPeer(agent->peer());
        return AgentManager::instance()->getCurrentAgent() == agent;
    }

    StorageManager* manager() const { return StorageManager::of(agent); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    StorageTest::StorageSession session;
    QSharedPointer<QSettings> settings;
    Kestrune::Environment::XIMSSAgent* agent = nullptr;
    QString downloads;

private:
    QTemporaryDir m_dir;
};

} // namespace StoragePageTest
