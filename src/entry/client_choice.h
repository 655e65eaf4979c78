// The client prompt of the entry programs: a client found by number or search name, or
// browsed to, or handed to the client program to add or look up.
#pragma once

#include <string>

#include "entry/entry_session.h"

namespace bw {

struct ClientChoice {
  enum End { Chosen, Leave, ClientProgram } end = Leave;
  // ClientProgram: the number typed at the prompt, for the client program to start from (0: none).
  double number = 0;
};

// Asks at row 3 until a live client is chosen (it is then the session's client), Esc
// leaves, or F5 asks for the client program. `text` is what the prompt offers first.
ClientChoice choose_client(EntrySession& session, std::string text);

// Row 3 with the chosen client: the number at the prompt and the name beside it.
void show_chosen_client(EntrySession& session);

}  // namespace bw
