#include "viewer/PlotsDock.h"

#include "qzformat/BondCodes.h"
#include "qzformat/QZSceneFile.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace rv::view {

namespace {

QChartView* MakeChartView(QWidget* parent)
{
    auto* view = new QChartView(new QChart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 240);
    return view;
}

} // namespace

PlotsDock::PlotsDock(QWidget* parent) : QDockWidget("Plots", parent)
{
    setObjectName("plots");
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    auto* tabs = new QTabWidget(body);
    bondsView_ = MakeChartView(tabs);
    atomsView_ = MakeChartView(tabs);
    tabs->addTab(bondsView_, "Bonds");
    tabs->addTab(atomsView_, "Atoms per colour");
    layout->addWidget(tabs, 1);
    auto* row = new QHBoxLayout;
    computeButton_ = new QPushButton("Count All Scenes", body);
    computeButton_->setToolTip("Read the whole file, one scene at a time, and plot its counts against time");
    cancelButton_ = new QPushButton("Cancel", body);
    cancelButton_->setEnabled(false);
    progress_ = new QProgressBar(body);
    progress_->setRange(0, 100);
    row->addWidget(computeButton_);
    row->addWidget(progress_, 1);
    row->addWidget(cancelButton_);
    layout->addLayout(row);
    status_ = new QLabel("Click a point of a plot to go to that scene.", body);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    setWidget(body);
    connect(computeButton_, &QPushButton::clicked, this, &PlotsDock::start);
    connect(cancelButton_, &QPushButton::clicked, this, &PlotsDock::cancel);
}

void PlotsDock::WaitForThread::operator()(QThread* thread) const
{
    thread->wait();
    delete thread;
}

PlotsDock::~PlotsDock()
{
    stop_ = true;
}

QString PlotsDock::cacheKey() const
{
    const QFileInfo info(path_);
    return QString("%1|%2|%3").arg(info.absoluteFilePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

void PlotsDock::setFile(const QString& path)
{
    cancel();
    path_ = path;
    const auto cached = cache_.value(cacheKey());
    if (cached) {
        plot(*cached);
        return;
    }
    bondsView_->chart()->removeAllSeries();
    atomsView_->chart()->removeAllSeries();
    shown_.reset();
    progress_->setValue(0);
    status_->setText("Press \"Count All Scenes\" to plot this file's counts against time.");
}

void PlotsDock::start()
{
    if (worker_ || path_.isEmpty())
        return;
    stop_ = false;
    computeButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    progress_->setValue(0);
    status_->setText("Counting...");
    const std::string path = path_.toStdString();
    worker_.reset(QThread::create([this, path] {
        auto series = std::make_shared<StatsSeries>();
        QString error;
        bool completed = false;
        try {
            // A file of its own: the window reads scenes meanwhile.
            rv::QZSceneFile file(path);
            const int scenes = std::max(file.completeScenes(), 1);
            int shownPercent = -1;
            completed = ForEachSceneStats(file, [&](const SceneStats& s) {
                series->add(s);
                const int percent = int(100LL * s.scene / scenes);
                if (percent != shownPercent) {
                    shownPercent = percent;
                    QMetaObject::invokeMethod(this, [this, percent] { progress_->setValue(percent); }, Qt::QueuedConnection);
                }
                return !stop_.load();
            });
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        }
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
    cache_.insert(cacheKey(), series);
    plot(*series);
}

void PlotsDock::plot(const StatsSeries& series)
{
    shown_ = cache_.value(cacheKey());
    const auto fill = [this, &series](QChartView* view, const QString& yTitle, auto addSeries) {
        QChart* chart = view->chart();
        chart->removeAllSeries();
        for (QAbstractAxis* axis : chart->axes())
            chart->removeAxis(axis);
        addSeries(chart);
        chart->createDefaultAxes();
        if (!chart->axes(Qt::Horizontal).isEmpty())
            chart->axes(Qt::Horizontal).first()->setTitleText("time (ps)");
        if (!chart->axes(Qt::Vertical).isEmpty())
            chart->axes(Qt::Vertical).first()->setTitleText(yTitle);
        for (QAbstractSeries* s : chart->series())
            connect(static_cast<QLineSeries*>(s), &QLineSeries::clicked, this, [this](const QPointF& p) {
                if (shown_)
                    emit sceneChosen(shown_->sceneNearest(p.x()));
            });
    };
    const auto line = [&series](const QString& name, const std::vector<std::int64_t>& counts, Rgb colour) {
        auto* s = new QLineSeries;
        s->setName(name);
        s->setColor(QColor(colour.r, colour.g, colour.b));
        QList<QPointF> points;
        points.reserve(qsizetype(series.size()));
        for (std::size_t i = 0; i < series.size(); ++i)
            points.append(QPointF(series.time[i], double(counts[i])));
        s->replace(points);
        return s;
    };
    fill(bondsView_, "records", [&](QChart* chart) {
        const BondKind kinds[] = {BondKind::Group11, BondKind::Group12, BondKind::Group22, BondKind::Other};
        for (int i = 0; i < 4; ++i) {
            const auto& counts = series.bonds[std::size_t(i)];
            if (kinds[i] == BondKind::Other && std::ranges::all_of(counts, [](std::int64_t n) { return n == 0; }))
                continue;
            chart->addSeries(line(QString::fromStdString(BondKindName(kinds[i])) + "s", counts, palette_.bond(kinds[i] == BondKind::Other ? 0 : BondCode(kinds[i], 0))));
        }
    });
    fill(atomsView_, "atoms", [&](QChart* chart) {
        for (const auto& [code, counts] : series.atoms) {
            std::vector<std::int64_t> padded = counts;
            padded.resize(series.size(), 0);
            chart->addSeries(line(QString::fromStdString(AtomCodeMeaning(code)), padded, palette_.atom(code)));
        }
    });
    progress_->setValue(100);
    status_->setText(QString("%1 scenes counted. Click a point of a plot to go to that scene.").arg(series.size()));
}

} // namespace rv::view
