// RoleOf: the role `R` that an object plays, or nobody; how StoresOf and
// SessionRolesOf fill in their tables of roles.
#pragma once

#include <type_traits>

namespace zyl_detail {
template <class R, class T>
R* RoleOf(T& object) {
  if constexpr (std::is_base_of_v<R, T>) {
    return &object;
  } else {
    return nullptr;
  }
}
}  // namespace zyl_detail
