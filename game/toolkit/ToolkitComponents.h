#pragma once
// Registers the scene components of the toolkit folder with eng::ComponentRegistry.

void RegisterToolkitComponents();
