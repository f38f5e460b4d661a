/*
 * Maps each Qt object to a group of keys in one shared QSettings and copies its state in and out
 * of that group. Loading comes first: it builds the group from the caller's group name and the
 * object name, registers the object under it, then restores geometry and type-specific state.
 * Saving looks the group up in that registry, so it needs no name and skips objects that were
 * never registered. The save and load type chains mirror each other and must change together. One
 * mutex guards the public entry points and is taken again in nested calls.
 */
#include "Application/Settings/GuiApplicationSettings.h"

#include "Settings/ApplicationSettings.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/AbstractButton.h>
#include <LibUi/ButtonGroup.h>
#include <LibUi/Checkbox.h>
#include <LibUi/ToolbarButton.h>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMutex>
#include <QMutexLocker>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <atomic>

namespace {

// These strings are the stored format: changing one makes values saved under the old key
// unreachable. Several widget types reuse a key, such as current_index for tabs and combo boxes,
// which works because each named object has its own group.
const QString kGeometry = QStringLiteral("geometry");
const QString kFullscreen = QStringLiteral("fullscreen");
const QString kMaximized = QStringLiteral("is_maximized");
const QString kScreenGeometry = QStringLiteral("screenGeometry");
const QString kUndockedGeometry = QStringLiteral("undockedGeometry");
const QString kWindowState = QStringLiteral("window_state");
const QString kSplitterSizes = QStringLiteral("splitter_sizes");
const QString kSplitterOrientation = QStringLiteral("splitter_orientation");
const QString kCurrentIndex = QStringLiteral("current_index");
const QString kColumnWidthArray = QStringLiteral("column_width_array");
const QString kColumnWidth = QStringLiteral("column_width");
const QString kSortingEnabled = QStringLiteral("sortingEnabled");
const QString kSortingSection = QStringLiteral("sortingSection");
const QString kSortingOrder = QStringLiteral("sortingOrder");
const QString kHorizontalSections = QStringLiteral("horizontalSections");
const QString kVisible = QStringLiteral("visible");
const QString kText = QStringLiteral("text");
const QString kPlainText = QStringLiteral("plain_text");
const QString kTime = QStringLiteral("time");
const QString kDateTime = QStringLiteral("date_time");
const QString kValue = QStringLiteral("value");
const QString kIsChecked = QStringLiteral("is_checked");
const QString kCheckedId = QStringLiteral("checked_id");
const QString kCheckedAction = QStringLiteral("checked_action");

} // namespace

