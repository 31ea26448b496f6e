#pragma once
// A per-frame event: ticked with the frame time until its Run reports done, then released once and
// dropped by its container. The base event ends at its first tick.

class NormalEventBase {
public:
    virtual ~NormalEventBase() = default;
    virtual bool Run(float SecTime) {
        (void)SecTime;
        return true;
    }
    virtual void Realease(bool isDeepRealease) { (void)isDeepRealease; }
};
