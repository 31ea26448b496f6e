#pragma once
// Registers the behaviours of the promotion library with the component registry.
void RegisterPromotionComponents();
