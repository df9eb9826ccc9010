#pragma once

// The colouring stage. For now it holds only the current picture index, which other screens and panels read.
class CCStage {
public:
    static int m_nCurStageIdx;
};
