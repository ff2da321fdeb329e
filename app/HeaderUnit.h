#pragma once
// The header layout window "Change Header Type": the layout and NonHeader
// lists with "->" and "<-", the Region Center box, the head preview of the
// position file, "Open Setup" / "Save Setup", and files dropped on it. It
// shows the Make page model's layout and forwards every action to it.
#include "common/RunContext.h"
#include "setup/HeaderLayout.h"

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace rv {
class MakePage;
}

namespace rv::ui {

class FileDialogs;
class TLayoutListBox;

class THeaderForm : public QWidget {
    Q_OBJECT
public:
    // `executablePath` names the program file; setup dialogs and the
    // start-up setup file are derived from it.
    THeaderForm(MakePage& page, Notices& notices, FileDialogs& dialogs, std::string executablePath,
                QWidget* parent = nullptr);

    // Chooses the start-up setup file from the command line and loads it.
    void FormCreate(const std::vector<std::string>& arguments);

    // Loads a setup file; a file that cannot be read is reported.
    void LoadSetup(const std::string& path);

    // Each dropped file in turn: exactly ".ini" is a setup file, anything
    // else becomes the position file.
    void DropFiles(const std::vector<std::string>& paths);

    // Shows the model's lists, flag and head preview.
    void showModel();

    TLayoutListBox* HeaderListBox;
    TLayoutListBox* NonHeaderListBox;
    QPushButton* RightButton;
    QPushButton* LeftButton;
    QCheckBox* Center0CheckBox;
    QPlainTextEdit* PosHeaderRichEdit;
    QPushButton* OpenSetupButton;
    QPushButton* SaveSetupButton;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void RightButtonClick();
    void LeftButtonClick();
    void Center0CheckBoxClick(bool checked);
    void OpenSetupButtonClick();
    void SaveSetupButtonClick();

private:
    TLayoutListBox* listBox(LayoutList which) const;
    // Runs one action on the model, reports what escapes it, shows the result.
    template <class Action>
    void act(Action&& action);
    std::string setupFileName() const;

    MakePage& page_;
    HeaderLayout& layout_;
    Notices& notices_;
    FileDialogs& dialogs_;
    std::string executablePath_;
    std::vector<std::string> shownPreview_;
};

} // namespace rv::ui
