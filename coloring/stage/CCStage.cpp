#include "coloring/stage/CCStage.h"

int CCStage::m_nCurStageIdx = 0;
