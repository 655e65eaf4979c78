// The retry message, the error screen and the return-to-menu screen.
#include "shared/error_handler.h"

#include <cerrno>

namespace bw {

// The result steers both retry paths: retrying passes a failure classed as No on to its caller,
// while open_printer asks again for every IoError and treats No as Printer.
Retry retry_kind(int code) {
  switch (code) {
    case ETIMEDOUT:
    case EBUSY:
    case ENOSPC: return Retry::Printer;
    case EIO: return Retry::PrinterOrDisk;
    default: return Retry::No;
  }
}

std::string retry_message(Retry kind) {
  std::string message = "PRINTER NOT READY";
  if (kind == Retry::PrinterOrDisk) message += " OR DISK MEDIA ERROR";
  return message + "... DEPRESS ANY KEY TO CONTINUE";
}

// The sign position is always filled: 5 gives " 5 " and -5 gives "-5 ".
std::string signed_number_text(long long value) {
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

void ErrorHandler::ask_to_retry(Retry kind, bool printer_destination) {
  // Cleared first, so that an abort left over from an earlier question is not taken for the answer
  // to this one.
  screen_.set_aborted(false);
  screen_.normal_colour();
  if (printer_destination) {
    screen_.show(22, 1, retry_message(kind));
  } else {
    screen_.line_end();
    screen_.print(retry_message(kind));
  }
  screen_.input_colour();
  screen_.pause_for_key(false);
  // The longest message has 68 characters, so 70 blanks cover either one.
  if (printer_destination) screen_.show(22, 1, std::string(70, ' '));
  screen_.normal_colour();
  // Comes last, so the message is blanked and the colour restored even when the user leaves.
  if (screen_.aborted()) throw LeaveProgram{};
}

OutputChannel ErrorHandler::open_printer(const std::string& device, OutputFile::Mode mode) {
  for (;;) {
    try {
      return OutputChannel::to_printer(device, mode);
    } catch (const IoError& error) {
      const Retry kind = retry_kind(error.code);
      ask_to_retry(kind == Retry::No ? Retry::Printer : kind, true);
    }
  }
}

void ErrorHandler::write_all(OutputChannel& out, std::string_view bytes, bool printer_destination) {
  // The lambda refers to `bytes` itself, which shrinks only after a write succeeds. If 40 of 100
  // bytes are taken and the next write fails, the retry offers the remaining 60. A channel that is
  // no longer open ends the loop with the rest unwritten.
  while (!bytes.empty() && out.is_open())
    bytes.remove_prefix(retrying([&] { return out.write_some(bytes); }, printer_destination));
}

void ErrorHandler::close(OutputChannel& out, bool printer_destination) {
  retrying([&] { out.close(); }, printer_destination);
}

void ErrorHandler::show_error_screen(int code, const std::string& where) {
  screen_.set_aborted(false);
  // The report starts on a cleared screen: below the last print position it could land in
  // the middle of a screen of fields.
  screen_.clear_screen();
  screen_.line_end();
  screen_.normal_colour();
  screen_.print("ERROR #" + signed_number_text(code) + " encountered in LINE # " + where + " ");
  screen_.line_end();
  screen_.input_colour();
  screen_.line_end();
  screen_.normal_colour();
  screen_.line_end();
  screen_.print("Refer to the HELP Section in your QRX manual");
  screen_.line_end();
  screen_.line_end();
  screen_.pause_for_key(true);
}

void show_reloading_menu(Screen& screen) {
  screen.clear_screen();
  screen.normal_colour();
  screen.show(15, 30, "...RELOADING MENU...");
}

void show_message_and_wait(Screen& screen, const std::string& message) {
  screen.normal_colour();
  // Both rows are blanked even for a short message, so nothing of the earlier screen stays beside
  // it. Text beyond two full rows is not shown.
  for (int row = 20; row <= 21; ++row) screen.show(row, 1, std::string(Console::kColumns, ' '));
  const std::size_t width = Console::kColumns;
  screen.show(20, 1, message.substr(0, width));
  if (message.size() > width) screen.show(21, 1, message.substr(width, width));
  screen.bell();
  screen.pause_for_key(true);
  for (int row = 20; row <= 21; ++row) screen.show(row, 1, std::string(Console::kColumns, ' '));
}

}  // namespace bw
