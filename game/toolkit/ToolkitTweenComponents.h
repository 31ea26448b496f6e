#pragma once
// Registers the toolkit's tween components with eng::ComponentRegistry.

void RegisterToolkitTweenComponents();