GuiApplicationSettings::GuiApplicationSettings()
{
    // Both stores share one settings object. Until the shell installs the program's,
    // the core store's serves, or else the program's own settings file.
    QSharedPointer<QSettings> shared = ApplicationSettings::instance()->settings();
    if (!shared)
        shared = QSharedPointer<QSettings>::create(QStringLiteral("Kestrune LTD"), QStringLiteral("Maerlune"));
    // The qualified call bypasses this class's override, which would take the lock and push the
    // object back into ApplicationSettings, where it may just have come from.
    BaseApplicationSettings::installApplicationSettings(shared);
    setStyleSheetSource(
        [] { return ThemeManager::instance()->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")); });
}

GuiApplicationSettings* GuiApplicationSettings::instance()
{
    static std::atomic<GuiApplicationSettings*> store { nullptr };
    // This mutex is not recursive, so nothing the constructor runs may call instance() again: the
    // thread would wait for itself.
    static QMutex creation;
    GuiApplicationSettings* current = store.load();
    if (!current) {
        QMutexLocker locker(&creation);
        // Another thread may have created the store while this one waited for the lock, so the
        // pointer is read a second time. It is published only after the constructor has finished,
        // so the unlocked read above sees either null or a complete object.
        current = store.load();
        if (!current) {
            current = new GuiApplicationSettings();
            store.store(current);
        }
    }
    return current;
}

void GuiApplicationSettings::installApplicationSettings(QSharedPointer<QSettings> settings)
{
    // A Qt parent would delete the settings object as well as the shared pointer, so the two kinds
    // of ownership must not mix. A null pointer passes this check.
    LibAssertion::Assert(
        !settings || settings->parent() == nullptr, "settings->parent() == NULL", LIBASSERTION_LOCATION);
    // Held across both installs, so a load or save that takes the same lock runs either before or
    // after the pair, not between them.
    QMutexLocker locker(&mutex());
    BaseApplicationSettings::installApplicationSettings(settings);
    ApplicationSettings::instance()->installApplicationSettings(settings);
}

void GuiApplicationSettings::loadSettings(QObject* object, const QString& groupName, bool skipGeometry)
{
    if (!object)
        return;
    // loadSettingsHelper and registerObject lock the same mutex again on this thread, so it has to
    // be a recursive one.
    QMutexLocker locker(&mutex());
    LibAssertion::Assert(!settings().isNull(), "_settings",
        "call ApplicationSettings::instance()->installApplicationSettings(new "
        "QSettings(...,...)); before load",
        LIBASSERTION_LOCATION);
    if (settings().isNull())
        return;
    QString prefix;
    if (groupName.isEmpty())
        qWarning() << "WARNING: ApplicationSettings::loadSettings used without groupName (2)";
    else
        prefix = groupName + QLatin1Char('/');
    // An unnamed object is still loaded, but its group is just the caller's group. Two unnamed
    // checkboxes on one page would then read and write the same is_checked key.
    if (object->objectName().isEmpty()) {
        qWarning().noquote() << QStringLiteral("WARNING: in group[%1] object[%2(%3)] has empty objectName()")
                                    .arg(groupName, QString::fromLatin1(object->metaObject()->className()))
                                    .arg(reinterpret_cast<quintptr>(object));
    }
    // Group "chat" and object name "splitter" give "chat/splitter", so the sizes end up under
    // "chat/splitter/splitter_sizes". Names must be unique within a group, or objects overwrite
    // each other's values.
    loadSettingsHelper(object, prefix + object->objectName(), skipGeometry);
}

void GuiApplicationSettings::loadSettings(const QList<QObject*>& objects, const QString& groupName, bool skipGeometry)
{
    for (QObject* object : objects)
        loadSettings(object, groupName, skipGeometry);
}

// Covers direct children only; a widget nested inside a child container needs its own call.
// Children that are not widgets, such as layouts, are registered too but match no type branch.
void GuiApplicationSettings::loadSettingsForChilds(QObject* parent, const QString& groupName)
{
    if (parent)
        loadSettings(parent->children(), groupName, true);
}

void GuiApplicationSettings::saveSettings(QObject* object, bool skipGeometry)
{
    QMutexLocker locker(&mutex());
    saveSettingsHelper(object, skipGeometry);
    sync();
}

void GuiApplicationSettings::saveSettings(const QList<QObject*>& objects, bool skipGeometry)
{
    // One lock and one sync() serve the whole list, instead of a write to disk for each object.
    QMutexLocker locker(&mutex());
    for (QObject* object : objects)
        saveSettingsHelper(object, skipGeometry);
    sync();
}

void GuiApplicationSettings::saveSettingsForChilds(QObject* parent)
{
    if (parent)
        saveSettings(parent->children(), true);
}

void GuiApplicationSettings::registerObject(QObject* object, const QString& group)
{
    QMutexLocker locker(&mutex());
    // The first registration wins. An object loaded later under another group reads from that
    // group, but is still saved under the first one.
    if (!object || m_registry.contains(object))
        return;
    // The map is keyed by raw pointer, so the entry has to go when the object dies; otherwise a
    // new object at the same address would inherit its group. The pointer is used only as a key
    // here, since the object is already being destroyed.
    connect(object, &QObject::destroyed, this, [this](QObject* gone) { m_registry.remove(gone); });
    m_registry.insert(object, group);
}

void GuiApplicationSettings::loadSettingsHelper(QObject* object, const QString& fullGroup, bool skipGeometry)
{
    // The local shared pointer keeps the settings object alive until the function ends, even if
    // another one is installed meanwhile.
    const QSharedPointer<QSettings> store = settings();
    LibAssertion::Assert(!store.isNull(), "_settings", LIBASSERTION_LOCATION);
    if (!store)
        return;
    QMutexLocker locker(&mutex());
    if (fullGroup.isEmpty())
        qWarning() << "WARNING: GuiApplicationSettings::loadSettings used without groupName";
    // Registers before reading, so an object with nothing stored yet can still be saved later.
    registerObject(object, fullGroup);
    // Every beginGroup() needs its endGroup() under the same condition. A return between them
    // would leave the group open and nest the next object's keys inside this one.
    if (!fullGroup.isEmpty())
        store->beginGroup(fullGroup);
    // Geometry comes before the type-specific state, so a main window has its size when
    // restoreState() arranges its docks and toolbars.
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && !skipGeometry)
        loadWidget(*store, widget);
    // The result is not used: an object with no stored value simply keeps its current state.
    // Setters can emit change signals while the group is still open, so a connected slot that uses
    // the same settings object would have its keys resolved inside this group.
    loadByType(*store, object);
    if (!fullGroup.isEmpty())
        store->endGroup();
}

void GuiApplicationSettings::saveSettingsHelper(QObject* object, bool skipGeometry)
{
    const QSharedPointer<QSettings> store = settings();
    if (!store || !object)
        return;
    // An object that was never registered is skipped silently, so defaults of a page that was not
    // loaded do not replace stored values.
    const auto found = m_registry.constFind(object);
    if (found == m_registry.constEnd())
        return;
    const QString group = found.value();
    if (!group.isEmpty())
        store->beginGroup(group);
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && !skipGeometry)
        saveWidget(*store, widget);
    saveByType(*store, object);
    if (!group.isEmpty())
        store->endGroup();
}

