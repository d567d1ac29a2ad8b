#pragma once

#include <string>

namespace soldaon::bench {

// A folder of its own under the system's temporary folder, made at construction (mkdtemp)
// and removed with everything in it at destruction. Path() is empty when it could not be made.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace soldaon::bench
