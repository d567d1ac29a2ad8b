#include "platform/FileFaults.h"

namespace soldaon::faults {

namespace {

struct State {
    int64_t passed = 0;
    int64_t allowed = -1;  // -1: no stop armed
    bool onlyOne = false;  // the stop refuses one change, not every later one
    bool stopped = false;
    int64_t reads = 0;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

void StopChangesAfter(int64_t n) {
    State& s = Current();
    s.passed = 0;
    s.allowed = n < 0 ? 0 : n;
    s.onlyOne = false;
    s.stopped = false;
}

void RefuseOnlyChange(int64_t n) {
    StopChangesAfter(n);
    Current().onlyOne = true;
}

void AllowAllChanges() {
    State& s = Current();
    s.passed = 0;
    s.allowed = -1;
    s.onlyOne = false;
    s.stopped = false;
}

int64_t ChangesSoFar() {
    return Current().passed;
}

bool ChangesStopped() {
    return Current().stopped;
}

void CountReadsFromZero() {
    Current().reads = 0;
}

int64_t ReadsSoFar() {
    return Current().reads;
}

void CountRead() {
    ++Current().reads;
}

bool MayChange() {
    State& s = Current();
    if (s.allowed >= 0 && s.passed >= s.allowed) {
        s.stopped = true;
        if (s.onlyOne) s.allowed = -1;
        return false;
    }
    ++s.passed;
    return true;
}

}  // namespace soldaon::faults
