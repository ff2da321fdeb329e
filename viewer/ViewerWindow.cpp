/*
 * Builds the main window around a SceneView, with docks for the legend, colour filter, plots and
 * picked atoms. The session holds the open file, its current scene and the pick; settings_ and
 * palette_ decide what is drawn; redraw() rebuilds the draw list and refills the legend, filter
 * and selection from them. The slider, spin box, buttons, menus, play timer, plots and file
 * following all change the scene through showScene, which redraws only when the shown scene
 * changed. A one-second timer and a file watcher both call followFile to take up scenes added to
 * the file being read or a file replacing it. View options, speed, loop, palette path and window
 * layout are kept in QSettings between runs.
 */
#include "viewer/ViewerWindow.h"

#include "viewer/ExportMenu.h"
#include "viewer/PlotsDock.h"
#include "viewer/SceneView.h"
#include "viewer/StatusLabel.h"
#include "viewer/Swatch.h"
#include "viewer/core/SceneGeometry.h"
#include "viewer/core/SceneStats.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace rv::view {

namespace {

// Used both as the window title and as the caption of every message box.
const char* const Title = "QZ Viewer";

// Only local files count, and the suffix test ignores case, so "run.QZ" is accepted.
bool IsQZPath(const QUrl& url)
{
    return url.isLocalFile() && url.toLocalFile().endsWith(".qz", Qt::CaseInsensitive);
}

} // namespace

ViewerWindow::ViewerWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(Title);
    setAcceptDrops(true);
    view_ = new SceneView(this);
    setCentralWidget(view_);
    connect(view_, &SceneView::glFailed, this, [this](const QString& reason) {
        QMessageBox::critical(this, Title, "OpenGL 3.3 cannot draw here:\n" + reason);
    });
    legend_ = new QListWidget(this);
    legend_->setWordWrap(true);
    auto* dock = new QDockWidget("Legend", this);
    dock->setObjectName("legend");
    dock->setWidget(legend_);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    filter_ = new QListWidget(this);
    filter_->setWordWrap(true);
    filter_->setToolTip("Untick a colour code to hide its atoms and the bonds to them");
    auto* filterDock = new QDockWidget("Colour Filter", this);
    filterDock->setObjectName("filter");
    filterDock->setWidget(filter_);
    addDockWidget(Qt::RightDockWidgetArea, filterDock);
    // The item's UserRole data holds the colour code (set in updateFilter); an unticked item sets
    // that code's bit in hiddenCodes.
    connect(filter_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        settings_.hiddenCodes.set(static_cast<std::size_t>(item->data(Qt::UserRole).toInt()),
                                  item->checkState() != Qt::Checked);
        // Not redraw(): that rebuilds this list while it reports the change.
        if (session_.trajectory())
            view_->setDrawList(session_.trajectory()->drawList(palette_, settings_));
    });
    plots_ = new PlotsDock(this);
    addDockWidget(Qt::RightDockWidgetArea, plots_);
    // Legend and plots share one tab area, with the legend raised in front.
    tabifyDockWidget(dock, plots_);
    dock->raise();
    connect(plots_, &PlotsDock::sceneChosen, this, &ViewerWindow::showScene);
    details_ = new QPlainTextEdit(this);
    details_->setReadOnly(true);
    details_->setPlaceholderText("Click an atom to see what it is; Ctrl + click a second for the distance.");
    // Kept in a member so pick() can raise it when an atom is picked.
    auto* detailsDock = detailsDock_ = new QDockWidget("Picked Atoms", this);
    detailsDock->setObjectName("picked");
    detailsDock->setWidget(details_);
    addDockWidget(Qt::RightDockWidgetArea, detailsDock);
    tabifyDockWidget(filterDock, detailsDock);
    selectionLabel_ = new StatusLabel(statusBar());
    connect(view_, &SceneView::clicked, this, &ViewerWindow::pick);
    buildSceneBar();
    buildMenus();
    viewMenu_->addSeparator();
    viewMenu_->addAction(dock->toggleViewAction());
    viewMenu_->addAction(filterDock->toggleViewAction());
    viewMenu_->addAction(plots_->toggleViewAction());
    viewMenu_->addAction(detailsDock->toggleViewAction());
    // Both the watcher and the timer lead to followFile; the timer ticks once a second but is
    // started only when a file is opened.
    connect(&playTimer_, &QTimer::timeout, this, &ViewerWindow::tick);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &ViewerWindow::followFile);
    connect(&followTimer_, &QTimer::timeout, this, &ViewerWindow::followFile);
    followTimer_.setInterval(1000);
    restoreSettings();
}

