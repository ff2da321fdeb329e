/*
 * A dock with two chart tabs, bond records by kind and atoms per colour code, filled by counting
 * every scene of a file on a worker thread. start() runs ForEachSceneStats over a QZSceneFile of
 * the worker's own, and posts progress and the result to the dock's thread with queued
 * invokeMethod calls. finished() caches a complete series under a key made from the path, size and
 * change time, and plot() draws it. cancel() sets stop_ and drops worker_, whose deleter waits for
 * the thread, so a result that arrives later finds worker_ empty and is ignored. A click in either
 * plot area emits sceneChosen with the shown series' scene nearest that time.
 */
#include "viewer/PlotsDock.h"

#include "qzformat/BondCodes.h"
#include "qzformat/QZSceneFile.h"
#include "viewer/Swatch.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QValueAxis>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace rv::view {

namespace {

// A chart on which a click anywhere in the plot area chooses the time under
// the pointer, not only a click on a line.
class PlotView : public QChartView {
public:
    PlotView(QWidget* parent, std::function<void(double)> timeClicked)
        : QChartView(new QChart, parent), timeClicked_(std::move(timeClicked))
    {
        setRenderHint(QPainter::Antialiasing);
        setMinimumSize(200, 160);
        // Grey, so that white and black codes both show.
        chart()->setPlotAreaBackgroundBrush(QColor(150, 152, 158));
        chart()->setPlotAreaBackgroundVisible(true);
    }

    // Narrow by default: the dock shares the window with the scene.
    QSize sizeHint() const override { return {260, 240}; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release point is taken in chart scene coordinates so it can be tested against the
        // plot area. mapToValue then turns it into the x value, a time in ps.
        const QPointF at = mapToScene(event->position().toPoint());
        // Clicks are ignored while the chart has no lines, for example before anything has been
        // counted.
        if (event->button() == Qt::LeftButton && !chart()->series().isEmpty() && chart()->plotArea().contains(at))
            timeClicked_(chart()->mapToValue(chart()->mapFromScene(at)).x());
        QChartView::mouseReleaseEvent(event);
    }

private:
    std::function<void(double)> timeClicked_;
};

} // namespace

PlotsDock::PlotsDock(QWidget* parent) : QDockWidget("Plots", parent)
{
    setObjectName("plots");
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    auto* tabs = new QTabWidget(body);
    const auto chooseTime = [this](double t) {
        // shown_ is set only by plot(), so clicks do nothing until a series is drawn.
        if (shown_)
            emit sceneChosen(shown_->sceneNearest(t));
    };
    // Each plot with its lines' colours and names in a list beneath: a
    // chart's own legend drops the names when the dock is narrow.
    const auto addPlot = [&](Plot& plot, const QString& title) {
        auto* tab = new QWidget(tabs);
        auto* tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(0, 0, 0, 0);
        plot.view = new PlotView(tab, chooseTime);
        plot.view->chart()->legend()->hide();
        plot.view->chart()->setMargins(QMargins(2, 2, 2, 2));
        tabLayout->addWidget(plot.view, 3);
        plot.key = new QListWidget(tab);
        plot.key->setWordWrap(true);
        tabLayout->addWidget(plot.key, 1);
        tabs->addTab(tab, title);
    };
    addPlot(bonds_, "Bonds");
    addPlot(atoms_, "Atoms per colour");
    layout->addWidget(tabs, 1);
    auto* row = new QHBoxLayout;
    computeButton_ = new QPushButton("Count All Scenes", body);
    computeButton_->setToolTip("Read the whole file, one scene at a time, and plot its counts against time");
    cancelButton_ = new QPushButton("Cancel", body);
    cancelButton_->setEnabled(false);
    progress_ = new QProgressBar(body);
    progress_->setRange(0, 100);
    // The bar on a line of its own, so the dock can be narrow.
    row->addWidget(computeButton_);
    row->addWidget(cancelButton_);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(progress_);
    status_ = new QLabel("Click a plot to go to the scene nearest that time.", body);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    setWidget(body);
    connect(computeButton_, &QPushButton::clicked, this, &PlotsDock::start);
    connect(cancelButton_, &QPushButton::clicked, this, &PlotsDock::cancel);
}

void PlotsDock::WaitForThread::operator()(QThread* thread) const
{
    // Waiting before the delete means a QThread is never destroyed while its function is still
    // running.
    thread->wait();
    delete thread;
}

PlotsDock::~PlotsDock()
{
    // worker_ is declared after stop_, so it is destroyed first. Its deleter waits for a thread
    // that has already been told to stop.
    stop_ = true;
}

