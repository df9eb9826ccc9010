#pragma once

#include <string>
#include <vector>

#include "coloring/drawings/CCData.h"

// The fixed table of the 80 animals; the position of a record is its picture index.
class CrayonColoringTbl {
public:
    // Rebuilds the table from nothing, so a second call leaves 80 records, not 160.
    static void Init();
    static void Insert(std::string name, std::string nickname, std::string taste, std::string height,
                       std::string weight, std::string description);
    // nullptr for an index outside the table.
    static const CCData* GetData(int nIdx);

    static std::vector<CCData> m_List;

private:
    // Inserts the compiled-in rows in picture order; defined beside them in CrayonColoringRows.cpp.
    static void InsertRows();
};
