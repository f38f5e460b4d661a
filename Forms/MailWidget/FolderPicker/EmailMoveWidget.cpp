/*
 * Runs a dialog in which the user picks a target folder: an existing row of the tree, or a new
 * name typed into the row beneath it. The constructor builds the folder model, its filtering proxy
 * and the form, then shows the Remote page; both page buttons use the same tree and only swap the
 * proxy's inclusion filter. The tree's current row and the create row's selected flag are rival
 * answers, and selectedMailboxName() asks the create row first, so code that selects one must
 * clear the other. updateOk() derives the OK button from this state and must run after it changes.
 */
#include "Forms/MailWidget/FolderPicker/EmailMoveWidget.h"

#include "Folders/BaseMailboxItemModel.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/FolderRows/MailboxItemDelegate.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/QTreeViewExt.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Mail/MailboxItemModel.h"
#include "Mail/MailboxItemProxyModel.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/PainterHighQualityEnabler.h>

#include <QButtonGroup>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

using LibFontAwesome::Glyph;

namespace {

QColor theme(ColorName role)
{
    return ThemeManager::instance()->color(role);
}

/// A typed folder name as one level: the hierarchy separators taken out, blanks trimmed.
QString oneLevel(QString name)
{
    name.remove(QLatin1Char('/'));
    name.remove(QLatin1Char('\\'));
    return name.trimmed();
}

QFrame* line(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Plain);
    // The cap keeps the rule one pixel high even when the layout has spare height to give out.
    frame->setMaximumHeight(1);
    return frame;
}

} // namespace

EmailMoveWidget::CreateFolderWidget::CreateFolderWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EmailMoveWidget::CreateFolderWidget"));
}

void EmailMoveWidget::CreateFolderWidget::setText(const QString& text)
{
    m_text = text;
    update();
}

// Changes only the flag and the painting. The OK button depends on this flag too, so the dialog's
// callers run updateOk() afterwards.
void EmailMoveWidget::CreateFolderWidget::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void EmailMoveWidget::CreateFolderWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    LibUi::PainterHighQualityEnabler quality(painter);
    QStyleOptionViewItem option;
    option.state.setFlag(QStyle::State_Selected, m_selected);
    FolderPaintingPrimitives primitives;
    primitives.init(option);
    primitives.paintBackground(painter, rect());
    QRect area = rect().adjusted(0, 0, -4, 0);
    const int used = primitives.paintMainIcon(painter, area, Glyph::FolderPlus, FolderPaintingPrimitives::NotShared);
    // The text begins 4 px after the width that paintMainIcon() reports; a reported width of 32
    // would put it 36 px from the left edge.
    area.setLeft(area.left() + used + 4);
    primitives.paintItemText(painter, area, m_text);
}

EmailMoveWidget::EmailMoveWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
{
    // Null when the agent has no mail manager. The proxy and the delegate must exist before
    // buildForm(), which hands both to the tree, and the connections below need the widgets that
    // buildForm() creates.
    m_model = MailboxItemModel::createMailboxItemModel(agent, true, this);
    m_proxyModel = new MailboxItemProxyModel(this);
    m_proxyModel->setSourceModel(m_model);
    m_delegate = new MailboxItemDelegate(this);
    buildForm();

    connect(m_tree, &QTreeView::clicked, this, &EmailMoveWidget::onItemClicked);
    connect(m_search, &QLineEdit::textChanged, m_proxyModel, [this](const QString& text) {
        m_proxyModel->setFilterSearchString(text);
        // Rows that a changed filter lets back in can come up collapsed, which would hide matches
        // in subfolders. The filter may also have dropped the current row, hence the OK update.
        m_tree->expandAll();
        updateOk();
    });
    connect(m_remote, &QAbstractButton::clicked, this, &EmailMoveWidget::onRemoteMailboxesClicked);
    connect(m_local, &QAbstractButton::clicked, this, &EmailMoveWidget::onLocalMailboxesClicked);
    connect(m_ok, &QAbstractButton::clicked, this, &EmailMoveWidget::onOkClicked);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // The tree's rows change under a current row when folders come and go.
    connect(m_proxyModel, &QAbstractItemModel::rowsRemoved, this, &EmailMoveWidget::updateOk);
    connect(m_proxyModel, &QAbstractItemModel::modelReset, this, &EmailMoveWidget::updateOk);
    onRemoteMailboxesClicked();
    updateOk();
}

