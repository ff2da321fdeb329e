#pragma once
// The molecule dialog of "Pick up molecules from QZ": the caller fills the
// field with "1-" and the molecule count, shows it modally and reads the
// field on OK.
#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace rv::ui {

class TMolSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TMolSelectForm(QWidget* parent = nullptr);

    // Offers every one of the input's nMol molecules and asks; the list as
    // typed when the user confirms, nothing otherwise.
    std::optional<std::string> AskMolecules(std::int32_t nMol);

    QLineEdit* MolEdit;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

} // namespace rv::ui
