#pragma once

#include <QtWidgets/QMainWindow>

class MediaViewerWidget;

/// The full-screen picture viewer window: frameless and translucent over the
/// screen under the mouse pointer. Escape closes it, Left and Right step through
/// the pictures. Subclasses fill its viewer. Deletes itself when closed.
class MediaViewerWindowBase : public QMainWindow
{
public:
    explicit MediaViewerWindowBase(QWidget* parent = nullptr);

    MediaViewerWidget* viewer() const { return m_viewer; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    MediaViewerWidget* m_viewer;
};
