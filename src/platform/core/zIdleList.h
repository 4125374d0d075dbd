// The application's idle list: handlers called in rounds whenever the message queue is empty,
// in every message loop, including modal loops opened from inside a handler.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A handler receives the object it was registered with; its result is ignored.
using zIdleHandler = int32_t (*)(void* object);

class zIdleList {
public:
    struct entry {
        void* object;
        zIdleHandler handler;
        bool removed;
    };

    // Adding and removing are allowed at any time, also from inside a handler: an entry added
    // during a round runs from the next round, a removed one is skipped at once.
    void add(void* object, zIdleHandler handler);
    void remove(void* object, zIdleHandler handler);
    bool contains(void* object, zIdleHandler handler) const;

    // Member-function form: list.add<&cProgram::runSlice>(this).
    template <auto member, class T>
    void add(T* object) { add(object, &thunk<member, T>); }
    template <auto member, class T>
    void remove(T* object) { remove(object, &thunk<member, T>); }
    template <auto member, class T>
    bool contains(T* object) const { return contains(object, &thunk<member, T>); }

    // Runs one round: the entries present and not removed at its start, in order. Rounds nest
    // when a handler opens a message loop.
    void runRound();
    bool isEmpty() const { return live_ == 0; }
    size_t size() const { return live_; }
    // The live registrations, in order.
    std::vector<entry> entries() const;
    int32_t roundDepth() const { return depth_; }
    uint64_t roundsRun() const { return rounds_; }

    // A handler with only periodic work asks for pacing; when every handler of a round asked,
    // the next round waits 1 ms instead of following at once.
    void requestPacing() { pacingAsks_++; }
    bool lastRoundPaced() const { return paced_; }

    template <auto member, class T>
    static int32_t thunk(void* object) { return (static_cast<T*>(object)->*member)(); }

private:
    void compact();

    std::vector<entry> entries_;
    size_t live_ = 0;
    int32_t depth_ = 0;
    bool dirty_ = false;
    uint64_t rounds_ = 0;
    int32_t pacingAsks_ = 0;
    bool paced_ = false;
};