// The models are children of the dialog and were created before the tree, so parent-child cleanup
// alone would not guarantee that the tree goes first.
EmailMoveWidget::~EmailMoveWidget()
{
    // The view goes before the models it shows.
    delete m_tree;
    m_tree = nullptr;
}

void EmailMoveWidget::buildForm()
{
    resize(400, 412);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(12);
    layout->setContentsMargins(16, 16, 16, 16);

    m_frameSearch = new QFrame(this);
    m_frameSearch->setObjectName(QStringLiteral("frameSearch"));
    // The selector names this one frame. A bare QFrame rule would also draw the border around
    // child widgets derived from QFrame, as labels are.
    m_frameSearch->setStyleSheet(QStringLiteral("QFrame#frameSearch { border: 1px solid %1; border-radius: 6px; }")
                                     .arg(ThemeManager::instance()->colorString(ColorName::FgLine)));
    auto* searchLayout = new QHBoxLayout(m_frameSearch);
    searchLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    searchLayout->setSpacing(8);
    searchLayout->setContentsMargins(8, 6, 8, 6);
    auto* searchIcon = new QFontIconLabel(m_frameSearch);
    searchIcon->setObjectName(QStringLiteral("lblIconSearch"));
    searchIcon->setSize(20, 20);
    searchIcon->setIcon(Glyph::MagnifyingGlass, theme(ColorName::TxtAltSecondary), LibFontAwesome::Style::Light);
    m_search = new QLineEdit(m_frameSearch);
    m_search->setObjectName(QStringLiteral("lineEditWithoutBorder"));
    LibUi::WrapAsPopupMenu(*m_search);
    searchLayout->addWidget(searchIcon);
    searchLayout->addWidget(m_search);
    layout->addWidget(m_frameSearch);

    auto* middle = new QVBoxLayout;
    middle->setObjectName(QStringLiteral("verticalLayout_2"));
    middle->setSpacing(0);
    auto* pages = new QHBoxLayout;
    pages->setObjectName(QStringLiteral("horizontalLayout"));
    pages->setSpacing(16);
    Palette palette;
    palette.addColor(0, 0, theme(ColorName::TxtMain));
    palette.addColor(1, 0, theme(ColorName::TxtAltSecondary));
    auto* group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("buttonGroup"));
    group->setExclusive(true);
    // The tuples hold the addresses of the member pointers, so the loop body fills in m_remote and
    // m_local themselves. Both must be set before they are used below.
    for (auto [button, name, text] : { std::make_tuple(&m_remote, "btnRemoteMailboxes", tr("Remote")),
             std::make_tuple(&m_local, "btnLocalMailboxes", tr("Local")) }) {
        *button = new UnderlinedButton(this);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setText(text);
        (*button)->setCheckable(true);
        (*button)->setMinimumHeight(32);
        (*button)->setPalette(palette);
        group->addButton(*button);
        pages->addWidget(*button);
    }
    m_remote->setChecked(true);
    pages->addStretch(1);
    middle->addLayout(pages);
    middle->addWidget(line(this, QStringLiteral("line")));

    m_tree = new QTreeViewExt(this);
    m_tree->setObjectName(QStringLiteral("treeView"));
    m_tree->setDeselectable(true);
    m_tree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tree->setFrameShape(QFrame::NoFrame);
    // The rows paint on the dialog's own background, in either theme.
    m_tree->setStyleSheet(QStringLiteral("QTreeView#treeView { background-color: transparent; border: none; }"));
    m_tree->header()->hide();
    m_tree->setItemDelegate(m_delegate);
    m_tree->setModel(m_proxyModel);
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::DescendingOrder);
    middle->addWidget(m_tree);
    middle->addWidget(line(this, QStringLiteral("line_2")));

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    // Editor and create row take turns in this stack; the fixed height keeps the tree above from
    // shifting when they swap.
    m_stack->setFixedHeight(32);
    m_editor = new MailboxItemDelegateEditor(m_stack);
    m_editor->setObjectName(QStringLiteral("mailboxItemEditor"));
    m_editor->setIcon(LibFontAwesome::RasterizeLight(Glyph::FolderPlus, theme(ColorName::TxtMain), 20));
    // Lets eventFilter() see Enter before the line edit does. The filter reads m_editor, so it can
    // only be installed once that is set.
    m_editor->lineEdit()->installEventFilter(this);
    m_createRow = new CreateFolderWidget(m_stack);
    m_stack->addWidget(m_editor);
    m_stack->addWidget(m_createRow);
    m_stack->setCurrentWidget(m_createRow);
    middle->addWidget(m_stack);
    layout->addLayout(middle);
    layout->addStretch(0);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_ok = new PrimaryButton(this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setText(tr("OK"));
    m_cancel = new MainButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setText(tr("Cancel"));
    for (QAbstractButton* button : { static_cast<QAbstractButton*>(m_ok), static_cast<QAbstractButton*>(m_cancel) }) {
        button->setMinimumSize(96, 32);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

void EmailMoveWidget::setDisabledMailbox(const QString& fullName)
{
    LIB_ASSERT(m_proxyModel, "_proxyModel");
    if (m_proxyModel) {
        m_proxyModel->setDisabledMailbox(fullName);
        // The proxy has to filter and sort again, or rows already shown would keep the state they
        // had under the former setting. The three setters below do the same.
        m_proxyModel->invalidate();
    }
}

void EmailMoveWidget::disableSelectServerRoot(bool disable)
{
    m_proxyModel->disableSelectServerRoot(disable);
    m_proxyModel->invalidate();
}

void EmailMoveWidget::disableSelectEmptyFolders(bool disable)
{
    m_proxyModel->disableSelectEmptyFolders(disable);
    m_proxyModel->invalidate();
}

void EmailMoveWidget::disableSelectLocalRoot(bool disable)
{
    m_proxyModel->disableSelectLocalRoot(disable);
    m_proxyModel->invalidate();
}

// setChecked() does not emit clicked(), so the page handler is called by hand; otherwise the
// button would change while the tree kept the old filter. The filter is stored first because the
// handler reads it, and it is used again whenever the user returns to the Remote page.
void EmailMoveWidget::setServerInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter filter)
{
    m_serverFilter = filter;
    m_remote->setChecked(true);
    onRemoteMailboxesClicked();
}

// As above, checking the button from code emits no clicked(), so the handler has to be called
// directly.
void EmailMoveWidget::setLocalMailboxPage()
{
    m_local->setChecked(true);
    onLocalMailboxesClicked();
}

bool EmailMoveWidget::isLocalMailbox() const
{
    return m_local->isChecked();
}

bool EmailMoveWidget::isRemoteMailbox() const
{
    return m_remote->isChecked();
}

// Goes by the current index alone, whether or not that row is selected or may be chosen;
// updateOk() makes those checks.
BaseMailboxItem* EmailMoveWidget::selectedMailboxItem() const
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid()) {
        return nullptr;
    }
    const QVariant value = current.data(BaseMailboxItemModel::MailboxItemRole);
    if (!value.canConvert<BaseMailboxItem*>()) {
        qWarning().noquote() << QStringLiteral("Unable to convert QVariant to '%1'").arg(QStringLiteral("MailboxItem"));
        return nullptr;
    }
    return value.value<BaseMailboxItem*>();
}