ViewerWindow::~ViewerWindow() = default;

void ViewerWindow::buildSceneBar()
{
    auto* bar = new QToolBar("Scenes", this);
    bar->setObjectName("scenes");
    bar->setMovable(false);
    addToolBar(Qt::BottomToolBarArea, bar);
    // Makes a tool button with a standard icon, wires its click to slot and adds it to the bar.
    const auto button = [&](QStyle::StandardPixmap icon, const QString& tip, auto slot) {
        auto* b = new QToolButton(bar);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    // Scenes are counted from 1 in every control and call.
    button(QStyle::SP_MediaSkipBackward, "First scene (Home)", [this] { showScene(1); });
    playButton_ = button(QStyle::SP_MediaPlay, "Play / pause (Space)", [this] { setPlaying(!playTimer_.isActive()); });
    button(QStyle::SP_MediaSkipForward, "Last scene (End)",
           [this] { showScene(session_.trajectory() ? session_.trajectory()->sceneCount() : 1); });
    slider_ = new QSlider(Qt::Horizontal, bar);
    // The range stays 1 to 1 until a file is read; updateSceneRange widens it.
    slider_->setMinimum(1);
    slider_->setMaximum(1);
    bar->addWidget(slider_);
    sceneBox_ = new QSpinBox(bar);
    sceneBox_->setRange(1, 1);
    sceneBox_->setToolTip("Scene");
    bar->addWidget(sceneBox_);
    bar->addWidget(new QLabel(" Speed ", bar));
    speedBox_ = new QDoubleSpinBox(bar);
    speedBox_->setRange(0.5, 120);
    speedBox_->setValue(10);
    speedBox_->setSuffix(" scenes/s");
    bar->addWidget(speedBox_);
    loopBox_ = new QCheckBox("Loop", bar);
    bar->addWidget(loopBox_);
    timeLabel_ = new QLabel(bar);
    timeLabel_->setMinimumWidth(160);
    bar->addWidget(timeLabel_);
    // The slider and spin box both lead to showScene, which sets both back with their signals
    // blocked, so neither echoes the other.
    connect(slider_, &QSlider::valueChanged, this, &ViewerWindow::showScene);
    connect(sceneBox_, &QSpinBox::valueChanged, this, &ViewerWindow::showScene);
    connect(speedBox_, &QDoubleSpinBox::valueChanged, this,
            [this](double perSecond) { playTimer_.setInterval(int(1000 / perSecond)); });
    // Matches the default speed of 10 scenes/s, whose value set above comes before this
    // connection.
    playTimer_.setInterval(100);
}

void ViewerWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Open...", QKeySequence::Open, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, "Open QZ file", QString(),
                                                          "QZ Files (*.qz);;All Files (*)");
        if (!path.isEmpty())
            openFile(path);
    });
    recentMenu_ = file->addMenu("Open &Recent");
    file->addAction("Load &Palette...", this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, "Load palette", QString(),
                                                          "Palette Files (*.txt *.pal);;All Files (*)");
        if (!path.isEmpty())
            loadPalette(path);
    });
    file->addAction("Built-in Colours", this, [this] {
        palette_ = Palette();
        palettePath_.clear();
        redraw();
    });
    // The export menu calls this to snapshot the current camera, settings, palette, background and
    // size; with no file it gets an empty job.
    auto* exportMenu = new ExportMenu(file, this, [this] {
        ExportJob job;
        if (!session_.trajectory())
            return job;
        job.file = session_.trajectory()->file().path();
        job.camera = view_->camera();
        job.settings = settings_;
        job.palette = palette_;
        job.lightBackground = lightAction_->isChecked();
        job.width = view_->width();
        job.height = view_->height();
        // The export range starts as the current scene alone, raised to 1 if the scene number is
        // below 1.
        job.first = job.last = std::max(session_.trajectory()->scene(), 1);
        return job;
    }, [this] { return session_.trajectory() ? session_.trajectory()->sceneCount() : 0; });
    connect(exportMenu, &ExportMenu::written, this, [this](const QString& text) { statusBar()->showMessage(text); });
    file->addSeparator();
    file->addAction("&Quit", QKeySequence::Quit, this, &QWidget::close);

    QMenu* viewMenu = viewMenu_ = menuBar()->addMenu("&View");
    viewMenu->addAction("&Reset View", QKeySequence(Qt::Key_R), this, &ViewerWindow::resetView);
    struct Axis {
        const char* text;
        Qt::Key key;
        ViewAxis axis;
    };
    for (const Axis a : {Axis{"Along &X", Qt::Key_X, ViewAxis::X}, Axis{"Along &Y", Qt::Key_Y, ViewAxis::Y},
                         Axis{"Along &Z", Qt::Key_Z, ViewAxis::Z}, Axis{"&Isometric", Qt::Key_I, ViewAxis::Iso}}) {
        viewMenu->addAction(a.text, QKeySequence(a.key), this, [this, axis = a.axis] {
            view_->camera().viewAlong(axis);
            view_->cameraChanged();
        });
    }
    viewMenu->addSeparator();
    // toggled fires only when the checked state changes, so setting an action to the state it
    // already has does not run apply.
    const auto toggle = [&](const QString& text, const QKeySequence& key, bool on, auto apply) {
        QAction* action = viewMenu->addAction(text);
        action->setShortcut(key);
        action->setCheckable(true);
        action->setChecked(on);
        connect(action, &QAction::toggled, this, apply);
        return action;
    };
    orthoAction_ = toggle("&Orthographic", QKeySequence(Qt::Key_O), false, [this](bool on) {
        view_->camera().setOrthographic(on);
        view_->cameraChanged();
    });
    lightAction_ = toggle("&Light Background", QKeySequence(Qt::Key_L), false,
                          [this](bool on) { view_->setLightBackground(on); });
    bondsAction_ = toggle("Show &Bonds", QKeySequence(Qt::Key_B), true, [this](bool on) {
        settings_.showBonds = on;
        redraw();
    });
    boxAction_ = toggle("Show Bo&x", QKeySequence(Qt::SHIFT | Qt::Key_B), true, [this](bool on) {
        settings_.showBox = on;
        redraw();
    });
    wrapAction_ = toggle("&Wrap Into Region", QKeySequence(Qt::Key_W), false, [this](bool on) {
        settings_.wrap = on;
        redraw();
    });
    imagesAction_ = toggle("&Periodic Images", QKeySequence(Qt::Key_P), false, [this](bool on) {
        settings_.images = on;
        redraw();
        frameDrawn();  // the images all in sight, or the cell alone again
    });
    viewMenu->addAction("Atom &Scale...", this, [this] {
        bool ok = false;
        // The factor is taken from 0.01 to 100 with two decimals; cancelling leaves the scale as
        // it was.
        const double scale = QInputDialog::getDouble(this, "Atom scale", "Radius = size-table entry x", settings_.atomScale,
                                                     0.01, 100, 2, &ok);
        if (ok) {
            settings_.atomScale = scale;
            redraw();
        }
    });

    QMenu* scenes = menuBar()->addMenu("&Scene");
    playAction_ = scenes->addAction("&Play / Pause", QKeySequence(Qt::Key_Space), this,
                                    [this] { setPlaying(!playTimer_.isActive()); });
    scenes->addAction("&Next", QKeySequence(Qt::Key_Right), this, [this] { step(1); });
    scenes->addAction("P&revious", QKeySequence(Qt::Key_Left), this, [this] { step(-1); });
    scenes->addAction("&First", QKeySequence(Qt::Key_Home), this, [this] { showScene(1); });
    scenes->addAction("&Last", QKeySequence(Qt::Key_End), this,
                      [this] { showScene(session_.trajectory() ? session_.trajectory()->sceneCount() : 1); });
    // This action has no slot of its own: followFile reads whether it is checked.
    followAction_ = scenes->addAction("Follow &Newest Scene");
    followAction_->setShortcut(QKeySequence(Qt::Key_N));
    followAction_->setCheckable(true);
    followAction_->setToolTip("While the file is being written, show each new scene as it arrives");
    QAction* loop = scenes->addAction("L&oop");
    loop->setCheckable(true);
    // The menu action and the check box mirror each other; setting a check state it already has
    // emits nothing, so the pair does not loop.
    connect(loop, &QAction::toggled, loopBox_, &QCheckBox::setChecked);
    connect(loopBox_, &QCheckBox::toggled, loop, &QAction::setChecked);
}

