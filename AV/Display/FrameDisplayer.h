#pragma once

#include "AV/Codecs/FrameConverter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

namespace AV {

/// Shows frames of one resolution (set before the frames come), scaled with the aspect
/// ratio kept into the widget's width and maximum height and centred, at most one frame every
/// 32 ms; frames whose length does not match the resolution are dropped. GUI thread only:
/// frames from other threads come through queued connections.
class FrameDisplayer : public QWidget
{
public:
    static constexpr int MinFrameIntervalMs = 32;

    explicit FrameDisplayer(QWidget* parent = nullptr);

    void setResolution(const QSize& resolution) { m_converter.setResolution(resolution); }
    QSize resolution() const { return m_converter.resolution(); }

    void displayRgb(const QByteArray& rgb24);
    void displayYuv(const QByteArray& yuv420);
    void setBorderRadius(int radius) { m_borderRadius = radius; }
    /// Frames are still converted and kept, but no longer repainted.
    void disableUpdate() { m_updatesEnabled = false; }
    void clear();

    /// The picture shown now (null before the first frame and after clear()).
    QPixmap pixmap() const { return m_pixmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool throttle();
    void displayRgbInternal(const QByteArray& rgb24);

    FrameConverter m_converter;
    QByteArray m_rgb;
    QPixmap m_pixmap;
    int m_borderRadius = 0;
    bool m_updatesEnabled = true;
    QElapsedTimer m_timer;
};

} // namespace AV
