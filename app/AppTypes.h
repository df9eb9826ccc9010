#pragma once

// Registers every component type that the scene and the UI templates may name.
void RegisterAppTypes();
