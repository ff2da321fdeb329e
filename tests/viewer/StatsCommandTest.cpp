// qztool stats against counts made here, straight from the records written.
#include "qzformat/QZWriter.h"
#include "tests/support/QZFixtures.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <sstream>

namespace rv {
namespace {

struct Output {
    int status = -1;
    std::string text;
};

// Runs qztool with its errors discarded and reads all of standard output in 4096-byte pieces until
// fread gives 0. The exit code comes from pclose's status.
Output RunQZTool(const std::string& arguments)
{
    Output out;
    FILE* pipe = ::popen((std::string(QZTOOL) + " " + arguments + " 2>/dev/null").c_str(), "r");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.text.append(buffer, n);
    out.status = WEXITSTATUS(::pclose(pipe));
    return out;
}

// Splits on lines, then on commas, with no quoting; an empty line gives a row with no cells.
std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// The expected row of one scene: column name -> count.
using Counts = std::map<std::string, std::int64_t>;

// Groups bond colours into ranges: 255 is unused and skipped, 119..128 count as 1-1, 23..32 as
// 1-2, 7..16 as 2-2, and anything else, such as 50 or 0, as other. Atoms are counted per colour
// code under atoms_<code>.
Counts CountScene(const std::vector<TAtomRecord>& atoms, const std::vector<TBondRecord>& bonds)
{
    // The bond columns start at 0, so they are present even when a scene has none of that kind.
    Counts c{{"bonds_1_1", 0}, {"bonds_1_2", 0}, {"bonds_2_2", 0}, {"bonds_other", 0}};
    for (const TBondRecord& b : bonds) {
        if (b.Color == 255)
            continue;
        if (b.Color >= 119 && b.Color <= 128)
            ++c["bonds_1_1"];
        else if (b.Color >= 23 && b.Color <= 32)
            ++c["bonds_1_2"];
        else if (b.Color >= 7 && b.Color <= 16)
            ++c["bonds_2_2"];
        else
            ++c["bonds_other"];
    }
    for (const TAtomRecord& a : atoms)
        ++c["atoms_" + std::to_string(a.Color)];
    return c;
}

TEST(QZToolStats, RowsMatchCountsOfRandomFiles)
{
    std::mt19937 random(2024);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // 255 appears twice so unused bonds come up more often.
    const std::vector<int> bondCodes = {255, 255, 7, 12, 16, 23, 29, 32, 119, 125, 128, 50, 0};
    const std::vector<int> atomCodes = {0, 1, 2, 10, 14, 15, 15, 15, 37, 200};
    for (int round = 0; round < 6; ++round) {
        test::TempDir dir;
        const std::string path = dir.file("random.qz");
        // Odd rounds write QZ16 and even rounds QZ32, so both widths are read back.
        const QZWidth width = round % 2 ? QZWidth::QZ16 : QZWidth::QZ32;
        const TQZHeader h = test::MakeHeader(pick(0, 4), pick(1, 60), pick(0, 40), pick(1, 7));
        std::vector<Counts> expected;
        {
            QZWriter writer(path, width);
            writer.writeHeader(h);
            writer.writeSizes(std::vector<double>(static_cast<std::size_t>(SizeCount(h)), 1.0));
            for (int k = 1; k <= h.NScene; ++k) {
                std::vector<TAtomRecord> atoms(static_cast<std::size_t>(AtomsPerScene(h)));
                for (TAtomRecord& a : atoms)
                    a = {static_cast<std::uint8_t>(atomCodes[static_cast<std::size_t>(pick(0, 9))]), pick(-999, 999), 0, 0};
                std::vector<TBondRecord> bonds(static_cast<std::size_t>(h.NBond));
                for (TBondRecord& b : bonds)
                    b = {static_cast<std::uint8_t>(bondCodes[static_cast<std::size_t>(pick(0, 12))]), 1, 1};
                writer.writeScene(atoms, bonds);
                expected.push_back(CountScene(atoms, bonds));
            }
            writer.finish();
        }
        const Output out = RunQZTool("stats --csv " + path);
        ASSERT_EQ(out.status, 0) << out.text;
        const auto rows = CsvRows(out.text);
        // One header row, then one row for each scene.
        ASSERT_EQ(rows.size(), expected.size() + 1) << out.text;
        const std::vector<std::string>& columns = rows[0];
        for (int k = 1; k <= h.NScene; ++k) {
            const auto& row = rows[static_cast<std::size_t>(k)];
            ASSERT_EQ(row.size(), columns.size());
            EXPECT_EQ(row[0], std::to_string(k));
            // Column 1 is the scene time, Time0 + (k - 1) x Dt, compared to within a few units in
            // the last place.
            EXPECT_DOUBLE_EQ(std::stod(row[1]), h.Time0 + (k - 1) * h.Dt);
            Counts got;
            // Zero atom columns are dropped because the expected map has keys only for codes
            // present; bond columns are always kept.
            for (std::size_t i = 2; i < columns.size(); ++i)
                if (std::stoll(row[i]) != 0 || columns[i].starts_with("bonds"))
                    got[columns[i]] = std::stoll(row[i]);
            EXPECT_EQ(got, expected[static_cast<std::size_t>(k - 1)]) << "round " << round << ", scene " << k;
        }
    }
}

TEST(QZToolStats, IncompleteAndForeignFiles)
{
    test::TempDir dir;
    const TQZHeader h = test::MakeHeader(2, 10, 3, 4);
    test::MakeQZFile(dir.file("a.qz"), QZWidth::QZ32, h);
    test::Bytes bytes = test::ReadBytes(dir.file("a.qz"));
    // Cutting 10 bytes from the end leaves the last of the 4 scenes incomplete, so only 3 scene
    // rows are expected.
    bytes.resize(bytes.size() - 10);  // the last scene cut short
    test::WriteBytes(dir.file("cut.qz"), bytes);
    const Output cut = RunQZTool("stats --csv " + dir.file("cut.qz"));
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(CsvRows(cut.text).size(), 1u + 3u);
    // The plain output is split the same way and must also give one header line plus 4.
    const Output text = RunQZTool("stats " + dir.file("a.qz"));
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(CsvRows(text.text).size(), 1u + 4u);
    test::WriteText(dir.file("foreign.qz"), "not a trajectory");
    // A file that is not a trajectory gives status 1, and a missing file argument gives status 2.
    EXPECT_EQ(RunQZTool("stats " + dir.file("foreign.qz")).status, 1);
    EXPECT_EQ(RunQZTool("stats").status, 2);
}

} // namespace
} // namespace rv
