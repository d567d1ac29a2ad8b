// SPDX-License-Identifier: MIT
#include "platform/Status.h"

#include <cstring>
#include <utility>

namespace soldaon {

Status::Status(const Status& other)
    : state_(other.state_ ? std::make_unique<State>(*other.state_) : nullptr) {}

Status& Status::operator=(const Status& other) {
    if (this != &other) {
        state_ = other.state_ ? std::make_unique<State>(*other.state_) : nullptr;
    }
    return *this;
}

Status Status::Error(int16_t code, int systemError, std::string devicePath) {
    // A failure always has a failing code, so that ok() and code() never disagree.
    if (code >= kOk) code = kCannotOpen;
    return Status(std::make_unique<State>(State{code, systemError, std::move(devicePath)}));
}

Status Status::Error(int16_t code, std::string devicePath) {
    return Error(code, 0, std::move(devicePath));
}

int16_t Status::code() const {
    return state_ ? state_->code : static_cast<int16_t>(kOk);
}

int Status::systemError() const {
    return state_ ? state_->systemError : 0;
}

const std::string& Status::path() const {
    static const std::string kNone;
    return state_ ? state_->path : kNone;
}

Status Status::WithCode(int16_t code) const {
    if (!state_) return Status();
    return Error(code, state_->systemError, state_->path);
}

Status Status::WithPath(const std::string& devicePath) const {
    if (!state_ || !state_->path.empty()) return *this;
    return Error(state_->code, state_->systemError, devicePath);
}

std::string Status::Reason() const {
    if (!state_ || state_->systemError == 0) return std::string();
    // strerror_r in its GNU form: the text may or may not be put in the buffer.
    char buffer[256] = {};
    return std::string(::strerror_r(state_->systemError, buffer, sizeof buffer));
}

std::string Status::ToString() const {
    if (!state_) return "OK";
    const std::string reason = Reason();
    if (!state_->path.empty() && !reason.empty()) return state_->path + ": " + reason;
    if (!state_->path.empty()) return state_->path;
    if (!reason.empty()) return reason;
    const char* text = ErrorText(state_->code);
    if (*text != '\0') return text;
    return "engine code " + std::to_string(state_->code);
}

}  // namespace soldaon
