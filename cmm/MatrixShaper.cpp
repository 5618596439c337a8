// Building and evaluating matrix-shapers.

#include "cmm/MatrixShaper.h"

#include <utility>

namespace Tavil::CMM {

void cMatrixShaper::swap(cMatrixShaper& other) noexcept
{
    std::swap(m_flags, other.m_flags);
    m_matrix.swap(other.m_matrix);
    std::swap(m_curves1, other.m_curves1);
    std::swap(m_curves2, other.m_curves2);
    std::swap(m_evaluator, other.m_evaluator);
}

} // namespace Tavil::CMM