void GuiApplicationSettings::saveWidget(QSettings& s, QWidget* widget)
{
    if (widget->isWindow()) {
        // A widget without a native window has no handle to ask, so the screen is looked up from
        // the window's centre point, then falls back to the primary screen. With no screen at all
        // a null rectangle is stored, which matches no screen on load.
        QScreen* screen = widget->windowHandle() ? widget->windowHandle()->screen() : nullptr;
        if (!screen)
            screen = QGuiApplication::screenAt(widget->geometry().center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        s.setValue(kScreenGeometry, screen ? screen->geometry() : QRect());
        // Written only while the widget is a window. Saving it later while embedded leaves the
        // last screen and undocked geometry in place.
        s.setValue(kUndockedGeometry, widget->saveGeometry());
    }
    s.setValue(kGeometry, widget->saveGeometry());
    s.setValue(kFullscreen, widget->isFullScreen());
    s.setValue(kMaximized, widget->isMaximized());
}

bool GuiApplicationSettings::loadWidget(QSettings& s, QWidget* widget)
{
    // The screen keys are not required here because embedded widgets do not write them. For a
    // window without them, the stored rectangle is null and the screen search below fails.
    if (!checkKeys({ kGeometry, kFullscreen, kMaximized }))
        return false;
    QByteArray bytes = s.value(kGeometry).toByteArray();
    if (widget->isWindow()) {
        const QRect stored = s.value(kScreenGeometry).toRect();
        bool matched = false;
        for (QScreen* screen : QGuiApplication::screens()) {
            // The whole rectangle must match, position included. A window saved on a 2560x1440
            // screen is not restored when only a 1920x1080 one is present; it keeps its current
            // geometry and its maximized and full-screen state.
            if (screen->geometry() == stored) {
                bytes = s.value(kUndockedGeometry).toByteArray();
                matched = true;
                break;
            }
        }
        if (!matched)
            return false;
    }
    if (!widget->restoreGeometry(bytes))
        qWarning() << "Failed to restore geometry for " << widget << widget->objectName();
    const bool fullscreen = s.value(kFullscreen).toBool();
    const bool maximized = s.value(kMaximized).toBool();
    // Full screen wins over maximized. Both calls also make the widget visible, unlike the last
    // branch. A window in the normal state takes none of the branches and keeps what
    // restoreGeometry() gave it.
    if (fullscreen && !widget->isFullScreen()) {
        widget->showFullScreen();
    } else if (maximized && !widget->isMaximized()) {
        widget->showMaximized();
    } else if (widget->isFullScreen() || widget->isMaximized() || widget->isMinimized()) {
        // Re-apply the state without changing whether the widget is shown.
        const bool explicitShowHide = widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
        const bool hidden = widget->testAttribute(Qt::WA_WState_Hidden);
        // With these two attributes set, QWidget::setVisible(true) takes the widget for already
        // shown and returns early, so the show calls below change only the window state. Both
        // attributes are put back afterwards.
        widget->setAttribute(Qt::WA_WState_ExplicitShowHide, true);
        widget->setAttribute(Qt::WA_WState_Hidden, false);
        if (widget->isFullScreen())
            widget->showFullScreen();
        else if (widget->isMaximized())
            widget->showMaximized();
        else if (widget->isMinimized())
            widget->showMinimized();
        else
            widget->showNormal();
        widget->setAttribute(Qt::WA_WState_ExplicitShowHide, explicitShowHide);
        widget->setAttribute(Qt::WA_WState_Hidden, hidden);
    }
    return true;
}

// Serves views that have header(), such as QTreeView. The array size is taken from the highest
// index written, so saving three columns after five makes a later load read three, even though old
// entries remain.
template <typename View>
void GuiApplicationSettings::saveColumnWidths(QSettings& s, View* view)
{
    const QHeaderView* header = view->header();
    s.beginWriteArray(kColumnWidthArray);
    for (int i = 0; i < header->count(); ++i) {
        s.setArrayIndex(i);
        s.setValue(kColumnWidth, view->columnWidth(i));
    }
    s.endArray();
}

// QTableView has no header() but a horizontalHeader(), hence the specialization. It must stay
// above saveByType(), whose call would otherwise instantiate the general template first.
template <>
void GuiApplicationSettings::saveColumnWidths<QTableView>(QSettings& s, QTableView* view)
{
    const QHeaderView* header = view->horizontalHeader();
    s.beginWriteArray(kColumnWidthArray);
    for (int i = 0; i < header->count(); ++i) {
        s.setArrayIndex(i);
        s.setValue(kColumnWidth, view->columnWidth(i));
    }
    s.endArray();
}

// A missing array reads as size 0, so nothing changes and the result is false. Widths go to
// columns by index, so the view needs its model before loading.
template <typename View>
bool GuiApplicationSettings::loadColumnWidths(QSettings& s, View* view)
{
    const int size = s.beginReadArray(kColumnWidthArray);
    for (int i = 0; i < size; ++i) {
        s.setArrayIndex(i);
        view->setColumnWidth(i, s.value(kColumnWidth).toInt());
    }
    s.endArray();
    return size > 0;
}

template bool GuiApplicationSettings::loadColumnWidths<QTreeView>(QSettings&, QTreeView*);
template bool GuiApplicationSettings::loadColumnWidths<QTableView>(QSettings&, QTableView*);

void GuiApplicationSettings::saveByType(QSettings& s, QObject* object)
{
    // The first matching cast wins, so a derived type must come before its base: QTimeEdit is a
    // QDateTimeEdit and would otherwise be stored as a date and time. Subclasses such as
    // QTextBrowser use their base's branch.
    if (auto* window = qobject_cast<QMainWindow*>(object)) {
        // The version number 0 has to equal the one passed to restoreState() in loadMainWindow(),
        // which otherwise rejects the data.
        s.setValue(kWindowState, window->saveState(0));
    } else if (auto* splitter = qobject_cast<QSplitter*>(object)) {
        s.setValue(kSplitterSizes, splitter->saveState());
        s.setValue(kSplitterOrientation, static_cast<int>(splitter->orientation()));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
        s.setValue(kCurrentIndex, tabs->currentIndex());
    } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
        // A combo box without a selection stores -1, which loadComboBox() later refuses, leaving
        // the box as it was set up.
        s.setValue(kCurrentIndex, combo->currentIndex());
    } else if (auto* tree = qobject_cast<QTreeView*>(object)) {
        saveColumnWidths(s, tree);
    } else if (auto* table = qobject_cast<QTableView*>(object)) {
        saveColumnWidths(s, table);
        s.setValue(kSortingEnabled, table->isSortingEnabled());
        const QHeaderView* header = table->horizontalHeader();
        // With sorting off, an older section and order may stay in the store; loadTableView()
        // reads them only when sorting is on.
        if (table->isSortingEnabled()) {
            s.setValue(kSortingSection, header->sortIndicatorSection());
            s.setValue(kSortingOrder, static_cast<int>(header->sortIndicatorOrder()));
        }
        s.beginWriteArray(kHorizontalSections);
        for (int i = 0; i < header->count(); ++i) {
            s.setArrayIndex(i);
            s.setValue(kVisible, !header->isSectionHidden(i));
        }
        s.endArray();
    } else if (auto* line = qobject_cast<QLineEdit*>(object)) {
        // A password field's text never reaches the settings file.
        if (line->echoMode() == QLineEdit::Normal)
            s.setValue(kText, line->text());
        else
            s.remove(kText);
    } else if (auto* text = qobject_cast<QTextEdit*>(object)) {
        // Only plain text is kept, so formatting is lost after a save and load.
        s.setValue(kPlainText, text->toPlainText());
    } else if (auto* time = qobject_cast<QTimeEdit*>(object)) {
        s.setValue(kTime, time->time());
    } else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(object)) {
        s.setValue(kDateTime, dateTime->dateTime());
    } else if (auto* spin = qobject_cast<QSpinBox*>(object)) {
        s.setValue(kValue, spin->value());
    } else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(object)) {
        s.setValue(kValue, doubleSpin->value());
    } else if (auto* check = qobject_cast<QCheckBox*>(object)) {
        s.setValue(kIsChecked, check->isChecked());
    } else if (auto* tool = qobject_cast<QToolButton*>(object)) {
        s.setValue(kIsChecked, tool->isChecked());
    } else if (auto* group = qobject_cast<QButtonGroup*>(object)) {
        // With no button checked this stores -1, which QButtonGroup does not hand out as an
        // automatic id, so loading then changes nothing.
        s.setValue(kCheckedId, group->checkedId());
    } else if (auto* actions = qobject_cast<QActionGroup*>(object)) {
        QAction* checked = actions->checkedAction();
        // Actions have no id, so the visible text identifies the choice. After a change of label
        // or language the stored text no longer matches.
        s.setValue(kCheckedAction, checked ? checked->text() : QString());
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        s.setValue(kIsChecked, action->isChecked());
    } else if (auto* toolbar = qobject_cast<LibUi::ToolbarButton*>(object)) {
        s.setValue(kIsChecked, toolbar->isChecked());
    } else if (auto* kitGroup = qobject_cast<LibUi::ButtonGroup*>(object)) {
        s.setValue(kCheckedId, kitGroup->checkedId());
    } else if (auto* kitCheck = qobject_cast<LibUi::Checkbox*>(object)) {
        s.setValue(kIsChecked, kitCheck->isChecked());
    }
}

