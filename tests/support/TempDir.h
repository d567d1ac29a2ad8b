#pragma once

#include <string>

// A folder made fresh for a test (mkdtemp) and removed with everything in it at the end.
namespace soldaon::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

void MakeDir(const std::string& path);
// Writes bytes to the file at path, replacing it.
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace soldaon::test
