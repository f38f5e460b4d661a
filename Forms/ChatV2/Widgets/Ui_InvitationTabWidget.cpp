/*
 * Builds the invitation tab as a block centred in a three by three grid and fills in its texts.
 * setupUi creates the widgets and ends by calling retranslateUi, which can be called again alone
 * after a language change. The widgets belong to the tab through Qt parentage, so the pointers are
 * valid only while it lives.
 */
#include "Ui_InvitationTabWidget.h"

#include "Forms/UtilityClasses/AppButton.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

void Ui_InvitationTabWidget::setupUi(QWidget* tab)
{
    tab->setObjectName(QStringLiteral("InvitationTabWidget"));
    tab->resize(917, 653);
    gridLayout = new QGridLayout(tab);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(20, 20, 20, 20);
    // Four expanding spacers around cell (1, 1) take up the spare room, which keeps the block in
    // the middle as the tab grows.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);

    frame_3 = new QFrame(tab);
    frame_3->setObjectName(QStringLiteral("frame_3"));
    verticalLayout = new QVBoxLayout(frame_3);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(24);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    lblAvatar = new QLabel(frame_3);
    lblAvatar->setObjectName(QStringLiteral("lblAvatar"));
    lblAvatar->setFixedSize(88, 88);
    verticalLayout->addWidget(lblAvatar, 0, Qt::AlignHCenter);

    lblText = new QLabel(frame_3);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setAlignment(Qt::AlignCenter);
    // Lets a sentence with long names wrap over several lines instead of widening the tab.
    lblText->setWordWrap(true);
    verticalLayout->addWidget(lblText);

    frame_2 = new QFrame(frame_3);
    frame_2->setObjectName(QStringLiteral("frame_2"));
    // The button row does not grow past its size hint, which is at least 176 + 16 + 176 = 368
    // pixels wide.
    frame_2->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    horizontalLayout = new QHBoxLayout(frame_2);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(16);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    btnDecline = new MainButton(frame_2);
    btnDecline->setObjectName(QStringLiteral("btnDecline"));
    btnDecline->setMinimumSize(176, 36);
    horizontalLayout->addWidget(btnDecline);
    btnJoin = new PrimaryButton(frame_2);
    btnJoin->setObjectName(QStringLiteral("btnJoin"));
    btnJoin->setMinimumSize(176, 36);
    horizontalLayout->addWidget(btnJoin);
    verticalLayout->addWidget(frame_2, 0, Qt::AlignHCenter);

    gridLayout->addWidget(frame_3, 1, 1);
    // Has to come last, as it writes to labels and buttons that must exist by then.
    retranslateUi(tab);
}

void Ui_InvitationTabWidget::retranslateUi(QWidget*)
{
    // Both labels get placeholders here, and setting text drops a label's pixmap, so after each
    // call the real picture and sentence have to be set again.
    lblAvatar->setText(QStringLiteral("[ avatar ]"));
    lblText->setText(QStringLiteral("[ X invited you to join group Y ]"));
    btnDecline->setText(QCoreApplication::translate("InvitationTabWidget", "Decline"));
    btnJoin->setText(QCoreApplication::translate("InvitationTabWidget", "Join"));
}
