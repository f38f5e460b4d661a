#pragma once

#include "Settings/BaseApplicationSettings.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSettings>
#include <QSharedPointer>
#include <QString>

class QAction;
class QActionGroup;
class QButtonGroup;
class QComboBox;
class QMainWindow;
class QSplitter;
class QTabWidget;
class QTableView;
class QWidget;
namespace LibUi {
class ButtonGroup;
class Checkbox;
class ToolbarButton;
} // namespace LibUi

/// Keeps the visible state of the user interface between runs: window geometry,
/// splitters, tab and combo selections, item-view columns, the contents of inputs
/// and checked states. A page loads its widgets once under its own group name and
/// saves them again when it goes; only objects that were loaded are saved.
/// Shares its settings object with ApplicationSettings.
class GuiApplicationSettings : public BaseApplicationSettings
{
    Q_OBJECT

public:
    /// The single store, created on first use; never destroyed.
    static GuiApplicationSettings* instance();

    /// Takes @p settings (which must have no Qt parent) and installs it into
    /// ApplicationSettings too, so both stores share one object.
    void installApplicationSettings(QSharedPointer<QSettings> settings) override;

    void loadSettings(QObject* object, const QString& groupName, bool skipGeometry = false);
    void loadSettings(const QList<QObject*>& objects, const QString& groupName, bool skipGeometry = false);
    /// The list form over the direct children of @p parent, without geometry.
    void loadSettingsForChilds(QObject* parent, const QString& groupName);

    /// Saves one registered object and writes the store to disk.
    void saveSettings(QObject* object, bool skipGeometry = false);
    void saveSettings(const QList<QObject*>& objects, bool skipGeometry = false);
    void saveSettingsForChilds(QObject* parent);

    /// Enters @p object under @p group unless it is registered already.
    void registerObject(QObject* object, const QString& group);

private:
    GuiApplicationSettings();

    void saveSettingsHelper(QObject* object, bool skipGeometry);
    void loadSettingsHelper(QObject* object, const QString& fullGroup, bool skipGeometry);

    void saveWidget(QSettings& s, QWidget* widget);
    bool loadWidget(QSettings& s, QWidget* widget);
    void saveByType(QSettings& s, QObject* object);
    bool loadByType(QSettings& s, QObject* object);

    bool loadMainWindow(QSettings& s, QMainWindow* window);
    bool loadSplitter(QSettings& s, QSplitter* splitter);
    bool loadTabWidget(QSettings& s, QTabWidget* tabs);
    bool loadComboBox(QSettings& s, QComboBox* combo);
    bool loadTableView(QSettings& s, QTableView* view);
    bool loadButtonGroup(QSettings& s, QButtonGroup* group);
    bool loadButtonGroup(QSettings& s, LibUi::ButtonGroup* group);
    bool loadActionGroup(QSettings& s, QActionGroup* group);
    template <typename View>
    bool loadColumnWidths(QSettings& s, View* view);
    template <typename View>
    void saveColumnWidths(QSettings& s, View* view);

    QMap<QObject*, QString> m_registry;
};
