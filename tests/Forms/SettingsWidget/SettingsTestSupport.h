#pragma once

// Shared helpers of the settings window tests: the main-window fixture (theme, settings
// file, accounts database, accounts without a server) and a watcher that answers the
// modal message boxes the tabs show.

#include "../MainWindow/MainWindowTestSupport.h"

#include <QtCore/QTimer>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

namespace SettingsTest {

/// Records every modal message box while it lives, as "title: text", and closes each with
/// its first button.
class MessageBoxWatcher
{
public:
    MessageBoxWatcher()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("seenByWatcher").toBool())
                return;
            box->setProperty("seenByWatcher", true);
            seen << box->windowTitle() + QStringLiteral(": ") + box->text();
            const QList<QAbstractButton*> buttons = box->buttons();
            if (buttons.isEmpty())
                box->reject();
            else
                buttons.first()->click();
        });
        m_timer.start();
    }

    QStringList seen;

private:
    QTimer m_timer;
};

/// The boxes of one Save through the window while the account is not connected, as the
/// fixture's accounts are (they have no server): the Answering Machine tab, saved with all
/// the others, says it could not write the auto-reply, then the window confirms.
inline QStringList offlineSaveBoxes()
{
    return { QStringLiteral("Maerlune: No connection to the server!"),
        QStringLiteral("Success save: Settings have been saved") };
}

} // namespace SettingsTest