bool GuiApplicationSettings::loadByType(QSettings& s, QObject* object)
{
    // Tests the types in the same order as saveByType(), so an object reads the keys its own
    // branch wrote. A missing key returns false before the widget is touched.
    if (auto* window = qobject_cast<QMainWindow*>(object))
        return loadMainWindow(s, window);
    if (auto* splitter = qobject_cast<QSplitter*>(object))
        return loadSplitter(s, splitter);
    if (auto* tabs = qobject_cast<QTabWidget*>(object))
        return loadTabWidget(s, tabs);
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return loadComboBox(s, combo);
    if (auto* tree = qobject_cast<QTreeView*>(object))
        return loadColumnWidths(s, tree);
    if (auto* table = qobject_cast<QTableView*>(object))
        return loadTableView(s, table);
    if (auto* line = qobject_cast<QLineEdit*>(object)) {
        // A field that hides its input is left alone even if text was stored under its name
        // earlier.
        if (line->echoMode() != QLineEdit::Normal || !checkKeys({ kText }))
            return false;
        line->setText(s.value(kText).toString());
        return true;
    }
    if (auto* text = qobject_cast<QTextEdit*>(object)) {
        if (!checkKeys({ kPlainText }))
            return false;
        text->setPlainText(s.value(kPlainText).toString());
        return true;
    }
    if (auto* time = qobject_cast<QTimeEdit*>(object)) {
        if (!checkKeys({ kTime }))
            return false;
        time->setTime(s.value(kTime).toTime());
        return true;
    }
    if (auto* dateTime = qobject_cast<QDateTimeEdit*>(object)) {
        if (!checkKeys({ kDateTime }))
            return false;
        dateTime->setDateTime(s.value(kDateTime).toDateTime());
        return true;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(object)) {
        if (!checkKeys({ kValue }))
            return false;
        // The spin box clamps to its current range: a stored 150 becomes 99 if the maximum is 99.
        // The range must therefore be set before loading.
        spin->setValue(s.value(kValue).toInt());
        return true;
    }
    if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(object)) {
        if (!checkKeys({ kValue }))
            return false;
        doubleSpin->setValue(s.value(kValue).toDouble());
        return true;
    }
    if (qobject_cast<QCheckBox*>(object) || qobject_cast<QToolButton*>(object)) {
        if (!checkKeys({ kIsChecked }))
            return false;
        // Both accepted types derive from QAbstractButton, so the cast is valid. A button that is
        // not checkable ignores the call.
        static_cast<QAbstractButton*>(object)->setChecked(s.value(kIsChecked).toBool());
        return true;
    }
    if (auto* group = qobject_cast<QButtonGroup*>(object))
        return loadButtonGroup(s, group);
    if (auto* actions = qobject_cast<QActionGroup*>(object))
        return loadActionGroup(s, actions);
    if (auto* action = qobject_cast<QAction*>(object)) {
        if (!checkKeys({ kIsChecked }))
            return false;
        action->setChecked(s.value(kIsChecked).toBool());
        return true;
    }
    if (auto* toolbar = qobject_cast<LibUi::ToolbarButton*>(object)) {
        if (!checkKeys({ kIsChecked }))
            return false;
        toolbar->setChecked(s.value(kIsChecked).toBool());
        return true;
    }
    if (auto* kitGroup = qobject_cast<LibUi::ButtonGroup*>(object))
        return loadButtonGroup(s, kitGroup);
    if (auto* kitCheck = qobject_cast<LibUi::Checkbox*>(object)) {
        if (!checkKeys({ kIsChecked }))
            return false;
        kitCheck->setChecked(s.value(kIsChecked).toBool());
        return true;
    }
    return false;
}

