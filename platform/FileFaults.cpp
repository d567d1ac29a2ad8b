#include "platform/FileFaults.h"

namespace soldaon::faults {

namespace {

struct State {
    int64_t passed = 0;
    int64_t allowed = -1;  // -1: no stop armed
    bool stopped = false;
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
    s.stopped = false;
}

void AllowAllChanges() {
    State& s = Current();
    s.passed = 0;
    s.allowed = -1;
    s.stopped = false;
}

int64_t ChangesSoFar() {
    return Current().passed;
}

bool ChangesStopped() {
    return Current().stopped;
}

bool MayChange() {
    State& s = Current();
    if (s.allowed >= 0 && s.passed >= s.allowed) {
        s.stopped = true;
        return false;
    }
    ++s.passed;
    return true;
}

}  // namespace soldaon::faults
