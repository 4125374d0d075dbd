// The hashed lookups of the compiler's symbol and function lists against a walk of the list, under
// random appends, removals, moves between lists, clears and failed allocations.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "compiler/constantIndex.h"
#include "compiler/records.h"
#include "platform/heap.h"

namespace {

struct HeapFailGuard {
    ~HeapFailGuard() { heapFailAfter(-1); }
};

cSymbol* firstByWalk(const std::vector<cSymbol*>& model, const char* name) {
    for (cSymbol* s : model)
        if (std::strcmp(s->name, name) == 0) return s;
    return nullptr;
}

cSymbol* firstWithIndex(const std::vector<cSymbol*>& model, int32_t index) {
    for (cSymbol* s : model)
        if (s->index == index) return s;
    return nullptr;
}

// The list holds exactly the model's symbols in order, and every name resolves to its first one.
// Indexes given up by changed symbols are asked for as well.
void expectConsistent(const cSymbolList& list, const std::vector<cSymbol*>& model,
                      const std::vector<std::string>& names, const std::vector<int32_t>& givenUp, int step) {
    size_t i = 0;
    for (cSymbol* s = list.head; s; s = s->next, ++i) {
        ASSERT_LT(i, model.size()) << "step " << step;
        ASSERT_EQ(s, model[i]) << "step " << step;
    }
    ASSERT_EQ(i, model.size()) << "step " << step;
    ASSERT_EQ(list.tail, model.empty() ? nullptr : model.back()) << "step " << step;
    ASSERT_EQ(list.count(), int32_t(model.size())) << "step " << step;
    for (const std::string& n : names)
        ASSERT_EQ(list.findByName(n.c_str()), firstByWalk(model, n.c_str())) << "step " << step << " name " << n;
    for (cSymbol* s : model)
        ASSERT_EQ(list.findByIndex(s->index), firstWithIndex(model, s->index)) << "step " << step;
    for (int32_t index : givenUp)
        ASSERT_EQ(list.findByIndex(index), firstWithIndex(model, index)) << "step " << step << " index " << index;
    ASSERT_EQ(list.findByIndex(-1), firstWithIndex(model, -1));
    ASSERT_EQ(list.findByIndex(40000), nullptr);
}

}  // namespace

// Two lists exchange symbols as bindings do (unlink from one, append to the other); names repeat
// so that removing the first of a name must surface the next one. Indexes are set before or after
// the append, unset (-1) or changed to a fresh value, as the tables do.
TEST(ListIndex, SymbolListsMatchAWalkUnderRandomChanges) {
    HeapFailGuard guard;
    std::mt19937 rng(12345);
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) names.push_back("n" + std::to_string(i));
    names.push_back("");  // an empty name is a name like any other
    names.push_back("absent");

    cSymbolList lists[2];
    std::vector<cSymbol*> models[2];
    auto pick = [&](size_t n) { return size_t(rng() % n); };
    int16_t nextIndex = 0;  // never reused: the tables never give a symbol an index another holds
    auto freshIndex = [&]() -> int16_t { return rng() % 8 == 0 ? int16_t(-1) : nextIndex++; };
    std::vector<int32_t> givenUp;  // the latest indexes that symbols gave up

    for (int step = 0; step < 20000; ++step) {
        int which = int(rng() % 2);
        cSymbolList& list = lists[which];
        std::vector<cSymbol*>& model = models[which];
        unsigned op = rng() % 100;
        // Now and then the next allocation fails: the change is refused or the index is dropped,
        // and lookups stay right either way.
        if (rng() % 50 == 0) heapFailAfter(int64_t(rng() % 3));
        if (op < 45) {
            const std::string& n = names[pick(names.size() - 1)];
            if (cSymbol* s = list.addName(n.c_str())) {
                s->index = freshIndex();
                model.push_back(s);
            }
        } else if (op < 48 && !model.empty()) {
            cSymbol* s = model[pick(model.size())];
            givenUp.push_back(s->index);
            if (givenUp.size() > 32) givenUp.erase(givenUp.begin());
            s->index = freshIndex();
        } else if (op < 75 && !model.empty()) {
            // Remove from the front, the back or anywhere.
            size_t at = op < 55 ? 0 : op < 60 ? model.size() - 1 : pick(model.size());
            cSymbol* s = model[at];
            ASSERT_TRUE(list.unlink(s));
            model.erase(model.begin() + long(at));
            if (op % 2) {
                cSymbolList::freeSymbol(s);
            } else {
                lists[1 - which].append(s);
                models[1 - which].push_back(s);
            }
        } else if (op < 76) {
            list.clear();
            model.clear();
        } else if (op < 78) {
            cSymbol stranger{};
            stranger.name = const_cast<char*>("n1");
            ASSERT_FALSE(list.unlink(&stranger));
        } else {
            heapFailAfter(-1);
            expectConsistent(list, model, names, givenUp, step);
        }
        heapFailAfter(-1);
    }
    expectConsistent(lists[0], models[0], names, givenUp, -1);
    expectConsistent(lists[1], models[1], names, givenUp, -1);
}

