#pragma once
// The viewer's main window: the scene view, a scene bar (slider, spin box,
// play / pause, speed, loop, time), a legend, a colour filter, the picked
// atoms in the status bar and described whole in a side panel, menus with the shortcuts, the recent files, drops
// of .qz files, a file still being written followed; size and settings kept
// in QSettings.
#include "viewer/core/DrawList.h"
#include "viewer/core/Palette.h"
#include "viewer/core/ViewerSession.h"
#include "viewer/core/ViewerOptions.h"

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QTimer>

#include <memory>

class QAction;
class QCheckBox;
class QDockWidget;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QMenu;
class QSlider;
class QSpinBox;
class QToolButton;

namespace rv::view {

class PlotsDock;
class SceneView;
class StatusLabel;

class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ViewerWindow(QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // Opens a file and shows scene k; a refusal goes to a message box.
    bool openFile(const QString& path, int scene = 1);
    // What the command line asks of the window beyond the file.
    void applyOptions(const ViewerOptions& options);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildSceneBar();
    void showScene(int k);
    void redraw();
    void updateLegend();
    void updateFilter();
    void pick(QPointF pos, bool extend);
    void updateSelection();
    void followFile();
    void takeFileReadNow();
    void updateSceneRange();
    void step(int delta);
    void tick();
    void setPlaying(bool on);
    void rememberRecent(const QString& path);
    void fillRecentMenu();
    void loadPalette(const QString& path);
    void resetView();
    void frameDrawn();
    void restoreSettings();
    void saveSettings() const;

    SceneView* view_ = nullptr;
    ViewerSession session_;
    Palette palette_;
    QString palettePath_;
    DrawSettings settings_;

    QSlider* slider_ = nullptr;
    QSpinBox* sceneBox_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QDoubleSpinBox* speedBox_ = nullptr;
    QCheckBox* loopBox_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QListWidget* legend_ = nullptr;
    QListWidget* filter_ = nullptr;
    PlotsDock* plots_ = nullptr;
    StatusLabel* selectionLabel_ = nullptr;
    QPlainTextEdit* details_ = nullptr;
    QDockWidget* detailsDock_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QAction* playAction_ = nullptr;
    QAction* bondsAction_ = nullptr;
    QAction* boxAction_ = nullptr;
    QAction* orthoAction_ = nullptr;
    QAction* lightAction_ = nullptr;
    QAction* followAction_ = nullptr;
    QAction* wrapAction_ = nullptr;
    QAction* imagesAction_ = nullptr;
    QTimer playTimer_;
    // A file still being written: told of changes where the system can, and
    // looked at every second besides (network disks tell nothing).
    QFileSystemWatcher watcher_;
    QTimer followTimer_;
    bool narrowDocks_ = false;  // on the first show
};

} // namespace rv::view