bool GuiApplicationSettings::loadMainWindow(QSettings& s, QMainWindow* window)
{
    if (!checkKeys({ kWindowState }))
        return false;
    // Qt matches docks and toolbars by object name, so they must exist and be named before this
    // runs.
    if (!window->restoreState(s.value(kWindowState).toByteArray(), 0)) {
        qWarning() << "GuiApplicationSettings::loadMainWindow: Failed restoreState()";
        return false;
    }
    return true;
}

bool GuiApplicationSettings::loadSplitter(QSettings& s, QSplitter* splitter)
{
    if (!checkKeys({ kSplitterSizes, kSplitterOrientation }))
        return false;
    // The orientation is stored as the Qt enum value, 1 for horizontal and 2 for vertical, and is
    // set before the sizes that apply along it.
    splitter->setOrientation(static_cast<Qt::Orientation>(s.value(kSplitterOrientation).toInt()));
    if (!splitter->restoreState(s.value(kSplitterSizes).toByteArray())) {
        qWarning() << "GuiApplicationSettings::loadSplitter: Failed to restoreState()";
        return false;
    }
    return true;
}

bool GuiApplicationSettings::loadTabWidget(QSettings& s, QTabWidget* tabs)
{
    if (!checkKeys({ kCurrentIndex }))
        return false;
    const int lastCurrentIndex = s.value(kCurrentIndex).toInt();
    LibAssertion::Assert(lastCurrentIndex >= 0, "lastCurrentIndex >= 0", LIBASSERTION_LOCATION);
    // The tabs must be added before loading: a stored index 4 with three tabs is refused and the
    // current tab stays.
    if (lastCurrentIndex < 0 || lastCurrentIndex >= tabs->count())
        return false;
    tabs->setCurrentIndex(lastCurrentIndex);
    return true;
}

