#pragma once

#include <QtCore/QFlags>
#include <QtCore/QHash>
#include <QtCore/QMetaType>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

#include <functional>

class ICustomPlugin;
class QAbstractButton;
class QButtonGroup;
class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QFontIconButton;

/// The form of the sidebar: its layouts, the divider line and the fixed buttons
/// under it; the module buttons are added by MainSidebar itself.
struct Ui_MainSidebar
{
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* mainButtons = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    QFrame* line = nullptr;
    QFrame* secondaryButtons = nullptr;
    QVBoxLayout* secondaryLayout = nullptr;
    QFontIconButton* btnDownloads = nullptr;
    QFontIconButton* btnConnectionStatus = nullptr;
    QFontIconButton* btnHotkeysInfo = nullptr;

    void setupUi(QWidget* sidebar);
};

/// The vertical bar of module buttons at the left of the main window: a profile
/// button, one checkable button per module page (one checked at a time), the
/// file-history button, the no-connection indicator and the shortcut help.
/// Buttons carry the dynamic property "WidgetType"; the main window pairs them
/// with its pages by it. The last checked button is remembered across runs.
class MainSidebar : public QWidget
{
    Q_OBJECT

public:
    enum class WidgetType {
        None = 0,
        Profile = 1,
        Mails = 2,
        Chats = 4,
        ChatsV2 = 8,
        CallHistory = 16,
        Calls = 32,
        Contacts = 64,
        Calendars = 128,
        Files = 256,
        Tasks = 512,
        Settings = 1024,
        Plugin = 2048,
        Downloads = 4096,
        HotKeysInfo = 8192,
        ConnectionStatus = 16384,
        Home = 32768,
        Conference = 65536,
    };
    Q_DECLARE_FLAGS(WidgetTypes, WidgetType)
    Q_FLAG(WidgetTypes)

    static constexpr int DefaultMinimumButtonSize = 57;
    static constexpr int DefaultNarrowMinimumButtonSize = 40;
    static constexpr const char* WidgetTypePropertyName = "WidgetType";

    explicit MainSidebar(QWidget* parent = nullptr);
    ~MainSidebar() override;

    /// The key name of a single value ("Mails"); a null string otherwise.
    static QString toQString(WidgetType type);
    /// The value of a key name; None for an empty or unknown name.
    static WidgetType fromQString(const QString& name);

    /// Calls @p function for every button of class T whose type lies in @p types.
    template <typename T>
    void processButtonsBy(WidgetTypes types, const std::function<void(T*)>& function) const
    {
        const QList<T*> all = findChildren<T*>();
        for (T* button : all) {
            if (matches(button, types))
                function(button);
        }
    }

    template <typename T>
    QList<T*> buttons(WidgetTypes types) const
    {
        QList<T*> result;
        processButtonsBy<T>(types, [&result](T* button) { result.append(button); });
        return result;
    }

    QAbstractButton* buttonBy(WidgetType type) const;
    QToolButton* buttonProfile() const;
    QToolButton* buttonPlugin(ICustomPlugin* plugin) const;
    QAbstractButton* checkedButton() const;

    /// Shows or hides a module's button; a hidden or undocked button leaves the
    /// one-checked group.
    void setButtonVisible(WidgetType type, bool visible);
    /// Marks the button of a page that lives in a window of its own.
    void setUndockedStyleToButton(WidgetType type, bool undocked);

    QVector<QObject*> explicitHotkeys() const { return m_explicitHotkeys; }

    /// The settings key of the remembered button, "MainSidebar/LastToggledButton".
    QString lastToggledButtonKey() const;

public Q_SLOTS:
    /// Shows @p value on the badge of the type's button; 0 hides it.
    void setBadgeValue(WidgetType type, int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onButtonDownloadsClicked();
    void onButtonHotKeysInfoClicked();
    void loadLastToggledButton();

private:
    static bool matches(const QObject* button, WidgetTypes types);
    void initialize();
    /// Sets the texts and tooltips of the fixed and module buttons in the current language;
    /// plug-in buttons keep the texts their plug-in gave.
    void retranslateUi();
    void applySettings(QFontIconButton* button, bool checked);
    QLabel* createBadge(QAbstractButton* button) const;
    void setBadgeValue(QLabel* badge, QAbstractButton* button, int value);
    void saveLastToggledButton();
    void setToolButtonStyle(bool narrow);
    /// Texts under the icons while the sidebar is tall enough for all buttons with them,
    /// icons only otherwise.
    void updateTextsForHeight();
    int totalMinSizeOfButtons() const;

    Ui_MainSidebar* ui;
    QButtonGroup* m_group;
    QVector<QObject*> m_explicitHotkeys;
    QHash<WidgetType, QLabel*> m_badges;
    QHash<ICustomPlugin*, QToolButton*> m_pluginButtons;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MainSidebar::WidgetTypes)
Q_DECLARE_METATYPE(MainSidebar::WidgetType)

inline uint qHash(MainSidebar::WidgetType type, uint seed = 0) noexcept
{
    return uint(type) ^ seed;
}
