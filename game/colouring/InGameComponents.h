#pragma once
// Registers the scene components of the in-game page's template (the prop-video reward fly) with the
// component registry; after the toolkit's components, whose curves the fly refers to.

void RegisterInGameComponents();
