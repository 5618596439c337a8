// The PCS conversion stage.

#include "cmm/Conversion.h"

#include <utility>

namespace Tavil::CMM {

void cConversion::swap(cConversion& other) noexcept
{
    std::swap(m_evaluator, other.m_evaluator);
    m_matrix.swap(other.m_matrix);
    m_offset.swap(other.m_offset);
}

} // namespace Tavil::CMM
