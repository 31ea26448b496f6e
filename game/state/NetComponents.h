#pragma once
// Registers the network-time component and the download queue with eng::ComponentRegistry.

void RegisterNetComponents();
