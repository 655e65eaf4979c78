// Starting lp for a print job and feeding it the job.
#include "data/print_spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "data/io_error.h"

// A job travels from spool_job through one pipe to lp, while a second pipe brings lp's messages
// back. Feeding and reading share one loop, and only after both pipes are done is lp's exit status
// collected, which decides between a plain return and an error with the first line lp said.
// SIGPIPE is ignored for the whole process until spool_job leaves.
extern char** environ;

namespace bw {

namespace {

// Both ends of a pipe, closed on every way out.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    // Close-on-exec keeps the original descriptors out of lp, which gets just the copies made onto
    // its standard streams. An inherited write end of its own input would keep lp from seeing end
    // of file.
    if (::pipe2(fd, O_CLOEXEC) != 0) throw IoError(errno, "pipe for lp");
  }
  ~Pipe() {
    close_end(0);
    close_end(1);
  }
  void close_end(int end) {
    if (fd[end] >= 0) ::close(fd[end]);
    // The -1 makes a second close harmless, so the destructor can follow an early close, and it
    // tells the loop in feed that this end is finished.
    fd[end] = -1;
  }
};

// A reader gone away shows as EPIPE on the write instead of ending this program.
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~SigpipeIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

pid_t start_lp(const std::string& queue, int input, int messages) {
  std::vector<std::string> args{"lp"};
  if (!queue.empty()) args.insert(args.end(), {"-d", queue});
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must stay unchanged until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, messages, STDERR_FILENO);
  pid_t pid = -1;
  const int failed = ::posix_spawnp(&pid, "lp", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (failed != 0) throw IoError(failed, "start lp, the print spooler's command (package cups-client)");
  return pid;
}

// Writes the job to lp's input while collecting what lp says, until the job is written (or
// lp stopped reading) and lp has closed its message pipe. Both ends are closed on the way.
std::string feed(Pipe& input, Pipe& messages, std::string_view job) {
  int& in = input.fd[1];
  int& out = messages.fd[0];
  std::string said;
  char buffer[4096];
  while (in >= 0 || out >= 0) {
    // poll skips a negative descriptor and reports no events for it, so a closed end can stay in
    // the array.
    pollfd fds[2] = {{in, POLLOUT, 0}, {out, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw IoError(errno, "feed lp");
    }
    // An error or hang-up also counts as an event here: the write then fails with EPIPE and the
    // end is closed.
    if (in >= 0 && fds[0].revents != 0) {
      const ssize_t n = job.empty() ? 0 : ::write(in, job.data(), job.size());
      if (n > 0) job.remove_prefix(static_cast<std::size_t>(n));
      // Closing is what tells lp the job is complete; an empty job gets here without a write.
      if (job.empty() || (n < 0 && errno != EINTR && errno != EAGAIN)) input.close_end(1);
    }
    if (out >= 0 && fds[1].revents != 0) {
      const ssize_t n = ::read(out, buffer, sizeof buffer);
      if (n > 0) said.append(buffer, static_cast<std::size_t>(n));
      if (n == 0 || (n < 0 && errno != EINTR)) messages.close_end(0);
    }
  }
  return said;
}

std::string first_line(const std::string& text) {
  // Without a newline, find gives npos and the whole text is taken. "lp: error \r\n" becomes "lp:
  // error".
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

}  // namespace

std::optional<std::string> spooler_queue(std::string_view device) {
  if (!device.starts_with(kSpoolerPrefix)) return std::nullopt;
  return std::string(device.substr(kSpoolerPrefix.size()));
}

bool is_plain_queue_name(std::string_view queue) {
  if (queue.empty() || queue.size() > 127 || !std::isalnum(static_cast<unsigned char>(queue[0]))) return false;
  for (const char c : queue)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

void spool_job(const std::string& queue, std::string_view job) {
  const std::string where = queue.empty() ? "print to the default queue" : "print to queue " + queue;
  if (!queue.empty() && !is_plain_queue_name(queue)) throw IoError(EINVAL, where, "not a plain queue name");
  SigpipeIgnored sigpipe;
  Pipe input, messages;
  const pid_t pid = start_lp(queue, input.fd[0], messages.fd[1]);
  // lp holds its own copies by now. While this process kept the messages' write end open, feed
  // would never read end of file.
  input.close_end(0);
  messages.close_end(1);
  std::string said;
  // The pipes are still open if feed throws, so lp could wait for more input forever; it is
  // therefore told to terminate before being waited for.
  try {
    said = feed(input, messages, job);
  } catch (...) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    throw;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // An lp ended by a signal has no exit code and counts as a failure.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  const std::string reason = first_line(said);
  throw IoError(EBUSY, where, reason.empty() ? "lp refused the job" : reason);
}

}  // namespace bw
