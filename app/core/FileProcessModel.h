#pragma once
// The File Processing page without a window: the selected operation, the
// texts of the three path fields, whether Input File 2 is enabled, and the
// rule that fills empty fields with Input File 1's folder. The desktop page
// binds its widgets to it; drops and the command line set its fields.
//
// A field's rule runs only when its text really changes, whether typed or
// set by a drop.
#include "fileops/FileOperationTable.h"
#include "runframe/RunFrame.h"

#include <array>
#include <functional>
#include <string>

namespace rv {

enum class FileProcessField { InputFile1, InputFile2, OutputFile };

class FileProcessModel {
public:
    // Connecting is selected at start; the fields are empty.
    FileOperation selected() const { return selected_; }
    // ProcessRadioGroupClick: Input File 2 follows the operation; its text stays.
    void select(FileOperation operation);

    // InputFile2Edit and InputFile2Button.
    bool input2Enabled() const { return ReadsInputFile2(selected_); }

    const std::string& text(FileProcessField field) const { return texts_[Index(field)]; }
    // Input File 1 runs InputFile1EditChange when its text changes.
    void setText(FileProcessField field, const std::string& text);

    // The three fields as typed.
    FileOpPaths paths() const;

    // Called once after each call that changed something.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    static constexpr std::size_t Index(FileProcessField field) { return static_cast<std::size_t>(field); }
    void InputFile1EditChange();
    void changed();

    FileOperation selected_ = FileOperation::Connect;
    std::array<std::string, 3> texts_;
    std::function<void()> listener_;
};

} // namespace rv
