/*
 * Builds the reader window in code: a fixed-height toolbar above a message view that takes the
 * remaining space. setupUi() creates the widgets, stores them in public members and then has
 * retranslateUi() set the button texts. The dialog owns the widgets through Qt parenting, so the
 * members are plain pointers that dangle once the dialog is destroyed.
 */
#include "Ui_MailReaderWidget.h"

#include "MailViewForm/MailViewForm.h"

#include <LibUi/ToolbarButton.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QIcon>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QSpacerItem>

namespace {

// Returns the object it was given, so creation, naming and assignment fit in one expression.
template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

/// A vertical plain line in a layout of its own, as the toolbar separates its groups.
QHBoxLayout* separator(QFrame*& line, QWidget* parent, const char* layoutName, const char* lineName)
{
    auto* layout = named(new QHBoxLayout(), layoutName);
    layout->setSpacing(0);
    layout->setContentsMargins(5, 8, 5, 8);
    line = named(new QFrame(parent), lineName);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    layout->addWidget(line);
    return layout;
}

} // namespace

void Ui_MailReaderWidget::setupUi(QDialog* dialog)
{
    // A name the caller set earlier is kept.
    if (dialog->objectName().isEmpty()) {
        dialog->setObjectName(QStringLiteral("MailReaderWidget"));
    }
    dialog->resize(699, 564);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));

    verticalLayout = named(new QVBoxLayout(dialog), "verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    toolbar = named(new QFrame(dialog), "toolbar");
    toolbar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    toolbar->setMinimumSize(0, 60);
    // Equal minimum and maximum heights pin the bar at 60, while 16777215 is Qt's widget size
    // limit and leaves the width free.
    toolbar->setMaximumSize(16777215, 60);
    horizontalLayout = named(new QHBoxLayout(toolbar), "horizontalLayout");
    horizontalLayout->setSpacing(8);
    horizontalLayout->setContentsMargins(8, 0, 8, 0);

    const auto button = [this](const char* name) {
        auto* created = named(new LibUi::ToolbarButton(toolbar), name);
        return created;
    };
    toolButtonMove = button("toolButtonMove");
    horizontalLayout->addWidget(toolButtonMove);
    // This spacer and horizontalSpacer_2 both expand and share the spare width, which holds the
    // middle group of buttons between Move on the left and Print and Delete on the right.
    horizontalSpacer = new QSpacerItem(37, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    toolButtonReply = button("toolButtonReply");
    horizontalLayout->addWidget(toolButtonReply);
    toolButtonReplyAll = button("toolButtonReplyAll");
    horizontalLayout->addWidget(toolButtonReplyAll);
    toolButtonForward = button("toolButtonForward");
    horizontalLayout->addWidget(toolButtonForward);
    horizontalLayout_2 = separator(line, toolbar, "horizontalLayout_2", "line");
    horizontalLayout->addLayout(horizontalLayout_2);
    toolButtonMore = button("toolButtonMore");
    horizontalLayout->addWidget(toolButtonMore);
    horizontalLayout_3 = separator(line_3, toolbar, "horizontalLayout_3", "line_3");
    horizontalLayout->addLayout(horizontalLayout_3);
    toolButtonCreateEvent = button("toolButtonCreateEvent");
    horizontalLayout->addWidget(toolButtonCreateEvent);
    horizontalSpacer_2 = new QSpacerItem(37, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer_2);
    toolButtonPrint = button("toolButtonPrint");
    horizontalLayout->addWidget(toolButtonPrint);
    toolButtonDelete = button("toolButtonDelete");
    horizontalLayout->addWidget(toolButtonDelete);
    verticalLayout->addWidget(toolbar);

    widgetEmailView = named(new MailViewForm(dialog), "widgetEmailView");
    verticalLayout->addWidget(widgetEmailView);

    // Has to come after the buttons are created, since it dereferences them.
    retranslateUi(dialog);
}

// Changes texts only, so it can run again after a language switch, but not before setupUi(), while
// the button pointers are still null.
void Ui_MailReaderWidget::retranslateUi(QDialog* dialog)
{
    Q_UNUSED(dialog)
    // The context lupdate gives the texts of this function (its class).
    const auto tr = [](const char* text) { return QCoreApplication::translate("Ui_MailReaderWidget", text); };
    toolButtonMove->setText(tr("Move"));
    toolButtonReply->setText(tr("Reply"));
    toolButtonReplyAll->setText(tr("Reply All"));
    toolButtonForward->setText(tr("Forward"));
    toolButtonMore->setText(tr("More"));
    toolButtonCreateEvent->setText(tr("Convert to Event"));
    toolButtonPrint->setText(tr("Print"));
    toolButtonDelete->setText(tr("Delete"));
}
