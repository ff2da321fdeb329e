/*
 * Sets entries of a 1-based size table from the size window's rows. Each row's atom list is split
 * at commas, and each item sets either one entry or a clipped range of entries to that row's size.
 * A later row overwrites entries that an earlier row set.
 */
#include "make/FillSizeTable.h"

#include "common/TextToNumber.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace rv {
namespace {

// The entries one row sets, with its size converted on first use.
class RowSetter {
public:
    RowSetter(std::span<double> table, const std::string& size) : table_(table), size_(size) {}

    void set(std::int64_t entry)
    {
        if (!converted_) {
            // Converted once, on the first entry set, so a row that sets nothing never has its
            // size text read.
            value_ = StrToFloat(size_);
            converted_ = true;
        }
        // The callers in item keep entry within 1..Count, so entry - 1 indexes the span.
        table_[static_cast<std::size_t>(entry - 1)] = value_;
    }

    void item(std::string_view text)
    {
        const std::int64_t count = static_cast<std::int64_t>(table_.size());
        const std::size_t dash = text.find('-');
        if (dash == std::string_view::npos) {
            const std::int64_t n = StrToInt(text);
            if (n >= 1 && n <= count)
                set(n);
            return;
        }
        const std::int64_t first = std::max<std::int64_t>(StrToInt(text.substr(0, dash)), 1);
        // A range like 0-5 with 3 entries sets entries 1 to 3; when first exceeds last, nothing is
        // set.
        const std::int64_t last = std::min<std::int64_t>(StrToInt(text.substr(dash + 1)), count);
        for (std::int64_t k = first; k <= last; ++k)
            set(k);
    }

private:
    std::span<double> table_;
    const std::string& size_;
    double value_ = 0;
    bool converted_ = false;
};

} // namespace

void FillSizeTable(std::span<double> table, std::span<const SizeRow> rows)
{
    const std::size_t used = std::min(rows.size(), table.size());
    for (const SizeRow& row : rows.first(used)) {
        if (row.atoms.empty())
            continue;
        RowSetter setter(table, row.size);
        const std::string_view cell = row.atoms;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = cell.find(',', start);
            setter.item(cell.substr(start, comma - start));  // to the end when there is no comma
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
    }
}

} // namespace rv
