#pragma once
// What a thread of a Make run reads its scene with: a reader of its own for
// the scene's bytes of the position file, and the scene's words of the mask
// file, copied on the one thread that reads the mask file in order.
#include "bonds/MoleculeGroups.h"
#include "common/NumberToken.h"
#include "posfile/PosTextReader.h"

#include <memory>
#include <string>
#include <string_view>

namespace rv {

// One input's words of a scene.
struct WordsText {
    std::string words;
    // Why the input stopped after these words; None when every word the
    // scene needs is here.
    PosTextReader::Failure end = PosTextReader::Failure::None;
};

// What a scene source keeps of a scene it took in order, for the thread
// that parses it (SceneSource::newScene).
class SourceScene {
public:
    virtual ~SourceScene() = default;
};

struct SceneText {
    PosTextReader pos;  // finds and reads the scene's bytes of the position file
    WordsText mask;     // in scenes after the first, when a mask file is in use
    std::unique_ptr<SourceScene> source;  // when the scenes come from a scene source
};

// Copies the values of scene `scene` (from 1) of the mask file into `text`:
// none in the first scene, nor without a mask file (`mask` null). False
// when the mask file stopped inside the scene: parsing the scene then tells
// which failure comes first, as reading the files would.
bool TakeMaskText(int scene, PosTextReader* mask, const MoleculeGroups& groups, WordsText& text);

// Reads the numbers of one input's words as PosTextReader reads them from
// the file, and fails with the same sentences: after the last word, as the
// input did.
class WordsReader {
public:
    // `path` names the input in messages.
    WordsReader(const WordsText& text, const std::string& path)
        : pos_(text.words.data()), end_(text.words.data() + text.words.size()), tail_(text.end), path_(path)
    {
    }

    template <class Parse, class Value>
    bool read(Parse parse, Value& value);
    bool readInt(int& value) { return read(ParseInt, value); }
    std::string describeFailure(std::string_view where) const
    {
        return DescribeReadFailure(path_, failure_, badWord_, where);
    }

private:
    const char* pos_;
    const char* end_;
    PosTextReader::Failure tail_;
    PosTextReader::Failure failure_ = PosTextReader::Failure::None;
    std::string badWord_;
    const std::string& path_;
};

template <class Parse, class Value>
bool WordsReader::read(Parse parse, Value& value)
{
    if (failure_ != PosTextReader::Failure::None)
        return false;
    while (pos_ < end_ && IsWordSpace(*pos_))
        ++pos_;
    if (pos_ == end_) {
        failure_ = tail_ == PosTextReader::Failure::None ? PosTextReader::Failure::End : tail_;
        return false;
    }
    // The text ends where a word does.
    Value parsed{};
    const char* end = parse(pos_, end_, parsed);
    if (!end || (end < end_ && !IsWordSpace(*end))) {
        const char* wordEnd = pos_;
        while (wordEnd < end_ && !IsWordSpace(*wordEnd))
            ++wordEnd;
        if (parse(pos_, wordEnd, parsed) != wordEnd) {
            failure_ = PosTextReader::Failure::NotANumber;
            badWord_ = QuotableBadWord(std::string_view(pos_, static_cast<std::size_t>(wordEnd - pos_)));
            return false;
        }
        end = wordEnd;
    }
    pos_ = end;
    value = parsed;
    return true;
}

} // namespace rv
