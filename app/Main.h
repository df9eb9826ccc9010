#pragma once

#include "platform/scene/Component.h"

enum class eLanguage { Korea = 0, English = 1, CNT = 2 };

// The start-up object: runs the start-up sequence at its first frame and hosts every timed sequence.
class Main : public platform::Component {
public:
    static platform::Ref<Main> m_This;
    static eLanguage m_eLanguage;

    static Main* Instance() { return m_This.Get(); }
    static eLanguage CurLanguage() { return m_eLanguage; }
    // Loads the resources that later screens need, keeping no reference; missing ones are passed over.
    static void PreLoad();

    void Awake() override;
    void Start() override;
};
