// The one error handler of a program: retryable device conditions, the error screen, the way out.
#pragma once

#include <string>

#include "data/io_error.h"
#include "data/output_channel.h"
#include "shared/screen.h"

namespace bw {

// How this system's own error numbers are treated. A device that times out (ETIMEDOUT) or
// is busy (EBUSY; also a print queue that refuses a job), and a printer out of paper
// (ENOSPC, as the printer driver reports it; also a full disk) show "PRINTER NOT READY";
// an input/output fault of a device or disk
// (EIO) shows "PRINTER NOT READY OR DISK MEDIA ERROR". Everything else is not retried.
enum class Retry { No, Printer, PrinterOrDisk };
Retry retry_kind(int code);
// "PRINTER NOT READY" (+ " OR DISK MEDIA ERROR") + "... DEPRESS ANY KEY TO CONTINUE".
std::string retry_message(Retry kind);

// Raised when the user gives up at the retry message: the program returns to the menu.
struct LeaveProgram {};

class ErrorHandler {
 public:
  explicit ErrorHandler(Screen& screen) : screen_(screen) {}

  // Runs `operation`; after a retryable failure shows the message and runs it again, or
  // raises LeaveProgram when the user answers with escape. Other failures pass on.
  // `printer_destination`: the message goes to row 22 and is blanked afterwards;
  // otherwise it follows the printed output on the next line.
  template <class Operation>
  decltype(auto) retrying(Operation&& operation, bool printer_destination) {
    for (;;) {
      try {
        return operation();
      } catch (const IoError& error) {
        if (retry_kind(error.code) == Retry::No) throw;
        ask_to_retry(retry_kind(error.code), printer_destination);
      }
    }
  }

  // The printer device of the settings opened (as OutputChannel::to_printer opens it). A
  // device that cannot be opened (switched off, missing, refusing) shows the printer
  // message at row 22 like a printer not ready and is tried again after a key; escape
  // raises LeaveProgram.
  OutputChannel open_printer(const std::string& device, OutputFile::Mode mode);
  // All of `bytes` to `out`; after a device that is not ready (or a full disk) the write
  // goes on from the first byte it did not take.
  void write_all(OutputChannel& out, std::string_view bytes, bool printer_destination);
  // Closes `out`; a print job the queue refuses is offered again like a printer not ready.
  void close(OutputChannel& out, bool printer_destination);

  // The screen for an error that is not retried: its number and location, the help line
  // and the key wait. The caller then closes its files and returns to the menu.
  void show_error_screen(int code, const std::string& where);

 private:
  void ask_to_retry(Retry kind, bool printer_destination);

  Screen& screen_;
};

// Number output as the system prints it: a blank (or "-") for the sign, the digits, a blank.
std::string signed_number_text(long long value);

// "...RELOADING MENU..." at row 15, column 30 on a cleared screen.
void show_reloading_menu(Screen& screen);

// A message of this system at rows 20-21 (long texts continue on the next row), then the
// key wait.
void show_message_and_wait(Screen& screen, const std::string& message);

}  // namespace bw
