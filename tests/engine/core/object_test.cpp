/*
 * Checks the object tree and what hangs on it: finding by path, reparenting, copying templates,
 * handles, phase hooks, random ranges and component lookup by type. Link, a component with
 * references, a list and plain values, registers its fields under names, and Instantiate carries
 * them over into the copy. The Kind templates supply many distinct component types for the lookup
 * test. The tests mostly act on the current World and read pointers, sizes or the captured log to
 * see the outcome.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "support/log_capture.h"

namespace {

using eng::GameObject;
using eng::World;

struct Link : eng::Component {
    eng::Ref<GameObject> target;
    eng::Ref<Link> peer;
    std::vector<eng::Ref<GameObject>> list;
    int number = 0;
    std::string label;
    eng::Color tint;
    // Instantiate copies only component types it finds in the registry, so this must run before a
    // Link is copied; a type that was not added is left out.
    static void registerType() {
        eng::ComponentRegistry::add<Link>("Link")
            .field("target", &Link::target)
            .field("peer", &Link::peer)
            .field("list", &Link::list)
            .field("number", &Link::number)
            .field("label", &Link::label)
            .field("tint", &Link::tint);
    }
};

TEST(Objects, FindByPathAndSiblingOrder) {
    World& w = World::current();
    auto* canvas = w.createObject("Canvas");
    auto* ui = w.createObject("UI", canvas);
    auto* a = w.createObject("a", ui);
    auto* b = w.createObject("b", ui);
    EXPECT_EQ(GameObject::Find("Canvas/UI"), ui);
    EXPECT_EQ(canvas->FindChild("UI/b"), b);
    // b was created after a, so moving it to the front shifts a from index 0 to 1.
    b->SetAsFirstSibling();
    EXPECT_EQ(ui->child(0), b);
    EXPECT_EQ(a->siblingIndex(), 1);
    ui->SetActive(false);
    EXPECT_EQ(GameObject::Find("Canvas/UI"), nullptr) << "world find skips inactive objects";
    EXPECT_EQ(canvas->FindChild("UI"), ui) << "child find includes inactive objects";
    EXPECT_EQ(a->path(), "Canvas/UI/a");
}

TEST(Objects, SetParentKeepsWorldPositionWhenAsked) {
    World& w = World::current();
    auto* p = w.createObject("p");
    p->transform()->setLocalPosition({10, 0, 0});
    p->transform()->setLocalScale({2, 2, 2});
    auto* c = w.createObject("c");
    c->transform()->setLocalPosition({4, 0, 0});
    c->SetParent(p, true);
    EXPECT_FLOAT_EQ(c->transform()->position().x, 4.0f);
    // The parent sits at 10 with scale 2, so world 4 becomes local (4 - 10) / 2 = -3.
    EXPECT_FLOAT_EQ(c->transform()->localPosition().x, -3.0f);
    auto* d = w.createObject("d");
    d->transform()->setLocalPosition({1, 0, 0});
    d->SetParent(p, false);
    // Here the local 1 is kept instead, and the world value becomes 10 + 2 * 1 = 12.
    EXPECT_FLOAT_EQ(d->transform()->position().x, 12.0f);
    // A cycle is refused.
    testing_support::LogCapture log;
    p->SetParent(c, true);
    EXPECT_EQ(p->parent(), nullptr);
}

TEST(Objects, InstantiateCopiesFieldsAndRemapsInternalReferences) {
    Link::registerType();
    World& w = World::current();
    auto outside = w.createObject("outside");
    // A detached object is held by the pointer returned here and is not part of the world; only
    // the copy made from it enters the world.
    auto tmpl = GameObject::CreateDetached("T");
    auto* child = GameObject::CreateDetached("child").get();
    (void)child;
    auto c1 = GameObject::CreateDetached("c1");
    c1->SetParent(tmpl.get(), false);
    auto* link = tmpl->AddComponent<Link>();
    auto* childLink = c1->AddComponent<Link>();
    link->target = eng::Ref<GameObject>(c1.get());
    link->peer = eng::Ref<Link>(childLink);
    // One reference into the copied tree and one out of it, in the same list: the first must be
    // redirected to the copy's own c1, the second must still point to outside.
    link->list = {eng::Ref<GameObject>(c1.get()), eng::Ref<GameObject>(outside)};
    link->number = 7;
    link->label = "hello";
    link->tint = {0.1f, 0.2f, 0.3f, 0.4f};
    childLink->target = eng::Ref<GameObject>(outside);

    GameObject* copy = GameObject::Instantiate(tmpl.get(), nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->inWorld());
    auto* copyLink = copy->GetComponent<Link>();
    ASSERT_NE(copyLink, nullptr);
    GameObject* copyChild = copy->FindChild("c1");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_EQ(copyLink->target.get(), copyChild);
    EXPECT_EQ(copyLink->peer.get(), copyChild->GetComponent<Link>());
    ASSERT_EQ(copyLink->list.size(), 2u);
    EXPECT_EQ(copyLink->list[0].get(), copyChild);
    EXPECT_EQ(copyLink->list[1].get(), outside);
    EXPECT_EQ(copyLink->number, 7);
    EXPECT_EQ(copyLink->label, "hello");
    EXPECT_EQ(copyLink->tint, (eng::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(copyChild->GetComponent<Link>()->target.get(), outside) << "outside references are kept";
    EXPECT_FALSE(tmpl->inWorld());
}

TEST(Objects, UnregisteredComponentsAreLeftOutOfCopiesWithALogLine) {
    struct Unlisted : eng::Component {};
    testing_support::LogCapture log;
    auto tmpl = GameObject::CreateDetached("T");
    tmpl->AddComponent<Unlisted>();
    GameObject* copy = GameObject::Instantiate(tmpl.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
    EXPECT_TRUE(log.contains("not registered"));
}

TEST(Objects, HandlesReadNullAfterDestroyAndImmediateDestroy) {
    World& w = World::current();
    auto* a = w.createObject("a");
    auto* comp = a->AddComponent<Link>();
    eng::Ref<Link> h(comp);
    w.destroyImmediate(comp);
    EXPECT_FALSE(h);
    EXPECT_EQ(a->GetComponent<Link>(), nullptr);
    eng::Ref<GameObject> ha(a);
    w.destroyImmediate(a);
    w.destroyImmediate(a);
    EXPECT_FALSE(ha);
    w.frame(0.016f);
    EXPECT_TRUE(w.roots().empty());
}

TEST(Objects, HooksRemovedWhileRunningAreSafe) {
    World& w = World::current();
    int ran = 0;
    int second = 0;
    int id2 = 0;
    w.addHook(eng::Phase::Input, [&] {
        ++ran;
        // id2 is captured by reference because the second hook is registered after this one, so
        // its id is not known yet.
        w.removeHook(id2);
        w.addHook(eng::Phase::Input, [&] { ++second; });
    });
    id2 = w.addHook(eng::Phase::Input, [&] { ++second; });
    w.frame(0.016f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(second, 1) << "the removed hook is skipped, the one added during the pass runs";
}

TEST(Objects, RandomRanges) {
    eng::Random::InitState(42);
    for (int i = 0; i < 1000; ++i) {
        int v = eng::Random::Range(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        float f = eng::Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // The upper end is excluded for integers, yet an empty range gives its lower end.
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
}

}  // namespace

namespace {

// Not derived from Component, so finding it takes a cast across the component's actual type, which
// the virtual functions make possible.
struct Tagged {
    virtual ~Tagged() = default;
    virtual int tag() const = 0;
};
// Many kinds of component, so that the lookups' tables of kinds outgrow their first size.
template <int N>
struct Kind : eng::Component {};
template <int N>
struct TaggedKind : Kind<N>, Tagged {
    int tag() const override { return N; }
};
struct MoreThanKind : Kind<1> {};

// The comma fold runs left to right, so Kind<0> is added first and the components keep the order
// of N.
template <int... N>
void addKinds(GameObject* go, std::integer_sequence<int, N...>) {
    (go->AddComponent<Kind<N>>(), ...);
}
// What GetComponent<Kind<N>>() finds, for each N in turn.
template <int... N>
std::vector<eng::Component*> foundKinds(GameObject* go, std::integer_sequence<int, N...>) {
    return {go->GetComponent<Kind<N>>()...};
}

}  // namespace

// Lookups by type keep their answer per kind of component: they must still find exactly the components
// of the type asked for, through derived classes and interfaces, on objects with many kinds.
TEST(Objects, LookupsByTypeFindDerivedClassesAndInterfaces) {
    World::reset();
    GameObject* many = World::current().createObject("many");
    addKinds(many, std::make_integer_sequence<int, 90>{});
    const std::vector<eng::Component*> found = foundKinds(many, std::make_integer_sequence<int, 90>{});
    // Index 0 is taken by a component the object has from the start, so Kind<n> sits at n + 1.
    for (size_t n = 0; n < found.size(); ++n)
        EXPECT_EQ(found[n], many->components()[n + 1].get()) << n;
    EXPECT_EQ(many->GetComponent<Tagged>(), nullptr);
    // Kind<1> is present here, but a base does not answer for a class derived from it.
    EXPECT_EQ(many->GetComponent<MoreThanKind>(), nullptr);

    GameObject* go = World::current().createObject("go");
    auto* derived = go->AddComponent<MoreThanKind>();
    auto* tagged = go->AddComponent<TaggedKind<7>>();
    // Asked of the same kinds again and in another order, the answers stay.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(go->GetComponent<Kind<1>>(), derived);
        EXPECT_EQ(go->GetComponent<MoreThanKind>(), derived);
        EXPECT_EQ(go->GetComponent<Kind<7>>(), tagged);
        ASSERT_NE(go->GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(go->GetComponent<Tagged>()->tag(), 7);
        // Component and Tagged are separate bases of one object, at different addresses, so the
        // pointer is cast back across before comparing.
        EXPECT_EQ(dynamic_cast<eng::Component*>(go->GetComponent<Tagged>()), tagged);
        EXPECT_EQ(go->GetComponents<eng::Component>().size(), go->components().size());
        EXPECT_EQ(go->GetComponent<Kind<2>>(), nullptr);
    }
    EXPECT_EQ(many->GetComponents<Kind<1>>().size(), 1u);
    // The child has no Tagged of its own, so the search has to go up to its parent.
    EXPECT_EQ(World::current().createObject("child", go)->GetComponentInParent<Tagged>()->tag(), 7);
}