bool ViewerWindow::openFile(const QString& path, int scene)
{
    // Play stops first, so the timer does not step a trajectory being replaced.
    setPlaying(false);
    try {
        // A failed open shows a warning and returns false before any window state here is changed.
        session_.open(path.toStdString(), scene);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, Title, QString::fromStdString(e.what()));
        return false;
    }
    setWindowTitle(QString("%1 - %2").arg(QFileInfo(path).fileName(), Title));
    rememberRecent(QFileInfo(path).absoluteFilePath());
    // Codes hidden for the last file are cleared, as the new file may use other codes.
    settings_.hiddenCodes.reset();
    // The watcher, plots and scene range are pointed at the new file before the first scene is
    // shown.
    takeFileReadNow();
    followTimer_.start();
    const ViewedTrajectory* shown = session_.trajectory();
    if (!shown || session_.live()->written()) {
        statusBar()->showMessage(QString::fromStdString(session_.live()->note()));
    } else {
        const rv::TQZHeader& h = shown->header();
        // For a header announcing 100 scenes of which 37 were read, this reads "Incomplete file:
        // 37 of the 100 scenes its header announces are there."
        if (!shown->file().complete())
            statusBar()->showMessage(QString("Incomplete file: %1 of the %2 scene%3 its header announces %4 there.")
                                         .arg(shown->sceneCount())
                                         .arg(h.NScene)
                                         .arg(h.NScene == 1 ? "" : "s")
                                         .arg(shown->sceneCount() == 1 ? "is" : "are"));
        else
            statusBar()->showMessage(QString("%1 scene%2, %3 atom%4, %5 bond record%6")
                                         .arg(h.NScene)
                                         .arg(h.NScene == 1 ? "" : "s")
                                         .arg(rv::AtomsPerScene(h))
                                         .arg(rv::AtomsPerScene(h) == 1 ? "" : "s")
                                         .arg(h.NBond)
                                         .arg(h.NBond == 1 ? "" : "s"));
    }
    // showScene redraws only when the scene number changes, so redraw is called as well to draw
    // the new file in every case.
    resetView();
    showScene(scene);
    redraw();
    return true;
}

