/*
 * Builds the viewer's child widgets and layouts in one pass and keeps plain pointers to them. The
 * page stack fills the space above a bottom bar of fixed height, and the bar holds the user
 * details on the left, the thumbnails in the middle and the download button on the right. Each
 * widget is created with a parent, so Qt deletes the tree together with the viewer and nothing
 * here has to be freed. The pointers hold no usable value until setupUi() has run.
 */
#pragma once

// The form of MediaViewerWidget.

#include "Forms/UtilityClasses/ImageViewer/ThumbnailGalleryWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStackedWidget>

class Ui_MediaViewerWidget
{
public:
    QGridLayout* gridLayout;
    QFrame* mainFrame;
    QHBoxLayout* mainLayout;
    QStackedWidget* stackedWidget;
    QFrame* frameBottomToolbar;
    QGridLayout* gridLayout_3;
    QFrame* frameUserInfo;
    QGridLayout* gridLayout_2;
    QLabel* lblAvatar;
    QLabel* lblUsername;
    QLabel* lblDate;
    // Has a Preferred width between two Expanding frames, so spare width goes to its neighbours
    // and not to the thumbnails.
    ThumbnailGalleryWidget* widgetImages;
    QFrame* frameTools;
    QHBoxLayout* horizontalLayout_2;
    QFontIconButton* btnDownload;

    // Call it once, on a widget that has no layout yet: Qt does not install a second layout on a
    // widget that already has one.
    void setupUi(QWidget* viewer)
    {
        // A name the owner has already given is kept, so style sheet rules that use it go on
        // matching.
        if (viewer->objectName().isEmpty())
            viewer->setObjectName(QStringLiteral("MediaViewerWidget"));
        // Only a starting size; MediaViewerWindowBase resizes the viewer to its own size
        // afterwards.
        viewer->resize(1090, 710);
        gridLayout = new QGridLayout(viewer);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        // With no spacing or margins the pages reach the edges of the viewer and touch the bar.
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);

        mainFrame = new QFrame(viewer);
        mainFrame->setObjectName(QStringLiteral("mainFrame"));
        mainLayout = new QHBoxLayout(mainFrame);
        mainLayout->setObjectName(QStringLiteral("mainLayout"));
        mainLayout->setSpacing(0);
        mainLayout->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(mainFrame);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        mainLayout->addWidget(stackedWidget);
        gridLayout->addWidget(mainFrame, 0, 0);

        frameBottomToolbar = new QFrame(viewer);
        frameBottomToolbar->setObjectName(QStringLiteral("frameBottomToolbar"));
        // The page area gets whatever height is left: at the starting height of 710 that is 710 -
        // 68 = 642.
        frameBottomToolbar->setFixedHeight(68);
        gridLayout_3 = new QGridLayout(frameBottomToolbar);
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        gridLayout_3->setHorizontalSpacing(8);
        gridLayout_3->setVerticalSpacing(0);
        gridLayout_3->setContentsMargins(24, 0, 24, 0);

        frameUserInfo = new QFrame(frameBottomToolbar);
        frameUserInfo->setObjectName(QStringLiteral("frameUserInfo"));
        frameUserInfo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        gridLayout_2 = new QGridLayout(frameUserInfo);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        gridLayout_2->setHorizontalSpacing(8);
        gridLayout_2->setVerticalSpacing(4);
        gridLayout_2->setContentsMargins(0, 0, 0, 0);
        lblAvatar = new QLabel(frameUserInfo);
        lblAvatar->setObjectName(QStringLiteral("lblAvatar"));
        lblAvatar->setFixedSize(32, 32);
        lblAvatar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The avatar spans both rows. The name sits at the bottom of row 0 and the date at the top
        // of row 1, so the two lines meet near the avatar's middle, 4 pixels apart.
        gridLayout_2->addWidget(lblAvatar, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
        lblUsername = new QLabel(frameUserInfo);
        lblUsername->setObjectName(QStringLiteral("lblUsername"));
        // Without this the label would guess the format, and a name such as "<b>x</b>" would be
        // drawn as markup instead of being shown literally.
        lblUsername->setTextFormat(Qt::PlainText);
        gridLayout_2->addWidget(lblUsername, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
        lblDate = new QLabel(frameUserInfo);
        lblDate->setObjectName(QStringLiteral("lblDate"));
        lblDate->setTextFormat(Qt::PlainText);
        gridLayout_2->addWidget(lblDate, 1, 1, Qt::AlignLeft | Qt::AlignTop);
        // Takes the spare width to the right of the labels, which keeps avatar and texts together
        // at the left.
        gridLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2, 2, 1);
        gridLayout_3->addWidget(frameUserInfo, 0, 0);

        widgetImages = new ThumbnailGalleryWidget(frameBottomToolbar);
        widgetImages->setObjectName(QStringLiteral("widgetImages"));
        widgetImages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        gridLayout_3->addWidget(widgetImages, 0, 2);

        frameTools = new QFrame(frameBottomToolbar);
        frameTools->setObjectName(QStringLiteral("frameTools"));
        frameTools->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        horizontalLayout_2 = new QHBoxLayout(frameTools);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(20);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        // Added before the button, so it pushes the button to the right end of the frame.
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnDownload = new QFontIconButton(frameTools);
        btnDownload->setObjectName(QStringLiteral("btnDownload"));
        btnDownload->setIconSize(QSize(28, 28));
        horizontalLayout_2->addWidget(btnDownload);
        gridLayout_3->addWidget(frameTools, 0, 4);

        // Row 1 stays empty and, with zero spacing, takes no height.
        gridLayout->addWidget(frameBottomToolbar, 2, 0);

        lblAvatar->setText(QStringLiteral("[avatar]"));
        lblUsername->setText(QStringLiteral("[user]"));
        lblDate->setText(QStringLiteral("[date]"));
    }
};
