/*
 * Scene byte ranges are located by counting word ends block by block. find has countThrough extend
 * the counts past the scene's last word, then wordEnd turns the first and last word numbers into
 * offsets. Threads share ends_ and endsThrough_ under mutex_. Each thread claims the next block,
 * counts it with the lock released, and sums grow only over a gap-free run from block 0.
 */
#include "posfile/SceneSpans.h"

#include "posfile/WordEnds.h"

#include <algorithm>
#include <stdexcept>

namespace rv {

SceneSpans::SceneSpans(std::shared_ptr<const ReadOnlyFile> file, std::int64_t start, std::int64_t sceneWords,
                       std::size_t blockBytes)
    : file_(std::move(file)), start_(start), sceneWords_(sceneWords), blockBytes_(blockBytes)
{
}

SceneSpans::Span SceneSpans::find(int k, std::span<char> scratch)
{
    // With sceneWords 1000 and k 3, the span runs from the end of word 2000 to the end of word
    // 3000.
    const std::int64_t first = (k - 1) * sceneWords_;
    const std::int64_t last = first + sceneWords_;
    Scratch held{scratch};
    // Counting comes first so that wordEnd finds both words' blocks in endsThrough_.
    countThrough(last, held);
    return {wordEnd(first, held), wordEnd(last, held)};
}

void SceneSpans::countThrough(std::int64_t words, Scratch& scratch)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto counted = static_cast<std::int64_t>(endsThrough_.size());
        // Counting stops once the sums reach `words`, or once every block through the file's last
        // is summed.
        if ((counted > 0 && endsThrough_.back() >= words) || (lastBlock_ >= 0 && counted > lastBlock_))
            return;
        if (lastBlock_ >= 0) {
            counted_.wait(lock);  // the blocks before the last are being counted
            continue;
        }
        const auto b = static_cast<std::int64_t>(ends_.size());
        // -2 claims block b so no other thread counts it while the lock is released for reading.
        ends_.push_back(-2);
        lock.unlock();
        std::int64_t fileEnd = 0;
        std::int64_t ends = countBlock(b, scratch, fileEnd);
        lock.lock();
        if (ends < 0 || fileEnd >= 0) {
            // Of several blocks that report an end or a failure, the earliest wins, since the sums
            // never pass it.
            if (lastBlock_ < 0 || b < lastBlock_) {
                lastBlock_ = b;
                unreadable_ = ends < 0;
                fileEnd_ = fileEnd;
            }
            // A failed block adds 0 ends, so the sums can still reach it and the loop can end.
            ends = std::max<std::int64_t>(ends, 0);
        }
        ends_[static_cast<std::size_t>(b)] = ends;
        // A block counted early by another thread is summed only once every block before it is
        // counted.
        while (endsThrough_.size() < ends_.size() && ends_[endsThrough_.size()] >= 0) {
            const std::int64_t before = endsThrough_.empty() ? 0 : endsThrough_.back();
            endsThrough_.push_back(before + ends_[endsThrough_.size()]);
        }
        // Wakes threads waiting at the wait below, and any others, to check the sums again.
        counted_.notify_all();
    }
}

std::int64_t SceneSpans::readBlock(std::int64_t b, Scratch& scratch) const
{
    if (scratch.block == b)
        return scratch.read;
    // Past the first block the byte before is read too: with blockBytes 4096, block 2 reads 4097
    // bytes from start + 8191.
    const std::int64_t from = b == 0 ? start_ : blockStart(b) - 1;
    const auto size = static_cast<std::size_t>(blockStart(b + 1) - from);
    if (scratch.bytes.size() < size)
        throw std::logic_error("The scratch of a scene's span holds less than a block.");
    const std::int64_t read = file_->readAt(from, scratch.bytes.data(), size);
    // A block that could not be read is tried again when asked for again.
    scratch.block = read < 0 ? -1 : b;
    scratch.read = read;
    return read;
}

std::int64_t SceneSpans::countBlock(std::int64_t b, Scratch& scratch, std::int64_t& fileEnd) const
{
    fileEnd = -1;
    const std::int64_t read = readBlock(b, scratch);
    if (read < 0)
        return -1;
    const char* const data = scratch.bytes.data();
    // Counting down from INT64_MAX never reaches 0, so every end is counted and read off as what
    // was taken.
    std::int64_t left = INT64_MAX;
    AfterWords(data, data + read, left);
    std::int64_t ends = INT64_MAX - left;
    const std::int64_t from = b == 0 ? start_ : blockStart(b) - 1;
    // A short read means the file ends inside this block.
    if (from + read < blockStart(b + 1)) {
        fileEnd = from + read;
        // The file's last word ends with the file.
        if (read > 0 && !IsWordSpace(data[read - 1]) && fileEnd > start_)
            ++ends;
    }
    return ends;
}

std::int64_t SceneSpans::wordEnd(std::int64_t words, Scratch& scratch)
{
    std::int64_t b = 0, before = 0;
    // One slot per scene: with sceneWords 1000, word 3000 uses slot 3. One scene's last word is
    // then found again as the next scene's first.
    Located& located = located_[static_cast<std::size_t>(words / std::max<std::int64_t>(sceneWords_, 1)) %
                                located_.size()];
    {
        std::lock_guard lock(mutex_);
        if (located.words == words)
            return located.place;
        const std::int64_t counted = endsThrough_.empty() ? 0 : endsThrough_.back();
        // The file ended first, so its end is the answer, unless counting stopped at an unreadable
        // block.
        if (words > counted) {
            if (!unreadable_)
                return fileEnd_;
            words = counted;  // what can be read ends with the last whole word
        }
        if (words == 0)
            return start_;
        // The first block whose running sum reaches `words` holds that word's end, and `before`
        // counts the ends in earlier blocks.
        b = std::lower_bound(endsThrough_.begin(), endsThrough_.end(), words) - endsThrough_.begin();
        before = b > 0 ? endsThrough_[static_cast<std::size_t>(b - 1)] : 0;
    }
    const std::int64_t read = readBlock(b, scratch);
    const std::int64_t from = b == 0 ? start_ : blockStart(b) - 1;
    if (read < 0)
        return from;  // the block could be counted but no longer read: nothing of it is taken
    std::int64_t left = words - before;
    const char* const data = scratch.bytes.data();
    // The place after the word, or the end of the file it ends with.
    const std::int64_t place = from + (AfterWords(data, data + read, left) - data);
    std::lock_guard lock(mutex_);
    // Stored under the lock so that the next scene's start finds it.
    located = {words, place};
    return place;
}

} // namespace rv