// Each option only moves an action away from its default, so options left at the default keep what
// was restored from QSettings.
void ViewerWindow::applyOptions(const ViewerOptions& o)
{
    if (o.orthographic)
        orthoAction_->setChecked(true);
    if (o.lightBackground)
        lightAction_->setChecked(true);
    if (!o.showBonds)
        bondsAction_->setChecked(false);
    if (!o.showBox)
        boxAction_->setChecked(false);
    if (o.wrap)
        wrapAction_->setChecked(true);
    if (o.images)
        imagesAction_->setChecked(true);
    if (!o.palette.empty())
        loadPalette(QString::fromStdString(o.palette));
    // Framed again: wrapping and images change what is drawn.
    resetView();
    if (o.view) {
        view_->camera().viewAlong(*o.view);
        view_->cameraChanged();
    }
}

void ViewerWindow::showScene(int k)
{
    // With no file, or a file with no scenes yet, nothing changes.
    if (!session_.trajectory() || session_.trajectory()->sceneCount() == 0)
        return;
    const int before = session_.trajectory()->scene();
    try {
        // A scene that fails to load stops play and is reported in the status bar, leaving the
        // controls on the last scene shown.
        session_.trajectory()->show(k);
    } catch (const std::exception& e) {
        setPlaying(false);
        statusBar()->showMessage(QString::fromStdString(e.what()));
        return;
    }
    // The controls are set from the scene read back after show(), not from k.
    const int shown = session_.trajectory()->scene();
    // Blocked so that setting the values does not call showScene again through valueChanged.
    slider_->blockSignals(true);
    sceneBox_->blockSignals(true);
    slider_->setValue(shown);
    sceneBox_->setValue(shown);
    slider_->blockSignals(false);
    sceneBox_->blockSignals(false);
    // The total shown is the header's NScene, which can be more than the scenes read so far.
    timeLabel_->setText(QString(" scene %1 / %2, t = %3 ps")
                            .arg(shown)
                            .arg(session_.trajectory()->header().NScene)
                            .arg(session_.trajectory()->time(), 0, 'g', 8));
    if (shown != before)
        redraw();
}

