#include "core/IdentProfile.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace qv {

namespace {

constexpr TIdField Read(std::string_view name, uint8_t sid, uint8_t id, TIdForm form = TIdForm::Text) {
  return {name, {sid, id}, form, false, {}};
}
constexpr TIdField Writable(std::string_view name, uint8_t sid, uint8_t id) {
  return {name, {sid, id}, TIdForm::Text, true, {0x3B, id}};
}

constexpr TIdField kIdVKT[] = {
    Writable("Номер кузова", 0x21, 0xA1),
    Writable("Номер двигателя", 0x21, 0xA2),
    Writable("Дата изготовления", 0x21, 0xA3),
    Writable("VIN", 0x1A, 0x90),
    Read("Номер ЭБУ (по каталогу производителя)", 0x1A, 0x91),
    Read("Номер ЭБУ", 0x1A, 0x92),
    Read("Номер программного обеспечения", 0x1A, 0x94),
    Read("Название системы или тип двигателя", 0x1A, 0x97),
    Writable("Код запасных частей", 0x1A, 0x98),
    Read("Дата программирования", 0x1A, 0x99),
    Read("Идентификатор программного обеспечения", 0x1A, 0x9A),
};

// Both MP7.0 windows.
constexpr TIdField kIdMP7[] = {
    Read("VIN", 0x1A, 0x90),
    Read("Заводской номер ЭБУ", 0x1A, 0x91),
    Read("Номер ЭБУ (по каталогу производителя)", 0x1A, 0x92),
    Read("Код программного обеспечения", 0x1A, 0x94),
    Read("Название системы или тип двигателя", 0x1A, 0x97),
    Read("Дата программирования", 0x1A, 0x99, TIdForm::DottedHex),
    Read("Идентификатор программного обеспечения", 0x1A, 0x9A, TIdForm::DottedHex),
};

constexpr TIdField kIdM797[] = {
    Read("VIN", 0x1A, 0x90),
    Read("Заводской номер ЭБУ", 0x1A, 0x91),
    Read("Номер ЭБУ (по каталогу производителя)", 0x1A, 0x92),
    Read("Код программного обеспечения", 0x1A, 0x94),
    Read("Название системы или тип двигателя", 0x1A, 0x97),
    Read("Код запасных частей", 0x1A, 0x98),
    Read("Дата программирования", 0x1A, 0x99),
    Read("Дата изготовления", 0x21, 0xA3),
    Read("Идентификатор программного обеспечения", 0x1A, 0x9A),
    Read("Номер кузова", 0x21, 0xA1),
    Read("Номер двигателя", 0x21, 0xA2),
    Read("Контрольная сумма прошивки", 0x21, 0xE1, TIdForm::FourHex),
};

constexpr TBitTexts kImmoVKT = {
    "резерв",
    "резерв",
    "резерв",
    "резерв",
    "ошибка связи с иммобилизатором",
    "разрешение запуска",
    "режим обучения разрешен",
    "функции иммобилизации активированы",
};

constexpr TBitTexts kImmoM797 = {
    "ЭБУ необучен",
    "ЭБУ разблокирован",
    "запуск разрешен после успешного ввода пароля обхода",
    "пароль обхода запрограммирован",
    "ЭБУ заблокирован из-за ошибки связи",
    "быстрый старт разрешен",
    "",
    "",
};

constexpr TBitTexts kComplect1VKT = {
    "флаг комплектации датчиком кислорода",
    "флаг комплектации адсорбером",
    "флаг комплектации клапаном рециркуляции",
    "флаг комплектации датчиком детонации",
    "флаг комплектации датчиком температуры воздуха",
    "флаг комплектации датчиком фазы",
    "флаг запрещения отсечки топлива",
    "флаг разрешения адаптации уставки ХХ",
};

constexpr TBitTexts kComplect2VKT = {
    "флаг комплектации потенциометром корректировки CO",
    "флаг разрешения адаптации нуля дросселя",
    "флаг разрешения асинхронной подачи топлива при пуске",
    "флаг разрешения постоянного хранения ошибок",
    "флаг комплектации датчиком скорости автомобиля",
    "флаг разрешения одновременного впрыска",
    "флаг разрешения асинхронного впрыска при ускорении",
    "резерв",
};

constexpr TIdentProfile kVKT{kIdVKT, 20, &kImmoVKT, 3, &kComplect1VKT, &kComplect2VKT};
constexpr TIdentProfile kMP7{kIdMP7, 13, nullptr, 0, nullptr, nullptr};
constexpr TIdentProfile kM797{kIdM797, 22, &kImmoM797, 4, nullptr, nullptr};

QString Hex2(uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

const TIdentProfile& IdentProfileVKT() { return kVKT; }
const TIdentProfile& IdentProfileMP7E2() { return kMP7; }
const TIdentProfile& IdentProfileMP7E3() { return kMP7; }
const TIdentProfile& IdentProfileM797E2() { return kM797; }

QString DecodeCp1251(QByteArrayView bytes) {
  QStringDecoder decoder("windows-1251");
  return decoder(bytes);
}

std::optional<QByteArray> EncodeCp1251(const QString& text) {
  QStringEncoder encoder("windows-1251");
  QByteArray bytes = encoder(text);
  if (encoder.hasError()) return std::nullopt;
  return bytes;
}

TIdValue IdValue(TIdForm form, std::span<const uint8_t> resp) {
  switch (form) {
    case TIdForm::Text: {
      if (resp.size() <= 2) return {};
      const QByteArray bytes(reinterpret_cast<const char*>(resp.data() + 2), static_cast<qsizetype>(resp.size() - 2));
      const qsizetype nul = bytes.indexOf('\0');
      return {bytes, DecodeCp1251(nul < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).first(nul))};
    }
    case TIdForm::DottedHex: {
      if (resp.size() < 6) return {};
      const QString t = Hex2(resp[2]) + Hex2(resp[3]) + '.' + Hex2(resp[4]) + '.' + Hex2(resp[5]);
      return {t.toLatin1(), t};
    }
    case TIdForm::FourHex: {
      if (resp.size() < 4) return {};
      const QString t = Hex2(resp[2]) + Hex2(resp[3]);
      return {t.toLatin1(), t};
    }
  }
  return {};
}

TKwpRequest IdWriteRequest(const TKwpRequest& prefix, QByteArrayView text) {
  TKwpRequest r = prefix;
  const auto n = std::min<qsizetype>(text.size(), static_cast<qsizetype>(r.Bytes.size()) - r.Len);
  for (qsizetype i = 0; i < n; ++i) r.Bytes[r.Len++] = static_cast<uint8_t>(text[i]);
  return r;
}

QString ListStatusBits(uint8_t s, const TBitTexts& texts) {
  QString out;
  for (int b = 0; b < 8; ++b)
    if (s & (1u << b)) out += QStringLiteral("* ") + QString::fromUtf8(texts[static_cast<size_t>(b)]) + QStringLiteral("\r\n");
  return out;
}

}  // namespace qv
