#include "Forms/UtilityClasses/ContactsModelCompleter.h"

#include "Contacts/Models/ContactsPeerModelCompleter.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QEvent>
#include <QtCore/QScopeGuard>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

ContactsModelCompleter::ContactsModelCompleter(QObject* parent)
    : QCompleter(parent)
{
    init();
}

ContactsModelCompleter::ContactsModelCompleter(QLineEdit* edit, QObject* parent)
    : QCompleter(parent)
    , m_edit(edit)
{
    init();
    updateConnections();
    setUpPopup();
}

ContactsModelCompleter::~ContactsModelCompleter()
{
    // The field may be going already (it is the parent of some completers): left alone.
    m_edit = nullptr;
    resetModel(nullptr);
}

ContactsPeerModelCompleter* ContactsModelCompleter::model() const
{
    return m_model;
}

void ContactsModelCompleter::init()
{
    setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    setModelSorting(QCompleter::UnsortedModel);
    setFilterMode(Qt::MatchContains);
    setCaseSensitivity(Qt::CaseInsensitive);
    setCompletionRole(Qt::DisplayRole);
    setMaxVisibleItems(11);
}

void ContactsModelCompleter::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
    resetModel(agent ? ContactsPeerModelCompleter::createContactsPeerModelComleter(agent, true, nullptr) : nullptr);
}

void ContactsModelCompleter::resetModel(ContactsPeerModelCompleter* model)
{
    disconnect(m_search);
    disconnect(m_resume);
    // QCompleter::setModel() sets the pop-up up again, which gives it no focus; the pop-up's
    // focus proxy, the field, takes that policy too, and Qt gives the field its own back only
    // once the field holds the completer. A completer given its account before the field takes
    // it (the group member's fields, the share dialog) left the field without focus: no caret,
    // no keys. The field keeps its own.
    const Qt::FocusPolicy fieldPolicy = m_edit ? m_edit->focusPolicy() : Qt::NoFocus;
    const auto keepFieldPolicy = qScopeGuard([this, fieldPolicy] {
        if (m_edit)
            m_edit->setFocusPolicy(fieldPolicy);
    });
    if (QAbstractItemModel* proxy = QCompleter::model()) {
        setModel(nullptr);
        proxy->deleteLater();
    }
    delete m_model;
    m_model = model;
    if (!model)
        return;
    model->setLimit(RowLimit);
    auto* proxy = new DistinctContactsPeerProxyModel;
    proxy->setSourceModel(model);
    proxy->sort(0, Qt::AscendingOrder);
    setModel(proxy);
    if (m_edit) {
        model->selectFindString(m_edit->text());
        updateConnections();
    }
}

void ContactsModelCompleter::updateConnections()
{
    if (!m_edit || !m_model)
        return;
    disconnect(m_search);
    m_search = connect(m_edit, &QLineEdit::textChanged, m_model.data(), &ContactsPeerModelCompleter::selectFindString);
    // A highlighted entry fills the line edit: that change is not searched, the next one is.
    connect(
        this, QOverload<const QString&>::of(&QCompleter::highlighted), this,
        [this] {
            disconnect(m_search);
            disconnect(m_resume);
            m_resume = connect(m_edit, &QLineEdit::textChanged, this, [this] {
                disconnect(m_resume);
                updateConnections();
            });
        },
        Qt::UniqueConnection);
}

void ContactsModelCompleter::setUpPopup()
{
    // The pop-up is made here, before the completer is given to the field, so Qt could not yet
    // pass its focus on to the field: that is done here, as Qt's own completer does it.
    QAbstractItemView* list = popup();
    list->setFocusPolicy(Qt::NoFocus);
    list->setFocusProxy(m_edit);
    m_popup = list;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_edit && now->window() == m_edit->window()) {
            m_lastFocus = now;
        }
    });
    // The pop-up is a window of its own, outside the field's styled widgets: it takes the
    // theme's colours itself (else a dark theme gave light text on the platform's white list).
    // The theme's change is told before its colours are current: they are read afterwards.
    stylePopup();
    connect(
        ThemeManager::instance(), &ThemeManager::currentThemeChanged, this, [this] { stylePopup(); },
        Qt::QueuedConnection);
}

void ContactsModelCompleter::stylePopup()
{
    if (!m_popup) {
        return;
    }
    ThemeManager* theme = ThemeManager::instance();
    const QColor selection = theme->color(ColorName::Accent20);
    m_popup->setStyleSheet(QStringLiteral("QAbstractItemView { background-color: %1; color: %2; "
                                          "selection-background-color: rgba(%3, %4, %5, %6); selection-color: %2; "
                                          "border: 1px solid %7; }")
                               .arg(theme->color(ColorName::BgLight).name(), theme->color(ColorName::TxtMain).name())
                               .arg(selection.red())
                               .arg(selection.green())
                               .arg(selection.blue())
                               .arg(selection.alpha())
                               .arg(theme->color(ColorName::FgLine).name()));
}

bool ContactsModelCompleter::eventFilter(QObject* watched, QEvent* event)
{
    // A platform that activates every window it shows (the offscreen one) hands the activation
    // to the pop-up late, when it may have closed again: the field's window would then have
    // lost the keyboard to a hidden window. The activation goes back to the field's window.
    if (m_edit && m_popup && watched == m_popup && event->type() == QEvent::WindowActivate && !m_popup->isVisible()) {
        QWidget* window = m_edit->window();
        // Qt passes the pop-up's focus on to the field meanwhile, so the window comes back with
        // the caret in the field even where the person had moved on (Return in an address
        // field goes on to the next one): the widget that had the keyboard takes it back then.
        m_refocus = m_lastFocus != m_edit ? m_lastFocus : nullptr;
        QMetaObject::invokeMethod(
            window, [window] { window->activateWindow(); }, Qt::QueuedConnection);
    }
    if (watched == m_edit && event->type() == QEvent::FocusIn && m_refocus) {
        QPointer<QWidget> refocus = m_refocus;
        m_refocus = nullptr;
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
            QMetaObject::invokeMethod(
                this,
                [this, refocus] {
                    if (refocus && m_edit && m_edit->hasFocus() && refocus->window() == m_edit->window()) {
                        refocus->setFocus(Qt::ActiveWindowFocusReason);
                    }
                },
                Qt::QueuedConnection);
        }
    }
    return QCompleter::eventFilter(watched, event);
}
