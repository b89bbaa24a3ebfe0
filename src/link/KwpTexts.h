#pragma once
// User-visible texts of trouble codes and of KWP2000 negative response codes.

#include <QString>
#include <cstdint>

namespace qv {

// The Russian description of a trouble code, its two bytes high byte first as the
// controller reports it (0x0102 is the code shown as P0102); "Неизвестная ошибка"
// for any code without a text of its own, 0 included.
QString DtcToText(uint16_t code);

// The text of a negative response code (byte 2 of [7F SID code]): the English name,
// CR LF and a Russian description, or the English name alone for 0x33 to 0x37;
// a default text for any other code.
QString KwpResponseCodeToText(uint8_t code);

}  // namespace qv
