/*
 * Builds a panel with two heading labels, a divider and a flow of hot-key lists whose content
 * comes from a stored callback. setContent() keeps the callback and runs it through refill(),
 * which empties the flow before the callback adds lists again with addHotkeys(). A language change
 * queues another refill() on the event loop, and m_refillPending merges repeated requests into
 * one. resizeEvent() derives the spacing and the lists' minimum widths from the flow's width, so
 * that two lists fit in a row.
 */
#include "Forms/UtilityClasses/Hotkeys/HotkeysInfoWidget.h"

#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeysListForm.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyleOption>

// Plain holder of pointers to the panel's children. The widgets and layouts belong to the widget
// passed to setupUi(), so deleting this object frees none of them.
class Ui_HotkeysInfoWidget
{
public:
    QVBoxLayout* verticalLayout;
    QLabel* lblTitle;
    QLabel* lblSubtitle;
    QHBoxLayout* horizontalLayout;
    QFrame* line_2;
    QLabel* lblHotkeys;
    QFrame* line;

    void setupUi(QWidget* widget)
    {
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("HotkeysInfoWidget"));
        widget->resize(773, 552);
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(8);
        verticalLayout->setContentsMargins(20, 12, 20, 12);
        // This expanding spacer and its equal after the subtitle share the spare height, which
        // keeps the two headings in the middle of the space above the divider.
        verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        lblTitle = new QLabel(widget);
        lblTitle->setObjectName(QStringLiteral("lblTitle"));
        // Plain text keeps markup characters in a title visible instead of having QLabel interpret
        // them as rich text.
        lblTitle->setTextFormat(Qt::PlainText);
        lblTitle->setAlignment(Qt::AlignCenter);
        verticalLayout->addWidget(lblTitle);
        lblSubtitle = new QLabel(widget);
        lblSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
        lblSubtitle->setTextFormat(Qt::PlainText);
        lblSubtitle->setAlignment(Qt::AlignCenter);
        verticalLayout->addWidget(lblSubtitle);
        verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(16);
        horizontalLayout->setContentsMargins(4, 4, 4, 4);
        line_2 = new QFrame(widget);
        line_2->setObjectName(QStringLiteral("line_2"));
        line_2->setFrameShape(QFrame::HLine);
        line_2->setFrameShadow(QFrame::Plain);
        horizontalLayout->addWidget(line_2);
        lblHotkeys = new QLabel(widget);
        lblHotkeys->setObjectName(QStringLiteral("lblHotkeys"));
        // The Maximum policy holds the label to the width of its text, so the lines on both sides
        // take up the rest of the row.
        lblHotkeys->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Minimum);
        lblHotkeys->setAlignment(Qt::AlignCenter);
        horizontalLayout->addWidget(lblHotkeys);
        line = new QFrame(widget);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        horizontalLayout->addWidget(line);
        verticalLayout->addLayout(horizontalLayout);

        widget->setWindowTitle(QCoreApplication::translate("HotkeysInfoWidget", "Form"));
        // Placeholder texts stay until setText() replaces them.
        lblTitle->setText(QStringLiteral("TextLabel"));
        lblSubtitle->setText(QStringLiteral("TextLabel"));
        lblHotkeys->setText(QCoreApplication::translate("HotkeysInfoWidget", "List of available Hotkeys"));
    }
};

HotkeysInfoWidget::HotkeysInfoWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_HotkeysInfoWidget)
    , m_flow(new FlowLayout(0, 0, 0))
{
    // setupUi() has to come first because it creates verticalLayout. m_flow is made without a
    // parent and gets its owner when it is added to that layout.
    ui->setupUi(this);
    m_flow->setItemVerticalAlignment(false);
    ui->verticalLayout->addLayout(m_flow);
    // The lists' minimum widths follow the panel's width (resizeEvent): were they to bound the
    // panel in turn, a panel once wide could never become narrow again, and the page that
    // shows it (the mail page's reading pane shares its place) would reach past its window.
    // The panel takes the width it is given.
    ui->verticalLayout->setSizeConstraint(QLayout::SetNoConstraint);
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

HotkeysInfoWidget::~HotkeysInfoWidget()
{
    // Frees the pointer holder alone; the labels and layouts go with the QWidget base, their Qt
    // parent.
    delete ui;
}

void HotkeysInfoWidget::setText(const QString& title, const QString& subtitle)
{
    ui->lblTitle->setText(title);
    ui->lblSubtitle->setText(subtitle);
}

// The callback runs at once and again later, so whatever it captures must stay valid as long as
// the panel can refill.
void HotkeysInfoWidget::setContent(std::function<void()> fill)
{
    m_fill = std::move(fill);
    refill();
}

void HotkeysInfoWidget::refill()
{
    // Reset before the callback runs, so a language change that arrives from here on can queue a
    // new refill.
    m_refillPending = false;
    // takeAt() hands the item over to the caller and moves the rest down, so index 0 is taken
    // until it returns null. The widget goes first because it is reached through its item; the
    // item's own deletion would leave the widget on the panel.
    while (QLayoutItem* item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Calling an empty std::function would throw, and none is stored before setContent().
    if (m_fill)
        m_fill();
}

void HotkeysInfoWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The divider text is not part of the callback's content, so it is renewed here even when
        // no callback is set.
        ui->lblHotkeys->setText(QCoreApplication::translate("HotkeysInfoWidget", "List of available Hotkeys"));
        // Two language events before the event loop turns give one refill: the first sets the
        // flag, the second finds it set. With the panel as the timer's context, the call is
        // dropped if the panel is destroyed first.
        if (m_fill && !m_refillPending) {
            m_refillPending = true;
            QTimer::singleShot(0, this, &HotkeysInfoWidget::refill);
        }
    }
    QWidget::changeEvent(event);
}

void HotkeysInfoWidget::addHotkeys(const QString& title, const QVector<QObject*>& objects)
{
    m_flow->addWidget(new HotkeysListForm(title, objects, this));
}

void HotkeysInfoWidget::addHotkeys(const QString& title, const QMap<QString, QKeySequence>& hotkeys)
{
    m_flow->addWidget(new HotkeysListForm(title, hotkeys, this));
}

void HotkeysInfoWidget::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet background by itself; drawing PE_Widget
    // does that.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void HotkeysInfoWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // For a flow 700 pixels wide the spacing is 70 and each list gets at least (700 - 70) / 2 - 1
    // = 314. Two lists and the gap take 698, so the pixel taken off each list leaves slack and the
    // second one does not wrap to a new row.
    const int w = m_flow->geometry().width();
    m_flow->setHorizontalSpacing(w / 10);
    for (int i = 0; i < m_flow->count(); ++i) {
        // widget() is null for layout items that hold no widget, so these are passed over.
        if (QWidget* list = m_flow->itemAt(i)->widget())
            list->setMinimumWidth((w - w / 10) / 2 - 1);
    }
}
