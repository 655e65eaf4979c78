// The client-number prompt: a client found by number or search name, browsing, leaving.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/client_session.h"

namespace bw {

class NumberPrompt {
 public:
  // `paint_client` paints screen 1 of the client in the session's record buffer.
  NumberPrompt(ClientSession& session, std::function<void()> paint_client)
      : s_(session), paint_client_(std::move(paint_client)) {}

  enum class Outcome { Found, Add, Leave };
  // Asks until a client is chosen (loaded into the session, edit mode change), a number
  // not on file is to be added (maintenance only; the record buffer holds the new
  // client's defaults) or the user leaves. `text` is what the prompt offers first.
  Outcome ask(std::string text);

  // The number of the last client found, 0 when the last search failed.
  double last_found() const { return last_found_; }
  void set_last_found(double number) { last_found_ = number; }

 private:
  enum class Order { Number, Name };
  void refuse(const std::string& message);
  void show_found_number(const std::string& number);
  void show(long long record);
  bool browse(StepDirection direction, std::string& text);
  // The chosen client, or nothing when the prompt repeats.
  std::optional<Outcome> by_number(const std::string& entry, std::string& text);
  bool escape_leaves();
  void load(long long record);

  ClientSession& s_;
  std::function<void()> paint_client_;
  long long shown_ = 0;  // the client shown, where browsing goes on from
  Order order_ = Order::Number;
  double last_found_ = 0;
};

}  // namespace bw
