#pragma once

#include <cstdint>
#include <string>

// One animal of the picture catalogue. strTaste, strHeight and strWeight hold the labelled food, size and
// habitat lines, each with its own label in front.
struct CCData {
    int32_t nIndex = 0;
    std::string strName;
    std::string strNickname;
    std::string strTaste;
    std::string strHeight;
    std::string strWeight;
    std::string strDescription;
};
