#pragma once
// Where each scene's text lies in a position file, found by counting its
// words in blocks, without converting them, so that the threads of a Make
// run can each read and parse a scene of their own. The threads that ask
// share the counting: whoever needs a block's count first counts it, each
// block once, and only as far into the file as the scenes asked for.
#include "posfile/PosTextReader.h"
#include "posfile/ReadOnlyFile.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace rv {

class SceneSpans {
public:
    // A block is what a range reader takes at a time, so that a thread can
    // count in the same bytes of its reader's buffer that it then reads its
    // scene through: the counting adds no memory, and each takes few reads.
    static constexpr std::size_t DefaultBlockBytes = PosTextReader::RangeStepBytes;

    // The bytes [begin, end) of the file that a scene's words lie in.
    struct Span {
        std::int64_t begin = 0, end = 0;
    };

    // Scenes of `sceneWords` (> 0) whitespace-separated words each follow
    // one another in `file` from byte `start` on.
    SceneSpans(std::shared_ptr<const ReadOnlyFile> file, std::int64_t start, std::int64_t sceneWords,
               std::size_t blockBytes = DefaultBlockBytes);

    // Scene k (from 1): from the end of the last word of the scene before
    // (or `start`) to the end of its own last word. Where the file ends
    // inside the scene, to the end of the file; where it cannot be read, to
    // the end of the last whole word before. Several threads may ask at
    // once; `scratch` is the caller's own, of scratchBytes() at least.
    Span find(int k, std::span<char> scratch);
    // A block and the byte before it.
    std::size_t scratchBytes() const { return blockBytes_ + 1; }

    const std::shared_ptr<const ReadOnlyFile>& file() const { return file_; }

private:
    // A caller's scratch and the block it holds: a scene's last word most
    // often lies in the block its thread counted last, which then need not
    // be read again to find it.
    struct Scratch {
        std::span<char> bytes;
        std::int64_t block = -1;  // -1: none
        std::int64_t read = 0;    // the bytes of it that were read
    };

    // Makes sure the word ends are counted through the `words`-th word, or
    // to the end of the file.
    void countThrough(std::int64_t words, Scratch& scratch);
    // Word ends in block b, read into `scratch`, counting the word that
    // ends with the file; -1 when it cannot be read. `fileEnd`: where the
    // file ends when it ends in the block, else -1.
    std::int64_t countBlock(std::int64_t b, Scratch& scratch, std::int64_t& fileEnd) const;
    // Where the `words`-th word ends, once counted (0: `start`), or the
    // end of the file when it has fewer.
    std::int64_t wordEnd(std::int64_t words, Scratch& scratch);
    // Block b's bytes with the byte before it (which tells whether a word
    // ends at its first byte), or from `start` for the first block, in
    // `scratch` unless it holds them already; -1 when they cannot be read.
    std::int64_t readBlock(std::int64_t b, Scratch& scratch) const;
    std::int64_t blockStart(std::int64_t b) const
    {
        return start_ + b * static_cast<std::int64_t>(blockBytes_);
    }

    std::shared_ptr<const ReadOnlyFile> file_;
    std::int64_t start_;
    std::int64_t sceneWords_;
    std::size_t blockBytes_;

    std::mutex mutex_;
    std::condition_variable counted_;
    std::vector<std::int64_t> ends_;         // word ends in each block taken; -2 while being counted
    std::vector<std::int64_t> endsThrough_;  // word ends through each block of the counted run from the first
    std::int64_t lastBlock_ = -1;            // the block the file ends in, once a count met it
    bool unreadable_ = false;                // the file could not be read there
    std::int64_t fileEnd_ = -1;              // where the counted words end, once the last block is counted
    // The ends of the latest scenes, by scene: the end of one is where the
    // next starts, and finding it again would read its block again.
    struct Located {
        std::int64_t words = -1, place = 0;
    };
    std::array<Located, 16> located_;
};

} // namespace rv
