#pragma once
// Plots over the whole file against scene time: used bond records by kind,
// and atoms per colour code. Counted in a background thread, scene by scene,
// with progress and cancel; kept per file (path, length and change time) so
// coming back to a file shows them at once. A click anywhere in a plot
// chooses the scene nearest to that time.
#include "viewer/core/Palette.h"
#include "viewer/core/SceneStats.h"

#include <QDockWidget>
#include <QHash>

#include <atomic>
#include <memory>

class QChart;
class QChartView;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QThread;

namespace rv::view {

class PlotsDock : public QDockWidget {
    Q_OBJECT
public:
    explicit PlotsDock(QWidget* parent = nullptr);
    ~PlotsDock() override;

    // The file to plot; shows its plots when they are known already.
    void setFile(const QString& path);
    void setPalette(const Palette& palette) { palette_ = palette; }

signals:
    void sceneChosen(int scene);

private:
    void start();
    void cancel();
    void finished(std::shared_ptr<const StatsSeries> series, bool stopped, const QString& error);
    void plot(const StatsSeries& series);
    QString cacheKey() const;

    QString path_;
    Palette palette_;
    QHash<QString, std::shared_ptr<const StatsSeries>> cache_;
    // The counting thread, told to stop by stop_ and waited for before it is let go.
    struct WaitForThread {
        void operator()(QThread* thread) const;
    };
    std::atomic<bool> stop_{false};
    std::unique_ptr<QThread, WaitForThread> worker_;  // after stop_: ends before it
    std::shared_ptr<const StatsSeries> shown_;

    struct Plot {
        QChartView* view = nullptr;
        QListWidget* key = nullptr;  // the lines' colours and names
    };
    Plot bonds_, atoms_;
    QPushButton* computeButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace rv::view
