#pragma once
// Small fixtures shared by the core tests: a temporary folder, whole-file
// bytes, QZ files made from a few lines of data, and recording versions of
// the front-end interfaces.
#include "common/RunContext.h"
#include "qzformat/QZRecords.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rv::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);
void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);

// One scene of a test file.
struct SceneData {
    std::vector<TAtomRecord> atoms;
    std::vector<TBondRecord> bonds;
};

// Fills scene k (from 1) of a header: atoms and bonds made from k and the
// record index so that every scene, atom and bond differs.
SceneData PatternScene(const TQZHeader& h, int k);

// Writes a complete QZ file with the writer under test's sizes 1.0 + i/10
// and PatternScene scenes.
void MakeQZFile(const std::string& path, QZWidth width, const TQZHeader& h);

// A header with the given counts and fixed region and times.
TQZHeader MakeHeader(int molType, int nMol, int nBond, int nScene);

// Progress that records the bar and stops before step `stopAt` (0: never).
class RecordingProgress : public Progress {
public:
    explicit RecordingProgress(int stopAt = 0) : stopAt_(stopAt) {}
    void begin(const std::string& caption) override;
    bool step(int percent) override;
    void end() override { ++ends; }
    void requestStop() override { stopRequested = true; }

    std::vector<std::string> captions;
    std::vector<int> positions;
    int ends = 0;
    bool stopRequested = false;

private:
    int stopAt_;
};

class RecordingShell : public DesktopShell {
public:
    void open(const std::string& path) override { opened.push_back(path); }
    std::vector<std::string> opened;
};

class RecordingNotices : public Notices {
public:
    void message(const std::string& text) override { messages.push_back(text); }
    void error(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> messages;
    std::vector<std::string> errors;
};

// The three recorders with a context over them.
struct RecordingContext {
    explicit RecordingContext(int stopAt = 0) : progress(stopAt) {}
    RecordingProgress progress;
    RecordingShell shell;
    RecordingNotices notices;
    RunContext ctx{progress, shell, notices};
};

} // namespace rv::test
