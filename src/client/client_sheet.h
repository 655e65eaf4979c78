// The printed client sheet: the fields of the client screens with their prompts, on one page.
#pragma once

#include <string>
#include <vector>

#include "client/client_session.h"
#include "data/output_channel.h"
#include "shared/error_handler.h"

namespace bw {

// The lines of the sheet of the client in the session, walked from the same tables as the
// screens: the date printed and the client's number, then screens 1 to 3 and, with a
// bill-to address, screen 4; each screen row on a line of its own, prompts and texts at
// their screen columns, decimal values one column further left and one wider, dates as
// MM/DD/YY. The balance slots of screen 2 are printed as they stand.
std::vector<std::string> client_sheet_lines(const ClientSession& session);

// Prints the sheet on the printer device of the settings (the file named there in its
// place, which each sheet is added to, or a print queue, "lp:QUEUE", which takes each sheet
// as a job of its own): the set-up codes, the blank top lines, the lines and a form feed.
// Esc pressed while it prints ends the sheet early; the form feed is still sent. A printer
// that cannot be opened or is not ready is offered again through the error handler;
// escape there raises LeaveProgram.
void print_client_sheet(ClientSession& session, ErrorHandler& errors);

}  // namespace bw
