// What every pump a reader or an import plan gives must be, checked from
// the pump's fields alone, apart from the catalogue's own checks.
#pragma once

#include <algorithm>

#include "catalogue/catalogue.h"

namespace rotamet::catalogue {

inline bool keepsTheRules(const Pump &p)
{
    const bool codeFormed = p.code.size() >= kMinCodeLength && p.code.size() <= kMaxCodeLength
        && std::all_of(p.code.begin(), p.code.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
    return codeFormed && !isBuiltIn(p.code) && p.minAlbero > 0 && p.maxAlbero > p.minAlbero && p.maxAlbero <= kMaxAlbero
        && p.fineAlzata >= kMinFineAlzata && p.fineAlzata <= kMaxFineAlzata;
}

}  // namespace rotamet::catalogue
