#pragma once

#include <QtWidgets/QWidget>

/// The shared controls on one page: icon tool buttons, application buttons in
/// every style (one pending), dot indicators, check rows and the transfer ring,
/// underlined tabs, switches and profile rows, the simple search header, elided
/// labels, inline messages, a framed border, the S/MIME prompt and the reply
/// menu's comment pane.
class GalleryControlsPage : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryControlsPage(QWidget* parent = nullptr);

private:
    QWidget* makeIconButtons();
    QWidget* makeAppButtons();
    QWidget* makeIndicators();
    QWidget* makeTabsAndSwitches();
    QWidget* makeSearchAndLabels();
    QWidget* makeMessages();
    QWidget* makeSmimePrompt();
    QWidget* makeReplyPane();
};
