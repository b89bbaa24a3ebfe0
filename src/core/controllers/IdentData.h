#pragma once
// Building blocks of the identification tables.

#include "core/IdentProfile.h"

namespace qv::profile_data {

constexpr TIdField Read(std::string_view name, uint8_t sid, uint8_t id, TIdForm form = TIdForm::Text) {
  return {name, {sid, id}, form, false, {}};
}
constexpr TIdField Writable(std::string_view name, uint8_t sid, uint8_t id) {
  return {name, {sid, id}, TIdForm::Text, true, {0x3B, id}};
}

}  // namespace qv::profile_data
