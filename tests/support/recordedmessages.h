#pragma once
// The client's message boxes in a test: what they showed, and the customer's answers to its
// questions.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/messageports.h"

namespace albumist::test {

struct RecordedMessages {
  // Points the ports' warning, notice and question at this record.
  void RecordFrom(MessagePorts& ports);

  std::vector<std::string> warnings, infos, questions;
  // The answers the next questions get, in order; No once they run out.
  std::deque<bool> answers;
  // Runs while a question is open, before it is answered.
  std::function<void()> duringQuestion;
};

}  // namespace albumist::test
