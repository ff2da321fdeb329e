#pragma once
// The scene range dialog of "Pick up scenes from QZ": the caller fills
// "NScene:" and "To:", shows it modally and reads "From:", "To:" and "Step:"
// on OK. "From:" and "Step:" keep what the user typed last.
#include "fileops/PickUpScenes.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;

namespace rv::ui {

class TSceneSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TSceneSelectForm(QWidget* parent = nullptr);

    // Shows the input's scene count in "NScene:" and "To:" and asks; the
    // three texts as typed when the user confirms, nothing otherwise.
    std::optional<SceneRangeTexts> AskRange(std::int32_t nScene);

    QLineEdit* NSceneEdit;
    QLineEdit* FromEdit;
    QLineEdit* ToEdit;
    QLineEdit* StepEdit;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

} // namespace rv::ui