void ViewerWindow::updateSceneRange()
{
    // The count is at least 1, so a file with no scenes yet still leaves the range 1 to 1.
    const int count = session_.trajectory() ? std::max(session_.trajectory()->sceneCount(), 1) : 1;
    // setRange can clamp the value and emit valueChanged, which would call showScene; blocking
    // keeps a range change from changing the scene.
    for (QWidget* w : {static_cast<QWidget*>(slider_), static_cast<QWidget*>(sceneBox_)})
        w->blockSignals(true);
    slider_->setRange(1, count);
    sceneBox_->setRange(1, count);
    for (QWidget* w : {static_cast<QWidget*>(slider_), static_cast<QWidget*>(sceneBox_)})
        w->blockSignals(false);
}

// The watcher holds only the file now being read: old paths are removed, and an empty path leaves
// nothing watched.
void ViewerWindow::takeFileReadNow()
{
    const QString reading = QString::fromStdString(session_.live()->reading());
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!reading.isEmpty())
        watcher_.addPath(reading);
    plots_->setFile(reading);
    updateSceneRange();
}

void ViewerWindow::followFile()
{
    if (!session_.live())
        return;
    // A file replaced by another is no longer watched: watch the new one.
    const QString reading = QString::fromStdString(session_.live()->reading());
    if (!reading.isEmpty() && !watcher_.files().contains(reading))
        watcher_.addPath(reading);
    using Change = LiveTrajectory::Change;
    Change change = Change::None;
    try {
        // A failing follow is shown as waiting and leaves the view as it was; the next tick or
        // change tries again.
        change = session_.follow();
    } catch (const std::exception& e) {
        statusBar()->showMessage(QString("Waiting for the file: %1").arg(QString::fromStdString(e.what())));
        return;
    }
    if (change == Change::None)
        return;
    // A file that only grew just widens the controls; any other change reloads the docks, watcher
    // and picture.
    if (change == Change::Grew) {
        updateSceneRange();
    } else {
        // A run's end stays said; another file opened is said for a while.
        statusBar()->showMessage(QString::fromStdString(session_.live()->note()), change == Change::Opened ? 5000 : 0);
        takeFileReadNow();
        // After a finished run the camera is left as it is; a newly opened file is framed again.
        if (change != Change::Finished)
            resetView();
        redraw();
    }
    // With Follow Newest checked this jumps to the last scene read; otherwise the current scene is
    // shown again, refreshing the label.
    if (const ViewedTrajectory* shown = session_.trajectory())
        showScene(followAction_->isChecked() ? shown->sceneCount() : shown->scene());
}

void ViewerWindow::pick(QPointF pos, bool extend)
{
    // atomAt gives -1 where no atom is drawn.
    session_.pick(view_->atomAt(pos), extend);
    updateSelection();
    // The details dock comes to the front only when something is picked.
    if (session_.selection().first >= 0)
        detailsDock_->raise();
}