QString EmailMoveWidget::selectedMailboxName() const
{
    if (m_createRow->isSelected()) {
        // With "Bills" typed, the Remote page yields "Bills" and the Local page yields the local
        // root's name followed by "/Bills". The two-argument arg() replaces both markers in one
        // pass, so a typed "%2" is not taken for a marker.
        return isLocalMailbox() ? QStringLiteral("%1/%2").arg(BaseMailboxItem::localMailboxName(), m_enteredName)
                                : m_enteredName;
    }
    const BaseMailboxItem* item = selectedMailboxItem();
    return item ? item->fullName() : QString();
}

bool EmailMoveWidget::isOkEnabled() const
{
    return m_ok->isEnabled();
}

// OK is enabled either by a selected create row with a name, or by a tree row that passes all the
// checks below. A current row alone is not enough: it can be current without being selected, and
// the proxy can withhold the selectable or enabled flag from folders that are no valid target.
void EmailMoveWidget::updateOk()
{
    bool enabled = m_createRow->isSelected() && !m_enteredName.isEmpty();
    if (!enabled) {
        const QModelIndex current = m_tree->currentIndex();
        // Both bits are needed; a row that is enabled but not selectable fails the comparison.
        const Qt::ItemFlags choosable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        enabled = current.isValid() && (m_proxyModel->flags(current) & choosable) == choosable
            && m_tree->selectionModel()->isSelected(current) && selectedMailboxItem();
    }
    m_ok->setEnabled(enabled);
}

