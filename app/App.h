#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/Engine.h"

// One run of the app: the engine, the scene loaded from "00_Scene/Main", and the frame loop helpers that the
// program and the scenario tests share.
class App {
public:
    // Registers the component types, wires the app's layers together and points the resources at `resources`.
    explicit App(const std::filesystem::path& resources);
    ~App();

    // Creates the scene; false (logged) when its template is missing or broken.
    bool LoadScene();
    platform::Engine& GetEngine() { return *m_engine; }

    // One fixed 1/60 s frame.
    void Step() { m_engine->Frame(); }
    // Fixed frames until `seconds` of app time have passed.
    void RunFor(double seconds);

private:
    std::unique_ptr<platform::Engine> m_engine;
};

// The resources folder: $CRAYON_ZOO_RESOURCES, else the one this build was made from, else beside the
// program.
std::filesystem::path DefaultResourcesDir(const char* argv0);
