#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/time/Task.h"
#include "platform/ui/TextLabel.h"

// The animal card of the current picture: its Korean name, four fact lines and a short description.
// It opens above whatever screen is current and never changes that screen.
class Information : public platform::Component {
public:
    static platform::Ref<Information> m_This;

    platform::NodeRef goUIForm;
    platform::Ref<platform::TextLabel> title;
    platform::Ref<platform::TextLabel> subject;
    platform::Ref<platform::TextLabel> description;

    static void Show(bool bShow);
    static platform::Task CoClose();
    // Fills the three labels from the record of the current picture; leaves them as they are without one.
    void UpdateUI();

    static void cmdOpenInformation(int a, int b, const std::string& str, platform::Node* go);
    static void cmdCloseInformation(int a, int b, const std::string& str, platform::Node* go);

    void Fields(platform::FieldBinder& f) override;

private:
    static void Create();
};