// Selection and current index are both dropped, since updateOk() looks at both while
// selectedMailboxItem() looks only at the current index.
void EmailMoveWidget::clearTreeSelection()
{
    m_tree->selectionModel()->clear();
    m_tree->setCurrentIndex(QModelIndex());
}

void EmailMoveWidget::setRowSelected(bool selected)
{
    m_createRow->setSelected(selected);
}

// Puts the lower row back to its offer and throws away a half-typed text, but only until a name
// has been committed. After that the name stays in the row, through page changes and clicks in the
// tree, and only the OK button is refreshed.
void EmailMoveWidget::reset()
{
    if (m_nameEntered) {
        updateOk();
        return;
    }
    m_createRow->setText(tr("Create Mailbox"));
    m_stack->setCurrentWidget(m_createRow);
    m_editor->setText(QString());
    m_tree->expandAll();
    updateOk();
}

void EmailMoveWidget::onItemClicked(const QModelIndex& index)
{
    // The create row is deselected first because selectedMailboxName() would otherwise still
    // return the typed name instead of the clicked folder. The name itself is kept, so a later
    // press on the row selects it again.
    setRowSelected(false);
    reset();
    if (!index.isValid()) {
        clearTreeSelection();
    }
    updateOk();
}

// The selection is cleared before the filter changes, so no row of the old page remains as the
// answer. A selected create row is left alone: a name typed on one page stays chosen on the other,
// and its full name then follows the new page.
void EmailMoveWidget::onRemoteMailboxesClicked()
{
    clearTreeSelection();
    m_proxyModel->setInclusionFilter(m_serverFilter);
    reset();
    m_tree->expandAll();
    updateOk();
}

void EmailMoveWidget::onLocalMailboxesClicked()
{
    clearTreeSelection();
    m_proxyModel->setInclusionFilter(BaseMailboxItemProxyModel::LocalFolders);
    reset();
    m_tree->expandAll();
    updateOk();
}

void EmailMoveWidget::onOkClicked()
{
    // The slot is public and can be called without the button, so the state is checked again here.
    if (isOkEnabled()) {
        accept();
    }
}

// Turns the editor's text into the chosen new folder. Typing "/Bills " stores "Bills", shows it in
// the create row, clears the tree and selects the row, which enables OK. The editor does not open
// again afterwards, because mousePressEvent() opens it only while no name has been entered.
void EmailMoveWidget::commitEditor()
{
    const QString name = oneLevel(m_editor->text());
    if (name.isEmpty()) {
        // A blank name (or only separators) names no folder: the editor stays open.
        return;
    }
    m_enteredName = name;
    m_nameEntered = true;
    m_createRow->setText(name);
    m_stack->setCurrentWidget(m_createRow);
    clearTreeSelection();
    setRowSelected(true);
    updateOk();
}

// Receives presses that the child widgets leave unhandled, such as those on the create row. A
// press on the stack clears the tree, then selects the row if it has a name or else opens the
// editor. A press elsewhere undoes one thing at most, in this order: an open editor, a selected
// create row, a current tree row.
void EmailMoveWidget::mousePressEvent(QMouseEvent* event)
{
    // The event position is relative to the dialog, so the stack's rectangle is mapped to the same
    // coordinates before the test.
    const QRect stackArea(m_stack->mapTo(this, QPoint(0, 0)), m_stack->size());
    if (stackArea.contains(event->pos())) {
        clearTreeSelection();
        if (m_nameEntered) {
            setRowSelected(true);
        } else if (m_stack->currentWidget() == m_createRow) {
            m_stack->setCurrentWidget(m_editor);
        }
    } else if (m_stack->currentWidget() == m_editor) {
        reset();
    } else if (m_createRow->isSelected()) {
        setRowSelected(false);
    } else if (m_tree->currentIndex().isValid()) {
        clearTreeSelection();
    }
    updateOk();
    event->accept();
}

void EmailMoveWidget::keyPressEvent(QKeyEvent* event)
{
    // Handled here because QDialog would answer Enter by clicking its default button. Other keys
    // still reach QDialog, so Escape rejects as usual.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter never accepts the dialog by itself; it only ends the typing of a name.
        if (m_stack->currentWidget() == m_editor) {
            commitEditor();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool EmailMoveWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            commitEditor();
            // Consuming the key keeps it from the line edit and from travelling on to
            // keyPressEvent(), so one Enter commits once. That holds for a blank name too, which
            // leaves the editor open.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
