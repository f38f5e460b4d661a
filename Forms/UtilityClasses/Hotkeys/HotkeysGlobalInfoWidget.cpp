/*
 * Shows the hot-key help as a popup with four tabs: general, mail, file storage and navigation.
 * The constructor builds each page with init_Frame, fills it through addList and adds it as a tab;
 * the general keys are listed here and the others come from the caller's sources. Widths are
 * worked out during construction from the size set in setupUi, so that call has to come first.
 */
#include "Forms/UtilityClasses/Hotkeys/HotkeysGlobalInfoWidget.h"

#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeysListForm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTabWidget>

class Ui_HotkeysGlobalInfoWidget
{
public:
    QVBoxLayout* verticalLayout;
    QTabWidget* tabWidget;

    void setupUi(QWidget* widget)
    {
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("HotkeysGlobalInfoWidget"));
        widget->resize(750, 248);
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        tabWidget = new QTabWidget(widget);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        verticalLayout->addWidget(tabWidget);
        widget->setWindowTitle(QCoreApplication::translate("HotkeysGlobalInfoWidget", "Form"));
    }
};

HotkeysGlobalInfoWidget::HotkeysGlobalInfoWidget(const Sources& sources, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_HotkeysGlobalInfoWidget)
{
    ui->setupUi(this);
    // Closing the popup, as a click outside it does, also deletes it. It must therefore be created
    // with new, and a plain pointer to it is no longer valid after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Popup);

    QFrame* general = init_Frame();
    addList(general, new HotkeysListForm(QString(), generalHotkeys(), general));
    ui->tabWidget->addTab(general, QCoreApplication::translate("HotkeysGlobalInfoWidget", "General"));

    QFrame* mail = init_Frame();
    addList(mail,
        new HotkeysListForm(
            QCoreApplication::translate("HotkeysGlobalInfoWidget", "E-mail Management"), sources.mailActions, mail));
    addList(mail,
        new HotkeysListForm(
            QCoreApplication::translate("HotkeysGlobalInfoWidget", "Writing E-mail"), sources.mailComposer, mail));
    ui->tabWidget->addTab(mail, QCoreApplication::translate("HotkeysGlobalInfoWidget", "Mail"));

    QFrame* storage = init_Frame();
    // One list per entry, titled with its key; without entries the tab is still added, with an
    // empty page.
    for (auto it = sources.storage.cbegin(); it != sources.storage.cend(); ++it)
        addList(storage, new HotkeysListForm(it.key(), it.value(), storage));
    ui->tabWidget->addTab(storage, QCoreApplication::translate("HotkeysGlobalInfoWidget", "File Storage"));

    QFrame* navigation = init_Frame();
    addList(navigation, new HotkeysListForm(QString(), sources.navigation, navigation));
    ui->tabWidget->addTab(navigation, QCoreApplication::translate("HotkeysGlobalInfoWidget", "Navigation"));

    qDebug() << "Created" << this;
}

HotkeysGlobalInfoWidget::~HotkeysGlobalInfoWidget()
{
    qDebug() << "Destroyed" << this;
    delete ui;
}

// For display; no shortcut is registered here. The map is keyed by the translated name, so the
// order follows the current language, and two names with the same translation would become one
// entry.
QMap<QString, QKeySequence> HotkeysGlobalInfoWidget::generalHotkeys()
{
    return {
        { QCoreApplication::translate("HotkeysGlobalInfoWidget", "Create New Item"),
            QKeySequence(QStringLiteral("Ctrl+N")) },
        { QCoreApplication::translate("HotkeysGlobalInfoWidget", "Paste"), QKeySequence(QStringLiteral("Ctrl+V")) },
        { QCoreApplication::translate("HotkeysGlobalInfoWidget", "Search"), QKeySequence(QStringLiteral("Ctrl+F")) },
        { QCoreApplication::translate("HotkeysGlobalInfoWidget", "Shortcuts"), QKeySequence(QStringLiteral("Ctrl+?")) },
    };
}

QFrame* HotkeysGlobalInfoWidget::init_Frame()
{
    auto* frame = new QFrame(this);
    // Takes the popup's width of 750 from setupUi, and addList relies on it to size the lists.
    frame->setMinimumWidth(width());
    auto* flow = new FlowLayout(frame, 0, 4, 0);
    flow->setItemVerticalAlignment(false);
    return frame;
}

// The page must come from init_Frame, as the cast assumes a FlowLayout. The minimum is half the
// page less the spacing, leaving room for two columns: a width of 750 and a spacing of 4 give 375
// - 4 = 371.
void HotkeysGlobalInfoWidget::addList(QFrame* page, QWidget* list)
{
    auto* flow = static_cast<FlowLayout*>(page->layout());
    list->setMinimumWidth(page->width() / 2 - flow->horizontalSpacing());
    flow->addWidget(list);
}

// A plain QWidget subclass does not draw a style sheet's background or border by itself; asking
// the style for PE_Widget does.
void HotkeysGlobalInfoWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
