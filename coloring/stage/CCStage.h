#pragma once

// The colouring stage. m_nCurStageIdx is the current picture index, which the lobby's panels read.
class CCStage {
public:
    static int m_nCurStageIdx;
};