QString PlotsDock::cacheKey() const
{
    const QFileInfo info(path_);
    // The key joins the absolute path, the size in bytes and the last change in ms since the epoch
    // with '|'. A file that is rewritten or grows gets a new key and has to be counted again.
    return QString("%1|%2|%3").arg(info.absoluteFilePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

void PlotsDock::setFile(const QString& path)
{
    cancel();
    path_ = path;
    // value() gives a null pointer on a miss, which falls through to clearing the plots.
    const auto cached = cache_.value(cacheKey());
    if (cached) {
        plot(*cached);
        return;
    }
    for (Plot* p : {&bonds_, &atoms_}) {
        p->view->chart()->removeAllSeries();
        p->key->clear();
    }
    shown_.reset();
    progress_->setValue(0);
    status_->setText("Press \"Count All Scenes\" to plot this file's counts against time.");
}

void PlotsDock::start()
{
    // Only one count runs at a time, and there is nothing to count without a file.
    if (worker_ || path_.isEmpty())
        return;
    stop_ = false;
    computeButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    progress_->setValue(0);
    status_->setText("Counting...");
    const std::string path = path_.toStdString();
    // The thread captures its own copy of the path, because setFile may change path_ while it
    // runs.
    worker_.reset(QThread::create([this, path] {
        auto series = std::make_shared<StatsSeries>();
        QString error;
        bool completed = false;
        try {
            // A file of its own: the window reads scenes meanwhile.
            rv::QZSceneFile file(path);
            // Taking at least 1 avoids a division by zero when the file has no complete scenes.
            const int scenes = std::max(file.completeScenes(), 1);
            int shownPercent = -1;
            completed = ForEachSceneStats(file, [&](const SceneStats& s) {
                series->add(s);
                // The 64-bit product keeps the percentage from overflowing; scene 37 of 200 gives
                // 18. A percentage is posted only when it changes, so progress updates stay few.
                const int percent = int(100LL * s.scene / scenes);
                if (percent != shownPercent) {
                    shownPercent = percent;
                    QMetaObject::invokeMethod(this, [this, percent] { progress_->setValue(percent); }, Qt::QueuedConnection);
                }
                // The callback returns false once stop_ has been set by cancel(), setFile() or the
                // destructor.
                return !stop_.load();
            });
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        }
        // The result is posted even when the count stopped or threw, so finished() always sees the
        // end of a run.
        QMetaObject::invokeMethod(
            this, [this, series, completed, error] { finished(series, !completed, error); }, Qt::QueuedConnection);
    }));
    worker_->start(QThread::LowPriority);
}

void PlotsDock::cancel()
{
    if (!worker_)
        return;
    stop_ = true;
    // Resetting blocks in WaitForThread until the thread has returned.
    worker_.reset();
    computeButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    status_->setText("Cancelled.");
}

void PlotsDock::finished(std::shared_ptr<const StatsSeries> series, bool stopped, const QString& error)
{
    if (!worker_)
        return;  // cancelled meanwhile: this result is of no use
    worker_.reset();
    computeButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    if (!error.isEmpty()) {
        status_->setText(error);
        return;
    }
    if (stopped) {
        status_->setText("Cancelled.");
        return;
    }
    // Only a run that counted every scene without error is cached and plotted.
    cache_.insert(cacheKey(), series);
    plot(*series);
}

void PlotsDock::plot(const StatsSeries& series)
{
    // plot() is only called with the series stored in the cache under the current key, so the
    // lookup finds the series being drawn.
    shown_ = cache_.value(cacheKey());
    const auto fill = [](Plot& plot, const QString& yTitle, auto addSeries) {
        QChart* chart = plot.view->chart();
        chart->removeAllSeries();
        plot.key->clear();
        // The old axes are removed first so that createDefaultAxes does not stack new ones beside
        // them.
        for (QAbstractAxis* axis : chart->axes())
            chart->removeAxis(axis);
        addSeries(plot);
        chart->createDefaultAxes();
        // Few ticks, at round numbers.
        for (QAbstractAxis* axis : chart->axes()) {
            if (auto* values = qobject_cast<QValueAxis*>(axis)) {
                values->setTickCount(5);
                values->applyNiceNumbers();
                values->setLabelFormat("%g");
            }
        }
        if (!chart->axes(Qt::Horizontal).isEmpty())
            chart->axes(Qt::Horizontal).first()->setTitleText("time (ps)");
        if (!chart->axes(Qt::Vertical).isEmpty())
            chart->axes(Qt::Vertical).first()->setTitleText(yTitle);
    };
    // A line in its own colour, and its name in the key. The pen is set once
    // the chart holds the line, or the chart's theme would choose it.
    const auto line = [&series](Plot& plot, const QString& name, const std::vector<std::int64_t>& counts, Rgb colour) {
        auto* s = new QLineSeries;
        s->setName(name);
        QList<QPointF> points;
        // Each line gets one point per scene time, so every counts vector must be at least
        // series.size() long.
        points.reserve(qsizetype(series.size()));
        for (std::size_t i = 0; i < series.size(); ++i)
            points.append(QPointF(series.time[i], double(counts[i])));
        s->replace(points);
        plot.view->chart()->addSeries(s);
        QPen pen(QColor(colour.r, colour.g, colour.b));
        pen.setWidthF(2);
        s->setPen(pen);
        plot.key->addItem(new QListWidgetItem(Swatch(colour), name));
    };
    fill(bonds_, "records", [&](Plot& plot) {
        const BondKind kinds[] = {BondKind::Group11, BondKind::Group12, BondKind::Group22, BondKind::Other};
        for (int i = 0; i < 4; ++i) {
            const auto& counts = series.bonds[std::size_t(i)];
            // The "Other" line is left out when all of its counts are zero. When it is drawn, it
            // takes the colour of bond code 0.
            if (kinds[i] == BondKind::Other && std::ranges::all_of(counts, [](std::int64_t n) { return n == 0; }))
                continue;
            line(plot, QString::fromStdString(BondKindName(kinds[i])) + "s", counts,
                 palette_.bond(kinds[i] == BondKind::Other ? 0 : BondCode(kinds[i], 0)));
        }
    });
    fill(atoms_, "atoms", [&](Plot& plot) {
        for (const auto& [code, counts] : series.atoms) {
            std::vector<std::int64_t> padded = counts;
            // Counts are padded with zeros, or cut, to the series length. A code counted in 40 of
            // 100 scenes, for example, gets 60 zeros.
            padded.resize(series.size(), 0);
            line(plot, QString::fromStdString(AtomCodeMeaning(code)), padded, palette_.atom(code));
        }
    });
    // The bar is set to 100 here as well, so a plot shown from the cache also looks complete.
    progress_->setValue(100);
    status_->setText(QString("%1 scene%2 counted. Click a plot to go to the scene nearest that time.")
                         .arg(series.size())
                         .arg(series.size() == 1 ? "" : "s"));
}

} // namespace rv::view