void ViewerWindow::updateSelection()
{
    const QString text = QString::fromStdString(session_.selectionText());
    selectionLabel_->setFullText(text);
    // The tooltip carries the whole text, which the status label may show cut short, and is empty
    // when nothing is picked.
    selectionLabel_->setToolTip(session_.selection().first >= 0 ? text : QString());
    details_->setPlainText(QString::fromStdString(session_.selectionDetails()));
    view_->setPicked(session_.selection().first, session_.selection().second);
}

void ViewerWindow::updateFilter()
{
    // Signals are blocked so that adding items does not fire itemChanged, which would write
    // hiddenCodes back while the list is rebuilt.
    filter_->blockSignals(true);
    filter_->clear();
    for (const CodeCount& c : CodesPresent(StatsOf(session_.trajectory()->atoms(), session_.trajectory()->bonds()))) {
        auto* item = new QListWidgetItem(Swatch(palette_.atom(c.code)),
                                         QString("%1, %2 atom%3")
                                             .arg(QString::fromStdString(AtomCodeMeaning(c.code)))
                                             .arg(c.count)
                                             .arg(c.count == 1 ? "" : "s"));
        item->setData(Qt::UserRole, int(c.code));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A code is ticked unless its bit in hiddenCodes is set, so the filter survives each
        // rebuild.
        item->setCheckState(settings_.hiddenCodes[c.code] ? Qt::Unchecked : Qt::Checked);
        filter_->addItem(item);
    }
    filter_->blockSignals(false);
}

void ViewerWindow::redraw()
{
    // With no file the scene and docks are emptied; updateSelection still runs so the status text
    // and halos clear too.
    if (!session_.trajectory()) {
        view_->setDrawList({});
        legend_->clear();
        filter_->clear();
        updateSelection();
        return;
    }
    view_->setDrawList(session_.trajectory()->drawList(palette_, settings_));
    // While playing, each new scene is drawn at Moving quality, and the view turns to Full quality
    // only after play pauses.
    if (playTimer_.isActive())
        view_->moved();
    plots_->setPalette(palette_);
    updateLegend();
    updateFilter();
    updateSelection();
}

void ViewerWindow::updateLegend()
{
    legend_->clear();
    for (const LegendEntry& e : session_.trajectory()->legend(palette_))
        legend_->addItem(new QListWidgetItem(Swatch(e.colour), QString::fromStdString(e.text)));
}

void ViewerWindow::step(int delta)
{
    if (session_.trajectory())
        showScene(session_.trajectory()->scene() + delta);
}

void ViewerWindow::tick()
{
    // playStep gives no scene when play should end, which stops the timer and resets the play
    // icon.
    const std::optional<int> next = session_.playStep(loopBox_->isChecked());
    if (!next)
        return setPlaying(false);
    // The range is widened on each tick, since the file may have grown while playing.
    updateSceneRange();
    showScene(*next);
}

