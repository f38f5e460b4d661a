/*
 * Builds the selection bar as one row: delete on the left, the cancel button between two
 * stretches, reply and forward on the right. setupUi() creates the buttons as children of the
 * given widget, which thereby owns them, and finishes with retranslateUi(), which can be called
 * again when the language changes.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/SelectionBar/Ui_MessageActionsWidget.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QWidget>

void Ui_MessageActionsWidget::setupUi(QWidget* MessageActionsWidget)
{
    // A name the caller has already set is kept.
    if (MessageActionsWidget->objectName().isEmpty()) {
        MessageActionsWidget->setObjectName(QStringLiteral("MessageActionsWidget"));
    }
    MessageActionsWidget->resize(843, 60);
    horizontalLayout = new QHBoxLayout(MessageActionsWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(16);
    horizontalLayout->setContentsMargins(20, 12, 20, 12);

    btnDelete = new DestroyButton(MessageActionsWidget);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setMinimumHeight(36);
    btnDelete->setIconSize(QSize(28, 28));
    horizontalLayout->addWidget(btnDelete);
    // This spacer and the one after the cancel button share the free width, which holds the three
    // groups apart.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    btnCancel = new QFontIconButton(MessageActionsWidget);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setMinimumHeight(36);
    btnCancel->setIconSize(QSize(28, 28));
    // A tool button shows only its icon by default, and this one also has to show the count.
    btnCancel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    horizontalLayout->addWidget(btnCancel);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    btnReply = new MainButton(MessageActionsWidget);
    btnReply->setObjectName(QStringLiteral("btnReply"));
    btnReply->setMinimumHeight(36);
    btnReply->setIconSize(QSize(28, 28));
    horizontalLayout->addWidget(btnReply);

    btnForward = new PrimaryButton(MessageActionsWidget);
    btnForward->setObjectName(QStringLiteral("btnForward"));
    btnForward->setMinimumHeight(36);
    btnForward->setIconSize(QSize(28, 28));
    horizontalLayout->addWidget(btnForward);

    // Comes last because it uses all four buttons.
    retranslateUi(MessageActionsWidget);
}

void Ui_MessageActionsWidget::retranslateUi(QWidget* /*MessageActionsWidget*/)
{
    btnDelete->setText(tr("Delete"));
    // An initial text only: resolveButtons() replaces it with the number of selected messages.
    btnCancel->setText(tr("Cancel"));
    btnReply->setText(tr("Reply"));
    btnForward->setText(tr("Forward"));
}
