/*
 * Lays out a titled page around a ContactPickerWidget and leaves the picking to it: setUsers and
 * users only forward. The constructor builds the widgets, adopts the completer and gives it to the
 * picker, then moves the list's vertical scroll bar onto the form itself. Each resize recomputes
 * the width of the centred column from the form's width. The picker has its model by the time the
 * constructor ends, which setUsers relies on.
 */
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ChatCreateContactPickerForm.h"

#include "Contacts/Models/ContactsPeerModelCompleter.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ContactPickerWidget.h"
#include "Forms/ChatV2/Widgets/Utils/ScrollbarPositionController.h"

#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

// Holds plain pointers to the page's widgets and layouts. These belong to the form through Qt's
// parent chain, so deleting this object frees the pointers' holder and not the widgets.
class Ui_ChatCreateContactPickerForm
{
public:
    QVBoxLayout* verticalLayout_2;
    QFrame* mainFrame;
    QVBoxLayout* verticalLayout;
    QVBoxLayout* titleLayout;
    QHBoxLayout* horizontalLayout;
    QLabel* lblHeader;
    QLabel* lblSubtitle;
    ContactPickerWidget* contactPicker;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("ChatCreateContactPickerForm"));
        form->resize(462, 586);
        verticalLayout_2 = new QVBoxLayout(form);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(4);
        // The side margins of 6 are read back in resizeEvent, so the column's width follows a
        // change made here.
        verticalLayout_2->setContentsMargins(6, 20, 6, 0);
        mainFrame = new QFrame(form);
        mainFrame->setObjectName(QStringLiteral("mainFrame"));
        mainFrame->setFrameShape(QFrame::NoFrame);
        mainFrame->setFrameShadow(QFrame::Plain);
        verticalLayout = new QVBoxLayout(mainFrame);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(4);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        titleLayout = new QVBoxLayout();
        titleLayout->setObjectName(QStringLiteral("titleLayout"));
        titleLayout->setSpacing(4);
        titleLayout->setContentsMargins(16, 24, 16, 16);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(8);
        horizontalLayout->setContentsMargins(-1, 0, -1, -1);
        lblHeader = new QLabel(mainFrame);
        lblHeader->setObjectName(QStringLiteral("lblHeader"));
        lblHeader->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        horizontalLayout->addWidget(lblHeader);
        titleLayout->addLayout(horizontalLayout);
        lblSubtitle = new QLabel(mainFrame);
        lblSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
        titleLayout->addWidget(lblSubtitle);
        verticalLayout->addLayout(titleLayout);
        contactPicker = new ContactPickerWidget(mainFrame);
        contactPicker->setObjectName(QStringLiteral("contactPicker"));
        // Lets the picker take the height that the title leaves over.
        contactPicker->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        verticalLayout->addWidget(contactPicker);
        verticalLayout_2->addWidget(mainFrame);
        retranslateUi();
    }

    void retranslateUi()
    {
        lblHeader->setText(ChatCreateContactPickerForm::tr("Choose participants"));
        lblSubtitle->setText(ChatCreateContactPickerForm::tr("You can skip this step and add participant later"));
    }
};

// A null completer is accepted: the page is built the same, and the picker's list stays without a
// model.
ChatCreateContactPickerForm::ChatCreateContactPickerForm(ContactsPeerModelCompleter* completer, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_ChatCreateContactPickerForm)
{
    ui->setupUi(this);
    if (completer) {
        // Makes the form the owner, so the completer lives as long as the picker that reads it.
        completer->setParent(this);
    }
    ui->contactPicker->setModel(completer);
    ui->contactPicker->setPlaceholder(
        tr("There is no such contact in your address books.\n\nYou may start the chat with the user of other domain "
           "if the multi-domain communications are switched on for both domains."));
    ui->lblSubtitle->show();

    if (auto* list = ui->contactPicker->findChild<QListView*>()) {
        // Showing and hiding the bar is done by the range handler below, so the list's own
        // as-needed policy is switched off.
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QScrollBar* bar = list->verticalScrollBar();
        // The list goes on driving the bar's range and value; only its place in the widget tree
        // changes. Changing the parent also hides a widget, so it has to be shown again
        // explicitly.
        bar->setParent(this);
        new ScrollbarPositionController(bar, this, this);
        new WheelEventRedirect(this, list->viewport(), this);
        // Equal ends mean that there is nothing to scroll: a range of 0 to 0 hides the bar, 0 to
        // 240 shows it.
        auto showWhenScrollable = [bar](int minimum, int maximum) { bar->setVisible(minimum != maximum); };
        connect(bar, &QScrollBar::rangeChanged, this, showWhenScrollable);
        // rangeChanged comes only with a change, so the present range is applied once by hand.
        showWhenScrollable(bar->minimum(), bar->maximum());
    }
    // Keeps the column in the middle when resizeEvent makes it narrower than the form.
    ui->verticalLayout_2->setAlignment(ui->mainFrame, Qt::AlignHCenter);
}

ChatCreateContactPickerForm::~ChatCreateContactPickerForm()
{
    delete ui;
}

// The addresses are not picked at once but when the completer next finishes loading, so users()
// does not contain them right after this call.
void ChatCreateContactPickerForm::setUsers(const QStringList& addresses)
{
    ui->contactPicker->setUsers(addresses);
}

QList<Peer> ChatCreateContactPickerForm::users() const
{
    return ui->contactPicker->users();
}

// A plain QWidget subclass does not draw its style sheet background by itself; this hands the
// drawing to the style.
void ChatCreateContactPickerForm::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Gives the column a share of the form's width that shrinks in steps as the form grows, less the
// side margins. A width of 500 gives 500 - 12 = 488, 1000 gives 850 - 12 = 838, and 1600 gives
// 1200 - 12 = 1188.
void ChatCreateContactPickerForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = this->width();
    float factor = 1.0f;
    // Tested from the widest down, so the first match decides; below 533 the factor stays 1.
    if (width >= 1600) {
        factor = 0.75f;
    } else if (width >= 861) {
        factor = 0.85f;
    } else if (width >= 533) {
        factor = 0.95f;
    }
    const QMargins margins = ui->verticalLayout_2->contentsMargins();
    ui->mainFrame->setFixedWidth(int(float(width) * factor - float(margins.left()) - float(margins.right())));
}
