/*
 * Builds the widget tree of a chat panel and stores the pointers in public fields for its owner.
 * setupUi() creates a header row, a QML view and an input area from top to bottom, gives them to
 * the panel as children, and ends with retranslateUi(). The fields are null until setupUi() has
 * run, so it has to come before retranslateUi() or other use of them.
 */
#include "Ui_ConferenceChat.h"

#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/UtilityClasses/ToolBarButton.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QQuickWidget>
#include <QVBoxLayout>

void Ui_ConferenceChat::setupUi(QWidget* panel)
{
    // A name the caller has already given is kept.
    if (panel->objectName().isEmpty()) {
        panel->setObjectName(QStringLiteral("ConferenceChat"));
    }
    panel->resize(400, 300);
    verticalLayout = new QVBoxLayout(panel);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frHeader = new QFrame(panel);
    frHeader->setObjectName(QStringLiteral("frHeader"));
    frHeader->setFixedHeight(60);
    horizontalLayout = new QHBoxLayout(frHeader);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(16, 12, 18, 12);
    lbAvatar = new QLabel(frHeader);
    lbAvatar->setObjectName(QStringLiteral("lbAvatar"));
    lbAvatar->setFixedSize(36, 36);
    horizontalLayout->addWidget(lbAvatar);
    // Created without a parent; addLayout() below hands it to the header's layout.
    verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    lbSubject = new QLabel(frHeader);
    lbSubject->setObjectName(QStringLiteral("lbSubject"));
    lbSubject->setFixedHeight(22);
    // Names come from other people: never markup.
    lbSubject->setTextFormat(Qt::PlainText);
    verticalLayout_2->addWidget(lbSubject);
    lbParticipants = new QLabel(frHeader);
    lbParticipants->setObjectName(QStringLiteral("lbParticipants"));
    lbParticipants->setFixedHeight(18);
    lbParticipants->setTextFormat(Qt::PlainText);
    verticalLayout_2->addWidget(lbParticipants);
    // The stretch of 1 gives the spare width to the two text lines and keeps the close button at
    // the right edge.
    horizontalLayout->addLayout(verticalLayout_2, 1);
    tbClose = new ToolBarButton(frHeader);
    tbClose->setObjectName(QStringLiteral("tbClose"));
    tbClose->setFixedSize(24, 24);
    tbClose->setIconSize(QSize(24, 24));
    horizontalLayout->addWidget(tbClose);
    verticalLayout->addWidget(frHeader);

    quickWidget = new QQuickWidget(panel);
    quickWidget->setObjectName(QStringLiteral("quickWidget"));
    // The QML root item follows the size of the widget, not the other way round.
    quickWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    // The only stretch in the column: the feed takes the height left by the fixed header and the
    // input area, which cannot grow past its size hint.
    verticalLayout->addWidget(quickWidget, 1);

    inputWidget = new InputWidget(panel);
    inputWidget->setObjectName(QStringLiteral("inputWidget"));
    inputWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    verticalLayout->addWidget(inputWidget);

    retranslateUi(panel);
}

void Ui_ConferenceChat::retranslateUi(QWidget* panel)
{
    panel->setWindowTitle(QCoreApplication::translate("ConferenceChat", "Form"));
    // The bracketed texts are fixed and untranslated, and each call to this method writes them
    // over what the labels show.
    lbAvatar->setText(QStringLiteral("[avatar]"));
    lbSubject->setText(QStringLiteral("[ subject ]"));
    lbParticipants->setText(QStringLiteral("[ participant ]"));
}
