// Identification of the Bosch MP7.0 EURO-2 window; the EURO-3 window reads the same.
#include "core/controllers/IdentData.h"

namespace qv {

namespace {
using namespace profile_data;

constexpr TIdField kIdMP7[] = {
    Read("VIN", 0x1A, 0x90),
    Read("Заводской номер ЭБУ", 0x1A, 0x91),
    Read("Номер ЭБУ (по каталогу производителя)", 0x1A, 0x92),
    Read("Код программного обеспечения", 0x1A, 0x94),
    Read("Название системы или тип двигателя", 0x1A, 0x97),
    Read("Дата программирования", 0x1A, 0x99, TIdForm::DottedHex),
    Read("Идентификатор программного обеспечения", 0x1A, 0x9A, TIdForm::DottedHex),
};

constexpr TIdentProfile kMP7{kIdMP7, 13, nullptr, 0, nullptr, nullptr};

}  // namespace

const TIdentProfile& IdentProfileMP7E2() { return kMP7; }

}  // namespace qv
