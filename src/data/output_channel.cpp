// Output to a file or device, or gathered for the print spooler.
#include "data/output_channel.h"

#include "data/print_spooler.h"

namespace bw {

OutputChannel OutputChannel::to_file(const std::string& path, OutputFile::Mode mode) {
  OutputChannel channel;
  channel.file_ = OutputFile(path, mode);
  return channel;
}

OutputChannel OutputChannel::to_printer(const std::string& device, OutputFile::Mode mode) {
  OutputChannel channel;
  channel.queue_ = spooler_queue(device);
  if (!channel.queue_) channel.file_ = OutputFile(device, mode);
  return channel;
}

std::size_t OutputChannel::write_some(std::string_view bytes) {
  if (!queue_) return file_.write_some(bytes);
  job_.append(bytes);
  return bytes.size();
}

void OutputChannel::close() {
  if (!queue_) {
    file_.close();
    return;
  }
  // A channel opened and closed again without output (a single statement run that
  // printed nothing yet) makes no job.
  if (!job_.empty()) spool_job(*queue_, job_);
  queue_.reset();
  job_.clear();
}

}  // namespace bw
