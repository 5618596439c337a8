#pragma once
// The D50 Lab identity profile through which a transform measures and
// proofs (Lab in, Lab out, identity tables).

#include "cmm/Profile.h"

namespace Tavil::CMM {

cProfile::ptr_t LabIdentityProfile();

} // namespace Tavil::CMM