bool GuiApplicationSettings::loadComboBox(QSettings& s, QComboBox* combo)
{
    if (!checkKeys({ kCurrentIndex }))
        return false;
    const int index = s.value(kCurrentIndex).toInt();
    // The items must be filled in first. With three entries, 0 to 2 are accepted, while 3 or the
    // -1 of an empty selection is refused.
    if (index < 0 || index >= combo->count())
        return false;
    combo->setCurrentIndex(index);
    return true;
}

bool GuiApplicationSettings::loadTableView(QSettings& s, QTableView* view)
{
    const QVariant sortingEnabled = s.value(kSortingEnabled);
    // Without a stored value the view keeps the sorting mode it was set up with.
    if (sortingEnabled.isValid())
        view->setSortingEnabled(sortingEnabled.toBool());
    // Sorting is switched on before the indicator is set, so that moving the indicator also sorts
    // the rows. A missing section reads as 0, the first column.
    if (view->isSortingEnabled()) {
        const int section = s.value(kSortingSection).toInt();
        bool ok = false;
        const int order = s.value(kSortingOrder).toInt(&ok);
        // Only a readable 1 gives descending order; 0, a missing value or any other number gives
        // ascending.
        const Qt::SortOrder sortOrder = ok && order == Qt::DescendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        view->horizontalHeader()->setSortIndicator(section, sortOrder);
    }
    int size = s.beginReadArray(kColumnWidthArray);
    for (int i = 0; i < size; ++i) {
        s.setArrayIndex(i);
        view->setColumnWidth(i, s.value(kColumnWidth).toInt());
    }
    s.endArray();
    size = s.beginReadArray(kHorizontalSections);
    for (int i = 0; i < size; ++i) {
        s.setArrayIndex(i);
        // Sections are addressed by logical index, as they were saved, so visibility follows the
        // model column even if the user has moved it.
        view->horizontalHeader()->setSectionHidden(i, !s.value(kVisible).toBool());
    }
    s.endArray();
    // The result reports only whether widths were stored; sorting and visibility may have been
    // applied even when it is false.
    return loadColumnWidths(s, view);
}