void ViewerWindow::setPlaying(bool on)
{
    if (on)
        playTimer_.start();
    else
        playTimer_.stop();
    // The button shows pause while playing and play otherwise.
    playButton_->setIcon(style()->standardIcon(on ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void ViewerWindow::resetView()
{
    view_->camera().viewAlong(ViewAxis::Iso);
    frameDrawn();
}

void ViewerWindow::frameDrawn()
{
    // Atoms left outside the region too; the direction of view is kept.
    if (const ViewedTrajectory* shown = session_.trajectory())
        view_->camera().fit(DrawnExtent(shown->drawList(palette_, settings_), RegionOf(shown->header())));
    view_->cameraChanged();
}

void ViewerWindow::loadPalette(const QString& path)
{
    // The palette is loaded into a copy, so a file that fails to load leaves the current colours
    // as they were.
    Palette loaded;
    try {
        loaded.load(path.toStdString());
    } catch (const std::exception& e) {
        QMessageBox::warning(this, Title, QString::fromStdString(e.what()));
        return;
    }
    palette_ = loaded;
    palettePath_ = path;
    redraw();
}

void ViewerWindow::rememberRecent(const QString& path)
{
    QSettings settings;
    std::vector<std::string> files;
    for (const QString& file : settings.value("recentFiles").toStringList())
        files.push_back(file.toStdString());
    QStringList kept;
    // WithRecentFile merges the path into the stored list, and the result is written back before
    // the menu is refilled.
    for (const std::string& file : WithRecentFile(std::move(files), path.toStdString()))
        kept << QString::fromStdString(file);
    settings.setValue("recentFiles", kept);
    fillRecentMenu();
}

void ViewerWindow::fillRecentMenu()
{
    recentMenu_->clear();
    const QStringList files = QSettings().value("recentFiles").toStringList();
    for (const QString& path : files)
        recentMenu_->addAction(path, this, [this, path] { openFile(path); });
    recentMenu_->setEnabled(!files.isEmpty());
}

void ViewerWindow::restoreSettings()
{
    QSettings s;
    // Without saved geometry the window starts at 1100 by 760.
    if (!restoreGeometry(s.value("geometry").toByteArray()))
        resize(1100, 760);
    // Set when no dock layout was saved, so showEvent gives the docks their starting width.
    narrowDocks_ = !restoreState(s.value("windowState").toByteArray());
    settings_.atomScale = s.value("atomScale", 0.5).toDouble();
    bondsAction_->setChecked(s.value("showBonds", true).toBool());
    boxAction_->setChecked(s.value("showBox", true).toBool());
    orthoAction_->setChecked(s.value("orthographic", false).toBool());
    lightAction_->setChecked(s.value("lightBackground", false).toBool());
    wrapAction_->setChecked(s.value("wrap", false).toBool());
    imagesAction_->setChecked(s.value("periodicImages", false).toBool());
    speedBox_->setValue(s.value("speed", 10.0).toDouble());
    loopBox_->setChecked(s.value("loop", false).toBool());
    const QString palette = s.value("palette").toString();
    // A palette saved from a file that has since gone is skipped, leaving the built-in colours.
    if (!palette.isEmpty() && QFileInfo::exists(palette))
        loadPalette(palette);
    fillRecentMenu();
}

void ViewerWindow::saveSettings() const
{
    QSettings s;
    s.setValue("geometry", saveGeometry());
    s.setValue("windowState", saveState());
    s.setValue("atomScale", settings_.atomScale);
    s.setValue("showBonds", settings_.showBonds);
    s.setValue("showBox", settings_.showBox);
    s.setValue("orthographic", orthoAction_->isChecked());
    s.setValue("lightBackground", lightAction_->isChecked());
    s.setValue("wrap", wrapAction_->isChecked());
    s.setValue("periodicImages", imagesAction_->isChecked());
    s.setValue("speed", speedBox_->value());
    s.setValue("loop", loopBox_->isChecked());
    s.setValue("palette", palettePath_);
}

void ViewerWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Without a kept layout, the docks' column starts narrow: the scene is
    // what the window is for.
    if (narrowDocks_) {
        narrowDocks_ = false;
        // On a window 1100 pixels wide the docks' column starts at 275 pixels.
        resizeDocks({findChild<QDockWidget*>("filter")}, {width() / 4}, Qt::Horizontal);
        // The first of each tabbed pair in front.
        for (const char* name : {"legend", "filter"})
            findChild<QDockWidget*>(name)->raise();
    }
}

void ViewerWindow::closeEvent(QCloseEvent* event)
{
    saveSettings();
    // Settings are saved on every close, and the close always goes ahead.
    event->accept();
}

void ViewerWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a single local .qz file is accepted; anything else shows the drag as refused.
    if (urls.size() == 1 && IsQZPath(urls.first()))
        event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && IsQZPath(urls.first())) {
        event->acceptProposedAction();
        // Opened once the drop has returned: a message box about the file
        // would otherwise hold the program the file was dragged from.
        QTimer::singleShot(0, this, [this, path = urls.first().toLocalFile()] { openFile(path); });
    }
}

} // namespace rv::view
