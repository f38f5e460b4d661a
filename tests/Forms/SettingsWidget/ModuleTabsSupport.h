#pragma once

// Shared helpers of the module tabs' tests: the settings window opened on one tab, Save as the
// user presses it, the preference writes the test server received and what it keeps, and a
// click that flips a switch.

#include "../../Support/AssertionRecorder.h"
#include "LiveAccountSupport.h"

#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include <QtWidgets/QTreeView>

namespace SettingsTest {

/// The settings window, shown, with the tab of @p type open.
template <class Tab>
struct TabWindow
{
    explicit TabWindow(SettingsTabType type)
    {
        widget.initialize();
        widget.resize(1100, 760);
        widget.show();
        widget.activateSettingsTab(type);
        tab = dynamic_cast<Tab*>(widget.tab(type));
    }
    /// Save, as the user presses it; the window's confirmation is answered.
    void save()
    {
        MessageBoxWatcher boxes;
        QTest::mouseClick(widget.saveButton(), Qt::LeftButton);
        QCOMPARE(boxes.seen, QStringList { QStringLiteral("Success save: Settings have been saved") });
    }
    void revert() { QTest::mouseClick(widget.revertButton(), Qt::LeftButton); }
    /// The tree entry of the open tab and its parent, as "Parent/Entry".
    QString entryPath() const
    {
        const QModelIndex entry = widget.treeView()->currentIndex();
        return entry.parent().data().toString() + QLatin1Char('/') + entry.data().toString();
    }

    SettingsWidget widget;
    Tab* tab = nullptr;
};

/// Every preference among @p names the server was asked to store, in order, as the element
/// sent ("<WeekStart>Mon</WeekStart>"; "default" resets it). Save writes every tab: the other
/// tabs' preferences are left out.
inline QStringList prefWrites(const LiveServer& live, const QStringList& names)
{
    QStringList writes;
    for (const auto& request : live.server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            if (element.name() != QLatin1String("prefsStore"))
                continue;
            for (const auto& child : element.children()) {
                if (names.contains(child.name()))
                    writes << QString::fromUtf8(child.toXml());
            }
        }
    }
    return writes;
}

/// The own value the server keeps for @p login's @p name, as XML; empty without one.
inline QString serverPref(LiveServer& live, const QString& login, const QString& name)
{
    QString value;
    live.server.withState([&](XimssTest::ServerState& state) {
        if (XimssTest::Account* account = state.findAccount(login); account && account->prefs.contains(name))
            value = QString::fromUtf8(account->prefs.value(name).toXml());
    });
    return value;
}

/// A click in the middle of a switch flips it, as the user does.
inline void flip(Switcher* switcher)
{
    QTest::mousePress(switcher, Qt::LeftButton, {}, switcher->rect().center());
    QTest::mouseRelease(switcher, Qt::LeftButton, {}, switcher->rect().center());
}

using TestSupport::AssertionRecorder;

} // namespace SettingsTest