// Two symbols with one index (as two named constants of one literal hold one pool index): the
// first answers, and the second once the first is gone.
TEST(ListIndex, RepeatedIndexAnswersTheFirst) {
    cSymbolList list;
    cSymbol* first = nullptr;
    cSymbol* second = nullptr;
    for (int i = 0; i < 40; ++i) {
        cSymbol* s = list.addName(("c" + std::to_string(i)).c_str());
        ASSERT_NE(s, nullptr);
        s->index = int16_t(i == 30 ? 7 : i);
        if (i == 7) first = s;
        if (i == 30) second = s;
    }
    EXPECT_EQ(list.findByIndex(7), first);
    EXPECT_EQ(list.findByIndex(29), list.findByName("c29"));
    ASSERT_TRUE(list.unlink(first));
    EXPECT_EQ(list.findByIndex(7), second);
    cSymbolList::freeSymbol(first);
}

// Records by number: duplicates keep the first, a record without a symbol is number 0, numbers
// out of the table's range are still found, and failed growth loses nothing.
TEST(ListIndex, FunctionListMatchesAWalk) {
    HeapFailGuard guard;
    std::mt19937 rng(777);
    cFunctionList functions;
    cSymbolList symbols;
    std::vector<cFunction*> model;
    auto byWalk = [&](int32_t n) -> cFunction* {
        for (cFunction* f : model)
            if ((f->symbol ? f->symbol->index : 0) == n) return f;
        return nullptr;
    };
    for (int step = 0; step < 4000; ++step) {
        if (rng() % 40 == 0) heapFailAfter(int64_t(rng() % 2));
        cSymbol* s = nullptr;
        if (rng() % 10) {
            s = symbols.addName("f");
            if (!s) {
                heapFailAfter(-1);
                continue;
            }
            unsigned r = rng() % 100;
            s->index = int16_t(r < 2 ? -1 : r < 4 ? 32767 : r < 50 ? int(rng() % 3000) : step);
        }
        if (cFunction* f = functions.add(s)) model.push_back(f);
        heapFailAfter(-1);
        if (step % 97 == 0 || step < 50) {
            for (int32_t n : {-1, 0, 1, 2, 63, 64, 2999, 3000, step, step + 1, 32767, 40000})
                ASSERT_EQ(functions.findByNumber(n), byWalk(n)) << "step " << step << " number " << n;
        }
        if (step == 2000) {
            functions.clear();
            model.clear();
            ASSERT_EQ(functions.findByNumber(1), nullptr);
        }
    }
}

// Pool lookups by text: numbers and strings of one text are apart, the first of a text answers,
// records appended after a lookup are found, a text with a NUL inside or a prefix is not a match,
// and with no memory for the tables the pool is walked with the same answers.
TEST(ListIndex, ConstantPoolByText) {
    HeapFailGuard guard;
    cSymbolList pool;
    auto add = [&](const std::string& text, int8_t type) {
        cSymbol* s = pool.addName(text.data(), text.size());
        s->type = type;
        return s;
    };
    auto walk = [&](std::string_view text, bool string) -> cSymbol* {
        for (cSymbol* s = pool.head; s; s = s->next)
            if ((string ? s->type == 2 : s->type >= 4 && s->type <= 7) && text == s->name) return s;
        return nullptr;
    };
    for (int failAt : {-1, 0, 1}) {
        pool.clear();
        cConstantIndex index;
        for (int i = 0; i < 60; ++i) add(std::to_string(i % 25), int8_t(i % 3 == 0 ? 2 : 4 + i % 4));
        for (int round = 0; round < 2; ++round) {
            heapFailAfter(failAt);
            for (int i = 0; i < 30; ++i)
                for (bool string : {false, true}) {
                    std::string text = std::to_string(i);
                    ASSERT_EQ(index.find(pool, text, string), walk(text, string)) << failAt << " " << text;
                }
            heapFailAfter(-1);
            add("late", 2);  // found at the next lookup
            heapFailAfter(failAt);
            ASSERT_EQ(index.find(pool, "late", true), walk("late", true));
            ASSERT_EQ(index.find(pool, "late", false), nullptr);
        }
        ASSERT_EQ(index.find(pool, std::string_view("1\0x", 3), false), nullptr);
        ASSERT_EQ(index.find(pool, "2", false), walk("2", false));
        ASSERT_EQ(index.find(pool, std::string_view("24", 1), false), walk("2", false));  // not null-terminated
        heapFailAfter(-1);
    }
}