bool GuiApplicationSettings::loadButtonGroup(QSettings& s, QButtonGroup* group)
{
    if (!checkKeys({ kCheckedId }))
        return false;
    const int id = s.value(kCheckedId).toInt();
    // button() returns null for an unknown id, so the id is checked before the result is
    // dereferenced. Automatic ids count down from -2 in the order buttons are added, so a stored
    // -3 means the second button only while that order stays the same.
    QList<int> ids;
    for (QAbstractButton* button : group->buttons())
        ids.append(group->id(button));
    if (!ids.contains(id)) {
        qDebug().noquote() << QStringLiteral("ERROR GuiApplicationSettings::loadButtonGroup QButtonGroup[%1] has no "
                                             "QAbstractButton with index %2")
                                  .arg(group->objectName())
                                  .arg(id);
        return false;
    }
    // In an exclusive group, checking this button also unchecks the previous one.
    group->button(id)->setChecked(true);
    return true;
}

bool GuiApplicationSettings::loadButtonGroup(QSettings& s, LibUi::ButtonGroup* group)
{
    if (!checkKeys({ kCheckedId }))
        return false;
    const int id = s.value(kCheckedId).toInt();
    QList<int> ids;
    for (LibUi::AbstractButton* button : group->buttons())
        ids.append(group->id(button));
    // The same guard as for QButtonGroup: the button is looked up and dereferenced only once its
    // id is known to belong to the group.
    if (!ids.contains(id)) {
        qDebug().noquote() << QStringLiteral(
            "ERROR GuiApplicationSettings::loadButtonGroup LibUi::ButtonGroup[%1] has no "
            "LibUi::AbstractButton with index %2")
                                  .arg(group->objectName())
                                  .arg(id);
        return false;
    }
    group->button(id)->setChecked(true);
    return true;
}

bool GuiApplicationSettings::loadActionGroup(QSettings& s, QActionGroup* group)
{
    if (!checkKeys({ kCheckedAction }))
        return false;
    const QString text = s.value(kCheckedAction).toString();
    for (QAction* action : group->actions()) {
        // The first action with this text wins, so labels within a group should be distinct. If
        // none matches, the group's current choice stays.
        if (action->text() == text) {
            action->setChecked(true);
            return true;
        }
    }
    qDebug().noquote() << QStringLiteral("GuiApplicationSettings::loadActionGroup: QActionGroup[%1] has no action '%2'")
                              .arg(group->objectName(), text);
    return false;
}
