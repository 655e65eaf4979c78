// Files written from front to back through the file seam: the report file, the printer
// device, and settings files written whole; and files read whole.
#pragma once

#include <string>
#include <string_view>

namespace bw {

class OutputFile {
 public:
  enum class Mode { Replace, Append };

  OutputFile() = default;
  // Opens `path` for writing, creating a missing file; Replace empties it first. A file that
  // cannot be opened raises IoError.
  OutputFile(std::string path, Mode mode);
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // One write of as much of `bytes` as the file or device takes now, which is returned; a
  // write that takes nothing raises IoError (a printer out of paper, a full disk), so the
  // caller can let the user retry from where it stopped.
  std::size_t write_some(std::string_view bytes);
  // All of `bytes`.
  void write(std::string_view bytes);
  // A failing close (the last bytes not written) raises IoError.
  void close();

 private:
  std::string path_;
  int fd_ = -1;
};

// Replaces the file at `path` with `bytes`; raises IoError.
void write_file(const std::string& path, std::string_view bytes);
// The same in one step: the bytes are written beside the file and then take its name, so
// a write that fails leaves the file as it was (or leaves none where there was none).
void replace_file(const std::string& path, std::string_view bytes);
// Every byte of the file at `path`; raises IoError.
std::string read_file(const std::string& path);

}  // namespace bw
