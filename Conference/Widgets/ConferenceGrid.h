#pragma once

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class Peer;
class QBoxLayout;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;

namespace AV {
class FrameDisplayerV2;
}

/// The conference window's video tiles, one per participant (keyed by the peer name), in one
/// of four views, paged when they do not all fit; it reports which tiles became visible and
/// which hidden, so that the window receives video only for the visible ones.
class ConferenceGrid : public QWidget
{
    Q_OBJECT

public:
    enum ViewType { Single = 0, Grid = 1, MainHorizontal = 2, MainVertical = 3 };
    Q_ENUM(ViewType)

    explicit ConferenceGrid(QWidget* parent = nullptr);
    ~ConferenceGrid() override;

    AV::FrameDisplayerV2* addDisplayer(const QString& peerName, QSharedPointer<Peer> peer);
    void removeDisplayer(const QString& peerName);
    AV::FrameDisplayerV2* displayer(const QString& peerName) const { return m_displayers.value(peerName); }
    bool contains(const QString& peerName) const { return m_displayers.contains(peerName); }
    QStringList names() const { return m_displayers.keys(); }
    int displayersCount() const { return m_order.size(); }
    int gridSize() const { return m_gridSize; }
    ViewType currentViewType() const { return m_viewType; }
    QVector<QString> hiddenFrames() const;
    /// The names placed by the last placement, in placement order.
    QVector<QString> shownFrames() const { return m_shownFrames; }

    void setViewType(ViewType type);
    void nextPage();
    void previousPage();

Q_SIGNALS:
    void framesShown(const QVector<QString>& peerNames);
    void framesHidden(const QVector<QString>& peerNames);
    void viewChanged(ConferenceGrid::ViewType type);
    void displayersCountChanged(int count);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void onOneFrameViewClicked();
    void onPreviousViewClicked();
    void onSubframeClicked();

private:
    void setNextIndex();
    void setPreviousIndex();
    QVector<QString> placeFrames();
    void applyNewShownFrames(const QVector<QString>& newShown);
    void clearLayouts();
    void place();
    void setExpandedPreset(AV::FrameDisplayerV2* tile);
    void setRegularPreset(AV::FrameDisplayerV2* tile);
    void setSubframePreset(AV::FrameDisplayerV2* tile);
    QString nameOf(QObject* tile) const;
    /// Tells the tiles the colour the grid shows behind them, so each paints its own corners.
    void updateBackdrops();
    QSize horizontalStripTile() const;
    QSize verticalStripTile() const;
    void placeWithStrip(
        QBoxLayout* main, QBoxLayout* strip, QSize tileSize, bool letterboxMain, QVector<QString>& result);

    QStackedWidget* m_stack = nullptr;
    QHBoxLayout* m_single = nullptr;
    QGridLayout* m_grid = nullptr;
    QVBoxLayout* m_mainHorizontal = nullptr;
    QHBoxLayout* m_nestedHorizontal = nullptr;
    QFrame* m_frameNestedHorizontal = nullptr;
    QVBoxLayout* m_mainVertical = nullptr;
    QVBoxLayout* m_nestedVertical = nullptr;
    QFrame* m_frameNestedVertical = nullptr;

    QVector<QString> m_shownFrames;
    QMap<QString, AV::FrameDisplayerV2*> m_displayers;
    QVector<QString> m_order;
    ViewType m_viewType = Grid;
    ViewType m_previousViewType = Grid;
    const int m_gridSize = 9;
    const int m_subframeCount = 5;
    int m_currentIndex = 0;
    int m_pageStart = 0;
    int m_subframeStart = 1;
};

Q_DECLARE_METATYPE(ConferenceGrid::ViewType)
