#pragma once

// The drop target of the PST import dialog: a framed area that shows the state of the
// import (an icon or a busy indicator, and the archive's name), emits clicked() on a mouse
// release and dropped() for one dropped .pst file.

#include "PstState.h"

#include <QString>
#include <QWidget>

class LoadingWidget;
class QFontIconLabel;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

/// The form of PstButtonWidget.
class Ui_PstButtonWidget
{
public:
    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);

    QVBoxLayout* verticalLayout = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QFontIconLabel* lblIcon = nullptr;
    LoadingWidget* lblAnimation = nullptr;
    QLabel* lblText = nullptr;
};

class PstButtonWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PstButtonWidget(QWidget* parent = nullptr);
    ~PstButtonWidget() override;

    void setState(Pst::State state);
    /// Stores the name and shows it.
    void setArchiveName(const QString& name);
    QString archiveName() const { return m_archiveName; }
    const Ui_PstButtonWidget& form() const { return ui; }

Q_SIGNALS:
    void clicked();
    void dropped(const QString& path);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setFlag(const char* name, bool on);

    Ui_PstButtonWidget ui;
    QString m_archiveName;
};
