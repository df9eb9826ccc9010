#pragma once

namespace platform {

// Registers the engine's own components (widgets, camera, particles, audio players) for templates.
void RegisterEngineTypes();

}  // namespace platform
