#pragma once
// The entry of the photo import, called by the Import page's add cell: it checks the camera permission and
// opens the import page, or the import offer once the player owns an imported picture.
//
// Permission routes by platform: Android asks the system and lets the player tap again; iOS asks once through
// a routine and then points to the settings with the permission dialog; other platforms do not ask. This build
// presents itself as Android.
#include "engine/core/routine.h"

class UGUI_Request {
public:
    static inline bool isShowRate = false;

    static void ClickAddImp();
    static void ClickAddImpFree();
    static eng::Routine RequestCameraPermission();

private:
    static void OpenImportPage();
};
