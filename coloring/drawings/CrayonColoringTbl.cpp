/*
 * Appends rows to one shared list and looks them up by position, so lookups find nothing until
 * Init has filled it.
 */
#include "coloring/drawings/CrayonColoringTbl.h"

#include <utility>

std::vector<CCData> CrayonColoringTbl::m_List;

void CrayonColoringTbl::Init() {
    m_List = {};
    InsertRows();
}

void CrayonColoringTbl::Insert(std::string name, std::string nickname, std::string taste, std::string height,
                               std::string weight, std::string description) {
    CCData data;
    // Read before the push, so the first row gets 0 and the eightieth 79.
    data.nIndex = static_cast<int32_t>(m_List.size());
    data.strName = std::move(name);
    data.strNickname = std::move(nickname);
    data.strTaste = std::move(taste);
    data.strHeight = std::move(height);
    data.strWeight = std::move(weight);
    data.strDescription = std::move(description);
    m_List.push_back(std::move(data));
}

const CCData* CrayonColoringTbl::GetData(int nIdx) {
    if (nIdx < 0 || static_cast<size_t>(nIdx) >= m_List.size()) return nullptr;
    // Points into the vector's storage: a later Insert or Init can invalidate it.
    return &m_List[static_cast<size_t>(nIdx)];
}
