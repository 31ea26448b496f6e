/*
 * Init collects the children of Root and sets them one Step apart; Update shifts them all and
 * moves the head behind the tail. The signed Step carries the direction for layout, movement and
 * wrapping alike. The order in childList stays fixed while firstChildIndex and lastChildIndex walk
 * round it as a ring.
 */
#include "game/toolkit/AutoScrollScreen.h"

void AutoScrollScreen::Awake() {
    if (isAutoInit) Init();
}

float AutoScrollScreen::Step() const {
    float single = static_cast<float>(IsHorizantal ? SingleWidth : SingleHeight);
    // Forward runs towards -x or +y, so the strip is laid out towards +x or -y.
    bool positive = IsHorizantal == IsForward;
    // With a width and height of 100, horizontal forward and vertical backward give 100, the other
    // two -100.
    return positive ? single : -single;
}

void AutoScrollScreen::SetAlong(eng::Transform* t, float value) const {
    eng::Vec3 p = t->localPosition();
    if (IsHorizantal)
        p.x = value;
    else
        p.y = value;
    t->setLocalPosition(p);
}

bool AutoScrollScreen::HeadPastLimit(float head) const {
    if (IsHorizantal) return IsForward ? head <= boardValue : head >= boardValue;
    return IsForward ? head >= boardValue : head <= boardValue;
}

void AutoScrollScreen::Init() {
    childList.clear();
    eng::GameObject* root = Root.get();
    if (root)
        for (const auto& child : root->children())
            childList.emplace_back(child->transform());
    ChildCount = static_cast<int>(childList.size()) - BeginIndex;
    float step = Step();
    eng::Vec3 pos{BeginPos.x, BeginPos.y, 0.0f};
    for (auto& child : childList) {
        child->setLocalPosition(pos);
        if (IsHorizantal)
            pos.x += step;
        else
            pos.y += step;
    }
    // One step before the start: BeginPos.x 0 and step 100 give a limit of -100.
    boardValue = (IsHorizantal ? BeginPos.x : BeginPos.y) - step;
    firstChildIndex = 0;
    // This is -1 for an empty root; Update returns on the empty list before using it as an index.
    lastChildIndex = static_cast<int>(childList.size()) - 1;
}

void AutoScrollScreen::Update() {
    // Without a strip (no Init yet, or an empty root) there is nothing to scroll.
    if (childList.empty()) return;
    float d = MoveSpeed * eng::Time::deltaTime;
    // Children move against the layout direction.
    float move = Step() > 0.0f ? -d : d;
    for (auto& child : childList)
        if (eng::Transform* t = child.get()) SetAlong(t, Along(t->localPosition()) + move);

    int count = static_cast<int>(childList.size());
    eng::Transform* head = childList[static_cast<size_t>(firstChildIndex)].get();
    eng::Transform* tail = childList[static_cast<size_t>(lastChildIndex)].get();
    if (!head || !tail || !HeadPastLimit(Along(head->localPosition()))) return;
    // Placed from the tail and not from the limit, so an overshoot does not change the spacing:
    // children at -102, -2 and 98 send the head to 198.
    SetAlong(head, Along(tail->localPosition()) + Step());
    // The old head must be stored as the tail before the head index moves on: with three children,
    // head 0 and tail 2 become head 1 and tail 0.
    lastChildIndex = firstChildIndex;
    firstChildIndex = (firstChildIndex + 1) % count;
}

void AutoScrollScreen::registerType() {
    eng::ComponentRegistry::add<AutoScrollScreen>("AutoScrollScreen")
        .field("Root", &AutoScrollScreen::Root)
        .field("MoveSpeed", &AutoScrollScreen::MoveSpeed)
        .field("BeginIndex", &AutoScrollScreen::BeginIndex)
        .field("SingleWidth", &AutoScrollScreen::SingleWidth)
        .field("SingleHeight", &AutoScrollScreen::SingleHeight)
        .field("BeginPos", &AutoScrollScreen::BeginPos)
        .field("IsHorizantal", &AutoScrollScreen::IsHorizantal)
        .field("IsForward", &AutoScrollScreen::IsForward)
        .field("isAutoInit", &AutoScrollScreen::isAutoInit);
}
