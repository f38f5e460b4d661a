/*
 * Builds the widgets and layouts of the page: a toolbar of fixed height above a frame that takes
 * the remaining space.
 */
#pragma once

// The form of WidgetPage.

#include "Forms/UtilityClasses/DotProgress.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QToolButton>

// The pointers have no value until setupUi() has run, so it must come before any use of them. They
// own nothing: the objects belong to the page through their Qt parents.
class Ui_WidgetPage
{
public:
    QVBoxLayout* verticalLayout_5;
    QFrame* toolbar;
    QHBoxLayout* horizontalLayout;
    QFontIconButton* btnBack;
    QHBoxLayout* horizontalLayout_3;
    QVBoxLayout* verticalLayout_2;
    // The progress indicator left of the title, not the page's content.
    DotProgressCircular* widget;
    QLabel* lblTitle;
    QToolButton* btnAction;
    QFrame* frame;
    // Takes the content widgets that WidgetPage::setWidget() adds.
    QVBoxLayout* verticalLayout;

    void setupUi(QWidget* page)
    {
        // A name already given to the page is kept.
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("WidgetPage"));
        page->resize(463, 436);
        verticalLayout_5 = new QVBoxLayout(page);
        verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
        verticalLayout_5->setSpacing(0);
        verticalLayout_5->setContentsMargins(0, 0, 0, 0);
        toolbar = new QFrame(page);
        toolbar->setObjectName(QStringLiteral("toolbar"));
        toolbar->setMinimumSize(QSize(0, 60));
        // Equal minimum and maximum heights fix the toolbar at 60 px. The width is Qt's largest
        // widget size, so it is not limited.
        toolbar->setMaximumSize(QSize(16777215, 60));
        toolbar->setFrameShape(QFrame::NoFrame);
        toolbar->setFrameShadow(QFrame::Plain);
        horizontalLayout = new QHBoxLayout(toolbar);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(16, 0, 16, 0);
        btnBack = new QFontIconButton(toolbar);
        btnBack->setObjectName(QStringLiteral("btnBack"));
        btnBack->setFixedSize(40, 40);
        btnBack->setIconSize(QSize(24, 24));
        horizontalLayout->addWidget(btnBack);
        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        horizontalLayout_3->setSpacing(6);
        // This spacer and its twin after the title share the spare width, which centres the
        // indicator and title between the two buttons, not in the whole toolbar.
        horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_2 = new QVBoxLayout();
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        // A value of -1 keeps the default margin, which is 0 for a layout nested in another, so
        // only the 2 px at the top take effect.
        verticalLayout_2->setContentsMargins(-1, 2, -1, -1);
        widget = new DotProgressCircular(toolbar);
        widget->setObjectName(QStringLiteral("widget"));
        widget->setFixedSize(19, 19);
        verticalLayout_2->addWidget(widget);
        horizontalLayout_3->addLayout(verticalLayout_2);
        lblTitle = new QLabel(toolbar);
        lblTitle->setObjectName(QStringLiteral("lblTitle"));
        lblTitle->setAlignment(Qt::AlignCenter);
        horizontalLayout_3->addWidget(lblTitle);
        horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        // The inner layouts are created without a parent and get one by being added here and
        // above.
        horizontalLayout->addLayout(horizontalLayout_3);
        btnAction = new QToolButton(toolbar);
        btnAction->setObjectName(QStringLiteral("btnAction"));
        horizontalLayout->addWidget(btnAction);
        verticalLayout_5->addWidget(toolbar);
        frame = new QFrame(page);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setFrameShape(QFrame::NoFrame);
        frame->setFrameShadow(QFrame::Plain);
        verticalLayout = new QVBoxLayout(frame);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        // With the toolbar's height fixed, the frame gets the rest: 436 - 60 = 376 px at the
        // initial size.
        verticalLayout_5->addWidget(frame);

        btnBack->setText(QStringLiteral("Back"));
        // A placeholder that shows until WidgetPage::setTitle() is called; the action button's
        // text is likewise replaced by setNextButtonText().
        lblTitle->setText(QStringLiteral("[title]"));
        btnAction->setText(QStringLiteral("Action"));
    }
};
