#include "app/App.h"

#include <cstdlib>

#include "app/AppTypes.h"
#include "app/Wiring.h"
#include "platform/os/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Template.h"

namespace fs = std::filesystem;
using namespace platform;

App::App(const fs::path& resources) {
    RegisterAppTypes();
    WireApp();
    Resources::SetRoot(resources);
    m_engine = std::make_unique<Engine>();
}

App::~App() = default;

bool App::LoadScene() {
    auto scene = Resources::Load<Template>("00_Scene/Main");
    if (!scene) {
        LogError("the scene 00_Scene/Main is missing or broken");
        return false;
    }
    return scene->Instantiate(m_engine->GetScene().Root()) != nullptr;
}

void App::RunFor(double seconds) {
    double end = m_engine->GetClock().Now() + seconds - 1e-9;
    while (m_engine->GetClock().Now() < end) Step();
}

fs::path DefaultResourcesDir(const char* argv0) {
    if (const char* env = std::getenv("CRAYON_ZOO_RESOURCES"); env && *env) return env;
#ifdef CZ_RESOURCES_DIR
    if (fs::is_directory(CZ_RESOURCES_DIR)) return CZ_RESOURCES_DIR;
#endif
    std::error_code ec;
    fs::path exe = fs::canonical(argv0 ? argv0 : "", ec);
    return ec ? fs::path("resources") : exe.parent_path() / "resources";
}
