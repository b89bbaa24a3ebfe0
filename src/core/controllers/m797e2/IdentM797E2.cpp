// Identification and immobiliser status of the Bosch M7.9.7 EURO-2 window.
#include "core/controllers/IdentData.h"

namespace qv {

namespace {
using namespace profile_data;

// Rows name one of two services, 0x1A or 0x21, and then the identifier to ask for. A row without a
// form takes the default of Read; only the checksum row names its own, FourHex.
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

// The texts are positional. Inserting or dropping one moves the meaning of those after it, so keep
// all eight places.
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

// The immobiliser texts go in by address, where the MP7.0 profile passes nullptr.
constexpr TIdentProfile kM797{kIdM797, 22, &kImmoM797, 4, nullptr, nullptr};

}  // namespace

// The object has static storage, so DesignM797E2 may keep its address.
const TIdentProfile& IdentProfileM797E2() { return kM797; }

}  // namespace qv
