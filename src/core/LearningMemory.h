#pragma once
// The learning memory of the VKT controller: a bank of 256 correction bytes laid out as
// a 16 x 16 table under two axes, the texts of its cells and its tab-separated text.

#include <QString>
#include <array>
#include <cstdint>

namespace qv {

// The image of one learning-memory bank: byte n belongs to row n div 16 and column
// n mod 16 of the table.
using TBLMBank = std::array<uint8_t, 256>;

// The column axis (the table's heading) and the row axis (the start of each line).
inline constexpr std::array<uint16_t, 16> BLMColumnAxis = {
    600, 720, 840, 990, 1170, 1380, 1650, 1950, 2310, 2730, 3210, 3840, 4530, 5370, 6360, 7500};
inline constexpr std::array<uint16_t, 16> BLMRowAxis = {
    30, 58, 86, 114, 142, 170, 198, 226, 254, 282, 310, 338, 366, 394, 422, 450};

// The correction of a bank byte, (byte - 128) / 256, at two significant digits and
// three decimals: 0xC8 gives 0.280.
QString BLMCellText(uint8_t value);

// A decoded bank: the cell text of byte n at n.
using TBLMCells = std::array<QString, 256>;

TBLMCells DecodeBLMBank(const TBLMBank& bank);

// The table as its text file holds it: a heading line "###" and the column axis, then
// one line per row-axis value with its 16 cells; a tab after every field and CR LF
// after every line.
QString BLMTableText(const TBLMCells& cells);

}  // namespace qv
