// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace soldaon::bench {

// Runs a program as a process of its own and measures it from the outside: the time from the
// start of the process to the first line it writes on its standard output (its first result)
// and the time until it has ended. Its output is kept, line by line.
class ChildProcess {
  public:
    struct Result {
        bool ok = false;                 // started, wrote a line and ended with status 0
        bool exitedZero = false;         // started and ended with status 0, lines or not
        double firstLineSeconds = 0;     // from the spawn to the first line on standard output
        double totalSeconds = 0;         // from the spawn to the end of the process
        std::vector<std::string> lines;  // standard output
    };

    // argv[0] is the program's path; environment entries "NAME=value" are added to this
    // program's own.
    static Result Run(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment = {});
};

}  // namespace soldaon::bench
