#pragma once

// Shared helpers of the mail tabs' tests: the settings window opened on one tab as a person
// opens it, Save pressed as a person presses it, and the preference writes the server got.

#include "../../../Support/ScaledTimeouts.h"
#include "../LiveAccountSupport.h"

#include "Forms/SettingsContract/SettingsTabItem.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include "Mail/MailManager.h"
#include "Settings/Preferences/PrefSettingsManager.h"

namespace MailTabsTest {

/// The settings window on the tab of @p type.
template <typename Tab>
struct Window
{
    explicit Window(SettingsTabType type)
    {
        widget.initialize();
        widget.resize(1100, 760);
        widget.show();
        QVERIFY(MaerluneTest::waitFor([this, type] { return widget.model()->tabItem(type) != nullptr; }, 10000));
        widget.activateSettingsTab(type);
        tab = dynamic_cast<Tab*>(widget.tab(type));
    }
    /// Save, as the user presses it; the window's confirmation and any other box are answered
    /// and returned as "title: text".
    QStringList save()
    {
        SettingsTest::MessageBoxWatcher boxes;
        QTest::mouseClick(widget.saveButton(), Qt::LeftButton);
        return boxes.seen;
    }
    void revert() { QTest::mouseClick(widget.revertButton(), Qt::LeftButton); }

    SettingsWidget widget;
    Tab* tab = nullptr;
};

/// Waits until the account's preferences have been read (so no later read reloads the tabs
/// under a test) and its mail manager knows @p folder.
inline bool waitForAccount(Kestrune::Environment::XIMSSAgent* agent, const QString& folder)
{
    return MaerluneTest::waitFor(
        [agent, folder] {
            auto* prefs = agent->getPlugin<PrefSettingsManager>();
            auto* mail = agent->getPlugin<MailManager>();
            return prefs && prefs->getIsFinishedReadPrefs() && mail && mail->getMailbox(folder);
        },
        20000);
}

/// Every preference that "prefsStore" requests carried, in order, as "Name=value" ("default"
/// for a reset); an XML value is given by its elements' texts, "Name=<a|b>".
inline QStringList prefWrites(const XimssTest::XimssTestServer& server)
{
    QStringList writes;
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            if (element.name() != QLatin1String("prefsStore"))
                continue;
            for (const auto& child : element.children()) {
                if (child.children().isEmpty()) {
                    writes << child.name() + QLatin1Char('=') + child.text();
                    continue;
                }
                QStringList texts;
                for (const auto& sub : child.children())
                    texts << sub.text();
                writes << child.name() + QStringLiteral("=<") + texts.join(QLatin1Char('|')) + QLatin1Char('>');
            }
        }
    }
    return writes;
}

/// A click in the middle of a switch flips it, as the user does.
inline void flip(Switcher* switcher)
{
    QTest::mousePress(switcher, Qt::LeftButton, {}, switcher->rect().center());
    QTest::mouseRelease(switcher, Qt::LeftButton, {}, switcher->rect().center());
}

} // namespace MailTabsTest
