// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/EngineCode.h"

namespace soldaon {

// The result of an operation of the file layer, the engine or a store: success, or the
// engine's code of the failure together with what the system said (its errno, 0 when the
// failure was the engine's own finding, such as a damaged header) and the file it concerned
// (a device path, empty when no one file is to blame).
//
// A success holds no allocation: it is one null pointer, so that returning one costs what
// returning a bool does. A failure owns its details; copies copy them.
//
// Tested in a condition (if, !, &&) a Status is true on success. It converts to nothing
// else, so that a caller cannot mistake it for a count or a code.
class [[nodiscard]] Status {
  public:
    Status() = default;
    ~Status() = default;
    Status(const Status& other);
    Status& operator=(const Status& other);
    Status(Status&& other) noexcept = default;
    Status& operator=(Status&& other) noexcept = default;

    static Status Ok() { return Status(); }
    // A failure with code (a negative EngineCode), the system's errno (0: none) and the file.
    static Status Error(int16_t code, int systemError, std::string devicePath);
    // A failure the engine found itself, with no system error behind it.
    static Status Error(int16_t code, std::string devicePath = std::string());

    bool ok() const { return state_ == nullptr; }
    explicit operator bool() const { return ok(); }

    // kOk on success.
    int16_t code() const;
    // The system's errno behind the failure; 0 on success or when there was none.
    int systemError() const;
    // The file the failure concerned, as a device path; empty when none.
    const std::string& path() const;

    // The same failure with another engine code (a success stays one): a layer that sees a
    // failed write as "cannot create the index" keeps the system's reason and the file.
    Status WithCode(int16_t code) const;
    // The same failure naming devicePath when it names no file yet.
    Status WithPath(const std::string& devicePath) const;

    // The system's text for the errno (strerror), empty when there is none.
    std::string Reason() const;
    // One line for logs and the command line: "path: reason", "path", "reason" or, with
    // neither, the engine code's text or number; "OK" on success.
    std::string ToString() const;

  private:
    struct State {
        int16_t code;
        int systemError;
        std::string path;
    };
    explicit Status(std::unique_ptr<State> state) : state_(std::move(state)) {}

    std::unique_ptr<State> state_;
};

}  // namespace soldaon
