#pragma once
// STUB: state of pages that are not built yet and that the board sets or reads. When the real class
// lands, its member replaces the one here.
class BoardStubs {
public:
    // UGUI_Request::isShowRate: the rating is due; set when the player leaves a picture and read once the
    // home has opened.
    static inline bool isShowRate = false;
};
