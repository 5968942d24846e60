/*
 * Points a MessagePorts' callbacks at lambdas that capture this record. The record must outlive
 * any use of those ports.
 */
#include "recordedmessages.h"

namespace albumist::test {

void RecordedMessages::RecordFrom(MessagePorts& ports) {
  ports.warning = [this](const std::string& message, const std::string&) { warnings.push_back(message); };
  ports.info = [this](const std::string& message, const std::string&) { infos.push_back(message); };
  // Each question is stored, then duringQuestion runs, then the next queued answer is used up. An
  // empty queue answers false.
  ports.askYesNo = [this](const std::string& message, const std::string&, int) {
    questions.push_back(message);
    if (duringQuestion) duringQuestion();
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  };
}

}  // namespace albumist::test
