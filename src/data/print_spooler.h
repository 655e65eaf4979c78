// The system's print spooler: a printer device written "lp:QUEUE" hands its output to lp.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bw {

inline constexpr std::string_view kSpoolerPrefix = "lp:";

// The queue a printer device setting names: "lp:QUEUE" gives QUEUE, "lp:" the default
// queue (""); a device or file path gives nothing.
std::optional<std::string> spooler_queue(std::string_view device);

// Letters, digits, "_", "-" and ".", starting with a letter or digit, at most 127: a name lp
// takes as a queue and can never read as an option.
bool is_plain_queue_name(std::string_view queue);

// Hands `job` to `lp -d QUEUE` (plain `lp` for the default queue) on its standard input.
// lp is started with an argument list, never through a shell, and its messages are kept
// off the screen. A job the queue refuses raises IoError(EBUSY) with lp's message, so the
// caller can offer to try again; an lp that cannot be started raises IoError with the reason.
void spool_job(const std::string& queue, std::string_view job);

}  // namespace bw
