#pragma once
// The start-up loaders on the scene object "initCoroutine": the first-launch loader (loading steps 1 to 6)
// builds content day 1 and the calendar pictures from the app package; the returning-launch loader
// (steps 11 to 19) checks the stored catalogue against the picture files and lets the content sync unlock
// new days. Both wait, checking once per frame, for the step flags that the content sync raises through
// Global::FinishFirstInitStep, and both end in Global::EnterHall (the returning one possibly through
// JumpAndEnterHall, when the sync gives up). Pictures are made one per frame so that the loading page
// keeps moving.
#include <vector>

#include "engine/core/core.h"

class initCoroutine : public eng::Component {
public:
    struct LoadTempData {
        int id = 0;
        int index = 0;
    };

    std::vector<bool> firstStepFlag;
    std::vector<bool> pngStepFlag;  // sized by its user before FinishPngStep

    void StartFirstInit();
    void StartAfterLogin();
    // Out-of-range indices are ignored with a log line.
    void FinishStep(int index);
    void FinishPngStep(int index);
    // Abandons loading: writes the catalogue cache and the player file as they stand, stops the
    // returning-launch loader and enters the home.
    void JumpAndEnterHall();
    void JumpAfterLogin();
    // Reads the catalogue cache, then opens every picture of the days reached, one per frame.
    eng::Routine LoadLocalRes();

    // Makes a picture's files from its picture bundle ("single/pic/" + (id + 1000), or
    // "single/pic/daily/" + id for a calendar picture) and marks it present; false, and not present,
    // when the bundle gives no texture or the files cannot be written.
    static bool MakeFromPackage(int id, bool isDaily);

    static void RegisterType();

private:
    static eng::Routine FirstInit(initCoroutine* self);
    static eng::Routine AfterLogin(initCoroutine* self);
    // The loaders' shared parts, each a routine awaited by the loader.
    static eng::Routine MakeDayPictures(initCoroutine* self, int day);
    static eng::Routine CreateDailyPictures(initCoroutine* self);
    static eng::Routine CheckLocalPictures(initCoroutine* self);
    static eng::Routine FixKinds(initCoroutine* self);
    bool Flag(int index) const;
    void ClearFlag(int index);
    void Step(int step);

    eng::RoutineHandle loader_;
    bool jumped_ = false;
};
