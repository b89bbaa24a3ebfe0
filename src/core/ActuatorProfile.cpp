/*
 * Converts between controller bytes and what a control panel shows: state text, thumb position and
 * the byte to send. The functions keep no state, and an empty optional means there is no result to
 * use.
 */
#include "core/ActuatorProfile.h"

#include <cmath>

#include "core/controllers/ActuatorData.h"
#include "graph/NumberFormat.h"

namespace qv {

namespace {

using profile_data::kOff;
using profile_data::kOn;

// The shortest decimal form that reads back as the value, with the user's separator.
QString FormatGeneral(double v) {
  return QString::number(v, 'g', 15).replace(QLatin1Char('.'), UserDecimalSeparator());
}

}  // namespace

QString CtrlText(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::optional<QString> CtrlStateText(const TActuatorItem& item, std::span<const uint8_t> resp) {
  // A negative StateByte turns into a huge size_t and fails this test as well.
  if (item.State == TCtrlState::Routine || static_cast<size_t>(item.StateByte) >= resp.size()) return std::nullopt;
  const uint8_t b = resp[static_cast<size_t>(item.StateByte)];
  if (item.State == TCtrlState::OnOff) return CtrlText(b != 0 ? kOn : kOff);
  const double raw = item.SignedState ? static_cast<int8_t>(b) : b;
  // Signed byte 0xF6 is -10; with Add 0, Mul 3, Div 4 it gives -7.5, which Integer rounds away
  // from zero to -8.
  const double v = (raw + item.Add) * item.Mul / item.Div;
  switch (item.Format) {
    case TCtrlFormat::General: return FormatGeneral(v);
    case TCtrlFormat::Fixed: return FormatFixed(v, 4, item.Decimals);
    case TCtrlFormat::Integer: return QString::number(std::llround(v));
  }
  return std::nullopt;
}

std::optional<int> CtrlThumb(const TActuatorItem& item, std::span<const uint8_t> resp) {
  if (!item.ThumbFromState || static_cast<size_t>(item.StateByte) >= resp.size()) return std::nullopt;
  const int b = resp[static_cast<size_t>(item.StateByte)];
  // Inverse of CtrlThumbValue: with Bias 0 and BarMin -128, byte 200 gives 840 % 256 - 128 = -56.
  // The 512 keeps the dividend from going negative, where % would too.
  return (b - item.Bias - item.BarMin + 512) % 256 + item.BarMin;
}

std::optional<uint8_t> CtrlThumbValue(const TActuatorItem& item, int p) {
  if (p < item.BarMin || p > item.BarMax) return std::nullopt;
  return static_cast<uint8_t>((p + item.Bias) & 0xFF);
}

}  // namespace qv
