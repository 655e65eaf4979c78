// Finding, linking, unlinking and stepping clients along the number and name chains.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/client_file.h"
#include "data/client_index.h"
#include "data/record_file.h"

namespace bw {

// The client master and its two indexes, opened together from the data directory prefix.
struct ClientFiles {
  RecordFile master;        // k7client.dta
  RecordFile number_index;  // k7client.key
  RecordFile name_index;    // k7name.key

  static ClientFiles open(const std::string& data_prefix, Access access = Access::ReadWrite);
  RecordFile& index(ClientOrder order) { return order == ClientOrder::Number ? number_index : name_index; }
  const RecordFile& index(ClientOrder order) const {
    return order == ClientOrder::Number ? number_index : name_index;
  }
};

struct NumberSearch {
  bool found = false;
  long long record = 0;       // the matching client, or the last client read (another matter
                              // of the target's client when `same_client` is set)
  long long predecessor = 0;  // the client with the greatest number below the target, 0 if none
  bool same_client = false;   // some client has the target's client part (another matter of it)
};
NumberSearch find_by_number(const ClientFiles& files, double target, int matter_digits);

struct NameSearch {
  long long record = 0;       // the first client in name order whose search name begins with the prefix; 0 = not on file
  long long predecessor = 0;  // the last client before it whose name is below the prefix, 0 if none
};
// The prefix is 1 to 8 characters (longer ones are cut to 8), compared as given.
NameSearch find_by_name(const ClientFiles& files, std::string_view prefix);

// The walk along the number chain that finds where a new number goes, from `start` (the
// predecessor a search found earlier) or from the head when `start` is 0 or no longer a live
// client below the number. Meeting the number itself sets `duplicate`.
struct PredecessorWalk {
  long long predecessor = 0;
  bool duplicate = false;
};
PredecessorWalk number_predecessor_walk(const ClientFiles& files, double number, long long start = 0);

// Every operation below that writes first reads and checks the neighbours it will change
// (live clients whose links agree, an index head that is the chain's head); damage found
// stops it with IoError(kErrBrokenChain) before anything is written.

// Links the client at `record` into both chains, keeps both indexes consistent and writes the
// record with its links. `number_predecessor` is the walk's predecessor for its number.
void insert_client(ClientFiles& files, long long record, Client& client, long long number_predecessor);

// Adds a new client: the duplicate check from `start`, then `client_count` + 1 written to the
// number index header, then `insert_client` at that record. Returns the new record number, or
// 0 (and writes nothing) when the number is already on file.
long long add_client(ClientFiles& files, Client& client, long long start = 0);

// Deletes the client at `record`: takes it off both chains and indexes (the entries that
// named it now name its neighbour), sets its links to 0 and its primary timekeeper to "000".
// The only client's deletion empties both indexes and `client_count` instead. A client
// already deleted is left alone.
void remove_client(ClientFiles& files, long long record);

// A changed search name: takes the client at `record` off the name chain under its stored
// name, stores `new_search_name` and links it in again at its new place (damage met on the
// way to the new place is found after the client has left the old one).
void change_search_name(ClientFiles& files, long long record, std::string_view new_search_name);

// Every client on the chain of `order` from its head, each record read once: `visit(record,
// client)`, as stepping from client to client would. A link past the file or a loop raises
// IoError.
void walk_clients(const ClientFiles& files, ClientOrder order, const std::function<void(long long, const Client&)>& visit);

enum class StepDirection { Next, Previous };
// The next or previous client in `order` from `record`, 0 past the end of the chain. From
// record 0 (no current client) it is the head of the chain.
long long step(const ClientFiles& files, long long record, StepDirection direction,
               ClientOrder order = ClientOrder::Number);

}  // namespace bw
