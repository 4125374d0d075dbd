// The MDI record without windows: cascade, tile and icon arithmetic, activation pairs and their
// order, minimising without activation, handlers that close, minimise or remove children while
// activation events are delivered, the Window menu's entries and the frame caption.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/mdi/mdiArrange.h"
#include "platform/mdi/mdiModel.h"

namespace {

struct cascadeCase {
    int32_t count;
    zSize area;
    zSize window;
    std::vector<int32_t> offsets;  // expected left = top of each window
};

TEST(mdiArrange, cascadeStepsOneCaptionAndStartsAgainWhereAWindowWouldLeaveTheArea) {
    const mdiArrangeMetrics m{20, 160};
    const cascadeCase cases[] = {
        {1, {800, 600}, {700, 500}, {0}},
        {3, {800, 600}, {700, 500}, {0, 20, 40}},
        {6, {800, 600}, {700, 500}, {0, 20, 40, 60, 80, 100}},
        {8, {800, 600}, {700, 500}, {0, 20, 40, 60, 80, 100, 0, 20}},     // 120 + 700 > 800
        {5, {800, 520}, {300, 480}, {0, 20, 40, 0, 20}},                  // the bottom edge decides
    };
    for (const cascadeCase& c : cases) {
        const std::vector<zSize> sizes(size_t(c.count), c.window);
        const std::vector<zRect> r = mdiCascade(c.area, sizes, m);
        ASSERT_EQ(r.size(), c.offsets.size());
        for (size_t i = 0; i < r.size(); ++i) {
            const int32_t w = std::min(c.window.width, c.area.width), h = std::min(c.window.height, c.area.height);
            EXPECT_EQ(r[i], (zRect{c.offsets[i], c.offsets[i], c.offsets[i] + w, c.offsets[i] + h}))
                << c.count << " windows, window " << i;
            EXPECT_LE(r[i].right, c.area.width);
            EXPECT_LE(r[i].bottom, c.area.height);
        }
    }
    // Mixed sizes: each window keeps its own; one too tall to step ends at the bottom edge.
    const std::vector<zRect> r = mdiCascade({500, 400}, {{100, 80}, {450, 300}, {200, 390}}, m);
    EXPECT_EQ(r[0], (zRect{0, 0, 100, 80}));
    EXPECT_EQ(r[1], (zRect{20, 20, 470, 320}));
    EXPECT_EQ(r[2], (zRect{40, 40, 240, 400}));  // 40 + 390 > 400
    // Windows as large as the area (restored from maximised) still step, each cut at the edge,
    // until one would keep less than half the area.
    const std::vector<zRect> full = mdiCascade({400, 300}, std::vector<zSize>(9, zSize{900, 900}), m);
    EXPECT_EQ(full[0], (zRect{0, 0, 400, 300}));
    EXPECT_EQ(full[1], (zRect{20, 20, 400, 300}));
    EXPECT_EQ(full[2], (zRect{40, 40, 400, 300}));
    EXPECT_EQ(full[7], (zRect{140, 140, 400, 300}));
    EXPECT_EQ(full[8], (zRect{0, 0, 400, 300}));  // 160 would leave less than half of 300
}

TEST(mdiArrange, tileMakesEqualFullHeightColumnsAndIconsFillTheBottomRows) {
    for (int32_t n : {1, 2, 3, 7}) {
        const std::vector<zRect> r = mdiTileVertical({800, 540}, n);
        ASSERT_EQ(int32_t(r.size()), n);
        int32_t left = 0;
        for (const zRect& c : r) {
            EXPECT_EQ(c.left, left);
            EXPECT_EQ(c.top, 0);
            EXPECT_EQ(c.bottom, 540);
            EXPECT_TRUE(c.width() == 800 / n || c.width() == 800 / n + 1);
            left = c.right;
        }
        EXPECT_EQ(left, 800) << n;
    }
    EXPECT_EQ(mdiTileVertical({800, 540}, 3)[2], (zRect{534, 0, 800, 540}));
    EXPECT_TRUE(mdiTileVertical({800, 540}, 0).empty());

    const mdiArrangeMetrics m{20, 160};
    const std::vector<zRect> icons = mdiArrangeIcons({500, 400}, 4, m);  // three to a row
    EXPECT_EQ(icons[0], (zRect{0, 380, 160, 400}));
    EXPECT_EQ(icons[2], (zRect{320, 380, 480, 400}));
    EXPECT_EQ(icons[3], (zRect{0, 360, 160, 380}));
    EXPECT_EQ(mdiIconRowsHeight({500, 400}, 4, m), 40);
    EXPECT_EQ(mdiIconRowsHeight({500, 400}, 0, m), 0);
    EXPECT_EQ(mdiArrangeIcons({100, 400}, 2, m)[1], (zRect{0, 360, 160, 380}));  // narrower than one icon
}

struct event {
    mdiModel::handle target;
    bool activated;
    mdiModel::handle other;
    friend bool operator==(const event&, const event&) = default;
};

std::ostream& operator<<(std::ostream& os, const event& e) {
    return os << "{" << e.target << (e.activated ? " on " : " off ") << e.other << "}";
}

struct recorder : mdiModel::listener {
    std::vector<event> log;
    std::function<void(const event&)> onEvent;
    void mdiActivated(mdiModel::handle t, bool a, mdiModel::handle o) override {
        log.push_back({t, a, o});
        if (onEvent) onEvent(log.back());
    }
};

TEST(mdiModel, activationSendsPairsToTheLosingThenTheGainingChild) {
    recorder r;
    mdiModel m(&r);
    const auto a = m.add("a"), b = m.add("b"), c = m.add("c");
    EXPECT_EQ(m.active(), 0);
    m.show(a, true);
    m.show(b, false);  // shown without activation: a stays
    EXPECT_EQ(m.active(), a);
    m.activate(b);
    m.activate(b);  // already active: nothing
    m.activate(c);
    EXPECT_EQ(r.log, (std::vector<event>{{a, true, 0}, {a, false, b}, {b, true, a}, {b, false, c}, {c, true, b}}));
    EXPECT_EQ(m.pile(), (std::vector<mdiModel::handle>{c, b, a}));
    EXPECT_FALSE(m.activate(99));
}

TEST(mdiModel, minimisingWithoutActivationKeepsTheActiveChildAndSendsNothing) {
    recorder r;
    mdiModel m(&r);
    const auto a = m.add("a"), b = m.add("b");
    m.activate(a);
    m.activate(b);
    r.log.clear();

    m.minimize(a, false);  // another child
    m.minimize(b, false);  // the active one itself
    EXPECT_EQ(m.active(), b);
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(m.find(b)->show, mdiShow::minimized);

    // A hidden child minimised without activation (a program reopened minimised) shows as an
    // icon and takes nothing from the active child.
    const auto c = m.add("c");
    m.minimize(c, false);
    EXPECT_TRUE(m.find(c)->visible);
    EXPECT_EQ(m.active(), b);
    EXPECT_TRUE(r.log.empty());

    // With activation the active child hands over to the next one in the pile that is not
    // minimised; when every other child is minimised it keeps the activation.
    m.restore(a, false);
    m.restore(b, true);
    m.minimize(b, true);
    EXPECT_EQ(m.active(), a);
    EXPECT_EQ(r.log, (std::vector<event>{{b, false, a}, {a, true, b}}));
    m.minimize(a, true);
    EXPECT_EQ(m.active(), a);
}

TEST(mdiModel, closingTheActiveChildActivatesTheNextInThePile) {
    recorder r;
    mdiModel m(&r);
    const auto a = m.add("a"), b = m.add("b"), c = m.add("c");
    m.activate(a);
    m.activate(c);
    m.activate(b);
    m.minimize(c, false);
    r.log.clear();
    m.remove(b);  // the pile is c (minimised), a: a takes over
    EXPECT_EQ(m.active(), a);
    m.remove(a);  // only the icon is left
    EXPECT_EQ(m.active(), c);
    m.hide(c);
    EXPECT_EQ(m.active(), 0);
    EXPECT_EQ(r.log, (std::vector<event>{{a, true, 0}, {c, true, 0}, {c, false, 0}}));
}

TEST(mdiModel, aGainingChildRemovedByTheLosingChildsHandlerNeverStaysActive) {
    recorder r;
    mdiModel m(&r);
    const auto a = m.add("a"), b = m.add("b"), c = m.add("c");
    m.activate(c);
    m.activate(a);
    r.log.clear();
    r.onEvent = [&](const event& e) {
        if (e.target == a && !e.activated) m.remove(b);
    };
    m.activate(b);
    EXPECT_EQ(m.active(), a);
    // b's own event is dropped; a, next in the pile, is told it is active again.
    EXPECT_EQ(r.log, (std::vector<event>{{a, false, b}, {a, true, 0}}));
}

TEST(mdiModel, handlersThatActivateCloseOrMinimiseInAnyOrderLeaveAConsistentRecord) {
    // Random handlers act on random children while events are delivered. Every delivered event
    // names live children, the active child is live and visible, and each child's last event
    // says whether it is the active one.
    std::mt19937 rng(20261214);
    for (int run = 0; run < 300; ++run) {
        recorder r;
        mdiModel m(&r);
        std::vector<mdiModel::handle> all;
        for (int i = 0; i < 4; ++i) all.push_back(m.add("w" + std::to_string(i)));
        int budget = 12;
        const auto act = [&] {
            const mdiModel::handle h = all[rng() % all.size()];
            switch (rng() % 6) {
                case 0: m.activate(h); break;
                case 1: m.remove(h); break;
                case 2: m.minimize(h, rng() % 2); break;
                case 3: m.hide(h); break;
                case 4: m.maximize(h); break;
                default: m.restore(h, rng() % 2); break;
            }
        };
        r.onEvent = [&](const event& e) {
            ASSERT_TRUE(m.contains(e.target));
            ASSERT_TRUE(e.other == 0 || m.contains(e.other));
            if (budget > 0 && rng() % 2) {
                --budget;
                act();
            }
        };
        for (int step = 0; step < 8; ++step) act();
        if (m.active() != 0) {
            ASSERT_TRUE(m.contains(m.active()));
            EXPECT_TRUE(m.find(m.active())->visible);
        }
        for (mdiModel::handle h : all) {
            if (!m.contains(h)) continue;
            for (auto it = r.log.rbegin(); it != r.log.rend(); ++it) {
                if (it->target != h) continue;
                EXPECT_EQ(it->activated, h == m.active()) << "run " << run << " child " << h;
                break;
            }
        }
    }
}

TEST(mdiModel, windowMenuListsVisibleChildrenFromId1000AndFollowsRetitleAndClose) {
    mdiModel m;
    const auto a = m.add("solver.cav"), b = m.add("R&D.cav"), hidden = m.add("hidden.cav"), c = m.add("Program<1>");
    m.show(a, false);
    m.show(b, false);
    m.show(c, true);
    using item = mdiModel::windowItem;
    const auto texts = [&] {
        std::vector<std::string> t;
        for (const item& i : m.windowItems(1000)) t.push_back(std::to_string(i.id) + (i.checked ? "* " : " ") + i.text);
        return t;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"1000 &1 solver.cav", "1001 &2 R&&D.cav", "1002* &3 Program<1>"}));
    EXPECT_EQ(m.childForCommand(1000, 1002), c);
    EXPECT_EQ(m.childForCommand(1000, 1003), 0);

    const uint32_t before = m.revision();
    m.setTitle(c, "Program<1>*");
    EXPECT_NE(m.revision(), before);
    m.remove(a);
    EXPECT_EQ(texts(), (std::vector<std::string>{"1000 &1 R&&D.cav", "1001* &2 Program<1>*"}));
    EXPECT_EQ(m.childForCommand(1000, 1000), b);
    m.show(hidden, false);
    EXPECT_EQ(texts()[1], "1001 &2 hidden.cav");

    // Nine at most.
    for (int i = 0; i < 10; ++i) m.show(m.add("p" + std::to_string(i)), false);
    const std::vector<item> items = m.windowItems(1000);
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[8].id, 1008);
    EXPECT_EQ(items[8].text, "&9 p5");
    EXPECT_EQ(m.childForCommand(1000, 1009), 0);
}

TEST(mdiModel, aMaximisedActiveChildJoinsTheFrameTitleAndPassesItsStateOn) {
    recorder r;
    mdiModel m(&r);
    const auto a = m.add("a.cav"), b = m.add("b.cav");
    m.activate(a);
    EXPECT_EQ(m.frameTitle("Cavorin"), "Cavorin");
    m.maximize(b);
    EXPECT_EQ(m.frameTitle("Cavorin"), "Cavorin - [b.cav]");
    m.setTitle(b, "b.cav*");
    EXPECT_EQ(m.frameTitle("Cavorin"), "Cavorin - [b.cav*]");
    m.activate(a);
    EXPECT_EQ(m.find(a)->show, mdiShow::maximized);
    EXPECT_EQ(m.find(b)->show, mdiShow::normal);
    EXPECT_EQ(m.frameTitle("Cavorin"), "Cavorin - [a.cav]");
    m.minimize(a, false);
    EXPECT_EQ(m.frameTitle("Cavorin"), "Cavorin");
    m.remove(a);
    EXPECT_EQ(m.active(), b);
    EXPECT_EQ(m.frameTitle("Cavorin"), "Cavorin");
}

}  // namespace
