#pragma once
// The platform's question box with Yes and No.
#include <deque>
#include <string>
#include <vector>

namespace vantle {

// Modal, question icon, centred on the screen; true for Yes.
bool ConfirmYesNo(const std::string& caption, const std::string& text);

// Answers given in advance: while one is queued, ConfirmYesNo takes it and
// notes the question instead of showing the box. Tests use it instead of the
// modal window.
struct ConfirmationAnswers {
    std::deque<bool> answers;
    std::vector<std::string> asked;  // "caption: text"
};
ConfirmationAnswers& confirmationAnswers();

} // namespace vantle
