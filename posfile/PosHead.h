#pragma once
// The head of a position file read by a header layout: one number per item,
// in the order of the layout. Writing the values into the Make page's fields
// is the page's business; a Make run reads the head only to stand at scene 1.
#include "posfile/PosTextReader.h"

#include <string>
#include <string_view>
#include <vector>

namespace rv {

// The kind of number an item of a layout names; None reads nothing.
enum class HeadNumber { None, Integer, Real };

// What one item of the layout read.
struct HeadValue {
    std::string item;
    HeadNumber kind = HeadNumber::None;
    bool read = false;  // false: malformed, or the reader had failed
    int integer = 0;   // when kind is Integer and read
    double real = 0;   // when kind is Real and read
};

// Rewinds the reader (clearing an earlier failure), then reads one number
// per item of the layout, first to last, of the kind `kindOf` names for the
// item. Afterwards the reader stands just behind the head, at the first
// number of scene 1, unless it failed. The header layout's items and their
// kinds are setup's (setup/HeaderItems.h).
std::vector<HeadValue> ReadPosHead(PosTextReader& pos, const std::vector<std::string>& layout,
                                   HeadNumber (*kindOf)(std::string_view item));

// A position file is read twice, its head and then its scenes, so it must
// be a file that can be read again from its start: a pipe, a FIFO or a
// device is refused with FileError (a FIFO is not even opened, which would
// wait for a writer). A missing file passes; opening it tells.
void RefuseUnrereadablePosFile(const std::string& path);

// A mask file must be a regular file too: a FIFO would keep the run waiting
// in its opening for a writer, a device such as /dev/zero would never end.
// Refused with FileError; a missing file passes, opening it tells.
void RefuseIrregularMaskFile(const std::string& path);

// The first item of the layout that could not be read, or nullptr.
const HeadValue* FirstUnreadItem(const std::vector<HeadValue>& values);

// The head preview of the header layout window: `count` lines read from the
// start of the file (empty ones once the file ended or a line was too long),
// and the reader rewound afterwards.
std::vector<std::string> ReadPreviewLines(PosTextReader& pos, int count = 20);

} // namespace rv
